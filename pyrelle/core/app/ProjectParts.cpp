/*
 * Maps project family numbers to concrete dialog classes and wraps the chooser, the source prompt
 * and the source browser, so that callers need only the base types. The modal helpers copy values
 * into a dialog on the stack and read the answers back before it goes. The creating functions
 * return heap objects that the caller takes over.
 */
#include "ProjectParts.h"
#include "AudioClientDlg.h"
#include "LauncherDlg.h"
#include "MessageDialogs.h"
#include "SourceBrowseDlg.h"
#include "TrackEntryList.h"
#include "audioproj_ids.h"

#include "DataClientDlg.h"
#include "MP3ClientDlg.h"

// Only the C++ object is made here; the window still has to be created from the template id. An
// unknown family yields null and a template of 0.
CXMyClientDialog* gfnNewProjectPage(int nFamily, CWnd* pParent, UINT* pnTemplate) {
    if (pnTemplate) *pnTemplate = 0;
    if (nFamily == 3) {
        if (pnTemplate) *pnTemplate = IDD_AUDIO_PAGE;
        return new CAudioClientDlg(pParent);
    }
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
    // Any answer but IDOK leaves the caller's structure as it came in.
    if (answer == IDOK) {
        pChoice->nFamily = launcher.m_nProjectFamily;
        pChoice->nDiscKind = launcher.m_nDiscKind;
        pChoice->nRecorder = launcher.m_nRecorder;
        pChoice->nTask = launcher.m_nTaskId;
    }
    return answer;
}

int gfnAskSourceProblem(const char* path, UINT textId, BOOL* askNoMore) {
    CSourceProblemDlg dlg(nullptr);
    dlg.SetMessage(path, textId);
    const INT_PTR answer = dlg.DoModal();
    // The box counts only together with OK: ticking it and then cancelling reports FALSE.
    if (askNoMore) *askNoMore = answer == IDOK && dlg.m_bAskNoMore;
    return answer == IDOK ? IDOK : IDCANCEL;
}

CDialog* gfnCreateSourceBrowser(CWnd* pFrame, const RECT& placement) {
    CSourceBrowseDlg* browser = new CSourceBrowseDlg(pFrame);
    // SetInitialRect takes a width and a height: left 100 and right 500 become 400.
    browser->SetInitialRect(placement.left, placement.top, placement.right - placement.left,
                            placement.bottom - placement.top);
    if (!browser->Create(IDD_SOURCE_BROWSER, pFrame)) {
        delete browser;
        return nullptr;
    }
    return browser;
}

CTrackEntryList* gfnNewTrackList() { return new CTrackEntryList; }
void gfnDeleteTrackList(CTrackEntryList* pList) {
    if (!pList) return;
    pList->RemoveAll();
    delete pList;
}
void gfnAttachTrackList(CXMyClientDialog* pPage, CTrackEntryList* pList) {
    // A page of another class, or a null one, is passed over silently.
    if (CAudioClientDlg* audio = dynamic_cast<CAudioClientDlg*>(pPage)) audio->AttachTrackList(pList);
}
void gfnReleasePageRecorder(CXMyClientDialog* pPage, int nFamily) {
    if (nFamily != 1 && nFamily != 2) return;
    if (CDataClientDlg* page = DYNAMIC_DOWNCAST(CDataClientDlg, pPage)) page->ReleaseRecorder();
}
