// The library's exception classes and their throw helpers.

#include "afx/CException.h"
#include "afx/CWinApp.h"
#include <string.h>

// Turns failures into heap-allocated exception objects that are thrown by pointer, and turns those
// objects into text for the user. The AfxThrow helpers create them; whoever catches one ends its
// life through Delete. ReportError asks the object's GetErrorMessage for text, and CFileException
// also maps system error codes to its own causes.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete() {
    // An object with m_bAutoDelete clear is left alone, so its owner must dispose of it.
    if (m_bAutoDelete) delete this;
}

// The base has no text of its own: it empties the buffer and returns FALSE, which sends
// ReportError to its fallbacks.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0) *lpszError = 0;
    return FALSE;
}

// Tries the object's own message, then the string nMessageID, then a fixed text; an id of 0 means
// none was given.
int CException::ReportError(UINT nType, UINT nMessageID) {
    TCHAR szMessage[512];
    if (GetErrorMessage(szMessage, _countof(szMessage))) return AfxMessageBox(szMessage, nType);
    if (nMessageID != 0) return AfxMessageBox(nMessageID, nType);
    return AfxMessageBox("An unexpected error occurred.", nType);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    lstrcpyn(lpszError, "Out of memory.", (int)nMaxError);
    return TRUE;
}

// A null name is stored as an empty string, which GetErrorMessage tests to leave the name out.
CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError) {
    lstrcpyn(m_strFileName, lpszFileName ? lpszFileName : "", MAX_PATH);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    TCHAR szSystem[256] = "";
    // The system text may hold insert marks such as %1; as no arguments are passed, they must be
    // ignored.
    if (m_lOsError > 0)
        ::FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, (DWORD)m_lOsError, 0,
                        szSystem, _countof(szSystem), nullptr);
    CString s;
    if (m_strFileName[0] != 0) s.Format("Error accessing %s. %s", m_strFileName, szSystem);
    else s.Format("File error. %s", szSystem);
    // Drops the line break that ends system messages, or the blank left when there is no system
    // text: "File error. " becomes "File error."
    s.TrimRight();
    lstrcpyn(lpszError, s, (int)nMaxError);
    return TRUE;
}

// Folds several system codes into one cause; a code not listed becomes generic, while m_lOsError
// can still hold the exact one.
int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return hardIO;
    default: return generic;
    }
}

// Returns normally for code 0, so a caller may pass a saved result without testing it, as
// CFile::SetStatus does.
void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

CArchiveException::CArchiveException(int cause, LPCTSTR) : m_cause(cause) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
    static const char* const texts[] = {"No error.", "Archive error.", "The archive is read only.",
                                        "Unexpected end of archive.", "The archive is write only.",
                                        "Invalid object reference in archive.", "Unknown class in archive.",
                                        "Unexpected object version in archive."};
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    // The cause indexes texts directly, so the order of the strings matters; causes outside 0 to 7
    // use generic.
    int i = (m_cause >= 0 && m_cause < (int)_countof(texts)) ? m_cause : generic;
    lstrcpyn(lpszError, texts[i], (int)nMaxError);
    return TRUE;
}

void AFXAPI AfxThrowMemoryException() { throw new CMemoryException; }
void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowResourceException() { throw new CResourceException; }
void AFXAPI AfxThrowUserException() { throw new CUserException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
