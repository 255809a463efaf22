/*
 * Walks the chunks of a RIFF/WAVE file through a Win32 handle and notes its format, where its data
 * lies and its sample count, without reading the sound itself. wavParse reads each chunk header
 * with readAt, and has formatHoldsTogether check and trim the format chunk before accepting it.
 * The walk ends once both format and data are known, so a fact chunk after them is not seen.
 */
#include "WavParser.h"

#include <windows.h>
#include <mmreg.h>
#include <string.h>

namespace q32video {

namespace {

bool readAt(HANDLE file, DWORD offset, void* buffer, DWORD bytes) {
    // With a high part passed, the offset counts as unsigned and positions above 2 GB work. The
    // low result may then equal INVALID_SET_FILE_POINTER on success, so GetLastError decides.
    LONG high = 0;
    if (SetFilePointer(file, (LONG)offset, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    DWORD got = 0;
    return ReadFile(file, buffer, bytes, &got, nullptr) && got == bytes;
}

// Bytes after the WAVEFORMATEX that a codec reads for its format tag, by
// the structure it takes (IMAADPCMWAVEFORMAT, ADPCMWAVEFORMAT,
// GSM610WAVEFORMAT, MPEG1WAVEFORMAT, MPEGLAYER3WAVEFORMAT,
// WAVEFORMATEXTENSIBLE); MS ADPCM's coefficients come on top.
WORD extraBytesOfTag(WORD tag) {
    switch (tag) {
    case WAVE_FORMAT_IMA_ADPCM: return 2;
    case WAVE_FORMAT_ADPCM: return 4;
    case WAVE_FORMAT_GSM610: return 2;
    case WAVE_FORMAT_MPEG: return 22;
    case WAVE_FORMAT_MPEGLAYER3: return MPEGLAYER3_WFX_EXTRA_BYTES;
    case WAVE_FORMAT_EXTENSIBLE: return 22;
    default: return 0;
    }
}

// The format chunk as the codec gets it: exactly a WAVEFORMATEX and the
// cbSize bytes after it, every one of them inside the chunk, and at least
// the bytes the codec of its tag reads.
bool formatHoldsTogether(std::vector<BYTE>* format, DWORD chunkBytes) {
    WAVEFORMATEX* f = (WAVEFORMATEX*)format->data();
    // A 16-byte chunk ends before cbSize, so the field is set to 0. Such a chunk passes for PCM
    // but fails for IMA ADPCM, which needs 2 extra bytes.
    if (chunkBytes < sizeof(WAVEFORMATEX)) {
        f->cbSize = 0;
    } else if (f->cbSize > chunkBytes - sizeof(WAVEFORMATEX)) {
        return false;
    }
    DWORD need = extraBytesOfTag(f->wFormatTag);
    // wNumCoef lies in the first 4 extra bytes, so cbSize is tested before it is read. Seven
    // coefficient pairs need 4 + 7 * 4 = 32 bytes.
    if (f->wFormatTag == WAVE_FORMAT_ADPCM && f->cbSize >= 4)
        need += 4u * ((const ADPCMWAVEFORMAT*)f)->wNumCoef;
    if (f->cbSize < need) return false;
    format->resize(sizeof(WAVEFORMATEX) + f->cbSize);
    return true;
}

}  // namespace

WORD WavFile::tag() const {
    const WAVEFORMATEX* f = wfx();
    if (f->wFormatTag == WAVE_FORMAT_EXTENSIBLE && format.size() >= sizeof(WAVEFORMATEXTENSIBLE))
        return (WORD)((const WAVEFORMATEXTENSIBLE*)format.data())->SubFormat.Data1;
    return f->wFormatTag;
}

WavParseResult wavParse(HANDLE file, WavFile* wav) {
    *wav = WavFile();
    DWORD sizeHigh = 0;
    const DWORD fileSize = GetFileSize(file, &sizeHigh);
    if (fileSize == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return WavParseResult::notWav;
    // Larger files are treated as ending at 4 GB, which keeps all positions in a DWORD.
    const DWORD size = sizeHigh ? 0xFFFFFFFFu : fileSize;
    BYTE head[12];
    if (size < 12 || !readAt(file, 0, head, 12) || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
        return WavParseResult::notWav;

    bool haveData = false;
    DWORD pos = 12;
    // size is at least 12 here, so size - 8 cannot wrap.
    while (pos <= size - 8 && !(haveData && !wav->format.empty())) {
        BYTE chunk[8];
        if (!readAt(file, pos, chunk, 8)) break;
        DWORD bytes;
        memcpy(&bytes, chunk + 4, 4);
        const DWORD body = pos + 8;
        if (memcmp(chunk, "data", 4) == 0) {
            // Must come before the bounds check, which would refuse 0xFFFFFFFF. With size 1044 and
            // body 44, the data becomes 1000 bytes.
            if (bytes == 0 || bytes == 0xFFFFFFFFu) bytes = size - body;
            if (bytes > size - body) return WavParseResult::damaged;
            wav->dataOffset = body;
            wav->dataBytes = bytes;
            haveData = true;
        } else if (memcmp(chunk, "fmt ", 4) == 0) {
            if (bytes < 16 || bytes > 4096 || bytes > size - body) return WavParseResult::damaged;
            wav->format.assign(bytes < sizeof(WAVEFORMATEX) ? sizeof(WAVEFORMATEX) : bytes, 0);
            if (!readAt(file, body, wav->format.data(), bytes)) return WavParseResult::damaged;
            if (!formatHoldsTogether(&wav->format, bytes)) return WavParseResult::damaged;
        } else if (memcmp(chunk, "fact", 4) == 0 && bytes >= 4) {
            if (!readAt(file, body, &wav->factSamples, 4)) return WavParseResult::damaged;
            wav->hasFact = true;
        } else if (bytes > size - body) {
            return WavParseResult::damaged;
        }
        // Chunks are padded to even length. Stopping here keeps pos from passing the end or
        // wrapping: a 5-byte chunk with just 5 bytes left has no pad byte, and 5 > 4 ends the
        // walk.
        if (bytes > size - body - (bytes & 1)) break;
        pos = body + bytes + (bytes & 1);
    }
    if (wav->format.empty() || !haveData) return WavParseResult::damaged;
    const WAVEFORMATEX* f = wav->wfx();
    if (f->nChannels == 0 || f->nBlockAlign == 0) return WavParseResult::damaged;
    if (f->nSamplesPerSec < kWavMinRate || f->nSamplesPerSec > kWavMaxRate) return WavParseResult::damaged;
    return WavParseResult::ok;
}

}  // namespace q32video
