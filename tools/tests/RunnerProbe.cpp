// A test program that ends in each of the ways the test runner has to see
// through; gtest-run.sh runs one test of it at a time.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

int Deeper(volatile char* above) {
    volatile char here[1024];
    here[0] = char(above[0] + 1);
    return Deeper(here) + here[0];
}

DWORD WINAPI Linger(void*) {
    Sleep(1500);
    return 0;
}

TEST(Probe, Passes) { SUCCEED(); }

TEST(Probe, Fails) { FAIL() << "a failing test"; }

// Under Wine the thread that runs out of stack ends with code 1, and the
// process ends with the code of its last thread: here 0.
TEST(Probe, OverflowsItsStackWhileAnotherThreadRuns) {
    CloseHandle(CreateThread(nullptr, 0, Linger, nullptr, 0, nullptr));
    volatile char top[1] = {0};
    EXPECT_NE(0, Deeper(top));
}

TEST(Probe, EndsTheProgramBeforeTheLastTest) { ExitProcess(0); }

TEST(Probe, PassesAfterwards) { SUCCEED(); }

// Wine's desktop process, started by the first program of the prefix that
// needs the desktop, gets that program's error output and outlives it; this
// stands in for it: a process with only our error output that stays 30 s.
TEST(Probe, LeavesAProcessWithItsErrorOutput) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self +
                          "\" --gtest_filter=Probe.DISABLED_Lingers --gtest_also_run_disabled_tests";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                               &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

TEST(Probe, DISABLED_Lingers) { Sleep(30000); }

}  // namespace
