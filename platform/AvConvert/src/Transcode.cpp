/*
 * Turns one source into a stream of the target's disc format and writes it to the output path. A
 * source already of the format keeps its coded streams: for a DVD the file is copied, for the
 * other formats its packs are made anew. Otherwise a DVD goes to DvdTitle, while a Video CD or
 * SVCD is decoded frame by frame, coded, joined with its sound and written in one piece from
 * memory. The progress callback is asked along the way and can stop the work. Running out of
 * memory anywhere on these paths ends as an error code, not as an exception.
 */
#include "Transcode.h"

#include "DvdTitle.h"
#include "SourceSpan.h"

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

const int kLargestStreamMB = 640;

// fclose flushes what is still buffered, so its failure counts as a failed write, and an
// incomplete file is deleted.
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

// A job without a callback is never stopped; the percentage is clamped to 0-100 before it is
// passed on.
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
    // The file is complete by now, but a stop at 100 still means E_ABORT, so it has to be deleted.
    if (!Report(job, 100)) {
        DeleteFileA(output.c_str());
        return E_ABORT;
    }
    return S_OK;
}

HRESULT Coded(const Target& t, const TranscodeJob& job, const std::string& output, std::string* error) {
    if (job.remultiplex) return Remultiplexed(t, job, output, error);
    if (t.discFormat == 1) return DvdTitle(t, job, output, error);

    SourceSpan span;
    if (!span.open(job, t.frameRate(), error)) return E_FAIL;
    mpegcodec::VideoSettings vs =
        mpegcodec::FormatSettings(t.format(), !t.pal, t.wide ? Aspect::Wide16x9 : Aspect::Standard4x3);
    // Only a variable rate follows the target's setting, and never above the format's maximum.
    if (t.videoBitRate && !vs.constantRate) vs.bitRate = std::min<uint32_t>(t.videoBitRate, vs.maxBitRate);
    // The coded streams and their packs are held in memory until written:
    // a stream much larger than this would not fit a 32-bit process twice.
    const double seconds = span.seconds();
    // Bits per second of picture and sound become megabytes: at 1,150,000 bit/s, 3600 seconds give
    // 1,534,000 * 3600 / 8e6 * 1.05, about 725 MB, which is refused.
    const double megabytes = ((double)(vs.constantRate ? vs.maxBitRate : vs.bitRate) + 384000.0) * seconds / 8e6 * 1.05;
    if (megabytes > kLargestStreamMB) {
        char text[200];
        snprintf(text, sizeof text,
                 ": %.0f seconds would make a stream of about %.0f MB, more than one conversion holds (%d MB)", seconds,
                 megabytes, kLargestStreamMB);
        *error = job.source + text;
        return E_OUTOFMEMORY;
    }

    // The coded pictures are collected in one block reserved for the whole
    // stream, so that it never has to grow (and be copied) as it fills.
    mpegcodec::VideoStream video;
    video.settings = vs;
    video.bytes.reserve((size_t)((vs.constantRate ? vs.maxBitRate : vs.bitRate * 1.25) * seconds / 8) + (1 << 20));
    // Each part counts its offsets from its own start, so they are moved by the bytes already
    // collected. A scanInfoOffset of 0 stays 0. The startup delay kept is the last part's.
    auto collect = [&](mpegcodec::VideoStream&& part) {
        const size_t base = video.bytes.size();
        video.startupDelay = part.startupDelay;
        video.bytes.insert(video.bytes.end(), part.bytes.begin(), part.bytes.end());
        for (mpegcodec::AccessUnit u : part.units) {
            u.offset += base;
            if (u.scanInfoOffset) u.scanInfoOffset += base;
            video.units.push_back(u);
        }
    };
    mpegcodec::VideoEncoder encoder(vs);
    RgbImage frame;
    const uint64_t frames = span.frames();
    for (uint64_t k = 0; k < frames; ++k) {
        if (!span.frame(k, vs.width, vs.height, vs.aspect, &frame, error)) return E_FAIL;
        encoder.encode(mpegcodec::PictureFromRgb(frame.pixels.data(), frame.width, frame.height));
        // Coded pictures are taken over after every 256 frames; finish() then yields the rest.
        if (k % 256 == 255) collect(encoder.take());
        // Coding fills the first 90 percent. Nothing is written yet, so a stop here has no file to
        // delete.
        if (!Report(job, (int)(k * 90 / frames))) return E_ABORT;
    }
    collect(encoder.finish());

    mpegcodec::AudioStream audio;
    const bool sound = !span.soundFile().empty();
    if (sound && !mpegcodec::EncodeAudioFile(span.soundFile(), mpegcodec::AudioFormatSettings(t.format()),
                                             span.soundStart(), seconds, job.peak, &audio, error))
        return E_FAIL;
    if (!Report(job, 95)) return E_ABORT;
    mpegcodec::MuxedStream muxed;
    std::string why;
    if (!mpegcodec::Multiplex(t.format(), video, sound ? &audio : nullptr, &muxed, &why)) {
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
