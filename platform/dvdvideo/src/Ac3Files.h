#pragma once
// A title's sound already coded as AC3: files of A/52 frames at 48 kHz,
// played one after the other and copied frame by frame.

#include <dvdvideo/DvdProject.h>

#include <memory>
#include <string>
#include <vector>

#include "Ifo.h"
#include "PackStreams.h"

namespace dvdvideo {

struct Ac3Facts {
    AudioAttributes attributes;
    uint32_t bitRate = 0;   // the highest of its frames, bits per second
    uint64_t ticks = 0;     // playing time of all frames, 90 kHz
};

// Walks every frame of files (so a damaged file is refused before anything
// is written) and serves those that begin before endTicks.  A refusal names
// the file and why in *problem.
HRESULT OpenAc3Files(const std::vector<std::wstring>& files, uint64_t endTicks, std::unique_ptr<CodedSound>* out,
                     Ac3Facts* facts, std::string* problem);

}  // namespace dvdvideo
