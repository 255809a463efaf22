/*
 * Opens AVI files through the AVIFile library and offers them as a video source, a frame reader
 * and a PCM sound reader. The two open functions check a file with a temporary handle and give the
 * reason when they refuse it. The source keeps only the path and the description, and each reader
 * opens the file again for itself, so readers share no handles. Frames go from the codec's bitmap
 * through a conversion to 24-bit rows; sound blocks are copied as stored, with silence after the
 * end.
 */
#include "AviSource.h"

#include <windows.h>
#include <mmreg.h>
#include <vfw.h>

#include <string.h>

#include <vector>

#include "../CodecReader.h"

namespace q32video {

namespace {

// An open AVI file and its first video and audio streams.
class AviFile {
public:
    // Each object pairs its own AVIFileInit with an AVIFileExit; the library counts these calls,
    // so several objects can be alive at once.
    AviFile() { AVIFileInit(); }
    ~AviFile() {
        // The order matters: the frame decompressor uses the video stream, the streams belong to
        // the file, and all of them need the library until AVIFileExit.
        if (m_frames) AVIStreamGetFrameClose(m_frames);
        if (m_video) AVIStreamRelease(m_video);
        if (m_audio) AVIStreamRelease(m_audio);
        if (m_file) AVIFileRelease(m_file);
        AVIFileExit();
    }
    // A copy would release the same handles a second time.
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    // A missing video or audio stream is no failure here: its pointer stays null and its format
    // empty, and callers test for that. Only a file that does not open returns false.
    bool open(const std::string& path, std::string* reason) {
        // Sharing for reading lets a checking handle and a reader's handle hold the same file open
        // together.
        if (AVIFileOpenA(&m_file, path.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr) != 0) {
            m_file = nullptr;
            *reason = "it cannot be opened as an AVI file";
            return false;
        }
        if (AVIFileGetStream(m_file, &m_video, streamtypeVIDEO, 0) != 0) m_video = nullptr;
        if (AVIFileGetStream(m_file, &m_audio, streamtypeAUDIO, 0) != 0) m_audio = nullptr;
        if (m_video) {
            AVIStreamInfoA(m_video, &m_videoInfo, sizeof(m_videoInfo));
            m_videoFormat = readFormat(m_video);
        }
        if (m_audio) {
            AVIStreamInfoA(m_audio, &m_audioInfo, sizeof(m_audioInfo));
            m_audioFormat = readFormat(m_audio);
        }
        return true;
    }

    const BITMAPINFOHEADER* videoFormat() const {
        return m_videoFormat.size() >= sizeof(BITMAPINFOHEADER) ? (const BITMAPINFOHEADER*)m_videoFormat.data() : nullptr;
    }
    // The size is checked against PCMWAVEFORMAT, which is shorter than WAVEFORMATEX because PCM
    // formats may leave out cbSize. Users of this pointer must therefore not read cbSize unless
    // they check the size themselves.
    const WAVEFORMATEX* audioFormat() const {
        return m_audioFormat.size() >= sizeof(PCMWAVEFORMAT) ? (const WAVEFORMATEX*)m_audioFormat.data() : nullptr;
    }
    const AVISTREAMINFOA& videoInfo() const { return m_videoInfo; }
    const AVISTREAMINFOA& audioInfo() const { return m_audioInfo; }
    PAVISTREAM video() const { return m_video; }
    PAVISTREAM audio() const { return m_audio; }

    // Decompression in the codec's own format (asked for 24 bits, some
    // codecs of the system fail or give wrong colours).
    bool openFrames() {
        // Needs open() first; without a video stream it returns false, and frame() must then not
        // be called.
        m_frames = m_video ? AVIStreamGetFrameOpen(m_video, nullptr) : nullptr;
        return m_frames != nullptr;
    }
    // The index counts from 0, while the stream's own numbering may begin elsewhere, hence the
    // added start. The bitmap belongs to the decompressor and lasts until the next call, so it has
    // to be converted before then.
    const BITMAPINFOHEADER* frame(LONG index) {
        return (const BITMAPINFOHEADER*)AVIStreamGetFrame(m_frames, AVIStreamStart(m_video) + index);
    }

private:
    // Asks for the size first, then for the bytes. Failure or a size outside 1 to 65536 gives an
    // empty vector, which videoFormat() and audioFormat() turn into null.
    static std::vector<BYTE> readFormat(PAVISTREAM s) {
        LONG size = 0;
        std::vector<BYTE> f;
        if (AVIStreamReadFormat(s, AVIStreamStart(s), nullptr, &size) != 0 || size <= 0 || size > 65536) return f;
        f.resize((size_t)size);
        if (AVIStreamReadFormat(s, AVIStreamStart(s), f.data(), &size) != 0) f.clear();
        return f;
    }

    PAVIFILE m_file = nullptr;
    PAVISTREAM m_video = nullptr, m_audio = nullptr;
    PGETFRAME m_frames = nullptr;
    AVISTREAMINFOA m_videoInfo = {}, m_audioInfo = {};
    std::vector<BYTE> m_videoFormat, m_audioFormat;
};

// A decompressed frame (8, 16, 24 or 32 bits, rows from the bottom unless
// its height is negative) as 24-bit rows from the top.
bool toRgb24(const BITMAPINFOHEADER* h, int width, int height, std::vector<BYTE>* rows) {
    const int bits = h->biBitCount;
    const int w = h->biWidth, hh = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    // The output is sized from the caller's width and height, so a bitmap of another size is
    // refused, as is one the codec leaves in a compressed or YUV form.
    if (w != width || hh != height || (h->biCompression != BI_RGB && h->biCompression != BI_BITFIELDS)) return false;
    const BYTE* colours = (const BYTE*)h + h->biSize;
    // Red, green and blue masks of 5-5-5, the layout of a 16-bit bitmap that brings no masks of
    // its own.
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (h->biCompression == BI_BITFIELDS) {
        memcpy(masks, colours, sizeof(masks));
        colours += sizeof(masks);
    }
    // A biClrUsed of 0 means a full palette, 256 entries at 8 bits. The pixels start after these
    // four-byte entries.
    const DWORD paletteSize = bits <= 8 ? (h->biClrUsed ? h->biClrUsed : 1u << bits) : 0;
    const BYTE* pixels = colours + paletteSize * 4;
    if (bits == 32 && h->biCompression == BI_RGB) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    // Bitmap rows are padded to four bytes: 5 pixels of 24 bits take 120 bits, so (120 + 31) / 32
    // * 4 = 16 bytes.
    const size_t stride = ((size_t)w * bits + 31) / 32 * 4;
    rows->resize((size_t)w * 3 * height);
    // Moves a masked field down to bit 0 and stretches it to 0 to 255: with mask 0x7C00 a field of
    // 31 gives 255 and one of 16 gives 131. The early return for an empty mask keeps the shift
    // loop from running forever.
    auto channel = [](DWORD v, DWORD mask) -> BYTE {
        if (!mask) return 0;
        int shift = 0;
        while (!(mask & 1)) mask >>= 1, ++shift;
        const DWORD value = (v >> shift) & mask;
        return (BYTE)(value * 255 / mask);
    };
    for (int r = 0; r < height; ++r) {
        // A positive height means the bottom row is stored first, so output row 0 then reads
        // stored row height - 1.
        const BYTE* s = pixels + stride * (size_t)(h->biHeight < 0 ? r : height - 1 - r);
        BYTE* to = rows->data() + (size_t)r * w * 3;
        for (int x = 0; x < w; ++x, to += 3) {
            switch (bits) {
            case 8: {
                const BYTE* c = colours + 4 * s[x];
                to[0] = c[0], to[1] = c[1], to[2] = c[2];
                break;
            }
            case 16: {
                const DWORD v = s[2 * x] | (s[2 * x + 1] << 8);
                // The masks are in red, green, blue order but the output is blue first, like the
                // palette and 24-bit cases, so they are taken backwards.
                to[0] = channel(v, masks[2]), to[1] = channel(v, masks[1]), to[2] = channel(v, masks[0]);
                break;
            }
            case 24:
                to[0] = s[3 * x], to[1] = s[3 * x + 1], to[2] = s[3 * x + 2];
                break;
            case 32: {
                DWORD v;
                memcpy(&v, s + 4 * x, 4);
                to[0] = channel(v, masks[2]), to[1] = channel(v, masks[1]), to[2] = channel(v, masks[0]);
                break;
            }
            default:
                return false;
            }
        }
    }
    return true;
}

class AviReader : public FrameReader {
public:
    // The constructor cannot return an error, so the result is kept for ok(), which must be true
    // before read() is called.
    AviReader(const std::string& path, int width, int height) : m_width(width), m_height(height) {
        std::string ignored;
        m_ok = m_file.open(path, &ignored) && m_file.openFrames();
    }
    bool ok() const { return m_ok; }
    bool read(DWORD index, FrameOutput& out, std::string* problem) override {
        if ((LONG)index >= AVIStreamLength(m_file.video())) {
            *problem = "it has no frame " + std::to_string(index);
            return false;
        }
        const BITMAPINFOHEADER* dib = m_file.frame((LONG)index);
        if (!dib || !toRgb24(dib, m_width, m_height, &m_rows)) {
            *problem = "frame " + std::to_string(index) + " cannot be decompressed";
            return false;
        }
        out.putRgb(m_rows.data(), m_width * 3, true, true);
        return true;
    }

private:
    AviFile m_file;
    int m_width, m_height;
    bool m_ok = false;
    // Kept between calls so that frames of one size reuse the same memory.
    std::vector<BYTE> m_rows;
};

// PCM as it is stored (8-bit and 16-bit and wider samples).
class AviPcmReader : public AudioReader {
public:
    AviPcmReader(const std::string& path, DWORD samples) : m_samples(samples) {
        std::string ignored;
        m_ok = m_file.open(path, &ignored) && m_file.audio() && m_file.audioFormat();
        if (m_ok) blockBytes = m_file.audioFormat()->nBlockAlign;
    }
    bool ok() const { return m_ok; }
    bool read(DWORD start, DWORD count, BYTE* out) override {
        // Blocks that really exist in the requested range. With 1000 in the stream, a start of 900
        // and a count of 300 give 100; a start of 1000 or more gives 0. Subtracting from m_samples
        // avoids the wrap that start + count could have.
        const DWORD have = start < m_samples ? (count < m_samples - start ? count : m_samples - start) : 0;
        LONG bytes = 0, got = 0;
        // A read that delivers fewer blocks than asked counts as a failure, since the range was
        // already cut to the stream's length.
        if (have && (AVIStreamRead(m_file.audio(), AVIStreamStart(m_file.audio()) + (LONG)start, (LONG)have, out,
                                   (LONG)(have * blockBytes), &bytes, &got) != 0 ||
                     (DWORD)got != have))
            return false;
        // The rest of the caller's buffer becomes silence, so a successful read always fills count
        // blocks.
        fillSilence(out + (size_t)have * blockBytes, (count - have) * blockBytes, m_file.audioFormat()->wBitsPerSample);
        return true;
    }

private:
    AviFile m_file;
    DWORD m_samples;
    bool m_ok = false;
};

class AviSource : public VideoSource {
public:
    // The file must have passed the checks in openAviSource: the video format is used here without
    // a null test.
    AviSource(const std::string& path, const AviFile& file) : m_path(path) {
        const BITMAPINFOHEADER* f = file.videoFormat();
        const AVISTREAMINFOA& v = file.videoInfo();
        MediaDescription& d = m_description;
        d.kind = UVIDEO_KIND_VIDEO;
        d.streamFormat = UVIDEO_SF_AVI;
        d.videoCodec = UVIDEO_VCODEC_AVI;
        // Uncompressed video is described by a code of 0, which openAviSource words as
        // "uncompressed".
        d.fourcc = f->biCompression == BI_RGB || f->biCompression == BI_BITFIELDS ? 0 : f->biCompression;
        d.width = (DWORD)f->biWidth;
        // The sign of the height only tells the row order, so the description takes its magnitude.
        d.height = (DWORD)(f->biHeight < 0 ? -f->biHeight : f->biHeight);
        d.frameCount = (DWORD)AVIStreamLength(file.video());
        // Frames per second are dwRate / dwScale, kept as a fraction: 30000 / 1001 is about 29.97.
        d.rateNum = v.dwRate;
        d.rateDen = v.dwScale;
        d.aspectX = d.width;
        d.aspectY = d.height;
        d.flags = UVIDEO_FLAG_CLOSED_GOPS;
        const WAVEFORMATEX* a = file.audioFormat();
        if (a) {
            d.audioStreams = 1;
            d.audioFormat = a->wFormatTag == WAVE_FORMAT_PCM ? UVIDEO_AUDIO_PCM : UVIDEO_AUDIO_OTHER;
            d.audioRate = a->nSamplesPerSec;
            d.audioChannels = a->nChannels;
            d.audioBitRate = a->nAvgBytesPerSec * 8;
            // Other sound formats are still described above, but only PCM with a block size is
            // offered as readable sound.
            if (a->wFormatTag == WAVE_FORMAT_PCM && a->nBlockAlign) {
                m_hasSound = true;
                m_sound.channels = a->nChannels;
                m_sound.bits = a->wBitsPerSample;
                m_sound.rate = a->nSamplesPerSec;
                m_sound.samples = (DWORD)AVIStreamLength(file.audio());
                m_sound.formatTag = WAVE_FORMAT_PCM;
                m_sound.bitRate = a->nAvgBytesPerSec * 8;
            }
        }
    }
    std::vector<Part> parts() const override { return {{m_path, 0, m_description.frameCount}}; }
    std::unique_ptr<FrameReader> reader(std::string* problem) const override {
        std::unique_ptr<AviReader> r(new AviReader(m_path, (int)m_description.width, (int)m_description.height));
        if (!r->ok()) {
            *problem = "no codec of the system decompresses its video";
            return nullptr;
        }
        return std::unique_ptr<FrameReader>(r.release());
    }

private:
    std::string m_path;
};

// The first character is in the lowest byte: 0x44495658 gives "XVID". Bytes outside printable
// ASCII become '?', so the text can go into a message.
std::string fourccText(DWORD c) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const char ch = (char)(c >> (8 * i));
        s += ch >= 32 && ch < 127 ? ch : '?';
    }
    return s;
}

}  // namespace

std::unique_ptr<VideoSource> openAviSource(const std::string& path, MediaDescription* found, std::string* reason) {
    found->kind = UVIDEO_KIND_VIDEO;
    found->streamFormat = UVIDEO_SF_AVI;
    AviFile file;
    if (!file.open(path, reason)) return nullptr;
    const BITMAPINFOHEADER* f = file.videoFormat();
    // The null test comes first because a format implies a video stream, which AVIStreamLength
    // needs. A zero rate or scale would leave the description without a usable frame rate.
    if (!f || AVIStreamLength(file.video()) <= 0 || f->biWidth <= 0 || f->biHeight == 0 ||
        !file.videoInfo().dwScale || !file.videoInfo().dwRate) {
        *reason = "it holds no video";
        return nullptr;
    }
    std::unique_ptr<AviSource> source(new AviSource(path, file));
    *found = source->description();
    // Whether the system decompresses it: the first frame.
    std::string problem;
    // The description is already in *found, so a caller learns the size and codec even when no
    // decompressor opens. The probe closes its own handles on return.
    std::unique_ptr<FrameReader> probe = source->reader(&problem);
    if (!probe) {
        *reason = "no codec of the system decompresses its video (" +
                  (found->fourcc ? fourccText(found->fourcc) : std::string("uncompressed")) + ")";
        return nullptr;
    }
    return std::unique_ptr<VideoSource>(source.release());
}

std::unique_ptr<AudioReader> openAviSound(const std::string& path, std::string* reason) {
    AviFile file;
    if (!file.open(path, reason)) return nullptr;
    const WAVEFORMATEX* a = file.audioFormat();
    if (!a) {
        *reason = "it has no sound";
        return nullptr;
    }
    if (a->wFormatTag != WAVE_FORMAT_PCM || !a->nBlockAlign) {
        *reason = "its sound is not PCM, which is all the library reads from AVI files";
        return nullptr;
    }
    // The reader opens the path anew and outlives the local file, which served only to check the
    // format and length.
    std::unique_ptr<AviPcmReader> r(new AviPcmReader(path, (DWORD)AVIStreamLength(file.audio())));
    if (!r->ok()) {
        *reason = "its sound cannot be read";
        return nullptr;
    }
    return std::unique_ptr<AudioReader>(r.release());
}

}  // namespace q32video
