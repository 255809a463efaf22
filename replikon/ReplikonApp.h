#pragma once
// Replikon's application object: COM, the resource library, the folders,
// the preferences and shrink options, the recorders, one running copy, and
// the one window the command line asks for; at exit the chosen drives and
// the preferences are kept.

#include "afx/Afx.h"

class CMainFrame;

// Name of the owned mutex and of the hidden frame's window class, by which
// a second start finds the running copy.
#define REPLIKON_INSTANCE_NAME "Talix Replikon0150"
#define REPLIKON_RESOURCE_DLL "PyrelleRes.dll"
// Drive value of the folder target and the folder source ('1').
#define REPLIKON_FOLDER_DRIVE 49

// The tuning values of the shrink engine (DSO.dat beside the program).
struct ShrinkOptions {
    int nDvdRam;
    int nTolerance;  // thousandths of the target size
    float fMinRatio;
    BYTE byStopTime;
    int nKeepMenu;
    float fUNoRatio;
    int nNotAdjNoRatio;
    int nCvtMenu;
    int nReserved;  // always 0
};

class CReplikonApp : public CWinApp {
    DECLARE_DYNAMIC(CReplikonApp)
public:
    CReplikonApp();
    ~CReplikonApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

    // Rebuilds the recorder table and repairs the drive pair: no recorders
    // make both -1; a target that is not a recorder (nor the image file)
    // becomes the first writer, a source that is neither a recorder, 0 nor
    // a value from 49 up becomes the first reader.
    BOOL InitDevices(int target, int source, int* targetOut, int* sourceOut);
    BOOL StartVideoLibrary();
    void StopVideoLibrary();
    // My Documents into buffer (MAX_PATH); 0 when unknown, else whether the
    // next file dialog should open there.
    BOOL GetFirstBrowseFolder(LPSTR buffer);
    void ClearFirstBrowse();
    LPCSTR GetUserDataFolder() const { return m_szUserDataFolder; }
    // Reads DSO.dat of the program's folder (defaults for what is missing).
    void LoadShrinkOptions();

    // Registry values of the drives (first character of a text value).
    int ReadDefaultDriveLetter(int current);
    int ReadDefaultSrc(int current);
    void WriteDefaultDriveLetter(int drive);
    void WriteDefaultSrc(int drive);

    HINSTANCE m_hResources;
    int m_nTargetDrive;
    int m_nSourceDrive;
    BOOL m_bFirstBrowse;
    char m_szMyDocuments[MAX_PATH];
    char m_szUserDataFolder[MAX_PATH];
    BOOL m_bVideoStarted;
    char m_szTempFolder[MAX_PATH];
    CMainFrame* m_pFrame;
    ShrinkOptions m_shrink;
    // Single-instance search: retries after the first look and the pause
    // between them.
    int m_nInstanceRetries;
    DWORD m_dwInstancePauseMs;

protected:
    // Runs the window the command line chose; the drives come back.
    void RunWindow(int mode);

    HANDLE m_hGlobalMutex;
    HANDLE m_hInstanceMutex;
    BOOL m_bComReady;
    BOOL m_bPrefsLoaded;
    BOOL m_bDrivesRead;
    CString m_strTitle;
    CString m_strHelpFile;
    CString m_strProfile;

    DECLARE_MESSAGE_MAP()
};

CReplikonApp* ReplikonGetApp();
