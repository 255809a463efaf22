// Measures the codec library on frames held in memory: a clip of raw
// frames (planar 4:2:0 at the format's size) coded again and again for the
// asked playing time, or an audio file coded to Layer II. Prints the time
// taken and the speed as a multiple of real time.
//   MpegBench video <dvd|svcd|vcd> <pal|ntsc> <clip.yuv> <seconds> [bit rate] [out]
//   MpegBench audio <dvd|svcd|vcd> <file> [out]

#include <mpegcodec/MpegCodec.h>

#include "FormatName.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace mpegcodec;

namespace {

// The counter has no fixed origin, so only the difference of two calls means anything. The
// frequency is asked for once and kept.
double Now() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / frequency.QuadPart;
}

void Save(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* out = fopen(path, "wb");
    if (out) {
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
    }
}

// Loads the whole clip before the clock starts, so that disk reads stay out of the measured time.
int Video(DiscFormat format, int argc, char** argv) {
    const bool ntsc = !strcmp(argv[3], "ntsc");
    VideoSettings s = FormatSettings(format, ntsc);
    // A rate of 0 keeps the format's own, which lets an output path be given without choosing a
    // rate. Formats of constant rate ignore the argument.
    if (argc > 6 && atoi(argv[6]) > 0 && !s.constantRate) s.bitRate = (uint32_t)atoi(argv[6]);
    FILE* in = fopen(argv[4], "rb");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", argv[4]);
        return 1;
    }
    std::vector<YuvPicture> clip;
    const size_t luma = (size_t)s.width * s.height;
    for (;;) {
        YuvPicture p;
        p.width = s.width;
        p.height = s.height;
        p.y.resize(luma);
        // Each chroma plane has half the width and half the height: 352x288 gives 101376 luma
        // bytes and 25344 for each of cb and cr.
        p.cb.resize(luma / 4);
        p.cr.resize(luma / 4);
        // The end of the file shows as a short read; an incomplete last frame is dropped.
        if (fread(p.y.data(), 1, luma, in) != luma || fread(p.cb.data(), 1, luma / 4, in) != luma / 4 ||
            fread(p.cr.data(), 1, luma / 4, in) != luma / 4)
            break;
        clip.push_back(std::move(p));
    }
    fclose(in);
    // The coding loop takes n modulo the clip's size, so an empty clip must not get past here.
    if (clip.empty()) {
        fprintf(stderr, "no frame of %dx%d in %s\n", s.width, s.height, argv[4]);
        return 1;
    }
    const double fps = ntsc ? 30000.0 / 1001 : 25;
    // Adding 0.5 rounds to the nearest frame: 10 s of NTSC is 299.7 frames, coded as 300.
    const int frames = (int)(atof(argv[5]) * fps + 0.5);
    VideoEncoder enc(s);
    const double start = Now();
    for (int n = 0; n < frames; ++n) enc.encode(clip[n % clip.size()]);
    // finish() belongs inside the timed span, as it completes the stream whose size is reported.
    VideoStream st = enc.finish();
    const double took = Now() - start;
    // Speed and bit rate both rest on playing time, frames / fps: 250 PAL frames last 10 s, so
    // coding them in 2 s is 5 x real time.
    printf("%s %s %dx%d: %d frames in %.2f s: %.1f frames/s, %.2f x real time, %.2f Mbit/s\n", argv[2], argv[3],
           s.width, s.height, frames, took, frames / took, frames / fps / took,
           st.bytes.size() * 8.0 / (frames / fps) / 1e6);
    if (argc > 7) Save(argv[7], st.bytes);
    return 0;
}

// The time covers all of EncodeAudioFile, which is given a path, so reading the source counts
// here, unlike in Video.
int Audio(DiscFormat format, int argc, char** argv) {
    AudioStream st;
    std::string error;
    const double start = Now();
    if (!EncodeAudioFile(argv[3], AudioFormatSettings(format), &st, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const double took = Now() - start;
    // A Layer II frame holds 1152 samples per channel; at 44100 Hz, 1000 frames last about 26.1 s.
    const double seconds = st.frames.size() * 1152.0 / st.settings.sampleRate;
    printf("Layer II %s %d Hz: %.1f s of audio in %.2f s: %.1f x real time\n", argv[2], st.settings.sampleRate,
           seconds, took, seconds / took);
    if (argc > 4) Save(argv[4], st.bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DiscFormat format;
    // The argument count is tested before argv[1] is read, and it also covers the required
    // arguments that Video and Audio index unchecked.
    const bool video = argc >= 6 && !strcmp(argv[1], "video"), audio = argc >= 4 && !strcmp(argv[1], "audio");
    // ParseFormat runs only once a mode has matched, so argv[2] exists, and format is set whenever
    // control gets past this test.
    if ((!video && !audio) || !ParseFormat(argv[2], &format)) {
        fprintf(stderr, "usage: MpegBench video <dvd|svcd|vcd> <pal|ntsc> <clip.yuv> <seconds> [bit rate] [out]\n"
                        "       MpegBench audio <dvd|svcd|vcd> <file> [out]\n");
        return 2;
    }
    return video ? Video(format, argc, argv) : Audio(format, argc, argv);
}
