#pragma once
// A title copied from a compliant MPEG-2 program stream without re-coding:
// its video groups of pictures and its sound packets as the file holds
// them (read through the video library's demultiplexer), whole or cut at
// group starts.

#include <dvdvideo/DvdProject.h>

#include <memory>
#include <string>

#include "Ifo.h"
#include "Mux.h"

namespace dvdvideo {

class StreamTitle {
public:
    virtual ~StreamTitle() {}
    virtual GopSource& video() = 0;
    virtual std::vector<PackStream*> sound() = 0;
    virtual VideoAttributes videoAttributes() const = 0;
    virtual std::vector<AudioAttributes> audioAttributes() const = 0;
    // Playing time of what is copied, 90 kHz.
    virtual uint64_t ticks() const = 0;
};

// Opens title's source and checks that a DVD takes it as it is (the TV
// system's size and rate, main profile at main level, groups, buffer and
// rates, sound a DVD holds); a refusal says why in *problem.
HRESULT OpenStreamTitle(const DiscTitle& title, const TvFormat& format, bool acceptMpegAudioNtsc,
                        std::unique_ptr<StreamTitle>* out, std::string* problem);

}  // namespace dvdvideo
