// The preview player: decodes the record's audio on a thread of its own and
// feeds the system's wave output a quarter second at a time.
#include "Q32VIDEO.h"

#include <mmsystem.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

// Playback state for one media record, from uVideoPlayBegin to uVideoPlayEnd. Action 1 opens a
// wave device and starts feed() on its own thread, action 3 notes the position and tears both down
// through halt(), and action 5 reports the position. The Player itself survives a pause, so a
// later action 1 can start again from another sample.
struct Player {
    MEDIA_FILE_INFO* info = nullptr;
    HWAVEOUT wave = nullptr;
    HANDLE thread = nullptr;
    HANDLE wake = nullptr;
    // Set by halt() and by feed() itself when a read fails; action 1 clears it only after halt()
    // has waited for the old thread.
    volatile LONG stop = 0;
    volatile LONG paused = 0;
    DWORD start = 0;           // sample frame the play began at
    DWORD startTick = 0;       // clock at the start (no wave device)
    DWORD pausedAt = 0;
    std::mutex lock;
};

// Guards the map only. The Player that find() returns is used after the lock is released.
std::mutex g_playersLock;
std::map<MEDIA_FILE_INFO*, Player*> g_players;

Player* find(MEDIA_FILE_INFO* info) {
    std::lock_guard<std::mutex> guard(g_playersLock);
    auto it = g_players.find(info);
    return it == g_players.end() ? nullptr : it->second;
}

// While paused the device is already closed, so the answer is the position noted before halt().
DWORD position(Player* p) {
    if (p->paused) return p->pausedAt;
    if (p->wave) {
        MMTIME time;
        time.wType = TIME_SAMPLES;
        // A driver may answer in another unit and change wType, hence the second check. The device
        // counts from its opening, so the start sample is added.
        if (waveOutGetPosition(p->wave, &time, sizeof(time)) == MMSYSERR_NOERROR && time.wType == TIME_SAMPLES)
            return p->start + time.u.sample;
    }
    // The DWORD subtraction stays right when the tick counter wraps, and the product is 64-bit.
    // Start 44100 at 44100 Hz after 500 ms gives 44100 + 22050 = 66150.
    const ULONGLONG elapsed = GetTickCount() - p->startTick;
    const ULONGLONG at = p->start + elapsed * p->info->dwSampleRate / 1000;
    return at > p->info->dwSampleCount ? p->info->dwSampleCount : (DWORD)at;
}

// Keeps up to four quarter-second buffers queued, so about one second of sound is ready ahead of
// the device.
DWORD WINAPI feed(LPVOID param) {
    Player* p = static_cast<Player*>(param);
    const DWORD chunk = p->info->dwSampleRate / 4 ? p->info->dwSampleRate / 4 : 1;
    const int frameBytes = p->info->wChannels * (p->info->wBitsPerSample / 8);
    // The wave headers point into these buffers, so an entry must stay untouched while its header
    // is in the queue.
    std::vector<std::vector<BYTE>> data(4);
    WAVEHDR headers[4];
    memset(headers, 0, sizeof(headers));
    DWORD next = p->start;
    while (!p->stop) {
        bool queued = false;
        for (int i = 0; i < 4 && !p->stop; ++i) {
            if (headers[i].dwFlags & WHDR_INQUEUE) continue;
            // Must come before the buffer is refilled, because assign() may move the memory the
            // header was prepared with.
            if (headers[i].dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(p->wave, &headers[i], sizeof(WAVEHDR));
            if (next >= p->info->dwSampleCount) continue;
            const DWORD count = p->info->dwSampleCount - next < chunk ? p->info->dwSampleCount - next : chunk;
            void* samples = nullptr;
            int bytes;
            {
                std::lock_guard<std::mutex> guard(p->lock);
                bytes = uVideoReadAudio(p->info, next, count, &samples, 0);
                if (bytes > 0) data[i].assign((BYTE*)samples, (BYTE*)samples + bytes);
            }
            // A failed or empty read before the end stops the whole playback, not just this
            // buffer.
            if (bytes <= 0) {
                p->stop = 1;
                break;
            }
            // Advances by what was delivered, not by what was asked for, so a short read leaves no
            // gap.
            next += bytes / frameBytes;
            memset(&headers[i], 0, sizeof(WAVEHDR));
            headers[i].lpData = (LPSTR)data[i].data();
            headers[i].dwBufferLength = (DWORD)data[i].size();
            waveOutPrepareHeader(p->wave, &headers[i], sizeof(WAVEHDR));
            waveOutWrite(p->wave, &headers[i], sizeof(WAVEHDR));
            queued = true;
        }
        // Everything has been read; the thread still waits until the device has played the last
        // queued buffer.
        if (!queued && next >= p->info->dwSampleCount) {
            bool busy = false;
            for (auto& h : headers) busy = busy || (h.dwFlags & WHDR_INQUEUE);
            if (!busy) break;
        }
        // The device signals this event when it finishes a buffer, and halt() signals it to stop
        // quickly.
        WaitForSingleObject(p->wake, 50);
    }
    // Returns all queued buffers at once; they can then be unprepared before the headers and data
    // go out of scope.
    waveOutReset(p->wave);
    for (auto& h : headers)
        if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(p->wave, &h, sizeof(WAVEHDR));
    return 0;
}

// The thread is joined before the device is closed, because feed() uses the wave handle until it
// returns.
void halt(Player* p) {
    if (p->thread) {
        p->stop = 1;
        SetEvent(p->wake);
        WaitForSingleObject(p->thread, INFINITE);
        CloseHandle(p->thread);
        p->thread = nullptr;
    }
    if (p->wave) {
        waveOutClose(p->wave);
        p->wave = nullptr;
    }
}

}  // namespace

int uVideoPlayBegin(MEDIA_FILE_INFO* info, HWND, HWND) {
    if (!info || !info->wHasAudio || !info->dwSampleRate || find(info)) return 0;
    if (!uVideoReadAudioBegin(info, 0)) return 0;
    Player* p = new Player;
    p->info = info;
    p->wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::lock_guard<std::mutex> guard(g_playersLock);
    g_players[info] = p;
    return 1;
}

int uVideoPlayAction(MEDIA_FILE_INFO* info, int action, DWORD_PTR p1, DWORD_PTR, DWORD_PTR p3, DWORD_PTR) {
    Player* p = find(info);
    if (!p) return 0;
    switch (action) {
    case 1: {
        halt(p);
        p->stop = 0;
        p->paused = 0;
        // A start at or past the end falls back to 0: with 1000 samples, 1000 starts at 0 and 999
        // at 999.
        p->start = (DWORD)p3 < info->dwSampleCount ? (DWORD)p3 : 0;
        p->startTick = GetTickCount();
        WAVEFORMATEX format;
        memset(&format, 0, sizeof(format));
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = info->wChannels;
        format.nSamplesPerSec = info->dwSampleRate;
        format.wBitsPerSample = info->wBitsPerSample;
        format.nBlockAlign = (WORD)(format.nChannels * format.wBitsPerSample / 8);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        // Without a device the call still succeeds: no thread runs and position() follows the
        // clock instead.
        if (waveOutOpen(&p->wave, WAVE_MAPPER, &format, (DWORD_PTR)p->wake, 0, CALLBACK_EVENT) != MMSYSERR_NOERROR)
            p->wave = nullptr;
        if (p->wave) p->thread = CreateThread(nullptr, 0, feed, p, 0, nullptr);
        return 1;
    }
    case 3:
        if (p->paused) return 1;
        // Must precede both next lines: position() returns pausedAt once paused is set, and halt()
        // closes the device it asks.
        p->pausedAt = position(p);
        p->paused = 1;
        halt(p);
        return 1;
    case 5:
        if (!p1) return 0;
        *(int*)p1 = (int)position(p);
        return 1;
    default:
        return 0;
    }
}

void uVideoPlayEnd(MEDIA_FILE_INFO* info, DWORD) {
    Player* p = find(info);
    if (!p) return;
    // Ends the thread first, since it reads audio through the record and waits on the event
    // released below.
    halt(p);
    {
        std::lock_guard<std::mutex> guard(g_playersLock);
        g_players.erase(info);
    }
    uVideoReadAudioEnd(info, 0);
    CloseHandle(p->wake);
    delete p;
}
