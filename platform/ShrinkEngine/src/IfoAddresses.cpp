#include "IfoAddresses.h"

#include "Tables.h"

namespace shrinkengine {

namespace {

// A table at a sector pointer of the IFO's header (0: none).
uint64_t TableAt(const std::vector<uint8_t>& ifo, uint64_t field)
{
    return (uint64_t)Be32(ifo, field) * kSector;
}

// Cell address table: 8-byte head (its last byte at 4), 12-byte entries
// with the cell's first and last sector at 4 and 8.
void RemapCellAddresses(std::vector<uint8_t>& ifo, uint64_t table, const SectorMap& map)
{
    if (table == 0 || !Holds(ifo, table, 8))
        return;
    const uint64_t end = table + (uint64_t)Be32(ifo, table + 4) + 1;
    for (uint64_t e = table + 8; e + 12 <= end && Holds(ifo, e, 12); e += 12) {
        Put32(ifo, e + 4, map.start(Be32(ifo, e + 4)));
        Put32(ifo, e + 8, map.end(Be32(ifo, e + 8)));
    }
}

// Unit address map: its last byte, then one sector per unit.
void RemapUnitMap(std::vector<uint8_t>& ifo, uint64_t table, const SectorMap& map)
{
    if (table == 0 || !Holds(ifo, table, 4))
        return;
    const uint64_t end = table + (uint64_t)Be32(ifo, table) + 1;
    for (uint64_t e = table + 4; e + 4 <= end && Holds(ifo, e, 4); e += 4)
        Put32(ifo, e, map.start(Be32(ifo, e)));
}

// A program chain's cell playback table (at the chain's offset 0xE8, one
// 24-byte entry per cell: first sector, end of the first interleaved unit,
// start of the last unit, last sector).
void RemapChainCells(std::vector<uint8_t>& ifo, uint64_t pgc, const SectorMap& map)
{
    if (!Holds(ifo, pgc, 0xEC))
        return;
    const int cells = ifo[(size_t)pgc + 3];
    const uint16_t offset = Be16(ifo, pgc + 0xE8);
    if (offset == 0)
        return;
    for (int i = 0; i < cells; ++i) {
        const uint64_t e = pgc + offset + (uint64_t)i * 24;
        if (!Holds(ifo, e, 24))
            return;
        Put32(ifo, e + 8, map.start(Be32(ifo, e + 8)));
        if (Be32(ifo, e + 12) != 0)
            Put32(ifo, e + 12, map.end(Be32(ifo, e + 12)));
        Put32(ifo, e + 16, map.start(Be32(ifo, e + 16)));
        Put32(ifo, e + 20, map.end(Be32(ifo, e + 20)));
    }
}

void RemapChainTable(std::vector<uint8_t>& ifo, uint64_t table, const SectorMap& map)
{
    if (table == 0 || !Holds(ifo, table, 8))
        return;
    const int count = Be16(ifo, table);
    for (int i = 0; i < count && Holds(ifo, table + 8 + (uint64_t)i * 8, 8); ++i)
        RemapChainCells(ifo, table + Be32(ifo, table + 8 + (uint64_t)i * 8 + 4), map);
}

void RemapMenuChains(std::vector<uint8_t>& ifo, uint64_t menus, const SectorMap& map)
{
    if (menus == 0 || !Holds(ifo, menus, 8))
        return;
    const int languages = Be16(ifo, menus);
    for (int i = 0; i < languages && Holds(ifo, menus + 8 + (uint64_t)i * 8, 8); ++i)
        RemapChainTable(ifo, menus + Be32(ifo, menus + 8 + (uint64_t)i * 8 + 4), map);
}

// Time maps: 8-byte head, an offset per map; each map a time unit, an
// entry count and one sector per entry (its top bit marks a discontinuity).
void RemapTimeMaps(std::vector<uint8_t>& ifo, uint64_t table, const SectorMap& map)
{
    if (table == 0 || !Holds(ifo, table, 8))
        return;
    const int maps = Be16(ifo, table);
    for (int i = 0; i < maps && Holds(ifo, table + 8 + (uint64_t)i * 4, 4); ++i) {
        const uint64_t m = table + Be32(ifo, table + 8 + (uint64_t)i * 4);
        if (!Holds(ifo, m, 4))
            continue;
        const int entries = Be16(ifo, m + 2);
        for (int k = 0; k < entries && Holds(ifo, m + 4 + (uint64_t)k * 4, 4); ++k) {
            const uint32_t v = Be32(ifo, m + 4 + (uint64_t)k * 4);
            Put32(ifo, m + 4 + (uint64_t)k * 4, (v & 0x80000000u) | map.start(v & 0x7FFFFFFFu));
        }
    }
}

}  // namespace

void RemapIfoAddresses(std::vector<uint8_t>& ifo, VobsDomain domain, const SectorMap& map)
{
    if (!map.moves())
        return;
    switch (domain) {
    case VobsDomain::ManagerMenus:
        RemapMenuChains(ifo, TableAt(ifo, 0xC8), map);
        RemapCellAddresses(ifo, TableAt(ifo, 0xD8), map);
        RemapUnitMap(ifo, TableAt(ifo, 0xDC), map);
        break;
    case VobsDomain::TitleSetMenus:
        RemapMenuChains(ifo, TableAt(ifo, 0xD0), map);
        RemapCellAddresses(ifo, TableAt(ifo, 0xD8), map);
        RemapUnitMap(ifo, TableAt(ifo, 0xDC), map);
        break;
    case VobsDomain::Titles:
        RemapChainTable(ifo, TableAt(ifo, 0xCC), map);
        RemapTimeMaps(ifo, TableAt(ifo, 0xD4), map);
        RemapCellAddresses(ifo, TableAt(ifo, 0xE0), map);
        RemapUnitMap(ifo, TableAt(ifo, 0xE4), map);
        break;
    }
}

void SetTitleSetLayout(std::vector<uint8_t>& ifo, uint32_t menuSectors, uint32_t titleSectors)
{
    const uint32_t ifoSectors = (uint32_t)Sectors(ifo.size());
    Put32(ifo, 0x0C, ifoSectors * 2 + menuSectors + titleSectors - 1);
    Put32(ifo, 0x1C, ifoSectors - 1);
    Put32(ifo, 0xC0, menuSectors ? ifoSectors : 0);
    Put32(ifo, 0xC4, ifoSectors + menuSectors);
}

void SetManagerLayout(std::vector<uint8_t>& ifo, uint32_t menuSectors)
{
    const uint32_t ifoSectors = (uint32_t)Sectors(ifo.size());
    Put32(ifo, 0x0C, ifoSectors * 2 + menuSectors - 1);
    Put32(ifo, 0x1C, ifoSectors - 1);
    Put32(ifo, 0xC0, menuSectors ? ifoSectors : 0);
}

}  // namespace shrinkengine
