/*
 * Implements a base dialog that maps buttons to answer numbers, and the questions derived from it.
 * The setters only store values, so they must run before DoModal: OnInitDialog turns the stored
 * values into control texts once, using the string table and the size and time helpers at the top.
 * The answer leaves through EndDialog and becomes DoModal's result.
 */
#include "MessageDialogs.h"
#include "Formatting.h"
#include "frame_ids.h"

#include <cstdio>
#include <cstring>

namespace {

// The application's title, or string 102 without one.
CString appTitle() {
    CString title = AfxGetAppName() ? AfxGetAppName() : "";
    if (title.IsEmpty()) title.LoadString(102);
    return title;
}

// The string is used as a printf-style format, so it may take one text argument and no other.
CString formatted(UINT id, LPCTSTR argument) {
    CString format, text;
    format.LoadString(id);
    text.Format(format, argument);
    return text;
}

CString timeText(const FILETIME& time) {
    char text[128] = "";
    gfnFileTimeToString(&time, text);
    return text;
}

CString sizeText(ULONGLONG size) {
    char text[64];
    gfnFormatSizeText(size, text, sizeof text);
    return text;
}

// The format string must take the size first and the time second, both as text; the temporary
// strings live until Format has returned.
CString sizeAndTime(ULONGLONG size, const FILETIME& time) {
    CString format, text;
    format.LoadString(IDS_ITEM_SIZE_TIME);
    text.Format(format, (LPCTSTR)sizeText(size), (LPCTSTR)timeText(time));
    return text;
}

}  // namespace

// The result is cleared first, so a null item or a date that SystemTimeToFileTime rejects gives a
// zero time. Only wLocalTime equal to 1 causes a conversion; any other value is taken as UTC
// already.
void gfnItemTimeToFileTime(const LAYOUT_ITEM_INFO_EX* pItem, FILETIME* pTime) {
    if (!pTime) return;
    *pTime = FILETIME{};
    if (!pItem) return;
    SYSTEMTIME st = {};
    st.wYear = pItem->info.wYear;
    st.wMonth = pItem->info.wMonth;
    st.wDay = pItem->info.wDay;
    st.wHour = pItem->info.wHour;
    st.wMinute = pItem->info.wMinute;
    st.wSecond = pItem->info.wSecond;
    FILETIME ft = {};
    if (!::SystemTimeToFileTime(&st, &ft)) return;
    if (pItem->info.wLocalTime == 1) ::LocalFileTimeToFileTime(&ft, pTime);
    else *pTime = ft;
}

// The unit is chosen from the exact byte count and the rounding comes afterwards: 1536 is divided
// by 1024 and gives 1.50 in KB, while 1048575 is still below the MB threshold and rounds to 1024
// in KB.
void gfnFormatSizeText(ULONGLONG qwSize, LPTSTR out, int size) {
    if (!out || size <= 0) return;
    UINT unit;
    double value;
    if ((qwSize >> 32) != 0 || qwSize >= (1ull << 30)) {
        unit = IDS_UNIT_GB;
        value = (double)qwSize / (double)(1ull << 30);
    } else if (qwSize < 1024) {
        unit = IDS_UNIT_BYTE_COUNT;
        value = (double)qwSize;
    } else if (qwSize < (1ull << 20)) {
        unit = IDS_UNIT_KB;
        value = (double)qwSize / 1024.0;
    } else {
        unit = IDS_UNIT_MB;
        value = (double)qwSize / (double)(1ull << 20);
    }
    char number[64];
    snprintf(number, sizeof number, "%.2f", value);
    const size_t len = strlen(number);
    if (len > 3 && strcmp(number + len - 3, ".00") == 0) number[len - 3] = 0;
    CString unitText;
    unitText.LoadString(unit);
    snprintf(out, (size_t)size, "%s %s", number, (LPCTSTR)unitText);
}

CItemQuestionDlg::CItemQuestionDlg(UINT nIDTemplate, CWnd* pParent, int nOkAnswer, int nCancelAnswer)
    : CDialog(nIDTemplate, pParent), m_nOkAnswer(nOkAnswer), m_nCancelAnswer(nCancelAnswer), m_extraIds{},
      m_extraAnswers{} {}

void CItemQuestionDlg::SetItemName(LPCTSTR lpszName) {
    if (lpszName) m_strName = lpszName;
}

// An id of 0 marks a free slot, so the first call fills slot 0 and later ones slot 1. There is
// room for two extra buttons; a third would replace the second.
void CItemQuestionDlg::AddButton(UINT nID, int nAnswer) {
    const int slot = m_extraIds[0] ? 1 : 0;
    m_extraIds[slot] = nID;
    m_extraAnswers[slot] = nAnswer;
}

BOOL CItemQuestionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(appTitle());
    return TRUE;
}

void CItemQuestionDlg::OnOK() { EndDialog(m_nOkAnswer); }

void CItemQuestionDlg::OnCancel() { EndDialog(m_nCancelAnswer); }

// The extra buttons are matched before the base class sees the command. An unused slot holds 0 and
// is skipped, so a command with id 0 can't end the dialog by accident; OK and Cancel go on to
// CDialog and arrive in OnOK and OnCancel.
BOOL CItemQuestionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED)
        for (int i = 0; i < 2; ++i)
            if (m_extraIds[i] && LOWORD(wParam) == m_extraIds[i]) {
                EndDialog(m_extraAnswers[i]);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

CFolderExistsDlg::CFolderExistsDlg(CWnd* pParent) : CItemQuestionDlg(IDD_FOLDER_EXISTS, pParent, 0, 3) {
    AddButton(IDC_MSG_ALL, 1);
    AddButton(IDC_MSG_SKIP, 2);
}

BOOL CFolderExistsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MSG_ITEM, formatted(IDS_FOLDER_EXISTS, m_strName));
    SetWindowText(appTitle());
    return TRUE;
}

CMessageDlg::CMessageDlg(CWnd* pParent) : CItemQuestionDlg(IDD_MESSAGE, pParent, 0, 2), m_nFormatId(0) {
    AddButton(IDC_MSG_SKIP_ALL, 1);
}

// A null argument also leaves the format id alone, so on a fresh dialog it stays 0 and
// OnInitDialog falls through to the plain text.
void CMessageDlg::SetFormatMessage(LPCTSTR lpszArgument, UINT nFormatId) {
    if (!lpszArgument) return;
    m_strArgument = lpszArgument;
    m_nFormatId = nFormatId;
}

void CMessageDlg::SetText(LPCTSTR lpszText) {
    if (lpszText) m_strText = lpszText;
}

BOOL CMessageDlg::OnInitDialog() {
    CItemQuestionDlg::OnInitDialog();
    // When neither text is set, the control keeps what the dialog template gave it.
    if (m_nFormatId) SetDlgItemText(IDC_MSG_TEXT, formatted(m_nFormatId, m_strArgument));
    else if (!m_strText.IsEmpty()) SetDlgItemText(IDC_MSG_TEXT, m_strText);
    return TRUE;
}

CReplaceFolderDlg::CReplaceFolderDlg(CWnd* pParent)
    : CItemQuestionDlg(IDD_REPLACE_FOLDER, pParent, 0, 3), m_ftExisting{}, m_ftIncoming{} {
    AddButton(IDC_MSG_FOLDER_ALL, 1);
    AddButton(IDC_MSG_FOLDER_SKIP, 2);
}

void CReplaceFolderDlg::SetTimes(const LAYOUT_ITEM_INFO_EX* pExisting, const LAYOUT_ITEM_INFO_EX* pIncoming) {
    gfnItemTimeToFileTime(pExisting, &m_ftExisting);
    gfnItemTimeToFileTime(pIncoming, &m_ftIncoming);
}

BOOL CReplaceFolderDlg::OnInitDialog() {
    CItemQuestionDlg::OnInitDialog();
    SetDlgItemText(IDC_MSG_FOLDER_ITEM, formatted(IDS_REPLACE_FOLDER, m_strName));
    SetDlgItemText(IDC_MSG_OLD_TIME, formatted(IDS_ITEM_TIME, timeText(m_ftExisting)));
    SetDlgItemText(IDC_MSG_NEW_TIME, formatted(IDS_ITEM_TIME, timeText(m_ftIncoming)));
    return TRUE;
}

CReplaceFileDlg::CReplaceFileDlg(CWnd* pParent)
    : CItemQuestionDlg(IDD_REPLACE_FILE, pParent, 0, 3), m_ftExisting{}, m_ftIncoming{}, m_qwExisting(0),
      m_qwIncoming(0) {
    AddButton(IDC_MSG_ALL, 1);
    AddButton(IDC_MSG_SKIP, 2);
}

void CReplaceFileDlg::SetItemInfo(const LAYOUT_ITEM_INFO_EX* pExisting, const LAYOUT_ITEM_INFO_EX* pIncoming) {
    gfnItemTimeToFileTime(pExisting, &m_ftExisting);
    gfnItemTimeToFileTime(pIncoming, &m_ftIncoming);
    m_qwExisting = pExisting ? pExisting->info.qwSize : 0;
    m_qwIncoming = pIncoming ? pIncoming->info.qwSize : 0;
}

void CReplaceFileDlg::SetItemAndFileInfo(const LAYOUT_ITEM_INFO_EX* pExisting, LPCTSTR lpszPath) {
    gfnItemTimeToFileTime(pExisting, &m_ftExisting);
    m_qwExisting = pExisting ? pExisting->info.qwSize : 0;
    WIN32_FIND_DATAA found = {};
    HANDLE find = lpszPath ? ::FindFirstFileA(lpszPath, &found) : INVALID_HANDLE_VALUE;
    // Without a matching file the incoming time and size stay as they were, which is zero on a
    // fresh dialog.
    if (find == INVALID_HANDLE_VALUE) return;
    ::FindClose(find);
    // The file system reports this time in UTC, the same basis gfnItemTimeToFileTime delivers, so
    // both times can go through the same text helper.
    m_ftIncoming = found.ftLastWriteTime;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined; a high
    // part of 1 and a low part of 0 make 4294967296.
    m_qwIncoming = ((ULONGLONG)found.nFileSizeHigh << 32) | found.nFileSizeLow;
}

BOOL CReplaceFileDlg::OnInitDialog() {
    CItemQuestionDlg::OnInitDialog();
    SetDlgItemText(IDC_MSG_ITEM, formatted(IDS_REPLACE_FILE, m_strName));
    SetDlgItemText(IDC_MSG_OLD_INFO, sizeAndTime(m_qwExisting, m_ftExisting));
    SetDlgItemText(IDC_MSG_NEW_INFO, sizeAndTime(m_qwIncoming, m_ftIncoming));
    return TRUE;
}

CSourceProblemDlg::CSourceProblemDlg(CWnd* pParent)
    : CItemQuestionDlg(IDD_SOURCE_PROBLEM, pParent, 1, 2), m_bAskNoMore(FALSE), m_nFormatId(0) {}

void CSourceProblemDlg::SetMessage(LPCTSTR lpszFileName, UINT nFormatId) {
    if (lpszFileName) m_strName = lpszFileName;
    m_nFormatId = nFormatId;
}

BOOL CSourceProblemDlg::OnInitDialog() {
    CItemQuestionDlg::OnInitDialog();
    CString text;
    text.LoadString(m_nFormatId);
    // The placeholder here is %1 and not a printf one, so the name is put in by Replace and
    // percent signs inside it do no harm.
    text.Replace("%1", m_strName);
    SetDlgItemText(IDC_MSG_PROBLEM, text);
    return TRUE;
}

void CSourceProblemDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MSG_NO_MORE, m_bAskNoMore);
}

// UpdateData runs DoDataExchange while the controls still exist, which copies the check box into
// m_bAskNoMore for the caller to read after DoModal. If the exchange fails the dialog stays open.
// Cancel skips this step, so a tick made before cancelling is not taken over.
void CSourceProblemDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(m_nOkAnswer);
}
