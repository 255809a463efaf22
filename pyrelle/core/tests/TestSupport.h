#pragma once
// Helpers of Pyrelle's core tests: an application object with its profile
// in a temporary folder, the shared application INI, scratch registry
// roots, and running the real program.

#include "KVSApp.h"
#include "testkit/TempDir.h"

#include <string>
#include <vector>

namespace pyrelle_test {

// A CKVSApp whose profile is an INI file of a temporary folder.
class AppFixture {
public:
    AppFixture();
    testkit::TempDir dir;
    std::string profile;
    CKVSApp app;
};

// Path of the maker's shared application INI.
std::string SharedIniPath();

// Moves an existing shared INI aside and puts it back at the end; the test
// may write its own in between.
class SharedIniGuard {
public:
    SharedIniGuard();
    ~SharedIniGuard();
    void Write(const std::string& content);

private:
    std::string m_path;
    std::string m_saved;
    bool m_had;
};

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE redirected to scratch keys for
// the life of the object (this thread's process only).
class ScratchRegistry {
public:
    ScratchRegistry();
    ~ScratchRegistry();

private:
    HKEY m_user;
    HKEY m_machine;
};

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

}  // namespace pyrelle_test
