/*
 * Starts a child process and follows it from outside through its handle, its process id and the
 * windows it owns. Start fills a Process, whose pid then selects windows in WaitForWindow and
 * DescribeWindows, while its handle serves Wait. The waiting loops go through Pump, so windows of
 * the calling thread stay responsive and a child that sends them messages does not hang.
 */
#include "testkit/ProgramRun.h"

#include <vector>

namespace testkit {

// Process owns the handle: a child still running when the object goes away is ended with exit code
// 1.
Process::~Process()
{
    if (handle) {
        if (WaitForSingleObject(handle, 0) == WAIT_TIMEOUT)
            TerminateProcess(handle, 1);
        CloseHandle(handle);
    }
}

int Process::Wait(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past
        // zero.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return -1;
        // Wakes for the child's end or for new input on this thread; input is drained by Pump(0)
        // and the wait resumes with the time that remains.
        DWORD rc = MsgWaitForMultipleObjects(1, &handle, FALSE, ms - elapsed, QS_ALLINPUT);
        if (rc == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(handle, &code);
            return (int)code;
        }
        Pump(0);
    }
}

bool Start(const std::string& exe, const std::string& args, Process* process)
{
    std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    // CreateProcessA takes the command line as a writable string, hence the copy with its own
    // terminating zero.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    process->handle = pi.hProcess;
    process->pid = pi.dwProcessId;
    return true;
}

std::string BinFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Keeps the trailing backslash, so a file name can be appended directly: C:\t\x.exe gives
    // C:\t\.
    return folder.substr(0, folder.rfind('\\') + 1);
}

namespace {
struct FindArgs {
    DWORD pid;
    const char* className;
    HWND found;
};

BOOL CALLBACK findWindow(HWND wnd, LPARAM lParam)
{
    FindArgs* args = (FindArgs*)lParam;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    char cls[256];
    GetClassNameA(wnd, cls, sizeof(cls));
    if (pid == args->pid && lstrcmpA(cls, args->className) == 0) {
        args->found = wnd;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectStatic(HWND wnd, LPARAM lParam)
{
    char cls[64], text[1024];
    GetClassNameA(wnd, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(wnd, text, sizeof(text)) > 0) {
        std::string* out = (std::string*)lParam;
        if (!out->empty())
            *out += "\n";
        *out += text;
    }
    return TRUE;
}
}  // namespace

HWND WaitForWindow(DWORD pid, const char* className, DWORD ms)
{
    DWORD start = GetTickCount();
    // Looks once before checking the time, so a window that is already there is found even with ms
    // 0.
    do {
        FindArgs args = {pid, className, nullptr};
        EnumWindows(findWindow, (LPARAM)&args);
        if (args.found)
            return args.found;
        Pump(50);
    } while (GetTickCount() - start < ms);
    return nullptr;
}

std::string DialogText(HWND dialog)
{
    std::string text;
    for (int i = 0; i < 20 && text.empty(); ++i) {
        EnumChildWindows(dialog, collectStatic, (LPARAM)&text);
        if (text.empty())
            Pump(50);
    }
    return text;
}

namespace {
struct DescribeArgs {
    DWORD pid;
    std::string text;
};

BOOL CALLBACK describeWindow(HWND wnd, LPARAM lParam)
{
    DescribeArgs* args = (DescribeArgs*)lParam;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != args->pid)
        return TRUE;
    char cls[256], title[256];
    GetClassNameA(wnd, cls, sizeof(cls));
    GetWindowTextA(wnd, title, sizeof(title));
    args->text += std::string("[") + cls + "] \"" + title + "\" " + (IsWindowVisible(wnd) ? "visible " : "hidden ");
    std::string statics;
    EnumChildWindows(wnd, collectStatic, (LPARAM)&statics);
    args->text += statics + "\n";
    return TRUE;
}
}  // namespace

std::string DescribeWindows(DWORD pid)
{
    DescribeArgs args = {pid, ""};
    EnumWindows(describeWindow, (LPARAM)&args);
    return args.text;
}

void Pump(DWORD ms)
{
    DWORD start = GetTickCount();
    // With ms 0 this empties the queue once and returns without sleeping, which is what
    // Process::Wait relies on.
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (ms)
            Sleep(10);
    } while (GetTickCount() - start < ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    DWORD start = GetTickCount();
    // The condition is tested before the clock, so it gets a last chance after the final Pump.
    while (!done()) {
        if (GetTickCount() - start >= ms) return false;
        Pump(20);
    }
    return true;
}

}  // namespace testkit
