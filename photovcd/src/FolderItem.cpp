/*
 * Copies files into one folder below the base folder and deletes that folder again when the item
 * is invalidated or destroyed. The folder path is kept even after a failed copy, so a partly
 * filled folder is still removed later.
 */
#include "FolderItem.h"

#include "FileHelpers.h"

CFolderItem::~CFolderItem() { CFolderItem::Invalidate(TRUE); }

void CFolderItem::Invalidate(BOOL bInvalid) {
    CWorkItem::Invalidate(bInvalid);
    if (bInvalid && !m_strFolder.IsEmpty() && FileExists(m_strFolder)) DeleteTree(m_strFolder);
}

void CFolderItem::SetOptions(BOOL bOn, BOOL bSecond) {
    // The old m_bOn is needed for the comparison, so it is stored afterwards; a change of bSecond
    // alone keeps the folder.
    if (!bOn != !m_bOn) Invalidate(TRUE);
    m_bOn = bOn;
    m_bSecond = bSecond;
}

CString CFolderItem::GetFolder() const { return (!m_bInvalid && m_bOn) ? m_strFolder : CString(); }

int CFolderItem::CopyFiles(const CStringArray& files, LPCSTR lpszName, BOOL bRenameOnClash,
                           const CStringArray* pNewNames) {
    // No base folder (the work folder could not be made): a folder of the
    // name would land at the current drive's root.
    if (m_strBaseFolder.IsEmpty() || !lpszName || !*lpszName) return 0;
    m_strFolder = JoinFolder(m_strBaseFolder, lpszName);
    if (!::CreateDirectoryA(m_strFolder, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        CWorkItem::Invalidate(TRUE);
        return 0;
    }
    BOOL bAll = TRUE;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        LPCSTR pszNewName = (pNewNames && i < pNewNames->GetSize()) ? (LPCSTR)pNewNames->GetAt(i) : nullptr;
        if (!CopyIntoFolder(m_strFolder, files[i], bRenameOnClash, pszNewName)) bAll = FALSE;
    }
    // The base version is called because this class's own would delete the files just copied.
    CWorkItem::Invalidate(!bAll);
    return bAll ? 1 : 0;
}
