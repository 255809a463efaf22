// Turns raw frames (planar 4:2:0 at the format's size) and audio files into
// DVD, SVCD and Video CD streams with the suite's codec library.
//   MpegEncode video <dvd|svcd|vcd> <pal|ntsc> <4:3|16:9> <frames.yuv> <out> [bit rate] [group starts...]
//   MpegEncode still <svcd|vcd> <pal|ntsc> <normal|high> <frame.yuv> <out>
//   MpegEncode audio <dvd|svcd|vcd> <source file> <out.mp2> [bit rate] [channels]
//   MpegEncode program <dvd|svcd|vcd> <pal|ntsc> <4:3|16:9> <frames.yuv> <audio file|-> <out> [group starts...]
//   MpegEncode remux <svcd|vcd> <in.mpg> <out>
// Prints one line per picture (type, offset, size, dts, vbv_delay) or per
// audio frame (offset, size, pts); a program stream ends with the sectors
// of its intra pictures ("intra" and the numbers).

#include <mpegcodec/MpegCodec.h>

#include "FormatName.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

using namespace mpegcodec;

namespace {

bool ReadFrame(FILE* f, YuvPicture& p, int w, int h) {
    p.width = w;
    p.height = h;
    p.y.resize((size_t)w * h);
    p.cb.resize((size_t)w * h / 4);
    p.cr.resize((size_t)w * h / 4);
    return fread(p.y.data(), 1, p.y.size(), f) == p.y.size() && fread(p.cb.data(), 1, p.cb.size(), f) == p.cb.size() &&
           fread(p.cr.data(), 1, p.cr.size(), f) == p.cr.size();
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* out = fopen(path, "wb");
    bool ok = out && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out && fclose(out)) ok = false;
    if (!ok) fprintf(stderr, "cannot write %s\n", path);
    return ok;
}

void ListPictures(const VideoStream& st) {
    for (const AccessUnit& u : st.units)
        printf("%c %zu %zu %llu %u\n", u.type == PictureType::I ? 'I' : 'P', u.offset, u.size,
               (unsigned long long)u.dts, u.vbvDelay);
}

void PrintIntraSectors(const MuxedStream& m) {
    printf("intra");
    for (uint32_t sector : m.intraSectors) printf(" %u", sector);
    printf("\n");
}

// Codes the frames of a file; false with a message when it cannot be read.
bool EncodeFrames(const VideoSettings& s, const char* path, const std::set<int>& starts, VideoStream* st) {
    FILE* in = fopen(path, "rb");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    VideoEncoder enc(s);
    YuvPicture p;
    for (int n = 0; ReadFrame(in, p, s.width, s.height); ++n) enc.encode(p, starts.count(n) > 0);
    fclose(in);
    *st = enc.finish();
    if (st->units.empty()) {
        fprintf(stderr, "no frame of %dx%d in %s\n", s.width, s.height, path);
        return false;
    }
    return true;
}

int EncodeAudio(DiscFormat format, int argc, char** argv) {
    AudioSettings s = AudioFormatSettings(format);
    if (argc > 5) s.bitRate = (uint32_t)atoi(argv[5]);
    if (argc > 6) s.channels = atoi(argv[6]);
    AudioStream st;
    std::string error;
    if (!EncodeAudioFile(argv[3], s, &st, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(argv[4], st.bytes)) return 1;
    for (const AudioFrame& f : st.frames) printf("%zu %zu %llu\n", f.offset, f.size, (unsigned long long)f.pts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DiscFormat format;
    const std::string mode = argc > 2 ? argv[1] : "";
    const bool known = mode == "video" || mode == "still" || mode == "audio" || mode == "program" || mode == "remux";
    const int least = mode == "audio" || mode == "remux" ? 5 : mode == "program" ? 8 : 7;
    if (!known || argc < least || !ParseFormat(argv[2], &format)) {
        fprintf(stderr,
                "usage: MpegEncode video <dvd|svcd|vcd> <pal|ntsc> <4:3|16:9> <frames.yuv> <out> [rate] [starts...]\n"
                "       MpegEncode still <svcd|vcd> <pal|ntsc> <normal|high> <frame.yuv> <out>\n"
                "       MpegEncode audio <dvd|svcd|vcd> <file> <out.mp2> [bit rate] [channels]\n"
                "       MpegEncode program <dvd|svcd|vcd> <pal|ntsc> <4:3|16:9> <frames.yuv> <audio|-> <out> "
                "[starts...]\n"
                "       MpegEncode remux <svcd|vcd> <in.mpg> <out>\n");
        return 2;
    }
    if (mode == "audio") return EncodeAudio(format, argc, argv);
    if (mode == "remux") {
        MuxedStream muxed;
        std::string error;
        if (!Remultiplex(format, argv[3], &muxed, &error)) {
            fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!WriteFile(argv[4], muxed.bytes)) return 1;
        PrintIntraSectors(muxed);
        return 0;
    }
    if (strcmp(argv[3], "pal") && strcmp(argv[3], "ntsc")) {
        fprintf(stderr, "unknown TV system %s\n", argv[3]);
        return 2;
    }
    const bool ntsc = !strcmp(argv[3], "ntsc");
    if (mode == "still") {
        if (format == DiscFormat::Dvd) {
            fprintf(stderr, "stills are made for Video CD and SVCD\n");
            return 2;
        }
        VideoSettings s = StillSettings(format, ntsc, !strcmp(argv[4], "high"));
        FILE* in = fopen(argv[5], "rb");
        YuvPicture p;
        bool read = in && ReadFrame(in, p, s.width, s.height);
        if (in) fclose(in);
        if (!read) {
            fprintf(stderr, "no frame of %dx%d in %s\n", s.width, s.height, argv[5]);
            return 1;
        }
        VideoStream st = EncodeStill(s, p);
        if (!WriteFile(argv[6], st.bytes)) return 1;
        ListPictures(st);
        return 0;
    }
    VideoSettings s = FormatSettings(format, ntsc, !strcmp(argv[4], "16:9") ? Aspect::Wide16x9 : Aspect::Standard4x3);
    std::set<int> starts;
    // A video stream's bit rate may follow its output; the group starts come after.
    const int firstStart = 8;
    if (mode == "video" && argc > 7 && atoi(argv[7]) > 0 && !s.constantRate) s.bitRate = (uint32_t)atoi(argv[7]);
    for (int i = firstStart; i < argc; ++i) starts.insert(atoi(argv[i]));
    VideoStream video;
    if (!EncodeFrames(s, argv[5], starts, &video)) return 1;
    if (mode == "video") {
        if (!WriteFile(argv[6], video.bytes)) return 1;
        ListPictures(video);
        return 0;
    }
    AudioStream audio;
    std::string error;
    const bool withAudio = strcmp(argv[6], "-") != 0;
    if (withAudio && !EncodeAudioFile(argv[6], AudioFormatSettings(format), &audio, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    MuxedStream muxed;
    if (!Multiplex(format, video, withAudio ? &audio : nullptr, &muxed, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(argv[7], muxed.bytes)) return 1;
    ListPictures(video);
    PrintIntraSectors(muxed);
    return 0;
}
