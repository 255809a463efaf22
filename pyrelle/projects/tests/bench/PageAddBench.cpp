// Measures adding a folder through the data page as a user does it, beside
// a plain walk of the same tree in the same run:
//   PageAddBench <Pyrelle.exe> <folder>
// Walks the folder with FindFirstFile/FindNextFile, starts Pyrelle /dd in
// that folder (its Add Folder dialog opens there), chooses Add Folder from
// the menu, presses OK in the folder dialog and waits until the layout's
// tree holds the new folder and the window answers again.  Meanwhile a
// second thread sends the window a message every few milliseconds and keeps
// the longest wait for its answer.  Prints one line: the walk's seconds, the
// add's seconds, the program's peak working set and the longest wait; then
// closes the program without saving.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

const UINT kAddFolderCommand = 32801;  // the Project menu's Add Folder
const char kMainClass[] = "Talix Ignita0150";

double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

void Walk(const std::string& folder, long long* files, long* folders) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (strcmp(data.cFileName, ".") && strcmp(data.cFileName, "..")) {
                ++*folders;
                Walk(folder + "\\" + data.cFileName, files, folders);
            }
        } else {
            ++*files;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// The first visible top-level window of the process that passes the test.
struct Search {
    DWORD process;
    bool (*test)(HWND);
    HWND found;
};
BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
    Search* s = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != s->process || !IsWindowVisible(hwnd) || !s->test(hwnd)) return TRUE;
    s->found = hwnd;
    return FALSE;
}
HWND Find(DWORD process, bool (*test)(HWND)) {
    Search s = {process, test, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    return s.found;
}
bool IsClass(HWND hwnd, const char* name) {
    char cls[64] = "";
    return GetClassNameA(hwnd, cls, sizeof cls) && !lstrcmpA(cls, name);
}
bool IsMain(HWND hwnd) { return IsClass(hwnd, kMainClass); }
// The folder dialog: a dialog holding a tree of folders.
bool IsFolderDialog(HWND hwnd) {
    return IsClass(hwnd, "#32770") && FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr);
}
// A question with a No button (save the project?).
bool IsQuestion(HWND hwnd) { return IsClass(hwnd, "#32770") && GetDlgItem(hwnd, IDNO); }

// The items of every tree in the window (the layout's tree among them).
BOOL CALLBACK CountTree(HWND hwnd, LPARAM total) {
    if (IsClass(hwnd, "SysTreeView32")) {
        DWORD_PTR n = 0;
        if (SendMessageTimeoutA(hwnd, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 60000, &n)) *(long*)total += (long)n;
    }
    return TRUE;
}
long TreeItems(HWND main) {
    long total = 0;
    EnumChildWindows(main, CountTree, (LPARAM)&total);
    return total;
}

bool Wait(double seconds, HANDLE process, const char* what, HWND* found, bool (*test)(HWND), DWORD pid) {
    const double start = Now();
    while (!(*found = Find(pid, test))) {
        if (WaitForSingleObject(process, 5) == WAIT_OBJECT_0 || Now() - start > seconds) {
            fprintf(stderr, "PageAddBench: no %s\n", what);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: PageAddBench <Pyrelle.exe> <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    long long files = 0;
    long folders = 0;
    double start = Now();
    Walk(folder, &files, &folders);
    const double walk = Now() - start;

    std::string command = std::string("\"") + argv[1] + "\" /dd";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
        fprintf(stderr, "PageAddBench: cannot start %s (%lu)\n", argv[1], GetLastError());
        return 1;
    }
    int rc = 1;
    HWND main = nullptr, dialog = nullptr;
    DWORD_PTR answer = 0;
    if (Wait(60, pi.hProcess, "main window", &main, IsMain, pi.dwProcessId) &&
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer)) {
        PostMessageA(main, WM_COMMAND, kAddFolderCommand, 0);
        if (Wait(30, pi.hProcess, "folder dialog", &dialog, IsFolderDialog, pi.dwProcessId)) {
            Sleep(300);  // the dialog has chosen its first folder
            // Counted now: the page has long been filled once its command runs.
            const long before = TreeItems(main);
            std::atomic<bool> done{false};
            double longest = 0;
            std::thread pinger([&] {
                while (!done) {
                    const double sent = Now();
                    DWORD_PTR r = 0;
                    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &r);
                    if (Now() - sent > longest) longest = Now() - sent;
                    Sleep(5);
                }
            });
            start = Now();
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            double add = -1;
            while (Now() - start < 600) {
                if (TreeItems(main) != before && SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer)) {
                    add = Now() - start;
                    break;
                }
                if (WaitForSingleObject(pi.hProcess, 5) == WAIT_OBJECT_0) break;
            }
            done = true;
            pinger.join();
            PROCESS_MEMORY_COUNTERS memory = {sizeof memory};
            GetProcessMemoryInfo(pi.hProcess, &memory, sizeof memory);
            // Every folder of the tree, and the tree itself, has its item.
            const long added = TreeItems(main) - before;
            if (add >= 0 && added != folders + 1) {
                fprintf(stderr, "PageAddBench: %ld folders added instead of %ld: another folder was chosen\n", added,
                        folders + 1);
            } else if (add >= 0) {
                printf("walk %.2f s, %lld files; page add %.2f s, peak memory %lu MB, longest unanswered %.0f ms\n",
                       walk, files, add, (unsigned long)(memory.PeakWorkingSetSize >> 20), longest * 1000);
                rc = 0;
            } else {
                fprintf(stderr, "PageAddBench: the layout's tree did not change\n");
            }
        }
    }
    // Closed without saving the project.
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    for (double until = Now() + 30; WaitForSingleObject(pi.hProcess, 20) != WAIT_OBJECT_0;) {
        if (HWND question = Find(pi.dwProcessId, IsQuestion)) PostMessageA(question, WM_COMMAND, IDNO, 0);
        if (Now() > until) {
            fprintf(stderr, "PageAddBench: Pyrelle did not end\n");
            TerminateProcess(pi.hProcess, 1);
            break;
        }
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return rc;
}
