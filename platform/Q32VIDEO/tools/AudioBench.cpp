// Decodes each file named on the command line and converts it to CD format
// (44.1 kHz, stereo, 16 bits) as the audio sources do, on one processor,
// and prints how many times faster than real time that ran.

#include <windows.h>

#include <stdio.h>

#include <vector>

#include "AvBase.h"
#include "BenchClock.h"
#include "Q32VIDEO.h"
#include "VidConv32.h"

namespace {

bool run(const char* path) {
    MEDIA_FILE_INFO info = {};
    info.cbSize = sizeof(info);
    lstrcpynA(info.szPath, path, MAX_PATH);
    const double start = benchNow();
    if (uVideoGetFileInfo(&info) <= 0 || uVideoReadAudioBegin(&info, 0) <= 0) {
        printf("%s: cannot be read\n", path);
        return false;
    }
    WAVEFORMATEX source, target;
    wfxPrepare(&source, info.wChannels, info.wBitsPerSample, (int)info.dwSampleRate);
    wfxPrepare(&target, 2, 16, 44100);
    VC_AUDIO_STREAM* stream = vcAudioStreamOpen(&source, &target);
    const ULONGLONG frames = (ULONGLONG)info.dwSampleCount * 44100 / info.dwSampleRate;
    std::vector<BYTE> chunk(176400);
    DWORD sourcePos = 0;
    ULONGLONG made = 0;
    bool ok = stream != nullptr;
    while (ok && made < frames) {
        DWORD want = (DWORD)(frames - made < 44100 ? frames - made : 44100);
        DWORD got = 0;
        while (ok && got < want) {
            const DWORD need = vcAudioStreamInputFor(stream, want - got);
            void* data = nullptr;
            int bytes = 0;
            if (need) {
                bytes = uVideoReadAudio(&info, sourcePos, need, &data, 0);
                ok = bytes > 0;
                sourcePos += need;
            }
            const int out = ok ? vcAudioConvert(&source, data, (DWORD)bytes, &target, chunk.data() + got * 4,
                                                (want - got) * 4, stream)
                               : -1;
            ok = ok && out >= 0;
            got += (DWORD)out / 4;
        }
        made += got;
    }
    const double elapsed = benchNow() - start;
    vcAudioStreamClose(stream);
    uVideoReadAudioEnd(&info, 0);
    uVideoFreeFileInfo(&info);
    const double seconds = (double)info.dwSampleCount / info.dwSampleRate;
    printf("%-28s %6u Hz %u ch %2u bit  %7.1f s of audio in %6.2f s: %6.0f x real time\n",
           strrchr(path, '\\') ? strrchr(path, '\\') + 1 : path, (unsigned)info.dwSampleRate,
           (unsigned)info.wChannels, (unsigned)info.wBitsPerSample, seconds, elapsed, seconds / elapsed);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // One processor, as a burn has it next to the engine's own work.
    SetProcessAffinityMask(GetCurrentProcess(), 1);
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = run(argv[i]) && ok;
    return ok ? 0 : 1;
}
