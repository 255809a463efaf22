// ImageBinCue: turns an ".ixa" or ".ixb" image of Mode 2 (and audio)
// tracks into a BIN file of raw sectors with its CUE sheet, as the field's
// tools read them (vcd-info, vcdxrip), and checks the raw sectors of a BIN.
//
//   ImageBinCue bin <image> <file.cue> <file.bin>
//       every sector from block 0 to the end of the last track, pregaps
//       included (empty Form 2 sectors before a Mode 2 track), as the
//       disc image library writes BIN/CUE pairs
//   ImageBinCue check <file.bin>
//       checks sync, header, EDC and ECC of every sector of a BIN of Mode 2
//       sectors starting at block 0; prints the number of sectors and of
//       damaged ones; exit code 1 when any is damaged
//
// The exit code is 0 on success, else 1 (with a reason on stderr).

#include <discfs/BinCue.h>
#include <discfs/CdSectors.h>

#include <windows.h>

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

int fail(const char* what) {
    fprintf(stderr, "ImageBinCue: %s\n", what);
    return 1;
}

int toBinCue(const char* image, const char* cue, const char* bin) {
    return SUCCEEDED(discfs::WriteBinCue(wide(image), wide(bin), wide(cue))) ? 0
                                                                              : fail("cannot write the BIN and CUE files");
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
