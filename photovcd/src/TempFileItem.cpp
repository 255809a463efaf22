/*
 * Ties a file on disk to the item's flag: invalidating the item deletes the file, and so does
 * destroying it.
 */
#include "TempFileItem.h"

#include "FileHelpers.h"

CTempFileItem::~CTempFileItem() { CTempFileItem::Invalidate(TRUE); }

void CTempFileItem::Invalidate(BOOL bInvalid) {
    CWorkItem::Invalidate(bInvalid);
    if (!bInvalid) return;
    if (!m_strFile.IsEmpty() && FileExists(m_strFile)) DeleteFileForce(m_strFile, TRUE);
    // Forgetting the name keeps a second call from deleting again.
    m_strFile.Empty();
}

CString CTempFileItem::NewName(LPCSTR lpszExt) {
    m_strFile = NewTempName(lpszExt, m_strBaseFolder);
    return m_strFile;
}

CString CTempFileItem::GetFile(BOOL* pbInvalid) const {
    if (pbInvalid) *pbInvalid = m_bInvalid;
    return m_strFile;
}
