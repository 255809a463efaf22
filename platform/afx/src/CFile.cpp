// CFile over CreateFile / ReadFile / WriteFile.

#include "afx/CFile.h"

// Gives byte-level access to a file through one system handle, with failures raised as
// CFileException. Open translates the mode flags and takes ownership of the handle; Read, Write,
// Seek and SetLength then share its file pointer. Close reports an error and Abort does not, and
// both reset the object so it can be opened again. The static methods work on a path and need no
// open object.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without owning it: the destructor leaves it open, though Close, Abort or a later
// Open still close it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {
    // Open fills this local object, and the throw helper builds a separate heap one from it, since
    // e dies with this scope.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    // Abort is used because it does not throw, unlike Close.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // A handle already held is closed first, so it is gone even if the new open fails.
    if (m_hFile != INVALID_HANDLE_VALUE) Abort();
    m_strFileName = lpszFileName;

    DWORD dwAccess;
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    default: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD dwShare;
    switch (nOpenFlags & 0x70) {
    case shareExclusive: dwShare = 0; break;
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: dwShare = 0; break;  // compatibility mode: exclusive
    }
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) == 0};
    DWORD dwCreate;
    // modeNoTruncate counts only together with modeCreate: OPEN_ALWAYS keeps existing contents,
    // CREATE_ALWAYS empties the file.
    if (nOpenFlags & modeCreate) dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else dwCreate = OPEN_EXISTING;

    HANDLE h = ::CreateFile(lpszFileName, dwAccess, dwShare, &sa, dwCreate, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError != nullptr) {
            // Read first, before another system call can replace the code.
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            lstrcpyn(pError->m_strFileName, lpszFileName ? lpszFileName : "", MAX_PATH);
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::Close() {
    BOOL bError = FALSE;
    if (m_hFile != INVALID_HANDLE_VALUE) bError = !::CloseHandle(m_hFile);
    // The members are reset before the throw, so the destructor cannot close the handle twice.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (bError) CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Abort() {
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
}

// Returns fewer bytes than asked at the end of the file, and 0 once there; that is not an error.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    DWORD dwRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // A short write without a system error is treated as a full disk.
    if (dwWritten != nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LARGE_INTEGER li, liNew;
    li.QuadPart = lOff;
    // Values other than begin and current count from the end, where a negative offset moves back
    // into the file.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    if (!::SetFilePointerEx(m_hFile, li, &liNew, method))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER li = {}, liNew;
    // Moving by zero from the current place changes nothing and returns the position.
    if (!::SetFilePointerEx(m_hFile, li, &liNew, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER li;
    if (!::GetFileSizeEx(m_hFile, &li)) CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)li.QuadPart;
}

// Leaves the file pointer at the new end, as SetEndOfFile cuts or extends the file at the pointer.
void CFile::SetLength(ULONGLONG dwNewLen) {
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile)) CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Flush() {
    if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

CString CFile::GetFileName() const {
    CString s = m_strFileName;
    // Cuts after the first separator until none is left: C:\d\a.txt becomes \d\a.txt, then
    // d\a.txt, then a.txt.
    for (int n; (n = s.FindOneOf("\\/:")) >= 0;) s = s.Mid(n + 1);
    return s;
}

CString CFile::GetFileTitle() const {
    CString s = GetFileName();
    int n = s.ReverseFind('.');
    return n >= 0 ? s.Left(n) : s;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const { return GetStatus(m_strFileName, rStatus); }

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    memset(&rStatus, 0, sizeof rStatus);
    if (::GetFullPathName(lpszFileName, MAX_PATH, rStatus.m_szFullName, nullptr) == 0) return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesEx(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
    rStatus.m_attribute = (BYTE)data.dwFileAttributes;
    // High part 1 and low part 5 give 4294967301 bytes.
    rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    rStatus.m_ctime = data.ftCreationTime;
    rStatus.m_atime = data.ftLastAccessTime;
    rStatus.m_mtime = data.ftLastWriteTime;
    return TRUE;
}

void PASCAL CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
    DWORD dwAttr = ::GetFileAttributes(lpszFileName);
    if (dwAttr == INVALID_FILE_ATTRIBUTES) CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
    // Times first: a read-only file cannot be opened for writing them.
    HANDLE h = ::CreateFile(lpszFileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
    // A zero time means leave that time as it is; SetFileTime gets null for it.
    auto nonZero = [](const FILETIME& ft) { return ft.dwLowDateTime != 0 || ft.dwHighDateTime != 0; };
    BOOL bOk = ::SetFileTime(h, nonZero(status.m_ctime) ? &status.m_ctime : nullptr,
                             nonZero(status.m_atime) ? &status.m_atime : nullptr,
                             nonZero(status.m_mtime) ? &status.m_mtime : nullptr);
    // Saved before CloseHandle, which may change the last error.
    LONG lError = bOk ? 0 : (LONG)::GetLastError();
    ::CloseHandle(h);
    CFileException::ThrowOsError(lError, lpszFileName);
    // Only the low eight attribute bits come from the status; the higher ones are kept. With
    // 0x2020 on disk and 0x21 in status, 0x2021 is written.
    if ((DWORD)status.m_attribute != (dwAttr & 0xFF)) {
        if (!::SetFileAttributes(lpszFileName, (dwAttr & ~0xFFu) | status.m_attribute))
            CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
    }
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!::MoveFile(lpszOldName, lpszNewName)) CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!::DeleteFile(lpszFileName)) CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}
