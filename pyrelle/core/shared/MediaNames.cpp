/*
 * Turns flag words into display names in two steps: mask the word down to its kind bits, then look
 * these up in a table of string ids. An id of 0 ends as an empty name.
 */
#include "MediaNames.h"

#include "media_ids.h"

namespace {

struct MediaName {
    DWORD bits;
    UINT id;
};

// Disc-state kinds of a DVD (the flags also carry 0x4) and of a CD.
const MediaName kDvdKinds[] = {
    {0x100, IDS_MEDIA_DVDPLUSR}, {0x40, IDS_MEDIA_DVDRAM}, {0x8, IDS_MEDIA_DVDPLUSRW}, {0x200, IDS_MEDIA_DVDRW},
    {0x400, IDS_MEDIA_DVDRW},    {0x2000, IDS_MEDIA_DVDR}, {0x20000, IDS_MEDIA_DVDROM},
};
const MediaName kCdKinds[] = {
    {0x4000, IDS_MEDIA_CDR}, {0x8000, IDS_MEDIA_CDRW}, {0x20000, IDS_MEDIA_CDROM},
};

// Book types.
const MediaName kCdBooks[] = {
    {0x1, IDS_MEDIA_CDROM}, {0x2, IDS_MEDIA_CDR}, {0x4, IDS_MEDIA_CDRW},
};
const MediaName kDvdBooks[] = {
    {0x10000, IDS_MEDIA_DVDROM},   {0x20000, IDS_MEDIA_DVDRAM},  {0x40000, IDS_MEDIA_DVDR},
    {0x80000, IDS_MEDIA_DVDRW},    {0x100000, IDS_MEDIA_DVDPLUSR}, {0x200000, IDS_MEDIA_DVDPLUSRW},
};
const DWORD kBookDvdPlusRDL = 0x400000;
const DWORD kBookTwoLayers = 0x10000000;

// Compares for equality rather than testing bits, so a word with two kinds set, such as 0x300,
// matches no entry and gives 0.
template <size_t N>
UINT FindName(const MediaName (&table)[N], DWORD bits) {
    for (const MediaName& m : table)
        if (m.bits == bits) return m.id;
    return 0;
}

// The name of the text id, with " DL" for a double-layer disc.
void SetName(CString* name, UINT id, bool doubleLayer) {
    CString text;
    if (id) text.LoadString(id);
    if (id && doubleLayer)
        name->Format("%s %s", (LPCTSTR)text, "DL");
    else
        *name = text;
}

}  // namespace

void gfnGetMediaCapsName(DWORD flags, CString* name) {
    if (!name) return;
    // Drops 0x4 and the double-layer bit: 0x800104 becomes 0x100. The full flags then pick the
    // table, which matters for 0x20000: alone it is a CD-ROM, with 0x4 a DVD-ROM.
    const DWORD kind = flags & 0x2E748;
    if (flags & 0x274C)
        SetName(name, FindName(kDvdKinds, kind), (flags & 0x800000) != 0);
    else
        SetName(name, FindName(kCdKinds, kind), false);
}

void gfnGetDiscTypeName(DWORD bookFlags, CString* name) {
    if (!name) return;
    // Removes the layer bit before the lookup: 0x10080000 is found as 0x80000 and named with "
    // DL".
    const DWORD type = bookFlags & 0x0FFFFFFF;
    if (type == kBookDvdPlusRDL)
        SetName(name, IDS_MEDIA_DVDPLUSR, true);
    else if (UINT id = FindName(kDvdBooks, type))
        SetName(name, id, (bookFlags & kBookTwoLayers) != 0);
    else
        SetName(name, FindName(kCdBooks, type), false);
}
