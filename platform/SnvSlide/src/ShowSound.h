#pragma once
// A show's sound: its sound sections, the narrations of its slides and the
// sound of its video clips, each brought to one rate (band-limited) and
// mixed, as long as the show.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ShowTimeline.h"

namespace snvslide {

class SoundSource;

class ShowSound {
public:
    ShowSound();
    ~ShowSound();
    ShowSound(const ShowSound&) = delete;
    ShowSound& operator=(const ShowSound&) = delete;

    // Lays out the sources of a show for stereo at `rate`. False, naming
    // the file, when a sound file cannot be read.
    bool prepare(const SlideShowDoc& doc, const ShowTimeline& timeline, int rate, std::string* error);
    uint64_t frames() const { return m_frames; }
    // The next up to `count` stereo frames of the mix; 0 at the end, -1
    // (with the reason) when a source cannot be decoded.
    long mix(float* out, size_t count, std::string* error);

private:
    std::vector<std::unique_ptr<SoundSource>> m_sources;
    uint64_t m_frames = 0, m_at = 0;
    int m_rate = 0;
    std::vector<float> m_scratch;
};

}  // namespace snvslide
