/*
 * Detects a running copy through named mutexes and brings its window forward. The owned mutex
 * decides whether this process is the first; the global one is opened or created separately.
 * Activation relies on the window class alone and needs no mutex.
 */
#include "SingleInstance.h"

#include <sddl.h>
#include <stdio.h>

namespace {

bool isXpOrLater()
{
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof(vi);
    if (!GetVersionExA(&vi) || vi.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return false;
    // Windows XP is version 5.1; 5.0 fails the test.
    return vi.dwMajorVersion > 5 || (vi.dwMajorVersion == 5 && vi.dwMinorVersion >= 1);
}

}  // namespace

HANDLE gfnCreateGlobalMutex(LPCSTR appName)
{
    if (!appName || !isXpOrLater())
        return nullptr;
    char name[MAX_PATH];
    if (snprintf(name, sizeof(name), "Global\\g%s", appName) >= (int)sizeof(name))
        return nullptr;
    HANDLE mutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name);
    if (mutex)
        return mutex;
    // Everyone may wait on it and query it; only the system, administrators
    // and its owner may change it.
    PSECURITY_DESCRIPTOR sd = nullptr;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, FALSE};
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;OW)(A;;0x00100001;;;WD)",
                                                             SDDL_REVISION_1, &sd, nullptr))
        sa.lpSecurityDescriptor = sd;
    // When the descriptor could not be built, the mutex gets default security.
    mutex = CreateMutexA(sd ? &sa : nullptr, FALSE, name);
    if (sd)
        LocalFree(sd);
    return mutex;
}

BOOL gfnIsAlreadyRunning(LPCSTR appName, HANDLE* mutex)
{
    HANDLE handle = CreateMutexA(nullptr, TRUE, appName);
    // CreateMutexA returns a valid handle for an existing mutex too, so only the last error tells,
    // and it must be read before another call changes it.
    if (handle && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        if (mutex)
            *mutex = nullptr;
        return TRUE;
    }
    // A failed creation also ends here, with a null handle. The caller must keep the handle open,
    // since the name vanishes with its last handle.
    if (mutex)
        *mutex = handle;
    return FALSE;
}

HWND gfnActivateRunningInstance(LPCSTR className, int retries, DWORD pauseMs, BOOL showWhenHidden)
{
    HWND wnd = FindWindowA(className, nullptr);
    // Three retries of 200 ms mean four lookups and at most 600 ms of sleep.
    for (int i = 0; !wnd && i < retries; ++i) {
        Sleep(pauseMs);
        wnd = FindWindowA(className, nullptr);
    }
    if (!wnd)
        return nullptr;
    if (IsIconic(wnd))
        ShowWindow(wnd, SW_RESTORE);
    else if (showWhenHidden && !IsWindowVisible(wnd))
        ShowWindow(wnd, SW_SHOWNORMAL);
    SetForegroundWindow(wnd);
    SetFocus(wnd);
    return wnd;
}
