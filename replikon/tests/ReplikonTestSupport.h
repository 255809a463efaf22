#pragma once
// Helpers of Replikon's tests: an application object whose profile and
// user data folder are a temporary folder, the maker's shared INI (where
// the common working folder lives) set aside, and the real program's
// profile and registry values.

#include "ReplikonApp.h"
#include "testkit/FileAside.h"
#include "testkit/ProgramRun.h"
#include "testkit/TempDir.h"

#include <string>

namespace replikon_test {

// A CReplikonApp over this test program, with its profile and user data
// folder in a temporary folder and its resources from the test program.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();
    testkit::TempDir dir;
    std::string profile;
    CReplikonApp app;
};

// The maker's shared INI set aside for a test.
class SharedIniGuard : public testkit::FileAside {
public:
    SharedIniGuard();
};

// The real program's profile and its registry key, set aside for a test
// and put back afterwards.
class ProgramStateGuard {
public:
    ProgramStateGuard();
    ~ProgramStateGuard();
    std::string profile;
    // A text value under the program's registry key; "" when missing.
    static std::string ReadValue(const char* name);
    static void WriteValue(const char* name, const std::string& value);

private:
    testkit::FileAside m_profile;
};

// "SOFTWARE\Talix Systems\Ignita\3.5\" + sub-key.
extern const char kProgramKey[];

std::string ReplikonExe();

}  // namespace replikon_test
