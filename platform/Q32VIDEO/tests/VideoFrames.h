#pragma once
// Frames of a file read through the frame calls, and their comparison.

#include <windows.h>
#include <math.h>
#include <string.h>

#include <string>

#include "Q32VIDEO.h"

// An open file with a read in the given format.
struct VideoReader {
    VideoReader(const std::string& path, WORD bits, DWORD compression, DWORD mode = UVIDEO_READ_FRAMES) {
        memset(&data, 0, sizeof(data));
        data.cbSize = sizeof(data);
        file = uVideoOpenFile(path.c_str(), &data);
        if (!file) return;
        BITMAPINFOHEADER format = {};
        format.biSize = sizeof(format);
        format.biWidth = (LONG)data.dwWidth;
        format.biHeight = (LONG)data.dwHeight;
        format.biBitCount = bits;
        format.biCompression = compression;
        read = uVideoReadVideoBegin(file, &format, mode);
    }
    ~VideoReader() {
        uVideoReadVideoEnd(read);
        uVideoCloseFile(file);
    }
    VideoReader(const VideoReader&) = delete;
    VideoReader& operator=(const VideoReader&) = delete;
    // The frame's pixels (after the header), or "" when it cannot be read;
    // `second` gets the second DIB's.
    std::string frame(DWORD index, std::string* second = nullptr) {
        BITMAPINFOHEADER* dib = nullptr;
        BITMAPINFOHEADER* other = nullptr;
        if (!read || uVideoReadVideo(read, index, &dib, second ? &other : nullptr) != 1 || !dib) return "";
        if (second) *second = other ? std::string((const char*)(other + 1), other->biSizeImage) : "";
        return std::string((const char*)(dib + 1), dib->biSizeImage);
    }
    VIDDATA data;
    HVIDEOFILE file = nullptr;
    HVIDEOREAD read = nullptr;
};

inline double psnr(const BYTE* a, const BYTE* b, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = (double)a[i] - b[i];
        sum += d * d;
    }
    return sum == 0 ? 99.0 : 10 * log10(255.0 * 255.0 * n / sum);
}

// Rows of `rowBytes` bytes in the other order (a bottom-up DIB from the top).
inline std::string flipRows(const std::string& pixels, size_t rowBytes) {
    std::string out;
    for (size_t at = pixels.size(); at >= rowBytes; at -= rowBytes) out.append(pixels, at - rowBytes, rowBytes);
    return out;
}
