/*
 * Reads the frame headers of MPEG audio, AC3 and LPCM into plain structures and builds the wave
 * format that describes an MPEG audio stream to a system codec. Each parser returns false for
 * values it cannot use, so callers can try positions in a stream until one fits. They take no
 * length: the caller must have the header bytes in memory, four for MPEG audio and two for LPCM.
 */
#include "AudioFrames.h"

#include <mmreg.h>

namespace q32video {

bool parseMpegAudioHeader(const BYTE* p, MpegAudioHeader* h) {
    static const short kBitRates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (p[1] >> 3) & 3, layerBits = (p[1] >> 1) & 3;
    const int rateIndex = p[2] >> 4, freqIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    // Reserved version, layer and sampling rate codes are refused, and so is bit rate index 0,
    // free format, whose frame size cannot be worked out from the header.
    if (versionBits == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || freqIndex == 3) return false;
    // Version 2.5 is stored as 25. It runs at a quarter of the table's sampling rates, so 44100
    // becomes 11025.
    h->version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h->layer = 4 - layerBits;
    h->bitRate = kBitRates[h->version == 1 ? 0 : 1][h->layer - 1][rateIndex] * 1000;
    h->sampleRate = kRates[freqIndex] / (h->version == 1 ? 1 : h->version == 2 ? 2 : 4);
    h->channels = (p[3] >> 6) == 3 ? 1 : 2;
    if (h->layer == 1) {
        h->samplesPerFrame = 384;
        // Layer 1 counts in four-byte slots, so the division is cut to whole slots before the
        // multiplication and padding adds four bytes.
        h->frameBytes = (12 * h->bitRate / h->sampleRate + padding) * 4;
    } else {
        const bool half = h->layer == 3 && h->version != 1;
        h->samplesPerFrame = half ? 576 : 1152;
        // FF FB 90 00 is version 1, layer 3, 128 kbit/s at 44100 Hz: 144 * 128000 / 44100 = 417
        // bytes, or 418 with padding.
        h->frameBytes = (half ? 72 : 144) * h->bitRate / h->sampleRate + padding;
    }
    return true;
}

bool parseAc3Header(const BYTE* p, Ac3Header* h) {
    static const short kRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160,
                                     192, 224, 256, 320, 384, 448, 512, 576, 640};
    static const int kChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
    if (p[0] != 0x0B || p[1] != 0x77) return false;
    const int fscod = p[4] >> 6, frmsizecod = p[4] & 0x3F;
    const int bsid = p[5] >> 3;
    if (fscod == 3 || frmsizecod >= 38 || bsid > 10) return false;
    // Two neighbouring codes share a bit rate: 20 and 21 both mean 192. They differ only at 44.1
    // kHz, where the odd one is a word longer, 418 words against 417.
    const int kbps = kRates[frmsizecod >> 1];
    h->bitRate = kbps * 1000;
    h->sampleRate = fscod == 0 ? 48000 : fscod == 1 ? 44100 : 32000;
    // 1536 samples a frame, in 16-bit words.
    const int words = fscod == 0 ? 2 * kbps : fscod == 2 ? 3 * kbps : (kbps * 1000 * 96 / 44100) + (frmsizecod & 1);
    h->frameBytes = 2 * words;
    // acmod, then the mix levels it implies, then lfeon.
    const int acmod = p[6] >> 5;
    int bit = 3;  // bits of byte 6 used so far
    // The mix level fields are present only in some channel modes, so lfeon moves. For acmod 7
    // both are there, bit reaches 7 and lfeon is the lowest bit of byte 6, giving 5 + 1 channels;
    // for acmod 1 it stays at 3.
    if ((acmod & 1) && acmod != 1) bit += 2;
    if (acmod & 4) bit += 2;
    if (acmod == 2) bit += 2;
    const int lfe = bit < 8 ? (p[6] >> (7 - bit)) & 1 : (p[7] >> (15 - bit)) & 1;
    h->channels = kChannels[acmod] + lfe;
    return true;
}

bool parseLpcmHeader(const BYTE* p, LpcmHeader* h) {
    const int quant = p[1] >> 6, freq = (p[1] >> 4) & 3;
    if (quant == 3 || freq > 1) return false;
    // Codes 0, 1 and 2 mean 16, 20 and 24 bits. A second byte of 0x01 thus reads as 16 bits, 48
    // kHz, two channels.
    h->bits = 16 + 4 * quant;
    h->sampleRate = freq ? 96000 : 48000;
    h->channels = (p[1] & 7) + 1;
    return true;
}

// Layer 3 needs a different structure from layers 1 and 2. Both start zeroed, so members not set
// below are 0, and cbSize counts only the bytes after the WAVEFORMATEX part.
std::vector<BYTE> mpegAudioCodecFormat(const MpegAudioHeader& h) {
    if (h.layer == 3) {
        std::vector<BYTE> f(sizeof(MPEGLAYER3WAVEFORMAT), 0);
        MPEGLAYER3WAVEFORMAT* m = (MPEGLAYER3WAVEFORMAT*)f.data();
        m->wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
        m->wfx.nChannels = (WORD)h.channels;
        m->wfx.nSamplesPerSec = (DWORD)h.sampleRate;
        m->wfx.nAvgBytesPerSec = (DWORD)h.bitRate / 8;
        m->wfx.nBlockAlign = 1;
        m->wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
        m->wID = MPEGLAYER3_ID_MPEG;
        m->fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
        m->nBlockSize = (WORD)h.frameBytes;
        m->nFramesPerBlock = 1;
        return f;
    }
    std::vector<BYTE> f(sizeof(MPEG1WAVEFORMAT), 0);
    MPEG1WAVEFORMAT* m = (MPEG1WAVEFORMAT*)f.data();
    m->wfx.wFormatTag = WAVE_FORMAT_MPEG;
    m->wfx.nChannels = (WORD)h.channels;
    m->wfx.nSamplesPerSec = (DWORD)h.sampleRate;
    m->wfx.nAvgBytesPerSec = (DWORD)h.bitRate / 8;
    // Here a block is a whole frame, whereas the layer 3 format above uses blocks of one byte and
    // gives the frame size in nBlockSize.
    m->wfx.nBlockAlign = (WORD)h.frameBytes;
    m->wfx.cbSize = sizeof(MPEG1WAVEFORMAT) - sizeof(WAVEFORMATEX);
    m->fwHeadLayer = h.layer == 1 ? ACM_MPEG_LAYER1 : ACM_MPEG_LAYER2;
    m->dwHeadBitrate = (DWORD)h.bitRate;
    m->fwHeadMode = h.channels == 1 ? ACM_MPEG_SINGLECHANNEL : ACM_MPEG_STEREO;
    m->wHeadEmphasis = 1;
    m->fwHeadFlags = h.version == 1 ? ACM_MPEG_ID_MPEG1 : 0;
    return f;
}

}  // namespace q32video
