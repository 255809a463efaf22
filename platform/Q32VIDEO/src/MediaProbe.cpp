/*
 * Recognises WAV, MP3 and MPEG layer I/II audio by content and delivers their sound as PCM.
 * Probing fills a MediaProbe with the format, the sample count and the byte range of the audio,
 * and both the file information and the readers work from it. openAudioReader probes first, then
 * reads PCM and float data straight from the file with PcmReader, or gives a CodecReader the
 * compressed bytes through FileBytes and their layout from codecStream. The readers open the file
 * anew, so the path must still be valid after the probe.
 */
#include "MediaProbe.h"

#include <windows.h>
#include <mmreg.h>
#include <string.h>

#include "AcmDecoder.h"
#include "CodecReader.h"
#include "Q32VIDEO.h"
#include "mpeg/AudioFrames.h"

namespace q32video {

namespace {

// Owns one read handle and closes it once, hence no copying. A failed open shows only in ok().
class FileHandle {
public:
    explicit FileHandle(const char* path)
        : m_h(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
    ~FileHandle() {
        if (ok()) CloseHandle(m_h);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool ok() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_h; }
    // Seeks and reads in one step, so calls do not depend on where the last one stopped. Reading
    // past the end still returns true with a smaller got; callers that need every byte must
    // compare it.
    bool readAt(DWORD offset, void* buffer, DWORD bytes, DWORD* got) const {
        LONG high = 0;
        // Passing the high part makes offsets from 2 GiB up count as positive.
        // INVALID_SET_FILE_POINTER can also be a real low position, so only GetLastError tells a
        // failure.
        if (SetFilePointer(m_h, (LONG)offset, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
            GetLastError() != NO_ERROR)
            return false;
        return ReadFile(m_h, buffer, bytes, got, nullptr) != FALSE;
    }

private:
    HANDLE m_h;
};

// Refuses files above 1 GiB and treats a short read as failure; an empty file succeeds with empty
// data.
bool readWhole(const FileHandle& file, std::vector<BYTE>* data) {
    DWORD high = 0;
    const DWORD size = GetFileSize(file.get(), &high);
    if (high || size == INVALID_FILE_SIZE || size > 0x40000000u) return false;
    data->assign(size, 0);
    DWORD got = 0;
    return size == 0 || (file.readAt(0, data->data(), size, &got) && got == size);
}

void mp3Format(const Mp3Stream& s, std::vector<BYTE>* out) {
    out->assign(sizeof(MPEGLAYER3WAVEFORMAT), 0);
    MPEGLAYER3WAVEFORMAT* f = (MPEGLAYER3WAVEFORMAT*)out->data();
    f->wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f->wfx.nChannels = (WORD)s.first.channels;
    f->wfx.nSamplesPerSec = (DWORD)s.first.sampleRate;
    // The format wants bytes per second: 128000 bit/s become 16000.
    f->wfx.nAvgBytesPerSec = s.averageBitRate / 8;
    f->wfx.nBlockAlign = 1;
    f->wfx.wBitsPerSample = 0;
    f->wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f->wID = MPEGLAYER3_ID_MPEG;
    f->fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    // Size of the first frame, for example 144 * 128000 / 44100 = 417 bytes when it has no padding
    // byte.
    f->nBlockSize = (WORD)s.first.frameBytes;
    f->nFramesPerBlock = 1;
    f->nCodecDelay = 0;
}

// Plain PCM and float are checked and counted from the header alone; any other tag passes only if
// a system codec opens it.
bool probeWav(const FileHandle& file, MediaProbe* p) {
    const WavParseResult r = wavParse(file.get(), &p->wav);
    if (r != WavParseResult::ok) return false;
    const WAVEFORMATEX* f = p->wav.wfx();
    const WORD tag = p->wav.tag();
    p->kind = UVIDEO_KIND_WAV;
    p->formatTag = tag;
    p->channels = f->nChannels;
    p->rate = f->nSamplesPerSec;
    p->bitRate = (DWORD)((unsigned long long)f->nAvgBytesPerSec * 8);
    if (tag == WAVE_FORMAT_PCM || tag == WAVE_FORMAT_IEEE_FLOAT) {
        const DWORD bits = f->wBitsPerSample;
        const bool isFloat = tag == WAVE_FORMAT_IEEE_FLOAT;
        const bool known = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        // Samples must be packed without gaps, since PcmReader copies blocks as they are: 24-bit
        // stereo needs a block of 6 bytes, not 8.
        if (!known || f->nBlockAlign != f->nChannels * bits / 8) return false;
        p->codec = isFloat ? MediaCodec::ieeeFloat : MediaCodec::pcm;
        // Float samples of either width are delivered as 32-bit integers, so this is not the
        // file's own width.
        p->bits = isFloat ? 32 : bits;
        p->samples = p->wav.dataBytes / f->nBlockAlign;
        // Worked out from the block size in place of the header's byte rate: 44100 * 4 * 8 =
        // 1411200 bit/s.
        p->bitRate = p->rate * f->nBlockAlign * 8;
        return true;
    }
    // Any other codec: the system's, when one decodes it.
    AcmDecoder decoder;
    if (!decoder.open(f)) return false;
    p->codec = MediaCodec::acm;
    p->bits = 16;
    // Whole blocks only; a cut last block is not counted.
    const DWORD blocks = p->wav.dataBytes / f->nBlockAlign;
    // What the codec says the data decodes to.
    DWORD pcmBytes = 0;
    // This stream is opened just to ask for the decoded size. If that fails, pcmBytes stays 0 and
    // the sample count has to come from the fact chunk.
    HACMSTREAM probe = nullptr;
    WAVEFORMATEX pcm = decoder.output();
    if (acmStreamOpen(&probe, nullptr, (LPWAVEFORMATEX)f, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) ==
        MMSYSERR_NOERROR) {
        acmStreamSize(probe, blocks * f->nBlockAlign, &pcmBytes, ACM_STREAMSIZEF_SOURCE);
        acmStreamClose(probe, 0);
    }
    const DWORD decodable = pcmBytes / pcm.nBlockAlign;
    if (p->wav.hasFact) {
        // A count the data cannot hold (hours in a few kilobytes) is no
        // count: twice the codec's figure and a little more stay believable.
        const unsigned long long most =
            pcmBytes ? 2ull * decodable + 4608 : (unsigned long long)p->wav.dataBytes * 8;
        // With 100000 decoded bytes of 16-bit mono, 50000 samples are decodable and a fact count
        // up to 104608 is accepted.
        if (p->wav.factSamples > most) return false;
        p->samples = p->wav.factSamples;
    } else {
        p->samples = decodable;
    }
    return p->samples > 0;
}

// Frames within this many bytes of the start (after the tags), or the file
// is taken for something else without reading all of it.
const DWORD kFrameSearchBytes = 65536;

// Goes from cheap to costly: the tags, then a window behind them, and only then the whole file for
// mp3Scan. On failure p may be partly filled, so probe resets it.
bool probeMp3(const FileHandle& file, MediaProbe* p, std::vector<BYTE>* data) {
    BYTE head[4096];
    DWORD got = 0;
    if (!file.readAt(0, head, sizeof(head), &got)) return false;
    DWORD tags = mp3TagBytes(head, got);
    if (tags == (DWORD)-1) return false;
    // Tags of several kilobytes (pictures) are asked for one at a time.
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(file.get(), &sizeHigh);
    // Runs only while the position behind the tags lies outside the bytes already read. After a
    // 20000-byte tag, the ten bytes at 20000 are read to see whether another tag follows there.
    while (tags > 0 && tags + 10 <= size && tags > got - 10) {
        BYTE next[10];
        DWORD n = 0;
        if (!file.readAt(tags, next, 10, &n) || n != 10) break;
        const DWORD more = mp3TagBytes(next, 10);
        if (more == 0) break;
        if (more == (DWORD)-1) return false;
        tags += more;
    }
    std::vector<BYTE> window(kFrameSearchBytes + 8192);
    if (!file.readAt(tags, window.data(), (DWORD)window.size(), &got)) return false;
    // A tag claiming to reach past the end of the file skips this test; mp3Scan then reports the
    // file as damaged.
    if (tags <= size && !mp3HasFrames(window.data(), got)) return false;
    if (!readWhole(file, data)) return false;
    // Scans again from byte 0, so audioStart and audioEnd are file offsets that codecStream can
    // use directly.
    if (mp3Scan(data->data(), (DWORD)data->size(), &p->mp3) != Mp3ScanResult::ok) return false;
    p->kind = UVIDEO_KIND_MP3;
    p->codec = MediaCodec::mp3;
    p->formatTag = WAVE_FORMAT_MPEGLAYER3;
    p->channels = (DWORD)p->mp3.first.channels;
    p->rate = (DWORD)p->mp3.first.sampleRate;
    p->bits = 16;
    // When the encoder stored its delay and padding, mp3Scan has already taken them off this
    // count.
    p->samples = p->mp3.totalSamples;
    p->bitRate = p->mp3.averageBitRate;
    mp3Format(p->mp3, &p->mp3Format);
    return true;
}

// A file of MPEG audio layer I or II frames from its first byte (after an
// ID3v2 tag), one after the other, of one layer, rate and channel count;
// what follows the last whole frame (an ID3v1 tag) is left out.
bool probeMpegAudio(const FileHandle& file, MediaProbe* p, std::vector<BYTE>* data) {
    BYTE head[10];
    DWORD got = 0;
    if (!file.readAt(0, head, sizeof(head), &got) || got < 4) return false;
    // Fewer than ten bytes cannot hold an ID3v2 header.
    const DWORD tags = got == sizeof(head) ? mp3TagBytes(head, got) : 0;
    // Two frames at the start before the whole file is read.
    MpegAudioHeader first, second;
    BYTE h1[4], h2[4];
    // The order matters: the second header is found through the first one's frame size, and the
    // whole file is read last, once both headers agree. Layer III is left to probeMp3.
    if (tags == (DWORD)-1 || !file.readAt(tags, h1, 4, &got) || got != 4 || !parseMpegAudioHeader(h1, &first) ||
        first.layer == 3 || !file.readAt(tags + (DWORD)first.frameBytes, h2, 4, &got) || got != 4 ||
        !parseMpegAudioHeader(h2, &second) || second.layer != first.layer || !readWhole(file, data))
        return false;
    DWORD at = tags, frames = 0;
    MpegAudioHeader h;
    // Stops at the first frame that differs or runs past the end, leaving at behind the last whole
    // frame.
    while (at + 4 <= data->size() && parseMpegAudioHeader(data->data() + at, &h) && h.layer == first.layer &&
           h.sampleRate == first.sampleRate && h.channels == first.channels &&
           at + (DWORD)h.frameBytes <= data->size()) {
        at += (DWORD)h.frameBytes;
        ++frames;
    }
    // The second frame's header was seen before, but the frame itself may be cut, so the count is
    // tested again.
    if (frames < 2) return false;
    p->kind = UVIDEO_KIND_MP3;
    p->codec = MediaCodec::mpegAudio;
    p->formatTag = WAVE_FORMAT_MPEG;
    p->channels = (DWORD)first.channels;
    p->rate = (DWORD)first.sampleRate;
    p->bits = 16;
    p->samples = frames * (DWORD)first.samplesPerFrame;
    p->bitRate = (DWORD)first.bitRate;
    p->mpegStart = tags;
    p->mpegEnd = at;
    p->mpegLayer = (DWORD)first.layer;
    p->mpegFrameSamples = (DWORD)first.samplesPerFrame;
    p->mpegFormat = mpegAudioCodecFormat(first);
    return true;
}

bool probe(const char* path, MediaProbe* p, std::vector<BYTE>* mp3Data) {
    *p = MediaProbe();
    if (!path || !*path) return false;
    FileHandle file(path);
    if (!file.ok()) return false;
    BYTE head[4] = {};
    DWORD got = 0;
    if (!file.readAt(0, head, 4, &got)) return false;
    if (got == 4 && memcmp(head, "RIFF", 4) == 0) return probeWav(file, p);
    // The reset below is needed because mp3Scan writes to its result even when it rejects the
    // file.
    if (probeMp3(file, p, mp3Data)) return true;
    *p = MediaProbe();
    return probeMpegAudio(file, p, mp3Data);
}

// ---- readers ----

// PCM and float WAV: straight from the file.
class PcmReader : public AudioReader {
public:
    // Opens its own handle, so ok() has to be checked before reading. For 64-bit float stereo a
    // block is 8 bytes here but 16 in the file.
    PcmReader(const char* path, const MediaProbe& p) : m_file(path), m_probe(p) {
        blockBytes = p.channels * p.bits / 8;
    }
    bool ok() const { return m_file.ok(); }

    bool read(DWORD start, DWORD count, BYTE* out) override {
        const DWORD total = m_probe.samples;
        // Compared by subtraction so that start + count cannot overflow. With 1000 samples, start
        // 900 and count 300, 100 frames are read and 200 filled with silence.
        const DWORD have = start < total ? (count < total - start ? count : total - start) : 0;
        const DWORD fileBlock = m_probe.wav.wfx()->nBlockAlign;
        if (have) {
            const DWORD offset = m_probe.wav.dataOffset + start * fileBlock;
            if (m_probe.codec == MediaCodec::pcm) {
                DWORD got = 0;
                if (!m_file.readAt(offset, out, have * fileBlock, &got) || got != have * fileBlock) return false;
            } else {
                m_raw.resize((size_t)have * fileBlock);
                DWORD got = 0;
                if (!m_file.readAt(offset, m_raw.data(), have * fileBlock, &got) || got != have * fileBlock)
                    return false;
                floatToInt32(m_raw.data(), have * m_probe.channels, m_probe.wav.wfx()->wBitsPerSample == 64,
                             (INT32*)out);
            }
        }
        // The bit depth matters, as 8-bit PCM has its middle at 128 and not at 0.
        fillSilence(out + have * blockBytes, (count - have) * blockBytes, m_probe.bits);
        return true;
    }

private:
    // Scales -1.0..1.0 to the full 32-bit range, rounding to the nearest value and clipping beyond
    // it: 0.5 becomes 1073741824.
    static void floatToInt32(const BYTE* in, DWORD values, bool wide, INT32* out) {
        for (DWORD i = 0; i < values; ++i) {
            double v;
            if (wide) {
                memcpy(&v, in + 8 * i, 8);
            } else {
                float f;
                memcpy(&f, in + 4 * i, 4);
                v = f;
            }
            v *= 2147483648.0;
            // Written as a negated comparison so that NaN, which fails every comparison, lands
            // here too and not in the integer cast.
            if (!(v > -2147483648.0)) out[i] = v != v ? 0 : INT32_MIN;  // NaN is silence
            else if (v >= 2147483647.0) out[i] = INT32_MAX;
            else out[i] = (INT32)(v < 0 ? v - 0.5 : v + 0.5);
        }
    }

    FileHandle m_file;
    MediaProbe m_probe;
    // Holds the file's float samples before conversion; kept between calls to save allocations.
    std::vector<BYTE> m_raw;
};

// The compressed bytes of a file.
class FileBytes : public ByteStream {
public:
    explicit FileBytes(const char* path) : m_file(path) {}
    // All or nothing: unlike readAt, a short read is a failure. Offsets beyond 32 bits are
    // refused, not cut.
    bool read(unsigned long long offset, BYTE* out, DWORD bytes) override {
        DWORD got = 0;
        return offset <= 0xFFFFFFFFu && m_file.readAt((DWORD)offset, out, bytes, &got) && got == bytes;
    }

private:
    FileHandle m_file;
};

// Gives CodecReader the codec's input format, the byte range to feed it and the sample count
// expected, for each of the three compressed cases. PCM and float never come here.
CodecStream codecStream(const MediaProbe& p) {
    CodecStream s;
    s.channels = p.channels;
    s.samples = p.samples;
    if (p.codec == MediaCodec::mpegAudio) {
        s.format = p.mpegFormat;
        s.begin = p.mpegStart;
        s.end = p.mpegEnd;
        s.slack = 2 * p.mpegFrameSamples;
    } else if (p.codec == MediaCodec::mp3) {
        s.format = p.mp3Format;
        s.begin = p.mp3.audioStart;
        s.end = p.mp3.audioEnd;
        // Decoded samples ahead of the real start: an encoder delay of 576 gives 576 + 529 = 1105.
        s.skip = p.mp3.skipSamples;
        s.slack = 2 * (DWORD)p.mp3.first.samplesPerFrame;
    } else {
        s.format = p.wav.format;
        const DWORD block = p.wav.wfx()->nBlockAlign;
        const DWORD blocks = p.wav.dataBytes / block;
        s.begin = p.wav.dataOffset;
        // Ends at a block boundary: 1000 data bytes in blocks of 256 give 3 blocks, or 768 bytes.
        s.end = s.begin + (unsigned long long)blocks * block;
        // A last block cut short is left out: its samples may come short.
        s.slack = blocks ? p.samples / blocks + 1 : p.samples;
    }
    return s;
}

}  // namespace

// The MP3 bytes read on the way are dropped on return; a later openAudioReader call probes the
// file again.
bool mediaProbe(const char* path, MediaProbe* p) {
    std::vector<BYTE> data;
    return probe(path, p, &data);
}

// Returns null when the probe, the file or the codec fails, without a reason; openSoundReader
// supplies the text.
std::unique_ptr<AudioReader> openAudioReader(const char* path) {
    MediaProbe p;
    std::vector<BYTE> data;
    if (!probe(path, &p, &data)) return nullptr;
    if (p.codec == MediaCodec::pcm || p.codec == MediaCodec::ieeeFloat) {
        std::unique_ptr<PcmReader> r(new PcmReader(path, p));
        if (!r->ok()) return nullptr;
        return std::unique_ptr<AudioReader>(r.release());
    }
    // The CodecReader takes over the FileBytes. Unlike PcmReader there is no ok() check here; a
    // file that failed to open shows as failing reads.
    std::unique_ptr<CodecReader> r(new CodecReader(std::unique_ptr<ByteStream>(new FileBytes(path)), codecStream(p)));
    if (!r->open()) return nullptr;
    return std::unique_ptr<AudioReader>(r.release());
}

}  // namespace q32video
