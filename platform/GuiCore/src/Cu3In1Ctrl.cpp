// The number box: an edit of the template with arrows at its right.

#include "GuiCore/GuiCore.h"

#include <commctrl.h>

#include <cstdlib>

Cu3In1Ctrl::Cu3In1Ctrl() : m_hEdit(nullptr), m_hArrows(nullptr), m_nMin(0), m_nMax(100) {}

Cu3In1Ctrl::~Cu3In1Ctrl() {
    // The arrows are a child of the dialog and may already have been destroyed with it, hence the
    // IsWindow test. The edit belongs to the template and is left alone.
    if (m_hArrows && ::IsWindow(m_hArrows)) ::DestroyWindow(m_hArrows);
}

BOOL Cu3In1Ctrl::fnInit(CWnd* pParent, UINT nID) {
    if (!pParent || !pParent->GetSafeHwnd() || m_hEdit) return FALSE;
    m_hEdit = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    if (!m_hEdit) return FALSE;
    ::SetWindowLongA(m_hEdit, GWL_STYLE, ::GetWindowLongA(m_hEdit, GWL_STYLE) | ES_NUMBER);
    // The arrows take the right end of the edit's place; the edit keeps the
    // rest.
    RECT edit;
    ::GetWindowRect(m_hEdit, &edit);
    ::MapWindowPoints(nullptr, pParent->GetSafeHwnd(), (POINT*)&edit, 2);
    const int arrows = ::GetSystemMetrics(SM_CXVSCROLL);
    // The edit must keep more than the arrows' width: with arrows 17 wide, an edit of 34 is
    // refused, and one of 60 becomes 43 beside 17.
    if (edit.right - edit.left <= 2 * arrows) return FALSE;
    ::MoveWindow(m_hEdit, edit.left, edit.top, edit.right - edit.left - arrows, edit.bottom - edit.top, TRUE);
    // UDS_SETBUDDYINT makes the arrows write the number into the edit. UDS_NOTHOUSANDS keeps
    // separators out of it, since fnGetValue would read "1,000" as 1.
    m_hArrows = ::CreateWindowExA(0, UPDOWN_CLASSA, "",
                                  WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                  edit.right - arrows, edit.top, arrows, edit.bottom - edit.top,
                                  pParent->GetSafeHwnd(), nullptr, nullptr, nullptr);
    if (!m_hArrows) return FALSE;
    ::SetWindowPos(m_hArrows, m_hEdit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessage(m_hArrows, UDM_SETBUDDY, (WPARAM)m_hEdit, 0);
    // Hands the arrows a range that may have been set before fnInit, and brings the edit's text
    // into it.
    fnSetRange(m_nMin, m_nMax);
    return TRUE;
}

void Cu3In1Ctrl::fnSetRange(int nMin, int nMax) {
    // A reversed range shrinks to its lower bound: 10 to 5 becomes 10 to 10.
    if (nMax < nMin) nMax = nMin;
    m_nMin = nMin;
    m_nMax = nMax;
    if (m_hArrows) ::SendMessage(m_hArrows, UDM_SETRANGE32, nMin, nMax);
    // Reading clamps the number and writing puts it back, so a value outside the new range is
    // corrected at once, with a notice to the parent.
    if (m_hEdit) fnSetValue(fnGetValue());
}

void Cu3In1Ctrl::fnSetValue(int nValue) {
    if (nValue < m_nMin) nValue = m_nMin;
    if (nValue > m_nMax) nValue = m_nMax;
    if (!m_hEdit) return;
    char text[16];
    wsprintfA(text, "%d", nValue);
    char now[16] = "";
    ::GetWindowTextA(m_hEdit, now, sizeof(now));
    // Only a change is announced (EN_CHANGE to the parent).
    if (lstrcmpA(now, text) != 0) ::SetWindowTextA(m_hEdit, text);
    if (m_hArrows) ::SendMessage(m_hArrows, UDM_SETPOS32, 0, nValue);
}

// Reads the edit afresh and does not correct it: with a range of 1 to 100, a typed 250 is returned
// as 100 while the edit still shows 250.
int Cu3In1Ctrl::fnGetValue() const {
    if (!m_hEdit) return m_nMin;
    char text[16] = "";
    ::GetWindowTextA(m_hEdit, text, sizeof(text));
    if (!text[0]) return m_nMin;
    // A number too large for a long comes back as the largest long, so it ends at the upper bound.
    long value = std::strtol(text, nullptr, 10);
    if (value < m_nMin) value = m_nMin;
    if (value > m_nMax) value = m_nMax;
    return (int)value;
}

void Cu3In1Ctrl::fnEnable(BOOL bEnable) {
    if (m_hEdit) ::EnableWindow(m_hEdit, bEnable);
    if (m_hArrows) ::EnableWindow(m_hArrows, bEnable);
}
