#pragma once
// The MPEG streams of a disc, in 2324-byte packs: titles coded from frames
// or held pictures with their sound, compliant sources re-multiplexed, and
// the still pictures of menu pages with their music, through the suite's
// MPEG codec library.

#include <vcdvideo/VcdProject.h>

#include <functional>
#include <string>
#include <vector>

#include "TrackStream.h"

namespace vcdvideo {

// The formats' figures.
struct FormatFacts {
    DiscKind kind = DiscKind::Vcd;
    bool pal = true;
    int width = 352, height = 288;
    double fps = 25;
    int stillWidth = 352, stillHeight = 288;  // menu pages (704 wide in high resolution)
    bool highResolutionStills = false;
};
FormatFacts FactsOf(const VcdProject& project);

// The frames that start chapters of a title coded here (frames or held
// pictures): 0 and the others within the title, ascending, once each; and
// how many frames it has.
std::vector<uint64_t> ChapterStarts(const Title& title, uint64_t* frames);

// Progress of one stream, 0 to 1; false stops with E_ABORT.
using StreamProgress = std::function<bool(double fraction)>;

// The packs of a title into `out` (created on a scratch file), its
// chapters' access points and playing time.
HRESULT CodeTitle(const FormatFacts& format, const VcdProject& project, const Title& title, TrackStream* out,
                  const StreamProgress& progress, std::string* problem);
// The packs of a menu page's still and music.
HRESULT CodePage(const FormatFacts& format, const MenuPage& page, TrackStream* out, std::string* problem);

}  // namespace vcdvideo
