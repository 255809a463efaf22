/*
 * Runs the audio project page: it places the skinned controls, passes track commands to the track
 * list, and drives a burn from settings to finished disc or image. Commands go through the page's
 * public methods, most of which call the list and then UpdateControls, so that buttons follow the
 * selection and the preview. Burn settings live in m_request, which holds pointers to the list's
 * own arrays rather than copies. A burn goes from Burn, through CheckImageRoom when no recorder is
 * chosen, to RunBurnJob, which runs a preparation worker and then the image or burn workers. The
 * preview is stopped before files are added or burned.
 */
#include "AudioClientDlg.h"

#include "AudioBurnDlg.h"
#include "AudioBurnWorkers.h"
#include "AudioPrepWorkers.h"
#include "DeviceHelpers.h"
#include "DiscReadyChecks.h"
#include "EngineFileDeleter.h"
#include "FileHelpers.h"
#include "FolderHelpers.h"
#include "MainFrm.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "TaskDoneDlg.h"
#include "BrowseDialogs.h"
#include "KVSApp.h"
#include "PowerGuard.h"
#include "PreferenceConfig.h"
#include "ToolTipPop.h"
#include "WorkerRunner.h"
#include "audioproj_ids.h"
#include "data_ids.h"
#include "frame_ids.h"
#include "skinctl/SkinBitmap.h"

#include <q32Comm.h>
#include <shlwapi.h>
#include <string.h>

#include <cmath>

#include <vector>

// Folds a missing application object and every stored value but 1 and 2 to 0, so callers need to
// tell only three kinds apart.
int gfnAudioDiscKind() {
    CKVSApp* app = KVSGetApp();
    const int kind = app ? app->m_nDiscKind : 0;
    return kind == 1 || kind == 2 ? kind : 0;
}

BEGIN_MESSAGE_MAP(CAudioClientDlg, CXMyClientDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(IDC_AUDIO_PLAY, OnPlayButton)
    ON_COMMAND(IDC_AUDIO_PAUSE, OnPauseButton)
    ON_COMMAND(IDC_AUDIO_STOP, OnStopButton)
    ON_COMMAND(IDC_AUDIO_UP, OnUpButton)
    ON_COMMAND(IDC_AUDIO_DOWN, OnDownButton)
    ON_COMMAND(IDC_AUDIO_INFO, OnInfoButton)
    ON_COMMAND(ID_AUDIO_CUT, OnCutCommand)
    ON_COMMAND(ID_AUDIO_COPY, OnCopyCommand)
    ON_COMMAND(ID_AUDIO_PASTE, OnPasteCommand)
    ON_COMMAND(ID_AUDIO_DELETE, OnDeleteCommand)
    ON_COMMAND(IDC_AUDIO_DISC_TEXT, OnDiscText)
    ON_COMMAND(IDC_AUDIO_TRACK_TEXT, OnTrackText)
    ON_COMMAND(ID_AUDIO_RECORDER_CHANGED, OnRecorderChanged)
    ON_CBN_SELCHANGE(IDC_AUDIO_FORMAT, OnFormatChange)
END_MESSAGE_MAP()

namespace {

// Left edge and width of a button in the page, and the column in the control bitmaps where its
// picture starts.
struct ButtonPlace {
    int x, cx, cellX;
    UINT id;
};
// The order must match the buttons array in OnInitDialog, which pairs the two by index. Play and
// Pause share x = 29 but take different cells (19 and 141), because UpdateControls shows just one
// of them at a time.
const ButtonPlace kButtons[8] = {
    {7, 19, 0, IDC_AUDIO_INFO},       {29, 19, 19, IDC_AUDIO_PLAY},       {29, 19, 141, IDC_AUDIO_PAUSE},
    {51, 19, 38, IDC_AUDIO_STOP},     {73, 19, 57, IDC_AUDIO_UP},         {95, 19, 76, IDC_AUDIO_DOWN},
    {121, 23, 95, IDC_AUDIO_DISC_TEXT}, {147, 23, 118, IDC_AUDIO_TRACK_TEXT},
};

}  // namespace

// The request is zeroed here because AttachTrackList and OnRecorderChanged write single fields of
// it, while the rest is filled in OnInitDialog.
CAudioClientDlg::CAudioClientDlg(CWnd* pParent)
    : CXMyClientDialog(IDD_AUDIO_PAGE, pParent), m_bCdTextAvailable(TRUE), m_fSpeedUnit(0), m_pToolTip(nullptr) {
    memset(&m_request, 0, sizeof(m_request));
}

// The tip control is a heap object owned by the page; its window, if it still has one, goes before
// the object.
CAudioClientDlg::~CAudioClientDlg() {
    if (m_pToolTip) {
        if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
}

void CAudioClientDlg::DoDataExchange(CDataExchange* pDX) {
    CXMyClientDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AUDIO_INFO, m_btnInfo);
    DDX_Control(pDX, IDC_AUDIO_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_AUDIO_PAUSE, m_btnPause);
    DDX_Control(pDX, IDC_AUDIO_STOP, m_btnStop);
    DDX_Control(pDX, IDC_AUDIO_UP, m_btnUp);
    DDX_Control(pDX, IDC_AUDIO_DOWN, m_btnDown);
    DDX_Control(pDX, IDC_AUDIO_DISC_TEXT, m_btnDiscText);
    DDX_Control(pDX, IDC_AUDIO_TRACK_TEXT, m_btnTrackText);
    DDX_Control(pDX, IDC_AUDIO_FORMAT_LABEL, m_formatLabel);
    DDX_Control(pDX, IDC_AUDIO_FORMAT, m_formatList);
    DDX_Control(pDX, IDC_AUDIO_TRACKS, m_trackList);
}

// Builds the page in dependent steps: skins and tips, list columns, the burn request, the format
// choice, and last what the disc kind shows or hides. UpdateControls comes at the end, when the
// controls it touches are attached.
BOOL CAudioClientDlg::OnInitDialog() {
    CXMyClientDialog::OnInitDialog();
    CuButtonEx* buttons[8] = {&m_btnInfo, &m_btnPlay,  &m_btnPause,    &m_btnStop,
                              &m_btnUp,   &m_btnDown,  &m_btnDiscText, &m_btnTrackText};
    for (int i = 0; i < 8; ++i) {
        buttons[i]->fnInit(0);
        buttons[i]->fnSetMainBitmapFile("IGNITA\\control.png", "IGNITA\\control-m.png", kButtons[i].cellX, 0,
                                        kButtons[i].cx, 19, 0);
        buttons[i]->SetWindowPos(nullptr, kButtons[i].x, 3, kButtons[i].cx, 19, SWP_NOZORDER);
    }
    // A page without tips still works: on failure the pointer goes back to null, which
    // PreTranslateMessage and the destructor test for.
    m_pToolTip = new CuToolTip;
    if (!m_pToolTip->fnCreate(this)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
    } else {
        HINSTANCE res = AfxGetResourceHandle();
        for (int i = 0; i < 8; ++i) m_pToolTip->fnAddTool(buttons[i], res, kButtons[i].id);
        m_pToolTip->fnAddTool(&m_formatList, res, IDC_AUDIO_FORMAT);
    }
    {
        // The braces release the device context as soon as the columns have been measured.
        CClientDC dc(this);
        m_trackList.CreateColumns(&dc);
    }
    // Must come before the request is filled: it sets m_bCdTextAvailable, which is copied into
    // bCdText below.
    OnRecorderChanged();

    CKVSApp* app = KVSGetApp();
    gfnInitAudioBurnRequest(&m_request);
    // Drive 0 means "write an image file"; a missing application or a recorder number of 0 or less
    // ends up there.
    m_request.nDrive = app && app->m_nRecorder > 0 ? app->m_nRecorder : 0;
    m_request.nSpeed = app ? app->m_nDefaultSpeed : 8;
    m_request.bImageFirst = !thePreferenceConfig.m_bDirectBurn;
    m_request.bCdText = m_bCdTextAvailable;
    // These three pointers lead into m_trackList, so the workers see the tracks as they stand at
    // burn time. Copies of the request share them and must not outlive the page.
    m_request.pPreparedFiles = &m_trackList.m_preparedFiles;
    m_request.pDiscText = &m_trackList.m_discText;
    m_request.pRecords = &m_trackList.m_records;

    m_formatLabel.fnInit(0);
    m_formatList.fnInit(4, 0);
    // The order of the entries is their meaning: index 0 is WAV and index 1 is AC3, and
    // OnFormatChange stores the index itself as m_nAudioFormat.
    for (UINT id : {IDS_AUDIO_FORMAT_WAV, IDS_AUDIO_FORMAT_AC3}) {
        CString text;
        text.LoadString(id);
        m_formatList.AddString(text);
    }
    m_formatList.SetCurSel(app && app->m_nAudioFormat ? 1 : 0);
    LayoutFormatChoice();

    const int kind = gfnAudioDiscKind();
    // Text buttons belong to the CD alone and the format choice to the DVD with a menu alone; a
    // plain audio DVD shows neither.
    if (kind == AUDIO_DISC_CD) {
        UpdateRulerScale(0x11);
        m_btnDiscText.ShowWindow(SW_SHOW);
        m_btnTrackText.ShowWindow(SW_SHOW);
        m_formatLabel.ShowWindow(SW_HIDE);
        m_formatList.ShowWindow(SW_HIDE);
    } else {
        const int size = thePreferenceConfig.m_nDVDSizeType;
        UpdateRulerScale(size == 0 ? 0x21 : size == 1 ? 0x41 : size == 2 ? 0x81 : 1);
        m_btnDiscText.ShowWindow(SW_HIDE);
        m_btnTrackText.ShowWindow(SW_HIDE);
        m_formatLabel.ShowWindow(kind == AUDIO_DISC_DVD_MENU ? SW_SHOW : SW_HIDE);
        m_formatList.ShowWindow(kind == AUDIO_DISC_DVD_MENU ? SW_SHOW : SW_HIDE);
    }
    // Decoding to PCM is off in one case only, a DVD with a menu and AC3 output. RunBurnJob picks
    // its preparation worker by this flag.
    if (app) app->m_bPcmDecoding = !(kind == AUDIO_DISC_DVD_MENU && app->m_nAudioFormat == 1);
    m_trackList.Init();
    UpdateControls();
    return TRUE;
}

// Sizes the label and the list to their texts in the dialog's font, so translated strings fit.
// With a 60 pixel label, a widest entry of 30 and a 17 pixel scroll bar, the list starts at 177 +
// 60 = 237 and is 30 + 10 + 17 = 57 wide.
void CAudioClientDlg::LayoutFormatChoice() {
    CString label;
    m_formatLabel.GetWindowText(label);
    CClientDC dc(this);
    // A fresh device context holds the system font, so the dialog's own font must be selected or
    // the widths come out wrong. The old object is put back once measuring is over.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, (HGDIOBJ)GetFont()->m_hObject);
    SIZE text = {0, 0};
    ::GetTextExtentPoint32A(dc.m_hDC, label, label.GetLength(), &text);
    int listWidth = 0;
    for (UINT id : {IDS_AUDIO_FORMAT_WAV, IDS_AUDIO_FORMAT_AC3}) {
        CString entry;
        entry.LoadString(id);
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc.m_hDC, entry, entry.GetLength(), &size);
        if (size.cx > listWidth) listWidth = size.cx;
    }
    ::SelectObject(dc.m_hDC, old);
    CRect labelRect, listRect;
    m_formatLabel.GetWindowRect(&labelRect);
    m_formatList.GetWindowRect(&listRect);
    m_formatLabel.SetWindowPos(nullptr, 177, 5, text.cx, labelRect.Height(), SWP_NOZORDER);
    // The list's own arrow takes room beside the text.
    m_formatList.SetWindowPos(nullptr, 177 + text.cx, 3, listWidth + 10 + ::GetSystemMetrics(SM_CXVSCROLL),
                              listRect.Height(), SWP_NOZORDER);
}

// Only the low word decides: 0x00020000 is accepted, 0x00020001 is refused.
BOOL CAudioClientDlg::InitProject(int nMode) {
    if (LOWORD(nMode) != 0) return FALSE;
    m_trackList.SetOwner(this);
    return TRUE;
}

// Connects the document's entries to the list control and to the burn request, both of which must
// point to the same list. Rows are added only to an existing, still empty control, so attaching
// again does not double them.
void CAudioClientDlg::AttachTrackList(CTrackEntryList* list) {
    m_trackList.SetEntryList(list);
    m_request.pEntries = list;
    // The document may bring tracks with it.
    if (list && m_trackList.m_hWnd && m_trackList.GetItemCount() == 0) {
        // Each entry gets a record at the same index; the preparation workers read both arrays
        // with one index, so they must stay in step.
        for (int i = 0; i < list->GetCount(); ++i) {
            TRACK_ENTRY entry;
            list->GetAt(&entry, i);
            TRACK_RECORD record;
            // Zeroing first leaves szPath empty until a preparation worker fills it, and keeps the
            // last byte of szTitle zero, since the conversion is given one byte less than the
            // field holds.
            memset(&record, 0, sizeof(record));
            ::WideCharToMultiByte(CP_ACP, 0, entry.wszTitle, -1, record.szTitle,
                                  sizeof(record.szTitle) - 1, nullptr, nullptr);
            m_trackList.m_records.Add(record);
            m_trackList.AppendRow(entry);
        }
        m_trackList.UpdateTotals();
        m_trackList.UpdateRuler();
    }
}

void CAudioClientDlg::OnSize(UINT nType, int cx, int cy) {
    CXMyClientDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before the list is attached, hence the test. A 400 by 300 page gives a
    // 386 by 268 list at (7, 25), which leaves 7 pixels at the sides and the bottom.
    if (m_trackList.m_hWnd) m_trackList.MoveWindow(7, 25, cx - 14, cy - 32);
}

void CAudioClientDlg::OnDestroy() {
    CXMyClientDialog::OnDestroy();
    Stop();
}

// The base handler is not called, so a cancel command drops a pending cut instead of closing the
// page.
void CAudioClientDlg::OnCancel() {
    m_trackList.CancelCut();
    UpdateControls();
}

// Brings every button in line with the list and the preview; whatever changes either should call
// it afterwards. It does nothing while the page has no window.
void CAudioClientDlg::UpdateControls() {
    if (!m_hWnd) return;
    m_btnInfo.EnableWindow(CanShowMediaInfo());
    m_btnPlay.EnableWindow(CanPlay());
    CKVSApp* app = KVSGetApp();
    // A paused preview counts as not playing, so Play comes back in Pause's place and can resume
    // it.
    const BOOL playing = app && app->IsPreviewPlaying() && !app->IsPreviewPaused();
    m_btnPlay.ShowWindow(playing ? SW_HIDE : SW_SHOW);
    m_btnPause.ShowWindow(playing ? SW_SHOW : SW_HIDE);
    m_btnStop.EnableWindow(CanStop());
    m_btnDiscText.EnableWindow(m_bCdTextAvailable);
    m_btnTrackText.EnableWindow(CanShowMediaInfo() && m_bCdTextAvailable);
    m_btnUp.EnableWindow(CanMoveUp());
    m_btnDown.EnableWindow(CanMoveDown());
}

BOOL CAudioClientDlg::CanBurn() { return m_trackList.GetItemCount() > 0; }
void CAudioClientDlg::Cut() { m_trackList.Cut(); }
// The list's CanCopy also answers for Delete, SelectNone and InvertSelection, so a change to that
// test affects five commands.
BOOL CAudioClientDlg::CanCut() { return m_trackList.CanCopy(); }
void CAudioClientDlg::Copy() { m_trackList.Copy(); }
BOOL CAudioClientDlg::CanCopy() { return m_trackList.CanCopy(); }
void CAudioClientDlg::Paste() {
    m_trackList.Paste();
    UpdateControls();
}
BOOL CAudioClientDlg::CanPaste() { return m_trackList.CanPaste(); }
void CAudioClientDlg::Delete() {
    m_trackList.Delete();
    UpdateControls();
}
BOOL CAudioClientDlg::CanDelete() { return m_trackList.CanCopy(); }
void CAudioClientDlg::SelectAll() {
    m_trackList.SelectAll();
    UpdateControls();
}
BOOL CAudioClientDlg::CanSelectAll() { return m_trackList.CanSelectAll(); }
void CAudioClientDlg::SelectNone() {
    m_trackList.SelectNone();
    UpdateControls();
}
BOOL CAudioClientDlg::CanSelectNone() { return m_trackList.CanCopy(); }
void CAudioClientDlg::InvertSelection() {
    m_trackList.InvertSelection();
    UpdateControls();
}
BOOL CAudioClientDlg::CanInvertSelection() { return m_trackList.CanCopy(); }
void CAudioClientDlg::MoveUp() {
    m_trackList.MoveUp();
    UpdateControls();
}
BOOL CAudioClientDlg::CanMoveUp() { return m_trackList.CanMoveUp(); }
void CAudioClientDlg::MoveDown() {
    m_trackList.MoveDown();
    UpdateControls();
}
BOOL CAudioClientDlg::CanMoveDown() { return m_trackList.CanMoveDown(); }
void CAudioClientDlg::Play() {
    m_trackList.Play();
    UpdateControls();
}
BOOL CAudioClientDlg::CanPlay() { return m_trackList.CanPlay(); }
void CAudioClientDlg::Pause() {
    m_trackList.Pause();
    UpdateControls();
}
BOOL CAudioClientDlg::CanPause() { return m_trackList.CanPause(); }
// Also called before files or folders are added, before a burn and when the page is destroyed. The
// workers rely on it, as they must not touch the preview's window themselves.
void CAudioClientDlg::Stop() {
    m_trackList.Stop();
    UpdateControls();
}
BOOL CAudioClientDlg::CanStop() { return m_trackList.CanStop(); }
void CAudioClientDlg::Rename() { m_trackList.Rename(); }
BOOL CAudioClientDlg::CanRename() { return m_trackList.CanRename(); }
void CAudioClientDlg::ShowMediaInfo() { m_trackList.ShowMediaInfo(); }
BOOL CAudioClientDlg::CanShowMediaInfo() { return m_trackList.CanShowMediaInfo(); }

// The button handlers call the same virtual methods as outside callers do, so both ways get the
// same refresh of the controls.
void CAudioClientDlg::OnPlayButton() { Play(); }
void CAudioClientDlg::OnPauseButton() { Pause(); }
void CAudioClientDlg::OnStopButton() { Stop(); }
void CAudioClientDlg::OnUpButton() { MoveUp(); }
void CAudioClientDlg::OnDownButton() { MoveDown(); }
void CAudioClientDlg::OnInfoButton() { ShowMediaInfo(); }
void CAudioClientDlg::OnCutCommand() { Cut(); }
void CAudioClientDlg::OnCopyCommand() { Copy(); }
void CAudioClientDlg::OnPasteCommand() { Paste(); }
void CAudioClientDlg::OnDeleteCommand() { Delete(); }
void CAudioClientDlg::OnDiscText() { m_trackList.EditDiscText(); }
void CAudioClientDlg::OnTrackText() { m_trackList.EditTrackText(); }

// CD text depends on the disc kind alone; the recorder only changes the drive kept in the request.
void CAudioClientDlg::OnRecorderChanged() {
    CWaitCursor wait;
    m_bCdTextAvailable = gfnAudioDiscKind() == AUDIO_DISC_CD;
    CKVSApp* app = KVSGetApp();
    m_request.nDrive = app && app->m_nRecorder > 0 ? app->m_nRecorder : 0;
    UpdateControls();
}

// Stores the chosen format and the decoding flag derived from it. The totals and the ruler are
// worked out again only when the format really changed.
void CAudioClientDlg::OnFormatChange() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    int sel = m_formatList.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; that and any other stray index fall back to
    // entry 0, WAV.
    if (sel != 0 && sel != 1) {
        m_formatList.SetCurSel(0);
        sel = 0;
    }
    const int before = app->m_nAudioFormat;
    app->m_nAudioFormat = sel;
    app->m_bPcmDecoding = sel == 0;
    if (before != sel) {
        m_trackList.UpdateTotals();
        m_trackList.UpdateRuler();
    }
}

// Lets the user pick several files and hands their paths to the list in one call.
void CAudioClientDlg::AddFiles() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    // The video library is started on first need; if it is still not ready after that, no dialog
    // opens.
    if (!app->m_bVideoReady) app->InitVideoLibrary();
    if (!app->m_bVideoReady) return;
    Stop();
    CString filter, title;
    filter.LoadString(IDS_AUDIO_AUDIO_FILTER);
    title.LoadString(IDS_AUDIO_OPEN_TITLE);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                       filter, this);
    // Room for many names at once.
    std::vector<char> names(65536, 0);
    // The dialog writes its result into this buffer and GetNextPathName reads it from there, so
    // names must live until the loop below has ended. The size given is one less than the real
    // one, which keeps the last byte zero.
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = (DWORD)names.size() - 1;
    dialog.m_ofn.lpstrTitle = title;
    char folder[MAX_PATH] = "";
    if (app->GetInitialOpenFolder(folder)) dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) return;
    // The suggested folder is used up only by a confirmed dialog; after a cancel it is offered
    // again.
    app->ClearInitialOpenFolder();
    CStringArray paths;
    for (POSITION pos = dialog.GetStartPosition(); pos;) paths.Add(dialog.GetNextPathName(pos));
    m_trackList.AddFileList(paths);
}

void CAudioClientDlg::OpenExplorer() { ExploreDiskRoot(SW_SHOWDEFAULT); }

// Adds a whole folder tree at the current row. The process's current directory serves as memory:
// the browser opens there, and the chosen folder becomes the current one for the next time.
void CAudioClientDlg::AddFolder() {
    Stop();
    CString title;
    title.LoadString(IDS_AUDIO_FOLDER_TITLE);
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, current);
    char folder[MAX_PATH] = "";
    if (!gfnBrowseFolder(folder, title, m_hWnd, current, 1, nullptr)) return;
    ::SetCurrentDirectoryA(folder);
    CWaitCursor wait;
    // BeginAdding and EndAdding must stay paired, so the cancelled browse returns before the first
    // of them.
    m_trackList.BeginAdding(m_trackList.m_nCurrent);
    m_trackList.AddFolderTree(folder);
    m_trackList.EndAdding();
}

// Shows tips, then steers the keys: to the open title editor first, otherwise to the main window,
// whose accelerators would not see them while the page has the focus. Other messages take the
// base's way.
BOOL CAudioClientDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip && m_pToolTip->m_hWnd) {
        gfnToolTipRelayEvent(m_pToolTip, pMsg);
        gfnPopToolTipOnClick(m_pToolTip, pMsg);
    }
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        // While a title is edited every key edits text: the track commands
        // behind the accelerators wait until the editor closes.
        if (m_trackList.m_bEditingTitle && m_trackList.m_titleEdit.m_hWnd)
            return m_trackList.m_titleEdit.PreTranslateInput(pMsg);
        // The comparison with this prevents endless recursion should the page itself be the main
        // window.
        if (CWnd* main = AfxGetMainWnd())
            if (main != this && main->m_hWnd) return main->PreTranslateMessage(pMsg);
        return FALSE;
    }
    return CXMyClientDialog::PreTranslateMessage(pMsg);
}

// Asks for the settings, then for the battery warning and, without a recorder, for an image file.
// Any refusal on the way ends the burn before a worker has started.
void CAudioClientDlg::Burn(CView* pView) {
    Stop();
    CAudioBurnDlg dlg(pView);
    dlg.m_dTotalMB = m_trackList.m_dTotalMB;
    dlg.m_dDvdBytes = m_trackList.m_dDvdBytes;
    dlg.m_dTempBytes = m_trackList.m_dTempBytes;
    dlg.m_nTrackCount = m_trackList.GetItemCount();
    CKVSApp* app = KVSGetApp();
    m_request.nDrive = app && app->m_nRecorder > 0 ? app->m_nRecorder : 0;
    // The dialog works on a copy, so cancelling it or declining the battery warning leaves the
    // page's settings as they were.
    dlg.m_request = m_request;
    if (dlg.DoModal() != IDOK) return;
    m_fSpeedUnit = dlg.m_fKBPerX;
    if (!gfnConfirmOnBattery(IDS_AUDIO_ON_BATTERY, TRUE)) return;
    m_request = dlg.m_request;
    // The chosen recorder becomes the application's, so other pages and the next burn start from
    // it.
    if (app) app->m_nRecorder = m_request.nDrive;
    CMainFrame::ShowRecorderName(m_request.nDrive);
    // Drive 0 needs a target file, and its path must be in the request before RunBurnJob starts.
    if (m_request.nDrive == 0) {
        CString title, filter, path;
        title.LoadString(IDS_AUDIO_IMAGE_TITLE);
        filter.LoadString(IDS_AUDIO_IMAGE_FILTER);
        // A name typed without an extension gets the disc image's: the
        // engine tells the kind of image by it.
        CFileDialog dialog(FALSE, "ixb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, filter, this);
        dialog.m_ofn.lpstrTitle = title;
        if (dialog.DoModal() != IDOK) return;
        path = dialog.GetPathName();
        if (!CheckImageRoom(path)) return;
        gfnStoreFieldText(m_request.szImagePath, sizeof(m_request.szImagePath), path, sizeof(m_request.szImagePath));
    }
    if (RunBurnJob()) gfnPromptNextTask();
}

BOOL CAudioClientDlg::CheckImageRoom(const CString& path) {
    const BOOL cd = gfnAudioDiscKind() == AUDIO_DISC_CD;
    // Both sums are in bytes: a CD total of 700 MB becomes 734003200, while a DVD's byte count
    // gets 1 MB on top for the image.
    const double image = cd ? m_trackList.m_dTotalMB * 1048576.0 : m_trackList.m_dDvdBytes + 1048576.0;
    const double temporary = cd ? m_trackList.m_dTempBytes : m_trackList.m_dTempBytes + m_trackList.m_dDvdBytes;
    char temp[MAX_PATH] = "";
    gfnGetWorkTempPath(MAX_PATH, temp);
    DWORD limit[2] = {0, 0};
    gfnGetMaxFileSize(path, limit);
    // All ones in both words mean that no limit applies. Otherwise limit[1] is the high half:
    // {0xFFFFFFFF, 0} gives 4294967295, and an image of that size or more brings up the question.
    if (!(limit[0] == 0xFFFFFFFF && limit[1] == 0xFFFFFFFF)) {
        const double largest = (double)(((ULONGLONG)limit[1] << 32) | limit[0]);
        if (std::ceil(image) >= largest && AfxMessageBox(IDS_IMAGE_OVER_LIMIT, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
    }
    // The temporary files and the image share the room of one drive.
    const BOOL sameDrive = ::PathGetDriveNumberA(temp) == ::PathGetDriveNumberA(path);
    // With 700 MB free, a 500 MB image and 300 MB of temporary files are refused on one drive (800
    // > 700), but the image alone passes when the temporary folder is on another.
    const double room = ufdGetDiskFreeSpace(sameDrive ? CString(temp) : path);
    if ((sameDrive ? image + temporary : image) > room) {
        AfxMessageBox(IDS_AUDIO_NO_TEMP_ROOM, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

namespace {

// The image maker of a disc kind (CD, DVD, DVD with a menu).
AFX_THREADPROC imageWorker(int kind) {
    return kind == AUDIO_DISC_DVD_MENU ? gfnMakeAudioDVDMenuImageThreadProc
           : kind == AUDIO_DISC_DVD    ? gfnMakeAudioDVDImageThreadProc
                                       : gfnMakeAudioCDImageThreadProc;
}

// Must divide the kinds as imageWorker does, since RunBurnJob picks from either for the same disc.
// Any kind but the two DVD ones gets the CD worker.
AFX_THREADPROC burnWorker(int kind) {
    return kind == AUDIO_DISC_DVD_MENU ? gfnBurnAudioDVDMenuThreadProc
           : kind == AUDIO_DISC_DVD    ? gfnBurnAudioDVDThreadProc
                                       : gfnBurnAudioCDThreadProc;
}

}  // namespace

// Checks the disc, prepares the tracks, then takes one of three ways: burn directly, make a
// temporary image and burn that, or write the image file alone. Each failed or cancelled step
// returns before the next begins.
BOOL CAudioClientDlg::RunBurnJob() {
    CKVSApp* app = KVSGetApp();
    const BOOL pcm = app ? app->m_bPcmDecoding : TRUE;
    const int kind = gfnAudioDiscKind();
    const int drive = m_request.nDrive;
    // One step for the preparation and, with a recorder, one more for the disc check; the Step
    // calls below must add up to this.
    CProgressSink scope(CMainFrame::GetBurnProgressDlg(), 1 + (drive ? 1 : 0), TRUE);
    scope.ShowProgressWindow(TRUE);
    DWORD flags = 0, a = 0, b = 0, c = 0, used = 0;
    if (drive) gfnGetDiscState(drive, &flags, &a, &b, &c, FALSE, &used);
    // Either both bits 0x4 and 0x2, or one of the two bits in 0x2100, make it a DVD: 0x6 and 0x100
    // do, 0x4 alone does not. Without a drive the flags stay 0.
    const BOOL dvd = ((flags & 0x4) && (flags & 0x2)) || (flags & 0x2100);
    // The speed the progress window shows: x for a CD, nine times x for a
    // DVD (it shows tenths), by the unit of the list the speed was chosen in.
    if (CBurnProgressDlg* window = CMainFrame::GetBurnProgressDlg()) {
        // -1 is passed on unscaled. Else 1764 at 176.4 per x shows 10 for a CD, and 11080 at 1385
        // per x shows 72 for a DVD; 0.5 rounds to the nearest. An unknown unit leaves the window's
        // value alone.
        if (m_request.nSpeed == -1)
            window->m_nSpeed = -1;
        else if (m_fSpeedUnit > 0)
            window->m_nSpeed = (int)(m_request.nSpeed * (dvd ? 9.0 : 1.0) / m_fSpeedUnit + 0.5);
    }
    // The disc is checked before the preparation, so a missing or unsuitable one is noticed before
    // time goes into converting.
    if (drive) {
        scope.SetDVD(dvd);
        if (!gfnCheckWritableDisc(drive, TRUE, TRUE)) return FALSE;
        scope.Step(1);
        if (scope.GetCancelFlag()) return FALSE;
    }
    // The worker reports through hrResult in this local structure, so the call below has to last
    // until the worker has ended. No scope is passed, which makes the converting workers use a
    // progress sink of their own.
    AUDIO_PREP_REQUEST prep = {sizeof(AUDIO_PREP_REQUEST), 0, this, S_OK, nullptr};
    // PCM decoding: the burn workers read the sources themselves; else the
    // tracks are converted first (blocks of 99 for AC3 on a DVD with a menu).
    const AFX_THREADPROC prepare = pcm                            ? gfnPrepareAudioTracksThreadProc
                                   : kind == AUDIO_DISC_DVD_MENU ? gfnConvertAudioBlocksThreadProc
                                                                 : gfnConvertAudioTracksThreadProc;
    const HRESULT started = gfnRunWorkerThread(prepare, &prep);
    // Two separate failures: the thread could not be run, or it ran and reported an error.
    if (FAILED(started) || FAILED(prep.hrResult)) return FALSE;
    scope.Step(1);
    if (scope.GetCancelFlag()) return FALSE;

    BOOL done = FALSE;
    if (drive && !m_request.bImageFirst) {
        gfnRunWorkerThread(burnWorker(kind), &m_request);
        done = TRUE;
    } else if (drive) {
        char temp[MAX_PATH] = "";
        gfnGetWorkTempPath(MAX_PATH, temp);
        const CString image = CString(temp) + "~AudioDisc.ixb";
        if (gfnFileExists(image)) {
            CString message;
            AfxFormatString1(message, IDS_AUDIO_IMAGE_EXISTS, image);
            if (AfxMessageBox(message, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) return FALSE;
        }
        // The image maker and the image burner both take the path from the request, so it must be
        // set before either runs.
        gfnStoreFieldText(m_request.szImagePath, sizeof(m_request.szImagePath), image, sizeof(m_request.szImagePath));
        CProgressSink nested(CMainFrame::GetBurnProgressDlg(), 2, TRUE);
        CEngineFileDeleter deleter;
        // One deleter serves twice: it clears away an old image now and removes the new one at the
        // end, burned or not.
        const BOOL canDelete = SUCCEEDED(deleter.Create(image));
        if (gfnFileExists(image) && canDelete) deleter.Delete();
        gfnRunWorkerThread(imageWorker(kind), &m_request);
        nested.Step(1);
        // The image maker leaves no image when it fails or is cancelled.
        if (!nested.GetCancelFlag() && gfnFileExists(image)) {
            gfnRunWorkerThread(gfnBurnAudioImageThreadProc, &m_request);
            nested.Step(1);
            done = TRUE;
        }
        if (canDelete) deleter.Delete();
    } else {
        CEngineFileDeleter deleter;
        // The old file goes first because the existence of the file afterwards is what counts as
        // success.
        if (gfnFileExists(m_request.szImagePath) && SUCCEEDED(deleter.Create(m_request.szImagePath))) deleter.Delete();
        gfnRunWorkerThread(imageWorker(kind), &m_request);
        done = gfnFileExists(m_request.szImagePath);
    }
    // Remembers the choice between direct burning and image first for the next page; a job without
    // a recorder says nothing about it.
    if (drive) thePreferenceConfig.m_bDirectBurn = !m_request.bImageFirst;
    return done;
}
