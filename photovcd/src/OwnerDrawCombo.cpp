/*
 * Draws the entries of a combo box, with a bold caption while nothing is selected, and widens the
 * dropped list to fit its longest text. FontOf supplies the font for measuring and drawing alike,
 * so that widths and heights match what is painted. The dropdown notice is reflected to the
 * control, so a parent window needs no code for it.
 */
#include "OwnerDrawCombo.h"

BEGIN_MESSAGE_MAP(COwnerDrawCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

namespace {

HFONT FontOf(HWND hWnd) {
    HFONT hFont = (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    // WM_GETFONT returns null while the control uses the system font.
    return hFont ? hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

}  // namespace

// CBN_DROPDOWN arrives before the list is shown, so a width set here already applies to this
// opening.
void COwnerDrawCombo::OnDropDown() {
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOldFont = ::SelectObject(hDC, FontOf(m_hWnd));
    int nWidest = 0;
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        CString strText;
        GetLBText(i, strText);
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, strText, strText.GetLength(), &size);
        if (size.cx > nWidest) nWidest = size.cx;
    }
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(hDC, &metrics);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hWnd, hDC);

    // With a widest text of 120 and edges of 2 pixels this is 125.
    int nNeeded = nWidest + 2 * ::GetSystemMetrics(SM_CXEDGE) + 1;
    const LONG lStyle = GetStyle();
    const int nItemHeight =
        (lStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ? GetItemHeight(0) : (int)metrics.tmHeight;
    RECT rcDropped = {};
    GetDroppedControlRect(&rcDropped);
    RECT rcCombo = {};
    GetWindowRect(&rcCombo);
    // The dropped list below the selection field.
    const int nListHeight = (rcDropped.bottom - rcDropped.top) - (rcCombo.bottom - rcCombo.top);
    // Three entries of 15 pixels with 2-pixel edges need 49; a lower list gets a vertical scroll
    // bar, which would cover the ends of the texts.
    if (nListHeight < nCount * nItemHeight + 2 * ::GetSystemMetrics(SM_CYEDGE))
        nNeeded += ::GetSystemMetrics(SM_CXVSCROLL);
    if (rcCombo.right - rcCombo.left < nNeeded) SetDroppedWidth(nNeeded);
}

void COwnerDrawCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOldFont = ::SelectObject(hDC, FontOf(m_hWnd));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(hDC, &metrics);
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hWnd, hDC);
    lpMeasureItemStruct->itemHeight = metrics.tmHeight + 2;
}

void COwnerDrawCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hDC = lpDrawItemStruct->hDC;
    RECT rc = lpDrawItemStruct->rcItem;
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const COLORREF crOldText = ::SetTextColor(hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // An opaque ExtTextOutA without text fills the rectangle with the background colour, so no
    // brush has to be made.
    const COLORREF crOldBack = ::SetBkColor(hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);

    CString strText;
    HFONT hBold = nullptr;
    HGDIOBJ hOldFont = nullptr;
    // An itemID of -1 means no entry; it is unsigned, hence the cast.
    if ((int)lpDrawItemStruct->itemID < 0) {
        // The selection field with nothing selected: the caption, in bold.
        strText = m_strCaption;
        LOGFONTA font = {};
        ::GetObjectA(FontOf(m_hWnd), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        hBold = ::CreateFontIndirectA(&font);
        if (hBold) hOldFont = ::SelectObject(hDC, hBold);
    } else {
        GetLBText((int)lpDrawItemStruct->itemID, strText);
    }
    rc.left += 2;
    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // A font must not be deleted while selected in a DC, so the old one goes back first. The DC
    // belongs to the caller, which is why the colours are restored too.
    if (hBold) {
        ::SelectObject(hDC, hOldFont);
        ::DeleteObject(hBold);
    }
    ::SetTextColor(hDC, crOldText);
    ::SetBkColor(hDC, crOldBack);
}
