/*
 * Holds a constant table of disc kinds and looks rows up by name or hands out the whole table.
 * Both functions return pointers into that one static array, so a caller never frees them and they
 * stay valid for the run of the program. The rows fill MediumInfo by position, so a field added or
 * moved in the struct has to be matched in every row.
 */
#include "Media.h"

#include <engine/EngineInterfaces.h>

#include "IniFile.h"

namespace txengine {

namespace {

// Capacities are the usual user-data sizes of 80-minute CDs and 120 mm DVDs.
const MediumInfo kMedia[] = {
    {"CD-ROM", ENGINE_DISC_ROM, 359846, 1, false, true, false, false, 0x08, -1,
     0, ENGINE_KIND_MEDIUM_CDROM},
    {"CD-R", ENGINE_DISC_CDR, 359846, 1, false, false, false, false, 0x09, -1,
     ENGINE_CAP_WRITE_CDR, ENGINE_KIND_MEDIUM_CDR},
    {"CD-RW", ENGINE_DISC_CDRW, 359846, 1, false, false, true, false, 0x0A, -1,
     ENGINE_CAP_WRITE_CDRW, ENGINE_KIND_MEDIUM_CDRW},
    {"DVD-ROM", ENGINE_DISC_DVD | ENGINE_DISC_ROM, 2298496, 1, true, true, false, false, 0x10, 0,
     0, ENGINE_KIND_MEDIUM_DVDROM},
    {"DVD-ROM DL", ENGINE_DISC_DVD | ENGINE_DISC_ROM | ENGINE_DISC_DOUBLE_LAYER, 4173824, 2, true, true, false,
     false, 0x10, 0, 0, ENGINE_KIND_MEDIUM_DVDROM | ENGINE_KIND_MEDIUM_DL},
    {"DVD-R", ENGINE_DISC_DVD | ENGINE_DISC_DVDR, 2298496, 1, true, false, false, false, 0x11, 2,
     ENGINE_CAP_WRITE_DVDR, ENGINE_KIND_MEDIUM_DVDR},
    {"DVD-RW", ENGINE_DISC_DVD | ENGINE_DISC_DVDRW_SEQ, 2297888, 1, true, false, true, false, 0x14, 3,
     ENGINE_CAP_WRITE_DVDRW, ENGINE_KIND_MEDIUM_DVDRW},
    {"DVD+R", ENGINE_DISC_DVD | ENGINE_DISC_DVDPLUSR, 2295104, 1, true, false, false, false, 0x1B, 10,
     ENGINE_CAP_WRITE_DVDPLUSR, ENGINE_KIND_MEDIUM_DVDR},
    {"DVD+RW", ENGINE_DISC_DVD | ENGINE_DISC_DVDPLUSRW, 2295104, 1, true, false, false, true, 0x1A, 9,
     ENGINE_CAP_WRITE_DVDPLUSRW, ENGINE_KIND_MEDIUM_DVDRW},
    {"DVD+R DL", ENGINE_DISC_DVD | ENGINE_DISC_DVDPLUSR | ENGINE_DISC_DOUBLE_LAYER, 4173824, 2, true, false,
     false, false, 0x2B, 14, ENGINE_CAP_WRITE_DVDPLUSR | ENGINE_CAP_WRITE_DL,
     ENGINE_KIND_MEDIUM_DVDR | ENGINE_KIND_MEDIUM_DL},
    {"DVD-R DL", ENGINE_DISC_DVD | ENGINE_DISC_DVDR | ENGINE_DISC_DOUBLE_LAYER, 4171712, 2, true, false,
     false, false, 0x15, 2, ENGINE_CAP_WRITE_DVDR | ENGINE_CAP_WRITE_DL,
     ENGINE_KIND_MEDIUM_DVDR | ENGINE_KIND_MEDIUM_DL},
    {"DVD-RAM", ENGINE_DISC_DVD | ENGINE_DISC_DVDRAM, 2236704, 1, true, false, false, true, 0x12, 1,
     ENGINE_CAP_WRITE_DVDRAM, ENGINE_KIND_MEDIUM_DVDRAM},
};

}  // namespace

// Scans the rows in order and returns the first match, so two names must not differ by case alone.
// "none" and an empty name need no test of their own: no row carries them, and the scan runs out.
const MediumInfo* findMedium(const std::string& name) {
    for (const auto& m : kMedia)
        if (equalsNoCase(name, m.name)) return &m;
    return nullptr;
}

// The table has no end marker, so a caller that walks it needs the count, although count may be
// null.
const MediumInfo* allMedia(int* count) {
    // Taken from the array's size, so a new row is counted without a change here.
    if (count) *count = (int)(sizeof kMedia / sizeof kMedia[0]);
    return kMedia;
}

}  // namespace txengine
