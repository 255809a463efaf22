/*
 * Runs a docking bar of skinned buttons whose order, commands and image cells come from a single
 * table, kSlots. WM_INITIALUPDATE does the real setup once: it loads the bitmaps, measures the
 * dialog template, attaches the controls and places them. The sizing, erasing and repainting code
 * then relies on the button area measured there, to which room for the logo is added. Tool tips
 * are created by a separate call once the child windows exist. The command update pass keeps the
 * source-browser toggle and one further button in step with the program's state.
 */
#include "ToolPanel.h"
#include "KVSApp.h"
#include "MainFrm.h"
#include "frame_ids.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CToolPanel, CDialogBar)

BEGIN_MESSAGE_MAP(CToolPanel, CDialogBar)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_WINDOWPOSCHANGING()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// A COLORREF holds blue, green, red from the high byte down: this is red 0xE0, green 0xDF, blue
// 0xE3.
const COLORREF kBrushColour = 0xE3DFE0;
const char kToolbarImage[] = "IGNITA\\Toolbar.png";
const char kToolbarMask[] = "IGNITA\\Toolbar-M.png";
const char kSeparatorImage[] = "IGNITA\\Separator.png";
const char kSeparatorMask[] = "IGNITA\\Separator-M.png";
// Counts buttons only, without separators, as m_buttons does; it must follow any reordering of
// kSlots.
const int kBrowserButton = 3;  // index of the source-browser toggle

// The panel from left to right: a button (its command and cell) or a
// separator (cell -1).
struct Slot {
    UINT id;
    // Left edge in pixels of a 32-pixel cell in the toolbar image.
    int cellX;
};
// DoDataExchange and LayoutButtons both walk this table with the same counters, so a control has
// the same array index in both. The member arrays must hold as many buttons and separators as are
// listed here.
const Slot kSlots[] = {
    {57600, 0},    {ID_PROJECT_ADD_FILES, 32}, {ID_PROJECT_ADD_FOLDER, 64}, {ID_VIEW_SOURCE_BROWSER, 96},
    {ID_PROJECT_BURN, 128}, {ID_DISC_ERASE, 160}, {ID_EDIT_DELETE_ITEMS, 192}, {IDC_TOOL_SEPARATOR1, -1},
    {32858, 288},  {32859, 320}, {IDC_TOOL_SEPARATOR2, -1}, {ID_DISC_INFO, 224}, {57667, 256},
};

}  // namespace

CToolPanel::CToolPanel()
    : m_hBrush(::CreateSolidBrush(kBrushColour)), m_hBackground(nullptr), m_hLogo(nullptr), m_bLaidOut(FALSE),
      m_cxButtons(0), m_cyButtons(0), m_szTip{} {
    // Stands until OnInitialUpdate measures the template, and stays in use if no template is
    // found.
    m_sizeDefault = CSize(600, 44);
}

CToolPanel::~CToolPanel() {
    if (m_hBrush) ::DeleteObject(m_hBrush);
    if (m_hBackground) ::DeleteObject(m_hBackground);
    if (m_hLogo) ::DeleteObject(m_hLogo);
}

void CToolPanel::DoDataExchange(CDataExchange* pDX) {
    int button = 0, separator = 0;
    for (const Slot& slot : kSlots) {
        if (slot.cellX < 0) DDX_Control(pDX, (int)slot.id, m_separators[separator++]);
        else DDX_Control(pDX, (int)slot.id, m_buttons[button++]);
    }
}

LRESULT CToolPanel::OnInitialUpdate(WPARAM, LPARAM) {
    // The message may come again; the layout is done only once.
    if (m_bLaidOut) return 0;
    m_bLaidOut = TRUE;
    if (m_hBrush) ::DeleteObject(m_hBrush);
    m_hBrush = ::CreateSolidBrush(kBrushColour);
    if (m_hBackground) ::DeleteObject(m_hBackground);
    if (m_hLogo) ::DeleteObject(m_hLogo);
    m_hBackground = gfnLoadBitmap((LPCTSTR) nullptr, "IGNITA\\ToolBg.png");
    m_hLogo = gfnLoadBitmap((LPCTSTR) nullptr, "IGNITA\\Logo.png");

    // The template's size in pixels is the room of the buttons.
    HINSTANCE res = AfxFindResourceHandle(MAKEINTRESOURCE(IDD_TOOL_PANEL), RT_DIALOG);
    HRSRC found = ::FindResourceA(res, MAKEINTRESOURCE(IDD_TOOL_PANEL), RT_DIALOG);
    HGLOBAL loaded = found ? ::LoadResource(res, found) : nullptr;
    const DLGTEMPLATE* tpl = loaded ? (const DLGTEMPLATE*)::LockResource(loaded) : nullptr;
    if (tpl) {
        // DIALOGEX templates carry the size at bytes 22 and 24, plain ones
        // at 14 and 16.
        const WORD* words = (const WORD*)tpl;
        // An extended template begins with version 1 and the signature 0xFFFF.
        const bool ex = words[0] == 1 && words[1] == 0xFFFF;
        const short cx = ex ? *(const short*)((const BYTE*)tpl + 22) : tpl->cx;
        const short cy = ex ? *(const short*)((const BYTE*)tpl + 24) : tpl->cy;
        // The template gives dialog units, which MapDialogRect turns into pixels for this dialog's
        // font.
        RECT rc = {0, 0, cx, cy};
        ::MapDialogRect(m_hWnd, &rc);
        m_sizeDefault = CSize(rc.right + 40, 42);
    }
    // Taken before the logo's room is added, so m_cxButtons covers the buttons alone.
    m_cxButtons = m_sizeDefault.cx;
    m_cyButtons = m_sizeDefault.cy;
    m_sizeDefault.cx += kLogoRoom;

    // Attaches the controls to m_buttons and m_separators, which LayoutButtons needs.
    UpdateData(FALSE);
    LayoutButtons();
    return 0;
}

void CToolPanel::LayoutButtons() {
    CKVSApp* app = KVSGetApp();
    const BOOL preset = app && app->m_nPresetStart != 0;
    const BOOL restricted = app && app->m_bRestricted;
    // The first button's place; each button moves it 40 pixels and each separator 10. In a normal
    // start the seventh button is at 248, the separator at 288 and the next button at 298.
    CRect rc(8, 5, 40, 37);
    int button = 0, separator = 0;
    for (const Slot& slot : kSlots) {
        if (slot.cellX < 0) {
            CuStaticEx& sep = m_separators[separator++];
            sep.fnInit(0);
            sep.SetWindowPos(nullptr, rc.left, 5, 2, 32, SWP_NOZORDER | SWP_NOACTIVATE);
            sep.fnSetImageFile(kSeparatorImage, kSeparatorMask, 0, 0, 0, 0, 0, 0);
            rc.OffsetRect(10, 0);
            continue;
        }
        CuButtonEx& btn = m_buttons[button];
        if (slot.id == 57600 && preset) {
            btn.ShowWindow(SW_HIDE);
            // The index still advances, to stay in step with the table, but rc does not, so the
            // later buttons close the gap.
            ++button;
            continue;
        }
        btn.fnInit(0);
        btn.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (button == kBrowserButton) btn.SetButtonStyle(BS_AUTOCHECKBOX);
        btn.fnSetMainBitmapFile(kToolbarImage, kToolbarMask, slot.cellX, 0, 32, 32, 0);
        // This is the last slot, so hiding it moves no other button.
        if (slot.id == 57667 && restricted) btn.ShowWindow(SW_HIDE);
        rc.OffsetRect(40, 0);
        ++button;
    }
}

void CToolPanel::CreateToolTips() {
    m_toolTip.fnCreate(this);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != m_toolTip.m_hWnd) m_toolTip.fnAddTool(m_hWnd, child);
    m_toolTip.Activate(TRUE);
}

CSize CToolPanel::CalcDynamicLayout(int nLength, DWORD nMode) {
    const int minimum = m_cxButtons + kLogoRoom;
    int width = m_sizeDefault.cx;
    // With LM_LENGTHY nLength is a height, so it is ignored here. A width below the minimum is
    // raised to it; -1 keeps the remembered width.
    if (nLength > 0 && !(nMode & LM_LENGTHY)) width = nLength > minimum ? nLength : minimum;
    if (nMode & LM_HORZDOCK) {
        CFrameWnd* frame = GetParentFrame();
        if (frame && frame == CMainFrame::GetMainFrame()) {
            CRect client;
            ::GetClientRect(frame->m_hWnd, &client);
            width = client.Width() > minimum ? client.Width() : minimum;
        }
    } else {
        // Only a width that is not for horizontal docking is remembered, so stretching across the
        // main frame does not alter it.
        m_sizeDefault.cx = width;
    }
    return CSize(width, m_sizeDefault.cy);
}

BOOL CToolPanel::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    if (!m_hBackground || !gfnFillRectWith9CellsBitmap(pDC->m_hDC, &client, m_hBackground, SRCCOPY, 0, 0, 0, 0))
        return (BOOL)Default();
    SIZE logo = {};
    // The logo ends 11 pixels from the right edge and starts 14 below the top of a centred
    // 42-pixel band: at a client height of 62 its top is 10 + 14 = 24.
    if (m_hLogo && gfnGetBitmapSize(m_hLogo, logo))
        gfnBitblt(pDC->m_hDC, client.right - 11 - logo.cx, client.top + (client.Height() - 42) / 2 + 14, logo.cx,
                  logo.cy, m_hLogo, 0, 0);
    return TRUE;
}

HBRUSH CToolPanel::OnCtlColor(CDC*, CWnd*, UINT) { return m_hBrush; }

void CToolPanel::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
    CDialogBar::OnWindowPosChanging(lpwndpos);
    if (lpwndpos->flags & SWP_NOSIZE) return;
    CRect old;
    // The window still has its old size here; lpwndpos holds the new one. Shrinking from 900 to
    // 700 repaints up to 900.
    GetClientRect(&old);
    if (lpwndpos->cx > m_cxButtons && m_hWnd) {
        // The logo sits at the right edge: repaint where it was and will be.
        CRect strip(m_cxButtons, 0, old.right > lpwndpos->cx ? old.right : lpwndpos->cx, lpwndpos->cy);
        InvalidateRect(&strip, TRUE);
    }
}

BOOL CToolPanel::ExtractTipText(LPCTSTR lpszString, LPTSTR out, int size) {
    if (!out || size <= 0) return FALSE;
    // Cleared first, so a FALSE return for a null string still leaves an empty text.
    out[0] = 0;
    if (!lpszString) return FALSE;
    while (*lpszString == '\n') ++lpszString;
    int n = 0;
    // Stops at the next line break or when the buffer is full: with size 5, "Burning" becomes
    // "Burn".
    while (lpszString[n] && lpszString[n] != '\n' && n < size - 1) {
        out[n] = lpszString[n];
        ++n;
    }
    out[n] = 0;
    return n > 0;
}

BOOL CToolPanel::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    NMTTDISPINFOA* info = (NMTTDISPINFOA*)pNMHDR;
    UINT id = (UINT)pNMHDR->idFrom;
    // With this flag idFrom is a window handle, not a control id.
    if (info->uFlags & TTF_IDISHWND) id = (UINT)::GetDlgCtrlID((HWND)pNMHDR->idFrom);
    char text[520] = "";
    ::LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
    // The tip text is read after this handler returns, so it must live in a member, not in a local
    // buffer.
    ExtractTipText(text, m_szTip, sizeof m_szTip);
    info->lpszText = m_szTip;
    info->hinst = nullptr;
    *pResult = 0;
    return TRUE;
}

BOOL CToolPanel::PreTranslateMessage(MSG* pMsg) {
    if (!m_hWnd) return FALSE;
    if (m_toolTip.m_hWnd) {
        if (pMsg->message == WM_MOUSEMOVE) gfnToolTipRelayEvent(m_toolTip.m_hWnd, pMsg);
        if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) {
            // Refresh the tip at once after a click, without the usual
            // reshow delay, and put the delay back.
            m_toolTip.m_bRefreshing = TRUE;
            m_toolTip.m_bHideTip = TRUE;
            // Saved before it is overwritten, so the control's own setting can be restored below.
            const int delay = m_toolTip.GetDelayTime(TTDT_RESHOW);
            m_toolTip.SetDelayTime(TTDT_RESHOW, 1);
            m_toolTip.Activate(TRUE);
            m_toolTip.Update();
            m_toolTip.SetDelayTime(TTDT_RESHOW, delay);
            m_toolTip.m_bRefreshing = FALSE;
            m_toolTip.m_bHideTip = FALSE;
        }
    }
    return CDialogBar::PreTranslateMessage(pMsg);
}

void CToolPanel::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // The base class goes first, so the states set by the two calls below are the ones that last.
    CDialogBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    UpdateBrowserCheck();
    UpdateRipButton();
}

void CToolPanel::UpdateBrowserCheck() {
    CuButtonEx& btn = m_buttons[kBrowserButton];
    if (!btn.m_hWnd) return;
    CWnd* browser = CMainFrame::GetSourceBrowser();
    const int check = (browser && ::IsWindow(browser->m_hWnd) && browser->IsWindowVisible()) ? 1 : 0;
    // This runs repeatedly, so the button is touched only when its state differs.
    if (btn.GetCheck() != check) btn.SetCheck(check);
}

void CToolPanel::UpdateRipButton() {
    CWnd* rip = GetDlgItem(32859);
    CKVSApp* app = KVSGetApp();
    if (rip && app) rip->EnableWindow(app->m_bExistingDisc != 1);
}
