// Measures how long a program takes from its launch to its main window's
// first paint, for the start-up benchmark:
//   StartupBench <window class> <program> [arguments]
// Starts the program, waits until a visible top-level window of that class
// belongs to it and has painted (its thread has answered and no part of it
// waits to be painted), prints the milliseconds and the program's working
// set at that moment, then closes the window and waits for the program to end.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

struct Search {
    DWORD process;
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
    Search* s = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[256] = "";
    if (owner != s->process || !IsWindowVisible(hwnd) || !GetClassNameA(hwnd, name, sizeof name) ||
        lstrcmpA(name, s->windowClass))
        return TRUE;
    s->found = hwnd;
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: StartupBench <window class> <program> [arguments]\n");
        return 2;
    }
    std::string command = std::string("\"") + argv[2] + "\"";
    for (int i = 3; i < argc; ++i) command += std::string(" ") + argv[i];
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    const double start = Now();
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        fprintf(stderr, "StartupBench: cannot start %s (%lu)\n", argv[2], GetLastError());
        return 1;
    }
    Search search = {pi.dwProcessId, argv[1], nullptr};
    while (!search.found) {
        if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) {
            fprintf(stderr, "StartupBench: %s ended without showing its window\n", argv[2]);
            return 1;
        }
        if (Now() - start > 60) {
            fprintf(stderr, "StartupBench: no window of class %s within a minute\n", argv[1]);
            TerminateProcess(pi.hProcess, 1);
            return 1;
        }
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    }
    // The window's thread answers once it is back in its message loop, and
    // a window of another thread is painted through it when it still waits.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
    RedrawWindow(search.found, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double seconds = Now() - start;
    PROCESS_MEMORY_COUNTERS memory = {sizeof memory};
    GetProcessMemoryInfo(pi.hProcess, &memory, sizeof memory);
    printf("shown %.0f ms, working set %lu MB\n", seconds * 1000, (unsigned long)(memory.WorkingSetSize >> 20));
    fflush(stdout);
    PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
        fprintf(stderr, "StartupBench: %s did not end when its window was closed\n", argv[2]);
        TerminateProcess(pi.hProcess, 1);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
