#include "ProjectParts.h"
#include "LauncherDlg.h"

#include "TrackEntryList.h"

#include "DataClientDlg.h"
#include "MP3ClientDlg.h"

CXMyClientDialog* gfnNewProjectPage(int nFamily, CWnd* pParent, UINT* pnTemplate) {
    if (pnTemplate) *pnTemplate = 0;
    if (nFamily == 1) {
        if (pnTemplate) *pnTemplate = CDataClientDlg::IDD;
        return new CDataClientDlg(pParent);
    }
    if (nFamily == 2) {
        if (pnTemplate) *pnTemplate = CMP3ClientDlg::IDD;
        return new CMP3ClientDlg(pParent);
    }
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
void gfnReleasePageRecorder(CXMyClientDialog* pPage, int nFamily) {
    if (nFamily != 1 && nFamily != 2) return;
    if (CDataClientDlg* page = DYNAMIC_DOWNCAST(CDataClientDlg, pPage)) page->ReleaseRecorder();
}
