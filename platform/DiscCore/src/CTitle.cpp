// A title's chapters.

#include "DiscCore/CTitle.h"

#include <algorithm>

// Keeps a title's chapters sorted by position and numbered from 2, as the title's start counts as
// the first. AddChapter checks a position and hands a new chapter to AdoptChapter, which owns,
// sorts and renumbers; RemoveChapter closes the gap.
CTitle::CTitle() {}
CTitle::~CTitle() {}

CChapter* CTitle::GetChapter(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_chapters.size() ? m_chapters[nIndex].get() : nullptr;
}

CChapter* CTitle::AddChapter(DWORD dwPosition) {
    // With 50 frames, positions 1 to 49 are taken.
    if (dwPosition == 0 || dwPosition >= GetDurationFrames()) return nullptr;
    for (const auto& c : m_chapters)
        if (c->GetClipPosition() == dwPosition) return nullptr;
    CChapter* pChapter = new CChapter(dwPosition);
    AdoptChapter(pChapter);
    return pChapter;
}

void CTitle::AdoptChapter(CChapter* pChapter) {
    m_chapters.emplace_back(pChapter);
    std::stable_sort(m_chapters.begin(), m_chapters.end(), [](const std::unique_ptr<CChapter>& a, const std::unique_ptr<CChapter>& b) {
        return a->GetClipPosition() < b->GetClipPosition();
    });
    // A new chapter can land anywhere, so all are renumbered: 10 added to 5 and 20 becomes number
    // 3, and 20 moves to 4.
    for (size_t i = 0; i < m_chapters.size(); ++i) m_chapters[i]->SetChapterPointNumber((int)i + 2);
}

BOOL CTitle::RemoveChapter(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_chapters.size()) return FALSE;
    m_chapters.erase(m_chapters.begin() + nIndex);
    for (size_t i = 0; i < m_chapters.size(); ++i) m_chapters[i]->SetChapterPointNumber((int)i + 2);
    return TRUE;
}
