// Storage-size texts and the picture size of a video file.

#include "BurnUtil.h"

#include <stdio.h>

#include "Q32VIDEO.h"

void USCFormatStorageSize_1(double bytes, CString& number, CString& unit, void*, int) {
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    char text[64];
    if (bytes < 1024.0) {
        sprintf(text, "%.0f", bytes < 0 ? 0.0 : bytes);
        number = text;
        unit = "bytes";
        return;
    }
    // This first division is why index 0 is KB. For 4,700,000,000 bytes the value runs 4589843.75,
    // 4482.27, 4.377, so u ends at 2 and the text is "4.38" with "GB". The loop stops at TB, where
    // larger values just get more digits.
    double value = bytes / 1024.0;
    int u = 0;
    while (value >= 1024.0 && u < 3) {
        value /= 1024.0;
        ++u;
    }
    sprintf(text, value < 10.0 ? "%.2f" : value < 100.0 ? "%.1f" : "%.0f", value);
    number = text;
    unit = kUnits[u];
}

void USCFormatStorageSize(double bytes, CString& text) {
    CString number, unit;
    USCFormatStorageSize_1(bytes, number, unit, nullptr, 0);
    text = number + " " + unit;
}

// The caller holds this from USCOpenVideoFile until USCCloseVideoFile, which closes the inner file
// and then frees it.
struct USC_VIDEO_FILE_T {
    HVIDEOFILE file;
};

HUSCVIDEO USCOpenVideoFile(LPCSTR path, DWORD* width, DWORD* height) {
    // Cleared first, so every early return leaves the sizes at 0. Either pointer may be null.
    if (width) *width = 0;
    if (height) *height = 0;
    if (path == nullptr) return nullptr;
    VIDDATA data = {};
    data.cbSize = sizeof(data);
    HVIDEOFILE file = uVideoOpenFile(path, &data);
    if (file == nullptr) return nullptr;
    if (width) *width = data.dwWidth;
    if (height) *height = data.dwHeight;
    return new USC_VIDEO_FILE_T{file};
}

void USCCloseVideoFile(HUSCVIDEO file) {
    if (file == nullptr) return;
    uVideoCloseFile(file->file);
    delete file;
}
