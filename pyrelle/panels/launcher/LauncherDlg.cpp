/*
 * Runs the start dialog: it builds the skin, the task bar and the buttons, then lets the task
 * manager show one page at a time. The pages write their choices into this dialog's public fields,
 * and OnOK acts on them according to the current task. New project and existing disc end the
 * dialog with IDOK, while a disc copy runs with the dialog still open. The background must be
 * loaded before the layout, because the height of the button band is derived from the image's
 * size.
 */
#include "LauncherDlg.h"

#include <algorithm>

#include "DiscReadyChecks.h"
#include "FileHelpers.h"
#include "KVSApp.h"
#include "KVSView.h"
#include "DiscCopyPanel.h"
#include "MainFrm.h"
#include "PreferenceDlg.h"
#include "ResampleBitmap.h"
#include "TaskMgr.h"
#include "ToolTipRelay.h"
#include "XMyClientDialog.h"
#include "launcher_ids.h"

IMPLEMENT_DYNAMIC(CLauncherDlg, CDialog)

BEGIN_MESSAGE_MAP(CLauncherDlg, CDialog)
    ON_BN_CLICKED(IDC_LAUNCHER_EXIT, OnExit)
    ON_BN_CLICKED(IDC_LAUNCHER_SETTINGS, OnSettings)
    ON_WM_CLOSE()
    ON_WM_DEVICECHANGE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLauncherDlg::CLauncherDlg(CWnd* pParent)
    : CDialog(IDD_LAUNCHER, pParent), m_nTaskId(0), m_nProjectFamily(1), m_nRecorder(0), m_nSourceDrive(0),
      m_nDiscKind(0), m_pToolTip(nullptr), m_pTaskMgr(nullptr), m_bBackgroundLoaded(FALSE), m_hBackground(nullptr),
      m_backgroundSourceSize{477, 490}, m_nClientWidth(477), m_nClientHeight(490), m_fScale(1.0f) {
    // The flag follows the object's lifetime, not the window's: it stays TRUE after DoModal
    // returns until the destructor clears it.
    if (CKVSApp* app = KVSGetApp()) app->m_bLauncherOpen = TRUE;
}

// The current page is destroyed while this dialog's members still exist, since pages keep a
// pointer to the launcher. The manager is shut down and deleted only after that.
CLauncherDlg::~CLauncherDlg() {
    if (m_pToolTip) {
        if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    if (m_pTaskMgr) {
        m_pTaskMgr->DestroyPage();
        m_pTaskMgr->Shutdown();
        delete m_pTaskMgr;
        m_pTaskMgr = nullptr;
    }
    if (m_hBackground) ::DeleteObject(m_hBackground);
    if (CKVSApp* app = KVSGetApp()) app->m_bLauncherOpen = FALSE;
}

// The dialog owns the manager. After a failed creation the pointer stays null, so the next call
// tries again.
IKTRTaskMgr* CLauncherDlg::GetTaskMgr() {
    if (!m_pTaskMgr) m_pTaskMgr = CreateKTRTaskMgrInstance();
    return m_pTaskMgr;
}

void CLauncherDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAUNCHER_PAGE_FRAME, m_pageFrame);
    DDX_Control(pDX, IDOK, m_startButton);
    DDX_Control(pDX, IDC_LAUNCHER_EXIT, m_exitButton);
    DDX_Control(pDX, IDC_LAUNCHER_SETTINGS, m_settingsButton);
}

BOOL CLauncherDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A preview of the project left behind stops; its page's buttons follow.
    CKVSApp* app = KVSGetApp();
    if (app && app->IsPreviewPlaying()) {
        app->StopPreview();
        if (CKVSView* view = CMainFrame::GetLastActiveView())
            if (CXMyClientDialog* page = view->GetPage()) page->UpdateControls();
    }
    // The layout is scaled against a dialog base unit 8 pixels wide: a width of 8 gives 1.0, a
    // width of 16 gives 0.5.
    m_fScale = 8.0f / (float)LOWORD(::GetDialogBaseUnits());
    LoadBackground("IGNITA\\BG.png");
    LayoutTaskArea();
    LayoutButtons();
    if (CMainFrame* frame = CMainFrame::GetMainFrame()) {
        frame->ReleaseDiscLayout();
        frame->StartNewDiscLayout();
    }
    m_pToolTip = new CuToolTip;
    if (m_pToolTip->fnCreate(this)) {
        const HINSTANCE res = AfxGetResourceHandle();
        m_pToolTip->fnAddTool(&m_startButton, res, IDS_TIP_START);
        m_pToolTip->fnAddTool(&m_exitButton, res, 2);
        m_pToolTip->fnAddTool(&m_settingsButton, res, 1334);
    }
    CenterWindow();
    // The manager was made by LayoutTaskArea. The page is selected last because it measures the
    // page frame, which has its final size only now.
    if (m_pTaskMgr) {
        const unsigned id = (unsigned)m_nTaskId;
        m_pTaskMgr->SelectTask(&id, 0);
    }
    // FALSE keeps the focus where the selected page has put it.
    return FALSE;
}

// Can be called again: an earlier bitmap is freed first. If the image cannot be loaded, the source
// size is set to the client size, so BandHeight still gives a usable 41.
void CLauncherDlg::LoadBackground(LPCTSTR lpszPath) {
    if (m_bBackgroundLoaded) {
        ::DeleteObject(m_hBackground);
        m_hBackground = nullptr;
        m_bBackgroundLoaded = FALSE;
    }
    if (HBITMAP image = gfnLoadBitmap((LPCTSTR) nullptr, lpszPath)) {
        gfnGetBitmapSize(image, m_backgroundSourceSize);
        if (HBITMAP fitted = gfnResampleBitmap(image, m_nClientWidth, m_nClientHeight)) {
            m_hBackground = fitted;
            m_bBackgroundLoaded = TRUE;
        }
        ::DeleteObject(image);
    } else {
        m_backgroundSourceSize.cx = m_nClientWidth;
        m_backgroundSourceSize.cy = m_nClientHeight;
    }
    if (!m_hWnd) return;
    // Turns the wanted client area into a window size with borders and caption. Only the width and
    // height are used, as SWP_NOMOVE keeps the position.
    RECT rc = {0, 0, m_nClientWidth, m_nClientHeight};
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rc.left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rc.right));
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE);
}

// The band is 41 pixels high in the source image and shrinks or grows with it. At a client height
// of 490, a source 490 high gives 41 and one 980 high gives 20.
int CLauncherDlg::BandHeight() const {
    const int source = m_backgroundSourceSize.cy > 0 ? m_backgroundSourceSize.cy : m_nClientHeight;
    return (int)((double)m_nClientHeight / source * 41.0);
}

// Places the task bar 18 pixels from the top left corner and gives the page frame the rest of the
// width, with gaps of 18. Pages take their size from that frame, so it must be moved before a page
// is created.
void CLauncherDlg::LayoutTaskArea() {
    IKTRTaskMgr* mgr = GetTaskMgr();
    if (!mgr) return;
    const int band = BandHeight();
    RECT bar = {};
    if (CWnd* placeholder = GetDlgItem(IDC_LAUNCHER_TASK_BAR)) {
        placeholder->GetWindowRect(&bar);
        ScreenToClient(&bar);
    }
    gfnScaleRect(&bar, m_fScale);
    ::OffsetRect(&bar, 18 - bar.left, 18 - bar.top);
    // Keeps the bar above the button band: with a client height of 490 and a band of 41, its
    // bottom is at most 431.
    if (bar.bottom > m_nClientHeight - band - 18) bar.bottom = m_nClientHeight - band - 18;
    mgr->m_rcBar = bar;
    m_pageFrame.MoveWindow(bar.right + 18, bar.top, m_nClientWidth - 18 - (bar.right + 18), bar.bottom - bar.top,
                           TRUE);
    mgr->SetParent(this);
    if (!mgr->Initialize(this, &bar, 1, 0)) return;
    mgr->CreateItems();
    m_startButton.fnInit(0);
    m_exitButton.fnInit(0);
    m_settingsButton.fnInit(0);
    m_settingsButton.fnSetMainBitmapFile("IGNITA\\SettingBt.png", "IGNITA\\SettingBt-M.png", 0, 0, 28, 28, 0);
}

// Centres the settings button in the band and lines up the others from the right edge. With both
// at the minimum width of 78 and a client width of 477, exit starts at 390 and start at 308.
void CLauncherDlg::LayoutButtons() {
    if (m_pTaskMgr) m_pTaskMgr->LayoutBar();
    if (CWnd* placeholder = GetDlgItem(IDC_LAUNCHER_TASK_BAR)) placeholder->ShowWindow(SW_HIDE);
    const int band = BandHeight();
    m_settingsButton.SetWindowPos(nullptr, 18, m_nClientHeight - (band + 28) / 2, 28, 28,
                                  SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    auto width = [this](CWnd& button) {
        CRect rc;
        button.GetWindowRect(&rc);
        return std::max(78, (int)(rc.Width() * m_fScale));
    };
    const int exitWidth = width(m_exitButton);
    const int exitLeft = m_nClientWidth - exitWidth - 9;
    const int top = m_nClientHeight - 35;
    m_exitButton.MoveWindow(exitLeft, top, exitWidth, 26);
    const int startWidth = width(m_startButton);
    m_startButton.MoveWindow(exitLeft - 4 - startWidth, top, startWidth, 26);
}

// Reached by the start button and by Enter, which a page forwards as IDOK. The disc tools task,
// 255, falls to the default branch, so start does nothing there.
void CLauncherDlg::OnOK() {
    // A start button the page has disabled starts nothing, also by Enter.
    if (m_startButton.m_hWnd && !m_startButton.IsWindowEnabled()) return;
    m_nTaskId = m_pTaskMgr ? m_pTaskMgr->m_nCurrentTaskId : 0;
    // Pages store -1 when their list has no selection; from here on 0 means no recorder.
    if (m_nRecorder < 0) m_nRecorder = 0;
    switch (m_nTaskId) {
    case 0:
        EndDialog(IDOK);
        break;
    case 1:
        // The dialog ends only if the check accepts the disc; otherwise the user stays on the page
        // and can choose again.
        if (gfnCheckTargetDisc(m_nRecorder, TRUE, m_nProjectFamily, this)) EndDialog(IDOK);
        break;
    case 2:
        // The cast gives null if the current page is not the copy page, and then nothing is
        // started.
        if (CDiscCopyPanel* copy = m_pTaskMgr ? dynamic_cast<CDiscCopyPanel*>(m_pTaskMgr->m_pCurrentPage) : nullptr)
            copy->OnCopy();
        break;
    default:
        break;
    }
}

// Left empty so that Esc does not close the launcher. Leaving goes through OnExit, which is why
// WM_CLOSE has its own handler instead of the default that ends up here.
void CLauncherDlg::OnCancel() {}

// The recorder chosen so far is kept in the application even though the dialog is cancelled.
void CLauncherDlg::OnExit() {
    if (CKVSApp* app = KVSGetApp()) app->m_nRecorder = m_nRecorder;
    EndDialog(IDCANCEL);
}

void CLauncherDlg::OnClose() { OnExit(); }

void CLauncherDlg::OnSettings() {
    CPreferenceDlg dlg(this);
    dlg.DoModal();
}

// Windows broadcasts this message to top-level windows only, so the child page would not get it by
// itself. SendMessage is needed rather than a post, because the block behind dwData is valid only
// during the call.
BOOL CLauncherDlg::OnDeviceChange(UINT nEventType, DWORD_PTR dwData) {
    if (m_pTaskMgr && m_pTaskMgr->m_pCurrentPage && m_pTaskMgr->m_pCurrentPage->m_hWnd)
        m_pTaskMgr->m_pCurrentPage->SendMessage(WM_DEVICECHANGE, nEventType, (LPARAM)dwData);
    return TRUE;
}

BOOL CLauncherDlg::OnEraseBkgnd(CDC* pDC) {
    if (!m_bBackgroundLoaded || !pDC) return (BOOL)Default();
    RECT rc;
    GetClientRect(&rc);
    gfnFillRectWithBitmap(pDC, &rc, m_hBackground, SRCCOPY);
    return TRUE;
}

BOOL CLauncherDlg::PreTranslateMessage(MSG* pMsg) {
    gfnRelayToolTipMessage(m_pToolTip, pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}
