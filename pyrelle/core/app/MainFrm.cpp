#include "MainFrm.h"
#include "KVSApp.h"
#include "UIConfig.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {}

CMainFrame::~CMainFrame() {}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // A class of its own name, so that a second start finds this window.
    WNDCLASSA wc = {};
    HINSTANCE inst = AfxGetInstanceHandle();
    if (!GetClassInfoA(inst, KVS_MAIN_WND_CLASS, &wc)) {
        WNDCLASSA base = {};
        if (!GetClassInfoA(inst, cs.lpszClass, &base) && !GetClassInfoA(nullptr, cs.lpszClass, &base))
            return FALSE;
        wc = base;
        wc.hInstance = inst;
        wc.lpszClassName = KVS_MAIN_WND_CLASS;
        wc.hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(101));
        if (!RegisterClassA(&wc))
            return FALSE;
    }
    cs.lpszClass = KVS_MAIN_WND_CLASS;
    cs.style &= ~FWS_ADDTOTITLE;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    theUIConfig.SetLayoutWindows(m_hWnd, nullptr, nullptr, nullptr, nullptr);
    return 0;
}

void CMainFrame::OnClose()
{
    theUIConfig.Save();
    CFrameWnd::OnClose();
}

void CMainFrame::RestoreWindowLayout(int nCmdShow)
{
    WINDOWPLACEMENT wp = {};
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
        wp.showCmd = theUIConfig.m_nShowCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        break;
    }
    wp.flags = 0;
    ::SetWindowPlacement(m_hWnd, &wp);
}

void CMainFrame::OnUpdateFrameTitle(BOOL)
{
    char current[MAX_PATH] = {};
    ::GetWindowTextA(m_hWnd, current, MAX_PATH);
    if (lstrcmpA(current, AfxGetAppName()) != 0)
        ::SetWindowTextA(m_hWnd, AfxGetAppName());
}
