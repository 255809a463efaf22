/*
 * Turns what the video library decodes into top-first 0x00RRGGBB pictures. At most one file is
 * open per object: picture() goes through open(), which keeps the reader while the path stays the
 * same and replaces it when the path changes. Frames of one video thus share a reader, while a
 * list of picture files is opened one by one.
 */
#include <vcdvideo/MediaPictures.h>

#include <Q32VIDEO.h>

namespace vcdvideo {

namespace {

std::string Ansi(const std::wstring& w) {
    // With length -1 the count includes the terminating zero, so the string gets n - 1 characters;
    // 0 means the conversion failed and gives an empty string.
    int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

}  // namespace

MediaPictures::~MediaPictures() { close(); }

// The read is ended before the file it was begun on is closed. Nulling the handles lets the
// destructor or the next open() call this again.
void MediaPictures::close() {
    if (m_read) uVideoReadVideoEnd((HVIDEOREAD)m_read);
    if (m_file) uVideoCloseFile((HVIDEOFILE)m_file);
    m_read = m_file = nullptr;
    m_openPath.clear();
}

HRESULT MediaPictures::open(const std::wstring& path) {
    if (m_file && m_openPath == path) return S_OK;
    close();
    VIDDATA data = {};
    data.cbSize = sizeof data;
    HVIDEOFILE file = uVideoOpenFile(Ansi(path).c_str(), &data);
    if (!file) return HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
    // Rows from the top, 24-bit RGB at the file's own size.
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof format;
    format.biWidth = (LONG)data.dwWidth;
    format.biHeight = -(LONG)data.dwHeight;
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    HVIDEOREAD read = uVideoReadVideoBegin(file, &format, UVIDEO_READ_FRAMES);
    if (!read) {
        uVideoCloseFile(file);
        return HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
    }
    // The handles and path are stored only once both calls have succeeded, so a failed open leaves
    // the object closed.
    m_file = file;
    m_read = read;
    m_openPath = path;
    m_frames = data.dwFrameCount;
    // The library's rate is in thousandths: 25000 becomes 25.0.
    m_rate = data.dwFrameRate / 1000.0;
    return S_OK;
}

HRESULT MediaPictures::OpenVideo(const std::wstring& video, MediaPictures* out) {
    out->m_video = video;
    return out->open(video);
}

HRESULT MediaPictures::picture(uint64_t index, Picture* picture) {
    const bool fromVideo = !m_video.empty();
    if (!fromVideo && index >= m_files.size()) return E_INVALIDARG;
    HRESULT hr = open(fromVideo ? m_video : m_files[(size_t)index]);
    if (FAILED(hr)) return hr;
    BITMAPINFOHEADER* dib = nullptr;
    if (!uVideoReadVideo((HVIDEOREAD)m_read, (DWORD)(fromVideo ? index : 0), &dib, nullptr) || !dib)
        return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    const int width = dib->biWidth, height = dib->biHeight < 0 ? -dib->biHeight : dib->biHeight;
    const bool topDown = dib->biHeight < 0;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + dib->biSize;
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
    const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
    picture->width = width;
    picture->height = height;
    picture->pixels.resize((size_t)width * height);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up bitmap the top row is stored last, so y = 0 reads row height - 1. The
        // bytes of a pixel lie as blue, green, red.
        const uint8_t* row = bits + stride * (size_t)(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x)
            picture->pixels[(size_t)y * width + x] =
                (uint32_t)row[3 * x + 2] << 16 | (uint32_t)row[3 * x + 1] << 8 | row[3 * x];
    }
    return S_OK;
}

HRESULT LoadPicture(const std::wstring& path, Picture* picture) {
    MediaPictures one;
    one.addFile(path);
    return one.picture(0, picture);
}

}  // namespace vcdvideo
