/*
 * Hosts the project page that fills the main window and carries out the page, disc and task
 * commands. A new document makes OnInitialUpdate drop the old page and post the command whose
 * handler, OnCreatePage, builds the page for the document's family. From then on page commands go
 * to that page object, and their menu states are asked from it. Erasing and formatting fill a
 * shared request and go through RunDiscJob, which waits for the worker before it reads the result.
 * The recorder, the family and the existing-disc state live in the application object, so they
 * must be up to date there before a page is created or a disc job starts.
 */
#include "KVSView.h"
#include "DeviceInfoDlg.h"
#include "DiscReadyChecks.h"
#include "DiscScan.h"
#include "EraseConfirm.h"
#include "EraseDiscDlg.h"
#include "EraseWorkers.h"
#include "FormatDiscDlg.h"
#include "InfoDialogs.h"
#include "KVSApp.h"
#include "KVSDoc.h"
#include "MainFrm.h"
#include "PreferenceConfig.h"
#include "PreferenceDlg.h"
#include "ProgressSink.h"
#include "ProjectParts.h"
#include "UIConfig.h"
#include "XMyClientDialog.h"
#include "Requests.h"
#include "WorkerRunner.h"
#include "frame_ids.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CKVSView, CView)

namespace {
// The erase and format requests: the worker reads them while the view
// waits in the runner, and nothing else uses them meanwhile.
ERASE_REQUEST g_eraseRequest;
FORMAT_REQUEST g_formatRequest;
}  // namespace

// The page's commands and their updates, one entry each so that commands
// of the frame and the application in between keep their own handlers.
#define PAGE_COMMAND(id) ON_COMMAND_EX(id, OnPageCommand) ON_UPDATE_COMMAND_UI(id, OnUpdatePageCommand)

BEGIN_MESSAGE_MAP(CKVSView, CView)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    PAGE_COMMAND(ID_PROJECT_BURN)
    PAGE_COMMAND(ID_EDIT_CUT)
    PAGE_COMMAND(ID_EDIT_COPY)
    PAGE_COMMAND(ID_EDIT_PASTE)
    PAGE_COMMAND(ID_EDIT_DELETE_ITEMS)
    PAGE_COMMAND(ID_EDIT_SELECT_ALL_ITEMS)
    PAGE_COMMAND(ID_EDIT_SELECT_NONE)
    PAGE_COMMAND(ID_EDIT_INVERT)
    PAGE_COMMAND(ID_SORT_NAME)
    PAGE_COMMAND(ID_SORT_TYPE)
    PAGE_COMMAND(ID_SORT_PLAY_TIME)
    PAGE_COMMAND(ID_SORT_SIZE)
    PAGE_COMMAND(ID_SORT_DATE)
    PAGE_COMMAND(ID_TRACK_MOVE_UP)
    PAGE_COMMAND(ID_TRACK_MOVE_DOWN)
    PAGE_COMMAND(ID_PREVIEW_PLAY)
    PAGE_COMMAND(ID_PREVIEW_PAUSE)
    PAGE_COMMAND(ID_PREVIEW_STOP)
    PAGE_COMMAND(ID_PROJECT_ADD_FILES)
    PAGE_COMMAND(ID_PROJECT_ADD_FOLDER)
    PAGE_COMMAND(ID_EDIT_NEW_FOLDER)
    PAGE_COMMAND(ID_EDIT_RENAME)
    PAGE_COMMAND(ID_TRACK_MEDIA_INFO)
    ON_COMMAND(ID_VIEW_SOURCE_BROWSER, OnSourceBrowser)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SOURCE_BROWSER, OnUpdatePageCommand)
    ON_COMMAND_RANGE(ID_PROJECT_NEW_DATA, ID_PROJECT_NEW_AUDIO, OnCreatePage)
    ON_COMMAND(ID_TOOLS_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_DISC_SCAN, OnScanDisc)
    ON_COMMAND(ID_DISC_ERASE, OnErase)
    ON_COMMAND(ID_DISC_FORMAT, OnFormat)
    ON_COMMAND(ID_DISC_INFO, OnDiscInfo)
    ON_COMMAND(ID_DISC_RECORDER, OnChooseRecorder)
    ON_UPDATE_COMMAND_UI(ID_DISC_SCAN, OnUpdateDiscCommand)
    ON_UPDATE_COMMAND_UI(ID_DISC_ERASE, OnUpdateDiscCommand)
    ON_UPDATE_COMMAND_UI(ID_DISC_FORMAT, OnUpdateDiscCommand)
    ON_UPDATE_COMMAND_UI(ID_DISC_INFO, OnUpdateDiscCommand)
    ON_UPDATE_COMMAND_UI(ID_DISC_RECORDER, OnUpdateDiscCommand)
    ON_COMMAND(ID_FILE_TASKS, OnTaskChooser)
    ON_UPDATE_COMMAND_UI(ID_FILE_TASKS, OnUpdateDiscCommand)
END_MESSAGE_MAP()

CKVSView::CKVSView() : m_nKind(0), m_pPage(nullptr) {}

// The frame class keeps a static pointer to the last active view, which would dangle if it still
// named this one. The page pointer is normally null by now, because OnDestroy has removed the
// page.
CKVSView::~CKVSView() {
    if (CMainFrame::GetLastActiveView() == this) CMainFrame::SetLastActiveView(nullptr);
    delete m_pPage;
}

void CKVSView::OnDraw(CDC* pDC) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Paints the background for the time when no page covers the view. The brush is made for each
    // paint, so it has to be deleted each time or GDI handles would run out.
    HBRUSH brush = ::CreateSolidBrush(theUIConfig.m_crCustomColor);
    ::FillRect(pDC->m_hDC, &rc, brush);
    ::DeleteObject(brush);
}

// The page is created by a posted command, not directly, so it is built after this method has
// returned and m_nKind is already set. Family 2 posts ID_PROJECT_NEW_DATA + 1, which OnCreatePage
// turns back into 2; the command IDs must stay consecutive in family order. Without a document of
// this class the kind is 0 and no page follows.
void CKVSView::OnInitialUpdate() {
    DestroyPage();
    if (CMainFrame* frame = CMainFrame::GetMainFrame()) frame->UpdateFrameTitle();
    CKVSDoc* doc = DYNAMIC_DOWNCAST(CKVSDoc, GetDocument());
    const int family = doc ? doc->m_nProjectFamily : 0;
    if (family >= 1 && family <= 3) PostMessage(WM_COMMAND, ID_PROJECT_NEW_DATA + family - 1);
    m_nKind = family;
}

void CKVSView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (bActivate && pActivateView == this) CMainFrame::SetLastActiveView(this);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// The order matters: the window goes first, then the recorder is released, which still needs the
// page object and its kind, and only then is the object deleted. Kind 0 afterwards makes the
// project commands show as disabled. Calling it without a page only resets the kind.
void CKVSView::DestroyPage() {
    if (!m_pPage) {
        m_nKind = 0;
        return;
    }
    if (::IsWindow(m_pPage->m_hWnd)) m_pPage->DestroyWindow();
    CKVSApp* app = KVSGetApp();
    if ((m_nKind == 1 || m_nKind == 2) && app && app->m_bExistingDisc) gfnReleasePageRecorder(m_pPage, m_nKind);
    delete m_pPage;
    m_pPage = nullptr;
    m_nKind = 0;
}

// The page is removed while the view's own window still exists; DestroyPage clears the pointer, so
// the destructor has nothing left to delete.
void CKVSView::OnDestroy() {
    DestroyPage();
    CView::OnDestroy();
}

// Does nothing except for a data page that continues an existing disc. OnFormat calls it before
// the worker starts, so that the page has let go of the recorder by then.
void CKVSView::ReleaseDiscLayout() {
    CKVSApp* app = KVSGetApp();
    if (m_nKind == 1 && app && app->m_bExistingDisc == 1 && m_pPage) gfnReleasePageRecorder(m_pPage, 1);
}

// Passing 0 sets the page up as for a disc that is not being continued, whatever m_bExistingDisc
// says.
void CKVSView::StartNewDiscLayout() {
    if (m_nKind == 1 && m_pPage) m_pPage->InitProject(0);
}

// A page that exists already is kept and only coloured, placed and set up again; DestroyPage has
// to run first when the family changes.
void CKVSView::OnCreatePage(UINT nID) {
    CWaitCursor wait;
    const int family = (int)(nID - ID_PROJECT_NEW_DATA) + 1;
    CKVSApp* app = KVSGetApp();
    if (!m_pPage) {
        try {
            UINT templateId = 0;
            CXMyClientDialog* page = gfnNewProjectPage(family, this, &templateId);
            if (!page) return;
            if (!page->Create(templateId, this)) {
                delete page;
                return;
            }
            // Stored only after the window has been created, so the other handlers do not meet a
            // page whose creation failed.
            m_pPage = page;
        } catch (CMemoryException* e) {
            e->Delete();
            return;
        }
    }
    m_pPage->SetBkColor(TRUE, theUIConfig.m_crCustomColor);
    CRect client;
    GetClientRect(&client);
    m_pPage->MoveWindow(&client, TRUE);
    m_pPage->ShowWindow(SW_SHOW);
    UpdateWindow();
    // MP3 and audio pages get the video library before InitProject runs; a data page does without
    // it.
    if ((family == 2 || family == 3) && app) app->InitVideoLibrary();
    m_pPage->InitProject(app ? app->m_bExistingDisc : 0);
    if (family == 3) {
        CKVSDoc* doc = DYNAMIC_DOWNCAST(CKVSDoc, GetDocument());
        // The list still belongs to the document, which deletes it in its destructor; the page is
        // only given the pointer, and null when there is no document of this class.
        gfnAttachTrackList(m_pPage, doc ? doc->m_pTrackList : nullptr);
    }
}

void CKVSView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Size messages also arrive before a page exists and after its window is gone.
    if (!m_pPage || !::IsWindow(m_pPage->m_hWnd)) return;
    m_pPage->MoveWindow(0, 0, cx, cy, TRUE);
    // Sent by hand because MoveWindow alone gives the page no size message when its size is
    // unchanged, and does not pass on nType.
    m_pPage->SendMessage(WM_SIZE, nType, MAKELPARAM(cx, cy));
}

// Returns TRUE even without a page, which ends the routing: the command does not go on to the
// document, the frame or the application.
BOOL CKVSView::OnPageCommand(UINT nID) {
    CXMyClientDialog* page = m_pPage;
    if (!page) return TRUE;
    switch (nID) {
    case ID_PROJECT_BURN:
        if (m_nKind >= 1 && m_nKind <= 3) page->Burn(this);
        break;
    case ID_EDIT_CUT: page->Cut(); break;
    case ID_EDIT_COPY: page->Copy(); break;
    case ID_EDIT_PASTE: page->Paste(); break;
    case ID_EDIT_DELETE_ITEMS: page->Delete(); break;
    case ID_EDIT_SELECT_ALL_ITEMS: page->SelectAll(); break;
    case ID_EDIT_SELECT_NONE: page->SelectNone(); break;
    case ID_EDIT_INVERT: page->InvertSelection(); break;
    case ID_SORT_NAME: page->SortByName(); break;
    // Type and play time share one sort call and one column, number 2; OnUpdatePageCommand offers
    // the first for data and the second for MP3 projects.
    case ID_SORT_TYPE:
    case ID_SORT_PLAY_TIME: page->SortByType(); break;
    case ID_SORT_SIZE: page->SortBySize(); break;
    case ID_SORT_DATE: page->SortByDate(); break;
    case ID_TRACK_MOVE_UP: page->MoveUp(); break;
    case ID_TRACK_MOVE_DOWN: page->MoveDown(); break;
    case ID_PREVIEW_PLAY: page->Play(); break;
    case ID_PREVIEW_PAUSE: page->Pause(); break;
    case ID_PREVIEW_STOP: page->Stop(); break;
    case ID_PROJECT_ADD_FILES: page->AddFiles(); break;
    case ID_PROJECT_ADD_FOLDER: page->AddFolder(); break;
    case ID_EDIT_NEW_FOLDER: page->NewFolder(); break;
    case ID_EDIT_RENAME: page->Rename(); break;
    case ID_TRACK_MEDIA_INFO: page->ShowMediaInfo(); break;
    default: break;
    }
    return TRUE;
}

void CKVSView::OnUpdatePageCommand(CCmdUI* pCmdUI) {
    CXMyClientDialog* page = m_pPage;
    CKVSApp* app = KVSGetApp();
    const BOOL restricted = app && app->m_bRestricted;
    const BOOL project = m_nKind >= 1 && m_nKind <= 3;
    // Column numbers are 0 for name, 1 for size, 2 for type or play time and 3 for date. The check
    // mark follows the page's current sort column even while the command is disabled.
    auto sort = [&](BOOL enabled, int column) {
        pCmdUI->Enable(enabled);
        pCmdUI->SetCheck(page && page->GetSortColumn() == column);
    };
    switch (pCmdUI->m_nID) {
    case ID_PROJECT_BURN: {
        const BOOL can = project && page && page->CanBurn();
        pCmdUI->Enable(can);
        // The document's modified flag is refreshed here, not where the project is edited: it is
        // set as long as the page can burn. A flag cleared elsewhere returns with the next update,
        // so only m_bWritten or m_bJobDone keeps SaveModified from asking again.
        if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(can);
        break;
    }
    case ID_EDIT_CUT: pCmdUI->Enable(page && page->CanCut()); break;
    case ID_EDIT_COPY: pCmdUI->Enable(page && page->CanCopy()); break;
    case ID_EDIT_PASTE: pCmdUI->Enable(page && page->CanPaste()); break;
    case ID_EDIT_DELETE_ITEMS: pCmdUI->Enable(page && page->CanDelete()); break;
    case ID_EDIT_SELECT_ALL_ITEMS: pCmdUI->Enable(page && page->CanSelectAll()); break;
    case ID_EDIT_SELECT_NONE: pCmdUI->Enable(page && page->CanSelectNone()); break;
    case ID_EDIT_INVERT: pCmdUI->Enable(page && page->CanInvertSelection()); break;
    case ID_SORT_NAME: sort(m_nKind == 1 || m_nKind == 2, 0); break;
    case ID_SORT_TYPE: sort(m_nKind == 1, 2); break;
    case ID_SORT_PLAY_TIME: sort(m_nKind == 2, 2); break;
    case ID_SORT_SIZE: sort(m_nKind == 1 || m_nKind == 2, 1); break;
    case ID_SORT_DATE: sort(m_nKind == 1 || m_nKind == 2, 3); break;
    case ID_TRACK_MOVE_UP: pCmdUI->Enable(!restricted && page && page->CanMoveUp()); break;
    case ID_TRACK_MOVE_DOWN: pCmdUI->Enable(!restricted && page && page->CanMoveDown()); break;
    case ID_PREVIEW_PLAY: pCmdUI->Enable(!restricted && page && page->CanPlay()); break;
    case ID_PREVIEW_PAUSE: pCmdUI->Enable(!restricted && page && page->CanPause()); break;
    case ID_PREVIEW_STOP: pCmdUI->Enable(!restricted && page && page->CanStop()); break;
    case ID_PROJECT_ADD_FILES:
    case ID_PROJECT_ADD_FOLDER: pCmdUI->Enable(project); break;
    case ID_VIEW_SOURCE_BROWSER: {
        pCmdUI->Enable(project);
        CDialog* browser = CMainFrame::GetSourceBrowser();
        pCmdUI->SetCheck(browser && ::IsWindow(browser->m_hWnd) && browser->IsWindowVisible());
        break;
    }
    case ID_EDIT_RENAME: pCmdUI->Enable(page && page->CanRename()); break;
    case ID_TRACK_MEDIA_INFO: pCmdUI->Enable(page && page->CanShowMediaInfo()); break;
    default: break;  // new folder: enabled while handled
    }
}

// The browser is created on first use and looked up again, since creating it may have failed. An
// existing window is toggled between shown and hidden; without one the page's OpenExplorer is used
// instead.
void CKVSView::OnSourceBrowser() {
    CMainFrame* frame = CMainFrame::GetMainFrame();
    if (!CMainFrame::GetSourceBrowser() && frame) frame->CreateSourceBrowser();
    CDialog* browser = CMainFrame::GetSourceBrowser();
    if (browser && ::IsWindow(browser->m_hWnd))
        browser->ShowWindow(browser->IsWindowVisible() ? SW_HIDE : SW_SHOWNORMAL);
    else if (m_pPage)
        m_pPage->OpenExplorer();
}

// The family counts only for disc kind 0: an audio project gives 0x11, any other 0x12. For other
// kinds the size type decides, so size type 1 gives 0x42 and a value outside 0 to 2 gives 0x02.
DWORD CKVSView::ScaleFlagsFor(int nFamily, int nDiscKind, int nDVDSizeType) {
    if (nDiscKind == 0) return nFamily == 3 ? 0x11 : 0x12;
    switch (nDVDSizeType) {
    case 0: return 0x22;
    case 1: return 0x42;
    case 2: return 0x82;
    default: return 0x02;
    }
}

void CKVSView::OnPreferences() {
    CPreferenceDlg dlg(this);
    dlg.DoModal();
    // The ruler is updated after Cancel as well, as the dialog's result is not looked at.
    CKVSApp* app = KVSGetApp();
    if (m_pPage && app)
        m_pPage->UpdateRulerScale(
            ScaleFlagsFor(app->m_nProjectFamily, app->m_nDiscKind, thePreferenceConfig.m_nDVDSizeType));
}

void CKVSView::OnScanDisc() {
    CKVSApp* app = KVSGetApp();
    if (app) gfnScanDisc(app->m_nRecorder, this);
}

// While an existing disc is being continued, it cannot be scanned, erased or formatted and the
// recorder cannot be changed, because the page's layout belongs to that disc. Disc information and
// the task chooser stay available if a recorder is set, the chooser only when not restricted.
void CKVSView::OnUpdateDiscCommand(CCmdUI* pCmdUI) {
    CKVSApp* app = KVSGetApp();
    const BOOL recorder = app && app->m_nRecorder > 0;
    const BOOL existing = app && app->m_bExistingDisc;
    const BOOL restricted = app && app->m_bRestricted;
    switch (pCmdUI->m_nID) {
    case ID_DISC_SCAN:
    case ID_DISC_ERASE: pCmdUI->Enable(recorder && !existing); break;
    case ID_DISC_FORMAT: pCmdUI->Enable(recorder && !existing && !restricted); break;
    case ID_DISC_INFO: pCmdUI->Enable(recorder); break;
    case ID_DISC_RECORDER: pCmdUI->Enable(!existing); break;
    case ID_FILE_TASKS: pCmdUI->Enable(recorder && !restricted); break;
    default: break;
    }
}

void CKVSView::OnErase() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    CEraseDiscDlg dlg(this);
    dlg.m_bFinishFlag = thePreferenceConfig.m_bAutoEject;
    dlg.m_nRecorder = app->m_nRecorder;
    if (dlg.DoModal() != IDOK) return;
    ERASE_REQUEST& request = g_eraseRequest;
    // The request outlives the call, so the former run's values, its result included, are cleared
    // first. A refused confirmation then leaves an empty request and starts no worker.
    request = ERASE_REQUEST{};
    if (!gfnConfirmErase(app->m_nRecorder, (DWORD)dlg.m_nMode)) return;
    request.cbSize = sizeof(ERASE_REQUEST);
    request.dwMode = (DWORD)dlg.m_nMode;
    request.nDrive = app->m_nRecorder;
    RunDiscJob(&gfnBlankDiscThreadProc, &request, &request.hrResult, request.nDrive);
}

void CKVSView::OnFormat() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    CFormatDiscDlg dlg(this);
    dlg.m_nRecorder = app->m_nRecorder;
    if (dlg.DoModal() != IDOK) return;
    // Decided before the job starts, because the same answer controls both halves: releasing the
    // old layout before formatting and starting a new one afterwards.
    const BOOL existingData = m_nKind == 1 && app->m_bExistingDisc;
    FORMAT_REQUEST& request = g_formatRequest;
    request = FORMAT_REQUEST{};
    request.cbSize = sizeof(FORMAT_REQUEST);
    request.dwOptions = dlg.m_dwOptions;
    request.dwKind = dlg.m_dwKind;
    request.bFinishStep = thePreferenceConfig.m_bAutoEject;
    request.nDrive = app->m_nRecorder;
    if (existingData) ReleaseDiscLayout();
    RunDiscJob(&gfnFormatDiscThreadProc, &request, &request.hrResult, request.nDrive, existingData);
}

// The result pointer leads into the request itself, so it must be read only after the runner has
// returned. The inner block ends the progress scope before a message box appears.
void CKVSView::RunDiscJob(AFX_THREADPROC proc, void* request, const HRESULT* result, int drive, BOOL newLayout) {
    {
        CProgressSink scope(CMainFrame::GetBurnProgressDlg(), 1, FALSE);
        scope.ShowProgressWindow(TRUE);
        gfnRunWorkerThread(proc, request);
        // Done whatever the result, since the caller has already given up the old layout.
        if (newLayout) StartNewDiscLayout();
    }
    if (*result != S_OK) return;  // the progress window has shown the failure
    AfxMessageBox(IDS_TASK_DONE, MB_OK | MB_ICONINFORMATION);
    // The message box is modal, so the disc is ejected only after the user has closed it.
    if (thePreferenceConfig.m_bAutoEject) gfnLoadEjectDisc(drive, TRUE);
}

void CKVSView::OnDiscInfo() {
    CKVSApp* app = KVSGetApp();
    if (app) gfnShowDiscInfo(app->m_nRecorder, this);
}

void CKVSView::OnChooseRecorder() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    CDeviceInfoDlg dlg(this, app->m_nRecorder, 1);
    dlg.SetDeviceObject(nullptr);
    if (dlg.DoModal() != IDOK) return;
    app->m_nRecorder = dlg.m_nDrive;
    // The message does not carry the new drive, so m_nRecorder has to be stored before it is
    // posted.
    if (m_pPage) m_pPage->PostMessage(WM_COMMAND, ID_RECORDER_CHANGED);
}

// Asks about the open project before the chooser appears, so that Cancel leaves everything as it
// was. The application's fields change only once task 0 or 1 has been chosen.
void CKVSView::OnTaskChooser() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    CDocument* doc = GetDocument();
    if (doc && !doc->SaveModified()) return;
    PROJECT_CHOICE choice = {app->m_nProjectFamily, app->m_nDiscKind, app->m_nRecorder, 2};
    if (gfnRunProjectChooser(&choice) != IDOK) {
        // Leaving the chooser ends the program.
        if (doc) doc->OnCloseDocument();
        return;
    }
    if (choice.nTask != 0 && choice.nTask != 1) return;  // the task has run in the chooser
    // Only 0 and 1 get this far, so the task number doubles as the flag: 1 continues the existing
    // disc.
    app->m_bExistingDisc = choice.nTask;
    app->m_nRecorder = choice.nRecorder;
    app->m_nProjectFamily = choice.nFamily;
    app->m_nDiscKind = choice.nDiscKind;
    // Must be set before the command is sent: it makes CKVSDoc::OnNewDocument check the disc for
    // this choice and not open the chooser a second time.
    app->m_bSkipChooser = TRUE;
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_FILE_NEW);
}
