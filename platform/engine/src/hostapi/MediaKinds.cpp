/*
 * Matches the disc in a recorder against the controller's one-character media kinds and fills its
 * layer record, both by the medium's name.
 */
#include "hostapi/MediaKinds.h"

#include "IniFile.h"

namespace txengine {

namespace {

struct KindEntry {
    char kind;
    const char* medium;
};
const KindEntry kKinds[] = {
    {'3', "CD-RW"},  {'4', "DVD-ROM"},  {'4', "DVD-ROM DL"}, {'5', "DVD-RAM"}, {'7', "DVD-R"},
    {'7', "DVD-R DL"}, {'8', "DVD+R"}, {'A', "DVD-RW"},     {'B', "DVD+R DL"},
};

bool named(const RecorderState& r, const char* medium) { return equalsNoCase(r.medium->name, medium); }

}  // namespace

// A kind may cover several media: '7' is true for DVD-R and for DVD-R DL. Case is ignored.
bool isMediaKind(const RecorderState& r, char kind) {
    if (!r.hasDisc()) return false;
    for (const KindEntry& e : kKinds)
        if (e.kind == kind && named(r, e.medium)) return true;
    return false;
}

// Reads r.medium unchecked, so the caller must first know that a disc is present.
BURN_DVD_LAYERS layersOf(const RecorderState& r) {
    BURN_DVD_LAYERS l;
    l.nLayerFormat = named(r, "DVD-R DL") ? 2 : 1;
    l.nLayers = r.medium->layers;
    l.nBookType = r.medium->bookType;
    return l;
}

}  // namespace txengine
