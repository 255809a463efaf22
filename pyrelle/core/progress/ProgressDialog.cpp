/*
 * Turns progress events into what the burn window shows. OnProgressEvent is the hub: it moves the
 * bars, sets the status line, drives the clock and shows the final result. Start and Reset may be
 * called from a worker and are then forwarded through WindowProc to the window's thread.
 * Cancelling only sets m_bCancel once the user has confirmed; the working code has to read it and
 * stop by itself. The item name has its own lock because workers set it while the window reads it.
 */
#include "ProgressDialog.h"

#include <mmsystem.h>

#include "ResultMessages.h"
#include "WorkerAppState.h"
#include "progress_ids.h"

namespace {
const UINT_PTR kTimerId = 1;
const UINT kTimerMs = 500;
// Start and Reset called from a worker, carried to the dialog's thread.
const UINT kRunOnOwnThread = WM_APP + 0x102;
enum { kOpStart = 1, kOpResetKeep, kOpResetAll };
}  // namespace

BEGIN_MESSAGE_MAP(CBurnProgressDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_PROGRESS_CANCEL, OnCancelButton)
    ON_MESSAGE(WM_PROGRESS_EVENT, OnProgressEvent)
END_MESSAGE_MAP()

CBurnProgressDlg::CBurnProgressDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_bCancel(FALSE), m_nSpeed(0), m_bDVD(FALSE), m_nTimer(0), m_dwStart(0),
      m_nElapsed(0), m_nEstimate() {
    InitializeCriticalSection(&m_csItemName);
}

CBurnProgressDlg::~CBurnProgressDlg() { DeleteCriticalSection(&m_csItemName); }

BOOL CBurnProgressDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

void CBurnProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_CURRENT, m_barCurrent);
    DDX_Control(pDX, IDC_PROGRESS_OVERALL, m_barOverall);
}

BOOL CBurnProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Attaches the bars to their controls, if the base call has not done so, before fnInit is
    // called on them.
    if (!m_barCurrent.m_hWnd) UpdateData(FALSE);
    m_barCurrent.fnInit();
    m_barOverall.fnInit();
    m_strTimeFormat.LoadString(IDS_TIME_FORMAT);
    m_strDetail.Empty();
    return TRUE;
}

LRESULT CBurnProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunOnOwnThread) {
        if (wParam == kOpStart)
            Start((int)lParam);
        else
            Reset(wParam == kOpResetKeep);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CBurnProgressDlg::ForwardToOwnThread(UINT op, WPARAM arg) {
    // FALSE tells the caller to do the work itself, either because it is on the right thread or
    // because there is no window. Otherwise the call is sent, so the worker waits until it has
    // run. WindowProc calls Start or Reset again on the window's thread, where this test yields
    // FALSE and ends the forwarding.
    if (!m_hWnd || GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId()) return FALSE;
    ::SendMessage(m_hWnd, kRunOnOwnThread, op, arg);
    return TRUE;
}

void CBurnProgressDlg::Start(int range) {
    if (ForwardToOwnThread(kOpStart, (WPARAM)range)) return;
    // Start does not clear m_dwStart or m_nElapsed; a new count from zero needs Reset(FALSE)
    // first, as ShowProgressWindow does.
    ShowElapsed();
    SetDlgItemText(IDC_PROGRESS_STATUS, "");
    m_barCurrent.SetRange32(0, range);
    m_barCurrent.SetPos(0);
    CenterWindow();
    m_bCancel = FALSE;
    m_nTimer = SetTimer(kTimerId, kTimerMs);
}

void CBurnProgressDlg::Reset(BOOL keepTiming) {
    if (ForwardToOwnThread(keepTiming ? kOpResetKeep : kOpResetAll, 0)) return;
    ClearEstimate();
    SetDlgItemText(IDC_PROGRESS_REMAIN, "");
    if (keepTiming) return;
    m_dwStart = 0;
    m_nElapsed = 0;
    m_strDetail.Empty();
    SetDlgItemText(IDC_PROGRESS_STATUS, "");
    SetDlgItemText(IDC_PROGRESS_ELAPSED, "");
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
}

void CBurnProgressDlg::EnableCancel(BOOL bEnable) {
    HWND button = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_PROGRESS_CANCEL) : nullptr;
    if (button) ::EnableWindow(button, bEnable);
}

void CBurnProgressDlg::SetStatusText(const char* text) {
    if (text && m_hWnd) SetDlgItemText(IDC_PROGRESS_STATUS, text);
}

void CBurnProgressDlg::SetItemName(const char* name) {
    EnterCriticalSection(&m_csItemName);
    m_strItemName = name ? name : "";
    LeaveCriticalSection(&m_csItemName);
}

CString CBurnProgressDlg::GetItemName() const {
    EnterCriticalSection(&m_csItemName);
    // Built from the character pointer while the lock is held, so the caller gets its own text.
    CString name(static_cast<LPCTSTR>(m_strItemName));
    LeaveCriticalSection(&m_csItemName);
    return name;
}

void CBurnProgressDlg::ClearEstimate() {
    for (int& n : m_nEstimate) n = 0;
}

void CBurnProgressDlg::ShowElapsed() {
    const int s = m_nElapsed;
    CString text;
    // 3725 seconds give 1, 2 and 5: 3725 / 3600, 62 % 60 and 3725 % 60.
    text.Format(static_cast<LPCTSTR>(m_strTimeFormat), s / 3600, s / 60 % 60, s % 60);
    SetDlgItemText(IDC_PROGRESS_ELAPSED, text);
}

void CBurnProgressDlg::Tick(BOOL fromTimer) {
    // KillTimer leaves a WM_TIMER that is already queued, and such a late one must not start the
    // clock again.
    if (fromTimer && !m_nTimer) return;
    const DWORD now = timeGetTime();
    // Zero means the clock is not running; the first tick only notes the start time.
    if (!m_dwStart) {
        m_dwStart = now;
        m_nElapsed = 0;
        return;
    }
    // The unsigned subtraction stays right when timeGetTime wraps round to zero. The line is
    // rewritten only when a full second has been added.
    const int s = (int)((now - m_dwStart) / 1000);
    if (s > m_nElapsed) {
        m_nElapsed = s;
        ShowElapsed();
    }
}

void CBurnProgressDlg::StopTiming() {
    m_dwStart = 0;
    ClearEstimate();
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
    // m_nElapsed is kept, so the final time stays on show after the job.
    ShowElapsed();
}

void CBurnProgressDlg::OnTimer(UINT nIDEvent) {
    if (nIDEvent == kTimerId) Tick(TRUE);
    Default();
}

void gfnSwapEnabledWithParent(HWND hWnd, BOOL shown) {
    HWND parent = ::GetParent(hWnd);
    if (shown) {
        if (parent) ::EnableWindow(parent, FALSE);
        ::EnableWindow(hWnd, TRUE);
        ::SetFocus(hWnd);
    } else {
        ::EnableWindow(hWnd, FALSE);
        // WM_SHOWWINDOW comes before the window is really hidden, so the parent is enabled in time
        // to become active; while disabled it could lose activation to another application.
        if (parent) {
            ::EnableWindow(parent, TRUE);
            ::SetFocus(parent);
        }
    }
}

void CBurnProgressDlg::OnShowWindow(BOOL bShow, UINT) {
    Default();
    gfnSwapEnabledWithParent(m_hWnd, bShow);
    // Cleared on hiding as well as on showing, so a request not read before the window is hidden
    // is lost.
    m_bCancel = FALSE;
}

void CBurnProgressDlg::OnCancelButton() { OnCancel(); }

void CBurnProgressDlg::OnCancel() {
    HWND button = ::GetDlgItem(m_hWnd, IDC_PROGRESS_CANCEL);
    // Esc also ends up here, so a disabled button must block it too. The base OnCancel is not
    // called, as it would end the dialog.
    if (!button || !::IsWindowEnabled(button) || m_bCancel) return;
    if (AfxMessageBox(IDS_CONFIRM_CANCEL, MB_OKCANCEL) != IDOK) return;
    m_bCancel = TRUE;
    ::EnableWindow(button, FALSE);
}

CString CBurnProgressDlg::FormatSpeedText(int speed, BOOL dvd, BOOL atLeastOneX) {
    CString factor;
    int rate;
    if (dvd) {
        // DVD speed is nine times the factor: 36 gives 40, then 4.0x and 5540 KB/s. The integer
        // division cuts to one decimal, so 22 becomes 2.4x. A CD speed of 16 gives 2400 KB/s.
        double x = (speed * 10 / 9) / 10.0;
        if (atLeastOneX && x < 1.0) x = 1.0;
        factor.Format("%.1fx", x);
        rate = (int)(x * 1385);
    } else {
        factor.Format("%dx", speed);
        rate = speed * 150;
    }
    CString text;
    text.Format(IDS_SPEED_FORMAT, factor, rate);
    return text;
}

void CBurnProgressDlg::OnStatus(int id) {
    CString status;
    status.LoadString((UINT)id);
    if (id >= 5923 && id <= 5928) {
        // the text alone
    } else if (id >= 5932 && id <= 5935) {
        status += FormatSpeedText(m_nSpeed, m_bDVD, TRUE);
        // These two ids restart the bar, except when the project family is 3 and the launcher is
        // not open.
        if ((id == 5932 || id == 5933) && !(gfnAppProjectFamily() == 3 && !gfnAppLauncherOpen())) {
            m_barCurrent.SetPos(0);
            ClearEstimate();
        }
    } else if (id == 5940 || (id >= 5950 && id <= 5954)) {
        status += FormatSpeedText(m_nSpeed, m_bDVD, FALSE);
    } else {
        // Any id outside the ranges above counts as a new operation and takes the bar back to 0.
        if (id == IDS_STATUS_ITEM) status.Format(IDS_STATUS_ITEM, GetItemName());
        m_barCurrent.SetPos(0);
        ClearEstimate();
    }
    ShowElapsed();
    SetDlgItemText(IDC_PROGRESS_STATUS, status);
}

LRESULT CBurnProgressDlg::OnProgressEvent(WPARAM code, LPARAM value) {
    switch (code) {
    case PROGRESS_STATUS:
        OnStatus((int)value);
        break;
    case PROGRESS_PERCENT:
        m_barCurrent.SetPos((int)value);
        if (value == 0) {
            ClearEstimate();
            m_nElapsed = 0;
        }
        // Progress messages drive the clock as well, even when no timer is set.
        Tick(FALSE);
        break;
    case PROGRESS_RESULT: {
        // The result is sent, so it would overtake the progress posted just
        // before it: show that progress first.
        MSG pending;
        // Only progress messages are taken out, so input stays queued; each dispatch re-enters
        // this method for an earlier event.
        while (::PeekMessage(&pending, m_hWnd, WM_PROGRESS_EVENT, WM_PROGRESS_EVENT, PM_REMOVE))
            ::DispatchMessage(&pending);
        StopTiming();
        if ((HRESULT)value == S_OK) m_barCurrent.SetPos(100);
        const CString detail(static_cast<LPCTSTR>(m_strDetail));
        ShowResultMessage((HRESULT)value, detail.IsEmpty() ? nullptr : static_cast<LPCTSTR>(detail));
        m_strDetail.Empty();
        SetDlgItemText(IDC_PROGRESS_STATUS, "");
        break;
    }
    case PROGRESS_STATUS_HIGH:
        // Of the high ids just these five have a text here, and 20068 also restarts the bar;
        // others blank the status line.
        if (value >= 20065 && value <= 20069) {
            if (value == 20068) {
                m_barCurrent.SetPos(0);
                ClearEstimate();
            }
            CString status;
            status.LoadString((UINT)value);
            SetDlgItemText(IDC_PROGRESS_STATUS, status);
        } else {
            SetDlgItemText(IDC_PROGRESS_STATUS, "");
        }
        break;
    case PROGRESS_OVERALL:
        m_barOverall.SetPos((int)value);
        break;
    default:
        break;
    }
    return 0;
}

BOOL CBurnProgressDlg::ShowResultMessage(HRESULT hr, const char* detail) {
    if (hr == S_OK) return TRUE;
    // S_FALSE counts as not successful but shows no message.
    if (hr == S_FALSE) return FALSE;
    CString text;
    const CString item = GetItemName();
    // The two numeric codes name the item when one is set; without a name they take the general
    // text.
    if (hr == E_ABORT)
        text.LoadString(IDS_ERR_ABORT);
    else if (hr == E_FAIL)
        text.LoadString(IDS_ERR_FAIL);
    else if (hr == E_OUTOFMEMORY)
        text.LoadString(IDS_ERR_OUTOFMEMORY);
    else if ((hr == (HRESULT)0x8004138B || hr == (HRESULT)0x8004138D) && !item.IsEmpty())
        text.Format(IDS_CANNOT_READ_ITEM, item);
    else
        text = gfnResultMessageText(hr);
    if (detail && *detail) {
        text += "\n[Code: ";
        text += detail;
        text += "]";
    }
    if (!text.IsEmpty()) AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
