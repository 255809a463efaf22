#pragma once
// The host's delay-load hooks for the burn page's libraries (BurnPage.h):
// published, they log every call and can take a library from another place
// (before it is loaded, or when loading it by its name fails) and a
// function from another library when it is missing.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace HostHooks {

// Publishes the table in GLOBAL_HOOK_ENVIRONMENT_STRING (its address in
// decimal) and starts the log; logFile, when not empty, gets each line too.
void Publish(const std::string& logFile);
// Clears the variable; the hooks stay quiet.
void Withdraw();
// Libraries by name (case ignored) taken from a full path before loading
// (event 1) or after a failed load (event 3); a failed function look-up
// (event 4) asks the fallback library of that name.
void Substitute(const std::string& dll, const std::string& path);
void Fallback(const std::string& dll, const std::string& path);
void Reset();

// The log: "<event> <library> <function>" per call, and at event 5 the
// module's path.
std::vector<std::string> Log();
// The table's address as published.
const void* Table();

}  // namespace HostHooks
