#pragma once
// AIFF and uncompressed AIFF-C files: the library recognises them and
// converts them to WAV, but does not read them sample by sample.

#include <windows.h>

#include <string>

namespace q32video {

struct AiffFile {
    DWORD channels = 0, bits = 0, rate = 0;
    DWORD frames = 0;
    DWORD dataOffset = 0;   // first sample byte
    bool littleEndian = false;  // AIFF-C "sowt"
};

// false when the file is no AIFF file (or a compressed AIFF-C one).
bool parseAiff(const std::string& path, AiffFile* aiff);

// Writes the file's sound as 16-bit PCM WAV at target.  progress(total,
// done) answers false to cancel; nothing is left behind on failure.
bool convertAiffTo(const std::string& path, const AiffFile& aiff, const std::string& target,
                   bool (*progress)(void* context, DWORD total, DWORD done), void* context);

}  // namespace q32video
