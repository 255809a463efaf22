#include "Transcode.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace avconvert {

namespace {

using mpegcodec::Aspect;
using mpegcodec::RgbImage;
using mpegcodec::YuvPicture;

const int kLargestStreamMB = 640;

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    FILE* f = fopen(path.c_str(), "wb");
    bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && fclose(f)) ok = false;
    if (!ok) {
        DeleteFileA(path.c_str());
        *error = path + " cannot be written";
    }
    return ok;
}

// A 24-bit DIB of the reader, rows either way, as 0x00RRGGBB top row first.
RgbImage FromDib24(const BITMAPINFOHEADER* dib) {
    RgbImage image;
    image.width = dib->biWidth;
    image.height = std::abs(dib->biHeight);
    image.pixels.resize((size_t)image.width * image.height);
    const size_t stride = ((size_t)image.width * 3 + 3) & ~(size_t)3;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + dib->biSize;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = bits + stride * (size_t)(dib->biHeight < 0 ? y : image.height - 1 - y);
        uint32_t* out = &image.pixels[(size_t)y * image.width];
        for (int x = 0; x < image.width; ++x, row += 3) out[x] = (uint32_t)row[2] << 16 | (uint32_t)row[1] << 8 | row[0];
    }
    return image;
}

// Closes what a conversion opened, whatever way it ends.
struct OpenSource {
    HVIDEOFILE file = nullptr;
    HVIDEOREAD read = nullptr;
    ~OpenSource() {
        if (read) uVideoReadVideoEnd(read);
        if (file) uVideoCloseFile(file);
    }
};

bool Report(const TranscodeJob& job, int percent) {
    return !job.progress || job.progress(std::min(100, std::max(0, percent)), job.context);
}

HRESULT Remultiplexed(const Target& t, const TranscodeJob& job, const std::string& output, std::string* error) {
    if (!Report(job, 0)) return E_ABORT;
    if (t.discFormat == 1) {
        // A DVD's stream is authored from its packs as they are.
        if (!CopyFileA(job.source.c_str(), output.c_str(), FALSE)) {
            *error = job.source + " cannot be copied to " + output;
            return E_FAIL;
        }
    } else {
        mpegcodec::MuxedStream muxed;
        if (!mpegcodec::Remultiplex(t.format(), job.source, &muxed, error)) return E_FAIL;
        if (!WriteWhole(output, muxed.bytes, error)) return E_FAIL;
    }
    if (!Report(job, 100)) {
        DeleteFileA(output.c_str());
        return E_ABORT;
    }
    return S_OK;
}

HRESULT Coded(const Target& t, const TranscodeJob& job, const std::string& output, std::string* error) {
    if (job.remultiplex) return Remultiplexed(t, job, output, error);

    OpenSource src;
    VIDDATA d = {};
    d.cbSize = sizeof d;
    src.file = uVideoOpenFile(job.source.c_str(), &d);
    if (!src.file || d.dwStreamFormat == UVIDEO_SF_NONE) {
        std::string why = src.file ? "it holds no video" : uVideoGetLastError();
        *error = why.find(job.source) != std::string::npos ? why : job.source + ": " + why;
        return E_FAIL;
    }
    const bool picture = d.dwKind == UVIDEO_KIND_PICTURE;
    const DWORD rate = t.frameRate();
    // The source's frames used and how long they play.
    DWORD first = std::min(job.in, d.dwFrameCount - 1), end = job.out ? std::min(job.out, d.dwFrameCount) : d.dwFrameCount;
    double seconds;
    uint64_t frames;
    if (picture) {
        // A picture is held for the frames asked (out - in at the disc's
        // rate), a second when none are.
        first = 0;
        frames = job.out > job.in ? job.out - job.in : (rate + 500) / 1000;
        seconds = frames * 1000.0 / rate;
    } else {
        if (end <= first) {
            *error = job.source + ": the range from frame " + std::to_string(job.in) + " to " +
                     std::to_string(job.out) + " holds no frame";
            return E_FAIL;
        }
        seconds = (double)(end - first) * d.dwDurationNum / d.dwDurationDen;
        frames = (uint64_t)(seconds * rate / 1000.0 + 0.5);
        if (!frames) frames = 1;
    }

    mpegcodec::VideoSettings vs =
        mpegcodec::FormatSettings(t.format(), !t.pal, t.wide ? Aspect::Wide16x9 : Aspect::Standard4x3);
    if (t.videoBitRate && !vs.constantRate) vs.bitRate = std::min<uint32_t>(t.videoBitRate, vs.maxBitRate);
    const double sourceAspect = d.dwAspectY ? (double)d.dwAspectX / d.dwAspectY : 0;
    // The coded streams and their packs are held in memory until written:
    // a stream much larger than this would not fit a 32-bit process twice.
    const double megabytes = ((double)(vs.constantRate ? vs.maxBitRate : vs.bitRate) + 384000.0) * seconds / 8e6 * 1.05;
    if (megabytes > kLargestStreamMB) {
        char text[200];
        snprintf(text, sizeof text,
                 ": %.0f seconds would make a stream of about %.0f MB, more than one conversion holds (%d MB)", seconds,
                 megabytes, kLargestStreamMB);
        *error = job.source + text;
        return E_OUTOFMEMORY;
    }

    BITMAPINFOHEADER format = {};
    format.biSize = sizeof format;
    format.biWidth = (LONG)d.dwWidth;
    format.biHeight = -(LONG)d.dwHeight;
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    src.read = uVideoReadVideoBegin(src.file, &format, UVIDEO_READ_FRAMES);
    if (!src.read) {
        *error = job.source + ": its frames cannot be read (" + uVideoGetLastError() + ")";
        return E_FAIL;
    }

    // Video: every frame of the disc's rate takes the source frame shown at its time.
    mpegcodec::VideoEncoder encoder(vs);
    YuvPicture yuv;
    DWORD shown = ~0u;
    for (uint64_t k = 0; k < frames; ++k) {
        DWORD frame = picture ? 0 : first + (DWORD)((double)k * d.dwFrameRate / rate);
        frame = std::min(frame, end - 1);
        if (frame != shown) {
            BITMAPINFOHEADER* dib = nullptr;
            if (!uVideoReadVideo(src.read, frame, &dib, nullptr) || !dib) {
                *error = job.source + ": frame " + std::to_string(frame) + " cannot be decoded";
                return E_FAIL;
            }
            RgbImage fitted = mpegcodec::FitImage(FromDib24(dib), sourceAspect, vs.width, vs.height, vs.aspect);
            yuv = mpegcodec::PictureFromRgb(fitted.pixels.data(), fitted.width, fitted.height);
            shown = frame;
        }
        encoder.encode(yuv);
        if (!Report(job, (int)(k * 90 / frames))) return E_ABORT;
    }
    mpegcodec::VideoStream video = encoder.finish();

    // Sound: the replacing file from its start, else the source's own over the range.
    const std::string soundFile = !job.audio.empty() ? job.audio : d.dwAudioStreams ? job.source : "";
    mpegcodec::AudioStream audio;
    if (!soundFile.empty()) {
        const double start = job.audio.empty() ? (double)first * d.dwDurationNum / d.dwDurationDen : 0.0;
        std::string why;
        if (!mpegcodec::EncodeAudioFile(soundFile, mpegcodec::AudioFormatSettings(t.format()), start, seconds, job.peak, &audio,
                                        &why)) {
            *error = why;
            return E_FAIL;
        }
    }
    if (!Report(job, 95)) return E_ABORT;
    mpegcodec::MuxedStream muxed;
    std::string why;
    if (!mpegcodec::Multiplex(t.format(), video, soundFile.empty() ? nullptr : &audio, &muxed, &why)) {
        *error = job.source + ": " + why;
        return E_FAIL;
    }
    if (!WriteWhole(output, muxed.bytes, error)) return E_FAIL;
    if (!Report(job, 100)) {
        DeleteFileA(output.c_str());
        return E_ABORT;
    }
    return S_OK;
}

}  // namespace

HRESULT Transcode(const Target& t, const TranscodeJob& job, const std::string& output, std::string* error) {
    try {
        return Coded(t, job, output, error);
    } catch (const std::bad_alloc&) {
        DeleteFileA(output.c_str());
        *error = job.source + ": there is not enough memory to convert it";
        return E_OUTOFMEMORY;
    }
}

}  // namespace avconvert
