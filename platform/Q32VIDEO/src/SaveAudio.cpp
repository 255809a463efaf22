// Saving audio: a WAV or AC3 file written from PCM that the caller's read
// callback serves in whatever PCM format it has.

#include <windows.h>
#include <mmreg.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LastError.h"
#include "Q32VIDEO.h"
#include "VidConv32.h"
#include "ac3/Ac3Encoder.h"

using namespace q32video;

namespace {

// Error code of the last save call on this thread, so it must be asked for on the thread that made
// the call. The prepare and save functions reset it to 0 on entry and fail() sets it. A record is
// first prepared by uVideoGetSaveFileInfo for WAV or uVideoEscape for AC3; uVideoSaveAudio then
// pulls PCM through Pump, converts it and hands it to OutputFile.
thread_local int t_code = 0;

// Returns 0, the failure result of the public functions, so that they can return it directly.
int fail(int code, const char* path, const std::string& reason) {
    t_code = code;
    setLastError(path ? path : "", reason);
    return 0;
}

bool ac3Rate(DWORD kbps) {
    for (DWORD r : {192u, 224u, 256u, 320u, 384u, 448u})
        if (r == kbps) return true;
    return false;
}

// Three fields are enough: usablePcm ties the block size to them, and the stored source formats
// have their tag set to plain PCM.
bool samePcm(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.nChannels == b.nChannels && a.wBitsPerSample == b.wBitsPerSample && a.nSamplesPerSec == b.nSamplesPerSec;
}

// Null is refused. The block size must be exactly channels times bytes per sample, so 24-bit
// stereo needs 6; 24-bit samples padded to 4 bytes are turned down.
bool usablePcm(const WAVEFORMATEX* f) {
    return f && (f->wFormatTag == WAVE_FORMAT_PCM || f->wFormatTag == WAVE_FORMAT_EXTENSIBLE) && f->nChannels >= 1 &&
           f->nChannels <= 8 && (f->wBitsPerSample == 8 || f->wBitsPerSample == 16 || f->wBitsPerSample == 24 ||
                                 f->wBitsPerSample == 32) &&
           f->nSamplesPerSec >= 1000 && f->nSamplesPerSec <= 192000 && f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

// Writes the low n bytes of v, lowest first: 44100 (0xAC44) in 4 bytes is 44 AC 00 00.
void putLe(BYTE* p, DWORD v, int n) {
    for (int i = 0; i < n; ++i) p[i] = (BYTE)(v >> (8 * i));
}

// The output file: a WAV header and PCM, or AC3 sync frames.
class OutputFile {
public:
    // The output is 16-bit in both formats, hence 2 bytes per channel in a block. AC3 is fixed at
    // stereo, which put() relies on for its 4-byte frames.
    OutputFile(const MEDIA_SAVE_INFO& s) : m_ac3(s.dwFormatIndex == UVIDEO_KIND_VIDEO), m_path(s.szPath) {
        m_format.wFormatTag = WAVE_FORMAT_PCM;
        m_format.nChannels = m_ac3 ? 2 : (s.wChannels ? s.wChannels : 2);
        m_format.wBitsPerSample = 16;
        m_format.nSamplesPerSec = s.dwSampleRate;
        m_format.nBlockAlign = (WORD)(m_format.nChannels * 2);
        m_format.nAvgBytesPerSec = m_format.nSamplesPerSec * m_format.nBlockAlign;
        m_bitRate = s.dwBitRate;
    }
    ~OutputFile() {
        // The file is opened without sharing, so the handle has to be closed before a delete can
        // work.
        if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
        if (!m_done) DeleteFileA(m_path.c_str());
    }
    const WAVEFORMATEX& format() const { return m_format; }
    bool open(DWORD frames) {
        if (m_ac3 && !m_encoder.init((int)m_bitRate)) return false;
        m_file = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_file == INVALID_HANDLE_VALUE) return false;
        if (m_ac3) return true;
        BYTE h[44] = {};
        // The sizes are written once and never corrected, so the caller must put exactly this many
        // frames. 44100 stereo frames give 176400 data bytes and a RIFF size of 176436, the 36
        // being the header bytes after the first 8.
        const DWORD data = frames * m_format.nBlockAlign;
        memcpy(h, "RIFF", 4);
        putLe(h + 4, 36 + data, 4);
        memcpy(h + 8, "WAVEfmt ", 8);
        putLe(h + 16, 16, 4);
        putLe(h + 20, 1, 2);
        putLe(h + 22, m_format.nChannels, 2);
        putLe(h + 24, m_format.nSamplesPerSec, 4);
        putLe(h + 28, m_format.nAvgBytesPerSec, 4);
        putLe(h + 32, m_format.nBlockAlign, 2);
        putLe(h + 34, 16, 2);
        memcpy(h + 36, "data", 4);
        putLe(h + 40, data, 4);
        return write(h, 44);
    }
    // Frames in the output format; AC3 takes them in sync frames of 1536.
    bool put(const BYTE* data, DWORD frames) {
        if (!m_ac3) return write(data, frames * m_format.nBlockAlign);
        const int16_t* pcm = (const int16_t*)data;
        while (frames) {
            // Collects input of any length into full blocks, and m_held carries the rest to the
            // next call. Two calls with 1000 frames hold 1000, then take 536 to complete a block,
            // and keep 464.
            const DWORD n = std::min<DWORD>(frames, 1536 - m_held);
            // m_block is indexed in samples, two per frame, while the copy length is in bytes,
            // four per frame.
            memcpy(m_block + 2 * m_held, pcm, n * 4);
            m_held += n;
            pcm += 2 * n;
            frames -= n;
            if (m_held == 1536) {
                m_frame.resize(m_encoder.frameBytes());
                m_encoder.encodeFrame(m_block, m_frame.data());
                if (!write(m_frame.data(), (DWORD)m_frame.size())) return false;
                m_held = 0;
            }
        }
        return true;
    }
    bool finish() {
        if (m_held) return false;  // the caller writes whole sync frames
        // Flushing before m_done is set lets a late write error still count as a failed save.
        if (!FlushFileBuffers(m_file)) return false;
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        m_done = true;
        return true;
    }

private:
    bool write(const void* p, DWORD n) {
        DWORD written = 0;
        // A short write, as on a full disk, counts as a failure too.
        return WriteFile(m_file, p, n, &written, nullptr) && written == n;
    }
    bool m_ac3;
    std::string m_path;
    WAVEFORMATEX m_format = {};
    DWORD m_bitRate = 0;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_done = false;
    ac3::Encoder m_encoder;
    int16_t m_block[1536 * 2];
    DWORD m_held = 0;
    std::vector<uint8_t> m_frame;
};

// Reading through the callback and converting to the output format.
class Pump {
public:
    Pump(MEDIA_SAVE_INFO* s, UVIDEO_SAVE_CALLBACK cb) : m_save(s), m_cb(cb) {}
    ~Pump() {
        if (m_stream) vcAudioStreamClose(m_stream);
    }
    // Sends one message to the caller's callback. A zero answer means refused, failed or
    // cancelled, depending on the message.
    int call(int message, DWORD count, void** data, UVIDEO_SAVE_DATA* out) {
        return m_cb(m_save->pContext, message, 0, count, 0, data, out);
    }
    // The next source data, in *format; false for a failed read.
    bool read(DWORD count, const BYTE** data, DWORD* bytes, WAVEFORMATEX* format) {
        // The preset null and 0 make an answer that fills in nothing count as empty, which the
        // caller takes as the end of the source. Sizes are cut to whole blocks: with 4-byte blocks
        // 1003 bytes count as 1000.
        void* p = nullptr;
        UVIDEO_SAVE_DATA out = {nullptr, 0};
        if (!call(13, count, &p, &out)) return false;
        // A null format means the format has not changed, so *format must hold the current one on
        // entry.
        if (out.pFormat) {
            if (!usablePcm(out.pFormat)) return false;
            *format = *out.pFormat;
            // Extensible formats are reduced to plain PCM, and cbSize becomes 0 because the extra
            // bytes after the structure are not copied.
            format->wFormatTag = WAVE_FORMAT_PCM;
            format->cbSize = 0;
        }
        *data = (const BYTE*)p;
        *bytes = p ? out.cbData - out.cbData % format->nBlockAlign : 0;
        return true;
    }
    // A conversion from the source's current format.
    bool convertFrom(const WAVEFORMATEX& source, const WAVEFORMATEX& target) {
        // Called every round, so an open stream is kept while the source format stays the same.
        // The target is not compared; it must be the same throughout a save.
        if (m_stream && samePcm(m_source, source)) return true;
        if (m_stream) vcAudioStreamClose(m_stream);
        m_source = source;
        m_stream = vcAudioStreamOpen(&m_source, &target);
        return m_stream != nullptr;
    }
    VC_AUDIO_STREAM* stream() const { return m_stream; }
    const WAVEFORMATEX& source() const { return m_source; }

private:
    MEDIA_SAVE_INFO* m_save;
    UVIDEO_SAVE_CALLBACK m_cb;
    VC_AUDIO_STREAM* m_stream = nullptr;
    WAVEFORMATEX m_source = {};
};

}  // namespace

int uVideoGetLastErrorCode() { return t_code; }

// Checks and completes a WAV record. Zero channels or bits are replaced in the record by 2 and 16,
// while the sample rate has no default and must lie within 8000 to 96000.
int uVideoGetSaveFileInfo(MEDIA_SAVE_INFO* s) {
    t_code = 0;
    if (!s || s->cbSize != MEDIA_SAVE_INFO_SIZE) return fail(UVIDEO_ERR_PARAMETER, "", "no save record");
    if (s->dwFormatIndex != UVIDEO_KIND_WAV) return fail(UVIDEO_ERR_PARAMETER, s->szPath, "the format is not WAV");
    if (!s->wChannels) s->wChannels = 2;
    if (!s->wBitsPerSample) s->wBitsPerSample = 16;
    if ((s->wChannels != 1 && s->wChannels != 2) || s->wBitsPerSample != 16 || s->dwSampleRate < 8000 ||
        s->dwSampleRate > 96000)
        return fail(UVIDEO_ERR_PARAMETER, s->szPath, "WAV files are written as 16-bit mono or stereo PCM");
    s->wBlockChannels = s->wChannels;
    s->wPcm = 1;
    s->dwPrepared = 1;
    return 1;
}

// Only function 2 is handled. Zero parameters select 48000 Hz, stereo and 224 kbit/s, and the
// record is changed only after all checks have passed.
int uVideoEscape(DWORD formatIndex, int function, void* parameters, MEDIA_SAVE_INFO* s, DWORD) {
    t_code = 0;
    const AC3_ENCODE_PARAMS* p = (const AC3_ENCODE_PARAMS*)parameters;
    if (function != 2 || !p || !s || s->cbSize != MEDIA_SAVE_INFO_SIZE || formatIndex != UVIDEO_KIND_VIDEO ||
        p->dwFormatIndex != UVIDEO_KIND_VIDEO)
        return fail(UVIDEO_ERR_PARAMETER, s ? s->szPath : "", "no AC3 parameters");
    const DWORD rate = p->dwSampleRate ? p->dwSampleRate : 48000;
    const DWORD kbps = p->wBitRate ? p->wBitRate : 224;
    if (rate != 48000 || (p->wChannels && p->wChannels != 2) || !ac3Rate(kbps))
        return fail(UVIDEO_ERR_PARAMETER, s->szPath, "AC3 is written as 48 kHz stereo at 192 to 448 kbit/s");
    s->dwFormatIndex = UVIDEO_KIND_VIDEO;
    s->wEscaped = 0;
    s->wPcm = 0;
    s->wChannels = s->wBlockChannels = 2;
    s->wBitsPerSample = 16;
    s->dwSampleRate = rate;
    s->dwBitRate = kbps;
    s->dwPrepared = 1;
    return 1;
}

// Clears the mark that uVideoSaveAudio demands, so the record must be prepared again before
// another save.
void uVideoFreeSaveFileInfo(MEDIA_SAVE_INFO* s) {
    if (s) s->dwPrepared = 0;
}

// Messages go out in a fixed order: 5, 11 and 2 before the file is opened, 13 for data and 7 after
// each round, 8 once all frames are put, then 12, and 6 only after success.
int uVideoSaveAudio(HWND, MEDIA_SAVE_INFO* s, UVIDEO_SAVE_CALLBACK callback) {
    t_code = 0;
    if (!s || s->cbSize != MEDIA_SAVE_INFO_SIZE || !s->dwPrepared || !callback || !s->szPath[0])
        return fail(UVIDEO_ERR_PARAMETER, s ? s->szPath : "", "the save was not prepared");
    const bool ac3 = s->dwFormatIndex == UVIDEO_KIND_VIDEO;
    DWORD total = s->dwSampleCount;
    // Rounds up to whole sync frames, since finish() refuses a partial one: 4000 frames become
    // (4000 + 1535) / 1536 = 3 blocks, or 4608. The added frames are filled with silence.
    if (ac3) total = (total + 1535) / 1536 * 1536;
    // Declared ahead of the first goto, as C++ does not allow a jump past an initialised variable
    // in the same scope. The inner blocks below exist for the same reason.
    std::vector<BYTE> out;
    OutputFile file(*s);
    Pump pump(s, callback);
    const WAVEFORMATEX target = file.format();
    // These two failures return directly; once message 11 has succeeded, every exit goes through
    // done so that message 12 is sent.
    if (!pump.call(5, 0, nullptr, nullptr)) return fail(UVIDEO_ERR_CANCELLED, s->szPath, "the save was cancelled");
    if (!pump.call(11, 0, nullptr, nullptr)) return fail(UVIDEO_ERR_SOURCE, s->szPath, "its source cannot be opened");
    int result = 0;
    WAVEFORMATEX source = {};
    {
        void* data = nullptr;
        UVIDEO_SAVE_DATA first = {nullptr, 0};
        // The first answer must carry a format, unlike the later reads, because there is no
        // current one to fall back on.
        if (!pump.call(2, 0, &data, &first) || !usablePcm(first.pFormat)) {
            fail(UVIDEO_ERR_SOURCE, s->szPath, "its source gives no PCM it can convert");
            goto done;
        }
        source = *first.pFormat;
        source.wFormatTag = WAVE_FORMAT_PCM;
        source.cbSize = 0;
    }
    if (!file.open(total)) {
        fail(t_code ? t_code : UVIDEO_ERR_WRITE, s->szPath, "the file cannot be written");
        goto done;
    }
    {
        const DWORD chunk = 4608;  // output frames per round: three AC3 frames
        out.resize((size_t)chunk * target.nBlockAlign);
        std::vector<BYTE> silence;
        bool ended = false;
        DWORD made = 0;
        while (made < total) {
            if (!pump.convertFrom(source, target)) {
                fail(UVIDEO_ERR_SOURCE, s->szPath, "its source's format cannot be converted");
                goto done;
            }
            // The last round may be shorter: a total of 10000 is made as 4608, 4608 and 784.
            const DWORD want = std::min<DWORD>(chunk, total - made);
            DWORD got = 0;
            // Feed the conversion until it gives this round's frames.
            while (got < want) {
                // Counted in source frames, while want and got are output frames. Zero means the
                // stream is used without new input in this pass. A short read is harmless, since
                // the loop asks again for what is still missing.
                const DWORD need = vcAudioStreamInputFor(pump.stream(), want - got);
                const BYTE* data = nullptr;
                DWORD bytes = 0;
                if (need && !ended) {
                    // Starts as the current format, which read() leaves alone when the callback
                    // names none.
                    WAVEFORMATEX now = source;
                    // One answer stays within 192000 bytes of any format.
                    if (!pump.read(std::min<DWORD>(need, 11520), &data, &bytes, &now)) {
                        fail(UVIDEO_ERR_SOURCE, s->szPath, "its source cannot be read");
                        goto done;
                    }
                    if (!samePcm(now, source)) {
                        // The next track of a block: its own conversion.
                        source = now;
                        // The data just read is already in the new format, so the conversion has
                        // to be reopened before that data is passed on.
                        if (!pump.convertFrom(source, target)) {
                            fail(UVIDEO_ERR_SOURCE, s->szPath, "its source's format cannot be converted");
                            goto done;
                        }
                    }
                    // An empty answer ends the source for good: no further read is made and the
                    // remaining frames come from silence.
                    if (!bytes) ended = true;
                }
                if (need && ended) {
                    silence.assign((size_t)need * source.nBlockAlign, 0);
                    // Silence depends on the format: 8-bit PCM rests at 128, so the zero bytes
                    // from assign() would not do.
                    vcPCMFillSilence(silence.data(), (DWORD)silence.size(), &source);
                    data = silence.data();
                    bytes = (DWORD)silence.size();
                }
                // Appends behind the frames already made in this round. The result is in bytes,
                // negative on failure, and is turned into frames below.
                const int n = vcAudioConvert(&source, data, bytes, &target, out.data() + (size_t)got * target.nBlockAlign,
                                             (want - got) * target.nBlockAlign, pump.stream());
                if (n < 0) {
                    fail(UVIDEO_ERR_SOURCE, s->szPath, "its source's format cannot be converted");
                    goto done;
                }
                got += (DWORD)n / target.nBlockAlign;
                if (!need && !n) break;  // nothing more comes: should not happen
            }
            // Reached with a shortage only through the break above; put() is still given the full
            // round, which keeps the WAV sizes and AC3 blocks right.
            if (got < want) memset(out.data() + (size_t)got * target.nBlockAlign, 0, (size_t)(want - got) * target.nBlockAlign);
            if (!file.put(out.data(), want)) {
                fail(UVIDEO_ERR_WRITE, s->szPath, "the file cannot be written");
                goto done;
            }
            made += want;
            // Reports the output frames made so far and gives the caller a chance to cancel after
            // each round.
            if (!pump.call(7, made, nullptr, nullptr)) {
                fail(UVIDEO_ERR_CANCELLED, s->szPath, "the save was cancelled");
                goto done;
            }
        }
    }
    if (!pump.call(8, total, nullptr, nullptr)) {
        fail(UVIDEO_ERR_CANCELLED, s->szPath, "the save was cancelled");
        goto done;
    }
    // Success is set only once the data is flushed and the file closed, so message 6 finds a
    // complete file.
    if (!file.finish()) {
        fail(UVIDEO_ERR_WRITE, s->szPath, "the file cannot be written");
        goto done;
    }
    result = 1;
done:
    // Pairs with message 11 on success and failure alike; its answer is ignored.
    pump.call(12, 0, nullptr, nullptr);
    if (result) pump.call(6, total, nullptr, nullptr);
    return result;
}
