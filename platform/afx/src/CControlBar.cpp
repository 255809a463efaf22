// Control bars: layout at a side of the frame and idle-time command UI.

#include "afx/CControlBar.h"
#include "AfxState.h"
#include <vector>

// Places bars along the sides of a frame, refreshes their command state and passes their controls'
// messages on to the frame. On WM_SIZEPARENT a bar cuts its strip from a rectangle shared with the
// other bars, so the order in which bars get the message decides who lies outermost. AttachToFrame
// registers the bar with its frame, and OnDestroy takes it off again. CDialogBar builds its window
// from a dialog template, while CStatusBar keeps its panes in m_panes and copies them to the
// control through UpdateParts.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_bAutoDelete(FALSE), m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(nullptr), m_nCount(0), m_cxLeftBorder(0),
      m_cxRightBorder(0), m_cyTopBorder(0), m_cyBottomBorder(0) {}

CControlBar::~CControlBar() {
    // The frame object is used here even if its window is gone, so it must still exist whenever
    // m_pDockSite is set.
    if (m_pDockSite != nullptr && ::IsWindow(m_pDockSite->GetSafeHwnd())) m_pDockSite->RemoveControlBar(this);
}

void CControlBar::AttachToFrame(CWnd* pParentWnd, DWORD dwStyle) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // Under a parent that is not a frame, m_pDockSite is not set, and messages and updates fall
    // back to GetOwner and GetParentFrame.
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
    if (pFrame != nullptr) {
        m_pDockSite = pFrame;
        pFrame->AddControlBar(this);
    }
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // Repaints only; a new side takes effect when the frame next sends WM_SIZEPARENT.
    if (m_hWnd != nullptr) Invalidate();
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

// Shrinks the caller's rectangle in place: borders of 2, 1, 2, 1 turn 100 x 30 into 96 x 28.
void CControlBar::CalcInsideRect(CRect& rect, BOOL) const {
    rect.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = m_sizeDefault;
    // 32767 stands for as long as possible; OnSizeParent cuts it down to the space available.
    if (bStretch && bHorz) size.cx = 32767;
    if (bStretch && !bHorz) size.cy = 32767;
    return size;
}

// The requested length is ignored here; a bar that can wrap or resize has to override this.
CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    DWORD dwAlign = m_dwStyle & CBRS_ALIGN_ANY;
    // A hidden bar, or one without a side, takes no space and leaves the rectangle to the others.
    if (!(GetStyle() & WS_VISIBLE) || dwAlign == 0) return 0;
    BOOL bHorz = (dwAlign & CBRS_ORIENT_HORZ) != 0;
    CSize size;
    if (m_dwStyle & CBRS_SIZE_DYNAMIC)
        size = CalcDynamicLayout(-1, (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK) |
                                         (lpLayout->bStretch ? LM_STRETCH : 0));
    else
        size = CalcFixedLayout(lpLayout->bStretch, bHorz);
    CRect rect(lpLayout->rect);
    CSize avail = rect.Size();
    // Without this clamp a bar larger than the frame would push the remaining rectangle's edges
    // past each other.
    if (size.cx > avail.cx) size.cx = avail.cx;
    if (size.cy > avail.cy) size.cy = avail.cy;
    // Example: in a free area of 800 x 600 a stretched top bar 30 high asks for 32767 x 30 and is
    // cut to 800 x 30. It gets rows 0 to 30, and the next bar starts with top = 30.
    if (dwAlign & CBRS_ALIGN_TOP) {
        rect.bottom = rect.top + size.cy;
        lpLayout->rect.top += size.cy;
    } else if (dwAlign & CBRS_ALIGN_BOTTOM) {
        rect.top = rect.bottom - size.cy;
        lpLayout->rect.bottom -= size.cy;
    } else if (dwAlign & CBRS_ALIGN_LEFT) {
        rect.right = rect.left + size.cx;
        lpLayout->rect.left += size.cx;
    } else {
        rect.left = rect.right - size.cx;
        lpLayout->rect.right -= size.cx;
    }
    // A bar that does not stretch keeps its own length, though the strip was taken off across the
    // whole side. A 200 wide bar in an 800 wide frame still uses up the full row.
    if (bHorz) rect.right = rect.left + size.cx;
    else rect.bottom = rect.top + size.cy;
    // With a null handle the pass only measures: the rectangle shrinks but no window moves.
    // DeferWindowPos may return a different handle, so it is stored for the next bar.
    if (lpLayout->hDWP != nullptr)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                          rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // A hidden bar skips the work, so its state can be out of date until the first idle pass after
    // it is shown.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CFrameWnd* pTarget = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    if (pTarget != nullptr) OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

void CControlBar::OnDestroy() {
    // Done before the base handler, while the window still exists, so the frame stops counting on
    // this bar.
    if (m_pDockSite != nullptr) m_pDockSite->RemoveControlBar(this);
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
    // Nothing may touch the object after this. Bars with m_bAutoDelete set must be allocated with
    // new.
    if (m_bAutoDelete) delete this;
}

// Messages from controls on the bar go to its own message map first, then to the frame or owner,
// and to the default procedure if there is neither. That is how a button on the bar reaches the
// frame's command handlers.
LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT lResult = 0;
        if (OnWndMsg(message, wParam, lParam, &lResult)) return lResult;
        CWnd* pOwner = m_pDockSite != nullptr ? (CWnd*)m_pDockSite : GetOwner();
        if (pOwner != nullptr && pOwner->m_hWnd != nullptr) return pOwner->SendMessage(message, wParam, lParam);
        return DefWindowProc(message, wParam, lParam);
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Dialog bar.

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() {}
CDialogBar::~CDialogBar() {}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    LPCDLGTEMPLATE lpTemplate = hTemplate ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : nullptr;
    if (lpTemplate == nullptr) return FALSE;
    // The hook ties the new window to this object during creation, so messages sent before the
    // call returns already arrive here. It has to be removed straight after, whether or not
    // creation worked.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        // The hook may have attached a window that then failed to finish; detaching keeps the
        // object from holding a dead handle.
        if (m_hWnd != nullptr) Detach();
        return FALSE;
    }
    // A dialog template gives the dialog window no control ID of its own, so it is set here.
    SetDlgCtrlID((int)nID);
    CRect rect;
    GetWindowRect(&rect);
    // The size laid out in the template becomes the bar's natural size for CalcFixedLayout.
    m_sizeDefault = rect.Size();
    AttachToFrame(pParentWnd, nStyle);
    // Shows the bar without activating it, so the frame keeps the focus.
    if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// Status bar.

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {
// Updates one pane of a status bar from its owner's handlers.
class CStatusCmdUI : public CCmdUI {
public:
    // Must be set before DoUpdate; the overrides use it with m_nIndex to find the pane.
    CStatusBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override {
        // Keeps the rule of the base Enable that the flag records a decision by the handler.
        m_bEnableChanged = TRUE;
        UINT nStyle = m_pBar->GetPaneStyle((int)m_nIndex);
        nStyle = bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED);
        m_pBar->SetPaneStyle((int)m_nIndex, nStyle);
    }
    void SetCheck(int nCheck) override {
        UINT nStyle = m_pBar->GetPaneStyle((int)m_nIndex);
        // A pane has no check mark, so a raised border stands for the checked state.
        nStyle = nCheck ? (nStyle | SBPS_POPOUT) : (nStyle & ~SBPS_POPOUT);
        m_pBar->SetPaneStyle((int)m_nIndex, nStyle);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText((int)m_nIndex, lpszText); }
};

const int nPaneMargin = 8;  // borders and padding around a pane's text
}  // namespace

CStatusBar::CStatusBar() {}
CStatusBar::~CStatusBar() {}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The bar styles are the library's own; the control gets the rest.
    DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER;
    if (!CWnd::Create(STATUSCLASSNAME, nullptr, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // The control sized itself to its font; keep that height and take over
    // its placement.
    CRect rect;
    GetWindowRect(&rect);
    // The fallback of 20 keeps the bar visible if the control reports no height.
    m_sizeDefault = CSize(rect.Width(), rect.Height() > 0 ? rect.Height() : 20);
    // Added only after measuring: set at creation, it would have kept the control at the empty
    // rectangle it was given.
    ModifyStyle(0, CCS_NORESIZE);
    AttachToFrame(pParentWnd, dwStyle);
    return TRUE;
}

// Replaces the existing panes. An ID serves both as the string to load and as the command whose
// update handler drives the pane; a null array makes separators throughout.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.RemoveAll();
    CClientDC dc(this);
    // Widths must be measured in the control's own font, not in the default font of a fresh DC.
    // The old font is put back before the DC is released.
    HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, (HGDIOBJ)SendMessage(WM_GETFONT));
    for (int i = 0; i < nIDCount; i++) {
        AFX_STATUSPANE pane;
        pane.nID = lpIDArray != nullptr ? lpIDArray[i] : ID_SEPARATOR;
        pane.nStyle = SBPS_NORMAL;
        pane.cxText = 0;
        if (pane.nID != ID_SEPARATOR) {
            pane.strText.LoadString(pane.nID);
            pane.cxText = dc.GetTextExtent(pane.strText).cx;
        } else if (i == 0) {
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.Add(pane);
    }
    ::SelectObject(dc.m_hDC, hOldFont);
    m_nCount = nIDCount;
    UpdateParts();
    return TRUE;
}

// Sends pane positions, borders and texts to the control, so it has to run after any change to
// width or style and after a resize.
void CStatusBar::UpdateParts() {
    if (m_hWnd == nullptr) return;
    int nCount = (int)m_panes.GetSize();
    if (nCount == 0) return;
    CRect rect;
    GetClientRect(&rect);
    int cxFixed = 0;
    int nStretch = -1;
    for (int i = 0; i < nCount; i++) {
        // Just the first stretch pane gets the spare width; further ones count as fixed.
        if ((m_panes[i].nStyle & SBPS_STRETCH) && nStretch < 0) nStretch = i;
        else cxFixed += m_panes[i].cxText + nPaneMargin;
    }
    int cxStretch = rect.Width() - cxFixed;
    // In a narrow window the stretch pane drops to zero and the fixed panes run off the right
    // side.
    if (cxStretch < 0) cxStretch = 0;
    std::vector<int> edges((size_t)nCount);
    int x = 0;
    for (int i = 0; i < nCount; i++) {
        // The control wants right edges, not widths. With a client width of 400 and texts of 0
        // (stretch), 42 and 42, the fixed part is 100, the stretch pane gets 300, and the edges
        // are 300, 350 and 400.
        x += (i == nStretch) ? cxStretch : m_panes[i].cxText + nPaneMargin;
        edges[(size_t)i] = x;
    }
    if (nStretch < 0) edges[(size_t)nCount - 1] = -1;  // the last pane runs to the end
    SendMessage(SB_SETPARTS, (WPARAM)nCount, (LPARAM)edges.data());
    for (int i = 0; i < nCount; i++) {
        const AFX_STATUSPANE& pane = m_panes[i];
        UINT nFlags = pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
        // A disabled pane shows blank, but its text stays in strText and returns when it is
        // enabled.
        LPCTSTR lpszText = (pane.nStyle & SBPS_DISABLED) ? "" : (LPCTSTR)pane.strText;
        ::SendMessage(m_hWnd, SB_SETTEXT, (WPARAM)(i | nFlags), (LPARAM)lpszText);
    }
}

// Returns the first match, or -1, which must not be passed on to the unchecked accessors below.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < (int)m_panes.GetSize(); i++)
        if (m_panes[i].nID == nIDFind) return i;
    return -1;
}

// As in GetPaneText, GetPaneInfo and GetPaneStyle, nIndex must be a valid pane index; there is no
// range check here.
UINT CStatusBar::GetItemID(int nIndex) const { return m_panes[nIndex].nID; }

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SendMessage(m_hWnd, SB_GETRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = m_panes[nIndex].strText; }

CString CStatusBar::GetPaneText(int nIndex) const { return m_panes[nIndex].strText; }

// Null counts as empty text. With bUpdate FALSE the text is only stored and shows when UpdateParts
// next runs.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= (int)m_panes.GetSize()) return FALSE;
    AFX_STATUSPANE& pane = m_panes[nIndex];
    CString strNew = lpszNewText != nullptr ? lpszNewText : "";
    // Idle updates often set the same text again; stopping here avoids a needless redraw.
    if (pane.strText == strNew) return TRUE;
    pane.strText = strNew;
    if (bUpdate && m_hWnd != nullptr) {
        // The drawing flags share wParam with the pane index, which occupies the low byte.
        UINT nFlags = pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
        LPCTSTR lpszText = (pane.nStyle & SBPS_DISABLED) ? "" : (LPCTSTR)pane.strText;
        ::SendMessage(m_hWnd, SB_SETTEXT, (WPARAM)(nIndex | nFlags), (LPARAM)lpszText);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    nID = m_panes[nIndex].nID;
    nStyle = m_panes[nIndex].nStyle;
    cxWidth = m_panes[nIndex].cxText;
}

// cxWidth is the text width alone, as UpdateParts adds nPaneMargin. The pane's text is kept.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    AFX_STATUSPANE& pane = m_panes[nIndex];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth;
    UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const { return m_panes[nIndex].nStyle; }

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    // Idle updates come through here for each pane with a handler, and UpdateParts resends the
    // whole bar, so unchanged styles must stop early.
    if (m_panes[nIndex].nStyle == nStyle) return;
    m_panes[nIndex].nStyle = nStyle;
    UpdateParts();
}

// The height stays as measured at creation whatever the orientation; only the width can stretch.
CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL) {
    return CSize(bStretch ? 32767 : m_sizeDefault.cx, m_sizeDefault.cy);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.GetSize();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[(int)state.m_nIndex].nID;
        // FALSE leaves a pane without an update handler as it is instead of blanking it.
        state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // The spare width depends on the client width, so the edges are worked out again after each
    // resize.
    UpdateParts();
}

// Text set on the window goes to the first pane, which keeps m_panes and the control in step.
// Before there are panes the control handles the message itself.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    if (m_panes.GetSize() == 0) return Default();
    return SetPaneText(0, (LPCTSTR)lParam);
}
