// The application object, its start-up, profile and message boxes.

#include "afx/CWinApp.h"
#include "afx/CDocTemplate.h"
#include "AfxState.h"
#include <stdio.h>
#include <stdlib.h>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

// The standard commands every application answers: File > Exit and the
// help commands (which end in WinHelp, so a program that shows its help its
// own way replaces only that).
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelpIndex)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr),
      m_hInstance(nullptr), m_hPrevInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pDocManager(nullptr), m_bHelpMode(FALSE), m_nMaxMRU(0), m_bShellOpen(FALSE), m_bOleInit(FALSE) {
    // Names are kept as _strdup copies because the destructor passes them to free. Code that
    // replaces one must store a string from the same allocator.
    if (lpszAppName != nullptr) m_pszAppName = _strdup(lpszAppName);
    // AfxWinMain finds the application through this pointer, so the object must be constructed
    // before it runs, which a global object is.
    AfxGetModuleState()->pApp = this;
    AfxGetThreadState()->pThread = this;
    m_nThreadID = ::GetCurrentThreadId();
    // The application is normally a global object, so it must not be deleted when its thread ends.
    m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
    delete m_pDocManager;
    m_pDocManager = nullptr;
    free((void*)m_pszAppName);
    free((void*)m_pszExeName);
    free((void*)m_pszHelpFilePath);
    free((void*)m_pszProfileName);
    if (AfxGetModuleState()->pApp == this) AfxGetModuleState()->pApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

// After WM_QUIT, wParam of the last message is the code given to PostQuitMessage. The recent files
// are saved only if LoadStdProfileSettings set a maximum above zero.
int CWinApp::ExitInstance() {
    if (m_nMaxMRU > 0) SaveStdProfileSettings();
    return (int)m_msgCur.wParam;
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (m_pszHelpFilePath != nullptr) ::WinHelp(m_pMainWnd->GetSafeHwnd(), m_pszHelpFilePath, nCmd, dwData);
}

void CWinApp::OnHelp() { WinHelp(0, HELP_FINDER); }
void CWinApp::OnHelpFinder() { WinHelp(0, HELP_FINDER); }
void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }

namespace {
// The window a message box of this thread should be owned by: the last
// active popup of the main window, or none.
HWND MessageBoxOwner() {
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWnd = pMainWnd->GetSafeHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
    // Owning the box by the last active popup puts it above an open dialog and blocks that dialog
    // while it is up. A disabled popup is passed over for the main window.
    HWND hPopup = ::GetLastActivePopup(hWnd);
    return (hPopup != nullptr && ::IsWindowEnabled(hPopup)) ? hPopup : hWnd;
}

int ShowMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    HWND hWndOwner = MessageBoxOwner();
    LPCTSTR lpszCaption = AfxGetAppName();
    // A hook may answer in place of the user. 0 means that it did not, since no button of a
    // message box returns 0.
    int nAnswer = AfxCallMessageBoxHook(hWndOwner, lpszPrompt, lpszCaption, nType, nIDPrompt);
    if (nAnswer != 0) return nAnswer;
    // A worker's box must not be owned by a window of another thread that
    // is not enabled for input; the system handles the cross-thread owner.
    return ::MessageBox(hWndOwner, lpszPrompt, lpszCaption, nType);
}
}  // namespace

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    return ShowMessageBox(lpszPrompt, nType, nIDPrompt);
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ShowMessageBox(lpszText, nType, nIDHelp);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // (UINT)-1 means that no help ID was given; the prompt's own ID then serves.
    if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) return pApp->DoMessageBox(strPrompt, nType, nIDHelp);
    return ShowMessageBox(strPrompt, nType, nIDHelp);
}

// Wait cursors nest and are counted per thread: a positive nCode starts one, a negative one ends
// one, and 0 shows the wait cursor again while the count is above zero. Only the first start saves
// the old cursor and only the last end restores it. Calls with 1, 1, -1, -1 take the count through
// 1, 2, 1, 0, and the old cursor returns at the last. An end without a start changes nothing.
void CWinApp::DoWaitCursor(int nCode) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    HCURSOR hcurWait = ::LoadCursor(nullptr, IDC_WAIT);
    if (nCode > 0) {
        if (pState->nWaitCursorCount++ == 0) pState->hcurWaitRestore = ::SetCursor(hcurWait);
        else ::SetCursor(hcurWait);
    } else if (nCode < 0) {
        if (pState->nWaitCursorCount > 0 && --pState->nWaitCursorCount == 0) {
            ::SetCursor(pState->hcurWaitRestore != nullptr ? pState->hcurWaitRestore
                                                            : ::LoadCursor(nullptr, IDC_ARROW));
        }
    } else if (pState->nWaitCursorCount > 0) {
        ::SetCursor(hcurWait);
    }
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    // Read as text so that negative values come back whole.
    TCHAR szValue[32];
    DWORD n = ::GetPrivateProfileString(lpszSection, lpszEntry, "", szValue, _countof(szValue), m_pszProfileName);
    // A missing or empty entry gives nDefault, as does text that does not begin with a number.
    // "12abc" gives 12, and "-5" gives -5 once the caller casts the result back to int.
    if (n == 0) return (UINT)nDefault;
    char* pEnd = nullptr;
    long lValue = strtol(szValue, &pEnd, 10);
    return pEnd == szValue ? (UINT)nDefault : (UINT)lValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    TCHAR szValue[16];
    wsprintf(szValue, "%d", nValue);
    return ::WritePrivateProfileString(lpszSection, lpszEntry, szValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    if (lpszDefault == nullptr) lpszDefault = "";
    std::vector<TCHAR> buf(256);
    for (;;) {
        DWORD n = ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, buf.data(), (DWORD)buf.size(),
                                            m_pszProfileName);
        // A cut value comes back with n equal to the size minus 1, or minus 2 when the section or
        // entry name is null and the result is a list of strings. So with 256 an n up to 253 is
        // taken as complete, and 254 or 255 is read again with 512.
        if (n < buf.size() - 2) return CString(buf.data(), (int)n);
        buf.resize(buf.size() * 2);
    }
}

// A null lpszValue deletes the entry, and a null lpszEntry deletes the whole section.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// On TRUE the caller owns *ppData and must free it with delete[]. On FALSE the outputs are null
// and zero. A missing entry and an empty block look the same: both read as an empty string and
// give FALSE.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    *ppData = nullptr;
    *pBytes = 0;
    CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
    int nLen = str.GetLength();
    if (nLen == 0 || nLen % 2 != 0) return FALSE;
    // Two letters 'A'..'P' per byte, high nibble first.
    UINT nBytes = (UINT)nLen / 2;
    LPBYTE pData = new BYTE[nBytes];
    for (UINT i = 0; i < nBytes; i++) {
        // "EP" gives hi 4 and lo 15, so the byte is (4 << 4) | 15 = 0x4F. One letter outside 'A'
        // to 'P' rejects the whole value.
        int hi = str[(int)(2 * i)] - 'A', lo = str[(int)(2 * i + 1)] - 'A';
        if (hi < 0 || hi > 15 || lo < 0 || lo > 15) {
            delete[] pData;
            return FALSE;
        }
        pData[i] = (BYTE)((hi << 4) | lo);
    }
    *ppData = pData;
    *pBytes = nBytes;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    CString str;
    // 0x4F is written as 'E' (4) and 'P' (15), the form GetProfileBinary reads. The loop writes no
    // terminator, so ReleaseBuffer is given the exact length.
    LPTSTR p = str.GetBuffer((int)nBytes * 2);
    for (UINT i = 0; i < nBytes; i++) {
        p[2 * i] = (TCHAR)('A' + (pData[i] >> 4));
        p[2 * i + 1] = (TCHAR)('A' + (pData[i] & 15));
    }
    str.ReleaseBuffer((int)nBytes * 2);
    return WriteProfileString(lpszSection, lpszEntry, str);
}

namespace {
const char szRecentSection[] = "Recent File List";
}

// Reads File1 up to the maximum and skips empty entries, so the list has no gaps: with only File1
// and File3 set it holds two names, and the next save writes them as File1 and File2.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_nMaxMRU = nMaxMRU;
    m_astrRecentFiles.RemoveAll();
    for (UINT i = 0; i < nMaxMRU; i++) {
        TCHAR szEntry[16];
        wsprintf(szEntry, "File%u", i + 1);
        CString str = GetProfileString(szRecentSection, szEntry, nullptr);
        if (!str.IsEmpty()) m_astrRecentFiles.Add(str);
    }
}

// Goes through all m_nMaxMRU entries. Those past the end of the list get null, which deletes what
// an earlier, longer list left there.
void CWinApp::SaveStdProfileSettings() {
    for (UINT i = 0; i < m_nMaxMRU; i++) {
        TCHAR szEntry[16];
        wsprintf(szEntry, "File%u", i + 1);
        WriteProfileString(szRecentSection, szEntry,
                           i < (UINT)m_astrRecentFiles.GetSize() ? (LPCTSTR)m_astrRecentFiles[i] : nullptr);
    }
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_nMaxMRU == 0 || lpszPathName == nullptr || *lpszPathName == 0) return;
    // A name already in the list moves to the front instead of appearing twice; case is ignored,
    // as in Windows file names. With a maximum of 4, a fifth name pushes out the last one.
    for (INT_PTR i = 0; i < m_astrRecentFiles.GetSize(); i++) {
        if (m_astrRecentFiles[i].CompareNoCase(lpszPathName) == 0) {
            m_astrRecentFiles.RemoveAt(i);
            break;
        }
    }
    m_astrRecentFiles.InsertAt(0, lpszPathName);
    if (m_astrRecentFiles.GetSize() > (INT_PTR)m_nMaxMRU) m_astrRecentFiles.SetSize(m_nMaxMRU);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    for (int i = 1; i < __argc; i++) {
        LPCTSTR pszParam = __argv[i];
        BOOL bFlag = FALSE;
        BOOL bLast = (i + 1 == __argc);
        // Strips one switch character: "/p" arrives as "p" with bFlag TRUE, and "--p" as "-p". A
        // plain file name passes unchanged with bFlag FALSE.
        if (pszParam[0] == '-' || pszParam[0] == '/') {
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, bLast);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Command routing comes first so that a program's own ID_FILE_NEW handler is used; the
        // direct call serves programs where nothing handles it. Neither way reports a result, so
        // success is judged by whether a main window exists.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // The manager is made with the first template. A program without documents has none, so the
    // methods below must cope with null.
    if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// pos must be non-null and come from GetFirstDocTemplatePosition. That gives null when there is no
// manager, so a valid pos implies that m_pDocManager is set.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const { return m_pDocManager->GetNextDocTemplate(pos); }

BOOL CWinApp::SaveAllModified() { return m_pDocManager != nullptr ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager != nullptr) m_pDocManager->CloseAllDocuments(bEndSession);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew() {
    if (m_pDocManager != nullptr) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager != nullptr) m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit() {
    // WM_CLOSE rather than a direct destroy lets the main window ask about unsaved work and refuse
    // to close.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::RegisterShellFileTypes(BOOL) {
    TCHAR szExe[MAX_PATH];
    ::GetModuleFileName(m_hInstance, szExe, MAX_PATH);
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString strTypeId, strTypeName, strExt;
        // pos has already moved on, so continue takes the next template. One without a type ID has
        // no key to register under.
        if (!pTemplate->GetDocString(strTypeId, CDocTemplate::regFileTypeId) || strTypeId.IsEmpty()) continue;
        pTemplate->GetDocString(strTypeName, CDocTemplate::regFileTypeName);
        pTemplate->GetDocString(strExt, CDocTemplate::filterExt);
        CString strCommand;
        // %%1 leaves a literal %1, which the shell replaces with the file name. The quotes keep
        // paths with spaces in one piece, as in "C:\My Apps\Draw.exe" "%1".
        strCommand.Format("\"%s\" \"%%1\"", szExe);
        CString strKey = strTypeId + "\\shell\\open\\command";
        ::RegSetValue(HKEY_CLASSES_ROOT, strTypeId, REG_SZ, strTypeName, (DWORD)strTypeName.GetLength());
        ::RegSetValue(HKEY_CLASSES_ROOT, strKey, REG_SZ, strCommand, (DWORD)strCommand.GetLength());
        if (!strExt.IsEmpty() && strExt[0] == '.')
            ::RegSetValue(HKEY_CLASSES_ROOT, strExt, REG_SZ, strTypeId, (DWORD)strTypeId.GetLength());
    }
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    LPCTSTR lpszName = MAKEINTRESOURCE(nIDResource);
    return ::LoadCursor(AfxFindResourceHandle(lpszName, RT_GROUP_CURSOR), lpszName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    LPCTSTR lpszName = MAKEINTRESOURCE(nIDResource);
    return ::LoadIcon(AfxFindResourceHandle(lpszName, RT_GROUP_ICON), lpszName);
}

CWinApp* AFXAPI AfxGetApp() { return AfxGetModuleState()->pApp; }

// The thread's own window comes first; a thread without one falls back on the application's main
// window. The result can be null, for example before any window is created.
CWnd* AFXAPI AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    CWnd* pWnd = pThread != nullptr ? pThread->GetMainWnd() : nullptr;
    if (pWnd == nullptr && AfxGetApp() != nullptr) pWnd = AfxGetApp()->m_pMainWnd;
    return pWnd;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    return pState->hInstance != nullptr ? pState->hInstance : ::GetModuleHandle(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    return pState->hResource != nullptr ? pState->hResource : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { AfxGetModuleState()->hResource = hInstResource; }

LPCTSTR AFXAPI AfxGetAppName() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pszAppName != nullptr) return pApp->m_pszAppName;
    static TCHAR szExe[MAX_PATH];
    // Worked out on first use and kept: "C:\Tools\Draw.exe" becomes "Draw". Callers get the shared
    // static buffer and must not free it.
    if (szExe[0] == 0) {
        TCHAR szPath[MAX_PATH];
        ::GetModuleFileName(nullptr, szPath, MAX_PATH);
        LPTSTR pName = strrchr(szPath, '\\');
        lstrcpyn(szExe, pName ? pName + 1 : szPath, MAX_PATH);
        LPTSTR pDot = strrchr(szExe, '.');
        if (pDot != nullptr) *pDot = 0;
    }
    return szExe;
}

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    pState->hInstance = hInstance;
    // A resource module chosen earlier through AfxSetResourceHandle is kept.
    if (pState->hResource == nullptr) pState->hResource = hInstance;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return TRUE;
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    // Default names: the exe's name, its title string, a help file and an
    // INI file named after it.
    TCHAR szPath[MAX_PATH];
    ::GetModuleFileName(hInstance, szPath, MAX_PATH);
    CString strPath = szPath;
    int nDot = strPath.ReverseFind('.');
    // Cuts the extension only if the last dot follows the last backslash. In C:\v1.2\Draw the dot
    // belongs to the folder, so nothing is cut.
    if (nDot > strPath.ReverseFind('\\')) strPath = strPath.Left(nDot);
    CString strExe = strPath.Mid(strPath.ReverseFind('\\') + 1);
    // Names that are already set are kept. For C:\Tools\Draw.exe the defaults are Draw as
    // m_pszExeName, C:\Tools\Draw.HLP as help file and Draw.INI as profile. The last has no path,
    // so the private profile functions place it in the Windows directory.
    if (pApp->m_pszExeName == nullptr) pApp->m_pszExeName = _strdup(strExe);
    if (pApp->m_pszAppName == nullptr) {
        CString strTitle;
        if (!strTitle.LoadString(AFX_IDS_APP_TITLE)) strTitle = strExe;
        pApp->m_pszAppName = _strdup(strTitle);
    }
    if (pApp->m_pszHelpFilePath == nullptr) pApp->m_pszHelpFilePath = _strdup(strPath + ".HLP");
    if (pApp->m_pszProfileName == nullptr) pApp->m_pszProfileName = _strdup(strExe + ".INI");
    return TRUE;
}

// m_bOleInit records the one OLE count that AfxOleInit kept. Clearing it stops a second call from
// releasing that count twice.
void AFXAPI AfxWinTerm() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_bOleInit) {
        ::OleUninitialize();
        pApp->m_bOleInit = FALSE;
    }
    AfxDeleteTempObjects();
}

// When InitInstance returns FALSE the message loop is skipped, but the main window is still
// destroyed and ExitInstance supplies the exit code. The result stays -1 if there is no
// application object, InitApplication fails or a CException gets this far; the exception is
// deleted here and AfxWinTerm still runs.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    int nReturnCode = -1;
    if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return nReturnCode;
    try {
        if (!pApp->InitApplication()) {
            AfxWinTerm();
            return nReturnCode;
        }
        if (!pApp->InitInstance()) {
            if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    } catch (CException* e) {
        e->Delete();
    }
    AfxWinTerm();
    return nReturnCode;
}

BOOL AFXAPI AfxOleInit() {
    HRESULT hr = ::OleInitialize(nullptr);
    if (FAILED(hr)) return FALSE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && !pApp->m_bOleInit) pApp->m_bOleInit = TRUE;
    else ::OleUninitialize();  // already initialised by the program: keep one count
    return TRUE;
}

void AFXAPI AfxEnableControlContainer() {}

// The program's entry point: a program defines its CWinApp object and
// links; this is pulled in with CWinApp.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
