#pragma once
// Holds the launcher still while one of its pages runs a job: its task
// items and buttons take no input, so switching pages or leaving cannot
// destroy the page (and what the job holds of it) under the running job.
// The launcher is given back as it was found when the object goes.

#include "afx/Afx.h"

class CLauncherBusy {
public:
    explicit CLauncherBusy(CWnd* launcher);
    ~CLauncherBusy();

private:
    CLauncherBusy(const CLauncherBusy&) = delete;
    CLauncherBusy& operator=(const CLauncherBusy&) = delete;

    HWND m_hLauncher;
    BOOL m_bWasEnabled;
};
