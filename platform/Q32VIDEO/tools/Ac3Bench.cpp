// Ac3Bench: the AC3 save's speed.  A WAV file (16-bit stereo, 48 kHz) is
// read into memory and served through the save's read callback over and
// over until `minutes` of sound are encoded at `kbps`; prints the time and
// the speed as a multiple of real time.
//   Ac3Bench <wav> <minutes> <kbps> <out.ac3>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "BenchClock.h"
#include "Q32VIDEO.h"

namespace {

struct Source {
    WAVEFORMATEX format = {};
    std::vector<BYTE> pcm;
    size_t at = 0;
};

int CALLBACK read(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data, void* out) {
    Source* s = static_cast<Source*>(context);
    UVIDEO_SAVE_DATA* result = static_cast<UVIDEO_SAVE_DATA*>(out);
    if (message == 2 || message == 13) {
        result->pFormat = &s->format;
        result->cbData = 0;
        if (message == 13) {
            if (s->at >= s->pcm.size()) s->at = 0;
            const size_t bytes = std::min<size_t>((size_t)count * 4, s->pcm.size() - s->at);
            *data = &s->pcm[s->at];
            result->cbData = (DWORD)bytes;
            s->at += bytes;
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: Ac3Bench <wav> <minutes> <kbps> <out.ac3>\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 1;
    Source source;
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fseek(f, 44, SEEK_SET);
    source.pcm.resize(size > 44 ? size - 44 : 0);
    source.pcm.resize(fread(source.pcm.data(), 1, source.pcm.size(), f) / 4 * 4);
    fclose(f);
    source.format.wFormatTag = WAVE_FORMAT_PCM;
    source.format.nChannels = 2;
    source.format.nSamplesPerSec = 48000;
    source.format.wBitsPerSample = 16;
    source.format.nBlockAlign = 4;
    source.format.nAvgBytesPerSec = 192000;
    const double seconds = atof(argv[2]) * 60;

    MEDIA_SAVE_INFO save = {};
    save.cbSize = MEDIA_SAVE_INFO_SIZE;
    AC3_ENCODE_PARAMS p = {};
    p.dwFormatIndex = (DWORD)uVideoGetFormatIndex(0x800);
    p.wChannels = 2;
    p.wBitRate = (WORD)atoi(argv[3]);
    p.dwSampleRate = 48000;
    save.dwFormatIndex = p.dwFormatIndex;
    if (uVideoEscape(p.dwFormatIndex, 2, &p, &save, 0) <= 0) return 1;
    save.dwSampleCount = (DWORD)(seconds * 48000);
    lstrcpynA(save.szPath, argv[4], sizeof save.szPath);
    save.pContext = &source;
    const double start = benchNow();
    const int ok = uVideoSaveAudio(nullptr, &save, &read);
    const double took = benchNow() - start;
    if (ok <= 0) {
        fprintf(stderr, "failed: %s\n", uVideoGetLastError());
        return 1;
    }
    printf("Q32VIDEO AC3 at %s kbit/s: %.0f s of sound in %.2f s, %.1fx real time\n", argv[3], seconds, took,
           seconds / took);
    return 0;
}
