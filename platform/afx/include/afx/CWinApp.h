#pragma once
// The application object.  A program defines one global object of a class
// derived from CWinApp; the library's entry point calls its InitInstance
// and, when that succeeds, Run.

#include "afx/CWinThread.h"
#include "afx/CCommandLineInfo.h"
#include "afx/CArray.h"

class CDocTemplate;
class CDocManager;
class CDocument;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Start-up data.  The four names are heap strings (malloc) that the
    // object frees when it ends; a program replaces one by freeing it and
    // storing its own _strdup copy.
    LPCTSTR m_pszAppName;       // defaults to AFX_IDS_APP_TITLE, else the exe name
    LPCTSTR m_pszExeName;       // the exe's name without extension
    LPCTSTR m_pszHelpFilePath;  // the exe's path with ".HLP"
    LPCTSTR m_pszProfileName;   // INI file of the profile functions: the exe's name with ".INI"
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    CDocManager* m_pDocManager;
    BOOL m_bHelpMode;

    BOOL InitInstance() override;
    int ExitInstance() override;
    virtual BOOL InitApplication();
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    virtual BOOL SaveAllModified();
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Wait cursor: nCode 1 shows it, -1 removes one level, 0 restores it.
    virtual void DoWaitCursor(int nCode);
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }

    // Profile values in the INI file m_pszProfileName (the file name alone
    // means the Windows folder, as the system's profile functions do).
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // Reads the recent-file list (up to nMaxMRU names) from the profile.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    CStringArray m_astrRecentFiles;
    UINT m_nMaxMRU;

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    void CloseAllDocuments(BOOL bEndSession);

    // Kept for the start-up sequence of older programs; they change nothing.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }
    void EnableShellOpen() { m_bShellOpen = TRUE; }
    // Registers each template's file type (HKEY_CLASSES_ROOT: extension,
    // type name and the open command of this program).
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void SetDialogBkColor(COLORREF = RGB(192, 192, 192), COLORREF = RGB(0, 0, 0)) {}

    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg void OnHelp();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpIndex();

    BOOL m_bShellOpen;
    BOOL m_bOleInit;

    DECLARE_MESSAGE_MAP()
};

// The application object, or null before it is constructed.
CWinApp* AFXAPI AfxGetApp();
// The calling thread's main window, else the application's.
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
// The module strings, dialogs, menus and bitmaps are loaded from.
HINSTANCE AFXAPI AfxGetResourceHandle();
// The module that holds a resource: the resource module, then the
// extension libraries, then the program.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
LPCTSTR AFXAPI AfxGetAppName();
// Message boxes through the application (and the test seam); the owner is
// the active popup of the main window; the caption the application's name.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// The library's start-up: called by WinMain.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
// OLE start-up on the calling thread (released when the application ends).
BOOL AFXAPI AfxOleInit();
void AFXAPI AfxEnableControlContainer();
