// The application's preview player: plays one audio file through the video
// library into a hidden window of the main window.
#include "KVSApp.h"

#include "FileHelpers.h"
#include "TrackEntryList.h"

#include <string.h>

void CKVSApp::PlayTrackPreview(const TRACK_ENTRY* entry) {
    if (!entry) return;
    char path[MAX_PATH] = "";
    ::WideCharToMultiByte(CP_ACP, 0, entry->wszPath, -1, path, sizeof(path), nullptr, nullptr);
    // A path too long for the buffer may come back without a terminator, so the last byte is set
    // by hand before the text is used.
    path[MAX_PATH - 1] = 0;
    PlayFilePreview(path);
}

// Stopping first ends the former file and destroys its window, so each preview starts with a fresh
// window and with both state flags FALSE.
void CKVSApp::PlayFilePreview(const char* path) {
    if (!m_bVideoReady || !path) return;
    StopPreview();
    CWnd* main = AfxGetMainWnd();
    HWND mainWnd = main ? main->m_hWnd : nullptr;
    if (!m_hPreviewWnd)
        m_hPreviewWnd = ::CreateWindowExA(0, "STATIC", "", mainWnd ? WS_CHILD : WS_POPUP, 0, 0, 200, 200, mainWnd,
                                          nullptr, m_hInstance, nullptr);
    memset(&m_previewInfo, 0, sizeof(m_previewInfo));
    strncpy(m_previewInfo.szPath, path, sizeof(m_previewInfo.szPath) - 1);
    if (uVideoGetFileInfo(&m_previewInfo) >= 1) {
        if (uVideoPlayBegin(&m_previewInfo, m_hPreviewWnd, mainWnd) > 0)
            m_bPreviewPlaying = uVideoPlayAction(&m_previewInfo, 1, m_previewInfo.dwPlayValue[0],
                                                 m_previewInfo.dwPlayValue[1], 0, 0);
        // StopPreview left the flag FALSE, so a failed begin ends up here just like a refused play
        // action. The file info is freed at once, because StopPreview frees it only while the flag
        // is set.
        if (!m_bPreviewPlaying) {
            uVideoPlayEnd(&m_previewInfo, 0);
            uVideoFreeFileInfo(&m_previewInfo);
            memset(&m_previewInfo, 0, sizeof(m_previewInfo));
        }
        return;
    }
    if (gfnFileExists(path)) {
        AfxMessageBox(61233, MB_ICONEXCLAMATION);
    } else {
        CString message;
        AfxFormatString1(message, 61248, path);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    }
}

// Can be called with nothing playing. Playback ends before the window goes, since the library was
// given that window to play into.
void CKVSApp::StopPreview() {
    if (m_bPreviewPlaying) {
        uVideoPlayEnd(&m_previewInfo, 0);
        uVideoFreeFileInfo(&m_previewInfo);
        memset(&m_previewInfo, 0, sizeof(m_previewInfo));
    }
    m_bPreviewPlaying = m_bPreviewPaused = FALSE;
    m_nPausePos = 0;
    if (m_hPreviewWnd) {
        ::DestroyWindow(m_hPreviewWnd);
        m_hPreviewWnd = nullptr;
    }
}

void CKVSApp::TogglePreviewPause() {
    if (!m_bPreviewPlaying) return;
    if (!m_bPreviewPaused) {
        // The flag follows the library's answer, so a refused pause leaves the preview marked as
        // running. Action 5 receives the address of m_nPausePos, and resuming hands that value
        // back to action 1.
        m_bPreviewPaused = uVideoPlayAction(&m_previewInfo, 3, 0, 0, 0, 0);
        uVideoPlayAction(&m_previewInfo, 5, (DWORD_PTR)&m_nPausePos, 0, 0, 0);
    } else if (uVideoPlayAction(&m_previewInfo, 1, m_previewInfo.dwPlayValue[0], m_previewInfo.dwPlayValue[1],
                                (DWORD_PTR)m_nPausePos, 0)) {
        m_bPreviewPaused = FALSE;
    }
}
