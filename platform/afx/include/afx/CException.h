#pragma once
// Exceptions of the class library: thrown as pointers to heap objects and
// released by the handler with Delete().  The TRY/CATCH macros release the
// caught object at the end of the handler unless it is thrown on.

#include "afx/CObject.h"
#include <exception>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    // Frees the object when it was made on the heap for a throw.
    void Delete();
    // Text describing the failure; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr);
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
};

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
    // Maps a Win32 error code to one of the causes above.
    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    TCHAR m_strFileName[MAX_PATH];
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
    int m_cause;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

// Deletes a caught exception object when its handler ends normally; when the
// handler throws (it or another exception) the object is left alone.
class CAfxExceptionGuard {
public:
    explicit CAfxExceptionGuard(CException* e) : m_e(e), m_nUncaught(std::uncaught_exceptions()) {}
    ~CAfxExceptionGuard() {
        if (m_e != nullptr && std::uncaught_exceptions() == m_nUncaught) m_e->Delete();
    }
private:
    CException* m_e;
    int m_nUncaught;
};

#define TRY try
#define CATCH(class_name, e) catch (class_name * e) { CAfxExceptionGuard _afxGuard##e(e); {
#define AND_CATCH(class_name, e) } } catch (class_name * e) { CAfxExceptionGuard _afxGuard##e(e); {
#define END_CATCH } }
#define CATCH_ALL(e) catch (CException * e) { CAfxExceptionGuard _afxGuard##e(e); {
#define AND_CATCH_ALL(e) } } catch (CException * e) { CAfxExceptionGuard _afxGuard##e(e); {
#define END_CATCH_ALL } }
#define THROW(e) throw e
#define THROW_LAST() throw
