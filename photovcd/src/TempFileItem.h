#pragma once
// An output that is one file of a temporary name (the rendered video, the
// sound track, a disc image).

#include "WorkItem.h"

class CTempFileItem : public CWorkItem {
public:
    ~CTempFileItem() override;
    // TRUE deletes the file and forgets its name.
    void Invalidate(BOOL bInvalid) override;

    // The file becomes a new temporary name with the extension in the base
    // folder (nothing is made); returns it.
    CString NewName(LPCSTR lpszExt);
    // The file's name, and whether the item is invalid.
    CString GetFile(BOOL* pbInvalid = nullptr) const;
    void SetFile(LPCSTR lpszPath) { m_strFile = lpszPath ? lpszPath : ""; }

protected:
    CString m_strFile;
};
