// The kit's option page.

#include "skinctl/CuOptionPage.h"

#include "afx/CDC.h"

#include <string.h>

#include <vector>

IMPLEMENT_DYNAMIC(CuOptionPage, CDialog)

BEGIN_MESSAGE_MAP(CuOptionPage, CDialog)
END_MESSAGE_MAP()

namespace {

// The template of a resource library as a child window's template: the
// page lives inside its host, whatever style the template was drawn with.
bool loadChildTemplate(HINSTANCE hResource, UINT nID, std::vector<BYTE>* out) {
    HRSRC hRes = ::FindResource(hResource, MAKEINTRESOURCE(nID), RT_DIALOG);
    HGLOBAL hGlobal = hRes ? ::LoadResource(hResource, hRes) : nullptr;
    const BYTE* p = hGlobal ? (const BYTE*)::LockResource(hGlobal) : nullptr;
    const DWORD size = hRes ? ::SizeofResource(hResource, hRes) : 0;
    // A block smaller than a DLGTEMPLATE has no complete header to patch. The same test covers a
    // resource that was not found, where p is null.
    if (p == nullptr || size < sizeof(DLGTEMPLATE)) return false;
    // Resource memory is read-only, so the style is changed in a copy.
    out->assign(p, p + size);
    // DLGTEMPLATEEX begins with version 1 and signature 0xFFFF; its style
    // is at byte 12, a DLGTEMPLATE's at byte 0.
    const bool extended = size >= 16 && ((const WORD*)p)[0] == 1 && ((const WORD*)p)[1] == 0xFFFF;
    DWORD* pStyle = (DWORD*)(out->data() + (extended ? 12 : 0));
    *pStyle = (*pStyle & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE)) |
              WS_CHILD | DS_CONTROL;
    return true;
}

// Returning FALSE leaves each message to the default dialog handling; the probe dialog needs no
// behaviour of its own.
INT_PTR CALLBACK probeProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Stores each control's ID and its rectangle in its parent's client coordinates, the form
// SetWindowPos expects for a child window. Returning TRUE keeps the enumeration going.
BOOL CALLBACK collectRect(HWND hChild, LPARAM lParam) {
    auto* rects = (std::vector<std::pair<int, RECT>>*)lParam;
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), (POINT*)&rc, 2);
    rects->push_back({::GetDlgCtrlID(hChild), rc});
    return TRUE;
}

}  // namespace

CuOptionPage::CuOptionPage() : CuOptionPage(nullptr) {}

CuOptionPage::CuOptionPage(CWnd* pParent)
    : m_hResource(nullptr), m_nTemplate(0), m_pInitData(nullptr), m_pPageParent(pParent), m_nInitFlag(0),
      m_dScaleX(0), m_dScaleY(0), m_bInitialised(FALSE), m_bActive(FALSE) {}

CuOptionPage::~CuOptionPage() {
    // By now a derived class's part is already destroyed, so its overrides do not see this window
    // go. A page that needs them during destruction must call fnUnInit earlier.
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CuOptionPage::fnInit(HINSTANCE hResource, UINT nIDTemplate, LPCVOID pData, CWnd* pParent, int nFlag,
                          double dScaleX, double dScaleY) {
    // Only records the settings; the window is made later by fnCreate, which refuses to run until
    // this has succeeded.
    if (hResource == nullptr || nIDTemplate == 0) return FALSE;
    m_hResource = hResource;
    m_nTemplate = nIDTemplate;
    m_nIDHelp = nIDTemplate;
    // The pointer is stored and the data is not copied, so the caller must keep it alive for as
    // long as the page may use it.
    m_pInitData = pData;
    // A null parent keeps the one given to the constructor.
    if (pParent != nullptr) m_pPageParent = pParent;
    m_nInitFlag = nFlag;
    m_dScaleX = dScaleX;
    m_dScaleY = dScaleY;
    m_bInitialised = TRUE;
    return TRUE;
}

void CuOptionPage::fnUnInit() {
    // The window goes first, then the flags. Afterwards fnCreate fails until fnInit is called
    // again.
    if (m_hWnd != nullptr) DestroyWindow();
    m_bInitialised = FALSE;
    m_bActive = FALSE;
}

BOOL CuOptionPage::fnCreate(CWnd* pParent, const RECT* pRect, int nFlag) {
    if (!m_bInitialised) return FALSE;
    // An existing window counts as success, and the parent, rectangle and flag of this call are
    // then ignored.
    if (m_hWnd != nullptr) return TRUE;
    if (pParent != nullptr) m_pPageParent = pParent;
    std::vector<BYTE> tmpl;
    if (!loadChildTemplate(m_hResource, m_nTemplate, &tmpl)) return FALSE;
    if (!CreateIndirect((LPCDLGTEMPLATE)tmpl.data(), m_pPageParent, m_hResource)) return FALSE;
    // A given rectangle is used as it stands, in the parent's client coordinates; without one the
    // page fills its parent less the margins.
    if (pRect != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, pRect->left, pRect->top, pRect->right - pRect->left,
                       pRect->bottom - pRect->top, SWP_NOZORDER | SWP_NOACTIVATE);
    else
        fnRecalcLayout(0);
    // loadChildTemplate has removed WS_VISIBLE, so with any other flag the page stays hidden until
    // OnSetActive shows it.
    if (nFlag == 1) ShowWindow(SW_SHOW);
    return TRUE;
}

// Relies on the parent stored by the constructor or fnInit, and lays the page out by its margins.
BOOL CuOptionPage::fnCreate(int nFlag) { return fnCreate(nullptr, nullptr, nFlag); }

BOOL CuOptionPage::OnInitDialog() {
    CDialog::OnInitDialog();
    return FALSE;  // the host keeps the focus until the page is shown
}

BOOL CuOptionPage::OnApply() { return TRUE; }
void CuOptionPage::OnReset() {}

int CuOptionPage::OnSetActive(int, void*) {
    if (m_hWnd == nullptr) return 0;
    m_bActive = TRUE;
    // The host may have been resized while the page was hidden, so the layout is brought up to
    // date before the page appears.
    fnRecalcLayout(0);
    EnableWindow(TRUE);
    ShowWindow(SW_SHOW);
    return 1;
}

int CuOptionPage::OnKillActive(void*) {
    m_bActive = FALSE;
    // The window is only hidden, so its controls keep their contents for the next OnSetActive.
    if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
    return 1;
}

// Fits the page into its parent, leaving the same margin on opposite sides. If the margins map to
// 10 and 8 pixels, a client area of 300 by 200 puts the page at (10, 8) with a size of 280 by 184.
// Fractions of the stored margins are cut off before the mapping. Returns 0 when there is no
// window or no parent.
int CuOptionPage::fnRecalcLayout(int) {
    HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (hParent == nullptr) return 0;
    // The parent's client area less the margins (dialog units of the page).
    RECT margin = {0, 0, (int)m_dScaleX, (int)m_dScaleY};
    ::MapDialogRect(m_hWnd, &margin);
    RECT rc;
    ::GetClientRect(hParent, &rc);
    ::SetWindowPos(m_hWnd, nullptr, margin.right, margin.bottom, rc.right - 2 * margin.right,
                   rc.bottom - 2 * margin.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

void CuOptionPage::fnResetAllControls() {}
void CuOptionPage::fnUpdateControls() {}
void CuOptionPage::fnIdleUpdateUI() {}
BOOL CuOptionPage::fnToolTipNeedText(NMHDR*) { return FALSE; }

// Moves the page's existing controls to where another template has them, matching by control ID.
// Controls are neither created nor removed, and one without a counterpart stays where it is. The
// IDs should be unique, since GetDlgItem returns the first match.
BOOL CuOptionPage::fnRelayoutByRc(HINSTANCE hResource, UINT nIDTemplate, double, double) {
    if (m_hWnd == nullptr) return FALSE;
    std::vector<BYTE> tmpl;
    if (!loadChildTemplate(hResource, nIDTemplate, &tmpl)) return FALSE;
    // The other template made once, hidden, to read where its controls lie.
    HWND hProbe = ::CreateDialogIndirectParam(hResource, (LPCDLGTEMPLATE)tmpl.data(), ::GetParent(m_hWnd),
                                              probeProc, 0);
    if (hProbe == nullptr) return FALSE;
    std::vector<std::pair<int, RECT>> rects;
    ::EnumChildWindows(hProbe, collectRect, (LPARAM)&rects);
    ::DestroyWindow(hProbe);
    // The rectangles were copied out beforehand, so the probe dialog is already gone here.
    for (const auto& r : rects) {
        HWND hItem = ::GetDlgItem(m_hWnd, r.first);
        // Only direct children are moved, because the stored coordinates are relative to the
        // parent.
        if (hItem != nullptr && ::GetParent(hItem) == m_hWnd)
            ::SetWindowPos(hItem, nullptr, r.second.left, r.second.top, r.second.right - r.second.left,
                           r.second.bottom - r.second.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Remembered so that a later fnCreate builds the page from this template.
    m_nTemplate = nIDTemplate;
    m_hResource = hResource;
    return TRUE;
}

namespace {
// Zero means no override, and the system's value is used.
volatile LONG g_screenCx = 0, g_screenCy = 0;
}  // namespace

// Each axis is decided on its own: an override of (1024, 0) gives a width of 1024 with the
// system's height. The width is also the return value, so both pointers may be null.
int CuOptionPage::fnGetScreenResolution(int* pWidth, int* pHeight) {
    const int forcedCx = (int)g_screenCx, forcedCy = (int)g_screenCy;
    const int cx = forcedCx > 0 ? forcedCx : ::GetSystemMetrics(SM_CXSCREEN);
    if (pWidth != nullptr) *pWidth = cx;
    if (pHeight != nullptr) *pHeight = forcedCy > 0 ? forcedCy : ::GetSystemMetrics(SM_CYSCREEN);
    return cx;
}

void CuOptionPage::fnOverrideScreenResolution(int cx, int cy) {
    // Zero or a negative value removes the override for that axis.
    InterlockedExchange(&g_screenCx, cx > 0 ? cx : 0);
    InterlockedExchange(&g_screenCy, cy > 0 ? cy : 0);
}

void CuOptionPage::fnPaintBackground(CDC* pDC) {
    if (pDC == nullptr || m_hWnd == nullptr) return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const HDC dc = pDC->GetSafeHdc();
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    // The accent: a line fading from the skin's blue into the page.
    TRIVERTEX v[2] = {{rc.left, rc.top, 0x2800, 0x5C00, 0xA800, 0}, {rc.right, rc.top + 3, 0, 0, 0, 0}};
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // TRIVERTEX channels have 16 bits with the colour in the high byte, so 240 (0xF0) becomes
    // 0xF000.
    v[1].Red = (COLOR16)(GetRValue(face) << 8);
    v[1].Green = (COLOR16)(GetGValue(face) << 8);
    v[1].Blue = (COLOR16)(GetBValue(face) << 8);
    // The indices name the upper left and lower right vertices in v.
    GRADIENT_RECT g = {0, 1};
    ::GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
}

BOOL CuOptionPage::PreTranslateMessage(MSG* pMsg) {
    // ESC and Enter belong to the page's controls, never end the page.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return FALSE;
    // Only messages for the page's own children get the dialog's keyboard handling; others are
    // left to the caller's loop.
    return m_hWnd != nullptr && ::IsChild(m_hWnd, pMsg->hwnd) ? PreTranslateInput(pMsg) : FALSE;
}
