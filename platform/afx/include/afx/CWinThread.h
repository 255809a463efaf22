#pragma once
// Threads of the library: the UI thread's message loop with idle
// processing and PreTranslateMessage, and worker threads started with
// AfxBeginThread.

#include "afx/CWnd.h"

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
    }
    operator HANDLE() const { return m_hThread; }

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: idle processing whenever the queue is empty, until
    // WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // lCount counts the calls since the last message: 0 updates the command
    // UI of the main window and its bars, 1 frees temporary objects.
    // TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();
    virtual void Delete();

    HANDLE m_hThread;
    DWORD m_nThreadID;
    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    MSG m_msgCur;

    // Worker form.
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

protected:
    BOOL DispatchThreadMessage(MSG* pMsg);
    static unsigned __stdcall ThreadEntry(void* pParam);
    POINT m_ptCursorLast;
    UINT m_nMsgLast;
};

// Starts a worker running pfnThreadProc(pParam); the object deletes itself
// when the thread ends unless m_bAutoDelete is cleared before it is resumed.
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Starts a thread of a CWinThread-derived class (InitInstance, Run).
CWinThread* AFXAPI AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling library thread with nExitCode.
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The library thread object of the calling thread (the application on the
// main thread), or null on a thread the library did not start.
CWinThread* AFXAPI AfxGetThread();
// Processes one message of the calling thread's queue (for loops that wait
// on a worker while keeping windows alive); FALSE on WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
