// Decodes every frame of each file named on the command line through the
// frame calls, as 24-bit DIBs, on one processor, and prints the frames per
// second and the multiple of real time.  "--yuv FILE" first writes the
// frames of the next file as planar YUV 4:2:0 to FILE instead.

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "BenchClock.h"
#include "Q32VIDEO.h"

namespace {

bool run(const char* path, const char* yuvPath) {
    VIDDATA data = {};
    data.cbSize = sizeof(data);
    const double start = benchNow();
    HVIDEOFILE file = uVideoOpenFile(path, &data);
    if (!file) {
        printf("%s\n", uVideoGetLastError());
        return false;
    }
    const double opened = benchNow();
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof(format);
    format.biWidth = (LONG)data.dwWidth;
    format.biHeight = (LONG)data.dwHeight;
    format.biBitCount = (WORD)(yuvPath ? 12 : 24);
    format.biCompression = yuvPath ? UVIDEO_FOURCC_I420 : BI_RGB;
    HVIDEOREAD read = uVideoReadVideoBegin(file, &format, UVIDEO_READ_FRAMES);
    FILE* out = yuvPath ? fopen(yuvPath, "wb") : nullptr;
    bool ok = read != nullptr && (!yuvPath || out);
    for (DWORD f = 0; ok && f < data.dwFrameCount; ++f) {
        BITMAPINFOHEADER* dib = nullptr;
        ok = uVideoReadVideo(read, f, &dib, nullptr) == 1;
        if (ok && out) fwrite(dib + 1, 1, dib->biSizeImage, out);
    }
    const double done = benchNow();
    if (out) fclose(out);
    if (!ok) printf("%s\n", uVideoGetLastError());
    uVideoReadVideoEnd(read);
    uVideoCloseFile(file);
    const double seconds = data.dwFrameCount * (double)data.dwDurationNum / data.dwDurationDen;
    printf("%s: %lu frames %lux%lu, open %.2f s, decode %.2f s, %.0f frames/s, %.1fx real time\n", path,
           data.dwFrameCount, data.dwWidth, data.dwHeight, opened - start, done - opened,
           data.dwFrameCount / (done - opened), seconds / (done - start));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    SetThreadAffinityMask(GetCurrentThread(), 1);
    bool ok = true;
    const char* yuv = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--yuv") && i + 1 < argc) {
            yuv = argv[++i];
            continue;
        }
        ok = run(argv[i], yuv) && ok;
        yuv = nullptr;
    }
    return ok ? 0 : 1;
}
