#pragma once
// A show's sound: its sound sections, the narrations of its slides and the
// sound of its video clips, each brought to one rate (band-limited) and
// mixed, as long as the show. Where sources sound together, a first pass
// finds the loudest moment of the mix, and the whole mix is turned down
// by what keeps that moment a decibel below full scale (never up).

#include <atomic>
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
    // The peak pass, before the first mix: when sources overlap, mixes the
    // whole show once to find its loudest sample and sets the gain that
    // keeps it a decibel below full scale. False when a source cannot be decoded
    // (with the reason) or `stop` is set (nothing said).
    bool measure(const std::atomic<bool>& stop, std::string* error);
    // The next up to `count` stereo frames of the mix; 0 at the end, -1
    // (with the reason) when a source cannot be decoded.
    long mix(float* out, size_t count, std::string* error);

private:
    // What each source plays, and from where.
    struct Plan {
        std::vector<std::string> files;
        bool optional = false;
        uint64_t start = 0, end = UINT64_MAX;  // frames of the show
        uint64_t limit = UINT64_MAX;
    };
    void rewind();
    long sum(float* out, size_t count, std::string* error);

    std::vector<Plan> m_plan;
    std::vector<std::unique_ptr<SoundSource>> m_sources;
    uint64_t m_frames = 0, m_at = 0;
    int m_rate = 0;
    bool m_overlap = false, m_measured = false;
    float m_gain = 1;
    std::vector<float> m_scratch;
};

}  // namespace snvslide
