#pragma once
// Pyrelle's application object: start-up and shutdown, single instance,
// resource library, settings, registry values, the command line's start
// project, and the state the rest of the program reads.

#include "afx/Afx.h"
#include "FolderCleanup.h"
#include "Q32VIDEO.h"

struct TRACK_ENTRY;

class CKVSCommandLineInfo;

// Class name of the main window, also the name of the owned mutex.
#define KVS_MAIN_WND_CLASS "Talix Ignita0150"
#define KVS_RESOURCE_DLL "PyrelleRes.dll"
// Engine key under HKEY_LOCAL_MACHINE with "DriveSearch" and "GetActualSpeed".
#define KVS_ENGINE_KEY "Software\\Talix Systems\\Talix CD/DVD Writing Engine\\"

class CKVSApp : public CWinApp {
    DECLARE_DYNAMIC(CKVSApp)
public:
    CKVSApp();
    ~CKVSApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

    // Closes the splash window (when the project chooser opens, or start-up
    // ends).
    void DestroySplash();
    // Rebuilds the device list and keeps or re-picks m_nRecorder.
    void RefreshDevices();
    BOOL GetInitialOpenFolder(char* out);
    void ClearInitialOpenFolder();
    BOOL InitVideoLibrary();

    // The preview player: one file at a time, through the video library.
    void PlayTrackPreview(const TRACK_ENTRY* entry);
    void PlayFilePreview(const char* path);
    void StopPreview();
    void TogglePreviewPause();
    BOOL IsPreviewPlaying() const { return m_bPreviewPlaying; }
    BOOL IsPreviewPaused() const { return m_bPreviewPaused; }
    // Turns the parsed command line into the start choice; FALSE ends start-up.
    BOOL ApplyCommandLine(CKVSCommandLineInfo* info);
    // Scans the command-line text for the "/n" switch; when found it is cut
    // out of the text and TRUE is returned (no splash).
    static BOOL ScanSplashSwitch(char* cmdLine);
    // The drive letter of the recorder with these three address numbers; 0
    // when none matches.
    int FindRecorderByAddress(int n1, int n2, int n3);

    // Registry values.
    BOOL GetProductRegistryKey(char* out);
    int ReadDefaultDriveLetter();
    void WriteDefaultDriveLetter(int drive);
    BOOL ReadDriveSearch();
    BOOL WriteBackDriveSearch();
    DWORD GetUncheckedDriveMask();
    BOOL ReadGetActualSpeed();

    UINT m_cfAudioTracks;
    UINT m_cfLayoutItems;
    BOOL m_bVideoReady;
    BOOL m_bAudioCvtReady;
    int m_nRecorder;
    int m_nPresetStart;
    BOOL m_bSkipChooser;
    BOOL m_bLauncherOpen;
    BOOL m_bJobDone;
    BOOL m_bRestricted;
    BOOL m_bPcmDecoding;
    int m_nAudioFormat;
    BOOL m_bGetActualSpeed;
    BOOL m_bFirstFileDialog;
    char m_szMyDocuments[MAX_PATH];
    BOOL m_bExistingDisc;
    int m_nProjectFamily;
    int m_nDefaultSpeed;
    int m_nDiscKind;
    HINSTANCE m_hResources;
    HWND m_hPreviewWnd;
    MEDIA_FILE_INFO m_previewInfo;
    BOOL m_bPreviewPlaying;
    BOOL m_bPreviewPaused;
    int m_nPausePos;
    HWND m_hSplashWnd;
    BOOL m_bUseAppData;
    char m_szProfilePath[MAX_PATH];
    char m_szProfileFolder[MAX_PATH];
    DWORD m_dwDriveSearchWritten;
    BYTE m_appInfo[800];

    // Single-instance search: retries after the first look and the pause
    // between them.
    int m_nInstanceRetries;
    DWORD m_dwInstancePauseMs;

protected:
    BOOL InitAppEnvironment();
    // rememberRecorder: m_nRecorder names a recorder of the device list,
    // which alone is written back as the one last used.
    void CleanupOnExit(BOOL rememberRecorder);
    // TRUE when the device list holds a recorder under this letter.
    BOOL IsKnownRecorder(int letter) const;
    // Releases the device-manager library's recorder table.
    void ReleaseDevices();
    // The steps every failed start-up ends with.
    void EndFailedStart();

    afx_msg void OnFileNew();
    afx_msg void OnProjectChooser();
    afx_msg void OnAppAbout();
    afx_msg void OnEngineAbout();
    afx_msg void OnFindFiles();
    afx_msg void OnConvertAudio();
    afx_msg void OnRipAudio();
    afx_msg void OnWebLink(UINT nID);
    afx_msg void OnUpdateNotRestricted(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);

    HANDLE m_hGlobalMutex;
    HANDLE m_hOwnedMutex;
    // The working folder existed before this run: exit then removes only
    // what this run added to the conversion folder, never the user's files.
    BOOL m_bWorkFolderExisted;
    // The conversion folder "Talix CD-Wav file" as this run found it.
    CFolderCleanup m_convertFolder;
    // Start-up passed the single-instance check: only then does exit save
    // settings, write registry values back and clean the working folder.
    BOOL m_bInstanceConfirmed;
    BOOL m_bComReady;
    CString m_strTitle;
    CString m_strHelpFile;
    CString m_strProfile;

    DECLARE_MESSAGE_MAP()
};

// The application object.
CKVSApp* KVSGetApp();

// The address of a product page for a web-link code (the q32sn service,
// else the version block's home page); FALSE when none can be had.
BOOL gfnGetPushURL(const char* code, char* url);
// TRUE for an "http://" or "https://" address (any case): the only
// addresses the web links hand to the shell.
BOOL gfnIsWebAddress(const char* url);
