/*
 * Runs the main window: builds its status bar, tool panel, ruler bar and burn progress window,
 * restores their saved layout and keeps the caption and panes in step with the project. OnCreate
 * builds the parts and publishes them through file-level pointers, which the static getters hand
 * out; RestoreWindowLayout later places the window and shows the bars. Messages report the
 * project's size and the end of a task, while the size and recorder panes are refreshed through
 * command-state updates. Closing waits for running workers and for modal windows, then saves the
 * settings before OnDestroy frees the progress window and the source browser.
 */
#include "MainFrm.h"
#include "KVSDoc.h"
#include "DeviceList.h"
#include "KVSApp.h"
#include "KVSView.h"
#include "ProgressDialog.h"
#include "ProjectParts.h"
#include "TaskDoneDlg.h"
#include "UIConfig.h"
#include "WorkerRunner.h"
#include "frame_ids.h"
#include "resource.h"
#include "q32Cfg.h"
#include "skinctl/SkinBitmap.h"

#include <dbt.h>
#include <new>
#include <string>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ENABLE()
    ON_WM_DESTROY()
    ON_WM_DEVICECHANGE()
    ON_WM_INITMENU()
    ON_COMMAND(ID_VIEW_RULER_BAR, OnToggleRulerBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RULER_BAR, OnUpdateRulerBar)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateStatusBar)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnToggleToolPanel)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateToolPanel)
    ON_UPDATE_COMMAND_UI(ID_HELP_INDEX, OnUpdateHelpIndex)
    ON_COMMAND_RANGE(60000, 60050, OnCompanionCommand)
    ON_UPDATE_COMMAND_UI(IDS_PANE_SIZE, OnUpdatePaneSize)
    ON_UPDATE_COMMAND_UI(IDS_PANE_RECORDER, OnUpdatePaneRecorder)
    ON_MESSAGE(WM_KVS_PROJECT_SIZE, OnProjectSize)
    ON_MESSAGE(WM_KVS_TASK_DONE, OnTaskDone)
END_MESSAGE_MAP()

namespace {

// The frame and bar pointers are set one at a time as OnCreate gets that far, so the getters
// return null before then. The bars are members of the frame and are not owned through these
// pointers.
CMainFrame* g_pMainFrame = nullptr;
CStatusBar* g_pStatusBar = nullptr;
CToolPanel* g_pToolPanel = nullptr;
CRulerBar* g_pRulerBar = nullptr;
// Owned here, unlike the bars: created in OnCreate and freed by DestroyBurnProgressDlg. It stays
// null if creation fails, so users of the getter must check it.
CBurnProgressDlg* g_pBurnProgressDlg = nullptr;
CDialog* g_pSourceBrowser = nullptr;
// Never reset, so the source browser gets a single creation attempt per run, even when that
// attempt fails.
BOOL g_bSourceBrowserStarted = FALSE;
CKVSView* g_pLastActiveView = nullptr;

// Pane 4 belongs to the data page (its file-system note).
const UINT kDataPane = 20010;
// The order fixes the pane indexes used below: 1 is the recorder, 2 the size, 3 the project name,
// 4 the data page's pane. Moving an entry means changing the SetPaneInfo and SetPaneText calls
// too.
const UINT kIndicators[] = {ID_SEPARATOR, IDS_PANE_RECORDER, IDS_PANE_SIZE, IDS_PANE_PROJECT, kDataPane};
const char kProductText[] = "Talix Ignita";

CString loadString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

CMainFrame::CMainFrame() : m_nProjectSize(0), m_bCloseWhenEnabled(FALSE) {}

// Clears the pointers only if they belong to this frame, so destroying another instance leaves the
// registered one reachable. The progress window and browser are freed earlier, in OnDestroy, while
// the window still exists.
CMainFrame::~CMainFrame() {
    if (g_pMainFrame == this) {
        g_pMainFrame = nullptr;
        g_pStatusBar = nullptr;
        g_pToolPanel = nullptr;
        g_pRulerBar = nullptr;
    }
}

CMainFrame* CMainFrame::GetMainFrame() { return g_pMainFrame; }
CStatusBar* CMainFrame::GetStatusBar() { return g_pStatusBar; }
CToolPanel* CMainFrame::GetToolPanel() { return g_pToolPanel; }
CRulerBar* CMainFrame::GetRulerBar() { return g_pRulerBar; }
CBurnProgressDlg* CMainFrame::GetBurnProgressDlg() { return g_pBurnProgressDlg; }
CDialog* CMainFrame::GetSourceBrowser() { return g_pSourceBrowser; }
CKVSView* CMainFrame::GetLastActiveView() { return g_pLastActiveView; }
void CMainFrame::SetLastActiveView(CKVSView* pView) { g_pLastActiveView = pView; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // Without this style the framework does not add the document title to the caption;
    // OnUpdateFrameTitle is empty for the same end.
    cs.style &= ~FWS_ADDTOTITLE;
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // The class the base chose, under the name a second start looks for.
    HINSTANCE inst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // Looks among the program's own classes first, then among the system's, which are found with a
    // null instance.
    if (!::GetClassInfoA(inst, cs.lpszClass, &wc) && !::GetClassInfoA(nullptr, cs.lpszClass, &wc)) return FALSE;
    wc.hInstance = inst;
    wc.lpszClassName = KVS_MAIN_WND_CLASS;
    wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(101));
    // Registration fails if the name is already taken; the old class is then removed and
    // registration tried once more. A class that still has windows cannot be removed, so the
    // second attempt fails as well and the window is not created.
    if (!::RegisterClassA(&wc)) {
        ::UnregisterClassA(KVS_MAIN_WND_CLASS, inst);
        if (!::RegisterClassA(&wc)) return FALSE;
    }
    cs.lpszClass = KVS_MAIN_WND_CLASS;
    return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    // Keys typed into a text box edit its text (Del, Ctrl+C, ...): the
    // frame's accelerators are for everything else.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        // A longer class name is cut to 15 characters, which still cannot equal "Edit". The
        // comparison ignores case but needs the whole name, so a rich edit control does not count
        // as a text box here.
        char cls[16] = "";
        HWND focus = ::GetFocus();
        if (focus && ::GetClassNameA(focus, cls, sizeof cls) && lstrcmpiA(cls, "Edit") == 0)
            return CWnd::PreTranslateMessage(pMsg);
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// Returning -1 from any step makes the window's creation fail. The status bar, tool panel and
// ruler bar are required; the progress window is not.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    g_pMainFrame = this;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_VIEW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 5))
        return -1;
    g_pStatusBar = &m_wndStatusBar;
    m_wndStatusBar.SetPaneInfo(1, IDS_PANE_RECORDER, SBPS_STRETCH, 200);
    m_wndStatusBar.SetPaneInfo(2, IDS_PANE_SIZE, SBPS_NORMAL, 100);
    m_wndStatusBar.SetPaneInfo(3, IDS_PANE_PROJECT, SBPS_NORMAL, 100);
    // The data page's pane starts with no width, no border and its text turned off, so it stays
    // out of sight until something changes it.
    m_wndStatusBar.SetPaneInfo(4, kDataPane, SBPS_NOBORDERS | SBPS_DISABLED, 0);

    // This creates the dock bars along the frame's edges, so it has to come before the
    // DockControlBar calls.
    EnableDocking(CBRS_ALIGN_ANY);

    if (!m_wndToolPanel.Create(this, IDD_TOOL_PANEL, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM,
                               IDD_TOOL_PANEL))
        return -1;
    g_pToolPanel = &m_wndToolPanel;
    m_wndToolPanel.SetWindowText(loadString(IDS_TOOL_PANEL));
    // Hidden until RestoreWindowLayout decides from the saved settings whether to show it.
    m_wndToolPanel.ShowWindow(SW_HIDE);
    m_wndToolPanel.SetBarStyle(CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolPanel.EnableDocking(CBRS_ALIGN_TOP);
    DockControlBar(&m_wndToolPanel, AFX_IDW_DOCKBAR_TOP);
    m_wndToolPanel.CreateToolTips();

    CKVSApp* app = KVSGetApp();
    // When the chooser is not skipped, the frame starts minimised and does not take the
    // activation; RestoreWindowLayout sets its real show state.
    if (app && !app->m_bSkipChooser) ShowWindow(SW_SHOWMINNOACTIVE);

    if (!m_wndRulerBar.CreateBar(this)) return -1;
    g_pRulerBar = &m_wndRulerBar;
    m_wndRulerBar.SetBarStyle(m_wndRulerBar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    m_wndRulerBar.EnableDocking(CBRS_ALIGN_BOTTOM);
    DockControlBar(&m_wndRulerBar, AFX_IDW_DOCKBAR_BOTTOM);
    // The status bar lies below the ruler bar: bars are laid out in their
    // z-order, the first one taking the outermost place.
    ::SetWindowPos(m_wndStatusBar.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (!g_pBurnProgressDlg) {
        CBurnProgressDlg* dlg = new (std::nothrow) CBurnProgressDlg(nullptr);
        if (dlg && dlg->Create(this)) g_pBurnProgressDlg = dlg;
        else delete dlg;
    }
    if (app && app->m_bSkipChooser) SetWindowText(AfxGetAppName());
    // The second handle is the source browser's, which does not exist yet; CreateSourceBrowser
    // passes the full set again once it does.
    theUIConfig.SetLayoutWindows(m_hWnd, nullptr, m_wndToolPanel.m_hWnd, m_wndStatusBar.m_hWnd, m_wndRulerBar.m_hWnd);
    return 0;
}

void CMainFrame::OnClose() {
    // A job's worker holds the project and reports to these windows: the
    // window closes once the job has ended (a job that can stop is asked to).
    if (gfnIsWorkerRunning()) {
        gfnCloseAfterWorkers(m_hWnd);
        return;
    }
    // A page waiting in a modal window of its own (a job's prompts) would
    // go on in a closed window: the close waits until that window is gone.
    if (!IsWindowEnabled()) {
        m_bCloseWhenEnabled = TRUE;
        return;
    }
    // A direct close that gets this far cancels the pending one, so OnEnable will not post
    // another.
    m_bCloseWhenEnabled = FALSE;
    // Must come before the base call, which destroys the window and so leads to OnDestroy, where
    // the layout handles are set to null.
    theUIConfig.Save();
    CFrameWnd::OnClose();
}

void CMainFrame::OnEnable(BOOL bEnable) {
    CFrameWnd::OnEnable(bEnable);
    // The flag is cleared first so that one request gives one close. The message is posted, not
    // sent, so the enabling finishes first, and OnClose then repeats its checks for workers and a
    // disabled window.
    if (bEnable && m_bCloseWhenEnabled) {
        m_bCloseWhenEnabled = FALSE;
        PostMessage(WM_CLOSE);
    }
}

// The window is destroyed before its object is deleted, and the pointer is nulled, so a second
// call does nothing.
void CMainFrame::DestroyBurnProgressDlg() {
    if (!g_pBurnProgressDlg) return;
    if (::IsWindow(g_pBurnProgressDlg->m_hWnd)) g_pBurnProgressDlg->DestroyWindow();
    delete g_pBurnProgressDlg;
    g_pBurnProgressDlg = nullptr;
}

void CMainFrame::OnDestroy() {
    DestroyBurnProgressDlg();
    if (g_pSourceBrowser) {
        // The browser's window may already be gone by now; the object still has to be deleted.
        if (::IsWindow(g_pSourceBrowser->m_hWnd)) g_pSourceBrowser->DestroyWindow();
        delete g_pSourceBrowser;
        g_pSourceBrowser = nullptr;
    }
    theUIConfig.SetLayoutWindows(nullptr, nullptr, nullptr, nullptr, nullptr);
    CFrameWnd::OnDestroy();
}

// Turns the saved position and size into edges: x 100 with width 800 gives a right edge of 900.
// FitMainWindow may change the saved values, so they are read again for the placement rather than
// taken from the first rectangle.
void CMainFrame::RestoreWindowLayout(int nCmdShow) {
    // The saved place, fitted to the monitor it lies on.
    RECT saved = {theUIConfig.m_nX, theUIConfig.m_nY, theUIConfig.m_nX + theUIConfig.m_nWidth,
                  theUIConfig.m_nY + theUIConfig.m_nHeight};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoA(::MonitorFromRect(&saved, MONITOR_DEFAULTTONEAREST), &monitor))
        theUIConfig.FitMainWindow(monitor.rcWork);
    WINDOWPLACEMENT wp = {};
    // The length must be filled in before the placement calls, or they fail.
    wp.length = sizeof(wp);
    ::GetWindowPlacement(m_hWnd, &wp);
    wp.rcNormalPosition.left = theUIConfig.m_nX;
    wp.rcNormalPosition.top = theUIConfig.m_nY;
    wp.rcNormalPosition.right = theUIConfig.m_nX + theUIConfig.m_nWidth;
    wp.rcNormalPosition.bottom = theUIConfig.m_nY + theUIConfig.m_nHeight;
    // The start-up's own show command has been used by then (-1); any show
    // command but hiding, minimising or maximising takes the saved one.
    switch (nCmdShow) {
    case 0:
        wp.showCmd = SW_HIDE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMAXIMIZED:
        wp.showCmd = nCmdShow;
        break;
    default:
        // Only a saved maximised state survives; any other saved value gives a normal window. So
        // -1 with a saved SW_SHOWMAXIMIZED opens maximised, and -1 with a saved minimised state
        // opens normal.
        wp.showCmd = theUIConfig.m_nShowCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        break;
    }
    // With no flags set, a window started minimised is restored to its normal rectangle, not
    // maximised.
    wp.flags = 0;
    ::SetWindowPlacement(m_hWnd, &wp);

    DockControlBar(&m_wndToolPanel, AFX_IDW_DOCKBAR_TOP);
    // Saved visibility counts only if it was stored under the current interface version. Otherwise
    // all three bars are shown and the version is updated, so that later starts use the saved
    // choices.
    if (theUIConfig.m_nUIVersion == CUIConfig::kCurrentUIVersion) {
        ShowControlBar(&m_wndToolPanel, theUIConfig.m_bToolPanelVisible, FALSE);
        ShowControlBar(&m_wndStatusBar, theUIConfig.m_bStatusBarVisible, FALSE);
        ShowControlBar(&m_wndRulerBar, theUIConfig.m_bRulerBarVisible, FALSE);
    } else {
        ShowControlBar(&m_wndToolPanel, TRUE, FALSE);
        ShowControlBar(&m_wndStatusBar, TRUE, FALSE);
        ShowControlBar(&m_wndRulerBar, TRUE, FALSE);
        theUIConfig.m_nUIVersion = CUIConfig::kCurrentUIVersion;
    }
    RecalcLayout();
}

// The disc kind matters only for family 3: kind 1 gives IDS_NAME_AUDIO_DVD, and a kind outside 0
// to 2 gives the general IDS_NAME_AUDIO. An unknown family, including the 0 used when there is no
// application object, gives the pane's default text.
UINT CMainFrame::ProjectNameId(int nFamily, int nDiscKind) {
    switch (nFamily) {
    case 1:
        return IDS_NAME_DATA;
    case 2:
        return IDS_NAME_MP3;
    case 3:
        if (nDiscKind == 0) return IDS_NAME_AUDIO_CD;
        if (nDiscKind == 1) return IDS_NAME_AUDIO_DVD;
        if (nDiscKind == 2) return IDS_NAME_AUDIO_DVD_MENU;
        return IDS_NAME_AUDIO;
    default:
        return IDS_PANE_PROJECT;
    }
}

void CMainFrame::UpdateFrameTitle() {
    CKVSApp* app = KVSGetApp();
    const CString name = loadString(ProjectNameId(app ? app->m_nProjectFamily : 0, app ? app->m_nDiscKind : 0));
    if (m_wndStatusBar.m_hWnd) {
        RECT rc = {0, 0, 0, 0};
        gfnGetTextRect(m_wndStatusBar.m_hWnd, &rc, name, nullptr,
                       DT_VCENTER | DT_EXPANDTABS | DT_NOCLIP | DT_CALCRECT | DT_EDITCONTROL);
        // The pane is made as wide as the measured name. Its command id becomes 0, so
        // command-state updates pass it by and the text set here stays.
        m_wndStatusBar.SetPaneInfo(3, 0, m_wndStatusBar.GetPaneStyle(3), rc.right - rc.left);
        m_wndStatusBar.SetPaneText(3, name);
    }
    const CString appName = AfxGetAppName() ? AfxGetAppName() : "";
    // With an empty application name the caption is the project name alone, without a leading
    // separator.
    SetWindowText(appName.IsEmpty() ? name : appName + loadString(IDS_TITLE_SEPARATOR) + name);
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
    // The caption is the application's name and the project's (set by
    // OnCreate and UpdateFrameTitle), never the document's title.
}

// The cast gives null when there is no active view or it is of another class, and the call then
// does nothing. StartNewDiscLayout works the same way.
void CMainFrame::ReleaseDiscLayout() {
    if (CKVSView* view = DYNAMIC_DOWNCAST(CKVSView, GetActiveView())) view->ReleaseDiscLayout();
}

void CMainFrame::StartNewDiscLayout() {
    if (CKVSView* view = DYNAMIC_DOWNCAST(CKVSView, GetActiveView())) view->StartNewDiscLayout();
}

BOOL CMainFrame::CreateSourceBrowser() {
    if (!::IsWindow(m_hWnd)) return FALSE;
    if (g_bSourceBrowserStarted) return g_pSourceBrowser != nullptr;
    CWaitCursor wait;
    // Set before the creation call, so a call that arrives while the browser is still being built
    // returns FALSE instead of starting a second one.
    g_bSourceBrowserStarted = TRUE;
    CRect placement(theUIConfig.m_nBwsX, theUIConfig.m_nBwsY, theUIConfig.m_nBwsX + theUIConfig.m_nBwsWidth,
                    theUIConfig.m_nBwsY + theUIConfig.m_nBwsHeight);
    g_pSourceBrowser = gfnCreateSourceBrowser(this, placement);
    if (g_pSourceBrowser)
        theUIConfig.SetLayoutWindows(m_hWnd, g_pSourceBrowser->m_hWnd, m_wndToolPanel.m_hWnd,
                                     m_wndStatusBar.m_hWnd, m_wndRulerBar.m_hWnd);
    return g_pSourceBrowser != nullptr;
}

// The event is checked first because dwData is read as a device header only for arrival and
// removal. The volume type is then checked before the cast to the volume structure. DBTF_MEDIA
// marks a disc put in or taken out, which is not a change of drives, so it gives FALSE.
BOOL CMainFrame::IsRecorderChange(UINT nEventType, DWORD_PTR dwData) {
    if (nEventType != DBT_DEVICEARRIVAL && nEventType != DBT_DEVICEREMOVECOMPLETE) return FALSE;
    const DEV_BROADCAST_HDR* hdr = (const DEV_BROADCAST_HDR*)dwData;
    if (!hdr || hdr->dbch_devicetype != DBT_DEVTYP_VOLUME) return FALSE;
    return (((const DEV_BROADCAST_VOLUME*)hdr)->dbcv_flags & DBTF_MEDIA) == 0;
}

BOOL CMainFrame::OnDeviceChange(UINT nEventType, DWORD_PTR dwData) {
    // A rebuild asked for while a job runs waits for the job's end (the
    // worker runner holds the device list).
    if (IsRecorderChange(nEventType, dwData))
        if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
    // TRUE also grants the system's requests for permission, such as a query to remove a device.
    return TRUE;
}

// Finds the help menu by its first item, searching from the right, and puts the configured product
// name into the About item. The search ends at the first match, whether or not the text was
// changed.
void CMainFrame::RewriteHelpMenu(HMENU hMenu, HINSTANCE hInstance) {
    for (int i = ::GetMenuItemCount(hMenu) - 1; i >= 0; --i) {
        HMENU sub = ::GetSubMenu(hMenu, i);
        if (!sub || ::GetMenuItemID(sub, 0) != ID_HELP_INDEX) continue;
        char text[256] = "";
        if (::GetMenuStringA(sub, ID_APP_ABOUT, text, sizeof text, MF_BYCOMMAND) > 0 && strstr(text, kProductText)) {
            char product[MAX_PATH] = "";
            if (qlcGetProductName(hInstance, product, 2, 0) && product[0]) {
                std::string rewritten = text;
                const size_t len = strlen(kProductText);
                // The search resumes after the inserted name, so a product name that itself
                // contains the searched text cannot make the loop endless.
                for (size_t at = rewritten.find(kProductText); at != std::string::npos;
                     at = rewritten.find(kProductText, at + strlen(product)))
                    rewritten.replace(at, len, product);
                ::ModifyMenuA(sub, ID_APP_ABOUT, MF_BYCOMMAND | MF_STRING, ID_APP_ABOUT, rewritten.c_str());
            }
        }
        return;
    }
}

void CMainFrame::PruneFileMenu(HMENU hMenu) {
    HMENU file = ::GetSubMenu(hMenu, 0);
    // Once New has been deleted the first item no longer matches, so later openings of the menu
    // return here and delete nothing more.
    if (!file || ::GetMenuItemID(file, 0) != ID_FILE_NEW) return;
    ::DeleteMenu(file, ID_FILE_NEW, MF_BYCOMMAND);
    ::DeleteMenu(file, 32771, MF_BYCOMMAND);
    ::DeleteMenu(file, 32772, MF_BYCOMMAND);
    // Removes whatever item has come to the top if it is greyed. For an emptied menu GetMenuState
    // returns -1, which also has this bit, and the delete then simply fails.
    if (::GetMenuState(file, 0, MF_BYPOSITION) & MF_GRAYED) ::DeleteMenu(file, 0, MF_BYPOSITION);
}

// This message also arrives for popup menus the frame owns, so both helpers check command ids
// before changing a menu.
void CMainFrame::OnInitMenu(CMenu* pMenu) {
    CFrameWnd::OnInitMenu(pMenu);
    HMENU menu = pMenu ? pMenu->m_hMenu : nullptr;
    if (!menu) return;
    RewriteHelpMenu(menu, AfxGetInstanceHandle());
    CKVSApp* app = KVSGetApp();
    if (app && app->m_nPresetStart) PruneFileMenu(menu);
}

void CMainFrame::ToggleBar(CControlBar& bar) {
    if (bar.m_hWnd) ShowControlBar(&bar, !bar.IsVisible(), FALSE);
}

void CMainFrame::OnToggleRulerBar() { ToggleBar(m_wndRulerBar); }
void CMainFrame::OnUpdateRulerBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndRulerBar.m_hWnd && m_wndRulerBar.IsVisible()); }
void CMainFrame::OnToggleStatusBar() { ToggleBar(m_wndStatusBar); }
void CMainFrame::OnUpdateStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndStatusBar.m_hWnd && m_wndStatusBar.IsVisible()); }
void CMainFrame::OnToggleToolPanel() { ToggleBar(m_wndToolPanel); }
void CMainFrame::OnUpdateToolPanel(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndToolPanel.m_hWnd && m_wndToolPanel.IsVisible()); }

void CMainFrame::OnUpdateHelpIndex(CCmdUI* pCmdUI) {
    CKVSApp* app = KVSGetApp();
    pCmdUI->Enable(!(app && app->m_bRestricted));
}

void CMainFrame::OnCompanionCommand(UINT nID) { qlcPalsExec(AfxGetInstanceHandle(), nID); }

// The size is in units of 1024 bytes. Audio is shown as hours, minutes, seconds and frames, at
// 2352 bytes a frame and 75 frames a second, with a part frame rounded up. For 600000 that is
// 614400000 bytes, or 261225 frames, shown as 0, 58, 3 and 0. A zero or negative size gives zero
// length.
CString CMainFrame::FormatProjectSize(int nFamily, int nSize) {
    CString text;
    if (nFamily == 3) {
        // In 64 bits: a large audio DVD project's bytes overflow an int.
        const long long bytes = (long long)nSize * 1024;
        const long long frames = bytes <= 0 ? 0 : (bytes + 2351) / 2352;
        text.Format(loadString(IDS_AUDIO_LENGTH), (int)(frames / 270000), (int)(frames / 4500 % 60),
                    (int)(frames / 75 % 60), (int)(frames % 75));
    } else {
        text.Format(loadString(IDS_PROJECT_SIZE), nSize);
    }
    return text;
}

void CMainFrame::OnUpdatePaneSize(CCmdUI* pCmdUI) {
    CKVSApp* app = KVSGetApp();
    pCmdUI->SetText(FormatProjectSize(app ? app->m_nProjectFamily : 0, m_nProjectSize));
}

// Writes the name straight into the pane without changing the application's chosen recorder, so
// the next OnUpdatePaneRecorder puts the chosen one's name back. If the lookup fails, the old text
// stays.
void CMainFrame::ShowRecorderName(int letter) {
    CStatusBar* bar = GetStatusBar();
    char name[300] = "";
    if (bar && bar->m_hWnd && SUCCEEDED(theDeviceList.GetDisplayName(letter, name, sizeof name)))
        bar->SetPaneText(1, name);
}

void CMainFrame::OnUpdatePaneRecorder(CCmdUI* pCmdUI) {
    CKVSApp* app = KVSGetApp();
    char name[300] = "";
    if (app && SUCCEEDED(theDeviceList.GetDisplayName(app->m_nRecorder, name, sizeof name))) pCmdUI->SetText(name);
}

LRESULT CMainFrame::OnProjectSize(WPARAM wParam, LPARAM lParam) {
    // Other values are ignored, leaving both the stored size and the document untouched.
    if (wParam < 1 || wParam > 3) return 0;
    // A project that changes after it was written is one to ask about again.
    if (m_nProjectSize != (int)lParam)
        if (CKVSDoc* doc = DYNAMIC_DOWNCAST(CKVSDoc, GetActiveDocument())) doc->ProjectChanged();
    m_nProjectSize = (int)lParam;
    return 0;
}

LRESULT CMainFrame::OnTaskDone(WPARAM, LPARAM) {
    CKVSApp* app = KVSGetApp();
    CTaskDoneDlg dlg(nullptr);
    // An open launcher takes precedence: the existing-disc case is looked at only when the
    // launcher is closed, so at most one of the two options is set.
    if (app && app->m_bLauncherOpen) dlg.m_bNoNewProject = TRUE;
    else if (app && app->m_bExistingDisc == 1) dlg.m_bNoKeep = TRUE;
    if (dlg.DoModal() != IDOK) return 0;
    // Sent, not posted, so the new-project command has run before this handler returns.
    // Cancelling, or any choice other than these two, leaves the project as it is.
    if (dlg.m_nChoice == IDC_TASK_NEW) SendMessage(WM_COMMAND, ID_FILE_NEW);
    else if (dlg.m_nChoice == IDC_TASK_EXIT) gfnCloseAfterTask(this);
    return 0;
}
