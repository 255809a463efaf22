// A title's menu texts.

#include "kntMediaModel/CExtTitleInfo.h"

CExtensionInfo* CExtTitleInfo::GetChapterInfo(int nIndex, int bCreate) {
    if (nIndex < 0) return nullptr;
    if (nIndex >= (int)m_chapters.size()) {
        // A record is made only on request, and never far past the chapters
        // a title can hold.
        if (!bCreate || nIndex >= 1000) return nullptr;
        while ((int)m_chapters.size() <= nIndex) m_chapters.emplace_back(new CExtensionInfo);
    }
    return m_chapters[nIndex].get();
}

const CExtensionInfo* CExtTitleInfo::GetChapterInfo(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_chapters.size() ? m_chapters[nIndex].get() : nullptr;
}

void CExtTitleInfo::RemoveChapterInfo(int nIndex) {
    if (nIndex >= 0 && nIndex < (int)m_chapters.size()) m_chapters.erase(m_chapters.begin() + nIndex);
}

void CExtTitleInfo::InsertChapterInfo(int nIndex) {
    if (nIndex >= 0 && nIndex <= (int)m_chapters.size()) m_chapters.emplace(m_chapters.begin() + nIndex, new CExtensionInfo);
}
