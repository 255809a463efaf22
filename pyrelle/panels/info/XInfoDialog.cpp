/*
 * Supplies the device reference, check list helpers and layout switching that the information
 * dialogs share. A derived dialog fills both entries of m_layouts and creates its list before it
 * calls ApplyLayout, which reads m_bExpanded to pick one. ToggleLayout flips that flag and applies
 * the other layout.
 */
#include "XInfoDialog.h"

#include <objbase.h>

#include <algorithm>

#include "panels_info_ids.h"

CXInfoDialog::CXInfoDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nDrive(0), m_nMode(0), m_pDevice(nullptr), m_bExpanded(FALSE) {}

CXInfoDialog::~CXInfoDialog() { SetDeviceObject(nullptr); }

void CXInfoDialog::SetDeviceObject(IUnknown* pDevice) {
    // The new reference is taken before the old one is dropped, so passing the object already held
    // cannot destroy it in between.
    if (pDevice) pDevice->AddRef();
    if (m_pDevice) m_pDevice->Release();
    m_pDevice = pDevice;
}

std::vector<std::pair<CString, int>> CXInfoDialog::ListRows(const CCheckListBox& list) {
    std::vector<std::pair<CString, int>> rows;
    // A list whose window was not created yields no rows.
    for (int i = 0; list.m_hWnd && i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        rows.emplace_back(text, list.GetCheck(i));
    }
    return rows;
}

// Gives client coordinates, the form the layouts need for controls; a control that does not exist
// gives an empty rectangle.
CRect CXInfoDialog::ControlRect(UINT nID) const {
    CRect rc(0, 0, 0, 0);
    HWND control = ::GetDlgItem(m_hWnd, nID);
    if (control) {
        ::GetWindowRect(control, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    }
    return rc;
}

BOOL CXInfoDialog::CreateCheckList(CCheckListBox& list, UINT nID, const CRect& rc, BOOL noSelection) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_HASSTRINGS |
                  LBS_NOINTEGRALHEIGHT | (noSelection ? LBS_NOSEL : 0);
    if (!list.Create(style, rc, this, nID)) return FALSE;
    // A window created by hand starts with the system font, so the dialog's own font is passed on.
    list.SendMessage(WM_SETFONT, (WPARAM)SendMessage(WM_GETFONT), TRUE);
    return TRUE;
}

void CXInfoDialog::FitListExtent(CCheckListBox& list) {
    HDC dc = ::GetDC(list.m_hWnd);
    // The list's font must be selected into the DC first, or the widths would be measured in the
    // wrong font.
    HGDIOBJ old = ::SelectObject(dc, (HFONT)list.SendMessage(WM_GETFONT));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        if (size.cx > widest) widest = size.cx;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(list.m_hWnd, dc);
    list.SetHorizontalExtent(widest + tm.tmAveCharWidth + ::GetSystemMetrics(SM_CYVSCROLL));
}

// Returns the negative list box error unchanged when the row could not be added.
int CXInfoDialog::AddRow(CCheckListBox& list, const CString& text, BOOL checked, DWORD_PTR data) {
    int index = list.AddString(text);
    if (index < 0) return index;
    list.SetItemData(index, data);
    list.SetCheck(index, checked ? 1 : 0);
    // Disabling the row keeps the user from changing its mark.
    list.Enable(index, FALSE);
    return index;
}

CString CXInfoDialog::ResString(UINT nID) {
    CString text;
    text.LoadString(nID);
    return text;
}

void CXInfoDialog::ApplyLayout() {
    CString caption = ResString(IDS_INFO_DETAILS);
    caption += m_bExpanded ? " <<" : " >>";
    SetDlgItemText(IDC_INFO_EXPAND, caption);
    const Layout& layout = m_layouts[m_bExpanded ? 1 : 0];
    // The window is resized first, because the client area that results decides below which
    // controls are in view.
    for (const auto& item : layout) {
        if (item.first != 0) continue;
        // The window keeps its left edge and its vertical centre, and stays
        // on the screen.
        CRect now;
        ::GetWindowRect(m_hWnd, &now);
        int height = item.second.Height();
        // Growing from height 300 at top 200 to height 500 gives 200 + 150 - 250 = 100.
        int top = now.top + now.Height() / 2 - height / 2;
        if (top < 1) top = 1;
        ::MoveWindow(m_hWnd, now.left, top, item.second.Width(), height, FALSE);
    }
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // Controls move without repainting; the whole window is redrawn once at the end.
    for (const auto& item : layout) {
        if (item.first == 0) continue;
        if (HWND control = ::GetDlgItem(m_hWnd, item.first)) {
            ::MoveWindow(control, item.second.left, item.second.top, item.second.Width(), item.second.Height(),
                         FALSE);
            // What the cut window does not show, Tab does not reach either.
            const bool inView = item.second.top < client.bottom;
            // The list holds only controls this method hid itself, so one hidden for another
            // reason, such as an unused book type, is not shown by expanding.
            auto hidden = std::find(m_hiddenByLayout.begin(), m_hiddenByLayout.end(), item.first);
            if (!inView && ::IsWindowVisible(control)) {
                ::ShowWindow(control, SW_HIDE);
                if (hidden == m_hiddenByLayout.end()) m_hiddenByLayout.push_back(item.first);
            } else if (inView && hidden != m_hiddenByLayout.end()) {
                ::ShowWindow(control, SW_SHOWNA);
                m_hiddenByLayout.erase(hidden);
            }
        }
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

void CXInfoDialog::ToggleLayout() {
    m_bExpanded = !m_bExpanded;
    ApplyLayout();
}
