#include "ProjectParts.h"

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
    if (pChoice && (pChoice->nFamily < 1 || pChoice->nFamily > 3)) pChoice->nFamily = 1;
    return IDOK;
}

CDialog* gfnCreateSourceBrowser(CWnd*, const RECT&) { return nullptr; }

CTrackEntryList* gfnNewTrackList() { return nullptr; }
void gfnDeleteTrackList(CTrackEntryList*) {}
void gfnAttachTrackList(CXMyClientDialog*, CTrackEntryList*) {}
void gfnReleasePageRecorder(CXMyClientDialog* pPage, int nFamily) {
    if (nFamily != 1 && nFamily != 2) return;
    if (CDataClientDlg* page = DYNAMIC_DOWNCAST(CDataClientDlg, pPage)) page->ReleaseRecorder();
}
