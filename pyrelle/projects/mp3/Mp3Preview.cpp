/*
 * Plays the sound of one media file by decoding it into small buffers that take turns at the wave
 * output. Play opens the decoder and the device, stores both in the object and then starts Run,
 * which fills buffers until the samples end or m_nStop is set. Run frees only its buffers; Stop
 * waits for it and then closes the device and the decoder, so a preview that ended by itself stays
 * open until IsActive, Play or Stop is called.
 */
#include "Mp3Preview.h"

#include "Q32VIDEO.h"

#include <mmsystem.h>

#include <algorithm>
using std::min;

namespace {

const int kBuffers = 3;

}  // namespace

CMp3Preview& CMp3Preview::Instance() {
    static CMp3Preview preview;
    return preview;
}

BOOL CMp3Preview::IsActive() {
    // A zero wait only tests the thread: once it has ended by itself, Stop cleans up and the
    // answer becomes FALSE.
    if (m_hThread && ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0) Stop();
    return m_hThread != NULL;
}

BOOL CMp3Preview::Play(const char* path) {
    Stop();
    if (!path) return FALSE;
    auto* info = new MEDIA_FILE_INFO();
    info->cbSize = MEDIA_FILE_INFO_SIZE;
    lstrcpynA(info->szPath, path, sizeof info->szPath);
    if (!uVideoGetFileInfo(info) || !info->wHasAudio || !uVideoReadAudioBegin(info, 0)) {
        uVideoFreeFileInfo(info);
        delete info;
        return FALSE;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = info->wChannels;
    format.nSamplesPerSec = info->dwSampleRate;
    format.wBitsPerSample = info->wBitsPerSample;
    format.nBlockAlign = (WORD)(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HWAVEOUT wave = NULL;
    if (!format.nBlockAlign || ::waveOutOpen(&wave, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        uVideoReadAudioEnd(info, 0);
        uVideoFreeFileInfo(info);
        delete info;
        return FALSE;
    }
    m_pInfo = info;
    m_hWave = wave;
    // Cleared before the thread starts, because the last Stop left it at 1 and Run would leave its
    // loop at once.
    m_nStop = 0;
    m_bPaused = FALSE;
    m_hThread = ::CreateThread(NULL, 0, &CMp3Preview::Run, this, 0, NULL);
    if (!m_hThread) {
        ::waveOutClose(wave);
        m_hWave = NULL;
        uVideoReadAudioEnd(info, 0);
        uVideoFreeFileInfo(info);
        delete info;
        m_pInfo = NULL;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI CMp3Preview::Run(LPVOID param) {
    auto* self = static_cast<CMp3Preview*>(param);
    auto* info = static_cast<MEDIA_FILE_INFO*>(self->m_pInfo);
    HWAVEOUT wave = (HWAVEOUT)self->m_hWave;
    const DWORD frameBytes = (DWORD)info->wChannels * info->wBitsPerSample / 8;
    const DWORD chunk = info->dwSampleRate / 4;  // a quarter of a second per buffer
    WAVEHDR headers[kBuffers] = {};
    char* data[kBuffers] = {};
    for (int i = 0; i < kBuffers; ++i) data[i] = new char[chunk * frameBytes];
    DWORD position = 0;
    bool ended = false;
    while (!self->m_nStop) {
        bool queued = false;
        for (int i = 0; i < kBuffers && !self->m_nStop; ++i) {
            WAVEHDR& h = headers[i];
            // A prepared header that is not done still belongs to the device, so its memory must
            // not be touched; a done one is unprepared and filled again.
            if (h.dwFlags & WHDR_PREPARED) {
                if (!(h.dwFlags & WHDR_DONE)) {
                    queued = true;
                    continue;
                }
                ::waveOutUnprepareHeader(wave, &h, sizeof h);
            }
            if (ended || position >= info->dwSampleCount) {
                ended = true;
                continue;
            }
            // Counted in samples per channel: at 44100 a second a chunk is 11025, and in 16-bit
            // stereo that takes 44100 bytes. The last buffer gets only what is left.
            const DWORD count = min(chunk, info->dwSampleCount - position);
            void* pcm = NULL;
            const DWORD bytes = (DWORD)uVideoReadAudio(info, position, count, &pcm, 0);
            if (!bytes || !pcm) {
                ended = true;
                continue;
            }
            memcpy(data[i], pcm, min(bytes, chunk * frameBytes));
            position += count;
            memset(&h, 0, sizeof h);
            h.lpData = data[i];
            h.dwBufferLength = min(bytes, chunk * frameBytes);
            if (::waveOutPrepareHeader(wave, &h, sizeof h) != MMSYSERR_NOERROR ||
                ::waveOutWrite(wave, &h, sizeof h) != MMSYSERR_NOERROR) {
                ended = true;
                continue;
            }
            queued = true;
        }
        // The end of the file is not the end of the sound: the loop goes on until the device has
        // returned the last buffer.
        if (ended && !queued) break;
        ::Sleep(20);
    }
    ::waveOutReset(wave);
    for (int i = 0; i < kBuffers; ++i) {
        if (headers[i].dwFlags & WHDR_PREPARED) ::waveOutUnprepareHeader(wave, &headers[i], sizeof headers[i]);
        delete[] data[i];
    }
    return 0;
}

void CMp3Preview::TogglePause() {
    if (!m_hThread || !m_hWave) return;
    if (m_bPaused) ::waveOutRestart((HWAVEOUT)m_hWave);
    else ::waveOutPause((HWAVEOUT)m_hWave);
    m_bPaused = !m_bPaused;
}

void CMp3Preview::Stop() {
    if (!m_hThread) return;
    ::InterlockedExchange(&m_nStop, 1);
    if (m_bPaused && m_hWave) ::waveOutRestart((HWAVEOUT)m_hWave);
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    // Run uses the device and the decoder record until it returns, so they are released only after
    // the wait above.
    m_hThread = NULL;
    if (m_hWave) ::waveOutClose((HWAVEOUT)m_hWave);
    m_hWave = NULL;
    if (auto* info = static_cast<MEDIA_FILE_INFO*>(m_pInfo)) {
        uVideoReadAudioEnd(info, 0);
        uVideoFreeFileInfo(info);
        delete info;
    }
    m_pInfo = NULL;
    m_bPaused = FALSE;
}
