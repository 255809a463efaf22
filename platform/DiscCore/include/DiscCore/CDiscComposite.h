#pragma once
// The discs of a project: one disc, or a set when the titles do not fit on
// one and the project allows several.

#include <memory>
#include <vector>

#include "DiscCore/CDisc.h"

class CDiscComposite {
public:
    CDiscComposite();
    int GetDiscNumber() const { return (int)m_discs.size(); }
    CDisc* GetDisc(int nIndex) const;
    // Spreads the first disc's titles over as many discs as needed so that
    // each is at most dwMaxMB (a title never split; one larger than a disc
    // gets a disc of its own).  Returns the number of discs.
    int ConfigureDisc(DWORD dwMaxMB);

private:
    std::vector<std::unique_ptr<CDisc>> m_discs;
};
