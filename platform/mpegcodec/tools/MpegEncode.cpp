// Turns raw frames (planar 4:2:0 at the format's size) into a DVD, SVCD or
// Video CD video stream with the suite's encoder.
//   MpegEncode video <dvd|svcd|vcd> <pal|ntsc> <4:3|16:9> <frames.yuv> <out> [bit rate] [group starts...]
//   MpegEncode still <svcd|vcd> <pal|ntsc> <normal|high> <frame.yuv> <out>
// Prints one line per picture: type, offset, size, dts, vbv_delay.

#include <mpegcodec/MpegCodec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

using namespace mpegcodec;

namespace {

bool ParseFormat(const char* s, DiscFormat* format) {
    if (!strcmp(s, "dvd")) *format = DiscFormat::Dvd;
    else if (!strcmp(s, "svcd")) *format = DiscFormat::Svcd;
    else if (!strcmp(s, "vcd")) *format = DiscFormat::Vcd;
    else return false;
    return true;
}

bool ReadFrame(FILE* f, YuvPicture& p, int w, int h) {
    p.width = w;
    p.height = h;
    p.y.resize((size_t)w * h);
    p.cb.resize((size_t)w * h / 4);
    p.cr.resize((size_t)w * h / 4);
    return fread(p.y.data(), 1, p.y.size(), f) == p.y.size() && fread(p.cb.data(), 1, p.cb.size(), f) == p.cb.size() &&
           fread(p.cr.data(), 1, p.cr.size(), f) == p.cr.size();
}

int Write(const char* path, const VideoStream& st) {
    FILE* out = fopen(path, "wb");
    if (!out || fwrite(st.bytes.data(), 1, st.bytes.size(), out) != st.bytes.size()) {
        fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    fclose(out);
    for (const AccessUnit& u : st.units)
        printf("%c %zu %zu %llu %u\n", u.type == PictureType::I ? 'I' : 'P', u.offset, u.size,
               (unsigned long long)u.dts, u.vbvDelay);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        fprintf(stderr, "usage: MpegEncode video|still <format> <pal|ntsc> <aspect|resolution> <in> <out> ...\n");
        return 2;
    }
    const std::string mode = argv[1];
    DiscFormat format;
    if ((mode != "video" && mode != "still") || !ParseFormat(argv[2], &format) ||
        (strcmp(argv[3], "pal") && strcmp(argv[3], "ntsc"))) {
        fprintf(stderr, "unknown mode, format or TV system: %s %s %s\n", argv[1], argv[2], argv[3]);
        return 2;
    }
    const bool ntsc = !strcmp(argv[3], "ntsc");
    FILE* in = fopen(argv[5], "rb");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", argv[5]);
        return 1;
    }
    if (mode == "still") {
        if (format == DiscFormat::Dvd) {
            fprintf(stderr, "stills are made for Video CD and SVCD\n");
            return 2;
        }
        VideoSettings s = StillSettings(format, ntsc, !strcmp(argv[4], "high"));
        YuvPicture p;
        if (!ReadFrame(in, p, s.width, s.height)) {
            fprintf(stderr, "no frame of %dx%d in %s\n", s.width, s.height, argv[5]);
            return 1;
        }
        return Write(argv[6], EncodeStill(s, p));
    }
    VideoSettings s = FormatSettings(format, ntsc, !strcmp(argv[4], "16:9") ? Aspect::Wide16x9 : Aspect::Standard4x3);
    if (argc > 7 && atoi(argv[7]) > 0 && !s.constantRate) s.bitRate = (uint32_t)atoi(argv[7]);
    std::set<int> starts;
    for (int i = 8; i < argc; ++i) starts.insert(atoi(argv[i]));
    VideoEncoder enc(s);
    YuvPicture p;
    for (int n = 0; ReadFrame(in, p, s.width, s.height); ++n) enc.encode(p, starts.count(n) > 0);
    fclose(in);
    return Write(argv[6], enc.finish());
}
