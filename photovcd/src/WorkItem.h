#pragma once
// One output of a wizard run kept in the work folder: whether it is still
// valid for the current settings, and the folder it lives in.

#include <afx/Afx.h>

class CWorkItem {
public:
    CWorkItem() = default;
    virtual ~CWorkItem() = default;
    CWorkItem(const CWorkItem&) = delete;
    CWorkItem& operator=(const CWorkItem&) = delete;

    virtual void SetFolder(LPCSTR lpszFolder);
    // Sets the invalid flag; TRUE also removes the item's files.
    virtual void Invalidate(BOOL bInvalid);

    BOOL IsInvalid() const { return m_bInvalid; }
    const CString& GetBaseFolder() const { return m_strBaseFolder; }

protected:
    BOOL m_bInvalid = TRUE;
    CString m_strBaseFolder;
};
