// Open and save dialogs over the common dialog library.

#include "afx/CFileDialog.h"
#include "afx/CWinApp.h"
#include "AfxState.h"

// Fills an OPENFILENAME structure, runs the system dialog on it and reads the chosen names back
// out of its buffer. The structure points into this object's own arrays and strings, so those must
// stay in place while it is used. GetPathName gives one result and feeds the name, extension and
// title methods; GetNextPathName walks a multiple selection.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt) {
    m_pParentWnd = pParentWnd;
    m_szFileTitle[0] = 0;
    lstrcpyn(m_szFileName, lpszFileName ? lpszFileName : "", MAX_PATH);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : (LPCTSTR)m_strDefExt;
    if (lpszFilter != nullptr) {
        // '|' separates the parts; the system wants NULs and a final pair.
        m_strFilter = lpszFilter;
        // Text|*.txt becomes Text, NUL, *.txt, NUL, NUL; the extra bar supplies the closing NUL.
        if (m_strFilter.Right(1) != "|") m_strFilter += '|';
        m_strFilter += '|';
        LPTSTR p = m_strFilter.GetBuffer(0);
        // The test reads each character before it is replaced, so the NULs just written do not end
        // the loop.
        for (int i = 0; p[i] != 0; i++)
            if (p[i] == '|') p[i] = 0;
        m_ofn.lpstrFilter = p;
    }
}

INT_PTR CFileDialog::DoModal() {
    // A nonzero answer from the hook is returned at once and no dialog is shown.
    int nAnswer = AfxCallFileDialogHook(this);
    if (nAnswer != 0) return nAnswer;
    m_ofn.hwndOwner = PreModal();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    // With several names a NUL precedes the first file name; with one name a backslash does, and
    // the buffer is the full path.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == 0) {
        // Several names were possible: the first one.
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const {
    CString strPath = GetPathName();
    int n = strPath.ReverseFind('\\');
    return n >= 0 ? strPath.Mid(n + 1) : strPath;
}

CString CFileDialog::GetFileExt() const {
    CString strName = GetFileName();
    int n = strName.ReverseFind('.');
    return n >= 0 ? strName.Mid(n + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString strName = GetFileName();
    int n = strName.ReverseFind('.');
    return n >= 0 ? strName.Left(n) : strName;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    LPTSTR lpsz = (LPTSTR)pos;
    if (lpsz == nullptr) return CString();
    if (lpsz == m_ofn.lpstrFile) {
        // One name: the buffer is the full path.  Several: the folder, then
        // each name, each ended by a NUL, the list by a second one.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || lpsz[lstrlen(lpsz) + 1] == 0) {
            pos = nullptr;
            return m_ofn.lpstrFile;
        }
        lpsz += lstrlen(lpsz) + 1;
    }
    CString strName = lpsz;
    lpsz += lstrlen(lpsz) + 1;
    // An empty entry marks the end, and a null pos tells the caller to stop.
    pos = *lpsz != 0 ? (POSITION)lpsz : nullptr;
    CString strPath = m_ofn.lpstrFile;
    if (strPath.Right(1) != "\\") strPath += '\\';
    return strPath + strName;
}
