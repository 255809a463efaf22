// Decoding skin image files.  A window shows the same few images many
// times over (every button of a kind, every meter), and finding a decoder
// through the system's list of them costs more than decoding a small PNG:
// PNG files are decoded by the PNG decoder itself, anything else through
// GDI+, and the pixels of each file are kept (while the file keeps its time
// and size) so that the next control asking for it gets a copy at once.
#include "SkinImage.h"

#include <gdiplus.h>
#include <wincodec.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace skin {
namespace {

struct Pixels {
    FILETIME written = {};
    ULONGLONG size = 0;
    int width = 0, height = 0;
    std::vector<DWORD> bits;  // BGRA, top-down, not premultiplied
};

const size_t kCacheBytes = 16 << 20;  // pixels kept at most, for all files
std::mutex g_cacheLock;
std::map<std::string, Pixels> g_cache;
size_t g_cachedBytes = 0;

// GDI+ is started once for the process and stays up: shutting it down at
// exit could wait on its background thread after that thread is gone.
bool StartGdiplus() {
    static const bool started = [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        return Gdiplus::GdiplusStartup(&token, &input, NULL) == Gdiplus::Ok;
    }();
    return started;
}

std::wstring Widen(const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, NULL, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

template <class T>
void Release(T*& p) {
    if (p) p->Release();
    p = NULL;
}

// The imaging factory and the PNG decoder's class object, looked up in the
// system's registry once for the process (each lookup costs more than
// decoding a small PNG) and kept to its end: both are free-threaded.  Found
// only on a thread with COM started; until then NULL, and asked again.
bool WicObjects(IWICImagingFactory** factory, IClassFactory** png) {
    static std::mutex lock;
    static IWICImagingFactory* s_factory = NULL;
    static IClassFactory* s_png = NULL;
    std::lock_guard<std::mutex> hold(lock);
    if (!s_factory || !s_png) {
        IWICImagingFactory* f = NULL;
        IClassFactory* p = NULL;
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                       (void**)&f)) &&
            SUCCEEDED(CoGetClassObject(CLSID_WICPngDecoder, CLSCTX_INPROC_SERVER, NULL, IID_IClassFactory,
                                       (void**)&p))) {
            s_factory = f;
            s_png = p;
        } else {
            Release(f);
            Release(p);
            return false;
        }
    }
    s_factory->AddRef();
    s_png->AddRef();
    *factory = s_factory;
    *png = s_png;
    return true;
}

// Through the PNG decoder, without looking for one; false when the file is
// no PNG or COM is not started on this thread.
bool DecodePng(const std::wstring& path, Pixels* out) {
    IWICImagingFactory* factory = NULL;
    IClassFactory* png = NULL;
    IWICBitmapDecoder* decoder = NULL;
    IWICStream* stream = NULL;
    IWICBitmapFrameDecode* frame = NULL;
    IWICFormatConverter* converter = NULL;
    HRESULT hr = WicObjects(&factory, &png) ? S_OK : E_FAIL;
    if (SUCCEEDED(hr)) hr = png->CreateInstance(NULL, IID_IWICBitmapDecoder, (void**)&decoder);
    if (SUCCEEDED(hr)) hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(path.c_str(), GENERIC_READ);
    if (SUCCEEDED(hr)) hr = decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr)) hr = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
        hr = converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL, 0,
                                   WICBitmapPaletteTypeCustom);
    UINT width = 0, height = 0;
    if (SUCCEEDED(hr)) hr = converter->GetSize(&width, &height);
    if (SUCCEEDED(hr) && (!width || !height || width > 16384 || height > 16384)) hr = E_FAIL;
    if (SUCCEEDED(hr)) {
        out->bits.resize(size_t(width) * height);
        hr = converter->CopyPixels(NULL, width * 4, UINT(out->bits.size() * 4), (BYTE*)out->bits.data());
        out->width = int(width);
        out->height = int(height);
    }
    Release(converter);
    Release(frame);
    Release(stream);
    Release(decoder);
    Release(png);
    Release(factory);
    return SUCCEEDED(hr);
}

bool DecodeAny(const std::wstring& path, Pixels* out) {
    if (!StartGdiplus()) return false;
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromFile(path.c_str());
    bool ok = false;
    if (image && image->GetLastStatus() == Gdiplus::Ok) {
        const int width = int(image->GetWidth()), height = int(image->GetHeight());
        Gdiplus::Rect all(0, 0, width, height);
        Gdiplus::BitmapData data;
        if (width > 0 && height > 0 &&
            image->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
            out->bits.resize(size_t(width) * height);
            for (int y = 0; y < height; ++y)
                std::memcpy(&out->bits[size_t(y) * width], static_cast<const BYTE*>(data.Scan0) + y * data.Stride,
                            size_t(width) * 4);
            image->UnlockBits(&data);
            out->width = width;
            out->height = height;
            ok = true;
        }
    }
    delete image;
    return ok;
}

HBITMAP ToDib(const Pixels& pixels) {
    DWORD* bits = NULL;
    HBITMAP dib = CreateDib32(pixels.width, pixels.height, &bits);
    if (dib) std::memcpy(bits, pixels.bits.data(), pixels.bits.size() * 4);
    return dib;
}

}  // namespace

HBITMAP DecodeFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file) ||
        (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return NULL;
    const ULONGLONG size = (ULONGLONG(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
    {
        std::lock_guard<std::mutex> hold(g_cacheLock);
        auto kept = g_cache.find(path);
        if (kept != g_cache.end() && kept->second.size == size &&
            !CompareFileTime(&kept->second.written, &file.ftLastWriteTime))
            return ToDib(kept->second);
    }
    Pixels pixels;
    const std::wstring wide = Widen(path);
    if (!DecodePng(wide, &pixels) && !DecodeAny(wide, &pixels)) return NULL;
    pixels.written = file.ftLastWriteTime;
    pixels.size = size;
    HBITMAP dib = ToDib(pixels);
    std::lock_guard<std::mutex> hold(g_cacheLock);
    auto old = g_cache.find(path);
    if (old != g_cache.end()) {
        g_cachedBytes -= old->second.bits.size() * 4;
        g_cache.erase(old);
    }
    if (g_cachedBytes + pixels.bits.size() * 4 <= kCacheBytes) {
        g_cachedBytes += pixels.bits.size() * 4;
        g_cache[path] = std::move(pixels);
    }
    return dib;
}

}  // namespace skin
