#pragma once
// The libraries the runner plays a show with, loaded by full path from the
// disc's run-time folder beside it (never by a searched name): the
// slide-show library and the video library.

#include <windows.h>

#include <string>

#include <Q32VIDEO.h>
#include <SnvSlide.h>

namespace sliderunner {

struct RunnerLibraries {
    // Loads both from `folder` (with its trailing backslash); false, with
    // a sentence naming the missing file, when one cannot be loaded or
    // lacks a call.
    bool load(const std::string& folder, std::string* error);
    ~RunnerLibraries();

#define SLIDERUNNER_CALL(name) decltype(&::name) name = nullptr;
    SLIDERUNNER_CALL(snvOpenDocument)
    SLIDERUNNER_CALL(snvEndRenderer)
    SLIDERUNNER_CALL(snvGetFrameAt)
    SLIDERUNNER_CALL(snvGetSlideCount)
    SLIDERUNNER_CALL(snvGetSlideDuration)
    SLIDERUNNER_CALL(snvGetShowLength)
    SLIDERUNNER_CALL(snvGetRenderError)
    SLIDERUNNER_CALL(snvGetLastError)
    SLIDERUNNER_CALL(snvLoadShow)
    SLIDERUNNER_CALL(snvFreeShow)
    SLIDERUNNER_CALL(snvGetItemCount)
    SLIDERUNNER_CALL(snvGetItem)
    SLIDERUNNER_CALL(snvGetSoundCount)
    SLIDERUNNER_CALL(snvGetSoundStart)
    SLIDERUNNER_CALL(snvGetSoundFileCount)
    SLIDERUNNER_CALL(snvGetSoundFile)
    SLIDERUNNER_CALL(uVideoGetFileInfo)
    SLIDERUNNER_CALL(uVideoFreeFileInfo)
    SLIDERUNNER_CALL(uVideoPlayBegin)
    SLIDERUNNER_CALL(uVideoPlayAction)
    SLIDERUNNER_CALL(uVideoPlayEnd)
    SLIDERUNNER_CALL(uVideoGetLastError)
#undef SLIDERUNNER_CALL

private:
    HMODULE m_slides = nullptr, m_video = nullptr;
};

}  // namespace sliderunner
