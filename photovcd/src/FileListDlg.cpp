/*
 * Shows a list of file names in a dialog and makes the list scroll sideways as far as its longest
 * name. SetFiles must come before the dialog opens, since the list is filled once, in
 * OnInitDialog.
 */
#include "FileListDlg.h"

#include <SNVWVCD_Res_ids.h>

CFileListDlg::CFileListDlg(CWnd* pParent) : CDialog(IDD_FILE_LIST, pParent) {}

void CFileListDlg::SetFiles(const CStringArray& files) { m_files.Copy(files); }

BOOL CFileListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_FILE_LIST);
    HDC hDC = ::GetDC(hList);
    // A fresh DC holds the system font, so measuring without the list's own would give wrong
    // widths.
    HGDIOBJ hOldFont = ::SelectObject(hDC, (HFONT)::SendMessageA(hList, WM_GETFONT, 0, 0));
    int nWidest = 0;
    for (INT_PTR i = 0; i < m_files.GetSize(); ++i) {
        ::SendMessageA(hList, LB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_files[i]);
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, m_files[i], m_files[i].GetLength(), &size);
        if (size.cx > nWidest) nWidest = size.cx;
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(hList, hDC);
    // A little room after the widest text, so its last letter shows whole.
    ::SendMessageA(hList, LB_SETHORIZONTALEXTENT, nWidest + 4, 0);
    return TRUE;
}
