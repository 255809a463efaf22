/*
 * Drives the MP3 page, whose play, pause and stop buttons work the application's preview player.
 * The dialog keeps no playing state of its own: Play, Pause and Stop ask the player, change it and
 * then call UpdateControls to match the buttons. Selection changes and list refills arrive as
 * messages that stop the preview, while the idle update enables the buttons through the Can
 * methods.
 */
#include "MP3ClientDlg.h"

#include "BrowseDialogs.h"
#include "KVSApp.h"
#include "MP3BrowseBws.h"
#include "MP3BrowseFrm.h"
#include "pages_ids.h"
#include "skinctl/CuToolTip.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CMP3ClientDlg, CDataClientDlg)

BEGIN_MESSAGE_MAP(CMP3ClientDlg, CDataClientDlg)
    ON_MESSAGE(UM_LAYOUT_SELCHANGE, OnStopMessage)
    ON_MESSAGE(UM_LAYOUT_LISTFILLED, OnStopMessage)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(IDC_MP3_PLAY, OnPlayButton)
    ON_COMMAND(IDC_MP3_PAUSE, OnPauseButton)
    ON_COMMAND(IDC_MP3_STOP, OnStopButton)
    ON_UPDATE_COMMAND_UI(IDC_MP3_PLAY, OnUpdatePlay)
    ON_UPDATE_COMMAND_UI(IDC_MP3_PAUSE, OnUpdatePause)
    ON_UPDATE_COMMAND_UI(IDC_MP3_STOP, OnUpdateStop)
END_MESSAGE_MAP()

CMP3ClientDlg::CMP3ClientDlg(CWnd* pParent) : CDataClientDlg(pParent, IDD), m_pToolTip(NULL) {}

CMP3ClientDlg::~CMP3ClientDlg() {
    // The player is reached through the application and not owned by the page, so the preview is
    // stopped explicitly here.
    if (CKVSApp* app = KVSGetApp()) app->StopPreview();
    delete m_pToolTip;
}

void CMP3ClientDlg::DoDataExchange(CDataExchange* pDX) {
    CDataClientDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MP3_PLAY, m_play);
    DDX_Control(pDX, IDC_MP3_PAUSE, m_pause);
    DDX_Control(pDX, IDC_MP3_STOP, m_stop);
}

CDataBrowseFrm* CMP3ClientDlg::NewFrame() { return new CMP3BrowseFrm; }

CRect CMP3ClientDlg::FrameRect(int cx, int cy) const {
    CRect rect(7, 25, cx - 7, cy - 7);
    // A client area smaller than the margins gives an empty rectangle, not an inverted one: cx =
    // 10 makes right 3, which is raised to 7.
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    return rect;
}

void* CMP3ClientDlg::AddExtensions() { return CMP3BrowseFrm::Mp3Extensions(); }

BOOL CMP3ClientDlg::OnInitDialog() {
    const BOOL result = CDataClientDlg::OnInitDialog();
    struct Face {
        CuButtonEx* button;
        int x;
    } const faces[] = {{&m_play, 19}, {&m_pause, 141}, {&m_stop, 38}};
    for (const Face& f : faces) {
        f.button->fnInit(0);
        f.button->fnSetMainBitmapFile("IGNITA\\control.png", "IGNITA\\control-m.png", f.x, 0, 19, 19, 0);
    }
    try {
        m_pToolTip = new CuToolTip;
    } catch (CMemoryException* e) {
        // Running out of memory costs only the tips: the pointer stays null, and later uses test
        // for that.
        e->Delete();
        m_pToolTip = NULL;
    }
    if (m_pToolTip && m_pToolTip->fnCreate(this)) {
        m_pToolTip->fnAddTool(&m_play, AfxGetResourceHandle(), IDC_MP3_PLAY);
        m_pToolTip->fnAddTool(&m_pause, AfxGetResourceHandle(), IDC_MP3_PAUSE);
        m_pToolTip->fnAddTool(&m_stop, AfxGetResourceHandle(), IDC_MP3_STOP);
    }
    // Play and Pause take the same rectangle, so UpdateControls must run afterwards to leave just
    // one of them visible.
    m_play.MoveWindow(7, 3, 19, 19);
    m_pause.MoveWindow(7, 3, 19, 19);
    m_stop.MoveWindow(29, 3, 19, 19);
    UpdateControls();
    return result;
}

BOOL CMP3ClientDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip && m_pToolTip->m_hWnd) {
        if (pMsg->message == WM_MOUSEMOVE) {
            gfnToolTipRelayEvent(m_pToolTip, pMsg);
        } else if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) {
            // A press hides the tip at once.
            m_pToolTip->m_bRefreshing = m_pToolTip->m_bHideTip = TRUE;
            // The reshow delay drops to 1 ms only for this forced refresh; the value read here is
            // put back before the flags are cleared.
            const int delay = m_pToolTip->GetDelayTime(TTDT_RESHOW);
            m_pToolTip->SetDelayTime(TTDT_RESHOW, 1);
            m_pToolTip->Activate(TRUE);
            m_pToolTip->Update();
            m_pToolTip->SetDelayTime(TTDT_RESHOW, delay);
            m_pToolTip->m_bRefreshing = m_pToolTip->m_bHideTip = FALSE;
        }
    }
    // The tip code only observes: the message goes on to the base class in every case.
    return CDataClientDlg::PreTranslateMessage(pMsg);
}

void CMP3ClientDlg::UpdateControls() {
    CKVSApp* app = KVSGetApp();
    // A paused preview counts as not playing, which brings Play back in place of Pause.
    const BOOL playing = app && app->IsPreviewPlaying() && !app->IsPreviewPaused();
    if (m_play.m_hWnd) m_play.ShowWindow(playing ? SW_HIDE : SW_SHOW);
    if (m_pause.m_hWnd) m_pause.ShowWindow(playing ? SW_SHOW : SW_HIDE);
}

BOOL CMP3ClientDlg::HasPlayableSelection() {
    CMP3BrowseBws* list = m_pFrame ? DYNAMIC_DOWNCAST(CMP3BrowseBws, m_pFrame->GetListPane()) : NULL;
    return list && list->HasPlayableSelection();
}

BOOL CMP3ClientDlg::GetSelectedMp3Path(CString* path) {
    path->Empty();
    CMP3BrowseBws* list = m_pFrame ? DYNAMIC_DOWNCAST(CMP3BrowseBws, m_pFrame->GetListPane()) : NULL;
    MP3_ROW_RECORD* r = list ? list->SelectedMp3Record() : NULL;
    if (!r) return FALSE;
    // A row without a local file is reported to the user, while an empty source path fails
    // silently.
    if (r->bNoLocalFile) {
        AfxMessageBox(61233);
        return FALSE;
    }
    if (r->strSource.IsEmpty()) return FALSE;
    *path = r->strSource;
    return TRUE;
}

// The preview is the application's own player (the audio page's too).
void CMP3ClientDlg::Play() {
    CKVSApp* app = KVSGetApp();
    if (!app) return;
    // An active preview is toggled whatever is selected, so Play resumes a paused file instead of
    // starting the selected one.
    if (app->IsPreviewPlaying()) {
        app->TogglePreviewPause();
        UpdateControls();
        return;
    }
    CString path;
    if (m_pFrame && GetSelectedMp3Path(&path)) {
        app->PlayFilePreview(path);
        UpdateControls();
    }
}

BOOL CMP3ClientDlg::CanPlay() {
    CKVSApp* app = KVSGetApp();
    return app && m_pFrame && HasPlayableSelection() && (!app->IsPreviewPlaying() || app->IsPreviewPaused());
}

void CMP3ClientDlg::Pause() {
    CKVSApp* app = KVSGetApp();
    // Without this test, toggling could reach the player when no preview is active.
    if (!app || !app->IsPreviewPlaying()) return;
    app->TogglePreviewPause();
    UpdateControls();
}

BOOL CMP3ClientDlg::CanPause() {
    CKVSApp* app = KVSGetApp();
    return app && m_pFrame && app->IsPreviewPlaying() && !app->IsPreviewPaused();
}

void CMP3ClientDlg::Stop() {
    CKVSApp* app = KVSGetApp();
    if (!app || !app->IsPreviewPlaying()) return;
    app->StopPreview();
    UpdateControls();
}

BOOL CMP3ClientDlg::CanStop() {
    CKVSApp* app = KVSGetApp();
    return app && app->IsPreviewPlaying();
}

void CMP3ClientDlg::AddFiles() {
    CKVSApp* app = KVSGetApp();
    if (!app || !app->m_bVideoReady) return;
    // The preview ends before the base class starts adding, so it stays stopped even if nothing is
    // added.
    Stop();
    CDataClientDlg::AddFiles();
}

BOOL CMP3ClientDlg::BrowseFiles(CStringList* paths) {
    CString title;
    title.LoadString(IDS_ADD_FILES_TITLE);
    // A confirmed dialog that yields no paths also returns FALSE.
    return gfnBrowseFiles(paths, title, "MP3 files (*.mp3)|*.mp3|", "mp3", m_hWnd, TRUE) && !paths->IsEmpty();
}

LRESULT CMP3ClientDlg::OnStopMessage(WPARAM, LPARAM) {
    // Stop does nothing without an active preview, so these messages may arrive at any time.
    Stop();
    return 0;
}

LRESULT CMP3ClientDlg::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // FALSE leaves controls that have no command handler as they are instead of disabling them.
    UpdateDialogControls(this, FALSE);
    return 0;
}

void CMP3ClientDlg::OnPlayButton() { Play(); }
void CMP3ClientDlg::OnPauseButton() { Pause(); }
void CMP3ClientDlg::OnStopButton() { Stop(); }
void CMP3ClientDlg::OnUpdatePlay(CCmdUI* pCmdUI) { pCmdUI->Enable(CanPlay()); }
void CMP3ClientDlg::OnUpdatePause(CCmdUI* pCmdUI) { pCmdUI->Enable(CanPause()); }
void CMP3ClientDlg::OnUpdateStop(CCmdUI* pCmdUI) { pCmdUI->Enable(CanStop()); }
