#pragma once
// Runs a job's procedure on a worker thread while keeping the calling (UI)
// thread's messages flowing, so the job is modal for its caller while the
// progress window and the worker's questions stay alive.

#include "afx/Afx.h"

// Runs proc(request) on a new thread and returns once it has ended.
// S_OK when the worker ran; a failure when it could not be started (the
// worker never touched the request, so the caller must treat this code as
// the job's result).
HRESULT gfnRunWorkerThread(AFX_THREADPROC proc, void* request);
// The same for a worker that can stop early: a close of the program asked
// meanwhile sets *stop, which the worker reads as its user's cancel.
HRESULT gfnRunWorkerThread(AFX_THREADPROC proc, void* request, volatile BOOL* stop);

// TRUE while a worker started from this (the UI) thread runs.
BOOL gfnIsWorkerRunning();
// A window asked to close while workers run (they hold the project and
// report to its windows): the workers that can stop are asked to, and the
// window gets WM_CLOSE again once the last worker has ended.
void gfnCloseAfterWorkers(HWND window);

// Test seam: replaces the class library's thread start (null restores it).
typedef CWinThread* (*PFN_BEGIN_WORKER)(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize,
                                        DWORD flags, LPSECURITY_ATTRIBUTES security);
void gfnSetWorkerThreadStarter(PFN_BEGIN_WORKER starter);
