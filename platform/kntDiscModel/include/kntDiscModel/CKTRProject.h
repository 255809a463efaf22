#pragma once
// The authoring program's project: its disc and the file it is kept in
// (FORMAT.md beside this library).  The host owns one and hands it to the
// burn libraries as their IKTRProject.

#include <memory>

#include "afx/CString.h"
#include "kntDiscModel/CDisc.h"
#include "kntDiscModel/IKTRProject.h"

#define KTR_PROJECT_EXTENSION ".ktp"

class CKTRProject : public IKTRProject {
public:
    CKTRProject(int nDiscFormat = DISC_FORMAT_DVD, int nTimeBase = TIME_BASE_PAL);
    ~CKTRProject() override;

    CDisc* GetDisc() override { return m_pDisc.get(); }
    BOOL IsPlusVRWarning() override;
    int GetCount(int nWhat) override;

    // A new empty project of the format and time base (the file forgotten).
    void New(int nDiscFormat, int nTimeBase);
    // Reads a project file; FALSE (pError says why, the project unchanged)
    // when it cannot be read or is no project of this program.
    BOOL Open(LPCTSTR lpszPath, CString* pError);
    // Writes the project to the file (a new name, or "" its own); the file
    // is replaced only once the whole project is written.  FALSE (pError)
    // when it cannot be written: the old file stays as it was.
    BOOL Save(LPCTSTR lpszPath, CString* pError);
    const CString& GetPath() const { return m_strPath; }

    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL bModified = TRUE) { m_bModified = bModified; }

private:
    std::unique_ptr<CDisc> m_pDisc;
    CString m_strPath;
    BOOL m_bModified;
};
