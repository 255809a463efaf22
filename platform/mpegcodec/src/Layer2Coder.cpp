#include "Layer2Coder.h"

#include <algorithm>
#include <cmath>

#include "BitWriter.h"

namespace mpegcodec {

namespace {

// The step a sample takes in a class of `steps` levels at scalefactor sf,
// and its reconstruction.
inline int Quantise(float x, double sf, int steps) {
    // x / sf lies in -1..1 (the scalefactor covers the block): the sum is
    // not negative, so truncation floors it.
    int c = (int)((x / sf + 1) * steps * 0.5);
    return std::clamp(c, 0, steps - 1);
}
inline double Level(int c, double sf, int steps) { return sf * (2 * c + 1 - steps) / steps; }

int SampleBits(const QuantClass* c) { return c ? (c->grouped ? 12 * c->bits : 36 * c->bits) : 0; }

// Scalefactors sent for each scfsi: blocks 0, 1, 2 use these of the three.
const int kScfSent[4] = {3, 2, 1, 2};

}  // namespace

Layer2Coder::Layer2Coder(const AudioSettings& s) : m_settings(s) {
    switch (s.sampleRate) {
    case 44100: m_rateIndex = 0; break;
    case 48000: m_rateIndex = 1; break;
    case 32000: m_rateIndex = 2; break;
    default: m_rateIndex = -1;
    }
    for (int i = 1; i < 15; ++i)
        if (kLayer2Kbps[i] * 1000u == s.bitRate) m_kbpsIndex = i;
    // One channel at most 192 kbit/s, two at least 64.
    if (s.channels < 1 || s.channels > 2 || (s.channels == 1 && s.bitRate > 192000) ||
        (s.channels == 2 && s.bitRate < 64000))
        m_kbpsIndex = 0;
    if (!valid()) return;
    m_table = &SelectAllocation(s.sampleRate, (int)(s.bitRate / 1000 / s.channels));
    m_slotBytes = (int)(144ull * s.bitRate / s.sampleRate);
    m_padRest = (int)(144ull * s.bitRate % s.sampleRate);
}

void Layer2Coder::chooseScalefactors(const float* x, Band& band) const {
    // x: the band's 36 samples, 32 apart.
    for (int b = 0; b < 3; ++b) {
        float peak = 0;
        for (int i = 0; i < 12; ++i) peak = std::max(peak, std::abs(x[(b * 12 + i) * 32]));
        int index = 62;
        while (index > 0 && Scalefactor(index) < peak) --index;
        band.scf[b] = index;
    }
    // Blocks whose scalefactors lie within one step share the larger one.
    int* s = band.scf;
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (near(s[0], s[1]) && near(s[1], s[2]) && near(s[0], s[2])) {
        band.scfsi = 2;
        s[0] = s[1] = s[2] = std::min({s[0], s[1], s[2]});
    } else if (near(s[0], s[1])) {
        band.scfsi = 1;
        s[0] = s[1] = std::min(s[0], s[1]);
    } else if (near(s[1], s[2])) {
        band.scfsi = 3;
        s[1] = s[2] = std::min(s[1], s[2]);
    } else {
        band.scfsi = 0;
    }
}

int Layer2Coder::allocate(Band bands[2][32]) const {
    const int channels = m_settings.channels, sblimit = m_table->sblimit;
    // The coding noise of a band at an allocation: what quantising leaves
    // of its 36 samples (all of them at allocation 0).
    auto measure = [&](int ch, int sb, int alloc) {
        const QuantClass* c = alloc ? m_table->classes[sb][alloc] : nullptr;
        double e = 0;
        for (int b = 0; b < 3; ++b) {
            const double sf = Scalefactor(bands[ch][sb].scf[b]);
            for (int t = b * 12; t < b * 12 + 12; ++t) {
                double x = m_sub[ch][t][sb];
                if (c) x -= Level(Quantise((float)x, sf, c->steps), sf, c->steps);
                e += x * x;
            }
        }
        return e;
    };
    // Each measured once, when first asked for.
    double noiseAt[2][32][16];
    for (auto& channel : noiseAt)
        for (auto& band : channel)
            for (double& v : band) v = -1;
    auto noise = [&](int ch, int sb, int alloc) {
        double& v = noiseAt[ch][sb][alloc];
        if (v < 0) v = measure(ch, sb, alloc);
        return v;
    };
    // The next allocation of each band: the one that lowers its noise most
    // for each bit it costs, within the bits left (a larger one may do
    // better than the one just above, whose quantiser may happen to fit the
    // samples worse).
    struct Step {
        double gain = 0;
        int cost = 0, alloc = 0;
    };
    double current[2][32];
    Step next[2][32];
    auto plan = [&](int ch, int sb, int limit) {
        const Band& b = bands[ch][sb];
        Step& best = next[ch][sb];
        best = Step();
        const QuantClass* from = b.alloc ? m_table->classes[sb][b.alloc] : nullptr;
        const int fixed = b.alloc ? 0 : 2 + 6 * kScfSent[b.scfsi];
        for (int a = b.alloc + 1; a < (1 << m_table->nbal[sb]) && m_table->classes[sb][a]; ++a) {
            const int cost = SampleBits(m_table->classes[sb][a]) - SampleBits(from) + fixed;
            if (cost > limit) break;
            const double gain = current[ch][sb] - noise(ch, sb, a);
            if (gain > 0 && (!best.alloc || gain * best.cost > best.gain * cost)) best = {gain, cost, a};
        }
    };
    int avail = m_slotBytes * 8 - 32;
    for (int sb = 0; sb < sblimit; ++sb) avail -= channels * m_table->nbal[sb];
    for (int ch = 0; ch < channels; ++ch)
        for (int sb = 0; sb < sblimit; ++sb) {
            bands[ch][sb].alloc = 0;
            current[ch][sb] = noise(ch, sb, 0);
            plan(ch, sb, avail);
        }
    for (;;) {
        int bestCh = -1, bestSb = -1;
        for (int ch = 0; ch < channels; ++ch)
            for (int sb = 0; sb < sblimit; ++sb) {
                Step& st = next[ch][sb];
                if (st.alloc && st.cost > avail) plan(ch, sb, avail);
                if (!st.alloc) continue;
                const Step& b = bestCh < 0 ? st : next[bestCh][bestSb];
                if (bestCh < 0 || st.gain * b.cost > b.gain * st.cost) bestCh = ch, bestSb = sb;
            }
        if (bestCh < 0) break;
        const Step st = next[bestCh][bestSb];
        avail -= st.cost;
        current[bestCh][bestSb] -= st.gain;
        bands[bestCh][bestSb].alloc = st.alloc;
        plan(bestCh, bestSb, avail);
    }
    return avail;
}

void Layer2Coder::code(const float* pcm, std::vector<uint8_t>& out) {
    const int channels = m_settings.channels, sblimit = m_table->sblimit;
    float in[32];
    for (int ch = 0; ch < channels; ++ch)
        for (int t = 0; t < 36; ++t) {
            for (int i = 0; i < 32; ++i) in[i] = pcm[(t * 32 + i) * channels + ch];
            m_bank[ch].next(in, m_sub[ch][t]);
        }
    Band bands[2][32];
    for (int ch = 0; ch < channels; ++ch)
        for (int sb = 0; sb < sblimit; ++sb) chooseScalefactors(&m_sub[ch][0][sb], bands[ch][sb]);
    allocate(bands);

    bool pad = false;
    m_padAcc += m_padRest;
    if (m_padAcc >= m_settings.sampleRate) {
        m_padAcc -= m_settings.sampleRate;
        pad = true;
    }
    const size_t start = out.size(), bytes = (size_t)m_slotBytes + (pad ? 1 : 0);
    {
        BitWriter bw(out);
        bw.put(0xFFF, 12);
        bw.put(1, 1);  // MPEG-1
        bw.put(2, 2);  // Layer II
        bw.put(1, 1);  // no CRC
        bw.put((uint32_t)m_kbpsIndex, 4);
        bw.put((uint32_t)m_rateIndex, 2);
        bw.put(pad ? 1 : 0, 1);
        bw.put(0, 1);
        bw.put(channels == 2 ? 0 : 3, 2);  // stereo or single channel
        bw.put(0, 2);
        bw.put(0, 1);  // not copyrighted
        bw.put(1, 1);  // original
        bw.put(0, 2);  // no emphasis
        for (int sb = 0; sb < sblimit; ++sb)
            for (int ch = 0; ch < channels; ++ch) bw.put((uint32_t)bands[ch][sb].alloc, m_table->nbal[sb]);
        for (int sb = 0; sb < sblimit; ++sb)
            for (int ch = 0; ch < channels; ++ch)
                if (bands[ch][sb].alloc) bw.put((uint32_t)bands[ch][sb].scfsi, 2);
        for (int sb = 0; sb < sblimit; ++sb)
            for (int ch = 0; ch < channels; ++ch) {
                const Band& b = bands[ch][sb];
                if (!b.alloc) continue;
                // The blocks whose scalefactors are sent.
                static const int kSent[4][3] = {{0, 1, 2}, {0, 2, -1}, {0, -1, -1}, {0, 1, -1}};
                for (int k : kSent[b.scfsi])
                    if (k >= 0) bw.put((uint32_t)b.scf[k], 6);
            }
        for (int gr = 0; gr < 12; ++gr)
            for (int sb = 0; sb < sblimit; ++sb)
                for (int ch = 0; ch < channels; ++ch) {
                    const Band& b = bands[ch][sb];
                    if (!b.alloc) continue;
                    const QuantClass* c = m_table->classes[sb][b.alloc];
                    const double sf = Scalefactor(b.scf[gr / 4]);
                    int codes[3];
                    for (int i = 0; i < 3; ++i) codes[i] = Quantise(m_sub[ch][gr * 3 + i][sb], sf, c->steps);
                    if (c->grouped) {
                        bw.put((uint32_t)(codes[0] + c->steps * (codes[1] + c->steps * codes[2])), c->bits);
                    } else {
                        for (int i = 0; i < 3; ++i) bw.put((uint32_t)codes[i], c->bits);
                    }
                }
    }
    out.resize(start + bytes, 0);
}

}  // namespace mpegcodec
