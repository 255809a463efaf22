/*
 * Packs PCM, coded sound frames and a sub-picture unit into sectors, one put() at a time, with
 * PutPesPack laying out the bytes. pending() tells whether put() has anything left, and put()
 * moves the stream's position on by what the pack took. PCM passes through PcmFeed, which serves
 * both the LPCM packer and the Layer II coder; coded sound, made here or supplied, goes through
 * one framed packer. PCM sources are held as plain pointers and not deleted here, so they must
 * outlive the streams.
 */
#include "PackStreams.h"

#include <algorithm>
#include <deque>

#include "Packs.h"

namespace dvdvideo {

namespace {

// A full packet is 503 * 4 = 2012 bytes, and PesCapacity(7, true, false) is 2013. A larger count
// would not fit, and Lpcm::put() does not check how much PutPesPack took.
const uint32_t kLpcmSamples = 503;  // sample frames per LPCM packet (fills a pack)

// Reads the source in large pieces and serves it by packet, big-endian.
class PcmFeed {
public:
    PcmFeed(PcmSource* source, uint64_t samples) : m_source(source), m_left(samples) {}
    // Copies n sample frames of 4 bytes, swapping the bytes of each sample. need and the buffered
    // bytes are multiples of 4, so k is even and no sample is split by a refill. Asking for more
    // than was announced ends in E_UNEXPECTED.
    HRESULT take(uint32_t n, uint8_t* out) {
        uint32_t need = n * 4;
        while (need) {
            if (m_pos == m_fill) {
                HRESULT hr = refill();
                if (FAILED(hr)) return hr;
            }
            uint32_t k = std::min(need, m_fill - m_pos);
            const uint8_t* in = m_buf.data() + m_pos;
            for (uint32_t i = 0; i < k; i += 2) {
                out[i] = in[i + 1];
                out[i + 1] = in[i];
            }
            out += k;
            m_pos += k;
            need -= k;
        }
        return S_OK;
    }

private:
    // Overwrites the buffer from its start, so it may run only when all of it has been served. A
    // short read is accepted; m_left drops by what came.
    HRESULT refill() {
        uint64_t want = std::min<uint64_t>(m_left * 4, m_buf.size());
        if (!want) return E_UNEXPECTED;
        uint32_t got = 0;
        HRESULT hr = m_source->read(m_buf.data(), (uint32_t)want, &got);
        if (FAILED(hr)) return hr;
        got &= ~3u;
        // The source holds less than it announced.
        if (!got) return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
        m_left -= got / 4;
        m_pos = 0;
        m_fill = got;
        return S_OK;
    }
    PcmSource* m_source;
    uint64_t m_left;
    std::vector<uint8_t> m_buf = std::vector<uint8_t>(kLpcmSamples * 4 * 256);
    uint32_t m_pos = 0, m_fill = 0;
};

class Lpcm : public PackStream {
public:
    Lpcm(PcmSource* source, uint64_t samples) : m_feed(source, samples), m_samples(samples) {}
    bool pending() const override { return m_next < m_samples; }
    // At 48 kHz a sample frame lasts 90000 / 48000 = 15/8 ticks; after one full pack this gives
    // 943.
    uint64_t due() const override { return m_next * 15 / 8; }
    HRESULT put(uint8_t* pack, uint64_t scr, uint64_t base) override {
        uint32_t n = (uint32_t)std::min<uint64_t>(kLpcmSamples, m_samples - m_next);
        HRESULT hr = m_feed.take(n, m_pcm);
        if (FAILED(hr)) return hr;
        // Audio frames of 80 samples: those starting in this packet.
        uint64_t firstFrame = (m_next + 79) / 80;
        // Both ends are rounded up, so a frame counts where its first sample lies. The first pack
        // (samples 0 to 502) has frames 0 to 6, the second (from 503) frames 7 to 12.
        uint64_t endFrame = (m_next + n + 79) / 80;
        uint8_t sub[7];
        sub[0] = (uint8_t)(0xA0 + number);
        sub[1] = (uint8_t)(endFrame - firstFrame);
        // Bytes to the first frame start, plus 4: the second pack gets (560 - 503) * 4 + 4 = 232.
        // A short last packet may hold no frame start; it then has pointer 0 and no time stamp.
        uint32_t pointer = firstFrame < endFrame ? (uint32_t)((firstFrame * 80 - m_next) * 4 + 4) : 0;
        be16(sub + 2, pointer);
        sub[4] = (uint8_t)(firstFrame % 20);
        sub[5] = 0x01;  // 16 bits, 48 kHz, 2 channels
        sub[6] = 0x80;
        uint64_t pts = firstFrame < endFrame ? base + firstFrame * 150 : kNoTime;
        PutPesPack(pack, scr, 0xBD, sub, 7, m_pcm, n * 4, pts, kNoTime);
        m_next += n;
        return S_OK;
    }

private:
    PcmFeed m_feed;
    uint64_t m_samples, m_next = 0;
    uint8_t m_pcm[kLpcmSamples * 4];
};

// Sound in frames, packed as they come: a pack is stamped with the first
// frame that begins in it.  Layer II goes in an MPEG audio stream; AC3 in
// private stream 1 behind a header that counts the frames beginning in the
// pack and points at the first.
class FramedSound : public PackStream {
public:
    FramedSound(std::unique_ptr<CodedSound> source, bool ac3) : m_source(std::move(source)), m_ac3(ac3) {}
    // Fills first, because an empty buffer may just mean that more() has not been called yet;
    // hence the const_cast. An error stays in m_failed for put() to return.
    bool pending() const override {
        const_cast<FramedSound*>(this)->fill();
        return m_at < m_bytes.size();
    }
    uint64_t due() const override { return m_frames.empty() ? 0 : m_frames.front().pts; }
    HRESULT put(uint8_t* pack, uint64_t scr, uint64_t base) override {
        HRESULT hr = fill();
        if (FAILED(hr)) return hr;
        const size_t subLen = m_ac3 ? 4 : 0;
        const size_t left = m_bytes.size() - m_at;
        // The frames that begin in what a stamped pack takes.
        size_t room = std::min(left, PesCapacity(subLen, true, false));
        // Counts the queued frames that start within the given bytes from m_at. !n++ is evaluated
        // just for those frames and is true for the first alone, so *first is its index, or
        // untouched if there is none.
        auto beginning = [&](size_t bytes, size_t* first) {
            size_t n = 0;
            for (size_t i = 0; i < m_frames.size(); ++i)
                if (m_frames[i].offset >= m_at && m_frames[i].offset < m_at + bytes && !n++) *first = i;
            return n;
        };
        // With 1792-byte AC3 frames a stamped pack takes 2016 bytes: the first holds the starts at
        // 0 and 1792 (count 2, pointer 1), the second finds the one at 3584 (count 1, pointer 3584
        // - 2016 + 1 = 1569).
        size_t first = 0, count = beginning(room, &first);
        uint64_t pts = count ? base + m_frames[first].pts : kNoTime;
        // Without a stamp its 5 bytes go to data. The search is repeated because a frame may start
        // in them; it is counted, but pts stays kNoTime.
        if (!count) {
            room = std::min(left, PesCapacity(subLen, false, false));
            count = beginning(room, &first);
        }
        uint8_t sub[4] = {(uint8_t)(0x80 + number), (uint8_t)count, 0, 0};
        // The pointer counts from the byte after it, from 1.
        if (count) be16(sub + 2, (uint32_t)(m_frames[first].offset - m_at + 1));
        // room was capped for the same header that pts selects, so all of it is taken. A frame
        // split by the pack's end stays queued, which keeps due() at its time.
        m_at += PutPesPack(pack, scr, m_ac3 ? 0xBD : (uint8_t)(0xC0 + number), sub, subLen, m_bytes.data() + m_at,
                           room, pts, kNoTime);
        while (!m_frames.empty() && m_frames.front().offset + m_frames.front().size <= m_at) m_frames.pop_front();
        return S_OK;
    }

private:
    // Takes frames until a second of them waits (or the sound ends).
    HRESULT fill() {
        if (FAILED(m_failed)) return m_failed;
        // The span runs from the oldest to the newest queued frame. What arrives with m_ended set
        // is still appended, as the flag is tested on the next pass.
        while ((m_frames.empty() || m_frames.back().pts - m_frames.front().pts < 90000) && !m_ended) {
            mpegcodec::AudioStream s;
            m_failed = m_source->more(&s, &m_ended);
            if (FAILED(m_failed)) return m_failed;
            // Bytes already packed go; offsets count from what stays.
            m_bytes.erase(m_bytes.begin(), m_bytes.begin() + m_at);
            // Must match the erase above and come before the new frames join, since their offsets
            // are shifted by the remaining size instead.
            for (mpegcodec::AudioFrame& f : m_frames) f.offset -= m_at;
            m_at = 0;
            for (mpegcodec::AudioFrame f : s.frames) {
                f.offset += m_bytes.size();
                m_frames.push_back(f);
            }
            m_bytes.insert(m_bytes.end(), s.bytes.begin(), s.bytes.end());
        }
        return S_OK;
    }
    std::unique_ptr<CodedSound> m_source;
    bool m_ac3;
    std::vector<uint8_t> m_bytes;
    std::deque<mpegcodec::AudioFrame> m_frames;  // not yet packed whole
    size_t m_at = 0;
    bool m_ended = false;
    HRESULT m_failed = S_OK;
};

// PCM coded as Layer II as it is packed.
class Layer2Coder : public CodedSound {
public:
    Layer2Coder(PcmSource* source, uint64_t samples)
        : m_feed(source, samples), m_left(samples), m_encoder(mpegcodec::AudioFormatSettings(mpegcodec::DiscFormat::Dvd), 48000, 2) {}
    // Codes up to 4800 sample frames, a tenth of a second, per call. When none are left, a further
    // call hands over what finish() returns and sets *ended.
    HRESULT more(mpegcodec::AudioStream* out, bool* ended) override {
        uint32_t n = (uint32_t)std::min<uint64_t>(m_left, 4800);
        if (n) {
            m_pcm.resize(n * 2);
            HRESULT hr = m_feed.take(n, (uint8_t*)m_pcm.data());
            if (FAILED(hr)) return hr;
            // The feed serves big-endian samples, as LPCM packs them.
            for (int16_t& v : m_pcm) v = (int16_t)(((uint16_t)v >> 8) | ((uint16_t)v << 8));
            m_encoder.encodePcm16(m_pcm.data(), n);
            m_left -= n;
        }
        *out = n ? m_encoder.take() : m_encoder.finish();
        *ended = !n;
        return S_OK;
    }

private:
    PcmFeed m_feed;
    uint64_t m_left;
    mpegcodec::AudioEncoder m_encoder;
    std::vector<int16_t> m_pcm;
};

// The first pack alone is stamped. A unit of 5000 bytes takes three packs, of 2019, 2024 and 957
// data bytes; the first carries less because of the stamp's 5 bytes.
class Subpicture : public PackStream {
public:
    explicit Subpicture(std::vector<uint8_t> unit) : m_unit(std::move(unit)) {}
    bool pending() const override { return m_at < m_unit.size(); }
    uint64_t due() const override { return 0; }
    bool subpicture() const override { return true; }
    HRESULT put(uint8_t* pack, uint64_t scr, uint64_t base) override {
        const uint8_t sub = (uint8_t)(0x20 + number);
        m_at += PutPesPack(pack, scr, 0xBD, &sub, 1, m_unit.data() + m_at, m_unit.size() - m_at,
                           m_at == 0 ? base : kNoTime, kNoTime);
        return S_OK;
    }

private:
    std::vector<uint8_t> m_unit;
    size_t m_at = 0;
};

// m_at counts the sample frames handed out. PaddedPcm() keeps m_have within m_want, so a longer
// source is cut, and a null source gives silence throughout.
class Padded : public PcmSource {
public:
    Padded(PcmSource* source, uint64_t have, uint64_t want) : m_source(source), m_have(have), m_want(want) {}
    // One read does not mix sound and silence. With m_have 1000 and m_want 1500, a request for
    // 1500 frames returns at most 1000, and the zeros come in a later read; PcmFeed loops over
    // such short reads.
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        uint64_t left = (m_want - m_at) * 4;
        len = (uint32_t)std::min<uint64_t>(len & ~3u, left);
        *got = 0;
        uint8_t* out = (uint8_t*)buffer;
        if (m_at < m_have && m_source) {
            uint32_t want = (uint32_t)std::min<uint64_t>(len, (m_have - m_at) * 4);
            uint32_t n = 0;
            HRESULT hr = m_source->read(out, want, &n);
            if (FAILED(hr)) return hr;
            n &= ~3u;
            if (!n) m_have = m_at;  // ended early: silence from here
            m_at += n / 4;
            *got = n;
            return S_OK;
        }
        memset(out, 0, len);
        m_at += len / 4;
        *got = len;
        return S_OK;
    }

private:
    PcmSource* m_source;
    uint64_t m_have, m_want, m_at = 0;
};

}  // namespace

// number has to be set before the first put(), which adds it to 0xA0 to form the sub-stream id.
std::unique_ptr<PackStream> LpcmStream(PcmSource* source, uint64_t samples, int number) {
    std::unique_ptr<PackStream> s(new Lpcm(source, samples));
    s->number = number;
    return s;
}

std::unique_ptr<PackStream> Layer2Stream(PcmSource* source, uint64_t samples, int number) {
    std::unique_ptr<PackStream> s(new FramedSound(std::unique_ptr<CodedSound>(new Layer2Coder(source, samples)), false));
    s->number = number;
    return s;
}

std::unique_ptr<PackStream> Ac3Stream(std::unique_ptr<CodedSound> frames, int number) {
    std::unique_ptr<PackStream> s(new FramedSound(std::move(frames), true));
    s->number = number;
    return s;
}

std::unique_ptr<PackStream> SubpictureStream(std::vector<uint8_t> unit, int number) {
    std::unique_ptr<PackStream> s(new Subpicture(std::move(unit)));
    s->number = number;
    return s;
}

std::unique_ptr<PcmSource> PaddedPcm(PcmSource* source, uint64_t sourceSamples, uint64_t samples) {
    return std::unique_ptr<PcmSource>(new Padded(source, std::min(sourceSamples, samples), samples));
}

}  // namespace dvdvideo
