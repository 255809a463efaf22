#pragma once
// State the library keeps per process and per thread (internal).

#include "afx/Afx.h"
#include <vector>

struct AFX_THREAD_STATE {
    CWinThread* pThread = nullptr;   // library thread object of this thread
    MSG msgCur = {};                 // message being dispatched by AfxWndProc
    MSG msgLast = {};                // last message AfxPumpMessage took
    CWnd* pWndInit = nullptr;        // window being created (CBT hook)
    HHOOK hHookOldCbtFilter = nullptr;
    int nWaitCursorCount = 0;
    HCURSOR hcurWaitRestore = nullptr;
    void* pTempStore = nullptr;      // temporary wrapper objects (AfxTempMap.h)
};

AFX_THREAD_STATE* AfxGetThreadState();
// Frees what the library keeps for the calling thread; the thread's last
// call into the library.
void AfxTermThreadState();

struct AFX_MODULE_STATE {
    CWinApp* pApp = nullptr;
    HINSTANCE hInstance = nullptr;
    HINSTANCE hResource = nullptr;
};

AFX_MODULE_STATE* AfxGetModuleState();

// Hooks window creation on this thread so that pWnd is attached to the
// first window made before it gets any message.
void AfxHookWindowCreate(CWnd* pWnd);
// Removes the hook; FALSE when the window was never attached.
BOOL AfxUnhookWindowCreate();

// The message-box hook of the test seam, or 0 when none answered.
int AfxCallMessageBoxHook(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, UINT nIDPrompt);
void AfxCallModalDialogHook(CDialog* pDialog);
int AfxCallFileDialogHook(CFileDialog* pDialog);

// The window a modal dialog or sheet of pParentWnd is owned by (and
// disables while it runs): the top-level window of the parent (else of the
// main window), or its last active enabled pop-up.
HWND AfxModalOwner(CWnd* pParentWnd);

// The modules resources are looked up in: the resource module, the
// resource chain (CDynLinkLibrary), the program.
std::vector<HINSTANCE> AfxResourceSearchOrder();
// The first of them that has the resource (the resource module when none).
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
