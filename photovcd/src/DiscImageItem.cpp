#include "DiscImageItem.h"

#include "FileHelpers.h"

CDiscImageItem::~CDiscImageItem() { CDiscImageItem::Invalidate(TRUE); }

void CDiscImageItem::Invalidate(BOOL bInvalid) {
    // Without a base folder the names would point at the current drive's
    // root, which is never ours to delete.
    if (bInvalid && !m_bInvalid && m_bDvdForm && !m_strBaseFolder.IsEmpty()) {
        DeleteSubfolder(m_strBaseFolder, "audio_ts");
        DeleteSubfolder(m_strBaseFolder, "video_ts");
    }
    CTempFileItem::Invalidate(bInvalid);
}

CString CDiscImageItem::DvdForm() {
    m_bDvdForm = TRUE;
    NewName("iso");
    if (m_strBaseFolder.IsEmpty()) return CString();
    CreateSubfolder(m_strBaseFolder, "audio_ts");
    CreateSubfolder(m_strBaseFolder, "video_ts");
    return JoinFolder(m_strBaseFolder, "");
}

CString CDiscImageItem::ImageForm() {
    m_bDvdForm = FALSE;
    return NewName("ixa");
}
