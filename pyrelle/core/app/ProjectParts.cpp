#include "ProjectParts.h"
#include "LauncherDlg.h"

#include "TrackEntryList.h"

CXMyClientDialog* gfnNewProjectPage(int, CWnd*, UINT* pnTemplate) {
    if (pnTemplate) *pnTemplate = 0;
    return nullptr;
}

INT_PTR gfnRunProjectChooser(PROJECT_CHOICE* pChoice) {
    if (!pChoice) return IDCANCEL;
    CLauncherDlg launcher(nullptr);
    launcher.m_nProjectFamily = pChoice->nFamily;
    launcher.m_nDiscKind = pChoice->nDiscKind;
    launcher.m_nRecorder = pChoice->nRecorder;
    launcher.m_nTaskId = pChoice->nTask;
    const INT_PTR answer = launcher.DoModal();
    if (answer == IDOK) {
        pChoice->nFamily = launcher.m_nProjectFamily;
        pChoice->nDiscKind = launcher.m_nDiscKind;
        pChoice->nRecorder = launcher.m_nRecorder;
        pChoice->nTask = launcher.m_nTaskId;
    }
    return answer;
}

CDialog* gfnCreateSourceBrowser(CWnd*, const RECT&) { return nullptr; }

CTrackEntryList* gfnNewTrackList() { return new CTrackEntryList; }
void gfnDeleteTrackList(CTrackEntryList* pList) {
    if (!pList) return;
    pList->RemoveAll();
    delete pList;
}
void gfnAttachTrackList(CXMyClientDialog*, CTrackEntryList*) {}
void gfnReleasePageRecorder(CXMyClientDialog*, int) {}
