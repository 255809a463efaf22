#pragma once
// A process named by its id and its start time: ids are reused, so an id
// alone would let a new process inherit a lock or an operation of one that
// has ended.

#include <windows.h>

namespace txengine {

// This process's start time (100 ns units since 1601, as the system's
// process times give it).
ULONGLONG ownStartTime();
// pid is running and is the process that started at start (0: any start,
// as worlds written before start times were kept say).
bool processRunning(DWORD pid, ULONGLONG start);
// pid and start name this process (start 0: any start).
bool isOwnProcess(DWORD pid, ULONGLONG start);

}  // namespace txengine
