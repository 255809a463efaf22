/*
 * Keeps one sound file in step with the stills item's own validity flag.
 */
#include "StillsItem.h"

void CStillsItem::Invalidate(BOOL bInvalid) {
    CWorkItem::Invalidate(bInvalid);
    m_sound.Invalidate(bInvalid);
}

void CStillsItem::SetSoundFile(LPCSTR lpszPath) {
    CString strPath = lpszPath ? lpszPath : "";
    // Deletes the replaced file; a path differing only in letter case is kept.
    if (!m_sound.IsInvalid() && m_sound.GetFile().CompareNoCase(strPath) != 0) m_sound.Invalidate(TRUE);
    m_sound.SetFile(strPath);
    m_sound.Invalidate(FALSE);
}

CString CStillsItem::GetSoundFile() const { return m_sound.IsInvalid() ? CString() : m_sound.GetFile(); }
