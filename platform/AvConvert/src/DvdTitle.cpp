/*
 * Turns a source into one MPEG program stream by having a DVD of a single title written to a
 * temporary folder and joining that title's video objects. A SourceSpan supplies the range; two
 * small adapters hand its frames and its sound to dvdvideo::WriteDvd, which pulls from them while
 * it writes. The folder stands beside the output as "<output>.dvd" and is removed on success and
 * on failure alike. The caller's error string is shared with the picture adapter, so a decoding
 * failure inside WriteDvd keeps its own message.
 */
#include "DvdTitle.h"

#include <VidConv32.h>

#include <dvdvideo/DvdProject.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SourceSpan.h"

namespace avconvert {

namespace {

// The span's frames at the TV format's size.
class SpanPictures : public dvdvideo::PictureSource {
public:
    // Keeps references to the span and the error string, so both must outlive this object.
    SpanPictures(SourceSpan& span, const dvdvideo::TvFormat& format, std::string* error)
        : m_span(span), m_format(format), m_error(error) {}
    // The index counts frames at the disc's rate; the span maps it to a source frame. WriteDvd
    // sees just E_FAIL, while the reason goes straight to the caller's error.
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        mpegcodec::RgbImage frame;
        if (!m_span.frame(index, m_format.width, m_format.height, mpegcodec::Aspect::Standard4x3, &frame, m_error))
            return E_FAIL;
        *pixels = std::move(frame.pixels);
        return S_OK;
    }

private:
    SourceSpan& m_span;
    dvdvideo::TvFormat m_format;
    std::string* m_error;
};

// The span's sound as 48 kHz 16-bit stereo, silence after its end;
// normalised to a peak when asked.
class SpanSound : public dvdvideo::PcmSource {
public:
    // Also runs after an open that failed half way, hence the tests: the stream and the read
    // session are ended only if they were begun. The file info goes last because the read session
    // uses it.
    ~SpanSound() {
        if (m_stream) vcAudioStreamClose(m_stream);
        if (m_reading) uVideoReadAudioEnd(&m_info, 0);
        uVideoFreeFileInfo(&m_info);
    }

    // Must succeed before read is called. The span is turned into sample positions, and with a
    // peak the whole span is decoded once here, so opening can take a while for a long source.
    bool open(const std::string& path, double start, double seconds, double peak, std::string* error) {
        m_info.cbSize = sizeof m_info;
        lstrcpynA(m_info.szPath, path.c_str(), MAX_PATH);
        if (uVideoGetFileInfo(&m_info) <= 0 || !m_info.wHasAudio) {
            *error = "no audio can be read from " + path;
            return false;
        }
        const int bits = m_info.wBitsPerSample;
        m_source.wFormatTag = WAVE_FORMAT_PCM;
        m_source.nChannels = m_info.wChannels;
        m_source.nSamplesPerSec = m_info.dwSampleRate;
        m_source.wBitsPerSample = (WORD)bits;
        m_source.nBlockAlign = (WORD)(m_info.wChannels * bits / 8);
        m_source.nAvgBytesPerSec = m_source.nSamplesPerSec * m_source.nBlockAlign;
        // Positional fields: 2 channels, 48000 samples a second, 192000 bytes a second (48000 *
        // 4), 4 bytes a sample pair, 16 bits.
        m_target = {WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
        m_stream = vcAudioStreamOpen(&m_source, &m_target);
        m_reading = uVideoReadAudioBegin(&m_info, 0) > 0;
        if (!m_stream || !m_reading) {
            *error = path + ": its sound (" + std::to_string(bits) + " bits, " + std::to_string(m_info.wChannels) +
                     " channels) cannot be converted";
            return false;
        }
        const double rate = m_info.dwSampleRate;
        // Positions count samples per channel and are held within the file. At 44100 Hz a start of
        // 2 s and a length of 10 s give 88200 and 529200; a start beyond the end gives an empty
        // span, which reads as silence.
        m_at = (DWORD)std::min<double>(m_info.dwSampleCount, std::max(0.0, start) * rate);
        m_end = (DWORD)std::min<double>(m_info.dwSampleCount, m_at + std::max(0.0, seconds) * rate);
        if (peak > 0) {
            // A first pass finds the highest sample.
            double highest = 0;
            for (DWORD at = m_at; at < m_end; at += kChunk) {
                const DWORD n = std::min(kChunk, m_end - at);
                void* data = nullptr;
                // A chunk that comes back short counts as a failure, here and in read; n samples
                // must yield n blocks.
                if (uVideoReadAudio(&m_info, at, n, &data, 0) < (int)(n * m_source.nBlockAlign) || !data) {
                    *error = path + " cannot be decoded";
                    return false;
                }
                highest = std::max(highest, Highest((const uint8_t*)data, (size_t)n * m_info.wChannels, bits));
            }
            // The gain brings the highest sample to the peak, up or down: a highest of 0.5 and a
            // peak of 0.9 give 1.8. A silent span keeps a gain of 1, which avoids a division by
            // zero.
            if (highest > 0) m_gain = std::min(peak, 1.0) / highest;
        }
        m_path = path;
        return true;
    }

    // Fills the whole buffer on success, so *got equals len and the sound never reports an end;
    // the title's sample count sets its length. Each turn of the loop either hands out converted
    // bytes, pads with silence, or decodes one more chunk into m_pending.
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        uint32_t filled = 0;
        while (filled < len) {
            if (m_done < m_pending.size()) {
                const size_t n = std::min<size_t>(len - filled, m_pending.size() - m_done);
                std::memcpy(out + filled, m_pending.data() + m_done, n);
                m_done += n;
                filled += (uint32_t)n;
                continue;
            }
            if (m_at >= m_end) {
                std::memset(out + filled, 0, len - filled);  // silence after the span
                break;
            }
            const DWORD n = std::min(kChunk, m_end - m_at);
            void* data = nullptr;
            const int bytes = uVideoReadAudio(&m_info, m_at, n, &data, 0);
            if (bytes < (int)(n * m_source.nBlockAlign) || !data) return E_FAIL;
            m_at += n;
            // Room for the chunk at 48 kHz plus 1024 spare sample pairs of 4 bytes. From 44100 Hz
            // a full chunk gives (17832 + 1024) * 4 = 75424 bytes.
            m_pending.resize(((size_t)n * 48000 / m_info.dwSampleRate + 1024) * 4);
            const int made = vcAudioConvert(&m_source, data, n * m_source.nBlockAlign, &m_target, m_pending.data(),
                                            (DWORD)m_pending.size(), m_stream);
            if (made < 0) return E_FAIL;
            // Cut to the bytes really made. If that is none, the loop simply goes on to the next
            // chunk.
            m_pending.resize((size_t)made);
            m_done = 0;
            if (m_gain != 1.0) {
                int16_t* s = reinterpret_cast<int16_t*>(m_pending.data());
                // The gain was measured on the source's samples, before conversion, so a converted
                // one may overshoot. Clamping stops it wrapping to the other sign: 20000 * 1.8 =
                // 36000 becomes 32767.
                for (size_t i = 0; i < m_pending.size() / 2; ++i)
                    s[i] = (int16_t)std::clamp<long>(std::lround(s[i] * m_gain), -32768, 32767);
            }
        }
        *got = len;
        return S_OK;
    }

private:
    static constexpr DWORD kChunk = 16384;

    // The highest magnitude of PCM samples, full scale 1.
    static double Highest(const uint8_t* p, size_t values, int bits) {
        double h = 0;
        for (size_t i = 0; i < values; ++i) {
            double v;
            switch (bits) {
            // 8-bit PCM is unsigned with its zero at 128; the wider sizes are signed, low byte
            // first.
            case 8: v = (p[i] - 128) / 128.0; break;
            case 16: v = (int16_t)(p[2 * i] | p[2 * i + 1] << 8) / 32768.0; break;
            // The three bytes go into the top of a 32-bit word so that the sample's sign bit
            // becomes the word's; hence the division by 2^31.
            case 24: v = (int32_t)((uint32_t)p[3 * i] << 8 | (uint32_t)p[3 * i + 1] << 16 | (uint32_t)p[3 * i + 2] << 24) / 2147483648.0; break;
            // Any other size is read as a 32-bit integer.
            default: {
                int32_t w;
                std::memcpy(&w, p + 4 * i, 4);
                v = w / 2147483648.0;
            }
            }
            h = std::max(h, std::fabs(v));
        }
        return h;
    }

    MEDIA_FILE_INFO m_info = {};
    WAVEFORMATEX m_source = {}, m_target = {};
    VC_AUDIO_STREAM* m_stream = nullptr;
    bool m_reading = false;
    DWORD m_at = 0, m_end = 0;
    double m_gain = 1.0;
    std::vector<uint8_t> m_pending;
    size_t m_done = 0;
    std::string m_path;
};

std::wstring Wide(const std::string& s) {
    // With a length of -1 the count includes the terminating null; the resize to wcslen drops it
    // again. A failed conversion gives an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(wcslen(w.c_str()));
    return w;
}

// Deletes a folder that holds files and folders of files.
void DeleteTree(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    // When the folder does not exist, the search and the removal below both fail without effect,
    // so callers need not test for it first.
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            // Following "." or ".." would recurse without end or leave the folder.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        // An open search handle keeps the folder in use, so it is closed before the folder is
        // removed.
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// The title's video objects, VTS_01_1.VOB on, one after the other into output.
bool JoinTitle(const std::string& videoTs, const std::string& output, std::string* error) {
    FILE* out = fopen(output.c_str(), "wb");
    bool ok = out != nullptr;
    std::vector<char> buffer(1 << 20);
    int parts = 0;
    // Parts are numbered from 1 without gaps, so the first one missing ends the title.
    // VTS_01_0.VOB, the menu's, is left out.
    for (int i = 1; ok && i <= 9; ++i) {
        char name[32];
        snprintf(name, sizeof name, "\\VTS_01_%d.VOB", i);
        FILE* in = fopen((videoTs + name).c_str(), "rb");
        if (!in) break;
        ++parts;
        size_t n;
        while (ok && (n = fread(buffer.data(), 1, buffer.size(), in)) > 0) ok = fwrite(buffer.data(), 1, n, out) == n;
        fclose(in);
    }
    // fclose writes what is still buffered, so a full disk may show only here.
    if (out && fclose(out)) ok = false;
    if (!ok || !parts) {
        DeleteFileA(output.c_str());
        *error = parts ? output + " cannot be written" : "the DVD title made for " + output + " has no video objects";
        return false;
    }
    return true;
}

}  // namespace

// Returns E_ABORT when the progress callback asks to stop, and a failure code with *error filled
// for other failures. The output is left in place only on S_OK.
HRESULT DvdTitle(const Target& t, const TranscodeJob& job, const std::string& output, std::string* error) {
    // The test of error->empty() after WriteDvd relies on this.
    error->clear();
    const dvdvideo::TvFormat format = dvdvideo::FormatOf(t.pal ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc);
    SourceSpan span;
    if (!span.open(job, t.frameRate(), error)) return E_FAIL;
    SpanPictures pictures(span, format, error);
    SpanSound sound;
    const bool withSound = !span.soundFile().empty();
    if (withSound && !sound.open(span.soundFile(), span.soundStart(), span.seconds(), job.peak, error)) return E_FAIL;

    dvdvideo::DvdProject project;
    project.tv = t.pal ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc;
    project.acceptMpegAudioNtsc = t.acceptMpegAudioNtsc;
    dvdvideo::DiscTitle title;
    title.kind = dvdvideo::DiscTitle::Kind::Frames;
    // The title holds plain pointers to these local adapters, so span, pictures and sound must
    // live until WriteDvd returns.
    title.pictures = &pictures;
    title.frameCount = span.frames();
    title.chapterFrames = {0};
    title.pcm = withSound ? &sound : nullptr;
    // Counted from the span, not from the sound file: 10 s are 480000 samples, and a shorter
    // replacing sound is padded with silence by SpanSound.
    title.samples = withSound ? (uint64_t)std::llround(span.seconds() * 48000) : 0;
    title.audio = t.pal || t.acceptMpegAudioNtsc ? dvdvideo::AudioCoding::Layer2 : dvdvideo::AudioCoding::Lpcm;
    project.titles.push_back(title);

    const std::string folder = output + ".dvd";
    // Clears what an interrupted run may have left, so that old video objects cannot be joined
    // into the new output.
    DeleteTree(folder);
    std::string problem;
    const HRESULT hr = dvdvideo::WriteDvd(
        Wide(folder), project,
        [&](uint64_t done, uint64_t total) {
            // WriteDvd's share ends at 99, since the join is still to come: 50 of 200 reports 24.
            // A total of zero reports 0, and a callback that returns false stops the writing.
            return !job.progress || job.progress((int)(total ? done * 99 / total : 0), job.context);
        },
        &problem);
    if (FAILED(hr)) {
        DeleteTree(folder);
        // A stop by the user sets no message here, and a reason already stored by SpanPictures is
        // kept over WriteDvd's more general one.
        if (hr != E_ABORT && error->empty())
            *error = job.source + ": " + (problem.empty() ? "its DVD title cannot be made" : problem);
        return hr;
    }
    const bool joined = JoinTitle(folder + "\\VIDEO_TS", output, error);
    DeleteTree(folder);
    if (!joined) return E_FAIL;
    // Stopping is still possible at 100; the finished output is then deleted, as for an earlier
    // stop.
    if (job.progress && !job.progress(100, job.context)) {
        DeleteFileA(output.c_str());
        return E_ABORT;
    }
    return S_OK;
}

}  // namespace avconvert
