#pragma once
// The build's log: a TraceLog file log "BurnThread.log" in the working
// folder, appended to by every build.

#include <windows.h>

#include <string>

struct ILogFile;

namespace btcore {

// NULL when TraceLog is not there or the folder cannot take the file.
ILogFile* OpenBuildLog(const std::string& folder);
void WriteLog(ILogFile* log, const std::string& text);
// Ends a job's part of the log: what was written reaches the file, and the
// log goes on in a new object on the same file (NULL when that fails).
ILogFile* FlushLog(ILogFile* log, const std::string& folder);

}  // namespace btcore
