/*
 * Carries a data project from an empty layout, or from a disc to be continued, up to the burn.
 * OnInitDialog builds the explorer frame and the default burn request; InitProject must come after
 * it and opens the session that measuring, adding and burning work on. Adding, deleting and layout
 * messages lead to a new measurement, which moves the meter and is posted to the main window. Burn
 * hands a copy of m_request to the settings dialog, takes the edited copy back and lets RunBurn
 * choose the worker. m_wMode, 0 for a new project, decides which checks and sizes apply.
 */
#include "DataClientDlg.h"

#include "AddFilesWorkers.h"
#include "BrowseDialogs.h"
#include "DataBrowseFrm.h"
#include "DataBurnDlg.h"
#include "DataDiscWorkers.h"
#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "DiscLayoutSession.h"
#include "DiscReadyChecks.h"
#include "EngineFileDeleter.h"
#include "FileHelpers.h"
#include "Formatting.h"
#include "KVSApp.h"
#include "KVSView.h"
#include "LayoutFolderList.h"
#include "MainFrm.h"
#include "PowerGuard.h"
#include "PreferenceConfig.h"
#include "ProgressSink.h"
#include "RecorderCombo.h"
#include "TaskDoneDlg.h"
#include "WorkerRunner.h"
#include "pages_ids.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CDataClientDlg, CXMyClientDialog)

BEGIN_MESSAGE_MAP(CDataClientDlg, CXMyClientDialog)
    ON_WM_SIZE()
    ON_MESSAGE(0x501, OnLayoutChanged)
    ON_COMMAND(32827, OnRenameCommand)
    ON_COMMAND(32833, OnNewFolderCommand)
END_MESSAGE_MAP()

namespace {

// Held by m_wMode until InitProject stores the real mode. It is neither 0 (new project) nor 1, the
// value IsSameDisc asks for.
const WORD kModeUnset = 255;
// With one of these bits in the image flags, IsSameDisc accepts the disc without comparing block
// counts.
const DWORD kUdfBits = 0xF0000;

}  // namespace

CDataClientDlg::CDataClientDlg(CWnd* pParent, UINT nIDTemplate)
    : CXMyClientDialog(nIDTemplate, pParent), m_pSession(NULL), m_pFrame(NULL), m_nLeftMargin(0), m_nTopMargin(0),
      m_nRightMargin(0), m_nBottomMargin(0), m_wMode(kModeUnset), m_wDiscKind(0), m_dBytesPerMB(1048576.0),
      m_nMBOnDisc(0), m_dwBlocksOnDisc(0), m_bNarrowNames(FALSE), m_bDiscAnalysed(FALSE), m_bAllowLarge(TRUE),
      m_nMeasuredMB(-1) {
    memset(&m_request, 0, sizeof m_request);
}

CDataClientDlg::~CDataClientDlg() {
    if (m_pSession) {
        // The session lets go of its image objects and the recorder before it is deleted.
        m_pSession->Reset();
        delete m_pSession;
        m_pSession = NULL;
    }
}

CDataBrowseFrm* CDataClientDlg::NewFrame() { return new CDataBrowseFrm; }

// Takes the margins off the client area and never returns a negative size. With margins of 7, a
// 200 by 100 client gives (7, 7, 193, 93); a width of 10 would put the right edge at 3, so it is
// moved back to 7 and the width is 0.
CRect CDataClientDlg::FrameRect(int cx, int cy) const {
    CRect rect(m_nLeftMargin, m_nTopMargin, cx - m_nRightMargin, cy - m_nBottomMargin);
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    return rect;
}

BOOL CDataClientDlg::OnInitDialog() {
    const BOOL result = CXMyClientDialog::OnInitDialog();
    // Set before CreateExplorer, because FrameRect reads the margins to place the frame.
    m_nLeftMargin = m_nTopMargin = m_nRightMargin = m_nBottomMargin = 7;
    CRect client;
    GetClientRect(&client);
    CreateExplorer(FrameRect(client.Width(), client.Height()));
    return result;
}

// Can run again on a page that already has a frame: the old one is removed first, and the burn
// request goes back to its defaults. FALSE leaves m_pFrame NULL, which the other methods test
// before they use it.
BOOL CDataClientDlg::CreateExplorer(const CRect& rect) {
    if (m_pFrame) {
        // The frame deletes itself with its window.
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        else delete m_pFrame;
        m_pFrame = NULL;
    }
    try {
        m_pFrame = NewFrame();
    } catch (CMemoryException* e) {
        e->Delete();
        m_pFrame = NULL;
    }
    if (!m_pFrame) return FALSE;
    if (!m_pFrame->CreateExplorer(this, rect)) {
        m_pFrame = NULL;
        return FALSE;
    }
    m_pFrame->SetWindowText(FrameName());

    CKVSApp* app = KVSGetApp();
    memset(&m_request, 0, sizeof m_request);
    m_request.cbSize = sizeof m_request;
    m_request.nSpeed = app ? app->m_nDefaultSpeed : 8;
    m_request.bBurnProof = 1;
    m_request.dwFileSystem = 1;
    m_request.nCopies = 1;
    m_request.dwImageOptions = 2;
    // The default follows the way of the last burn, which RunBurn stores in the preferences.
    m_request.bImageFirst = thePreferenceConfig.m_bDirectBurn ? 0 : 1;
    lstrcpynA(m_request.szVolumeLabel, "New", sizeof m_request.szVolumeLabel);
    m_request.bCheckOpen = 1;

    if (app && app->m_bExistingDisc) {
        DWORD state = 0;
        // A state that can't be read counts as 0, and the test below then gives kind 0, a CD.
        if (FAILED(gfnGetDiscState(app->m_nRecorder, &state, NULL, NULL, NULL, 1, NULL))) state = 0;
        app->m_nDiscKind = (state && !(state & 0xC000)) ? 1 : 0;
    }
    // Any kind but a CD is a DVD here: the chooser's "DVD with a menu" of
    // the audio projects means a DVD to a data or MP3 project.
    m_wDiscKind = (app && app->m_nDiscKind != 0) ? 1 : 0;
    // The disc kind fixes the size of a megabyte for the whole page: 4,700,000,000 bytes are 4700
    // MB in a DVD project but 4482 MB by the CD's 1,048,576. The ruler's scale is chosen along
    // with it so that meter and figures agree.
    if (m_wDiscKind == 1) {
        m_dBytesPerMB = 1000000.0;
        UpdateRulerScale(CKVSView::ScaleFlagsFor(1, 1, thePreferenceConfig.m_nDVDSizeType));
    } else {
        m_dBytesPerMB = 1048576.0;
        UpdateRulerScale(0x12);
    }
    return TRUE;
}

void CDataClientDlg::OnSize(UINT nType, int cx, int cy) {
    CXMyClientDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before the frame exists, and a minimised window reports 0 by 0;
    // neither may reach MoveWindow.
    if (!cx || !cy || !m_pFrame || !::IsWindow(m_pFrame->m_hWnd)) return;
    m_pFrame->MoveWindow(FrameRect(cx, cy));
}

// Needs the frame made by OnInitDialog. Mode 0 starts a new layout, other modes continue a disc.
// The session object is kept from one call to the next and only its content is created anew, so
// what an earlier project left in the page's fields is reset here.
BOOL CDataClientDlg::InitProject(int nMode) {
    if (!m_pFrame) return FALSE;
    m_wMode = (WORD)nMode;
    if (!m_pSession) {
        try {
            m_pSession = new CDiscLayoutSession;
        } catch (CMemoryException* e) {
            e->Delete();
            return FALSE;
        }
    }
    CKVSApp* app = KVSGetApp();
    const int recorder = app ? app->m_nRecorder : 0;
    if (FAILED(m_pSession->Create(recorder, nMode == 0, TRUE, FALSE, TRUE))) {
        Measure();
        return FALSE;
    }
    // The session says which device it really uses; storing it keeps later checks, which read the
    // application's recorder, on the same drive.
    if (app) app->m_nRecorder = m_pSession->GetDeviceIndex();
    m_nMBOnDisc = 0;
    m_dwBlocksOnDisc = 0;
    m_bAllowLarge = TRUE;
    DWORD flags = 0;
    if (SUCCEEDED(m_pSession->GetImageFlags(&flags))) {
        // True only if bit 0 is set while bits 1, 2 and 16 to 19 are clear: flags of 1 give narrow
        // names, flags of 3 or 0x10001 do not. Burn later uses this to choose between the two
        // forms of the volume label.
        m_bNarrowNames = (flags & 0xF0007) == 1;
        m_pFrame->SetIsoNameMode(m_bNarrowNames);
        // A disc continued in ISO 9660 takes no file of 4 GB or more; a new
        // layout after such a project takes them again.
        if (nMode != 0 && (flags & 1)) m_bAllowLarge = FALSE;
        m_pFrame->SetAddOption(m_bAllowLarge);
        m_pSession->SetImageFlags(flags);
    }
    if (!m_pSession->IsDetached() && m_pSession->GetDeviceImage()) {
        DWORD blocks = 0, capacity = 0;
        if (!QueryDeviceBlocks(0, &blocks, &capacity)) return FALSE;
        // The size before anything is added. IsSameDisc compares a disc with this block count, and
        // PrepareBurnDialog may subtract the MB figure, so both must be taken now and not after
        // the layout has grown.
        m_dwBlocksOnDisc = blocks;
        m_nMBOnDisc = BlocksToMB(blocks);
    }
    // The frame gets the session before RebuildTree below, which has to show the new layout.
    m_pFrame->SetSession(m_pSession);
    // The workers reach the project through these pointers in the request, so they are renewed
    // each time the session is created. The layout image is passed only for a detached session,
    // the device image only when a recorder is chosen.
    m_request.pSession = m_pSession;
    m_request.pDeviceImage = (app && app->m_nRecorder) ? (IUnknown*)m_pSession->GetDeviceImage() : NULL;
    m_request.pLayoutImage = m_pSession->IsDetached() ? (IUnknown*)m_pSession->GetLayoutImage() : NULL;
    if (nMode == 0) {
        char label[64] = "";
        gfnMakeDatedName(label);
        m_pSession->SetVolumeLabel(label);
        // Flags of 0 blank the status bar's file system pane; a continued disc shows its own file
        // system instead.
        ShowFileSystemPane(0);
    } else {
        m_bDiscAnalysed = gfnGetDiscAnalysisFlag(recorder);
        ShowFileSystemPane(flags);
    }
    m_pFrame->RebuildTree(NULL, NULL);
    Measure();
    if (IsMp3Project()) UpdateControls();
    return TRUE;
}

BOOL CDataClientDlg::QueryDeviceBlocks(DWORD flags, DWORD* blocks, DWORD* capacity) {
    IDeviceDiscImage* image = m_pSession ? m_pSession->GetDeviceImage() : NULL;
    return image && SUCCEEDED(image->GetSize(flags, blocks, capacity));
}

// Blocks hold 2048 bytes, and the result is rounded to the nearest MB. In a CD project 1000 blocks
// are 2,048,000 bytes or 1.95 MB, which gives 2.
int CDataClientDlg::BlocksToMB(DWORD blocks) const {
    return (int)((double)blocks * 2048.0 / m_dBytesPerMB + 0.5);
}

// A detached session is measured by the byte size of its layout, any other by the blocks of the
// device image, which include what the disc already holds. On FALSE from a failed query *mb is
// left as it was, so callers must test the result.
BOOL CDataClientDlg::QuerySizeMB(int* mb) {
    if (!m_pSession) return FALSE;
    IFileDiscImage* layout = m_pSession->GetLayoutImage();
    if (m_pSession->IsDetached() && layout) {
        ULONGLONG bytes = 0;
        if (FAILED(layout->GetByteSize(0, -1, &bytes))) return FALSE;
        *mb = (int)((double)bytes / m_dBytesPerMB);
    } else {
        DWORD blocks = 0, capacity = 0;
        if (!QueryDeviceBlocks(0, &blocks, &capacity)) return FALSE;
        *mb = BlocksToMB(blocks);
    }
    return TRUE;
}

void CDataClientDlg::Measure() {
    int mb = 0;
    // After a failed query the meter and m_nMeasuredMB keep their last values.
    if (QuerySizeMB(&mb)) ShowMeasuredMB(mb);
}

void CDataClientDlg::ShowMeasuredMB(int mb) {
    m_nMeasuredMB = mb;
    UpdateRulerSize((unsigned)mb);
    // Posted, not sent, so the caller doesn't wait for the main window. The first parameter tells
    // the project type, 2 for MP3 and 1 for data; the second is the size.
    if (CWnd* main = AfxGetMainWnd())
        if (main->m_hWnd) main->PostMessage(0x508, IsMp3Project() ? 2 : 1, mb);
}

void CDataClientDlg::UpdateControls() { Measure(); }

LRESULT CDataClientDlg::OnLayoutChanged(WPARAM, LPARAM) {
    Measure();
    return 0;
}

void CDataClientDlg::OnRenameCommand() { Rename(); }
void CDataClientDlg::OnNewFolderCommand() { NewFolder(); }

// A new project needs something in its layout. A continued one (mode 1) is not tested for
// emptiness and stays burnable until the application marks its job as done.
BOOL CDataClientDlg::CanBurn() {
    if (!m_pSession) return FALSE;
    if (m_wMode == 1) {
        CKVSApp* app = KVSGetApp();
        return !(app && app->m_bJobDone);
    }
    BOOL empty = TRUE;
    return SUCCEEDED(m_pSession->IsEmpty(&empty)) && !empty;
}

void CDataClientDlg::Cut() {
    if (m_pFrame && !m_pFrame->Cut()) AfxMessageBox(IDS_CANNOT_CUT);
}
void CDataClientDlg::Copy() {
    if (m_pFrame && !m_pFrame->Copy()) AfxMessageBox(IDS_CANNOT_COPY);
}
void CDataClientDlg::Paste() {
    if (m_pFrame) m_pFrame->Paste();
}
BOOL CDataClientDlg::CanCut() { return m_pFrame && m_pFrame->CanCut(); }
BOOL CDataClientDlg::CanCopy() { return m_pFrame && m_pFrame->CanCopy(); }
BOOL CDataClientDlg::CanPaste() { return m_pFrame && m_pFrame->CanPaste(); }
void CDataClientDlg::Delete() {
    if (!m_pFrame) return;
    m_pFrame->DeleteSelection();
    // Deleting changes the project's size, so the meter is brought up to date at once.
    Measure();
}
BOOL CDataClientDlg::CanDelete() { return m_pFrame && m_pFrame->CanDelete(); }
void CDataClientDlg::SelectAll() {
    if (m_pFrame) m_pFrame->SelectAll();
}
void CDataClientDlg::SelectNone() {
    if (m_pFrame) m_pFrame->SelectNone();
}
void CDataClientDlg::InvertSelection() {
    if (m_pFrame) m_pFrame->InvertSelection();
}
BOOL CDataClientDlg::CanSelectAll() { return m_pFrame != NULL; }
BOOL CDataClientDlg::CanSelectNone() { return m_pFrame != NULL; }
BOOL CDataClientDlg::CanInvertSelection() { return m_pFrame != NULL; }
void CDataClientDlg::SortByName() {
    // The first argument is the column: 0 name, 1 size, 2 type, 3 date.
    if (m_pFrame) m_pFrame->SortList(0, -1);
}
void CDataClientDlg::SortBySize() {
    if (m_pFrame) m_pFrame->SortList(1, -1);
}
void CDataClientDlg::SortByType() {
    if (m_pFrame) m_pFrame->SortList(2, -1);
}
void CDataClientDlg::SortByDate() {
    if (m_pFrame) m_pFrame->SortList(3, -1);
}
// Gives -1 when there is no frame or the list can't report its state.
int CDataClientDlg::GetSortColumn() {
    int column = -1;
    BOOL ascending = TRUE;
    if (!m_pFrame || !m_pFrame->GetListState(&column, &ascending)) return -1;
    return column;
}
void CDataClientDlg::NewFolder() {
    if (m_pFrame) m_pFrame->NewFolder();
}
void CDataClientDlg::Rename() {
    if (m_pFrame) m_pFrame->Rename();
}
BOOL CDataClientDlg::CanRename() { return m_pFrame && m_pFrame->CanRename(); }

void CDataClientDlg::OpenExplorer() { ExploreDiskRoot(IsMp3Project() ? SW_SHOWDEFAULT : SW_SHOW); }

BOOL CDataClientDlg::RunAdd(AFX_THREADPROC proc, void* request, IBusyIndicator** busy) {
    return gfnRunAddWorker(proc, request, busy);
}

BOOL CDataClientDlg::BrowseFiles(CStringList* paths) {
    CString title, filter;
    title.LoadString(IDS_ADD_FILES_TITLE);
    filter.LoadString(IDS_ADD_FILES_FILTER);
    return gfnBrowseFiles(paths, title, filter, NULL, m_hWnd, TRUE) && !paths->IsEmpty();
}

void CDataClientDlg::AddFiles() {
    if (!m_pFrame) return;
    CStringList paths;
    // Cancelling the dialog or choosing nothing ends here, before a target folder is asked for or
    // a worker started.
    if (!BrowseFiles(&paths)) return;
    ILayoutFolder* target = m_pFrame->GetCurrentFolder(TRUE);
    if (!target) return;
    CWaitCursor wait;
    ADD_LIST_REQUEST request = {};
    request.cbSize = sizeof request;
    request.pPaths = &paths;
    request.pTargetFolder = target;
    request.nOption1 = m_bAllowLarge;
    request.nOption2 = 1;
    request.pExtensions = AddExtensions();
    // The request and the path list live on this stack and the worker fills in hrResult, so the
    // result is read only after RunAdd has returned TRUE.
    if (!RunAdd(&gfnAddFileListThreadProc, &request, &request.pBusy)) return;
    if (request.hrResult >= 0) {
        m_pFrame->ShowFolder(NULL);
        Measure();
    }
}

namespace {

// The add-folder worker followed by what the page shows of the result and
// takes a while to learn for a large layout (the layout's folders for the
// tree, the project's size): all off the window's thread, behind the busy
// dialog, so the window goes on answering.
struct AddFolderJob {
    ADD_FOLDER_REQUEST* request;
    CDataClientDlg* page;
    CLayoutFolderList folders;
    int mb;
    BOOL measured;
};

// Runs on the worker thread and touches no window: it leaves the folder list and the size in the
// job, and AddFolder shows them afterwards on the window's thread.
UINT AddFolderAndMeasure(LPVOID param) {
    auto* job = static_cast<AddFolderJob*>(param);
    const UINT rc = gfnAddFolderThreadProc(job->request);
    CDiscLayoutSession* session = job->page->GetSession();
    ILayoutFolder* root = NULL;
    // The folders are collected only if the add succeeded and reported a new folder, the same
    // condition under which AddFolder rebuilds the tree from them.
    if (job->request->hrResult >= 0 && job->request->pAddedOut && session &&
        SUCCEEDED(session->GetRootFolder(&root)) && root) {
        job->folders.Collect(root);
        root->Release();
    }
    // Measured whatever the add returned, so the meter can also be corrected after an add that
    // failed.
    job->measured = job->page->QuerySizeMB(&job->mb);
    return rc;
}

}  // namespace

void CDataClientDlg::AddFolder() {
    if (!m_pFrame) return;
    CString title;
    title.LoadString(IDS_ADD_FOLDER_TITLE);
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, current);
    char folder[MAX_PATH] = "";
    if (!gfnBrowseFolder(folder, title, m_hWnd, current, 1, NULL)) return;
    ::SetCurrentDirectoryA(folder);
    ILayoutFolder* target = m_pFrame->GetCurrentFolder(FALSE);
    if (!target) return;
    CWaitCursor wait;
    ADD_FOLDER_REQUEST request = {};
    request.cbSize = sizeof request;
    lstrcpynA(request.szFolder, folder, sizeof request.szFolder);
    request.pTargetFolder = target;
    request.nOption1 = m_bNarrowNames;
    request.nOption2 = m_bAllowLarge;
    request.nOption3 = 1;
    request.pExtensions = AddExtensions();
    AddFolderJob job;
    job.request = &request;
    job.page = this;
    job.mb = 0;
    job.measured = FALSE;
    // The thread procedure gets the whole job, but the busy pointer is the one inside the add
    // request, because that is the structure gfnAddFolderThreadProc is given.
    if (!RunAdd(&AddFolderAndMeasure, &job, &request.pBusy)) return;
    if (request.hrResult >= 0 && request.pAddedOut)
        m_pFrame->RebuildTreeFrom(job.folders, target, (ILayoutFolder*)request.pAddedOut);
    if (job.measured) ShowMeasuredMB(job.mb);
}

void CDataClientDlg::ReleaseRecorder() {
    // Only the content goes; the session object stays, and a later InitProject can call Create on
    // it again.
    if (m_pFrame && m_pSession) m_pSession->Reset();
}

void CDataClientDlg::ShowFileSystemPane(DWORD imageFlags) {
    CStatusBar* bar = CMainFrame::GetStatusBar();
    if (!bar || !bar->m_hWnd) return;
    UINT id = 0, style = 0;
    int width = 0;
    bar->GetPaneInfo(4, id, style, width);
    CString name;
    // With flags of 0 or a file system without a name, the pane is emptied, disabled and shrunk to
    // width 0; otherwise it gets its borders back and a width of 100.
    if (imageFlags && gfnGetFileSystemName(imageFlags, &name)) {
        bar->SetPaneInfo(4, id, style & ~(SBPS_NOBORDERS | SBPS_DISABLED), 100);
        bar->SetPaneText(4, name);
    } else {
        bar->SetPaneText(4, "");
        bar->SetPaneInfo(4, id, style | SBPS_NOBORDERS | SBPS_DISABLED, 0);
    }
}

// Compares the disc now in the recorder with the block count noted by InitProject. FALSE also
// covers modes other than 1 and any query that fails, so callers treat an unreadable disc like a
// different one.
BOOL CDataClientDlg::IsSameDisc() {
    if (!m_pSession || m_wMode != 1) return FALSE;
    DWORD flags = 0;
    if (FAILED(m_pSession->GetImageFlags(&flags))) return FALSE;
    if (flags & kUdfBits) return TRUE;
    CKVSApp* app = KVSGetApp();
    // A second session reads the disc afresh. The project's own device image can't serve, since
    // its size also counts the files added to the layout.
    CDiscLayoutSession probe;
    if (FAILED(probe.Create(app ? app->m_nRecorder : 0, FALSE, FALSE, TRUE, FALSE))) return FALSE;
    DWORD blocks = 0, capacity = 0;
    IDeviceDiscImage* image = probe.GetDeviceImage();
    const BOOL ok = image && SUCCEEDED(image->GetSize(0, &blocks, &capacity));
    probe.Reset();
    return ok && blocks == m_dwBlocksOnDisc;
}

BOOL CDataClientDlg::WriteDiscImage() {
    if (!m_pSession || !m_pSession->GetLayoutImage()) return FALSE;
    CString title, filter, path;
    title.LoadString(IDS_SAVE_IMAGE_TITLE);
    filter.LoadString(IDS_IMAGE_FILTER);
    // A name typed without an extension gets the image kind's (the engine
    // tells the kind by it).
    if (!gfnBrowseFile(&path, title, filter, "iso", m_hWnd, FALSE)) return FALSE;
    char drive[_MAX_DRIVE], dir[_MAX_DIR];
    _splitpath(path, drive, dir, NULL, NULL);
    // For "C:\out\disc.iso" this is "C:\out\", the folder that must accept the new file.
    CString folder = CString(drive) + dir;
    if (!gfnIsFolderWritable(folder)) {
        CString text, message;
        text.LoadString(61242);
        message.Format("%s %s", (LPCSTR)text, (LPCSTR)folder);
        AfxMessageBox(message);
        return FALSE;
    }
    char longPath[MAX_PATH] = "";
    // GetLongPathName fails for a file that doesn't exist yet, the usual case for a new image; the
    // path is then used as the dialog gave it.
    if (!::GetLongPathNameA(path, longPath, MAX_PATH)) lstrcpynA(longPath, path, MAX_PATH);
    lstrcpynA(m_request.szImagePath, longPath, sizeof m_request.szImagePath);
    BOOL found = FALSE;
    // An image written over one of the project's own source files would destroy what it is to
    // contain. The test must therefore stay ahead of the deletion below.
    if (FAILED(m_pSession->HasSourceFile(m_request.szImagePath, &found))) return FALSE;
    if (found) {
        CString text;
        text.Format(IDS_IMAGE_IS_SOURCE, m_request.szImagePath);
        AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    if (::GetFileAttributesA(m_request.szImagePath) != INVALID_FILE_ATTRIBUTES) {
        CEngineFileDeleter deleter;
        if (SUCCEEDED(deleter.Create(m_request.szImagePath))) deleter.Delete();
    }
    if (CWnd* top = GetTopLevelParent()) top->UpdateWindow();
    gfnRunWorkerThread(&gfnWriteDiscImageThreadProc, &m_request);
    return TRUE;
}

// Fills the dialog's fields and gives it a copy of m_request, so a cancelled dialog leaves the
// page's request as it is. A new project without a measurable layout returns FALSE; a continued
// one goes on even if its sizes can't be read.
BOOL CDataClientDlg::PrepareBurnDialog(CDataBurnDlg& dlg) {
    CKVSApp* app = KVSGetApp();
    dlg.m_nRecorder = app ? app->m_nRecorder : 0;
    dlg.m_bExistingDisc = m_wMode != 0;
    dlg.m_nDVDProject = m_wDiscKind;
    dlg.m_bMp3Project = IsMp3Project();
    DWORD flags = 0;
    const BOOL flagsRead = SUCCEEDED(m_pSession->GetImageFlags(&flags));
    if (m_wMode != 0) {
        DWORD data = 0, space = 0;
        if (!m_pSession->IsDetached() && QueryDeviceBlocks(0x80000000, &data, &space)) {
            dlg.m_nDataSize = BlocksToMB(data);
            dlg.m_nDiscSpace = BlocksToMB(space);
            // Without the analysis flag, what the disc held at the start is taken off both
            // figures: 300 MB of data with 120 MB already on the disc are shown as 180.
            if (!m_bDiscAnalysed) {
                dlg.m_nDataSize -= m_nMBOnDisc;
                dlg.m_nDiscSpace -= m_nMBOnDisc;
            }
        }
    } else {
        IFileDiscImage* layout = m_pSession->GetLayoutImage();
        ULONGLONG bytes = 0;
        if (!m_pSession->IsDetached() || !layout || FAILED(layout->GetByteSize(0, -1, &bytes))) return FALSE;
        dlg.m_nDataSize = (int)((double)bytes / m_dBytesPerMB);
    }
    if (flagsRead && (m_wMode != 0 || IsMp3Project())) {
        // A continued disc and an MP3 project take the file system from the image, not from the
        // request's defaults. Flags of 0x10003 split into file system 0x10001 and option 2, and
        // RunBurn joins them to 0x10003 again.
        m_request.dwFileSystem = flags & 0xF0005;
        if (flags) m_request.dwImageOptions = flags & 2;
    }
    dlg.m_request = m_request;
    return TRUE;
}

void CDataClientDlg::Burn(CView*) {
    if (!m_pSession) return;
    CKVSApp* app = KVSGetApp();
    if (m_wMode != 0) {
        // A continued disc is checked before the dialog, to spare the user settings for the wrong
        // disc, and again in RunBurn, because disc or recorder may have changed by then.
        if (!gfnCheckDiscReady(app ? app->m_nRecorder : 0, DISC_ACCEPT_WRITABLE_OR_APPENDABLE, TRUE, NULL, (DWORD)-1))
            return;
        if (!IsSameDisc()) {
            AfxMessageBox(IDS_OTHER_DISC, MB_ICONEXCLAMATION);
            return;
        }
    }
    StopPreviewForBurn();
    const char* narrow = NULL;
    const wchar_t* wide = NULL;
    // The label from before the dialog is kept here, as the one typed there holds for this burn
    // only and is undone at the end.
    CString labelBefore;
    if (SUCCEEDED(m_pSession->GetVolumeLabel(&narrow, &wide))) {
        if (!m_bNarrowNames && wide && *wide) {
            char text[sizeof m_request.szVolumeLabel] = "";
            ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
            labelBefore = text;
        } else if (narrow) {
            labelBefore = narrow;
        }
    }
    lstrcpynA(m_request.szVolumeLabel, labelBefore, sizeof m_request.szVolumeLabel);

    CDataBurnDlg dlg(this);
    if (!PrepareBurnDialog(dlg)) return;
    if (dlg.DoModal() != IDOK) return;
    if (!gfnConfirmOnBattery(IDS_BURN_ON_BATTERY, TRUE)) return;

    m_request = dlg.m_request;
    m_request.szVolumeLabel[sizeof m_request.szVolumeLabel - 1] = 0;
    m_pSession->SetVolumeLabel(m_request.szVolumeLabel);
    // IsSameDisc reads the recorder from the application, so the choice must be stored before
    // RunBurn checks the disc.
    if (app) app->m_nRecorder = dlg.m_nRecorder;
    m_request.nDrive = dlg.m_nRecorder;
    if (!IsMp3Project()) CMainFrame::ShowRecorderName(dlg.m_nRecorder);

    DWORD savedFlags = 0;
    BOOL flagsChanged = FALSE, started = FALSE;
    {
        CProgressSink scope(CMainFrame::GetBurnProgressDlg(), 2, TRUE);
        scope.ShowProgressWindow(TRUE);
        // Only now is the chosen file system known. In a new project bit 0 rules out large files
        // for this check even if they were allowed while adding.
        const BOOL allowLarge = m_wMode == 0 ? (m_bAllowLarge && !(m_request.dwFileSystem & 1)) : m_bAllowLarge;
        const HRESULT check = m_pSession->CheckSources(allowLarge, m_request.bCheckOpen, TRUE);
        // The check may have changed the layout, so list and meter are refreshed before the burn
        // begins.
        if (m_pFrame) m_pFrame->ShowFolder(NULL);
        Measure();
        scope.Step(-1);
        // A result of 1 from the source check skips the burn, but the label is still put back
        // below.
        if (check != 1) RunBurn(&savedFlags, &flagsChanged, &started);
        // Every way out restores what the dialog changed for this burn.
        m_pSession->SetVolumeLabel(labelBefore);
        // flagsChanged is set only after the old flags were read successfully, so the initial 0 in
        // savedFlags is never written to the session.
        if (flagsChanged) m_pSession->SetImageFlags(savedFlags);
        if (started) gfnPromptNextTask();
    }
}

// Returning early is harmless to the caller's clean-up: the flags are reported through savedFlags
// and flagsChanged before they are altered, and started stays FALSE unless a worker was launched.
void CDataClientDlg::RunBurn(DWORD* savedFlags, BOOL* flagsChanged, BOOL* started) {
    if (m_wMode == 0) {
        BOOL empty = TRUE;
        if (FAILED(m_pSession->IsEmpty(&empty)) || empty) {
            AfxMessageBox(IDS_PROJECT_EMPTY, MB_ICONEXCLAMATION);
            return;
        }
    }
    const DWORD newFlags = m_request.dwImageOptions | m_request.dwFileSystem;
    // Drive 0 stands for an image file instead of a recorder.
    if (m_request.nDrive == 0) {
        // A project that continues a disc has no layout image to write.
        if (m_wMode != 0 || !m_pSession->GetLayoutImage()) {
            AfxMessageBox(IDS_NO_IMAGE_FOR_DISC, MB_ICONEXCLAMATION);
            return;
        }
        if (SUCCEEDED(m_pSession->GetImageFlags(savedFlags))) {
            *flagsChanged = TRUE;
            m_pSession->SetImageFlags(newFlags);
        }
        *started = WriteDiscImage();
        return;
    }
    m_request.dwDiscMask = (DWORD)-1;
    if (m_wMode == 0) {
        if (!gfnCheckDiscReady(m_request.nDrive, 3, TRUE, NULL, (DWORD)-1)) return;
        DWORD state = 0;
        if (FAILED(gfnGetDiscState(m_request.nDrive, &state, NULL, NULL, NULL, 1, NULL))) state = 0;
        const BOOL discIsDvd = (state & 4) != 0;
        // A DVD project (kind 1) with a disc whose state lacks bit 4 compares TRUE with FALSE and
        // brings up the question. Cancel ends the burn, OK goes on with the disc as it is.
        if ((m_wDiscKind == 1) != discIsDvd) {
            CString project, disc, text;
            project.LoadString(m_wDiscKind == 1 ? IDS_KIND_DVD : IDS_KIND_CD);
            disc.LoadString(discIsDvd ? IDS_KIND_DVD : IDS_KIND_CD);
            text.Format(IDS_DISC_KIND_MISMATCH, (LPCSTR)project, (LPCSTR)disc);
            if (AfxMessageBox(text, MB_OKCANCEL) == IDCANCEL) return;
        }
        if (SUCCEEDED(m_pSession->GetImageFlags(savedFlags))) {
            *flagsChanged = TRUE;
            m_pSession->SetImageFlags(newFlags);
        }
    } else {
        if (!gfnCheckDiscReady(m_request.nDrive, DISC_ACCEPT_WRITABLE_OR_APPENDABLE, TRUE, NULL, (DWORD)-1)) return;
        if (!IsSameDisc()) {
            AfxMessageBox(IDS_OTHER_DISC, MB_ICONEXCLAMATION);
            return;
        }
    }
    if (!m_pSession->GetDeviceImage() && !m_pSession->GetLayoutImage()) return;
    // Keeps the number of copies between 1 and 100: 0 becomes 1, and 250 becomes 100.
    if (m_request.nCopies < 1) m_request.nCopies = 1;
    if (m_request.nCopies > 100) m_request.nCopies = 100;
    gfnRunWorkerThread(m_request.bImageFirst ? &gfnBurnDataThreadProc : &gfnBurnDataDirectThreadProc, &m_request);
    *started = TRUE;
    // Remembered only once a burn has been started; CreateExplorer reads it for the next project's
    // default.
    thePreferenceConfig.m_bDirectBurn = !m_request.bImageFirst;
}
