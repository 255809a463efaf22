// A title's menu texts.

#include "DiscCore/CExtTitleInfo.h"

// Holds a title's menu texts by index, with the look they are drawn in. The list grows when a text
// is set or asked for with bCreate, and SetSceneText notes real changes for IsSceneTextModified to
// report and, on request, clear.
CExtTitleInfo::CExtTitleInfo() : m_bModified(FALSE), m_bStyleSet(FALSE), m_color(RGB(255, 255, 255)), m_strFont("Arial"), m_nStyle(0), m_nSize(20) {}

// The pointer lasts only until the list grows again, since a resize may move the texts.
const CString* CExtTitleInfo::GetChapterInfo(int nIndex, int bCreate) {
    if (nIndex < 0) return nullptr;
    if (nIndex >= (int)m_texts.size()) {
        if (!bCreate) return nullptr;
        m_texts.resize(nIndex + 1);
    }
    return &m_texts[nIndex];
}

CString CExtTitleInfo::GetSceneText(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_texts.size() ? m_texts[nIndex] : CString();
}

void CExtTitleInfo::SetSceneText(int nIndex, LPCTSTR lpszText) {
    if (nIndex < 0) return;
    if (nIndex >= (int)m_texts.size()) m_texts.resize(nIndex + 1);
    // Compared before the store below, which would hide the change.
    if (m_texts[nIndex] != lpszText) m_bModified = TRUE;
    m_texts[nIndex] = lpszText;
}

BOOL CExtTitleInfo::IsSceneTextModified(BOOL bClear) {
    const BOOL modified = m_bModified;
    if (bClear) m_bModified = FALSE;
    return modified;
}
