#pragma once
// The navigation commands of a copy that keeps one title set: what they
// lead to is renumbered for the copy, and a command that leads to a title,
// title set or menu the copy no longer holds does nothing.

#include <cstdint>
#include <vector>

namespace shrinkengine {

struct KeptTargets {
    int titleSet = 0;               // the kept title set's number on the source; 1 on the copy
    std::vector<int> titleNumbers;  // [source title - 1] -> title on the copy, 0 when dropped
    bool managerMenus = false;      // the copy keeps the disc menu
    bool titleSetMenus = false;     // and the title set's own menus
};

// One 8-byte command.
void RetargetCommand(uint8_t* command, const KeptTargets& kept);
// The commands of every program chain of a table of chains (titles of a
// title set, or one language's menus) at table, and of the menu tables
// (one per language) at menus; offsets checked against the IFO's bytes.
void RetargetChainTable(std::vector<uint8_t>& ifo, uint64_t table, const KeptTargets& kept);
void RetargetMenuTables(std::vector<uint8_t>& ifo, uint64_t menus, const KeptTargets& kept);
// The commands of one program chain (before, after and in its cells);
// false when it has none.
bool RetargetChain(std::vector<uint8_t>& ifo, uint64_t pgc, const KeptTargets& kept);
// The buttons of a menu's navigation packs (whole sectors).
void RetargetButtons(uint8_t* sectors, size_t bytes, const KeptTargets& kept);

}  // namespace shrinkengine
