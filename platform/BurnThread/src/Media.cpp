/*
 * Decodes bitmaps, DIBs and picture files into Rgb arrays, reshapes those arrays, and streams a
 * sound file as PCM. ReadBmp and FromDib both hand their rows to DecodeRows, and LoadPictureFile
 * tries ReadBmp before it turns to the video library. Fit sizes a picture with Scale and centres
 * it; the picture functions keep no state between calls. FileSound does: Open has to succeed
 * before read can deliver sound, and read then moves forward through the file, converting one
 * chunk at a time and handing out its bytes.
 */
#include "Media.h"

#include <Q32VIDEO.h>
#include <VidConv32.h>
#include <vcdvideo/MediaPictures.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace btcore {

std::wstring Wide(const std::string& s) {
    // The length -1 makes the count include the terminating zero, which the resize below cuts off
    // again. If the conversion fails, n is 0 and the result is an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(wcslen(w.c_str()));
    return w;
}

bool FileExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithSlash(std::string folder) {
    // An empty folder stays empty, so a name appended to it remains relative instead of pointing
    // at the root of the drive.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

namespace {

// Fails on an empty file as well as on one that cannot be opened or read in full. data may have
// been resized even when the result is false.
bool ReadAll(const std::string& path, std::vector<uint8_t>* data) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    data->resize(size > 0 ? (size_t)size : 0);
    const bool ok = size > 0 && fread(data->data(), 1, data->size(), f) == data->size();
    fclose(f);
    return ok;
}

// Pixels of a DIB's rows (bits 1 to 32) into rgb and/or indices.
bool DecodeRows(const BITMAPINFOHEADER* h, const uint8_t* bits, size_t available, const RGBQUAD* palette,
                Rgb* rgb, std::vector<uint8_t>* indices) {
    const int width = h->biWidth, height = std::abs(h->biHeight), bpp = h->biBitCount;
    if (width <= 0 || height <= 0 || h->biCompression != BI_RGB) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes rather than 15.
    const size_t stride = (((size_t)width * bpp + 31) / 32) * 4;
    // This bound covers every row the loop reads, so the pixel fetches below need no checks of
    // their own.
    if (available < stride * (size_t)height) return false;
    if (rgb) {
        rgb->width = width;
        rgb->height = height;
        rgb->pixels.assign((size_t)width * height, 0);
    }
    if (indices) indices->assign((size_t)width * height, 0);
    for (int y = 0; y < height; ++y) {
        // A positive biHeight means the bottom row is stored first. The output has its top row
        // first, so for 10 rows y = 0 reads stored row 9.
        const uint8_t* row = bits + stride * (size_t)(h->biHeight > 0 ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            uint32_t value = 0;
            int index = -1;
            switch (bpp) {
            // The leftmost pixel sits in the highest bit, and for 4 bits in the high half of the
            // byte.
            case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
            case 8: index = row[x]; break;
            case 24: value = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16; break;
            // The fourth byte of a 32-bit pixel is dropped, which keeps the top byte of the value
            // zero as Rgb expects.
            default: value = row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16;
            }
            if (index >= 0) {
                if (indices) (*indices)[(size_t)y * width + x] = (uint8_t)index;
                if (palette) {
                    const RGBQUAD& q = palette[index];
                    value = q.rgbBlue | q.rgbGreen << 8 | q.rgbRed << 16;
                }
            }
            if (rgb) rgb->pixels[(size_t)y * width + x] = value;
        }
    }
    return true;
}

}  // namespace

bool ReadBmp(const std::string& path, Rgb* rgb, std::vector<uint8_t>* indices, int* width, int* height) {
    std::vector<uint8_t> data;
    if (!ReadAll(path, &data) || data.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
    BITMAPFILEHEADER fh;
    // The headers are copied out instead of being read through a cast pointer, because the second
    // starts at byte 14, which is not aligned for its 32-bit fields.
    memcpy(&fh, data.data(), sizeof fh);
    if (fh.bfType != 0x4D42 || fh.bfOffBits >= data.size()) return false;
    BITMAPINFOHEADER h;
    memcpy(&h, data.data() + sizeof fh, sizeof h);
    // The old core header, with a biSize of 12, is turned away here; its fields are laid out
    // differently.
    if (h.biSize < sizeof h) return false;
    const RGBQUAD* palette = nullptr;
    if (h.biBitCount <= 8) {
        // A biClrUsed of 0 stands for the full table of the depth, such as 1 << 4 = 16 colours for
        // 4 bits.
        const size_t colours = h.biClrUsed ? h.biClrUsed : (size_t)1 << h.biBitCount;
        const size_t at = sizeof fh + h.biSize;
        if (at + colours * sizeof(RGBQUAD) > data.size()) return false;
        palette = reinterpret_cast<const RGBQUAD*>(data.data() + at);
    }
    if (!DecodeRows(&h, data.data() + fh.bfOffBits, data.size() - fh.bfOffBits, palette, rgb, indices)) return false;
    if (width) *width = h.biWidth;
    if (height) *height = std::abs(h.biHeight);
    return true;
}

bool FromDib(const BITMAPINFOHEADER* dib, Rgb* rgb) {
    // Palette depths are refused because no palette is passed on. The pixels are taken to follow
    // the header directly and their length is computed from that header, so the caller must supply
    // a complete DIB.
    if (!dib || dib->biBitCount < 24) return false;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + dib->biSize;
    const size_t stride = (((size_t)dib->biWidth * dib->biBitCount + 31) / 32) * 4;
    return DecodeRows(dib, bits, stride * (size_t)std::abs(dib->biHeight), nullptr, rgb, nullptr);
}

bool LoadPictureFile(const std::string& path, Rgb* rgb) {
    std::vector<uint8_t> unused;
    // A BMP that DecodeRows does not handle, a compressed one for instance, falls through to the
    // library.
    if (ReadBmp(path, rgb, nullptr, nullptr, nullptr)) return true;
    vcdvideo::Picture p;
    if (FAILED(vcdvideo::LoadPicture(Wide(path), &p)) || p.width <= 0) return false;
    rgb->width = p.width;
    rgb->height = p.height;
    rgb->pixels = std::move(p.pixels);
    return true;
}

Rgb Scale(const Rgb& in, int width, int height) {
    if (in.width == width && in.height == height) return in;
    Rgb out;
    out.width = width;
    out.height = height;
    out.pixels.assign((size_t)width * height, 0);
    // An empty input yields a black picture of the requested size, so callers can still index the
    // result.
    if (in.width <= 0 || in.height <= 0) return out;
    // Bilinear.
    for (int y = 0; y < height; ++y) {
        // Pixel centres are matched, hence the two halves. Shrinking 4 rows to 2 puts row 0 at 0.5
        // * 4 / 2 - 0.5 = 0.5, an even mix of source rows 0 and 1. Enlarging 2 rows to 4 gives
        // -0.25 for row 0, which is clamped to 0.
        const double sy = std::max(0.0, (y + 0.5) * in.height / height - 0.5);
        // At the lower edge y1 equals y0, so the last row is blended with itself instead of
        // reading past the pixels.
        const int y0 = std::min((int)sy, in.height - 1), y1 = std::min(y0 + 1, in.height - 1);
        const double fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            const double sx = std::max(0.0, (x + 0.5) * in.width / width - 0.5);
            const int x0 = std::min((int)sx, in.width - 1), x1 = std::min(x0 + 1, in.width - 1);
            const double fx = sx - x0;
            uint32_t v = 0;
            // Each colour byte is blended separately; mixing whole pixel values would carry from
            // one colour into the next.
            for (int c = 0; c < 24; c += 8) {
                auto at = [&](int xx, int yy) { return (double)((in.pixels[(size_t)yy * in.width + xx] >> c) & 255); };
                const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                v |= (uint32_t)std::min(255.0, top * (1 - fy) + bottom * fy + 0.5) << c;
            }
            out.pixels[(size_t)y * width + x] = v;
        }
    }
    return out;
}

Rgb Fit(const Rgb& in, int width, int height) {
    Rgb out;
    out.width = width;
    out.height = height;
    out.pixels.assign((size_t)width * height, 0);
    if (in.width <= 0 || in.height <= 0) return out;
    // The frame shows 4:3; a picture of aspect a fills its width or height.
    const double aspect = (double)in.width / in.height, frame = 4.0 / 3.0;
    // The bars are worked out from the ratio of the shapes, not from pixel counts, as the frame's
    // pixels need not be square. In a 720 x 576 frame a 16:9 picture gets h = 576 * (4/3) / (16/9)
    // = 432, and a 3:4 portrait gets w = 405, made even as 404.
    int w = width, h = height;
    if (aspect > frame) h = std::max(2, (int)(height * frame / aspect + 0.5) & ~1);
    else w = std::max(2, (int)(width * aspect / frame + 0.5) & ~1);
    const Rgb scaled = Scale(in, w, h);
    // With h = 432 in 576 rows, top is 72, leaving 72 black rows above and below.
    const int left = (width - w) / 2, top = (height - h) / 2;
    for (int y = 0; y < h; ++y)
        memcpy(&out.pixels[(size_t)(top + y) * width + left], &scaled.pixels[(size_t)y * w], (size_t)w * 4);
    return out;
}

Rgb Rotate(const Rgb& in, int quarterTurns) {
    // Brings negative and large counts into 0 to 3: -1 becomes 3, one turn anticlockwise.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (!turns) return in;
    Rgb out;
    out.width = turns % 2 ? in.height : in.width;
    out.height = turns % 2 ? in.width : in.height;
    out.pixels.assign(in.pixels.size(), 0);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int nx, ny;
            // With one turn the top left pixel lands at the top right: in a picture 2 rows high,
            // (0, 0) goes to nx = 1, ny = 0.
            if (turns == 1) nx = in.height - 1 - y, ny = x;
            else if (turns == 2) nx = in.width - 1 - x, ny = in.height - 1 - y;
            else nx = y, ny = in.width - 1 - x;
            out.pixels[(size_t)ny * out.width + nx] = in.pixels[(size_t)y * in.width + x];
        }
    return out;
}

void AntiFlicker(Rgb* p) {
    if (p->height < 3) return;
    // The rows are rewritten in place, so the filter reads from a copy; otherwise the row above
    // would already be filtered when it is used.
    const std::vector<uint32_t> src = p->pixels;
    for (int y = 0; y < p->height; ++y) {
        // The first and last rows stand in for their missing neighbours, which keeps the
        // brightness at the edges.
        const int up = std::max(0, y - 1), down = std::min(p->height - 1, y + 1);
        for (int x = 0; x < p->width; ++x) {
            uint32_t v = 0;
            for (int c = 0; c < 24; c += 8) {
                const uint32_t a = (src[(size_t)up * p->width + x] >> c) & 255;
                const uint32_t b = (src[(size_t)y * p->width + x] >> c) & 255;
                const uint32_t d = (src[(size_t)down * p->width + x] >> c) & 255;
                // The 2 rounds the division. A single white row between black ones becomes (2 *
                // 255 + 2) / 4 = 128, and its neighbours become 257 / 4 = 64.
                v |= ((a + 2 * b + d + 2) / 4) << c;
            }
            p->pixels[(size_t)y * p->width + x] = v;
        }
    }
}

std::vector<uint8_t> ScaleIndices(const std::vector<uint8_t>& in, int w, int h, int width, int height) {
    if (w == width && h == height) return in;
    std::vector<uint8_t> out((size_t)width * height, 0);
    if (w <= 0 || h <= 0) return out;
    // Indices are picked and not blended, since the average of two palette indices would name an
    // unrelated colour. From 4 columns to 2, x = 1 takes column 1 * 4 / 2 = 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[(size_t)y * width + x] = in[(size_t)(y * h / height) * w + x * w / width];
    return out;
}

// ------------------------------------------------------------ FileSound

FileSound::~FileSound() {
    // Open leaves whatever it had acquired when it failed to this destructor, so each resource is
    // tested on its own. Reading ends before the file info it uses is freed.
    if (m_stream) vcAudioStreamClose(m_stream);
    if (m_info) {
        if (m_reading) uVideoReadAudioEnd(m_info, 0);
        uVideoFreeFileInfo(m_info);
        delete m_info;
    }
}

// Call this once per object, as m_info and m_stream are released only by the destructor. After a
// failure m_end is still 0, so read would give silence.
bool FileSound::Open(const std::string& path, std::string* error) {
    m_info = new MEDIA_FILE_INFO();
    m_info->cbSize = sizeof *m_info;
    lstrcpynA(m_info->szPath, path.c_str(), MAX_PATH);
    if (uVideoGetFileInfo(m_info) <= 0 || !m_info->wHasAudio || !m_info->dwSampleRate) {
        if (error) *error = "no sound can be read from " + path;
        return false;
    }
    const int bits = m_info->wBitsPerSample;
    m_source.wFormatTag = WAVE_FORMAT_PCM;
    m_source.nChannels = m_info->wChannels;
    m_source.nSamplesPerSec = m_info->dwSampleRate;
    m_source.wBitsPerSample = (WORD)bits;
    m_source.nBlockAlign = (WORD)(m_info->wChannels * bits / 8);
    m_source.nAvgBytesPerSec = m_source.nSamplesPerSec * m_source.nBlockAlign;
    // 2 channels of 16 bits make 4 bytes a frame, and 48000 * 4 = 192000 bytes a second.
    m_target = {WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
    m_stream = vcAudioStreamOpen(&m_source, &m_target);
    m_reading = uVideoReadAudioBegin(m_info, 0) > 0;
    if (!m_stream || !m_reading) {
        if (error) *error = path + ": its sound cannot be converted";
        return false;
    }
    // m_at and m_end count sample frames at the file's own rate, not at 48 kHz.
    m_end = m_info->dwSampleCount;
    m_seconds = (double)m_end / m_info->dwSampleRate;
    return true;
}

bool FileSound::Open(const std::string& path, double start, double seconds, std::string* error) {
    if (!Open(path, error)) return false;
    const double rate = m_info->dwSampleRate;
    // With 44100 Hz, start 2 and seconds 3, m_at is 88200 and m_end is 220500. A start beyond the
    // end makes both equal, which leaves a silent source and not an error.
    m_at = (DWORD)std::min<double>(m_end, std::max(0.0, start) * rate);
    m_end = (DWORD)std::min<double>(m_end, m_at + std::max(0.0, seconds) * rate);
    m_seconds = (m_end - m_at) / rate;
    return true;
}

// Fills the whole buffer or fails: first from the bytes left in m_pending, then from newly
// converted chunks, and with zeros once m_at reaches m_end. Successive calls continue where the
// last one stopped.
HRESULT FileSound::read(void* buffer, uint32_t len, uint32_t* got) {
    const DWORD kChunk = 16384;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t filled = 0;
    while (filled < len) {
        if (m_done < m_pending.size()) {
            const size_t n = std::min<size_t>(len - filled, m_pending.size() - m_done);
            memcpy(out + filled, m_pending.data() + m_done, n);
            m_done += n;
            filled += (uint32_t)n;
            continue;
        }
        if (!m_info || m_at >= m_end) {
            memset(out + filled, 0, len - filled);
            break;
        }
        const DWORD n = std::min(kChunk, m_end - m_at);
        void* data = nullptr;
        const int bytes = uVideoReadAudio(m_info, m_at, n, &data, 0);
        // A chunk shorter than asked for is an error, because m_at advances by the full n.
        if (bytes < (int)(n * m_source.nBlockAlign) || !data) return E_FAIL;
        m_at += n;
        // Room for the resampled chunk plus 1024 spare frames: 16384 frames at 44100 Hz become
        // 17832, so (17832 + 1024) * 4 = 75424 bytes.
        m_pending.resize(((size_t)n * 48000 / m_info->dwSampleRate + 1024) * 4);
        const int made = vcAudioConvert(&m_source, data, n * m_source.nBlockAlign, &m_target, m_pending.data(),
                                        (DWORD)m_pending.size(), m_stream);
        if (made < 0) return E_FAIL;
        // Trimmed to what the converter really made, so leftover space is not played. If it made
        // nothing, the loop goes on to the next chunk.
        m_pending.resize((size_t)made);
        m_done = 0;
    }
    *got = len;
    return S_OK;
}

}  // namespace btcore
