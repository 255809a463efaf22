/*
 * Keeps a frame window that other starts can find by class name and that relays messages.
 * PreCreateWindow settles the class before the window exists, and OnCreate then strips the styles.
 * From there on, focus goes to the application's main window and device changes go to the
 * descendants.
 */
#include "MainFrm.h"
#include "ReplikonApp.h"

IMPLEMENT_DYNAMIC(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {}

CMainFrame::~CMainFrame() {}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The menu is destroyed here because the window, created without it, would not free it.
    if (cs.hMenu) {
        ::DestroyMenu(cs.hMenu);
        cs.hMenu = nullptr;
    }
    CFrameWnd::PreCreateWindow(cs);
    // The class carries the program's fixed name (not the title), so that a
    // second start can find this window by its class.
    HINSTANCE inst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, REPLIKON_INSTANCE_NAME, &wc)) {
        cs.lpszClass = REPLIKON_INSTANCE_NAME;
        return TRUE;
    }
    // First creation: the class MFC chose is copied under the fixed name. The second look, with a
    // null instance, covers system classes.
    if (cs.lpszName && (GetClassInfoA(inst, cs.lpszClass, &wc) || GetClassInfoA(nullptr, cs.lpszClass, &wc))) {
        wc.hInstance = inst;
        wc.lpszClassName = REPLIKON_INSTANCE_NAME;
        if (RegisterClassA(&wc))
            cs.lpszClass = REPLIKON_INSTANCE_NAME;
    }
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, WS_CLIPSIBLINGS);
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, WS_EX_WINDOWEDGE);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    return 0;
}

void CMainFrame::OnSetFocus(CWnd*)
{
    CWnd* main = AfxGetMainWnd();
    HWND wnd = main ? main->GetSafeHwnd() : nullptr;
    // The main window may be this frame itself; handing focus to itself would achieve nothing.
    if (!wnd || wnd == m_hWnd || !::IsWindow(wnd))
        return;
    if (::IsIconic(wnd))
        ::ShowWindow(wnd, SW_RESTORE);
    ::SetForegroundWindow(wnd);
    ::SetFocus(wnd);
}

BOOL CMainFrame::OnDeviceChange(UINT, DWORD_PTR)
{
    const MSG* msg = GetCurrentMessage();
    SendMessageToDescendants(WM_DEVICECHANGE, msg->wParam, msg->lParam, TRUE, TRUE);
    return (BOOL)Default();
}
