/*
 * Prepares the one open project and decides whether it may be left. A new document settles the
 * start choice first, from the application's fields or from the chooser, then copies the family
 * and creates a track list for an audio project. The application's fields must therefore be set
 * before the document is created.
 */
#include "KVSDoc.h"
#include "DiscReadyChecks.h"
#include "KVSApp.h"
#include "ProjectParts.h"
#include "frame_ids.h"

IMPLEMENT_DYNCREATE(CKVSDoc, CDocument)

CKVSDoc::CKVSDoc() : m_nProjectFamily(1), m_pTrackList(nullptr), m_bWritten(FALSE) {}

CKVSDoc::~CKVSDoc() { gfnDeleteTrackList(m_pTrackList); }

void CKVSDoc::Serialize(CArchive&) {}

BOOL CKVSDoc::OnNewDocument() {
    CKVSApp* app = KVSGetApp();
    if (!app) return FALSE;
    bool chooser = !app->m_bSkipChooser;
    // A fixed choice that fails the disc check closes the program if it was a preset start;
    // otherwise the chooser opens instead.
    if (app->m_bSkipChooser &&
        !gfnCheckTargetDisc(app->m_nRecorder, app->m_bExistingDisc, app->m_nProjectFamily, nullptr)) {
        if (app->m_nPresetStart) {
            if (app->m_pMainWnd) app->m_pMainWnd->PostMessage(WM_CLOSE);
            return FALSE;
        }
        app->m_bSkipChooser = FALSE;
        chooser = true;
    }
    if (chooser) {
        app->DestroySplash();
        PROJECT_CHOICE choice = {app->m_nProjectFamily, app->m_nDiscKind, app->m_nRecorder, 0};
        if (gfnRunProjectChooser(&choice) != IDOK) {
            if (app->m_pMainWnd) app->m_pMainWnd->PostMessage(WM_CLOSE);
            return FALSE;
        }
        app->m_nProjectFamily = choice.nFamily;
        app->m_nDiscKind = choice.nDiscKind;
        app->m_nRecorder = choice.nRecorder;
        // Only the existing-disc task continues a disc; any other task
        // starts a new one.
        app->m_bExistingDisc = choice.nTask == 1;
        if (app->m_pMainWnd) app->m_pMainWnd->UpdateWindow();
    }
    // The fixed choice serves one document only; the next one opens the chooser again.
    app->m_bSkipChooser = FALSE;
    if (!CDocument::OnNewDocument()) return FALSE;
    m_bWritten = FALSE;
    m_nProjectFamily = app->m_nProjectFamily;
    if (m_nProjectFamily == 3) {
        try {
            gfnDeleteTrackList(m_pTrackList);
            // Cleared before the allocation, so that an exception there cannot leave the
            // destructor deleting the old list a second time.
            m_pTrackList = nullptr;
            m_pTrackList = gfnNewTrackList();
        } catch (CMemoryException* e) {
            e->Delete();
            return FALSE;
        }
    }
    return TRUE;
}

// Opening is refused whatever the base class returns.
BOOL CKVSDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    CDocument::OnOpenDocument(lpszPathName);
    return FALSE;
}

BOOL CKVSDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    CKVSApp* app = KVSGetApp();
    if ((app && app->m_bJobDone) || m_bWritten) {
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    const int answer = AfxMessageBox(IDS_LEAVE_PROJECT, MB_OKCANCEL, 61699);
    if (answer == IDCANCEL) return FALSE;
    // With the flag cleared, the base class returns TRUE without asking its own save question.
    if (answer == IDOK) SetModifiedFlag(FALSE);
    return CDocument::SaveModified();
}
