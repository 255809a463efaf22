/*
 * Picks the audio stream of an MPEG file that can be delivered as PCM and builds a reader for it.
 * describeMpegSound takes the first usable stream and fills a SoundInfo, walking the frames of
 * MPEG audio to learn its length. openMpegSound then needs that stream number and SoundInfo:
 * linear PCM goes to LpcmReader, which reorders the bytes itself, and MPEG audio to a CodecReader.
 * Both get their bytes through EsBytes, which maps offsets in the stream to the files.
 */
#include "MpegSound.h"

#include <windows.h>
#include <mmreg.h>
#include <string.h>

#include "../CodecReader.h"
#include "AudioFrames.h"

namespace q32video {

namespace {

// The bytes of one stream through handles of its own (the reader may
// outlive the file it came from).
class EsBytes : public ByteStream {
public:
    EsBytes(const MpegFile& file, const EsView& es) : m_es(es) {
        std::vector<std::string> paths;
        // The paths keep the order of the file's own source, so the offsets in the view mean the
        // same place here.
        for (size_t i = 0; i < file.source.fileCount(); ++i) paths.push_back(file.source.path(i));
        m_ok = m_source.open(paths);
    }
    bool ok() const { return m_ok; }
    // All or nothing: a short read is a failure here, while readSome reports how much it got.
    bool read(unsigned long long offset, BYTE* out, DWORD bytes) override {
        size_t got = 0;
        return m_es.read(m_source, offset, out, bytes, &got) && got == bytes;
    }
    bool readSome(unsigned long long offset, BYTE* out, size_t bytes, size_t* got) {
        return m_es.read(m_source, offset, out, bytes, got);
    }

private:
    EsView m_es;
    ByteSource m_source;
    bool m_ok = false;
};

struct FrameRun {
    MpegAudioHeader first;
    unsigned long long begin = 0, end = 0;  // from the first frame to the end of the last whole one
    DWORD frames = 0;
};

// Walks the frames of an MPEG audio stream, skipping bytes that are no
// frame; a last frame cut short does not count.
bool countFrames(EsBytes& bytes, unsigned long long size, FrameRun* run) {
    std::vector<BYTE> block(65536 + 8);
    unsigned long long base = 0;
    size_t have = 0;
    unsigned long long at = 0;
    bool found = false;
    while (at + 4 <= size) {
        // The block holds the bytes from `base` to `base + have`. It is refilled from `at` when
        // the four header bytes are not all in it: with base 0 and 65536 bytes held, a header at
        // 65534 starts a new block there. Long frames are stepped over by their length.
        if (at < base || at + 4 > base + have) {
            base = at;
            if (!bytes.readSome(base, block.data(), 65536, &have)) return false;
            if (have < 4) break;
        }
        MpegAudioHeader h;
        const BYTE* p = block.data() + (at - base);
        // Once a first frame is known, others must share its layer, sample rate and channels,
        // which keeps chance header patterns in stray bytes from being counted.
        const bool frame = parseMpegAudioHeader(p, &h) &&
                           (!found || (h.layer == run->first.layer && h.sampleRate == run->first.sampleRate &&
                                       h.channels == run->first.channels));
        if (!frame) {
            ++at;
            continue;
        }
        if (at + (unsigned long long)h.frameBytes > size) break;
        if (!found) {
            found = true;
            run->first = h;
            run->begin = at;
        }
        ++run->frames;
        at += (unsigned long long)h.frameBytes;
        run->end = at;
    }
    return found;
}

// DVD linear PCM: big-endian samples (20 and 24 bits in groups of two
// sample frames: their top 16 bits first, then the rest) to little-endian
// PCM of 16 or 24 bits.
class LpcmReader : public AudioReader {
public:
    LpcmReader(std::unique_ptr<EsBytes> bytes, const SoundInfo& info, DWORD fileBits)
        : m_bytes(std::move(bytes)), m_info(info), m_fileBits(fileBits) {
        // One sample frame as delivered, not as stored: stereo 20-bit sound is given out as 24
        // bits, so 6 bytes.
        blockBytes = info.channels * info.bits / 8;
    }
    bool read(DWORD start, DWORD count, BYTE* out) override {
        // Samples past the end are not read but filled with silence below. Comparing with the
        // difference avoids the overflow that start + count could have.
        const DWORD have = start < m_info.samples ? (count < m_info.samples - start ? count : m_info.samples - start) : 0;
        const DWORD c = m_info.channels;
        if (m_fileBits == 16) {
            m_raw.resize((size_t)have * c * 2);
            if (have && !m_bytes->read((unsigned long long)start * c * 2, m_raw.data(), (DWORD)m_raw.size())) return false;
            for (size_t i = 0; i < m_raw.size(); i += 2) {
                out[i] = m_raw[i + 1];
                out[i + 1] = m_raw[i];
            }
        } else {
            // Whole groups of two sample frames around the range.
            const DWORD groupBytes = c * m_fileBits / 4;  // two frames
            // Rounded outwards: start 3 with 2 frames gives groups 1 up to but not including 3,
            // which hold frames 2 to 5.
            const DWORD firstGroup = start / 2, lastGroup = (start + have + 1) / 2;
            m_raw.resize((size_t)(lastGroup - firstGroup) * groupBytes);
            if (have && !m_bytes->read((unsigned long long)firstGroup * groupBytes, m_raw.data(), (DWORD)m_raw.size()))
                return false;
            for (DWORD f = 0; f < have; ++f) {
                const DWORD frame = start + f, group = frame / 2 - firstGroup, half = frame % 2;
                const BYTE* g = m_raw.data() + (size_t)group * groupBytes;
                for (DWORD ch = 0; ch < c; ++ch) {
                    // In stereo, the second channel of the second frame is sample 3: its top half
                    // is at byte 6, its low part at byte 11 for 24 bits, or in the low nibble of
                    // byte 9 for 20 bits.
                    const DWORD k = half * c + ch;  // the sample's place in its group
                    const BYTE* top = g + 2 * k;
                    BYTE low;
                    // A 20-bit sample's last four bits go to the upper half of the low byte, so it
                    // keeps its scale as a 24-bit one. Even samples have the high nibble, odd ones
                    // the low.
                    if (m_fileBits == 24) low = g[4 * c + k];
                    else low = (BYTE)(((g[4 * c + k / 2] >> (k % 2 ? 0 : 4)) & 15) << 4);
                    BYTE* to = out + (size_t)f * blockBytes + ch * 3;
                    to[0] = low;
                    to[1] = top[1];
                    to[2] = top[0];
                }
            }
        }
        fillSilence(out + (size_t)have * blockBytes, (count - have) * blockBytes, m_info.bits);
        return true;
    }

private:
    std::unique_ptr<EsBytes> m_bytes;
    SoundInfo m_info;
    DWORD m_fileBits;
    std::vector<BYTE> m_raw;
};

}  // namespace

// Streams are tried in file order and the first usable one wins; `stream` is written only on
// success.
bool describeMpegSound(const MpegFile& file, int* stream, SoundInfo* info, std::string* problem) {
    *info = SoundInfo();
    const MpegStream* other = nullptr;
    for (size_t i = 0; i < file.streams.size(); ++i) {
        const MpegStream& s = file.streams[i];
        if (s.type != UVIDEO_STREAM_AUDIO || !s.bytes) continue;
        if (s.codec == UVIDEO_AUDIO_PCM && s.sampleRate && s.channels) {
            *stream = (int)i;
            info->channels = s.channels;
            info->bits = s.bits == 16 ? 16 : 24;
            info->rate = s.sampleRate;
            // Counted with the stored width, not the delivered one: stereo 20-bit takes 5 bytes a
            // sample frame, so 960000 bytes are 192000 samples.
            info->samples = (DWORD)(s.bytes / (s.channels * s.bits / 8));
            info->formatTag = WAVE_FORMAT_PCM;
            info->bitRate = s.bitRate;
            return true;
        }
        if (s.codec == UVIDEO_AUDIO_MPEG_L1 || s.codec == UVIDEO_AUDIO_MPEG_L2 || s.codec == UVIDEO_AUDIO_MPEG_L3) {
            EsBytes bytes(file, s.es);
            FrameRun run;
            // A stream in which no whole frame is found is passed over for the next.
            if (!bytes.ok() || !countFrames(bytes, s.es.size(), &run)) continue;
            *stream = (int)i;
            info->channels = (DWORD)run.first.channels;
            info->bits = 16;
            info->rate = (DWORD)run.first.sampleRate;
            // Samples per channel: 1000 frames of 1152 give 1152000.
            info->samples = run.frames * (DWORD)run.first.samplesPerFrame;
            info->formatTag = run.first.layer == 3 ? WAVE_FORMAT_MPEGLAYER3 : WAVE_FORMAT_MPEG;
            info->bitRate = (DWORD)run.first.bitRate;
            return true;
        }
        // The first stream of another kind is remembered, to name the reason if no later one can
        // be used.
        if (!other) other = &s;
    }
    if (!other) *problem = "it has no sound";
    else if (other->codec == UVIDEO_AUDIO_AC3) *problem = "its sound is AC3, which the library does not decode";
    else if (other->codec == UVIDEO_AUDIO_DTS) *problem = "its sound is DTS, which the library does not decode";
    else *problem = "its sound is of a kind the library does not decode";
    return false;
}

// Null when the files cannot be opened, no audio frame is found or the codec reader does not open.
std::unique_ptr<AudioReader> openMpegSound(const MpegFile& file, int stream, const SoundInfo& info) {
    const MpegStream& s = file.streams[(size_t)stream];
    std::unique_ptr<EsBytes> bytes(new EsBytes(file, s.es));
    if (!bytes->ok()) return nullptr;
    if (s.codec == UVIDEO_AUDIO_PCM)
        return std::unique_ptr<AudioReader>(new LpcmReader(std::move(bytes), info, s.bits));
    FrameRun run;
    // The walk is repeated because SoundInfo carries neither the first header nor the byte range
    // the codec reader needs.
    if (!countFrames(*bytes, s.es.size(), &run)) return nullptr;
    CodecStream c;
    c.format = mpegAudioCodecFormat(run.first);
    c.begin = run.begin;
    c.end = run.end;
    c.channels = info.channels;
    c.samples = info.samples;
    c.slack = 2 * (DWORD)run.first.samplesPerFrame;
    std::unique_ptr<CodecReader> r(new CodecReader(std::move(bytes), c));
    if (!r->open()) return nullptr;
    return std::unique_ptr<AudioReader>(r.release());
}

}  // namespace q32video
