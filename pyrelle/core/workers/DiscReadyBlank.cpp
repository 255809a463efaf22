/*
 * Erases a disc as a step inside another job and tells whether it worked. The two replaceable
 * procedures and the single request are shared by the whole process, so one erase must end before
 * the next begins.
 */
#include "DiscReadyChecks.h"
#include "EraseWorkers.h"
#include "Requests.h"
#include "WorkerRunner.h"

namespace {
AFX_THREADPROC g_pfnBlankThread = &gfnBlankDiscThreadProc;
PFN_BLANK_DISC_NOW g_pfnBlankNow = &gfnBlankDiscNow;
ERASE_REQUEST g_blankRequest;  // the nested erase's own request
}  // namespace

void gfnSetBlankDiscProcs(AFX_THREADPROC threadProc, PFN_BLANK_DISC_NOW nowProc) {
    g_pfnBlankThread = threadProc ? threadProc : &gfnBlankDiscThreadProc;
    g_pfnBlankNow = nowProc ? nowProc : &gfnBlankDiscNow;
}

BOOL gfnBlankDisc(int drive, int mode, BOOL onWorker) {
    // Wipes what the previous erase left in the shared request.
    ZeroMemory(&g_blankRequest, sizeof g_blankRequest);
    g_blankRequest.cbSize = sizeof g_blankRequest;
    g_blankRequest.nType = 3;
    g_blankRequest.dwMode = (DWORD)mode;
    g_blankRequest.nDrive = drive;
    // An erase that never reports (not ready, not started) is no success.
    g_blankRequest.hrResult = E_FAIL;
    if (onWorker) {
        // hrResult is read as soon as this returns, so the erase must have finished by then.
        if (!g_pfnBlankThread || FAILED(gfnRunWorkerThread(g_pfnBlankThread, &g_blankRequest))) return FALSE;
    } else {
        if (!g_pfnBlankNow) return FALSE;
        g_pfnBlankNow(&g_blankRequest);
    }
    return g_blankRequest.hrResult == S_OK;
}
