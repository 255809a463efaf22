#include "ShowSound.h"

#include <AvResampler.h>
#include <mpegcodec/MpegCodec.h>

#include <algorithm>
#include <cmath>

namespace snvslide {

// Files played one after the other from a frame of the show on, for at
// most a number of frames; each file is read, made stereo and brought to
// the show's rate as it plays.
class SoundSource {
public:
    std::vector<std::string> files;
    bool optional = false;     // a clip that has no sound is silent
    uint64_t start = 0;        // the show's frame where it begins
    uint64_t limit = UINT64_MAX;  // frames it may play
    uint64_t played = 0;

    // Whether every file that must play can be read; `length` takes the
    // frames they play together at the show's rate.
    bool check(int rate, uint64_t* length, std::string* error) const {
        *length = 0;
        for (const std::string& f : files) {
            mpegcodec::AudioFileReader r;
            std::string why;
            if (!IsLocalPath(f) || !r.open(f, &why)) {
                if (optional) continue;
                *error = "The sound " + f + " cannot be read.";
                return false;
            }
            if (r.rate() > 0) *length += (r.frames() * (uint64_t)rate + r.rate() - 1) / (uint64_t)r.rate();
        }
        return true;
    }

    // Up to `count` stereo frames; fewer at its end.
    long pull(int rate, float* out, size_t count, std::string* error) {
        size_t done = 0;
        count = (size_t)std::min<uint64_t>(count, limit - played);
        while (done < count) {
            if (!m_open && !next(rate, error)) return error->empty() ? (long)done : -1;
            unsigned want = (unsigned)std::min<size_t>(count - done, 4096);
            unsigned got = 0;
            if (m_same) {
                got = (unsigned)fill(out + 2 * done, want);
            } else if (m_produced < m_expected) {
                // No more than the file's own length at the show's rate.
                want = (unsigned)std::min<uint64_t>(want, m_expected - m_produced);
                uint64_t need = m_resampler.inputNeeded(want);
                while (need > 0 && !m_ended) {
                    size_t n = fill(nullptr, (size_t)std::min<uint64_t>(need, 4096));
                    if (!n) break;
                    m_resampler.push(m_stereo.data(), (unsigned)n);
                    need = n >= need ? 0 : need - n;
                }
                if (m_ended && !m_flushed) {
                    // The filter's tail: silence after the file's end.
                    std::vector<float> zeros(2 * 64, 0.f);
                    for (int k = 0; k < 64; ++k) m_resampler.push(zeros.data(), 64);
                    m_flushed = true;
                }
                got = m_resampler.pull(out + 2 * done, want);
                m_produced += got;
            }
            if (m_failed) {
                *error = "The sound " + files[m_file - 1] + " cannot be decoded.";
                return -1;
            }
            done += got;
            if (!got) {
                m_open = false;  // this file has ended: on to the next
                if (m_file >= files.size()) break;
            }
        }
        played += done;
        return (long)done;
    }

private:
    // Opens the next readable file; false at the end of the list (error
    // empty) or when a file that must play cannot be read.
    bool next(int rate, std::string* error) {
        error->clear();
        while (m_file < files.size()) {
            const std::string& f = files[m_file++];
            std::string why;
            if (IsLocalPath(f) && m_reader.open(f, &why)) {
                m_same = m_reader.rate() == rate;
                if (!m_same && !m_resampler.init(m_reader.rate(), rate, 2)) continue;
                m_expected = (m_reader.frames() * (uint64_t)rate + m_reader.rate() - 1) / (uint64_t)m_reader.rate();
                m_produced = 0;
                m_open = true;
                m_ended = m_flushed = false;
                return true;
            }
            if (!optional) {
                *error = "The sound " + f + " cannot be read.";
                return false;
            }
        }
        return false;
    }

    // Reads up to n frames of the file as stereo into out (or m_stereo).
    size_t fill(float* out, size_t n) {
        const int ch = m_reader.channels();
        m_raw.resize(n * ch);
        long got = m_reader.read(m_raw.data(), n);
        if (got < 0) {
            m_failed = true;
            got = 0;
        }
        if (got == 0) m_ended = true;
        float* dst = out;
        if (!dst) {
            m_stereo.resize((size_t)got * 2);
            dst = m_stereo.data();
        }
        for (long i = 0; i < got; ++i) {
            dst[2 * i] = m_raw[(size_t)i * ch];
            dst[2 * i + 1] = m_raw[(size_t)i * ch + (ch > 1 ? 1 : 0)];
        }
        return (size_t)got;
    }

    size_t m_file = 0;
    mpegcodec::AudioFileReader m_reader;
    AvResampler m_resampler;
    uint64_t m_expected = 0, m_produced = 0;
    bool m_open = false, m_same = false, m_ended = false, m_flushed = false, m_failed = false;
    std::vector<float> m_raw, m_stereo;
};

ShowSound::ShowSound() = default;
ShowSound::~ShowSound() = default;

bool ShowSound::prepare(const SlideShowDoc& doc, const ShowTimeline& timeline, int rate, std::string* error) {
    m_plan.clear();
    m_rate = rate;
    m_gain = 1;
    m_overlap = m_measured = false;
    m_frames = (uint64_t)std::llround(timeline.length() * rate);
    for (const SoundSection& s : doc.sounds) {
        if (s.files.empty()) continue;
        Plan p;
        p.files = s.files;
        p.start = (uint64_t)std::llround(s.start * rate);
        m_plan.push_back(p);
    }
    for (size_t i = 0; i < doc.items.size() && i < timeline.slides().size(); ++i) {
        const SlideItem& it = doc.items[i];
        const TimedSlide& t = timeline.slides()[i];
        auto add = [&](const std::string& file, bool optional) {
            Plan p;
            p.files.push_back(file);
            p.optional = optional;
            p.start = (uint64_t)std::llround(t.start * rate);
            p.limit = (uint64_t)std::llround(t.duration * rate);
            m_plan.push_back(p);
        };
        if (it.kind == kVideoClip) add(it.file, true);
        if (it.file2Kind == kNarration && !it.file2.empty()) add(it.file2, false);
    }
    rewind();
    for (size_t i = 0; i < m_plan.size(); ++i) {
        uint64_t length = 0;
        if (!m_sources[i]->check(rate, &length, error)) return false;
        Plan& p = m_plan[i];
        p.end = std::min(m_frames, p.start + std::min(length, p.limit));
    }
    // Whether two sources ever sound at the same time.
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (const Plan& p : m_plan)
        if (p.end > p.start) spans.emplace_back(p.start, p.end);
    std::sort(spans.begin(), spans.end());
    uint64_t reach = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (i && spans[i].first < reach) m_overlap = true;
        reach = std::max(reach, spans[i].second);
    }
    return true;
}

void ShowSound::rewind() {
    m_sources.clear();
    for (const Plan& p : m_plan) {
        std::unique_ptr<SoundSource> src(new SoundSource);
        src->files = p.files;
        src->optional = p.optional;
        src->start = p.start;
        src->limit = p.limit;
        m_sources.push_back(std::move(src));
    }
    m_at = 0;
}

bool ShowSound::measure(const std::atomic<bool>& stop, std::string* error) {
    if (m_measured || !m_overlap) {
        m_measured = true;
        return true;
    }
    std::vector<float> block(2 * 16384);
    float peak = 0;
    for (;;) {
        if (stop) return false;
        const long n = sum(block.data(), 16384, error);
        if (n < 0) return false;
        if (!n) break;
        for (long k = 0; k < 2 * n; ++k) peak = std::max(peak, std::fabs(block[k]));
    }
    rewind();
    // The loudest moment a decibel below full scale: the coder's filters
    // overshoot a little around it.
    const float top = 0.891f;
    m_gain = peak > top ? top / peak : 1;
    m_measured = true;
    return true;
}

long ShowSound::sum(float* out, size_t count, std::string* error) {
    const size_t n = (size_t)std::min<uint64_t>(count, m_frames - m_at);
    std::fill(out, out + 2 * n, 0.f);
    m_scratch.resize(2 * n);
    for (auto& s : m_sources) {
        if (s->start >= m_at + n || s->played >= s->limit) continue;
        const size_t skip = s->start > m_at ? (size_t)(s->start - m_at) : 0;
        size_t at = skip;
        while (at < n) {
            long got = s->pull(m_rate, m_scratch.data(), n - at, error);
            if (got < 0) return -1;
            if (got == 0) {
                s->limit = s->played;  // ended
                break;
            }
            for (long k = 0; k < 2 * got; ++k) out[2 * at + k] += m_scratch[k];
            at += (size_t)got;
        }
    }
    m_at += n;
    return (long)n;
}

long ShowSound::mix(float* out, size_t count, std::string* error) {
    const long n = sum(out, count, error);
    for (long k = 0; k < 2 * n; ++k) out[k] = std::max(-1.f, std::min(1.f, out[k] * m_gain));
    return n;
}

}  // namespace snvslide
