#pragma once
// The three-chapter title the media model's and the burn builder's tests
// share: the 3-second PAL DVD clip of the disc-model fixtures (dvd.mpg, 75
// frames at 25 frames a second) with chapters at frames 0, 25 and 50.
// Ranges are half-open (MediaModelKinds.h), so its scenes are [0, 25),
// [25, 50) and [50, 75): each one second long, none sharing a frame.

#include <memory>
#include <string>

#include "kntMediaModel/CGenericTitle.h"

namespace fixture {

const DWORD kThreeChapterFrames = 75;
const DWORD kThreeChapterStarts[3] = {0, 25, 50};

inline std::unique_ptr<CGenericTitle> MakeThreeChapterTitle(const std::string& dvdMpg, CString* pError = nullptr) {
    std::unique_ptr<CGenericTitle> title = CGenericTitle::CreateVideoTitle(dvdMpg.c_str(), pError);
    if (title) {
        title->AddChapter(kThreeChapterStarts[1]);
        title->AddChapter(kThreeChapterStarts[2]);
    }
    return title;
}

}  // namespace fixture
