#pragma once
// Where the files of a DVD-Video folder lie.  A player finds the title sets
// by the sector addresses in the IFO files, not through the file system, so
// the files of the root's VIDEO_TS folder must lie where their tables say:
// VIDEO_TS.IFO, the menu VOB and the backup IFO of the video manager, then
// per title set its IFO, menu VOB, title VOBs and backup IFO, each at the
// offset its IFO gives (blocks in between stay zero).

#include <discfs/Layout.h>

#include <cstdint>
#include <vector>

namespace discfs {

struct DvdVideoFile {
    const Node* node = nullptr;
    uint32_t offset = 0;  // 2048-byte blocks from VIDEO_TS.IFO's first block
};

// The DVD-Video files of the root's VIDEO_TS folder in disc order with their
// offsets; empty when the folder holds no VIDEO_TS.IFO or holds files of an
// earlier session.  Where the tables cannot be read or contradict the files'
// sizes, the files follow one another in the same order without gaps.
// Other files of the folder are not listed.
std::vector<DvdVideoFile> PlaceDvdVideo(const Node& root);

}  // namespace discfs
