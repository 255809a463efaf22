// Library threads: the message loop with idle processing and the worker
// threads of AfxBeginThread.

#include "afx/CWinThread.h"
#include "afx/CWinApp.h"
#include "afx/AfxTempMap.h"
#include "AfxState.h"
#include <process.h>

// Runs a thread's message loop with idle work between messages, and starts and ends threads that
// have a CWinThread object. AfxBeginThread makes the object, StartThread creates the system thread
// suspended, and ThreadEntry records the object in the per-thread state before it runs either the
// plain function or InitInstance and Run. Run alternates OnIdle with PumpMessage, which offers a
// message to PreTranslateMessage before dispatching it. The cleanup order is fixed: clear the
// state's pThread, delete the object, then release the thread state.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() : CWinThread(nullptr, nullptr) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_hThread(nullptr), m_nThreadID(0), m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE),
      m_msgCur(), m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam),
      m_ptCursorLast{-1, -1}, m_nMsgLast(0) {}

CWinThread::~CWinThread() {
    // Closing the handle does not stop a running thread; it only gives up this object's reference
    // to it.
    if (m_hThread != nullptr) ::CloseHandle(m_hThread);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The destructor may run on a different thread than the one the object stands for, so the
    // entry is cleared only if it is this object.
    if (pState->pThread == this) pState->pThread = nullptr;
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam) {
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    AfxGetThreadState()->pThread = pThread;
    UINT nResult = 0;
    // No exception leaves the thread.
    try {
        if (pThread->m_pfnThreadProc != nullptr) {
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        } else if (pThread->InitInstance()) {
            nResult = (UINT)pThread->Run();
        } else {
            if (pThread->m_pMainWnd != nullptr) pThread->m_pMainWnd->DestroyWindow();
            // Run calls ExitInstance itself, so this call serves only a failed InitInstance. An
            // exception skips ExitInstance altogether.
            nResult = (UINT)pThread->ExitInstance();
        }
    } catch (CException* e) {
        e->Delete();
        nResult = (UINT)-1;
    } catch (...) {
        nResult = (UINT)-1;
    }
    // The result is already in a local, because pThread may be gone after Delete.
    // AfxTermThreadState comes last since the destructor still asks for the thread state.
    AfxGetThreadState()->pThread = nullptr;
    pThread->Delete();
    AfxTermThreadState();
    return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    unsigned nThreadID = 0;
    // Always created suspended, so that m_hThread and m_nThreadID are stored before the new thread
    // can run. A short thread could otherwise delete this object while the members are still being
    // written.
    m_hThread = (HANDLE)_beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                       dwCreateFlags | CREATE_SUSPENDED, &nThreadID);
    if (m_hThread == nullptr) return FALSE;
    m_nThreadID = nThreadID;
    // Once resumed, an auto-deleting object can vanish at any moment, so no member is touched
    // after this.
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
    return TRUE;
}

void CWinThread::Delete() {
    // With m_bAutoDelete FALSE the object outlives its thread, and whoever holds it must delete
    // it.
    if (m_bAutoDelete) delete this;
}

BOOL CWinThread::InitInstance() { return FALSE; }

// After WM_QUIT, m_msgCur.wParam is the value given to PostQuitMessage. If no message was ever
// fetched, the zeroed m_msgCur yields 0.
int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd != nullptr) return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Mouse moves to the same place and the paint and caret-blink timer
    // messages do not restart idle processing.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // Run passes 0 first and gets TRUE, which asks for another round; the call with 1 drops the
    // temporary objects and returns FALSE, and the loop then blocks until a message comes.
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && ::IsWindowVisible(pMainWnd->m_hWnd)) {
            ::SendMessage(pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    AfxDeleteTempObjects();
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessage(MSG* pMsg) {
    AFX_MSGCALL call = {pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, nullptr, 0};
    return DispatchMapEntry(pMsg->message, 0, 0, call);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr && DispatchThreadMessage(pMsg)) return TRUE;
    // The main window takes part only on its own thread (its accelerators
    // must not fire from a worker's dialog).
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = pMainWnd->GetSafeHwnd();
    if (hWndMain != nullptr && ::GetWindowThreadProcessId(hWndMain, nullptr) != ::GetCurrentThreadId())
        hWndMain = nullptr;
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) return TRUE;
    if (hWndMain != nullptr && pMsg->hwnd != nullptr) {
        // Messages of modeless windows outside the main window also get the
        // main window's accelerators.
        HWND hTop = pMsg->hwnd;
        while ((::GetWindowLong(hTop, GWL_STYLE) & WS_CHILD) && ::GetParent(hTop) != nullptr) hTop = ::GetParent(hTop);
        if (hTop != hWndMain) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) {
        // The quit message is stored too: RunModalLoop reads its wParam from msgLast to post it
        // again.
        AfxGetThreadState()->msgLast = m_msgCur;
        return FALSE;
    }
    AfxGetThreadState()->msgLast = m_msgCur;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message queued for PumpMessage; idle rounds go on only while the
        // queue is empty.
        while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL AFXAPI AfxPumpMessage() {
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr) return pThread->PumpMessage();
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG& msg = pState->msgLast;
    if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
    // Dispatching can pump further messages and overwrite msgLast, so a copy is worked on.
    MSG msgCopy = msg;
    if (msgCopy.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msgCopy)) {
        ::TranslateMessage(&msgCopy);
        ::DispatchMessage(&msgCopy);
    }
    return TRUE;
}

CWinThread* AFXAPI AfxGetThread() { return AfxGetThreadState()->pThread; }

namespace {
// Creates the thread suspended, sets its priority and lets it run unless the
// caller asked for it suspended; the object is deleted when creation fails.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    // The caller may use the returned pointer only while the object lives. To keep it, start
    // suspended and clear m_bAutoDelete before resuming.
    if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
    return pThread;
}
}  // namespace

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    CObject* pObject = pThreadClass->CreateObject();
    CWinThread* pThread = pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CWinThread))
                              ? static_cast<CWinThread*>(pObject)
                              : nullptr;
    if (pThread == nullptr) {
        // An object of an unrelated class is freed here; deleting null does nothing.
        delete pObject;
        return nullptr;
    }
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
    CWinThread* pThread = AfxGetThread();
    AfxGetThreadState()->pThread = nullptr;
    if (pThread != nullptr && bDelete) pThread->Delete();
    AfxTermThreadState();
    // _endthreadex does not return or unwind the stack, so ThreadEntry's cleanup is done above and
    // destructors of the caller's locals do not run.
    _endthreadex(nExitCode);
}
