/*
 * Decides whether a process id with a start time still means the same process. Start times come
 * from one reader, startOf, so a stored value can be compared for exact equality.
 */
#include "ProcessStamp.h"

namespace txengine {

namespace {

// Returns 0 when the times cannot be read, the value the callers take as "start unknown".
ULONGLONG startOf(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    ULARGE_INTEGER u;
    u.LowPart = created.dwLowDateTime;
    u.HighPart = created.dwHighDateTime;
    return u.QuadPart;
}

}  // namespace

// Read once and kept, as a process's start time does not change.
ULONGLONG ownStartTime() {
    static const ULONGLONG start = startOf(GetCurrentProcess());
    return start;
}

bool processRunning(DWORD pid, ULONGLONG start) {
    if (pid == 0) return false;
    if (pid == GetCurrentProcessId()) return start == 0 || start == ownStartTime();
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, pid);
    // Some processes refuse the full query right but grant the limited one, which is enough for
    // GetProcessTimes. SYNCHRONIZE is needed for the wait below.
    if (!h) h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!h) return false;
    // A process handle is signalled once the process has ended, so a zero wait that times out
    // means it still runs.
    bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    // A start time that cannot be read leaves the id alone to decide.
    if (running && start != 0) {
        ULONGLONG actual = startOf(h);
        if (actual != 0 && actual != start) running = false;
    }
    CloseHandle(h);
    return running;
}

bool isOwnProcess(DWORD pid, ULONGLONG start) {
    return pid == GetCurrentProcessId() && (start == 0 || start == ownStartTime());
}

}  // namespace txengine
