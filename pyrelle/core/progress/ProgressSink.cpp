/*
 * Links nested scopes into one chain and turns their steps into a single overall percent for the
 * progress window. The constructor makes a scope the innermost and the destructor unlinks it; the
 * outermost scope binds the window and releases it at the end. Engine callbacks post their status
 * and percent to the window and read its cancel flag back. The overall percent is computed from
 * the outermost scope inwards.
 */
#include "ProgressSink.h"

#include "ProgressDialog.h"
#include "WorkerAppState.h"

namespace {
// The chain, shared by the worker and the UI thread.
CProgressSink* volatile g_pInnermost = nullptr;
CProgressSink* volatile g_pOutermost = nullptr;
CBurnProgressDlg* volatile g_pWindow = nullptr;
volatile BOOL g_bStarted = FALSE;
// The last request read from the window, which still answers when the window is gone.
volatile BOOL g_bCancelCopy = FALSE;
volatile int g_nHighest = 0;

// The bound window when it is a live window.
CBurnProgressDlg* Window() {
    CBurnProgressDlg* window = g_pWindow;
    return window && window->m_hWnd && ::IsWindow(window->m_hWnd) ? window : nullptr;
}

void Post(int code, LPARAM value) {
    if (CBurnProgressDlg* window = Window()) ::PostMessage(window->m_hWnd, WM_PROGRESS_EVENT, code, value);
}
}  // namespace

CProgressSink::CProgressSink(CBurnProgressDlg* window, int total, BOOL cancellable)
    : m_bCancellable(cancellable), m_pOuter(g_pInnermost), m_pInner(nullptr), m_nDepth(0), m_nDone(0),
      m_nTotal(total), m_nPhaseStatus(0), m_nPasses(1), m_nPassOffset(0), m_bWrapped(FALSE), m_bAdvance(TRUE),
      m_bDVD(FALSE) {
    m_face1.owner = this;
    m_face2.owner = this;
    if (m_pOuter) {
        m_pOuter->m_pInner = this;
        m_nDepth = m_pOuter->m_nDepth + 1;
        // A scope inside one that cannot be cancelled cannot be cancelled either, whatever its
        // caller passed.
        if (!m_pOuter->m_bCancellable) m_bCancellable = FALSE;
        m_bDVD = m_pOuter->m_bDVD;
    }
    g_pInnermost = this;
    // Only the first scope binds a window; a nested scope's window argument is ignored. The
    // highest percent is cleared before the first post, or the previous chain's value would hold
    // the bar up.
    if (!g_pOutermost) {
        g_pOutermost = this;
        g_pWindow = window;
        g_bStarted = FALSE;
        g_bCancelCopy = FALSE;
        g_nHighest = 0;
        gfnPostOverallProgress();
    }
    if (CBurnProgressDlg* w = Window()) w->EnableCancel(m_bCancellable);
}

CProgressSink::~CProgressSink() {
    if (m_pOuter) {
        // Scopes may close out of order: one in the middle joins its neighbours together.
        if (m_pInner) m_pInner->m_pOuter = m_pOuter;
        m_pOuter->m_pInner = m_pInner;
        if (g_pInnermost == this) g_pInnermost = m_pOuter;
        if (CBurnProgressDlg* w = Window()) w->EnableCancel(m_pOuter->m_bCancellable);
    }
    if (g_pOutermost == this) {
        // Must come before g_pWindow is cleared, since hiding finds the window through it.
        HideProgressWindow();
        g_pOutermost = nullptr;
        g_pInnermost = nullptr;
        g_pWindow = nullptr;
    } else if (CBurnProgressDlg* w = Window()) {
        w->Reset(TRUE);
    }
}

HRESULT CProgressSink::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IEngineProgressEvents)
        *out = static_cast<IEngineProgressEvents*>(&m_face1);
    else if (iid == IID_IEngineProgressEvents2)
        *out = static_cast<IEngineProgressEvents2*>(&m_face2);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // No reference is counted: AddRef and Release return a constant 1, so the scope must outlive
    // the engine's use of its faces.
    return S_OK;
}

HRESULT CProgressSink::OnStatus(int statusId) {
    CBurnProgressDlg* window = Window();
    if (!window) return 0;
    window->m_bDVD = m_bDVD;
    if (statusId == 5955 || statusId == 5956) return 0;
    if (statusId <= 5998) {
        // When the status is the one given to SetPhase and there is a single pass, the percent
        // moves only the current bar and adds no steps.
        m_bAdvance = !(statusId == m_nPhaseStatus && m_nPasses <= 1);
        Post(PROGRESS_STATUS, statusId);
    } else {
        Post(PROGRESS_STATUS_HIGH, statusId);
    }
    return 0;
}

int CProgressSink::StepsForPercent(int percent) {
    if (m_nPasses <= 1) return m_nTotal * percent / 100;
    // Step takes 0 as no change, so a percent above 100 leaves the steps alone.
    if (percent > 100) return 0;
    if (percent == 100) {
        m_bWrapped = TRUE;
    } else if (m_bWrapped) {
        // The first percent below 100 after a 100 opens the next pass. With 2 passes and 10 steps,
        // 50 gives 2 and 100 gives 5; a following 20 raises the offset to 100 and gives 120 * 10 /
        // 200 = 6.
        m_bWrapped = FALSE;
        m_nPassOffset += 100;
    }
    return (m_nPassOffset + percent) * m_nTotal / (m_nPasses * 100);
}

HRESULT CProgressSink::OnProgress(int percent, BOOL* cancel) {
    Post(PROGRESS_PERCENT, percent);
    if (!gfnAppFastProgress() && m_bAdvance) Step(StepsForPercent(percent));
    if (cancel) {
        // The engine may stop only where this scope allows it: never while a
        // disc is written, whatever was asked before.
        if (m_bCancellable)
            if (CBurnProgressDlg* window = Window()) g_bCancelCopy = window->m_bCancel;
        *cancel = m_bCancellable ? g_bCancelCopy : FALSE;
    }
    return 0;
}

BOOL CProgressSink::Step(int done) {
    if (done > 0)
        m_nDone = done;
    else if (done == -1)
        ++m_nDone;
    gfnPostOverallProgress();
    if (!m_bCancellable) return FALSE;
    if (CBurnProgressDlg* window = Window()) g_bCancelCopy = window->m_bCancel;
    return g_bCancelCopy;
}

void CProgressSink::SetPhase(int statusId, int passes) {
    m_nPhaseStatus = statusId;
    m_nPasses = passes;
}

int CProgressSink::GetPercent() const {
    if (m_nTotal == 0) return 0;
    const int inner = m_pInner ? m_pInner->GetPercent() : 0;
    // The inner scope fills one step of this one: with 4 steps, 1 done and the inner at 50, the
    // result is (50 + 100) / 4 = 37.
    const int percent = (inner + m_nDone * 100) / m_nTotal;
    return percent > 100 ? 100 : percent;
}

BOOL CProgressSink::GetCancelFlag() {
    if (CBurnProgressDlg* window = Window()) g_bCancelCopy = window->m_bCancel;
    return g_bCancelCopy;
}

void CProgressSink::ShowProgressWindow(BOOL show) {
    CBurnProgressDlg* window = Window();
    if (!window) return;
    // The button follows the innermost scope, whichever scope shows the window.
    CProgressSink* innermost = g_pInnermost;
    window->EnableCancel(innermost ? innermost->m_bCancellable : m_bCancellable);
    // Reset zeroes the clock and stops the old timer before Start sets a new one.
    window->Reset(FALSE);
    window->Start(100);
    ::ShowWindow(window->m_hWnd, show ? SW_SHOW : SW_HIDE);
}

void CProgressSink::HideProgressWindow() {
    CBurnProgressDlg* window = Window();
    if (!window) return;
    ::ShowWindow(window->m_hWnd, SW_HIDE);
    window->Reset(FALSE);
}

void CProgressSink::SendResult(HRESULT hr) {
    // Sent, not posted, so the caller waits until the user has closed any result message.
    if (CBurnProgressDlg* window = Window()) ::SendMessage(window->m_hWnd, WM_PROGRESS_EVENT, PROGRESS_RESULT, hr);
}

void CProgressSink::SetStatusText(const char* text) {
    if (CBurnProgressDlg* window = Window()) window->SetStatusText(text);
}

CBurnProgressDlg* gfnGetProgressWindow() { return g_pOutermost ? Window() : nullptr; }

void gfnPostOverallProgress() {
    CProgressSink* outermost = g_pOutermost;
    CBurnProgressDlg* window = Window();
    if (!outermost || !window) return;
    if (!g_bStarted) {
        window->Start(100);
        g_bStarted = TRUE;
    }
    int percent = outermost->GetPercent();
    // An inner scope that closes before its outer one steps would pull the percent back, from 37
    // to 25 in a four-step scope with 1 done; the highest value is posted instead.
    if (percent < g_nHighest)
        percent = g_nHighest;
    else
        g_nHighest = percent;
    Post(PROGRESS_OVERALL, percent);
}
