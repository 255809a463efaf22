/*
 * Gives a conversion the frames and sound range of one source at the disc's frame rate. Call open
 * once first: it works out the range, the length and the sound file and starts the reader. After
 * that, frame maps each disc frame back to a source frame, decodes and fits it, and keeps the last
 * result for repeats.
 */
#include "SourceSpan.h"

#include <algorithm>
#include <cstdlib>

namespace avconvert {

namespace {

// A 24-bit DIB of the reader, rows either way, as 0x00RRGGBB top row first.
mpegcodec::RgbImage FromDib24(const BITMAPINFOHEADER* dib) {
    mpegcodec::RgbImage image;
    image.width = dib->biWidth;
    image.height = std::abs(dib->biHeight);
    image.pixels.resize((size_t)image.width * image.height);
    // DIB rows are padded to 4 bytes: 5 pixels take 15 bytes and occupy 16.
    const size_t stride = ((size_t)image.width * 3 + 3) & ~(size_t)3;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + dib->biSize;
    for (int y = 0; y < image.height; ++y) {
        // A positive height means the bottom row is stored first, so the rows are taken in
        // reverse.
        const uint8_t* row = bits + stride * (size_t)(dib->biHeight < 0 ? y : image.height - 1 - y);
        uint32_t* out = &image.pixels[(size_t)y * image.width];
        // DIB pixels are stored blue, green, red.
        for (int x = 0; x < image.width; ++x, row += 3) out[x] = (uint32_t)row[2] << 16 | (uint32_t)row[1] << 8 | row[0];
    }
    return image;
}

}  // namespace

// The reader was begun on the file, so it is ended first.
SourceSpan::~SourceSpan() {
    if (m_read) uVideoReadVideoEnd(m_read);
    if (m_file) uVideoCloseFile(m_file);
}

bool SourceSpan::open(const TranscodeJob& job, DWORD rate, std::string* error) {
    m_source = job.source;
    m_rate = rate;
    m_data.cbSize = sizeof m_data;
    m_file = uVideoOpenFile(job.source.c_str(), &m_data);
    if (!m_file || m_data.dwStreamFormat == UVIDEO_SF_NONE) {
        std::string why = m_file ? "it holds no video" : uVideoGetLastError();
        *error = why.find(job.source) != std::string::npos ? why : job.source + ": " + why;
        return false;
    }
    const VIDDATA& d = m_data;
    m_picture = d.dwKind == UVIDEO_KIND_PICTURE;
    m_first = std::min(job.in, d.dwFrameCount - 1);
    // The end is exclusive, and 0 means up to the source's end.
    m_end = job.out ? std::min(job.out, d.dwFrameCount) : d.dwFrameCount;
    if (m_picture) {
        // A picture is held for the frames asked (out - in at the disc's
        // rate), a second when none are.
        m_first = 0;
        m_end = 1;
        // With no range, the rate is rounded to whole frames: 25000 gives 25 and 29970 gives 30.
        m_frames = job.out > job.in ? job.out - job.in : (rate + 500) / 1000;
        m_seconds = m_frames * 1000.0 / rate;
    } else {
        if (m_end <= m_first) {
            *error = job.source + ": the range from frame " + std::to_string(job.in) + " to " +
                     std::to_string(job.out) + " holds no frame";
            return false;
        }
        m_seconds = (double)(m_end - m_first) * d.dwDurationNum / d.dwDurationDen;
        // The length in time is kept, not the frame count: 250 frames at 25 a second last 10 s and
        // become 300 frames at 29970. At least one frame is made.
        m_frames = std::max<uint64_t>(1, (uint64_t)(m_seconds * rate / 1000.0 + 0.5));
    }
    m_soundFile = !job.audio.empty() ? job.audio : d.dwAudioStreams ? job.source : "";
    m_soundStart = job.audio.empty() ? (double)m_first * d.dwDurationNum / d.dwDurationDen : 0.0;

    BITMAPINFOHEADER format = {};
    format.biSize = sizeof format;
    format.biWidth = (LONG)d.dwWidth;
    // A negative height asks for the top row first; FromDib24 copes with either order.
    format.biHeight = -(LONG)d.dwHeight;
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    m_read = uVideoReadVideoBegin(m_file, &format, UVIDEO_READ_FRAMES);
    if (!m_read) {
        *error = job.source + ": its frames cannot be read (" + uVideoGetLastError() + ")";
        return false;
    }
    return true;
}

bool SourceSpan::frame(uint64_t k, int width, int height, mpegcodec::Aspect aspect, mpegcodec::RgbImage* out,
                       std::string* error) {
    // Rounded down to the source frame on show at that time: frame 30 at 29970 from a 25000 source
    // is 25.02, so frame 25 of the span.
    DWORD frame = m_picture ? 0 : m_first + (DWORD)((double)k * m_data.dwFrameRate / m_rate);
    frame = std::min(frame, m_end - 1);
    // A still picture, or a source slower than the disc, asks for the same frame again and again;
    // it is decoded and fitted once.
    if (frame != m_shown || m_last.width != width || m_last.height != height) {
        BITMAPINFOHEADER* dib = nullptr;
        if (!uVideoReadVideo(m_read, frame, &dib, nullptr) || !dib) {
            *error = m_source + ": frame " + std::to_string(frame) + " cannot be decoded";
            return false;
        }
        const double shape = m_data.dwAspectY ? (double)m_data.dwAspectX / m_data.dwAspectY : 0;
        m_last = mpegcodec::FitImage(FromDib24(dib), shape, width, height, aspect);
        m_shown = frame;
    }
    *out = m_last;
    return true;
}

}  // namespace avconvert
