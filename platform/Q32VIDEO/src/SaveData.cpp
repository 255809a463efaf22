// The saved encoding settings: their snapshot and the file information the
// block carries.

#include <Q32VIDEO.h>

#include <cstring>
#include <new>

// On entry *size is the room in the buffer, on success it becomes the 56 bytes (14 DWORDs) of the
// snapshot. The whole room is cleared first, so bytes after the snapshot read as zero. The
// pFileInfo pointer is not part of it.
int uVideoSetSettingsBufFromSaveData(const SAVEDATA* saved, void* buffer, DWORD* size) {
    if (!saved || !buffer || !size || *size < SAVEDATA_SNAPSHOT_SIZE) return 0;
    std::memset(buffer, 0, *size);
    const DWORD words[14] = {saved->dwDiscFormat,     saved->dwTvSystem,    saved->dwWidth,       saved->dwHeight,
                             saved->dwFrameRate,      saved->dwVideoBitRate, saved->dwMaxVideoBitRate, saved->dwAspect,
                             saved->dwAudioFormat,    saved->dwAudioRate,   saved->dwAudioChannels, saved->dwAudioBitRate,
                             saved->dwQuality,        saved->dwFlags};
    static_assert(sizeof words == SAVEDATA_SNAPSHOT_SIZE, "the snapshot is 14 words");
    std::memcpy(buffer, words, sizeof words);
    *size = SAVEDATA_SNAPSHOT_SIZE;
    return 1;
}

// Clearing the pointer makes a second call do nothing.
void uVideoFreeSaveDataFileInfo(SAVEDATA* saved) {
    if (!saved || !saved->pFileInfo) return;
    uVideoFreeFileInfo(saved->pFileInfo);
    delete saved->pFileInfo;
    saved->pFileInfo = nullptr;
}

int uVideoSetSaveDataFileInfo(SAVEDATA* saved, LPCSTR path) {
    if (!saved) return 0;
    // The old information goes before the path is looked at, so a missing path or a failed probe
    // leaves pFileInfo null. The path must not point into the old information.
    uVideoFreeSaveDataFileInfo(saved);
    if (!path || !*path) return 0;
    MEDIA_FILE_INFO* info = new (std::nothrow) MEDIA_FILE_INFO();
    if (!info) return 0;
    info->cbSize = sizeof *info;
    lstrcpynA(info->szPath, path, sizeof info->szPath);
    if (!uVideoGetFileInfo(info)) {
        delete info;
        return 0;
    }
    saved->pFileInfo = info;
    return 1;
}
