// Questions about a disc.

#include "kntDiscModel/CDiscGlobalMiscFunc.h"

// Answers disc and title questions for callers that may hold a null pointer: null gives FALSE,
// anything else goes to the disc or the title's kind.
BOOL CDiscGlobalMiscFunc::IsKindOfVideoTitle(int nKind) { return IsVideoTitleKind(nKind); }

BOOL CDiscGlobalMiscFunc::IsKindOfVideoTitle(const CGenericTitle* pTitle) {
    if (pTitle == nullptr) return FALSE;
    // A wrapper is judged by what it plays; an empty one becomes null and gives FALSE below.
    if (pTitle->GetKind() == TITLE_KIND_FIRST_PLAY) pTitle = static_cast<const CFirstPlayTitle*>(pTitle)->GetActiveObject();
    return pTitle != nullptr && IsVideoTitleKind(pTitle->GetKind());
}

BOOL CDiscGlobalMiscFunc::IsMenuExist(const CDisc* pDisc) { return pDisc != nullptr && pDisc->IsMenuExist(); }

BOOL CDiscGlobalMiscFunc::IsMainMenuExist(const CDisc* pDisc) { return pDisc != nullptr && pDisc->IsMainMenuExist(); }

BOOL CDiscGlobalMiscFunc::IsChapterMenuExist(const CDisc* pDisc, int nTrack) {
    return pDisc != nullptr && pDisc->IsChapterMenuExist(nTrack);
}
