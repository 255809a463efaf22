#pragma once
// The kinds of disc a virtual recorder can hold, with their real capacities,
// raw disc-state bits, MMC profile and DVD book type.

#include <windows.h>
#include <string>

namespace txengine {

struct MediumInfo {
    const char* name;      // as written in world.ini ("DVD+R DL")
    DWORD kindFlags;       // raw disc-state bits of the kind (ENGINE_DISC_*)
    DWORD capacity;        // blocks of 2048 bytes
    int layers;
    bool dvd;
    bool rom;              // pressed, never writable
    bool blankable;        // CD-RW and DVD-RW: erased by blanking
    bool overwritable;     // DVD+RW and DVD-RAM: written in place, formatted
    WORD profile;          // MMC current profile
    int bookType;          // DVD book type (-1 for CDs)
    DWORD writeCaps;       // capability bits a recorder needs to write it
    DWORD kindBit;         // medium bit of the media-info kind word
};

// The medium named in a world file (case-insensitive), or nullptr for
// "none", an empty name or an unknown one.
const MediumInfo* findMedium(const std::string& name);
// Every known medium, for tables in tests and tools; count through *count.
const MediumInfo* allMedia(int* count);

}  // namespace txengine
