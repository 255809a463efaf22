#pragma once
// Running a program of the suite from a test: start it, wait for it and
// for its windows while this thread keeps pumping messages, and read what
// its windows show.

#include <windows.h>

#include <functional>
#include <string>

namespace testkit {

// A started program.
struct Process {
    HANDLE handle = nullptr;
    DWORD pid = 0;
    ~Process();
    // Waits for the end while pumping this thread's messages; the exit
    // code, or -1 on time-out.
    int Wait(DWORD ms);
};

// Starts an executable with arguments; FALSE when it cannot be started.
bool Start(const std::string& exe, const std::string& args, Process* process);
// Folder of the test program (where the suite's binaries are).
std::string BinFolder();
// A top-level window of the process with the class, waiting up to ms
// while pumping messages; NULL when none appears.
HWND WaitForWindow(DWORD pid, const char* className, DWORD ms);
// Texts of the static controls of a dialog, joined by newlines; waits up
// to a second for the dialog to fill them.
std::string DialogText(HWND dialog);
// Class, title and static texts of the process's top-level windows (for
// failure messages).
std::string DescribeWindows(DWORD pid);
// Pumps this thread's messages for ms.
void Pump(DWORD ms);
// Pumps this thread's messages until done() holds or ms have passed (another
// process's windows take their time on a loaded machine); done()'s answer.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);

}  // namespace testkit
