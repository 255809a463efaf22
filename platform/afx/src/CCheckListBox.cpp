/*
 * Draws a list box with a check box in front of each row and keeps the check and enabled state in
 * m_states, indexed like the rows. WindowProc shifts these entries when strings are added, deleted
 * or cleared, and sends clicks on the box and the space key to Toggle, which changes the state and
 * tells the parent. DrawItem paints from the same state. The vector may be shorter than the list;
 * rows without an entry read as unchecked and enabled.
 */
#include "afx/CCheckListBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

CCheckListBox::CCheckListBox() : m_nStyle(BS_AUTOCHECKBOX) {}

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Fixed and variable owner drawing exclude each other, so one is cleared before the other is
    // set. LBS_HASSTRINGS makes the control store the text that DrawItem fetches with GetText.
    dwStyle = (dwStyle & ~LBS_OWNERDRAWVARIABLE) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CCheckListBox::SetCheckStyle(UINT nStyle) { m_nStyle = nStyle; }
UINT CCheckListBox::GetCheckStyle() const { return m_nStyle; }

CCheckListBox::ItemState* CCheckListBox::State(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    // Grows to the full row count on first use. The returned pointer holds only until m_states
    // next changes size.
    if ((size_t)nIndex >= m_states.size()) m_states.resize((size_t)GetCount());
    return &m_states[nIndex];
}

// Can't add entries, so a null result also covers valid rows whose state was never stored; the
// getters then return their defaults.
const CCheckListBox::ItemState* CCheckListBox::State(int nIndex) const {
    return (nIndex >= 0 && (size_t)nIndex < m_states.size() && nIndex < GetCount()) ? &m_states[nIndex]
                                                                                    : nullptr;
}

// Repaints the row but, unlike Toggle, sends the parent no notification.
void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    if (ItemState* s = State(nIndex)) {
        s->check = nCheck;
        InvalidateItem(nIndex);
    }
}

int CCheckListBox::GetCheck(int nIndex) const {
    const ItemState* s = State(nIndex);
    return s ? s->check : 0;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
    if (ItemState* s = State(nIndex)) {
        s->enabled = bEnabled;
        InvalidateItem(nIndex);
    }
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
    const ItemState* s = State(nIndex);
    return s ? s->enabled : TRUE;
}

void CCheckListBox::InvalidateItem(int nIndex) {
    RECT rc;
    // No background erase is needed, as DrawItem fills the whole row.
    if (m_hWnd && GetItemRect(nIndex, &rc) != LB_ERR) ::InvalidateRect(m_hWnd, &rc, FALSE);
}

int CCheckListBox::CheckBoxSize() const {
    int h = m_hWnd ? GetItemHeight(0) : 16;
    // Leaves 2 pixels of the row free, within 8 to 13: a row height of 12 gives 10, and 20 gives
    // 13.
    return std::max(8, std::min(13, h - 2));
}

void CCheckListBox::Toggle(int nIndex) {
    ItemState* s = State(nIndex);
    if (!s || !s->enabled) return;
    switch (m_nStyle) {
    case BS_AUTOCHECKBOX:
        s->check = s->check ? 0 : 1;
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0.
        s->check = (s->check + 1) % 3;
        break;
    default:  // plain check boxes only report the click
        break;
    }
    InvalidateItem(nIndex);
    // Sent after the change, so a handler calling GetCheck gets the new value. Nothing of this
    // object is used after the message, since the handler may destroy it.
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), CLBN_CHKCHANGE),
                      (LPARAM)m_hWnd);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // 15 is the smallest height at which CheckBoxSize reaches its full 13 pixels.
    lpMeasureItemStruct->itemHeight = std::max<UINT>(lpMeasureItemStruct->itemHeight, 15);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    HDC dc = dis.hDC;
    RECT rc = dis.rcItem;
    int index = (int)dis.itemID;
    bool selected = (dis.itemState & ODS_SELECTED) != 0;
    bool enabled = ::IsWindowEnabled(m_hWnd) && IsEnabled(index);

    ::FillRect(dc, &rc, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An empty list with the focus asks for item -1; then only the background and the focus
    // rectangle are drawn.
    if (index >= 0 && index < GetCount()) {
        int box = CheckBoxSize();
        // Centers the box vertically: a 13 pixel box in a row of 16 starts 1 pixel down.
        RECT rcBox = {rc.left + 2, rc.top + (rc.bottom - rc.top - box) / 2, 0, 0};
        rcBox.right = rcBox.left + box;
        rcBox.bottom = rcBox.top + box;
        UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
        int check = GetCheck(index);
        if (check == 1) state |= DFCS_CHECKED;
        if (check == 2) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
        if (!enabled) state |= DFCS_INACTIVE;
        ::DrawFrameControl(dc, &rcBox, DFC_BUTTON, state);

        CString text;
        GetText(index, text);
        RECT rcText = rc;
        rcText.left = rcBox.right + 4;
        int oldMode = ::SetBkMode(dc, TRANSPARENT);
        COLORREF oldColor = ::SetTextColor(
            dc, ::GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ::DrawText(dc, text, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SetTextColor(dc, oldColor);
        ::SetBkMode(dc, oldMode);
    }
    if (dis.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &rc);
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // The control inserts first, because only its result tells where the row landed, for
        // instance in a sorted list.
        LRESULT index = CListBox::WindowProc(message, wParam, lParam);
        if (index >= 0) {
            // Fills up to the row count before the insertion, so the new entry lands at its row.
            // With 5 rows but 2 entries, adding row 3 resizes to 5 and then inserts to make 6.
            if (m_states.size() + 1 < (size_t)GetCount()) m_states.resize((size_t)GetCount() - 1);
            m_states.insert(m_states.begin() + std::min<size_t>((size_t)index, m_states.size()), ItemState());
        }
        return index;
    }
    case LB_DELETESTRING: {
        LRESULT left = CListBox::WindowProc(message, wParam, lParam);
        // Entries move up only if the control really removed the row; a row past the end of the
        // vector has none to erase.
        if (left != LB_ERR && wParam < m_states.size()) m_states.erase(m_states.begin() + wParam);
        return left;
    }
    case LB_RESETCONTENT:
        m_states.clear();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The casts to short keep the sign of negative coordinates.
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        BOOL outside = TRUE;
        int index = (int)ItemFromPoint(pt, outside);
        RECT rc;
        // Only the strip around the box toggles: 17 pixels for a box of 13. Clicks further right
        // just select. Double-clicks come here too, so the second of two quick clicks also counts.
        if (!outside && GetItemRect(index, &rc) != LB_ERR && pt.x < rc.left + CheckBoxSize() + 4) {
            // Selecting may make the parent close the window (and delete
            // this object) meanwhile.
            HWND hWnd = m_hWnd;
            LRESULT result = CListBox::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd)) Toggle(index);
            return result;
        }
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            int index = GetCaretIndex();
            if (index >= 0) Toggle(index);
            // The space key ends here and never reaches the list box's own handling.
            return 0;
        }
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
