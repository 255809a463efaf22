// ImageBinCue: turns an ".ixa" or ".ixb" image of Mode 2 (and audio)
// tracks into a BIN file of raw sectors with its CUE sheet, as the field's
// tools read them (vcd-info, vcdxrip), and checks the raw sectors of a BIN.
//
//   ImageBinCue bin <image> <file.cue> <file.bin>
//       every sector from block 0 to the end of the last track, pregaps
//       included (empty Form 2 sectors before a Mode 2 track, silence
//       before an audio track); an image of one data track becomes a
//       MODE1/2048 BIN
//   ImageBinCue check <file.bin>
//       checks sync, header, EDC and ECC of every sector of a BIN of Mode 2
//       sectors starting at block 0; prints the number of sectors and of
//       damaged ones; exit code 1 when any is damaged
//
// The exit code is 0 on success, else 1 (with a reason on stderr).

#include <discfs/CdSectors.h>
#include <discfs/ImageFile.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring wide(const char* s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
    return w;
}

// "mm:ss:ff" of a position counted in sectors from the BIN's start.
std::string cueTime(uint32_t sectors) {
    char text[16];
    snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 4500, sectors / 75 % 60, sectors % 75);
    return text;
}

int fail(const char* what) {
    fprintf(stderr, "ImageBinCue: %s\n", what);
    return 1;
}

int toBinCue(const char* imagePath, const char* cuePath, const char* binPath) {
    discfs::ImageFileReader image;
    if (FAILED(image.open(wide(imagePath)))) return fail("cannot read the image");
    const discfs::ImageInfo& info = image.info();
    if (info.tracks.empty()) return fail("the image holds no track");
    const bool plainData = info.tracks.size() == 1 && info.tracks[0].kind == discfs::kTrackData;
    FILE* bin = fopen(binPath, "wb");
    if (!bin) return fail("cannot create the BIN file");
    std::string binName = binPath;
    binName = binName.substr(binName.find_last_of("\\/") + 1);
    std::string cue = "FILE \"" + binName + "\" BINARY\r\n";
    uint32_t at = 0;  // next block written
    std::vector<uint8_t> buffer;
    bool ok = true;
    for (size_t i = 0; ok && i < info.tracks.size(); ++i) {
        const discfs::ImageTrack& t = info.tracks[i];
        if (t.kind == discfs::kTrackData && !plainData) {
            ok = false;
            fail("a data track beside other tracks has no raw sectors here");
            break;
        }
        const uint32_t size = t.sectorSize();
        char line[64];
        snprintf(line, sizeof line, "  TRACK %02u %s\r\n", (unsigned)(i + 1),
                 t.kind == discfs::kTrackAudio ? "AUDIO" : t.kind == discfs::kTrackMode2 ? "MODE2/2352" : "MODE1/2048");
        cue += line;
        const uint32_t gapFrom = t.start - std::min(t.start, t.pregap);
        if (gapFrom < at) {
            ok = false;
            fail("tracks overlap");
            break;
        }
        // Blocks up to the track: its pregap, and blocks no track holds.
        std::vector<uint8_t> empty(size, 0);
        for (uint32_t b = at; ok && b < t.start; ++b) {
            if (t.kind == discfs::kTrackMode2) discfs::MakeMode2Sector(b, {0, 0, discfs::kSubForm2, 0}, nullptr, empty.data());
            ok = fwrite(empty.data(), 1, size, bin) == size;
        }
        if (t.start > gapFrom && t.pregap) cue += "    INDEX 00 " + cueTime(gapFrom) + "\r\n";
        cue += "    INDEX 01 " + cueTime(t.start) + "\r\n";
        for (uint32_t first = 0; ok && first < t.sectors;) {
            const uint32_t count = std::min<uint32_t>(256, t.sectors - first);
            buffer.resize((size_t)count * size);
            ok = SUCCEEDED(image.readSectors(i, first, count, buffer.data())) &&
                 fwrite(buffer.data(), 1, buffer.size(), bin) == buffer.size();
            first += count;
        }
        at = t.start + t.sectors;
    }
    ok = fclose(bin) == 0 && ok;
    FILE* f = ok ? fopen(cuePath, "wb") : nullptr;
    ok = f && fwrite(cue.data(), 1, cue.size(), f) == cue.size();
    if (f) ok = fclose(f) == 0 && ok;
    if (!ok) {
        DeleteFileA(binPath);
        DeleteFileA(cuePath);
        return fail("cannot write the BIN and CUE files");
    }
    return 0;
}

int check(const char* binPath) {
    FILE* f = fopen(binPath, "rb");
    if (!f) return fail("cannot read the BIN file");
    std::vector<uint8_t> raw(discfs::kRawSectorBytes);
    uint32_t lba = 0, damaged = 0;
    while (fread(raw.data(), 1, raw.size(), f) == raw.size()) {
        if (discfs::CheckMode2Sector(raw.data(), lba) != discfs::SectorCheck::Good) {
            if (damaged < 10) fprintf(stderr, "damaged sector %u\n", lba);
            ++damaged;
        }
        ++lba;
    }
    fclose(f);
    printf("%u sectors, %u damaged\n", lba, damaged);
    return damaged ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "bin") return toBinCue(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::string(argv[1]) == "check") return check(argv[2]);
    return fail("usage: ImageBinCue bin <image> <file.cue> <file.bin> | check <file.bin>");
}
