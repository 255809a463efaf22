#pragma once
// What the disc tells the runner besides its show: the caption (the
// program that made the disc, from the info file) and the "VIODRIVER"
// keys of the photo-album program's settings copied onto the disc.
//
// The keys "TalixVideoPlay" and "TalixAudioPlay" say whether the
// photo-album program's own players take the show's video clips and its
// sound (nonzero), as where that program is installed, or the player that
// shows the slides (0).  A disc is written with both 0, and so the runner
// plays clips and sound itself.  Where a key is nonzero the runner has no
// such player beside it: a clip then stands on its first picture for its
// time, and the show plays without sound.  A missing key counts as 0.

#include <string>

namespace sliderunner {

struct DiscSettings {
    std::string caption;      // "Name Version", or a plain caption
    bool playVideo = true;    // clips move
    bool playSound = true;    // sound sections, narrations and clips' sound

    // Reads them from the disc whose root is `root` (with its trailing
    // backslash); reads only.
    void read(const std::string& root);
};

}  // namespace sliderunner
