/*
 * Runs a check over the original and its mutations one at a time, while a watchdog thread and an
 * unhandled-exception filter stand by to name a case that hangs or crashes. All three share
 * g_current: the loop fills in name, path and input before it starts the clock, so the other two
 * only read what is ready. Each finished case is judged by processor time and by the failures
 * GoogleTest recorded, and a failing input is written to disk.
 */
#include "testkit/mutation/MutationRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "testkit/mutation/GuardPages.h"

namespace testkit {

namespace {

// The case in progress, for the watchdog and the fault filter, which must
// not allocate: its saved path and input are made before it starts.
struct Current {
    const std::string* name = nullptr;
    // Points at the loop's local case, so it is reset to null before that case is destroyed.
    const MutationCase* mutation = nullptr;
    std::string savePath;
    // Wall-clock start in ms; 0 means that no case is being timed and the watchdog stays idle.
    std::atomic<ULONGLONG> started{0};
};
Current g_current;
std::atomic<bool> g_active{false};

std::string folderOfCases() {
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    std::string folder = std::string(cwd) + "\\mutation-cases";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The message is printed even when the file cannot be written; it then leaves out the path.
void saveCurrent(const char* why) {
    const MutationCase* c = g_current.mutation;
    if (!c) return;
    const bool saved = writeBytes(g_current.savePath, c->bytes);
    fprintf(stderr, "\n%s: case %d of %s (%s)%s%s\n", why, c->index, g_current.name->c_str(), c->edits.c_str(),
            saved ? "; input saved as " : "", saved ? g_current.savePath.c_str() : "");
    fflush(stderr);
}

// Continuing the search leaves the fault unhandled, so the process still ends as it would without
// this filter.
LONG WINAPI onFault(EXCEPTION_POINTERS* e) {
    if (g_active) {
        char what[64];
        snprintf(what, sizeof what, "fault 0x%08lX", e ? (unsigned long)e->ExceptionRecord->ExceptionCode : 0ul);
        saveCurrent(what);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Processor time of the whole process (its engine threads too): a loaded
// machine stretches a case's wall time, not the work it does.
ULONGLONG processorMs() {
    // FILETIME counts units of 100 ns, so 10000 of them make one millisecond.
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const ULONGLONG k = (ULONGLONG)kernel.dwHighDateTime << 32 | kernel.dwLowDateTime;
    const ULONGLONG u = (ULONGLONG)user.dwHighDateTime << 32 | user.dwLowDateTime;
    return (k + u) / 10000;
}

ULONGLONG nowMs() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (ULONGLONG)(t.QuadPart / (f.QuadPart / 1000));
}

}  // namespace

bool writeBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // WriteFile is skipped for empty input, which still leaves an empty file as a valid result.
    DWORD written = 0;
    const bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                                      written == bytes.size());
    CloseHandle(h);
    return ok;
}

void MutationRun::run(const std::string& original, Mutator& mutator,
                      const std::function<void(const MutationCase&)>& check) const {
    const std::string folder = folderOfCases();
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    // A case that never ends: after ten times its bound (at least 60 s) the
    // program stops, naming the case.
    const ULONGLONG hardLimit = timeLimitMs * 10ull < 60000 ? 60000 : timeLimitMs * 10ull;
    std::atomic<bool> stop{false};
    std::thread watchdog([&] {
        while (!stop) {
            Sleep(100);
            const ULONGLONG started = g_current.started;
            if (started && nowMs() - started > hardLimit) {
                saveCurrent("no end");
                TerminateProcess(GetCurrentProcess(), 3);
            }
        }
    });
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(onFault);
    int failed = 0;
    // Index -1 is the untouched original, so cases = 20 makes 21 calls unless failureLimit ends
    // the loop sooner.
    for (int i = -1; i < cases && failed < failureLimit; ++i) {
        MutationCase c;
        c.index = i;
        c.bytes = i < 0 ? original : mutator.mutate(original, &c.edits);
        char file[32];
        snprintf(file, sizeof file, "-%d.bin", i);
        g_current.name = &name;
        g_current.savePath = folder + "\\" + name + file;
        g_current.mutation = &c;
        const int partsBefore = result->total_part_count();
        ULONGLONG took, worked;
        bool slow;
        {
            SCOPED_TRACE(name + " case " + std::to_string(i) + ": " + c.edits);
            g_active = true;
            const ULONGLONG processorBefore = processorMs();
            g_current.started = nowMs();
            {
                // -1 % 2 is -1 in C++, so the original counts as odd and gets its guard page
                // before the block. The scope closes ahead of the failure report, whose own
                // allocations then come from the ordinary heap.
                GuardPages guard(i % 2 ? GuardPages::Before : GuardPages::After);
                c.data.assign(c.bytes.begin(), c.bytes.end());
                check(c);
            }
            took = nowMs() - g_current.started;
            worked = processorMs() - processorBefore;
            g_current.started = 0;
            g_active = false;
            slow = worked > timeLimitMs;
            if (slow)
                ADD_FAILURE() << "took " << worked << " ms of processor time, " << took << " ms in all (bound "
                              << timeLimitMs << " ms)";
        }
        // slow is tested on its own because EXPECT_NONFATAL_FAILURE intercepts failures, and the
        // part count then does not rise.
        if (slow || result->total_part_count() != partsBefore) {
            ++failed;
            saveCurrent("failed");
        }
        g_current.mutation = nullptr;
    }
    SetUnhandledExceptionFilter(previous);
    // The watchdog sees this after its current sleep, so the join can take about 100 ms.
    stop = true;
    watchdog.join();
}

}  // namespace testkit
