// Dialog data exchange and validation.

#include "afx/CDataExchange.h"
#include "afx/CWinApp.h"
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

// Moves values between a dialog's controls and the variables bound to them, in the direction
// m_bSaveAndValidate gives. UpdateData puts one CDataExchange on the stack and passes it to
// DoDataExchange, the place for DDX_ calls, which move a value, and DDV_ calls, which check it.
// The exchange object remembers the last control prepared, so a check has to follow the exchange
// of its own control. A failed parse or check shows a prompt and calls Fail, whose exception ends
// the pass and makes UpdateData return FALSE. Values stored earlier in that pass keep their new
// contents.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // The user has been told what is wrong.
        e->Delete();
        return FALSE;
    } catch (CException* e) {
        // Nothing has been shown yet for these, for example the not-supported exception that
        // PrepareCtrl throws when the dialog has no control with the given ID.
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

// Looks up the control and records it as the one Fail will return the focus to. A missing control
// throws, so callers use the handle without testing it.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr) AfxThrowNotSupportedException();
    m_hWndLastControl = hWndCtrl;
    // Cleared for each control, so that Fail and DDV_MaxChars do not send edit messages to a list
    // or button prepared after an edit control.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Has to come after PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Does not return: it throws in both directions. The parsing routines depend on this, because the
// assignment after their Fail call would otherwise store a rejected or unset number.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        // Start 0 and end -1 select the whole text, so the user's next keystroke replaces the bad
        // entry.
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {
CString WindowText(HWND hWnd) {
    CString s;
    // The length leaves out the terminator, while GetWindowText counts it: for "abc" nLen is 3 and
    // the limit passed is 4. The reported length can exceed the real one, and ReleaseBuffer then
    // cuts the string at its terminator.
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, s.GetBuffer(nLen), nLen + 1);
    s.ReleaseBuffer();
    return s;
}

// Shows the library's own prompt, from the resource module when it has the
// string, else the built-in English text; "%1" and "%2" take the args.
void ShowPrompt(UINT nIDPrompt, LPCTSTR lpszBuiltIn, LPCTSTR lpsz1 = nullptr, LPCTSTR lpsz2 = nullptr) {
    CString strFormat;
    if (!strFormat.LoadString(nIDPrompt)) strFormat = lpszBuiltIn;
    LPCTSTR args[2] = {lpsz1, lpsz2};
    CString strPrompt;
    AfxFormatStrings(strPrompt, strFormat, args, 2);
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDPrompt);
}

// Parses a whole number with optional surrounding blanks; FALSE on junk.
BOOL ParseLongLong(LPCTSTR psz, long long& value) {
    while (*psz == ' ' || *psz == '\t') psz++;
    // An empty or blank field is junk, not zero.
    if (*psz == 0) return FALSE;
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    value = strtoll(psz, &pEnd, 10);
    // pEnd stays at psz when there are no digits; ERANGE means the number does not fit a long
    // long.
    if (pEnd == psz || errno == ERANGE) return FALSE;
    while (*pEnd == ' ' || *pEnd == '\t') pEnd++;
    // Only blanks may follow the digits: "12 " gives 12, while "12a" stops at the 'a' and fails.
    return *pEnd == 0;
}

// Follows the same steps as ParseLongLong with strtod, so fractions and exponents are accepted:
// "1.5e3" gives 1500, while "1e400" overflows with ERANGE and fails.
BOOL ParseDouble(LPCTSTR psz, double& value) {
    while (*psz == ' ' || *psz == '\t') psz++;
    if (*psz == 0) return FALSE;
    char* pEnd = nullptr;
    errno = 0;
    value = strtod(psz, &pEnd);
    if (pEnd == psz || errno == ERANGE) return FALSE;
    while (*pEnd == ' ' || *pEnd == '\t') pEnd++;
    return *pEnd == 0;
}

// Exchanges a signed or unsigned integer of the given range.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, BOOL bSigned) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long n;
        CString s = WindowText(hWndCtrl);
        // The range is tested in long long, before narrowing: 300 for a BYTE is refused here,
        // where a cast would make it 44. The search for '-' catches "-0" in unsigned fields, which
        // parses to 0 and passes the range test. Parsing comes first because n is unset when the
        // field is blank.
        if (!ParseLongLong(s, n) || n < minVal || n > maxVal || (!bSigned && s.Find('-') >= 0)) {
            if (bSigned) ShowPrompt(AFX_IDP_PARSE_INT, "Enter a whole number.");
            else ShowPrompt(AFX_IDP_PARSE_UINT, "Enter a positive whole number.");
            pDX->Fail();
        }
        // Reached only with a number in range; after a failure the variable keeps its old value.
        value = (T)n;
    } else {
        // The longest long long, -9223372036854775808, takes 20 characters and a terminator.
        char sz[32];
        if (bSigned) sprintf(sz, "%lld", (long long)value);
        else sprintf(sz, "%llu", (unsigned long long)value);
        ::SetWindowText(hWndCtrl, sz);
    }
}
}  // namespace

// Takes any text as it stands; a length limit needs a DDV_MaxChars call straight after.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = WindowText(hWndCtrl);
    else ::SetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // nMaxLen counts the terminator, so 10 stores at most 9 characters; longer text is cut without
    // a prompt.
    if (pDX->m_bSaveAndValidate) ::GetWindowText(hWndCtrl, value, nMaxLen);
    else ::SetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, TRUE);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, TRUE);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, TRUE);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    // UINT_MAX, 4294967295, does not fit an int, which is why the limits travel as long long.
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, FALSE);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
    ExchangeInteger(pDX, nIDC, value, 0, ULONG_MAX, FALSE);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    ExchangeInteger(pDX, nIDC, value, 0, 255, FALSE);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d;
        if (!ParseDouble(WindowText(hWndCtrl), d)) {
            ShowPrompt(AFX_IDP_PARSE_REAL, "Enter a number.");
            pDX->Fail();
        }
        value = d;
    } else {
        char sz[64];
        // DBL_DIG is 15 significant digits, enough to show 0.1 as "0.1" and not as
        // 0.10000000000000001.
        sprintf(sz, "%.*g", DBL_DIG, value);
        ::SetWindowText(hWndCtrl, sz);
    }
}

// Borrows the double version through a local copy. The copy starts from value because loading
// displays it, and a failed parse throws before value is assigned.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    double d = value;
    DDX_Text(pDX, nIDC, d);
    if (pDX->m_bSaveAndValidate) value = (float)d;
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
    } else {
        // Button states are 0 unchecked, 1 checked and 2 indeterminate. The reset writes to the
        // caller's variable too, so loading a 5 leaves 0 in it.
        if (value < 0 || value > 2) value = 0;
        ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

// The value is the zero-based place of the checked button among the group's radio buttons, or -1
// for none. With the second of three checked, saving gives 1; loading -1 unchecks them all.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = -1;
    // The group runs from nIDC to the next control with WS_GROUP; only
    // radio buttons count.
    int iButton = 0;
    // The test comes at the end because the first control normally carries WS_GROUP itself and
    // would stop the loop at once.
    do {
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = iButton;
            } else {
                ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            // Other controls inside the group, such as labels, do not use up a number.
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && !(::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// -1 stands for no selection both ways: CB_GETCURSEL returns it as CB_ERR, and CB_SETCURSEL clears
// the selection on it.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
    else ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

// Loading matches by prefix, so "Re" can select "Red" and a later save then returns "Red".
// DDX_CBStringExact loads by whole string instead.
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // The edit text, or the selected item of a drop list.
        if ((::GetWindowLong(hWndCtrl, GWL_STYLE) & 3) == CBS_DROPDOWNLIST) {
            int nIndex = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
            // Emptied first, so that a list with no selection yields an empty string and not the
            // old value.
            value.Empty();
            if (nIndex != CB_ERR) {
                int nLen = (int)::SendMessage(hWndCtrl, CB_GETLBTEXTLEN, nIndex, 0);
                ::SendMessage(hWndCtrl, CB_GETLBTEXT, nIndex, (LPARAM)value.GetBuffer(nLen));
                value.ReleaseBuffer();
            }
        } else {
            value = WindowText(hWndCtrl);
        }
    } else {
        // Select the first item that starts with the text; otherwise put the
        // text in the edit part.
        if (::SendMessage(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR)
            ::SetWindowText(hWndCtrl, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
    } else if (!value.IsEmpty()) {
        // The match covers the whole item but ignores case. Text not in the list goes to the edit
        // part, and an empty value clears the selection.
        int i = (int)::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        if (i < 0) ::SetWindowText(hWndCtrl, value);
        else ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)i, 0);
    } else {
        ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
    else ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

// Saves the selected item's text, or an empty string when nothing is selected. Loading selects by
// prefix, as DDX_CBString does, and clears the selection when no item matches.
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (nIndex != LB_ERR) {
            int nLen = (int)::SendMessage(hWndCtrl, LB_GETTEXTLEN, nIndex, 0);
            ::SendMessage(hWndCtrl, LB_GETTEXT, nIndex, (LPARAM)value.GetBuffer(nLen));
            value.ReleaseBuffer();
        }
    } else if (::SendMessage(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == LB_ERR) {
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

// Only the position is exchanged; the scroll range has to be set before loading, since the
// position must lie within it.
void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = ::GetScrollPos(hWndCtrl, SB_CTL);
    else ::SetScrollPos(hWndCtrl, SB_CTL, value, TRUE);
}

// Attaches the object to its control on the first pass, in either direction. Later passes skip
// PrepareCtrl as well, so the last control is still that of the exchange before.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd == nullptr) {
        HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
        if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
    }
}

// Works in both directions. Loading limits what the user can type in the edit control; saving
// still measures the text, because EM_LIMITTEXT does not hold back text set by the program. With
// nChars 5, five characters pass and six fail.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char sz[16];
        wsprintf(sz, "%d", nChars);
        ShowPrompt(AFX_IDP_PARSE_STRING_SIZE, "Enter no more than %1 characters.", sz);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

namespace {
void FailMinMax(CDataExchange* pDX, LPCTSTR lpszMin, LPCTSTR lpszMax) {
    ShowPrompt(AFX_IDP_PARSE_INT_RANGE, "Enter a whole number from %1 to %2.", lpszMin, lpszMax);
    pDX->Fail();
}

void CheckRange(CDataExchange* pDX, long long value, long long minVal, long long maxVal) {
    // Both ends belong to the range. Loading is not checked, so a variable out of range is still
    // displayed.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    char szMin[32], szMax[32];
    sprintf(szMin, "%lld", minVal);
    sprintf(szMax, "%lld", maxVal);
    FailMinMax(pDX, szMin, szMax);
}
}  // namespace

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    // Widening to long long keeps large unsigned values positive: 3000000000 stays itself, where
    // an int would turn negative.
    CheckRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    CheckRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    CheckRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    CheckRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    // Written as "inside the range" so that a NaN, for which both comparisons are false, goes on
    // to the prompt.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    char szMin[32], szMax[32];
    sprintf(szMin, "%.*g", DBL_DIG, minVal);
    sprintf(szMax, "%.*g", DBL_DIG, maxVal);
    ShowPrompt(AFX_IDP_PARSE_INT_RANGE, "Enter a number from %1 to %2.", szMin, szMax);
    pDX->Fail();
}
