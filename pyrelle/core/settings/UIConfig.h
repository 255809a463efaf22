#pragma once
// Window and UI settings of the main window: placement, browser pane, bar
// visibility, colour set.  Sections "UIConfig", "MainWindowUI",
// "StdToolPanel", "StatusBar" and "RulerBar" of the profile.

#include "Config.h"

class CUIConfig : public CConfig {
    DECLARE_DYNAMIC(CUIConfig)
public:
    CUIConfig();

    BOOL Load(const char* name) override;
    // Placement and bar visibility are taken from the windows registered
    // with SetLayoutWindows; TRUE when every checked write succeeds.
    BOOL Save() override;

    // The main frame hands over its windows when it is created (any may be
    // NULL; a NULL frame saves only the "UIConfig" section, a NULL bar its
    // loaded visibility).
    void SetLayoutWindows(HWND frame, HWND browserPane, HWND toolPanel, HWND statusBar, HWND rulerBar);

    // Puts the main window's saved rectangle (m_nX, m_nY, m_nWidth,
    // m_nHeight) right for screen (the virtual screen's rectangle): one
    // smaller than kMinWidth x kMinHeight, or whose caption would not lie
    // on the screen, becomes the default size centred on the screen; one
    // larger than the screen shrinks to it.  Load calls it with the virtual
    // screen; a frame that opens on another monitor calls it with that
    // monitor's rectangle before it places itself.  TRUE when it changed
    // anything.
    BOOL FitMainWindow(const RECT& screen);
    enum { kMinWidth = 320, kMinHeight = 240 };

    // The program's current UI version, written by every save.
    enum { kCurrentUIVersion = 2 };
    enum { kDefaultCustomColor = 15261921 };  // 0xE8E0E1

    int m_nKVSVersion;
    int m_nUIVersion;
    int m_nShowCmd;
    int m_nX, m_nY;
    int m_nWidth, m_nHeight;
    int m_nBwsX, m_nBwsY;
    int m_nBwsWidth, m_nBwsHeight;
    BOOL m_bToolPanelVisible;
    BOOL m_bStatusBarVisible;
    BOOL m_bRulerBarVisible;
    int m_nColorDB;
    COLORREF m_crCustomColor;
    COLORREF m_crCustomTxColor;
    BOOL m_bFastProgress;

private:
    HWND m_hFrame, m_hBrowserPane, m_hToolPanel, m_hStatusBar, m_hRulerBar;
};

extern CUIConfig theUIConfig;
