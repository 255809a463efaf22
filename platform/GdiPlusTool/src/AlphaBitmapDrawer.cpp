// The alpha-bitmap drawer over GDI+'s flat interface.  GDI+ starts with the
// first drawer and stops when the last one is released (never in DllMain).

#include <windows.h>
// GDI+'s flat interface of the toolchain.
#include <gdiplus.h>

#include <mutex>
#include <string>

#include "GdiPlusTool.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Guards the count and the token together: the first start and the last stop must not overlap when
// drawers are made and released on different threads.
std::mutex g_lock;
int g_drawers = 0;
ULONG_PTR g_token = 0;

// Counts one drawer in, starting GDI+ for the first. A failed start leaves the count at 0, so the
// next call tries again.
bool StartGdiPlus() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_drawers == 0) {
        GdiplusStartupInput input;
        if (GdiplusStartup(&g_token, &input, nullptr) != Ok) return false;
    }
    ++g_drawers;
    return true;
}

// Must be called exactly once for each StartGdiPlus that returned true, or the count no longer
// matches the living drawers.
void StopGdiPlus() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (--g_drawers == 0) GdiplusShutdown(g_token);
}

std::wstring Wide(LPCSTR text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The length n includes the closing null: "abc" gives n = 4, a buffer of 4 and, after the
    // resize, a string of 3. A failed conversion gives an empty string.
    std::wstring out(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    out.resize(n > 0 ? n - 1 : 0);
    return out;
}

class CAlphaBitmapDrawer final : public IGDIPlusDrawAlphaBitmap {
public:
    CAlphaBitmapDrawer() : m_image(nullptr) {}

    BOOL STDMETHODCALLTYPE Load(LPCSTR lpszPath, LPCSTR lpszResource, int, int, int, int) override {
        // The former image goes first, so a refused or failed load leaves the drawer empty rather
        // than with its old picture.
        Free();
        if (!lpszPath || !*lpszPath || (lpszResource && *lpszResource)) return FALSE;
        GpBitmap* bitmap = nullptr;
        if (GdipCreateBitmapFromFile(Wide(lpszPath).c_str(), &bitmap) != Ok || !bitmap) return FALSE;
        m_image = bitmap;
        return TRUE;
    }

    BOOL STDMETHODCALLTYPE GetSize(int* cx, int* cy) override {
        UINT w = 0, h = 0;
        if (m_image) {
            GdipGetImageWidth(m_image, &w);
            GdipGetImageHeight(m_image, &h);
        }
        if (cx) *cx = (int)w;
        if (cy) *cy = (int)h;
        return m_image != nullptr;
    }

    BOOL STDMETHODCALLTYPE Draw(HDC dc, int x, int y, int cx, int cy) override {
        if (!m_image || !dc) return FALSE;
        int w = 0, h = 0;
        GetSize(&w, &h);
        // Each side is replaced on its own, without keeping proportions: a 200 by 100 image drawn
        // with cx 400 and cy 0 comes out 400 by 100.
        if (cx <= 0) cx = w;
        if (cy <= 0) cy = h;
        GpGraphics* graphics = nullptr;
        if (GdipCreateFromHDC(dc, &graphics) != Ok) return FALSE;
        // At its own size the image is copied pixel for pixel; scaled, smoothly.
        if (cx == w && cy == h) {
            GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
            GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
        } else {
            GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
        }
        const BOOL drawn = GdipDrawImageRectI(graphics, m_image, x, y, cx, cy) == Ok;
        GdipDeleteGraphics(graphics);
        return drawn;
    }

    void STDMETHODCALLTYPE Release() override {
        // The order matters: the image must be disposed of while GDI+ still runs, and StopGdiPlus
        // comes last because it may shut GDI+ down. It uses only globals, so it can follow the
        // delete.
        Free();
        delete this;
        StopGdiPlus();
    }

private:
    void Free() {
        if (m_image) GdipDisposeImage(m_image);
        m_image = nullptr;
    }
    GpImage* m_image;
};

}  // namespace

extern "C" GDIPLUSTOOL_API IGDIPlusDrawAlphaBitmap* __cdecl gfnNewIGDIPlusDrawAlphaBitmap() {
    if (!StartGdiPlus()) return nullptr;
    return new CAlphaBitmapDrawer;
}
