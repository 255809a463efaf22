/*
 * Loads the two libraries by full path and fills one function pointer for each call the runner
 * makes. A compile-time check ties both file names to the picture disc's run-time table, so
 * renaming one in a single place stops the build. load() gives up at the first library that fails
 * but tries every call before it reports a mismatch, and the destructor frees whatever was loaded.
 */
#include "RunnerLibraries.h"

#include <pcviewer/ViewerFiles.h>
#include <sliderunner/DiscPaths.h>

namespace sliderunner {

namespace {

// Ignores ASCII case, as Windows does for file names, and is constexpr for the static_assert
// below.
constexpr bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const char x = *a >= 'a' && *a <= 'z' ? *a - 32 : *a, y = *b >= 'a' && *b <= 'z' ? *b - 32 : *b;
        if (x != y) return false;
    }
    // Both must have ended: a name that is only the start of the other does not match.
    return *a == *b;
}

constexpr bool onTheDisc(const char* name) {
    for (const char* file : pcviewer::kRuntimeFiles)
        if (sameName(file, name)) return true;
    return false;
}

// The picture-disc writer puts the runner's libraries on the disc.
static_assert(onTheDisc(SLIDERUNNER_SLIDE_LIBRARY) && onTheDisc(SLIDERUNNER_VIDEO_LIBRARY),
              "the run-time table names the runner's libraries");

template <typename T>
bool bind(HMODULE module, const char* name, T* call) {
    *call = module ? (T)GetProcAddress(module, name) : nullptr;
    return *call != nullptr;
}

}  // namespace

bool RunnerLibraries::load(const std::string& folder, std::string* error) {
    // The video library first, from the same folder the slide-show library
    // loads it from.
    const std::string video = folder + SLIDERUNNER_VIDEO_LIBRARY, slides = folder + SLIDERUNNER_SLIDE_LIBRARY;
    // With a full path, this flag makes Windows look for the library's own dependencies in its
    // folder instead of the runner's.
    m_video = LoadLibraryExA(video.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_video) {
        *error = "The file " + video + " is missing or cannot be loaded.";
        return false;
    }
    m_slides = LoadLibraryExA(slides.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_slides) {
        *error = "The file " + slides + " is missing or cannot be loaded.";
        return false;
    }
    bool ok = true;
// bind() stands before the && so that it still runs after a failure, leaving each pointer either
// bound or null.
#define SLIDERUNNER_BIND(module, name) ok = bind(module, #name, &name) && ok;
    SLIDERUNNER_BIND(m_slides, snvOpenDocument)
    SLIDERUNNER_BIND(m_slides, snvEndRenderer)
    SLIDERUNNER_BIND(m_slides, snvGetFrameAt)
    SLIDERUNNER_BIND(m_slides, snvGetSlideCount)
    SLIDERUNNER_BIND(m_slides, snvGetSlideDuration)
    SLIDERUNNER_BIND(m_slides, snvGetShowLength)
    SLIDERUNNER_BIND(m_slides, snvGetRenderError)
    SLIDERUNNER_BIND(m_slides, snvGetLastError)
    SLIDERUNNER_BIND(m_slides, snvLoadShow)
    SLIDERUNNER_BIND(m_slides, snvFreeShow)
    SLIDERUNNER_BIND(m_slides, snvGetItemCount)
    SLIDERUNNER_BIND(m_slides, snvGetItem)
    SLIDERUNNER_BIND(m_slides, snvGetSoundCount)
    SLIDERUNNER_BIND(m_slides, snvGetSoundStart)
    SLIDERUNNER_BIND(m_slides, snvGetSoundFileCount)
    SLIDERUNNER_BIND(m_slides, snvGetSoundFile)
    SLIDERUNNER_BIND(m_video, uVideoGetFileInfo)
    SLIDERUNNER_BIND(m_video, uVideoFreeFileInfo)
    SLIDERUNNER_BIND(m_video, uVideoPlayBegin)
    SLIDERUNNER_BIND(m_video, uVideoPlayAction)
    SLIDERUNNER_BIND(m_video, uVideoPlayEnd)
    SLIDERUNNER_BIND(m_video, uVideoGetLastError)
#undef SLIDERUNNER_BIND
    if (!ok) *error = "The libraries in " + folder + " do not belong to this slide-show runner.";
    return ok;
}

RunnerLibraries::~RunnerLibraries() {
    // Freed before the video library, which it uses.
    if (m_slides) FreeLibrary(m_slides);
    if (m_video) FreeLibrary(m_video);
}

}  // namespace sliderunner
