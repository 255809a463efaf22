// Reading the frames of an open file as DIBs.
#include <windows.h>

#include "LastError.h"
#include "Q32VIDEO.h"
#include "VideoFile.h"

using namespace q32video;

// The file is borrowed, not owned: uVideoReadVideo takes its path for error messages, so it must
// stay open until the read is ended.
struct VIDEO_READ_T {
    HVIDEOFILE file;
    std::unique_ptr<FrameReader> reader;
    FrameOutput output;
};

HVIDEOREAD uVideoReadVideoBegin(HVIDEOFILE file, const BITMAPINFOHEADER* format, DWORD mode) {
    if (!file) return nullptr;
    const MediaDescription& d = file->source->description();
    std::string problem;
    if (mode != UVIDEO_READ_FRAMES && mode != UVIDEO_READ_FRAMES_AND_FIELD) {
        setLastError(file->path, "the read mode " + std::to_string(mode) + " is not one the library offers");
        return nullptr;
    }
    // Held by a unique_ptr until both the reader and the output are ready, so the failure return
    // below frees what was already set up.
    std::unique_ptr<VIDEO_READ_T> read(new VIDEO_READ_T);
    read->file = file;
    read->reader = file->source->reader(&problem);
    if (!read->reader ||
        !read->output.prepare(format, (int)d.width, (int)d.height, mode == UVIDEO_READ_FRAMES_AND_FIELD, &problem)) {
        setLastError(file->path, problem);
        return nullptr;
    }
    return read.release();
}

// Both headers come from read->output, which each call hands to the reader again for the next
// frame. On failure *dib and *second keep their former values and the reason goes to setLastError.
int uVideoReadVideo(HVIDEOREAD read, DWORD frame, BITMAPINFOHEADER** dib, BITMAPINFOHEADER** second) {
    if (!read || !dib) return 0;
    std::string problem;
    if (!read->reader->read(frame, read->output, &problem)) {
        setLastError(read->file->path, problem);
        return 0;
    }
    *dib = read->output.dib();
    if (second) *second = read->output.second();
    return 1;
}

void uVideoReadVideoEnd(HVIDEOREAD read) { delete read; }
