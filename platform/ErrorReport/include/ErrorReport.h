#pragma once
// ErrorReport.dll: the error information of the slide-show authoring
// program.  A failed call fills a CafErrorInfo; CafGlobalErrorManager keeps
// one last error for the whole process, which any thread may set and read
// (the store is guarded, and a read gets a whole record, never half of two).

#include <windows.h>

#ifdef ERRORREPORT_BUILD
#define ERRORREPORT_API __declspec(dllexport)
#else
#define ERRORREPORT_API __declspec(dllimport)
#endif

// Severities.
#define AF_SEVERITY_NONE 0
#define AF_SEVERITY_WARNING 1
#define AF_SEVERITY_FAILED 2  // the call failed

// One error: what kind of failure (a category and a code in it), how bad,
// and a detail identifier with two values that say where it happened.
// Identifier pointers may be NULL; those the global manager hands out stay
// valid as long as the process runs.
struct CafErrorInfo {
    const GUID* pCategory;
    DWORD dwCode;
    DWORD dwSeverity;
    const GUID* pDetail;
    DWORD dwValue1;
    DWORD dwValue2;
};
static_assert(sizeof(CafErrorInfo) == 24, "six 32-bit fields");

class ERRORREPORT_API CafGlobalErrorManager {
public:
    // Makes info the process's last error (a copy, identifiers included).
    // FALSE for a NULL info.
    static BOOL afSetErrorInfo(const CafErrorInfo* info);
    // Copies the last error into info; FALSE (info cleared) when none was
    // set since the process started or the last afClearErrorInfo.
    static BOOL afGetErrorInfo(CafErrorInfo* info);
    static void afClearErrorInfo();
};
