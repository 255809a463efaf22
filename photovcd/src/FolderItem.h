#pragma once
// An output that is a folder of copied files (the archive of the source
// pictures, the folders of a PC picture disc), with an on/off option and a
// second option kept with it.

#include "WorkItem.h"

class CFolderItem : public CWorkItem {
public:
    ~CFolderItem() override;
    // TRUE deletes the folder with its tree.
    void Invalidate(BOOL bInvalid) override;

    // Switching the item on or off invalidates it.
    void SetOptions(BOOL bOn, BOOL bSecond);
    BOOL IsOn() const { return m_bOn; }
    BOOL GetSecondOption() const { return m_bSecond; }
    // The folder while the item is valid and on, else empty.
    CString GetFolder() const;

    // Copies the files into base folder\name (made when missing), each
    // under its new name when a list of new names is long enough; with
    // bRenameOnClash a name already there gets a number.  The item becomes
    // valid and 1 is returned when every file was copied; 0, and the item
    // invalid, when a copy failed (the others are still copied) or the item
    // has no base folder (nothing copied).
    int CopyFiles(const CStringArray& files, LPCSTR lpszName, BOOL bRenameOnClash,
                  const CStringArray* pNewNames = nullptr);

private:
    CString m_strFolder;
    BOOL m_bOn = FALSE;
    BOOL m_bSecond = FALSE;
};
