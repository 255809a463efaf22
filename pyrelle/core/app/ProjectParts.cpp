#include "ProjectParts.h"

CXMyClientDialog* gfnNewProjectPage(int, CWnd*, UINT* pnTemplate) {
    if (pnTemplate) *pnTemplate = 0;
    return nullptr;
}

INT_PTR gfnRunProjectChooser(PROJECT_CHOICE* pChoice) {
    if (pChoice && (pChoice->nFamily < 1 || pChoice->nFamily > 3)) pChoice->nFamily = 1;
    return IDOK;
}

CDialog* gfnCreateSourceBrowser(CWnd*, const RECT&) { return nullptr; }

CTrackEntryList* gfnNewTrackList() { return nullptr; }
void gfnDeleteTrackList(CTrackEntryList*) {}
void gfnAttachTrackList(CXMyClientDialog*, CTrackEntryList*) {}
void gfnReleasePageRecorder(CXMyClientDialog*, int) {}
