// Frame windows: creation from resources, bar layout, command routing and
// the idle-time updates of title and layout.

#include "afx/CFrameWnd.h"
#include "afx/CControlBar.h"
#include "afx/CView.h"
#include "afx/CWinApp.h"
#include "AfxState.h"

// Runs a frame window around one leftover pane, usually a view, with control bars along its edges.
// LoadFrame or Create makes the window; WM_CREATE builds the view and lays it out, and
// InitialUpdateFrame activates and shows it. Commands go through OnCmdMsg to the active view, the
// frame and the application. Layout requests meet in RecalcLayout, either at once or through
// m_nIdleFlags on the idle message. The frame deletes itself after its window is gone, so it must
// live on the heap, and OnClose decides whether documents or just the frame close.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_MENUSELECT()
    // The menu handle comes from the message itself (see OnInitMenuPopup).
    AFX_MSG_ENTRY(WM_INITMENUPOPUP,
                  _afxThis->OnInitMenuPopup(nullptr, LOWORD(_afxCall.lParam), (BOOL)HIWORD(_afxCall.lParam));
                  return TRUE),
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_WM_HELPINFO()
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_hMenuDefault(nullptr), m_hAccelTable(nullptr), m_bAutoMenuEnable(TRUE), m_nIDHelp(0),
      m_pViewActive(nullptr), m_dwDockStyle(0), m_nIdleFlags(0), m_bInRecalcLayout(FALSE), m_nIDTracking(0) {}

CFrameWnd::~CFrameWnd() {}

// Supplies a window class only when the caller gave none; the icon comes from m_nIDHelp, which
// LoadFrame sets before creation.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) {
        HICON hIcon = nullptr;
        if (m_nIDHelp != 0) {
            LPCTSTR lpszIcon = MAKEINTRESOURCE(m_nIDHelp);
            hIcon = ::LoadIcon(AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON), lpszIcon);
        }
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1), hIcon);
    }
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        if (hMenu == nullptr) {
            // PostNcDestroy deletes this frame, so no member may be touched afterwards and the
            // caller must drop its pointer.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_hMenuDefault = hMenu;
    m_strTitle = lpszWindowName;
    // The frame styles (FWS_) live in the class-specific bits of the
    // window's style, where PreCreateWindow overrides may change them.
    BOOL bDefault = ::EqualRect(&rect, &rectDefault);
    // CW_USEDEFAULT is passed four times because the width taken from rectDefault would be 0 minus
    // CW_USEDEFAULT, not a default.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, bDefault ? CW_USEDEFAULT : rect.left,
                  bDefault ? CW_USEDEFAULT : rect.top, bDefault ? CW_USEDEFAULT : rect.right - rect.left,
                  bDefault ? CW_USEDEFAULT : rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu, pContext)) {
        if (hMenu != nullptr) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// One resource id names the title string, menu, icon and accelerator table. The menu and
// accelerators may be absent. After FALSE the frame may already have deleted itself.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    // Must come before Create, where PreCreateWindow uses it to find the icon.
    m_nIDHelp = nIDResource;
    CString strFull;
    strFull.LoadString(nIDResource);
    CString strTitle;
    AfxExtractSubString(strTitle, strFull, 0);
    LPCTSTR lpszMenu = MAKEINTRESOURCE(nIDResource);
    HINSTANCE hMenuInst = AfxFindResourceHandle(lpszMenu, RT_MENU);
    BOOL bHasMenu = ::FindResource(hMenuInst, lpszMenu, RT_MENU) != nullptr;
    if (!Create(nullptr, strTitle, dwDefaultStyle, rectDefault, pParentWnd, bHasMenu ? lpszMenu : nullptr, 0,
                pContext))
        return FALSE;
    LPCTSTR lpszAccel = MAKEINTRESOURCE(nIDResource);
    HINSTANCE hAccelInst = AfxFindResourceHandle(lpszAccel, RT_ACCELERATOR);
    if (::FindResource(hAccelInst, lpszAccel, RT_ACCELERATOR) != nullptr)
        m_hAccelTable = ::LoadAccelerators(hAccelInst, lpszAccel);
    // Without a context the children get their first update here; with one it is left to
    // InitialUpdateFrame.
    if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// Runs inside CreateEx; the context given to Create arrives in lpCreateParams. Returning -1 makes
// the system destroy the window and the creation fail.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    if (!OnCreateClient(lpcs, pContext)) return -1;
    // The view was made with an empty rectangle and gets its real size here.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    // The class must derive from CWnd; an object of another kind is deleted, and deleting null
    // does nothing.
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return nullptr;
    }
    CWnd* pView = static_cast<CWnd*>(pObject);
    // A view that fails to be made deletes itself (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    if (GetActiveView() == nullptr) {
        CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            // FALSE holds back the activation call, which follows below only after
            // WM_INITIALUPDATE has been sent to the view.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The main window uses the application's start-up show command once; setting it to -1
        // leaves later calls to ActivateFrame's own choice.
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
    }
    UNUSED(pDoc);
    OnUpdateFrameTitle(TRUE);
    RecalcLayout();
}

// -1 means choose: a hidden frame is shown normally, a minimized one is restored, and any other
// keeps its state. The frame is brought to the top in each case.
void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic()) nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // Set before the notifications, so code they run already sees the new view; the old view is
    // told first.
    m_pViewActive = pViewNew;
    if (bNotify) {
        if (pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
        if (pViewNew != nullptr) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    }
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view (and its document) first, then the frame, then the
    // application.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // A translated key has already been sent as a command, so TRUE keeps it from being dispatched
    // as well.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving bars can send sizing messages that lead back here; the flag stops the nested call.
    // Without a window there is nothing to lay out.
    if (m_bInRecalcLayout || m_hWnd == nullptr) return;
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~idleLayout;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout;
    if (lpRectClient != nullptr) layout.rect = *lpRectClient;
    else ::GetClientRect(m_hWnd, &layout.rect);
    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    layout.hDWP = nFlag == 0 ? ::BeginDeferWindowPos(8) : nullptr;
    HWND hWndLeftOver = nullptr;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        if (nIDC == nIDLeftOver) hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && CWnd::FromHandlePermanent(hWndChild) != nullptr)
            ::SendMessage(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }
    if (nFlag != 0) {
        // Only asked where the rest lies.
        if (lpRectParam != nullptr) *lpRectParam = layout.rect;
        return;
    }
    if (hWndLeftOver != nullptr) {
        const RECT& r = layout.rect;
        // DeferWindowPos may return a different handle, or null on failure, so its result replaces
        // the old one.
        layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, nullptr, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Built from m_strTitle each time, so repeated updates do not pile up. With frame App and
    // document Notes, FWS_PREFIXTITLE gives Notes - App, otherwise App - Notes.
    CString strTitle = m_strTitle;
    CDocument* pDoc = GetActiveDocument();
    DWORD dwStyle = GetStyle();
    if ((dwStyle & FWS_ADDTOTITLE) && bAddToTitle && pDoc != nullptr) {
        if (dwStyle & FWS_PREFIXTITLE) strTitle = pDoc->GetTitle() + " - " + m_strTitle;
        else strTitle = m_strTitle + " - " + pDoc->GetTitle();
    }
    CString strOld;
    GetWindowText(strOld);
    // Setting an unchanged title would redraw the caption for nothing.
    if (strOld != strTitle) SetWindowText(strTitle);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
    static const struct {
        UINT nID;
        DWORD dwAlign;
    } sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};
    // A frame dock style of 0 sets no limit, so the bar's own style decides alone.
    DWORD dwAllowed = pBar->m_dwDockStyle & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
    DWORD dwAlign = 0;
    // A known dock bar id fixes the side; any other id leaves dwAlign 0 and the choice to the
    // steps below.
    for (const auto& side : sides)
        if (side.nID == nDockBarID) dwAlign = side.dwAlign;
    if (dwAlign == 0) {
        // The side the bar already names, if allowed; else the first allowed.
        DWORD dwCurrent = pBar->m_dwStyle & CBRS_ALIGN_ANY;
        if (dwCurrent & dwAllowed) {
            for (const auto& side : sides)
                if (dwCurrent & side.dwAlign) {
                    dwAlign = side.dwAlign;
                    break;
                }
        } else {
            // Table order decides: a bar that names top but allows only left and right goes left.
            for (const auto& side : sides)
                if (dwAllowed & side.dwAlign) {
                    dwAlign = side.dwAlign;
                    break;
                }
        }
    }
    if (dwAlign == 0) dwAlign = CBRS_ALIGN_TOP;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | dwAlign;
    pBar->m_pDockSite = this;
    // A bar docked again must not enter the list twice.
    if (m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
    RecalcLayout();
}

// SW_SHOWNA shows the bar without activating it. With bDelay the layout waits, which spares work
// when several bars change.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (bDelay) DelayRecalcLayout();
    else RecalcLayout();
}

// Bars without a window are passed over, since their control id cannot be read; null means no
// match.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = (CControlBar*)m_listControlBars.GetNext(pos);
        if (pBar->m_hWnd != nullptr && (UINT)pBar->GetDlgCtrlID() == nID) return pBar;
    }
    return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
    if (m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
    POSITION pos = m_listControlBars.Find(pBar);
    if (pos != nullptr) m_listControlBars.RemoveAt(pos);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    CString strFull;
    strFull.LoadString(nID);
    AfxExtractSubString(rMessage, strFull, 0);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR);
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
        static_cast<CStatusBar*>(pBar)->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    CString str;
    GetMessageString(nID, str);
    SetMessageText(str);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) SetMessageText((LPCTSTR)lParam);
    else SetMessageText((UINT)wParam);
    return 0;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    // This pair of values reports that the menu has closed.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        m_nIDTracking = 0;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (!(nFlags & (MF_SEPARATOR | MF_POPUP)) && nItemID != 0 && nItemID < 0xF000) {
        // Ids from 0xF000 up are system commands such as SC_CLOSE, and a sub-menu reports its
        // index instead of an id, so neither gets here.
        m_nIDTracking = nItemID;
        SetMessageText(nItemID);
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_nIdleFlags & idleLayout) RecalcLayout();
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    m_nIdleFlags = 0;
    return 0;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar != nullptr) {
        pCmdUI->SetCheck(pBar->IsWindowVisible());
        return;
    }
    // No such bar: the application may still answer the command; else the
    // item would look alive and do nothing, so it is disabled.
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->OnCmdMsg(pCmdUI->m_nID, (int)CN_UPDATE_COMMAND_UI, pCmdUI, nullptr)) return;
    // With info passed, OnCmdMsg looks for a handler without running it. The frame is not asked,
    // since its own map lists OnBarCheck for these ids and would answer for a missing bar too.
    AFX_CMDHANDLERINFO info = {nullptr};
    CView* pView = GetActiveView();
    BOOL bHandler = (pView != nullptr && pView->OnCmdMsg(pCmdUI->m_nID, CN_COMMAND, pCmdUI, &info)) ||
                    (pApp != nullptr && pApp->OnCmdMsg(pCmdUI->m_nID, CN_COMMAND, pCmdUI, &info));
    pCmdUI->Enable(bHandler);
}

BOOL CFrameWnd::OnHelpInfo(HELPINFO*) {
    // F1 anywhere in a top-level frame asks the main window for help, as
    // the Help command does; with Shift, Ctrl or Alt it stays a key.
    CWnd* pMainWnd = AfxGetMainWnd();
    // GetKeyState is negative while a key is down, so three results of 0 or more mean no modifier.
    if (!(GetStyle() & WS_CHILD) && pMainWnd != nullptr && ::GetKeyState(VK_SHIFT) >= 0 &&
        ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
        pMainWnd->SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    }
    return (BOOL)Default();
}

// Toggles the bar. FALSE, when the bar does not exist, lets the command travel on to the
// application.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr) return FALSE;
    ShowControlBar(pBar, !pBar->IsWindowVisible(), FALSE);
    return TRUE;
}

// The message map passes a null menu pointer, so the handle is taken from the current message's
// wParam.
void CFrameWnd::OnInitMenuPopup(CMenu*, UINT, BOOL bSysMenu) {
    if (bSysMenu) return;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg->message != WM_INITMENUPOPUP) return;
    HMENU hMenu = (HMENU)pMsg->wParam;
    CCmdUI state;
    state.m_hMenu = hMenu;
    state.m_nIndexMax = (UINT)::GetMenuItemCount(hMenu);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = ::GetMenuItemID(hMenu, (int)state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;  // separators and sub-menus
        // Items without a handler are disabled only when m_bAutoMenuEnable is set and the id lies
        // below 0xF000.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
}

// The active document is asked first and can stop the close. The main window then closes all
// documents, the last frame of an auto-deleting document closes through it, and any other frame
// just destroys its window.
void CFrameWnd::OnClose() {
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // With no active document nothing has been asked yet, so the application checks them all.
        if (pDocument == nullptr && !pApp->SaveAllModified()) return;
        // Closing the documents may destroy this frame.
        HWND hWnd = m_hWnd;
        pApp->CloseAllDocuments(FALSE);
        // Tests the saved handle rather than m_hWnd, because this object may already be deleted.
        if (!::IsWindow(hWnd)) return;
    } else if (pDocument != nullptr && pDocument->m_bAutoDelete) {
        // The last frame of a document closes the document (and so itself).
        BOOL bOtherFrame = FALSE;
        for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) bOtherFrame = TRUE;
        }
        if (!bOtherFrame) {
            // Closing the document takes this frame with it, so nothing may follow but the return.
            pDocument->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // The list only refers to the bars; emptying it deletes none.
    m_listControlBars.RemoveAll();
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr) m_pViewActive->SetFocus();
    else CWnd::OnSetFocus(pOldWnd);
}
