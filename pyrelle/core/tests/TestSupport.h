#pragma once
// Helpers of Pyrelle's core tests: an application object with its profile
// in a temporary folder, the shared application INI, scratch registry
// roots, and running the real program.

#include "KVSApp.h"
#include "testkit/FileAside.h"
#include "testkit/ProgramRun.h"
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
class SharedIniGuard : public testkit::FileAside {
public:
    SharedIniGuard();
    void Write(const std::string& content);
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

// Running the real program (testkit/ProgramRun.h).
using testkit::BinFolder;
using testkit::DescribeWindows;
using testkit::DialogText;
using testkit::Process;
using testkit::Pump;
using testkit::Start;
using testkit::WaitForWindow;

}  // namespace pyrelle_test
