#pragma once
// A title's menu texts: its own (the main menu's button) and one record a
// chapter (the chapter menu's buttons).

#include <memory>
#include <vector>

#include "kntMediaModel/CExtensionInfo.h"

class CExtTitleInfo : public CExtensionInfo {
public:
    // Chapter nIndex's record (from 0); with bCreate one is made (with every
    // earlier one) when there is none yet.  NULL when there is none.
    CExtensionInfo* GetChapterInfo(int nIndex, int bCreate);
    const CExtensionInfo* GetChapterInfo(int nIndex) const;
    int GetChapterInfoCount() const { return (int)m_chapters.size(); }
    // The records follow the chapters: one removed at nIndex, one made
    // empty at nIndex.
    void RemoveChapterInfo(int nIndex);
    void InsertChapterInfo(int nIndex);

private:
    std::vector<std::unique_ptr<CExtensionInfo>> m_chapters;
};
