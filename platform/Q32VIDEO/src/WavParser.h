#pragma once
// RIFF/WAVE files: the format chunk, the data chunk and the sample count.

#include <windows.h>

#include <vector>

namespace q32video {

struct WavFile {
    std::vector<BYTE> format;  // the "fmt " chunk, at least a WAVEFORMATEX
    DWORD dataOffset = 0;
    DWORD dataBytes = 0;
    DWORD factSamples = 0;     // from the "fact" chunk, 0 when absent
    bool hasFact = false;

    const WAVEFORMATEX* wfx() const { return (const WAVEFORMATEX*)format.data(); }
    // The format tag, the sub-format's for WAVE_FORMAT_EXTENSIBLE.
    WORD tag() const;
};

enum class WavParseResult { ok, notWav, damaged };

// Sample rates of sound: below and above these no file is audio.
const DWORD kWavMinRate = 1000;
const DWORD kWavMaxRate = 384000;

// notWav when the file does not begin as a RIFF/WAVE file; damaged when its
// format is unusable (no channels, a zero block size, a rate outside the
// bounds above, extra format bytes that the chunk does not hold or fewer
// than its codec reads) or its data chunk is missing or runs past the end
// of the file.  A data size of 0 or
// 0xFFFFFFFF, as writers that stream leave it, means the rest of the file.
WavParseResult wavParse(HANDLE file, WavFile* wav);

}  // namespace q32video
