// Files the library converts before they are read: their information and
// the conversion into the pre-processing folder.

#include <windows.h>
#include <string.h>

#include <string>

#include "AiffFile.h"
#include "LastError.h"
#include "Q32VIDEO.h"

using namespace q32video;

namespace {

// Conversion target folder, kept without trailing separators. While it is empty,
// uVideoPreProcessFile uses the folder from uVideoGetTempDir.
char g_folder[MAX_PATH] = "";

// Carries the caller's callback and context through the single void pointer that convertAiffTo
// hands to report().
struct Progress {
    UVIDEO_PREPROCESS_CALLBACK callback;
    void* context;
};

// Returns true to go on. A missing callback never cancels; one that returns 0 does.
bool report(void* p, DWORD total, DWORD done) {
    const Progress* progress = (const Progress*)p;
    return !progress->callback || progress->callback(0, progress->context, total, done) != 0;
}

// A name in the folder that no file has yet: "name.wav", "name (2).wav", ...
std::string freeName(const std::string& folder, const std::string& name) {
    // Tries the plain name, then " (2)" up to " (9999)", and gives an empty string when all are
    // taken. A directory of that name also counts as taken.
    for (int n = 1; n < 10000; ++n) {
        std::string path = folder + "\\" + name + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".wav";
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
    return std::string();
}

}  // namespace

namespace q32video {

// Fills the information of a file that must be converted first; false when
// the file is none of those.
bool fillConversionInfo(const char* path, MEDIA_FILE_INFO* info) {
    // When parsing fails the record is left untouched.
    AiffFile aiff;
    if (!parseAiff(path, &aiff)) return false;
    info->dwKind = UVIDEO_KIND_NEEDS_CONVERSION;
    info->dwFormatIndex = UVIDEO_KIND_NEEDS_CONVERSION;
    info->dwStreamFormat = UVIDEO_SF_NONE;
    info->wHasVideo = 0;
    info->wHasAudio = aiff.frames ? 1 : 0;
    info->dwFrameCount = 0;
    info->dwFrameRate = 0;
    // The duration unit is one sample frame, 1/rate second, with dwSampleCount giving the number
    // of them.
    info->dwDurationNum = 1;
    info->dwDurationDen = aiff.rate;
    info->dwSampleCount = aiff.frames;
    info->wChannels = (WORD)aiff.channels;
    info->wBitsPerSample = 16;
    info->dwSampleRate = aiff.rate;
    info->dwFormatTag = WAVE_FORMAT_PCM;
    info->dwFlags = 0x2000;
    // Uses the source's own sample size although 16 bits are reported above: 44100 Hz, 2 channels
    // and 24 bits give 2116800 bit/s.
    info->dwBitRate = aiff.rate * aiff.channels * aiff.bits;
    info->dwAudioStreams = 1;
    info->dwAudioFormat = UVIDEO_AUDIO_PCM;
    return true;
}

}  // namespace q32video

// Null or empty clears the setting. A path that is no existing directory is refused and the
// earlier setting stays.
BOOL uVideoSetPreProcessFolder(LPCSTR folder) {
    if (!folder || !*folder) {
        g_folder[0] = 0;
        return TRUE;
    }
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    lstrcpynA(g_folder, folder, MAX_PATH);
    // freeName adds its own separator, so trailing ones are cut: "C:\Temp\" is kept as "C:\Temp".
    size_t n = strlen(g_folder);
    while (n && (g_folder[n - 1] == '\\' || g_folder[n - 1] == '/')) g_folder[--n] = 0;
    return TRUE;
}

// On success szPath names the new WAV file and the other fields stay as they were; on failure the
// record is unchanged.
int uVideoPreProcessFile(MEDIA_FILE_INFO* info, UVIDEO_PREPROCESS_CALLBACK callback, void* context) {
    if (!info) return 0;
    char path[MAX_PATH];
    lstrcpynA(path, info->szPath, MAX_PATH);
    AiffFile aiff;
    if (!parseAiff(path, &aiff)) {
        setLastError(path, "it is no file the library converts");
        return 0;
    }
    std::string folder = g_folder[0] ? std::string(g_folder) : std::string(uVideoGetTempDir());
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    std::string name = path;
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.aif" becomes "a.b". A dot in first place is kept, so the
    // name never becomes empty through this cut.
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    const std::string target = folder.empty() ? std::string() : freeName(folder, name);
    if (target.empty()) {
        setLastError(path, "there is no folder for its conversion");
        return 0;
    }
    Progress progress = {callback, context};
    if (!convertAiffTo(path, aiff, target, &report, &progress)) {
        setLastError(path, "its conversion failed or was cancelled");
        return 0;
    }
    lstrcpynA(info->szPath, target.c_str(), sizeof info->szPath);
    return 1;
}
