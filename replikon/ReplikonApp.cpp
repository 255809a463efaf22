/*
 * Runs the program from start to end without MFC's main message loop. InitInstance prepares the
 * folders, resource library, instance check, preferences, hidden frame and recorders in that
 * order, then RunWindow shows one modal window. ExitInstance undoes whatever was reached, guided
 * by handles and flags that start out null or FALSE. The drive pair is the main shared state: read
 * from the registry, repaired by InitDevices, lent to the window, taken back and written at exit.
 * The video library is started separately on demand and stopped at exit.
 */
#include "ReplikonApp.h"
#include "AppFolders.h"
#include "BrowseDialogs.h"
#include "CopyMainDlg.h"
#include "DiscToDiscDlg.h"
#include "DriveHelpers.h"
#include "HelpViewer.h"
#include "ImageToDiscDlg.h"
#include "MainFrm.h"
#include "PreferenceConfig.h"
#include "ProductRegistry.h"
#include "ReplikonCommandLineInfo.h"
#include "SingleInstance.h"
#include "WorkFolderHelpers.h"
#include "Q32VIDEO.h"
#include "q32Comm.h"

#include <kvs/TxDevMgr.h>

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

IMPLEMENT_DYNAMIC(CReplikonApp, CWinApp)

BEGIN_MESSAGE_MAP(CReplikonApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

// The start block of the video library.
#pragma pack(push, 1)
struct VIDEO_INIT_PARAMS {
    DWORD dwSize;
    DWORD dwValue;
    // These 64 bytes fill the gap from offset 8 up to the flags at 0x48.
    BYTE reserved1[0x48 - 8];
    DWORD dwFlags;
    BYTE reserved2[4];
    // 440 - 0x50 leaves 360 bytes, more than a MAX_PATH folder needs.
    char szTempFolder[440 - 0x50];
};
#pragma pack(pop)
// The block crosses into a library that reads it by offset, so a changed field or packing must
// stop the build.
static_assert(sizeof(VIDEO_INIT_PARAMS) == 440, "video start block size");
static_assert(offsetof(VIDEO_INIT_PARAMS, dwValue) == 0x04, "video start block value");
static_assert(offsetof(VIDEO_INIT_PARAMS, dwFlags) == 0x48, "video start block flags");
static_assert(offsetof(VIDEO_INIT_PARAMS, szTempFolder) == 0x50, "video start block folder");
static_assert(sizeof(VIDEO_INIT_PARAMS) == UVIDEO_INIT_SIZE && offsetof(VIDEO_INIT_PARAMS, dwFlags) ==
                  UVIDEO_INIT_FLAGS_OFFSET && offsetof(VIDEO_INIT_PARAMS, szTempFolder) == UVIDEO_INIT_FOLDER_OFFSET,
              "the video library's own layout");

// The application's names are heap strings the application object frees.
void replaceName(LPCTSTR& name, const char* value)
{
    // The old string is freed before the copy is made, so value must not point into name. Both
    // must come from the C heap, as MFC frees these names itself.
    free((void*)name);
    name = _strdup(value);
}

}  // namespace

CReplikonApp* ReplikonGetApp()
{
    // Null when the running application object is of another class; GetCustomPresetsPath relies on
    // that.
    return DYNAMIC_DOWNCAST(CReplikonApp, AfxGetApp());
}

CReplikonApp::CReplikonApp()
    : m_hResources(nullptr), m_nTargetDrive(255), m_nSourceDrive(0), m_bFirstBrowse(TRUE), m_szMyDocuments{},
      m_szUserDataFolder{}, m_bVideoStarted(FALSE), m_szTempFolder{}, m_pFrame(nullptr), m_shrink{},
      m_nInstanceRetries(3), m_dwInstancePauseMs(1000), m_hGlobalMutex(nullptr), m_hInstanceMutex(nullptr),
      m_bComReady(FALSE), m_bPrefsLoaded(FALSE), m_bDrivesRead(FALSE)
{
    // The same values LoadShrinkOptions uses as its defaults, so the options are usable before
    // DSO.dat is read.
    m_shrink.nTolerance = 100;
    m_shrink.fMinRatio = 50;
    m_shrink.byStopTime = 10;
    m_shrink.fUNoRatio = 80;
}

CReplikonApp::~CReplikonApp() {}

// FALSE is returned on every path, also after a normal run: the modal window has already done the
// work, and MFC then goes straight to ExitInstance.
BOOL CReplikonApp::InitInstance()
{
    // COM, the command line and the machine-wide mutex.
    if (!AfxOleInit())
        return FALSE;
    AfxEnableControlContainer();
    // After AfxOleInit this normally answers S_FALSE, which still counts as success and needs its
    // own CoUninitialize at exit.
    m_bComReady = SUCCEEDED(CoInitialize(nullptr));
    CReplikonCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    m_hGlobalMutex = gfnCreateGlobalMutex(REPLIKON_INSTANCE_NAME);
    Enable3dControls();

    // The profile lives in the user data folder.
    char exeFolder[MAX_PATH];
    gfnGetModuleFolder(m_hInstance, exeFolder);
    gfnSetupUserDataFolder(m_hInstance, m_szUserDataFolder, nullptr);
    char profile[MAX_PATH];
    const char* exeName = m_pszExeName ? m_pszExeName : "Replikon";
    // snprintf returns the length the whole path needs; one that does not fit leaves MFC's own
    // profile name in place.
    if (snprintf(profile, MAX_PATH, "%s%s.INI", m_szUserDataFolder, exeName) < MAX_PATH) {
        m_strProfile = profile;
        replaceName(m_pszProfileName, m_strProfile);
    }

    // The help file beside the program.
    m_strHelpFile = CString(exeFolder) + "Ignita.chm";
    replaceName(m_pszHelpFilePath, m_strHelpFile);

    // The resource library, from the program's own folder only.
    m_hResources = gfnLoadProgramLibrary(m_hInstance, REPLIKON_RESOURCE_DLL);
    if (!m_hResources) {
        // The text is written out here because the string resources are in the library that failed
        // to load.
        AfxMessageBox("Load PyrelleRes.dll fail!", MB_OK);
        return FALSE;
    }
    // String loads from here on, such as 61252 and 106 below, look in this library, so it has to
    // be set before them.
    AfxSetResourceHandle(m_hResources);

    // The file dialogs open in My Documents until one ends with OK.
    gfnGetMyDocumentsFolder(m_szMyDocuments);
    gfnSetInitialFolderSource([](char* folder) { return ReplikonGetApp()->GetFirstBrowseFolder(folder); },
                              [] { ReplikonGetApp()->ClearFirstBrowse(); });
    // One running copy: a second start hands over to the first.
    if (gfnIsAlreadyRunning(REPLIKON_INSTANCE_NAME, &m_hInstanceMutex)) {
        if (!gfnActivateRunningInstance(REPLIKON_INSTANCE_NAME, m_nInstanceRetries, m_dwInstancePauseMs, FALSE)) {
            CString message;
            AfxFormatString1(message, 61252, m_pszAppName);
            AfxMessageBox(message, MB_OK | MB_ICONSTOP);
        }
        // The preferences and drives have not been read yet, so ExitInstance in this second start
        // writes neither over those of the running copy.
        return FALSE;
    }

    // Preferences, shrink options and the title.
    thePreferenceConfig.Load(m_pszAppName);
    m_bPrefsLoaded = TRUE;
    LoadShrinkOptions();
    if (m_strTitle.LoadString(106))
        replaceName(m_pszAppName, m_strTitle);

    // The hidden frame a second start finds.
    try {
        m_pFrame = new CMainFrame;
        // A window name is needed: PreCreateWindow registers the class a second start looks for
        // only when there is one.
        if (!m_pFrame->Create(AfxRegisterWndClass(0), m_pszAppName, 0x00CF0000)) {
            m_pFrame = nullptr;  // a frame whose window failed may have deleted itself
            return FALSE;
        }
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(508);
        return FALSE;
    }

    // The drives last chosen, repaired for the recorders there are now.
    int target = ReadDefaultDriveLetter(m_nTargetDrive);
    int source = ReadDefaultSrc(m_nSourceDrive);
    InitDevices(target, source, &m_nTargetDrive, &m_nSourceDrive);
    // Only now may ExitInstance write the drives; earlier it would save the constructor's 255 and
    // 0.
    m_bDrivesRead = TRUE;

    // The one window the command line asks for; then the program ends.
    RunWindow(cmdInfo.m_nMode);
    return FALSE;
}

void CReplikonApp::RunWindow(int mode)
{
    CCopyMainDlg mainDlg;
    CDiscToDiscDlg discDlg;
    CImageToDiscDlg imageDlg;
    // The image-to-disc window has no source.
    const bool withSource = mode != CReplikonCommandLineInfo::ModeImageToDisc;
    // All three windows are built but only the chosen one is run; an unlisted mode gets the main
    // window.
    CCopyFrameDlg* dlg = &mainDlg;
    if (mode == CReplikonCommandLineInfo::ModeImageToDisc)
        dlg = &imageDlg;
    else if (mode == CReplikonCommandLineInfo::ModeDiscToDisc)
        dlg = &discDlg;
    dlg->m_nTargetDrive = m_nTargetDrive;
    if (withSource)
        dlg->m_nSourceDrive = m_nSourceDrive;
    // While the window runs it is what AfxGetMainWnd returns, and so where the hidden frame sends
    // the focus.
    m_pMainWnd = dlg;
    dlg->DoModal();
    // The choice is taken back however the window was closed, for ExitInstance to save.
    m_nTargetDrive = dlg->m_nTargetDrive;
    if (withSource)
        m_nSourceDrive = dlg->m_nSourceDrive;
    // The window is a local object; a pointer left here would outlive it, and MFC destroys a main
    // window still set when InitInstance returns FALSE.
    m_pMainWnd = nullptr;
}

// Has to work after a start that stopped at any step, so each part is tested before it is undone.
int CReplikonApp::ExitInstance()
{
    if (m_pFrame) {
        // The frame object deletes itself once its window is destroyed, so there is no delete
        // here.
        m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
    }
    if (m_bDrivesRead) {
        WriteDefaultDriveLetter(m_nTargetDrive);
        WriteDefaultSrc(m_nSourceDrive);
    }
    kvsReleaseDevice();
    if (m_bPrefsLoaded)
        thePreferenceConfig.Save();
    if (m_hResources) {
        // The program's own resources are put back before the library goes, or later string loads
        // would use an unloaded module.
        AfxSetResourceHandle(m_hInstance);
        FreeLibrary(m_hResources);
        m_hResources = nullptr;
    }
    if (m_hGlobalMutex) {
        CloseHandle(m_hGlobalMutex);
        m_hGlobalMutex = nullptr;
    }
    if (m_hInstanceMutex) {
        // The mutex is owned by this thread and is released before its handle is closed.
        ReleaseMutex(m_hInstanceMutex);
        CloseHandle(m_hInstanceMutex);
        m_hInstanceMutex = nullptr;
    }
    StopVideoLibrary();
    if (m_bComReady) {
        CoUninitialize();
        m_bComReady = FALSE;
    }
    return CWinApp::ExitInstance();
}

BOOL CReplikonApp::InitDevices(int target, int source, int* targetOut, int* sourceOut)
{
    kvsInitDevice();
    if (kvsGetTotalDevice() == 0) {
        // With -1 in both, the write functions at exit leave the saved drives alone.
        target = -1;
        source = -1;
    } else {
        // A target of 0, the image file, is kept. A negative one, or a letter without a device
        // index now, is replaced, and the replacement is itself 0 when no recorder matches.
        if (target < 0 || (target > 0 && kvsGetDeviceIndex(target) < 0))
            target = FindFirstDriveByCaps(REPLIKON_TARGET_CAPS);
        // Only 1 to 48 are looked up among the recorders; 0 and values from 49 up pass unchanged.
        if (source < 0 || (source >= 1 && source < REPLIKON_FOLDER_DRIVE && kvsGetDeviceIndex(source) < 0))
            source = FindFirstDriveByCaps(REPLIKON_SOURCE_CAPS);
    }
    if (targetOut)
        *targetOut = target;
    if (sourceOut)
        *sourceOut = source;
    return TRUE;
}

BOOL CReplikonApp::StartVideoLibrary()
{
    // Repeated calls cost nothing once the library runs; after a failed start the next call tries
    // again.
    if (m_bVideoStarted)
        return TRUE;
    CWaitCursor wait;
    VIDEO_INIT_PARAMS params = {};
    params.dwSize = sizeof(params);
    params.dwValue = 128;
    params.dwFlags = 0x6200;
    char folder[MAX_PATH];
    // The 8 held back are room for "Twinra\" (7 characters) and the terminator.
    GetTempWorkFolder(MAX_PATH - 8, folder);
    strcat(folder, "Twinra\\");
    lstrcpynA(m_szTempFolder, folder, MAX_PATH);
    if (!ufdIsDir(m_szTempFolder))
        CreateDirectoryA(m_szTempFolder, nullptr);
    lstrcpynA(params.szTempFolder, m_szTempFolder, sizeof(params.szTempFolder));
    m_bVideoStarted = uVideoInit2(&params) != 0;
    return m_bVideoStarted;
}

// The library ends first, as it may still have files open in its temp folder. The folder is
// removed even after a failed start, because its path is set before uVideoInit2 is called. An
// empty path means no start was tried, and nothing is deleted.
void CReplikonApp::StopVideoLibrary()
{
    if (m_bVideoStarted) {
        uVideoExit();
        m_bVideoStarted = FALSE;
    }
    if (m_szTempFolder[0] && ufdIsDir(m_szTempFolder))
        DeleteFolderTree(m_szTempFolder);
}

BOOL CReplikonApp::GetFirstBrowseFolder(LPSTR buffer)
{
    // The buffer is filled on every call; after ClearFirstBrowse only the answer changes.
    lstrcpyA(buffer, m_szMyDocuments);
    return buffer[0] ? m_bFirstBrowse : FALSE;
}

void CReplikonApp::ClearFirstBrowse()
{
    m_bFirstBrowse = FALSE;
}

void CReplikonApp::LoadShrinkOptions()
{
    char path[MAX_PATH];
    gfnGetModuleFolder(m_hInstance, path);
    // "DSO.dat" and its terminator take 8. A folder too long for them is dropped, and Windows then
    // looks for the bare name in its own directory.
    if (strlen(path) + 8 >= MAX_PATH)
        path[0] = 0;
    strcat(path, "DSO.dat");
    const char kSection[] = "SHRINK_OPTION";
    m_shrink.nDvdRam = (int)GetPrivateProfileIntA(kSection, "DVDRAM", 0, path);
    m_shrink.nTolerance = (int)GetPrivateProfileIntA(kSection, "Tolerance", 100, path);
    // The API returns an unsigned number; going through int keeps a negative entry such as -1 from
    // becoming 4294967295.
    m_shrink.fMinRatio = (float)(int)GetPrivateProfileIntA(kSection, "MinRatio", 50, path);
    // Only the low 8 bits are kept: 300 would become 44.
    m_shrink.byStopTime = (BYTE)GetPrivateProfileIntA(kSection, "StopTime", 10, path);
    m_shrink.nKeepMenu = (int)GetPrivateProfileIntA(kSection, "KeepMenu", 0, path);
    m_shrink.fUNoRatio = (float)(int)GetPrivateProfileIntA(kSection, "UNoRatio", 80, path);
    m_shrink.nNotAdjNoRatio = (int)GetPrivateProfileIntA(kSection, "NOTAdjNoRatio", 0, path);
    m_shrink.nCvtMenu = (int)GetPrivateProfileIntA(kSection, "CvtMenu", 0, path);
    m_shrink.nReserved = 0;
}

int CReplikonApp::ReadDefaultDriveLetter(int current)
{
    return gfnReadModuleDriveValue(m_hInstance, "DefaultDriveLetter", current);
}

int CReplikonApp::ReadDefaultSrc(int current)
{
    return gfnReadModuleDriveValue(m_hInstance, "DefaultSrc", current);
}

// A run without recorders ends with the drives at -1: the choice saved
// before is kept for the next run instead of a character no drive has.
void CReplikonApp::WriteDefaultDriveLetter(int drive)
{
    if (drive >= 0 && drive <= 255)
        gfnWriteDefaultDriveLetter(m_hInstance, drive);
}

void CReplikonApp::WriteDefaultSrc(int drive)
{
    if (drive < 0 || drive > 255)
        return;
    // The drive is stored as one character: 68 becomes "D", and 0 becomes an empty text.
    char value[2] = {(char)drive, 0};
    gfnWriteModuleRegistryText(m_hInstance, "DefaultSrc", value);
}

// Sends MFC's help call to the help viewer; the topic and command asked for are ignored.
void CReplikonApp::WinHelp(DWORD_PTR, UINT)
{
    char title[MAX_PATH] = {};
    AfxLoadString(61268, title, MAX_PATH);
    // Help that cannot open says so rather than doing nothing.
    if (!gfnShowHelpViewer(m_pszHelpFilePath, title)) {
        CString message;
        AfxFormatString1(message, 61248, m_pszHelpFilePath);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
}
