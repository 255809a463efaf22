/*
 * Exercises the application object, worker threads, profile values, command line parsing, the wait
 * cursor and a separate sample program. The tests share one global application object, so a
 * changed profile name or recent file list stays changed for tests that run later. The worker test
 * also depends on its own thread pumping messages, because the worker's posts are handled only
 * there.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>
#include <string>

#include "AfxTestRes.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {
// The test program's application object, as a program defines one.
class CTestApp : public CWinApp {
public:
    // The worker test expects this name as the caption of its message box.
    CTestApp() : CWinApp("Afx Test") {}
    int m_nAppCommands = 0;
    afx_msg void OnAppRun() { m_nAppCommands++; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_TEST_STOP, OnAppRun)
END_MESSAGE_MAP()
CTestApp theApp;

// Processes the calling thread's messages until pred holds or a timeout.
template <class Pred>
bool PumpUntil(Pred pred, DWORD dwTimeout = 5000) {
    // The unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // reading of 0x10 give 0x20, or 32 ms.
    DWORD dwStart = ::GetTickCount();
    while (!pred()) {
        if (::GetTickCount() - dwStart > dwTimeout) return false;
        MSG msg;
        // The queue is emptied before the wait, which wakes only for input that arrived since the
        // last look. Its 10 ms limit gets pred tested again even when no message comes, as when
        // pred watches a thread handle.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Shared with the worker without a lock: the worker fills in the last two fields, and the test
// reads them after waiting for the thread to end.
struct WorkerJob {
    HWND hWndNotify;
    int nAnswer;
    DWORD dwThreadId;
};

UINT AFX_CDECL WorkerProc(LPVOID pParam) {
    WorkerJob* pJob = static_cast<WorkerJob*>(pParam);
    pJob->dwThreadId = ::GetCurrentThreadId();
    ::PostMessage(pJob->hWndNotify, WM_APP + 1, 1, 50);
    // Blocks the worker until the box is answered, so the second post comes after the first and
    // carries the answer.
    pJob->nAnswer = AfxMessageBox(IDS_QUESTION, MB_YESNO | MB_ICONQUESTION);
    ::PostMessage(pJob->hWndNotify, WM_APP + 1, 2, pJob->nAnswer);
    // Becomes the thread's exit code, which the test reads back.
    return 7;
}

class CProgressWnd : public CWnd {
public:
    std::string m_strLog;
    // Runs on the thread that created the window, so the log needs no lock. The posts (1, 50) and
    // (2, IDYES), with IDYES being 6, leave "1:50;2:6;".
    afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam) {
        m_strLog += std::to_string(wParam) + ":" + std::to_string(lParam) + ";";
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
    ON_MESSAGE(WM_APP + 1, OnProgress)
END_MESSAGE_MAP()
}  // namespace

TEST(App, WorkerThreadPostsToAWindowAndAsksAQuestion) {
    testkit::UiAnswers ui;
    // Set before the thread starts, since the box can open as soon as the worker runs.
    ui.answerNext(IDYES);
    CProgressWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "progress", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    WorkerJob job = {wnd.m_hWnd, 0, 0};
    // Started suspended so that auto-delete is off before the thread can finish; otherwise the
    // object could delete itself while the test still needs its handle.
    CWinThread* pThread = AfxBeginThread(WorkerProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    // Keep the window alive while waiting, as the worker runner does.
    EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_OBJECT_0; }));
    // The thread can end before its last post is handled. The first entry has 5 characters and
    // both have 9, so a size of 8 or more means both are in.
    EXPECT_TRUE(PumpUntil([&] { return wnd.m_strLog.size() >= 8; }));
    DWORD dwExit = 0;
    ::GetExitCodeThread(pThread->m_hThread, &dwExit);
    EXPECT_EQ(dwExit, 7u);
    // With auto-delete off the test owns the object, and deletes it only after reading the exit
    // code through its handle.
    delete pThread;
    EXPECT_EQ(job.nAnswer, IDYES);
    EXPECT_EQ(wnd.m_strLog, "1:50;2:6;");
    auto prompts = ui.prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Continue the job?");
    EXPECT_EQ(prompts[0].caption, "Afx Test");
    // Shows that the box ran on the worker thread and was not passed to the thread that owns the
    // window.
    EXPECT_EQ(prompts[0].threadId, job.dwThreadId);
    wnd.DestroyWindow();
}

TEST(App, ProfileValuesLiveInTheNamedIniFile) {
    testkit::TempDir dir;
    std::string ini = dir.file("profile.ini");
    // The application object holds this name in malloc memory, hence free for the old one and
    // _strdup for the new one.
    free((void*)theApp.m_pszProfileName);
    theApp.m_pszProfileName = _strdup(ini.c_str());
    EXPECT_EQ((int)theApp.GetProfileInt("Settings", "Missing", -3), -3);
    EXPECT_STREQ(theApp.GetProfileString("Settings", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(theApp.WriteProfileInt("Settings", "Speed", -16));
    EXPECT_TRUE(theApp.WriteProfileString("Settings", "Folder", "C:\\Temp\\burn"));
    std::string longValue(1000, 'v');
    EXPECT_TRUE(theApp.WriteProfileString("Settings", "Long", longValue.c_str()));
    // Zero would end a string, and 0x80 and 0xFF are negative as signed chars: the bytes most
    // easily lost when binary data is kept as text.
    BYTE data[] = {0x00, 0x7F, 0x80, 0xFF};
    EXPECT_TRUE(theApp.WriteProfileBinary("Settings", "Placement", data, sizeof data));
    EXPECT_EQ((int)theApp.GetProfileInt("Settings", "Speed", 0), -16);
    EXPECT_STREQ(theApp.GetProfileString("Settings", "Folder"), "C:\\Temp\\burn");
    EXPECT_EQ(theApp.GetProfileString("Settings", "Long").GetLength(), 1000);
    LPBYTE pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(theApp.GetProfileBinary("Settings", "Placement", &pData, &nBytes));
    ASSERT_EQ(nBytes, 4u);
    EXPECT_EQ(memcmp(pData, data, 4), 0);
    // GetProfileBinary allocates the buffer with new[] and leaves it to the caller.
    delete[] pData;
    // The values are in the INI file itself.
    EXPECT_NE(testkit::readFile(ini).find("Speed=-16"), std::string::npos);
    // A null value removes the entry, so the next read falls back to its default.
    EXPECT_TRUE(theApp.WriteProfileString("Settings", "Folder", nullptr));
    EXPECT_STREQ(theApp.GetProfileString("Settings", "Folder"), "");

    theApp.WriteProfileString("Recent File List", "File1", "C:\\a.tst");
    theApp.WriteProfileString("Recent File List", "File2", "C:\\b.tst");
    theApp.LoadStdProfileSettings(4);
    ASSERT_EQ(theApp.m_astrRecentFiles.GetSize(), 2);
    // Differs from File2 only in case. The comparison ignores case, so the entry moves to the
    // front in its new spelling and the count stays at 2.
    theApp.AddToRecentFileList("C:\\B.TST");
    EXPECT_STREQ(theApp.m_astrRecentFiles[0], "C:\\B.TST");
    EXPECT_EQ(theApp.m_astrRecentFiles.GetSize(), 2);
    theApp.m_nMaxMRU = 0;
}

namespace {
class CFlagsInfo : public CCommandLineInfo {
public:
    std::string m_strSeen;
    // Logs each argument before the base class acts on it. A flag arrives without its dash and is
    // logged with "/"; the last argument ends in "." and the others in ",".
    void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) override {
        m_strSeen += std::string(bFlag ? "/" : "") + pszParam + (bLast ? "." : ",");
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
    }
};
}  // namespace

TEST(App, CommandLineArgumentsGoToParseParam) {
    int nSavedArgc = __argc;
    char** ppSavedArgv = __argv;
    char* args[] = {(char*)"prog.exe", (char*)"-dc", (char*)"2", (char*)"C:\\proj.tst", nullptr};
    // Counts the program name and three arguments, but not the closing null.
    __argc = 4;
    __argv = args;
    CFlagsInfo info;
    theApp.ParseCommandLine(info);
    __argc = nSavedArgc;
    __argv = ppSavedArgv;
    EXPECT_EQ(info.m_strSeen, "/dc,2,C:\\proj.tst.");
    // The base class keeps the first argument that is not a flag, so "2" wins over the later path.
    EXPECT_STREQ(info.m_strFileName, "2");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(AfxGetApp(), &theApp);
}

TEST(App, WaitCursorNests) {
    HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(hArrow);
    {
        CWaitCursor wait;
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
        // The inner pair only raises and lowers the nesting count; the arrow comes back when the
        // outer object is destroyed.
        theApp.BeginWaitCursor();
        theApp.EndWaitCursor();
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(::GetCursor(), hArrow);
}

TEST(App, ProgramWithOnlyAnApplicationObjectRunsItsLoop) {
    char szPath[MAX_PATH];
    ::GetModuleFileName(nullptr, szPath, MAX_PATH);
    *strrchr(szPath, '\\') = 0;
    std::string cmd = std::string("\"") + szPath + "\\afx_sample_app.exe\" /x input.tst";
    STARTUPINFO si = {sizeof si};
    PROCESS_INFORMATION pi;
    // CreateProcess takes a writable command line, so it gets the string's own buffer.
    ASSERT_TRUE(::CreateProcess(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
    DWORD dwExit = 0;
    ::GetExitCodeProcess(pi.hProcess, &dwExit);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // 40 + file argument (1) + main window gone (2) + default exe name (4).
    EXPECT_EQ(dwExit, 47u);
}
