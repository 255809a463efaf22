/*
 * Carries the main window's placement, pane and bar state and the colours between the profile and
 * the screen. Load fills the fields and passes the window rectangle through FitMainWindow, so a
 * position from a screen that is no longer there is brought back. Save works differently for the
 * layout: it measures the live windows that SetLayoutWindows registered instead of writing the
 * placement fields, so it must run while those windows still exist and are shown.
 */
#include "UIConfig.h"
#include "KVSApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CUIConfig, CConfig)

CUIConfig theUIConfig;

namespace {
const char kUIConfig[] = "UIConfig";
const char kMainWindowUI[] = "MainWindowUI";
const char kVisible[] = "Visible";
// The order is shared with the indexes in Load and with the bars and loaded arrays in Save, so
// they must change together.
const char* const kBarSections[3] = {"StdToolPanel", "StatusBar", "RulerBar"};

BOOL isRestricted()
{
    CKVSApp* app = DYNAMIC_DOWNCAST(CKVSApp, AfxGetApp());
    return app && app->m_bRestricted;
}
}  // namespace

CUIConfig::CUIConfig()
    : m_nKVSVersion(0), m_nUIVersion(0), m_nShowCmd(SW_SHOWMAXIMIZED), m_nX(0), m_nY(0), m_nWidth(0), m_nHeight(0),
      m_nBwsX(0), m_nBwsY(0), m_nBwsWidth(0), m_nBwsHeight(0), m_bToolPanelVisible(TRUE), m_bStatusBarVisible(TRUE),
      m_bRulerBarVisible(TRUE), m_nColorDB(0), m_crCustomColor(kDefaultCustomColor), m_crCustomTxColor(0),
      m_bFastProgress(FALSE), m_hFrame(nullptr), m_hBrowserPane(nullptr), m_hToolPanel(nullptr), m_hStatusBar(nullptr),
      m_hRulerBar(nullptr)
{
}

void CUIConfig::SetLayoutWindows(HWND frame, HWND browserPane, HWND toolPanel, HWND statusBar, HWND rulerBar)
{
    m_hFrame = frame;
    m_hBrowserPane = browserPane;
    m_hToolPanel = toolPanel;
    m_hStatusBar = statusBar;
    m_hRulerBar = rulerBar;
}

BOOL CUIConfig::Load(const char* name)
{
    CConfig::Load(name);
    m_nKVSVersion = GetProfileInt(kUIConfig, "KVSVersion", 0);
    m_nUIVersion = GetProfileInt(kUIConfig, "UIVersion", 0);
    m_nColorDB = GetProfileInt(kUIConfig, "ColorDB", 0);
    // The stored colours count only with a nonzero ColorDB, which matches Save, where they are
    // written only in that case.
    if (m_nColorDB != 0) {
        m_crCustomColor = (COLORREF)GetProfileInt(kUIConfig, "CustomColor", kDefaultCustomColor);
        m_crCustomTxColor = (COLORREF)GetProfileInt(kUIConfig, "CustomTxColor", 0);
    } else {
        m_crCustomColor = kDefaultCustomColor;
        m_crCustomTxColor = 0;
    }
    m_bFastProgress = GetProfileInt(kUIConfig, "FastProgress", 0);

    m_nShowCmd = GetProfileInt(kMainWindowUI, "ShowCmd", isRestricted() ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
    int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    // Width and height are read before X and Y because the centred defaults use them: on a 1920
    // wide screen without stored values the width is 800 and X is (1920 - 800) / 2 = 560.
    m_nWidth = GetProfileInt(kMainWindowUI, "Width", screenWidth <= 800 ? screenWidth : 800);
    m_nHeight = GetProfileInt(kMainWindowUI, "Height", screenHeight <= 600 ? screenHeight : 600);
    m_nX = GetProfileInt(kMainWindowUI, "X", (screenWidth - m_nWidth) / 2);
    m_nY = GetProfileInt(kMainWindowUI, "Y", (screenHeight - m_nHeight) / 2);
    if (m_nX < 0)
        m_nX = 0;
    if (m_nY < 0)
        m_nY = 0;
    // The virtual screen spans the whole desktop, and its left or top is negative when a monitor
    // lies left of or above the primary: two of width 1920, the second at the left, give left
    // -1920 and right 1920.
    RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    FitMainWindow(screen);
    m_nBwsWidth = GetProfileInt(kMainWindowUI, "BwsWidth", 0);
    m_nBwsHeight = GetProfileInt(kMainWindowUI, "BwsHeight", 0);
    m_nBwsX = GetProfileInt(kMainWindowUI, "BwsX", 0);
    m_nBwsY = GetProfileInt(kMainWindowUI, "BwsY", 0);
    if (m_nBwsX < 0)
        m_nBwsX = 0;
    if (m_nBwsY < 0)
        m_nBwsY = 0;
    m_bToolPanelVisible = GetProfileInt(kBarSections[0], kVisible, 1);
    m_bStatusBarVisible = GetProfileInt(kBarSections[1], kVisible, 1);
    m_bRulerBarVisible = GetProfileInt(kBarSections[2], kVisible, 1);
    return TRUE;
}

BOOL CUIConfig::FitMainWindow(const RECT& screen)
{
    const int screenWidth = screen.right - screen.left, screenHeight = screen.bottom - screen.top;
    if (screenWidth <= 0 || screenHeight <= 0)
        return FALSE;
    BOOL changed = FALSE;
    if (m_nWidth > screenWidth) {
        m_nWidth = screenWidth;
        changed = TRUE;
    }
    if (m_nHeight > screenHeight) {
        m_nHeight = screenHeight;
        changed = TRUE;
    }
    // The caption must be on the screen, with enough of it to drag the
    // window by: its top edge inside, and a good part of its width.
    const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    // Horizontal overlap of window and screen, negative when they are apart. The casts are needed
    // because std::min and std::max want two arguments of one type. With X 1800 and width 800 on a
    // screen from 0 to 1920 it is 120, under the 160 required, so the window counts as off the
    // screen.
    const int visibleWidth = std::min(m_nX + m_nWidth, (int)screen.right) - std::max(m_nX, (int)screen.left);
    const BOOL tooSmall = m_nWidth < kMinWidth || m_nHeight < kMinHeight;
    const BOOL offScreen = m_nY < screen.top || m_nY > screen.bottom - captionHeight ||
                           visibleWidth < std::min(m_nWidth, (int)kMinWidth) / 2;
    if (tooSmall || offScreen) {
        // On a screen narrower than kMinWidth the new size is still too small, so each call
        // centres again and returns TRUE.
        m_nWidth = std::min(screenWidth, 800);
        m_nHeight = std::min(screenHeight, 600);
        m_nX = screen.left + (screenWidth - m_nWidth) / 2;
        m_nY = screen.top + (screenHeight - m_nHeight) / 2;
        changed = TRUE;
    }
    return changed;
}

BOOL CUIConfig::Save()
{
    BOOL result = TRUE;
    // The current UI version is written while m_nUIVersion keeps the one loaded. A failure here is
    // remembered but doesn't stop the rest.
    if (!WriteProfileInt(kUIConfig, "KVSVersion", m_nKVSVersion) ||
        !WriteProfileInt(kUIConfig, "UIVersion", kCurrentUIVersion))
        result = FALSE;
    if (m_nColorDB != 0 && WriteProfileInt(kUIConfig, "ColorDB", m_nColorDB)) {
        WriteProfileInt(kUIConfig, "CustomColor", (int)m_crCustomColor);
        WriteProfileInt(kUIConfig, "CustomTxColor", (int)m_crCustomTxColor);
    }
    WriteProfileInt(kUIConfig, "FastProgress", m_bFastProgress);

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (!m_hFrame || !GetWindowPlacement(m_hFrame, &wp))
        return result;
    // A minimised frame saves no placement, pane or bar values, so the profile keeps the earlier
    // ones.
    if (wp.showCmd == SW_SHOWMINIMIZED)
        return result;
    // For a maximised window this is the rectangle it returns to. It is in workspace coordinates,
    // which a taskbar at the top or left shifts, so a normal window is measured in screen
    // coordinates instead.
    RECT rc = wp.rcNormalPosition;
    if (wp.showCmd == SW_SHOWNORMAL)
        GetWindowRect(m_hFrame, &rc);
    if (!WriteProfileInt(kMainWindowUI, "ShowCmd", (int)wp.showCmd) ||
        !WriteProfileInt(kMainWindowUI, "X", rc.left) || !WriteProfileInt(kMainWindowUI, "Y", rc.top) ||
        !WriteProfileInt(kMainWindowUI, "Width", rc.right - rc.left) ||
        !WriteProfileInt(kMainWindowUI, "Height", rc.bottom - rc.top))
        return FALSE;
    if (m_hBrowserPane && IsWindow(m_hBrowserPane)) {
        RECT bws;
        GetWindowRect(m_hBrowserPane, &bws);
        if (!WriteProfileInt(kMainWindowUI, "BwsX", bws.left) || !WriteProfileInt(kMainWindowUI, "BwsY", bws.top) ||
            !WriteProfileInt(kMainWindowUI, "BwsWidth", bws.right - bws.left) ||
            !WriteProfileInt(kMainWindowUI, "BwsHeight", bws.bottom - bws.top))
            return FALSE;
    }
    HWND bars[3] = {m_hToolPanel, m_hStatusBar, m_hRulerBar};
    BOOL loaded[3] = {m_bToolPanelVisible, m_bStatusBarVisible, m_bRulerBarVisible};
    BOOL allWritten = TRUE;
    // IsWindowVisible also looks at the parents, so a bar inside a hidden frame is stored as
    // hidden. A failed write doesn't keep the remaining bars from being written.
    for (int i = 0; i < 3; ++i) {
        // A bar the frame has not made keeps its loaded setting.
        BOOL visible = bars[i] ? IsWindowVisible(bars[i]) : loaded[i];
        if (!WriteProfileInt(kBarSections[i], kVisible, visible))
            allWritten = FALSE;
    }
    return result && allWritten;
}
