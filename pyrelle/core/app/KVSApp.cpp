/*
 * Carries the application object from start to exit. InitInstance sets up COM, the environment,
 * the single-instance check, the device list and the main window in that order, since later steps
 * use what earlier ones leave in the members. The command line may then preset the project and the
 * recorder, and the menu handlers read and change the same members to start new projects.
 * ExitInstance undoes it all, also after a start that failed halfway, and m_bInstanceConfirmed
 * decides there whether settings are written and folders removed.
 */
#include "KVSApp.h"
#include "AppFolders.h"
#include "ProjectParts.h"
#include "AudioDVDConfig.h"
#include "BrowseDialogs.h"
#include "DiscReadyChecks.h"
#include "FolderHelpers.h"
#include "HelpViewer.h"
#include "KVSCommandLineInfo.h"
#include "KVSDoc.h"
#include "KVSView.h"
#include "MainFrm.h"
#include "PreferenceConfig.h"
#include "ProfileKeyCache.h"
#include "SingleInstance.h"
#include "SourceCheck.h"
#include "UIConfig.h"
#include "AboutPanel.h"
#include "Q32VIDEO.h"
#include "q32AudCvt.h"
#include "q32Cfg.h"
#include "q32Comm.h"

#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Gives the class the run-time type that DYNAMIC_DOWNCAST in KVSGetApp needs.
IMPLEMENT_DYNAMIC(CKVSApp, CWinApp)

BEGIN_MESSAGE_MAP(CKVSApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(32771, OnProjectChooser)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(32792, OnFindFiles)
    ON_COMMAND(32841, OnEngineAbout)
    ON_COMMAND(32858, OnConvertAudio)
    ON_COMMAND(32859, OnRipAudio)
    ON_COMMAND_RANGE(32795, 32797, OnWebLink)
    ON_COMMAND_RANGE(32799, 32800, OnWebLink)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateNotRestricted)
    ON_UPDATE_COMMAND_UI(32771, OnUpdateNotRestricted)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateNotRestricted)
    ON_UPDATE_COMMAND_UI_RANGE(32795, 32797, OnUpdateNotRestricted)
    ON_UPDATE_COMMAND_UI(32792, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(32841, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(32858, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(32859, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI_RANGE(32799, 32800, OnUpdateAlways)
END_MESSAGE_MAP()

namespace {

// The application's names are heap strings the application object frees:
// a name is replaced by a copy of its own.
void replaceName(LPCTSTR& name, const char* value)
{
    // The old name goes first, so value must not point into it. MFC releases these names with
    // free(), which is why the copy comes from _strdup.
    free((void*)name);
    name = _strdup(value);
}

const char kConvertFolder[] = "Talix CD-Wav file";
const UINT kFileNotFound = 61248;  // "The file %1 cannot be found."

BOOL isFolder(const char* path)
{
    // The failure value has all bits set, the folder bit among them, so it must be ruled out
    // before that bit is tested.
    DWORD attrs = GetFileAttributesA(path);
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CKVSApp* KVSGetApp()
{
    return DYNAMIC_DOWNCAST(CKVSApp, AfxGetApp());
}

// m_nRecorder starts at -1, not at 0, because RefreshDevices leaves a 0 alone but replaces a
// negative number. m_bWorkFolderExisted starts as TRUE so that the working folder counts as the
// user's until InitAppEnvironment has looked.
CKVSApp::CKVSApp()
    : m_cfAudioTracks(0), m_cfLayoutItems(0), m_bVideoReady(FALSE), m_bAudioCvtReady(FALSE), m_nRecorder(-1),
      m_nPresetStart(0), m_bSkipChooser(FALSE), m_bLauncherOpen(FALSE), m_bJobDone(FALSE), m_bRestricted(FALSE),
      m_bPcmDecoding(TRUE), m_nAudioFormat(0), m_bGetActualSpeed(FALSE), m_bFirstFileDialog(TRUE), m_szMyDocuments{},
      m_bExistingDisc(FALSE), m_nProjectFamily(0), m_nDefaultSpeed(0), m_nDiscKind(0), m_hResources(nullptr),
      m_hPreviewWnd(nullptr), m_previewInfo{}, m_bPreviewPlaying(FALSE), m_bPreviewPaused(FALSE), m_nPausePos(0), m_hSplashWnd(nullptr), m_bUseAppData(FALSE), m_szProfilePath{}, m_szProfileFolder{},
      m_dwDriveSearchWritten(0), m_appInfo{}, m_nInstanceRetries(3), m_dwInstancePauseMs(1000),
      m_hGlobalMutex(nullptr), m_hOwnedMutex(nullptr), m_bWorkFolderExisted(TRUE), m_bInstanceConfirmed(FALSE),
      m_bComReady(FALSE)
{
}

CKVSApp::~CKVSApp() {}

// Looks for /n or /N and cuts it out of the string in place, so cmdLine must be writable. Other
// switches are skipped up to the next space: in "/a /n x" the scan passes /a, removes /n and
// leaves "/a  x", while the /n in "/a/n" is not seen.
BOOL CKVSApp::ScanSplashSwitch(char* cmdLine)
{
    if (!cmdLine)
        return FALSE;
    char* p = cmdLine;
    while (*p) {
        if (*p == ' ') {
            ++p;
        } else if (*p == '/' || *p == '-') {
            if (*p == '/' && (p[1] == 'n' || p[1] == 'N')) {
                // The ranges overlap, hence memmove; the + 1 takes the terminating zero along.
                memmove(p, p + 2, strlen(p + 2) + 1);
                return TRUE;
            }
            while (*p && *p != ' ')
                ++p;
        } else {
            ++p;
        }
    }
    return FALSE;
}

void CKVSApp::DestroySplash()
{
    if (m_hSplashWnd) {
        ::DestroyWindow(m_hSplashWnd);
        m_hSplashWnd = nullptr;
    }
}

// Serves every exit and not just failed starts, as ExitInstance calls it last. When InitInstance
// returns FALSE, MFC still calls ExitInstance, so this runs twice; each handle is cleared once
// closed to make the second call do nothing.
void CKVSApp::EndFailedStart()
{
    if (m_hGlobalMutex) {
        CloseHandle(m_hGlobalMutex);
        m_hGlobalMutex = nullptr;
    }
    if (m_hOwnedMutex) {
        // Closing the handle alone would not give up ownership, so the mutex is released first.
        ReleaseMutex(m_hOwnedMutex);
        CloseHandle(m_hOwnedMutex);
        m_hOwnedMutex = nullptr;
    }
    DestroySplash();
}

BOOL CKVSApp::InitInstance()
{
    if (!AfxOleInit()) {
        EndFailedStart();
        return FALSE;
    }
    AfxEnableControlContainer();
    // AfxOleInit has already started COM on this thread, so this normally returns S_FALSE. That
    // counts as success and needs its own CoUninitialize, which m_bComReady keeps track of.
    m_bComReady = SUCCEEDED(CoInitialize(nullptr));
    qlcGetAppInfo(m_hInstance, m_appInfo, sizeof(m_appInfo));

    CKVSCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    m_hGlobalMutex = gfnCreateGlobalMutex(KVS_MAIN_WND_CLASS);
    Enable3dControls();
    LoadStdProfileSettings(4);

    // Comes before the instance check because the message there needs the resource library and the
    // application's name.
    if (!InitAppEnvironment()) {
        EndFailedStart();
        return FALSE;
    }
    if (cmdInfo.m_bHide)
        m_nCmdShow = SW_HIDE;

    if (gfnIsAlreadyRunning(KVS_MAIN_WND_CLASS, &m_hOwnedMutex)) {
        // The user sees a message only when the running copy could not be brought to the front.
        if (!gfnActivateRunningInstance(KVS_MAIN_WND_CLASS, m_nInstanceRetries, m_dwInstancePauseMs)) {
            CString message;
            AfxFormatString1(message, 61252, m_pszAppName);
            AfxMessageBox(message, MB_OK | MB_ICONSTOP);
        }
        EndFailedStart();
        return FALSE;
    }
    // From here on ExitInstance may write settings and clean folders. Before this point another
    // copy may be using them.
    m_bInstanceConfirmed = TRUE;

    // The splash appears only for a plain start. When a project type is given, the scan does not
    // run at all and a /n stays in the command line.
    if (cmdInfo.m_nType == -1 && !ScanSplashSwitch(m_lpCmdLine)) {
        RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        m_hSplashWnd = qlcDispLogo(m_hInstance, &screen);
    }

    // Has to run before ApplyCommandLine, which looks up a recorder's address among the devices
    // found here.
    RefreshDevices();

    AddDocTemplate(new CSingleDocTemplate(101, RUNTIME_CLASS(CKVSDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CKVSView)));
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    // The presets must be in place before ProcessShellCommand, which may open a new document
    // through OnFileNew, where m_nPresetStart is read.
    if (!ApplyCommandLine(&cmdInfo) || !ProcessShellCommand(cmdInfo)) {
        EndFailedStart();
        return FALSE;
    }

    CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, m_pMainWnd);
    if (cmdInfo.m_bHide) {
        if (frame)
            frame->RestoreWindowLayout(0);
    } else if (m_pMainWnd) {
        if (frame)
            frame->RestoreWindowLayout(m_nCmdShow);
        else
            m_pMainWnd->ShowWindow(m_nCmdShow);
        HWND main = m_pMainWnd->GetSafeHwnd();
        ::SetFocus(main);
        ::SetForegroundWindow(main);
        ::UpdateWindow(main);
    }
    // The splash stays up until the main window has been shown and drawn.
    DestroySplash();
    return TRUE;
}

BOOL CKVSApp::InitAppEnvironment()
{
    // 1. Profile folder.
    char exeFolder[MAX_PATH];
    char modulePath[MAX_PATH];
    GetModuleFileNameA(m_hInstance, modulePath, MAX_PATH);
    if (!gfnGetModuleFolder(m_hInstance, exeFolder))
        exeFolder[0] = 0;
    gfnSetupUserDataFolder(m_hInstance, m_szProfileFolder, &m_bUseAppData);

    // 2. Profile file: the program's name with ".INI".
    char exeName[MAX_PATH];
    // "C:\App\Prog.exe" becomes "Prog.exe", then "Prog", and with the profile folder in front
    // "Prog.INI". The folder must end in a backslash, as none is added.
    const char* base = strrchr(modulePath, '\\');
    lstrcpynA(exeName, base ? base + 1 : modulePath, MAX_PATH);
    if (char* dot = strrchr(exeName, '.'))
        *dot = 0;
    snprintf(m_szProfilePath, MAX_PATH, "%s%s.INI", m_szProfileFolder, exeName);
    m_strProfile = m_szProfilePath;
    replaceName(m_pszProfileName, m_strProfile);

    // 3. The resource library, from the program's own folder only.
    m_hResources = gfnLoadProgramLibrary(m_hInstance, KVS_RESOURCE_DLL);
    if (!m_hResources) {
        // The text is fixed here because the message strings would come from the library that has
        // just failed to load.
        AfxMessageBox("Load PyrelleRes.dll fail!", MB_OK);
        return FALSE;
    }
    AfxSetResourceHandle(m_hResources);

    // 4. Restricted build.
    char controlKey[MAX_PATH];
    if (qlcGetVERSIONINFO(m_hInstance, "ControlKey", controlKey, 1, 1) && controlKey[0] == '1') {
        // Any nonzero m_nPresetStart keeps the project chooser closed. A project type on the
        // command line later changes the 2 to 1, which has the same effect there.
        m_bRestricted = TRUE;
        m_nPresetStart = 2;
    }

    // 5 to 7.
    m_cfAudioTracks = RegisterClipboardFormatA("Talix Pyrelle Audio Data");
    m_cfLayoutItems = RegisterClipboardFormatA("Talix Pyrelle Data Disc");
    // Only a candidate: RefreshDevices keeps it if such a drive exists and otherwise picks a
    // recorder by its capabilities.
    m_nRecorder = ReadDefaultDriveLetter();
    m_nDefaultSpeed = 8;
    m_nProjectFamily = 0;
    m_bExistingDisc = FALSE;
    m_nDiscKind = 0;

    // 8. Help file beside the program.
    m_strHelpFile = exeFolder;
    m_strHelpFile += "Ignita.chm";
    replaceName(m_pszHelpFilePath, m_strHelpFile);

    // 9. Application name.
    char title[MAX_PATH];
    // If neither source gives a title, the name MFC set at start stays. The name must be settled
    // before the settings below are loaded, because it is passed to each Load call.
    if (m_bRestricted) {
        if (LoadStringA(m_hResources, 103, title, MAX_PATH) > 0) {
            m_strTitle = title;
            replaceName(m_pszAppName, m_strTitle);
        }
    } else if (qlcGetProductName(m_hInstance, title, 3, 0)) {
        m_strTitle = title;
        replaceName(m_pszAppName, m_strTitle);
    }

    // 10 to 12.
    gfnGetMyDocumentsFolder(m_szMyDocuments);
    // The lambdas capture nothing, so they can serve as plain callbacks and reach the object
    // through KVSGetApp.
    gfnSetInitialFolderSource([](char* folder) { return KVSGetApp()->GetInitialOpenFolder(folder); },
                              [] { KVSGetApp()->ClearInitialOpenFolder(); });
    gfnSetSourceProblemPrompt(&gfnAskSourceProblem);
    {
        // The settings ask for many values their files do not hold.
        CProfileKeyCache keys;
        theUIConfig.Load(m_pszAppName);
        thePreferenceConfig.Load(m_pszAppName);
        theAudioDVDConfig.Load(m_pszAppName);
    }
    ReadGetActualSpeed();

    CString workFolder;
    gfnGetWorkingFolder(&workFolder);
    // Must be noted before anything in this run can create the folder, since CleanupOnExit deletes
    // the whole tree when this is FALSE.
    m_bWorkFolderExisted = isFolder(workFolder);
    // The name is appended without a separator, so the working folder's path has to end in a
    // backslash.
    m_convertFolder.Remember(workFolder + kConvertFolder);
    return TRUE;
}

// Without a project type there is nothing to apply, and that is a success. An unknown type returns
// FALSE and ends the start.
BOOL CKVSApp::ApplyCommandLine(CKVSCommandLineInfo* info)
{
    if (!info || info->m_nType == -1)
        return TRUE;
    const CKVSCommandLineInfo::ProjectType* type = CKVSCommandLineInfo::FindType(info->m_nType);
    if (!type)
        return FALSE;
    m_nProjectFamily = type->family;
    m_nDiscKind = type->discKind;
    m_bExistingDisc = type->existingDisc;
    m_bSkipChooser = TRUE;
    int n1, n2, n3;
    if (info->GetNumbers(&n1, &n2, &n3))
        m_nRecorder = FindRecorderByAddress(n1, n2, n3);
    // Makes OnFileNew and OnProjectChooser go straight to a new project of the preset kind.
    m_nPresetStart = 1;
    return TRUE;
}

// TRUE means that a file dialog should open in the documents folder. This holds until
// ClearInitialOpenFolder is called, and never when that folder is unknown. The copy has no length
// limit, so out must be as large as m_szMyDocuments; a null out only asks for the state.
BOOL CKVSApp::GetInitialOpenFolder(char* out)
{
    if (out) {
        lstrcpyA(out, m_szMyDocuments);
        if (!out[0])
            return FALSE;
    }
    return m_bFirstFileDialog;
}

void CKVSApp::ClearInitialOpenFolder()
{
    m_bFirstFileDialog = FALSE;
}

// Starts the library on first use. Whether it came up is kept in m_bVideoReady, so a failed
// attempt is repeated on the next call, and CleanupOnExit shuts down only what was started.
BOOL CKVSApp::InitVideoLibrary()
{
    if (m_bVideoReady)
        return TRUE;
    CWaitCursor wait;
    BYTE record[UVIDEO_INIT_SIZE] = {};
    *(DWORD*)record = UVIDEO_INIT_SIZE;
    *(DWORD*)(record + 4) = 160;
    *(DWORD*)(record + UVIDEO_INIT_FLAGS_OFFSET) = 0xa200;
    char temp[MAX_PATH];
    const int len = gfnGetWorkTempPath(MAX_PATH, temp);
    char* folder = (char*)record + UVIDEO_INIT_FOLDER_OFFSET;
    // snprintf returns the length the full path needs, so a result below the space left proves
    // that it was not cut short. Only then is the folder created. Without a temporary path the
    // field stays empty, because the record was zeroed.
    if (len > 0 &&
        snprintf(folder, UVIDEO_INIT_SIZE - UVIDEO_INIT_FOLDER_OFFSET, "%sIgnita\\", temp) <
            UVIDEO_INIT_SIZE - UVIDEO_INIT_FOLDER_OFFSET &&
        !isFolder(folder))
        CreateDirectoryA(folder, nullptr);
    m_bVideoReady = uVideoInit2(record) != 0;
    return TRUE;
}

int CKVSApp::ExitInstance()
{
    StopPreview();
    CMainFrame::DestroyBurnProgressDlg();
    // A start whose recorder matched no drive (or none at all) leaves the
    // remembered recorder as it was.
    const BOOL rememberRecorder = IsKnownRecorder(m_nRecorder);
    ReleaseDevices();
    // Only a confirmed instance saves and cleans. An early end merely unloads the resource
    // library, if it got that far.
    if (m_bInstanceConfirmed) {
        WriteBackDriveSearch();
        CleanupOnExit(rememberRecorder);
    } else if (m_hResources) {
        // A start that ended early changes nothing a running copy uses.
        AfxSetResourceHandle(m_hInstance);
        FreeLibrary(m_hResources);
        m_hResources = nullptr;
    }
    if (m_bComReady) {
        CoUninitialize();
        m_bComReady = FALSE;
    }
    // The mutexes go last, so this copy still counts as running while it writes its settings and
    // removes its folders.
    EndFailedStart();
    return CWinApp::ExitInstance();
}

void CKVSApp::CleanupOnExit(BOOL rememberRecorder)
{
    // (1) Of the conversion folder and the working folder only what this
    // run made goes: either may have held the user's files before.
    CString workFolder;
    gfnGetWorkingFolder(&workFolder);
    // The conversion folder lies inside the working folder and must go first, or RemoveDirectoryA
    // below would find that folder not empty.
    m_convertFolder.Clean();
    if (isFolder(workFolder)) {
        if (!m_bWorkFolderExisted)
            gfnDeleteFolderTree(workFolder);
        else
            RemoveDirectoryA(workFolder);  // only when empty
    }
    // (2) to (6).
    if (m_bAudioCvtReady) {
        uacUnInit();
        m_bAudioCvtReady = FALSE;
    }
    if (m_bVideoReady) {
        uVideoExit();
        m_bVideoReady = FALSE;
    }
    thePreferenceConfig.Save();
    if (rememberRecorder)
        WriteDefaultDriveLetter(m_nRecorder);
    if (m_hResources) {
        // MFC must stop looking for resources in the library before it is unloaded.
        AfxSetResourceHandle(m_hInstance);
        FreeLibrary(m_hResources);
        m_hResources = nullptr;
    }
}

// Replaces MFC's help entry point and ignores the topic it is given: every request opens the same
// help file. A restricted build shows no help at all.
void CKVSApp::WinHelp(DWORD_PTR, UINT)
{
    if (m_bRestricted)
        return;
    char title[MAX_PATH] = {};
    AfxLoadString(61268, title, MAX_PATH);
    // Help that cannot open says so rather than doing nothing.
    if (!gfnShowHelpViewer(m_pszHelpFilePath, title)) {
        CString message;
        AfxFormatString1(message, kFileNotFound, m_pszHelpFilePath);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CKVSApp::OnFileNew()
{
    if (m_nPresetStart)
        m_bSkipChooser = TRUE;
    CWinApp::OnFileNew();
}

void CKVSApp::OnProjectChooser()
{
    if (m_nPresetStart) {
        // The old disc layout is let go before the new document is set up.
        if (CMainFrame* frame = CMainFrame::GetMainFrame())
            frame->ReleaseDiscLayout();
        m_bSkipChooser = TRUE;
        CWinApp::OnFileNew();
        return;
    }
    // If the user cancels the question about unsaved changes, the current project stays as it is.
    if (!SaveAllModified())
        return;
    // The chooser opens with the current project's values and writes the user's choice back into
    // the same record. The members change only after OK.
    PROJECT_CHOICE choice = {m_nProjectFamily, m_nDiscKind, m_nRecorder, 1};
    if (gfnRunProjectChooser(&choice) != IDOK) {
        // Leaving the chooser ends the program.
        CloseAllDocuments(FALSE);
        return;
    }
    m_nProjectFamily = choice.nFamily;
    m_nDiscKind = choice.nDiscKind;
    m_nRecorder = choice.nRecorder;
    m_bExistingDisc = choice.nTask == 1;
    // The kind has just been chosen, so the new document must not ask for it again.
    m_bSkipChooser = TRUE;
    CWinApp::OnFileNew();
}

void CKVSApp::OnAppAbout()
{
    QLC_ABOUT_INFO* info = nullptr;
    void* extra = nullptr;
    if (!InitAboutDlgInfoEx(m_hInstance, &info, &extra))
        return;
    // Without a main window nothing is shown, but the information is still released below.
    if (m_pMainWnd)
        ShowAboutBox2(m_pMainWnd->GetSafeHwnd(), info, extra);
    DestoryAboutDlgInfoEx(info);
}

void CKVSApp::OnFindFiles()
{
    // The shell's "find" verb on a folder opens the search window there.
    ShellExecuteA(nullptr, "find", "C:\\", nullptr, nullptr, SW_SHOWDEFAULT);
}

namespace {
// Starts the conversion library on first use and makes sure the working folder exists. If that
// folder is created here, m_bWorkFolderExisted still says FALSE from the start, so it is deleted
// again on exit. When the library fails to start, the command does nothing and the next one tries
// again.
BOOL prepareAudioCvt(CKVSApp* app, CString* folder)
{
    if (!app->m_bAudioCvtReady) {
        if (!uacInit())
            return FALSE;
        app->m_bAudioCvtReady = TRUE;
    }
    gfnGetWorkingFolder(folder);
    if (!isFolder(*folder))
        CreateDirectoryA(*folder, nullptr);
    return TRUE;
}
}  // namespace

void CKVSApp::OnConvertAudio()
{
    CString folder;
    if (prepareAudioCvt(this, &folder))
        uacShowConvertDlg(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, folder);
}

void CKVSApp::OnRipAudio()
{
    CString folder;
    if (prepareAudioCvt(this, &folder))
        uacShowRipCDADlg(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, folder);
}

void CKVSApp::OnUpdateNotRestricted(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bRestricted);
}

// Keeps these commands enabled in a restricted build too, unlike those handled by
// OnUpdateNotRestricted.
void CKVSApp::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
