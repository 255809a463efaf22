// The video calls: opening a file for its frames and the files of a
// linked recording.
#include <windows.h>

#include "LastError.h"
#include "VideoFile.h"

using namespace q32video;

HVIDEOFILE uVideoOpenFile(LPCSTR path, VIDDATA* data) {
    if (!path) return nullptr;
    MediaDescription found;
    std::string reason;
    std::unique_ptr<VideoSource> source = openVideoSource(path, &found, &reason);
    // Runs before the failure return, so the caller learns what the file was found to be even when
    // the result is null.
    if (data) fillVidData(source ? source->description() : found, data);
    if (!source) {
        setLastError(path, reason);
        return nullptr;
    }
    HVIDEOFILE file = new VIDEO_FILE_T;
    file->path = path;
    file->source = std::move(source);
    return file;
}

// End the reads begun on this file first: they keep the bare handle.
void uVideoCloseFile(HVIDEOFILE file) { delete file; }

// Returns how many parts there are, not how many were written: with five parts and max 2, two
// entries are filled and the result is 5. A null files array just asks for the count. 0 means a
// null path or a failed open.
int uVideoGetLinkedFiles(LPCSTR path, VIDEO_LINKED_FILE* files, int max) {
    if (!path) return 0;
    MediaDescription found;
    std::string reason;
    std::unique_ptr<VideoSource> source = openVideoSource(path, &found, &reason);
    if (!source) {
        setLastError(path, reason);
        return 0;
    }
    const std::vector<VideoSource::Part> parts = source->parts();
    for (size_t i = 0; files && i < parts.size() && (int)i < max; ++i) {
        lstrcpynA(files[i].szPath, parts[i].path.c_str(), MAX_PATH);
        files[i].dwFirstFrame = parts[i].firstFrame;
        files[i].dwFrameCount = parts[i].frameCount;
    }
    return (int)parts.size();
}
