#include "WorkerRunner.h"

#include "DeviceList.h"

#include <vector>

namespace {
PFN_BEGIN_WORKER g_pfnBegin = nullptr;

CWinThread* BeginWorker(AFX_THREADPROC proc, void* request) {
    if (g_pfnBegin) return g_pfnBegin(proc, request, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
    return AfxBeginThread(proc, request, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
}

BOOL HasEnded(HANDLE thread) { return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }

// Gives the library's windows their keyboard handling (dialog navigation,
// Esc in a modeless dialog), then translates and dispatches.
void DispatchOne(MSG& msg) {
    CWinThread* thread = AfxGetThread();
    const BOOL handled = thread ? thread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
    if (handled) return;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
}

void ReportException() { ::OutputDebugStringA("A exception happened when thread running or end\n"); }

// The workers running from the UI thread (nested when a job's question runs
// another), each with its stop flag or null, and the window whose close
// waits for their end.  Touched by the UI thread only.
std::vector<volatile BOOL*> g_running;
HWND g_hCloseAfter = nullptr;

void AskToStop(volatile BOOL* stop) {
    if (stop) *stop = TRUE;
}
}  // namespace

BOOL gfnIsWorkerRunning() { return !g_running.empty(); }

void gfnCloseAfterWorkers(HWND window) {
    g_hCloseAfter = window;
    for (volatile BOOL* stop : g_running) AskToStop(stop);
}

void gfnSetWorkerThreadStarter(PFN_BEGIN_WORKER starter) { g_pfnBegin = starter; }

HRESULT gfnRunWorkerThread(AFX_THREADPROC proc, void* request) { return gfnRunWorkerThread(proc, request, nullptr); }

HRESULT gfnRunWorkerThread(AFX_THREADPROC proc, void* request, volatile BOOL* stop) {
    CWinThread* worker = nullptr;
    try {
        worker = BeginWorker(proc, request);
    } catch (...) {
        ReportException();
        worker = nullptr;
    }
    if (!worker) return E_FAIL;
    // The runner waits on the thread handle, so the thread object must
    // outlive the thread.
    worker->m_bAutoDelete = FALSE;
    const HANDLE thread = worker->m_hThread;
    if (worker->ResumeThread() == (DWORD)-1) {
        ::TerminateThread(thread, 1);  // never ran: suspended since its start
        delete worker;
        return E_FAIL;
    }

    // A device change while the worker runs must not rebuild the device
    // list under the engine objects it holds; the rebuild waits for its end.
    CDeviceListRebuildHold deviceListHold;
    g_running.push_back(stop);
    if (g_hCloseAfter) AskToStop(stop);
    BOOL quit = FALSE;
    WPARAM quitCode = 0;
    for (BOOL ended = FALSE; !ended;) {
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
        if (wait != WAIT_OBJECT_0 + 1) {
            // The worker ended, or the wait itself failed: nothing more to
            // pump for; make sure the worker is gone before the request is.
            if (wait != WAIT_OBJECT_0) ::WaitForSingleObject(thread, INFINITE);
            break;
        }
        MSG msg;
        while (!ended && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Kept for the caller's own loop, which ends the program.
                quit = TRUE;
                quitCode = msg.wParam;
            } else {
                // A failing handler must not let the caller go on (and free
                // the request) while the worker still runs.
                try {
                    DispatchOne(msg);
                } catch (...) {
                    ReportException();
                }
            }
            ended = HasEnded(thread);
        }
    }
    if (quit) ::PostQuitMessage((int)quitCode);
    delete worker;
    g_running.pop_back();
    if (g_running.empty() && g_hCloseAfter) {
        const HWND window = g_hCloseAfter;
        g_hCloseAfter = nullptr;
        if (::IsWindow(window)) ::PostMessage(window, WM_CLOSE, 0, 0);
    }
    return S_OK;
}
