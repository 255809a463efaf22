// The discs of a project.

#include "DiscCore/CDiscComposite.h"

// Spreads a project's titles over as many discs as a size limit needs. The set begins with one
// disc and keeps it in front, since ConfigureDisc copies the format, TV system, volume name and
// menu settings from it to each disc it adds. A regrouping destroys the later discs, so pointers
// to them from GetDisc must be fetched again.
CDiscComposite::CDiscComposite() { m_discs.emplace_back(new CDisc); }

CDisc* CDiscComposite::GetDisc(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_discs.size() ? m_discs[nIndex].get() : nullptr;
}

int CDiscComposite::ConfigureDisc(DWORD dwMaxMB) {
    if (dwMaxMB == 0) return GetDiscNumber();
    // All titles back on the first disc, then dealt out in order.
    CDisc* first = m_discs.front().get();
    // Read before the titles leave the first disc, as a disc without titles reports no menu.
    const BOOL menus = first->IsMenuExist();
    for (size_t d = 1; d < m_discs.size(); ++d)
        while (m_discs[d]->GetTitleNumber() > 0) first->AdoptTitle(m_discs[d]->ReleaseTitle(0));
    m_discs.resize(1);
    const ULONGLONG limit = (ULONGLONG)dwMaxMB * 1024 * 1024;
    std::vector<std::unique_ptr<CTitle>> titles;
    while (first->GetTitleNumber() > 0) titles.push_back(first->ReleaseTitle(0));
    CDisc* disc = first;
    for (auto& title : titles) {
        ULONGLONG converted = 0;
        const ULONGLONG bytes = title->EstimateBytes(disc->GetDiscFormat(), disc->GetTvSystem(), &converted);
        // An empty disc takes its title even above the limit, so no title is split and no disc
        // stays empty.
        if (disc->GetTitleNumber() > 0 && disc->GetTotalSize() + bytes > limit) {
            std::unique_ptr<CDisc> next(new CDisc(first->GetDiscFormat(), first->GetTvSystem()));
            next->SetVolumeName(first->GetVolumeName());
            next->SetMenuExist(menus);
            // Each disc's main menu looks as the first's.
            next->SetMenuTemplate(0, first->GetOwnMenuTemplate(0), nullptr);
            disc = next.get();
            m_discs.push_back(std::move(next));
        }
        disc->AdoptTitle(std::move(title));
    }
    return GetDiscNumber();
}
