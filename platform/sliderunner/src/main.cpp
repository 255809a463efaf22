// The runner of a PC picture disc: started from the disc's root (by its
// autorun.inf), it plays the disc's slide show with the libraries the disc
// carries, and writes nothing.
#include <windows.h>

#include <string>

#include "RunnerWindow.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 1;
    std::string root(self, n);
    root.resize(root.find_last_of("\\/") + 1);
    // The disc may be read-only and the computer a stranger's: no error
    // boxes of the system for a drive that is not ready.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    sliderunner::RunnerWindow runner;
    if (!runner.create(root, show)) return 1;
    return runner.run();
}
