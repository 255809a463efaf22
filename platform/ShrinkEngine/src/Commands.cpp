#include "Commands.h"

#include <cstring>

#include "DvdInfo.h"
#include "Tables.h"

namespace shrinkengine {

void RetargetCommand(uint8_t* c, const KeptTargets& kept)
{
    if ((c[0] & 0xF0) != 0x30)
        return;  // only the jumps and calls between domains lead elsewhere
    const int operation = c[1] & 0x0F;
    bool keep = true;
    if (operation == 2) {  // JumpTT title
        const int title = c[5] & 0x7F;
        const int now = title >= 1 && title <= (int)kept.titleNumbers.size() ? kept.titleNumbers[title - 1] : 0;
        keep = now != 0;
        c[5] = (uint8_t)((c[5] & 0x80) | now);
    } else if (operation == 6 || operation == 8) {  // JumpSS, CallSS
        switch (c[5] >> 6) {
        case 1:  // a disc menu
        case 3:  // a chain of the disc menus
            keep = kept.managerMenus;
            break;
        case 2:  // a title set's menu: JumpSS names the set, CallSS is the caller's own
            keep = kept.titleSetMenus && (operation == 8 || c[4] == kept.titleSet);
            if (keep && operation == 6)
                c[4] = 1;
            break;
        default:  // the first-play chain
            break;
        }
    }
    if (!keep)
        memset(c, 0, 8);
}

bool RetargetChain(std::vector<uint8_t>& ifo, uint64_t pgc, const KeptTargets& kept)
{
    if (!Holds(ifo, pgc, 0xE6))
        return false;
    const uint16_t offset = Be16(ifo, pgc + 0xE4);
    const uint64_t table = pgc + offset;
    if (offset == 0 || !Holds(ifo, table, 8))
        return false;
    const uint64_t count = (uint64_t)Be16(ifo, table) + Be16(ifo, table + 2) + Be16(ifo, table + 4);
    for (uint64_t i = 0; i < count && Holds(ifo, table + 8 + i * 8, 8); ++i)
        RetargetCommand(&ifo[(size_t)(table + 8 + i * 8)], kept);
    return count != 0;
}

void RetargetChainTable(std::vector<uint8_t>& ifo, uint64_t table, const KeptTargets& kept)
{
    if (table == 0 || !Holds(ifo, table, 8))
        return;
    const int count = Be16(ifo, table);
    for (int i = 0; i < count && Holds(ifo, table + 8 + (uint64_t)i * 8, 8); ++i)
        RetargetChain(ifo, table + Be32(ifo, table + 8 + (uint64_t)i * 8 + 4), kept);
}

void RetargetMenuTables(std::vector<uint8_t>& ifo, uint64_t menus, const KeptTargets& kept)
{
    if (menus == 0 || !Holds(ifo, menus, 8))
        return;
    const int languages = Be16(ifo, menus);
    for (int i = 0; i < languages && Holds(ifo, menus + 8 + (uint64_t)i * 8, 8); ++i)
        RetargetChainTable(ifo, menus + Be32(ifo, menus + 8 + (uint64_t)i * 8 + 4), kept);
}

// A navigation pack's presentation control packet starts at 0x2D; its
// highlight information holds up to 36 buttons of 18 bytes, each with its
// command in the last 8.
void RetargetButtons(uint8_t* sectors, size_t bytes, const KeptTargets& kept)
{
    for (size_t at = 0; at + kSector <= bytes; at += kSector) {
        uint8_t* s = sectors + at;
        if (!IsNavPack(s))
            continue;
        uint8_t* pci = s + 0x2D;
        if ((Be16Raw(pci + 0x60) & 3) == 0)
            continue;  // no highlight information
        for (int button = 0; button < 36; ++button)
            RetargetCommand(pci + 0x8E + button * 18 + 10, kept);
    }
}

}  // namespace shrinkengine
