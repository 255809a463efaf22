#pragma once
// The preview player of the MP3 page: decodes one file with the video
// library and plays it through the system's wave output on a thread of its
// own.  One preview at a time.

#include "afx/Afx.h"

class CMp3Preview {
public:
    static CMp3Preview& Instance();
    // Starts the file from its beginning (a playing preview stops first);
    // FALSE when the file cannot be decoded or no wave output opens.
    BOOL Play(const char* path);
    void TogglePause();
    void Stop();
    // Playing or paused.
    BOOL IsActive();
    BOOL IsPaused() const { return m_bPaused; }

private:
    CMp3Preview() = default;
    static DWORD WINAPI Run(LPVOID self);

    HANDLE m_hThread = NULL;
    HANDLE m_hWave = NULL;
    void* m_pInfo = NULL;
    volatile LONG m_nStop = 0;
    BOOL m_bPaused = FALSE;
};
