#pragma once
// The tables of an IFO that give sectors of its video objects, rewritten
// when those sectors moved: the cell address table, the unit (VOBU)
// address map, the cells of every program chain and, for titles, the time
// maps.  Addresses count from the start of their set of video objects.

#include <cstdint>
#include <vector>

#include "VobsCopy.h"

namespace shrinkengine {

// Which tables of the IFO belong to the set of video objects.
enum class VobsDomain { ManagerMenus, TitleSetMenus, Titles };

void RemapIfoAddresses(std::vector<uint8_t>& ifo, VobsDomain domain, const SectorMap& map);

// The copy's layout, for the fields that say where each part lies:
// sectors of the IFO (and of the BUP), of the menus and of the titles.
void SetTitleSetLayout(std::vector<uint8_t>& ifo, uint32_t menuSectors, uint32_t titleSectors);
void SetManagerLayout(std::vector<uint8_t>& ifo, uint32_t menuSectors);

}  // namespace shrinkengine
