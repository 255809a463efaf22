// The host's delay-load hooks.

#include "HostHooks.h"

#include <cstdio>
#include <mutex>

#include "burnpanel/BurnPage.h"

namespace {

// Answers the delay-load helper's notifications: both hooks log the event first, then look in
// their own map for a library to use instead. Publish empties the log and puts the hook table's
// address into an environment variable, so the table can be found from inside the same process.
// One mutex guards the log, the log file's name and both maps.
std::mutex g_lock;
std::vector<std::string> g_log;
std::string g_logFile;
std::map<std::string, std::string> g_substitutes, g_fallbacks;

std::string Lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

std::string Lookup(const std::map<std::string, std::string>& map, LPCSTR dll) {
    // Substitute and Fallback store their keys in lower case, so lowering the name here makes the
    // match ignore case. An unknown name gives an empty path, which LoadFrom turns into null
    // without calling the loader.
    auto it = map.find(Lower(dll ? dll : ""));
    return it == map.end() ? std::string() : it->second;
}

void Record(unsigned event, const DELAYLOAD_INFO* info) {
    // The end of a call names the module it came from.
    char module[MAX_PATH] = "";
    if (event == DELAYLOAD_END && info->hmodCur) ::GetModuleFileNameA(info->hmodCur, module, MAX_PATH);
    char line[400];
    // snprintf cuts an entry off at 399 characters, so a long module path cannot overrun the
    // buffer.
    std::snprintf(line, sizeof line, "%u %s %s%s%s", event, info->szDll ? info->szDll : "?",
                  info->dlp.fImportByName ? info->dlp.szProcName : "#", module[0] ? " " : "", module);
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.push_back(line);
    if (!g_logFile.empty())
        if (FILE* f = std::fopen(g_logFile.c_str(), "a")) {
            std::fprintf(f, "%s\n", line);
            std::fclose(f);
        }
}

HMODULE LoadFrom(const std::string& path) {
    return path.empty() ? nullptr : ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC WINAPI NotifyHook(unsigned event, DELAYLOAD_INFO* info) {
    Record(event, info);
    if (event == DELAYLOAD_PRE_LOAD) {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            // The path is copied out and the lock released before loading: a library's start-up
            // code may itself trigger delay loads and re-enter these hooks, and std::mutex is not
            // recursive.
            path = Lookup(g_substitutes, info->szDll);
        }
        return (FARPROC)LoadFrom(path);
    }
    // Null leaves the helper to carry on in its default way.
    return nullptr;
}

FARPROC WINAPI FailureHook(unsigned event, DELAYLOAD_INFO* info) {
    Record(event, info);
    std::string path;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        path = Lookup(g_fallbacks, info->szDll);
    }
    HMODULE module = LoadFrom(path);
    // The two failures need different results: a module handle for a failed load, a function
    // address for a failed look-up. An import by ordinal has no name to look up and gets null.
    if (event == DELAYLOAD_LOAD_FAILED) return (FARPROC)module;
    if (event == DELAYLOAD_RESOLVE_FAILED && module && info->dlp.fImportByName)
        return ::GetProcAddress(module, info->dlp.szProcName);
    return nullptr;
}

// In the program's own image, as the burn page asks.
const BURNPAGE_HOOK_TABLE g_table = {NotifyHook, FailureHook};

}  // namespace

namespace HostHooks {

void Publish(const std::string& logFile) {
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_logFile = logFile;
        g_log.clear();
    }
    char address[32];
    std::snprintf(address, sizeof address, "%lu", (unsigned long)(ULONG_PTR)&g_table);
    ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, address);
}

void Withdraw() { ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, nullptr); }

void Substitute(const std::string& dll, const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_substitutes[Lower(dll)] = path;
}

void Fallback(const std::string& dll, const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_fallbacks[Lower(dll)] = path;
}

// The log file's name and the published variable stay as they are.
void Reset() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_substitutes.clear();
    g_fallbacks.clear();
    g_log.clear();
}

std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_log;
}

const void* Table() { return &g_table; }

}  // namespace HostHooks
