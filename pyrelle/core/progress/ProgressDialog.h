#pragma once
// The burn progress dialog: a modeless window with a status line, the
// elapsed time, a bar for the current operation and one for the whole job,
// the write speed and a Cancel button.  Progress scopes drive it with
// WM_PROGRESS_EVENT; it shows the job's final result.

#include "afx/Afx.h"
#include "skinctl/CCuProgBar.h"

// The progress message: wParam is the code, lParam its value.
#define WM_PROGRESS_EVENT 0x8001
enum {
    PROGRESS_STATUS = 0,       // status string id up to 5998 (posted)
    PROGRESS_PERCENT = 1,      // the engine's raw percent (posted)
    PROGRESS_RESULT = 2,       // the job's final HRESULT (sent)
    PROGRESS_STATUS_HIGH = 4,  // status string id from 5999 (posted)
    PROGRESS_OVERALL = 5,      // overall percent, never falling (posted)
};

// A shown progress window takes over from its parent: the parent is
// disabled and the window enabled and focused; hidden, the other way round.
void gfnSwapEnabledWithParent(HWND hWnd, BOOL shown);

class CBurnProgressDlg : public CDialog {
public:
    enum { IDD = 2016 };

    explicit CBurnProgressDlg(CWnd* pParent = nullptr);
    ~CBurnProgressDlg() override;

    // Makes the (hidden) modeless window from its template.
    BOOL Create(CWnd* pParent);

    // Starts a job: bar 1027 ranges 0..range, the dialog is centred, the
    // cancel flag cleared and the elapsed-time timer started.
    void Start(int range);
    // Clears the remaining-time line; unless keepTiming, also the timing,
    // the detail, the status and elapsed lines, and stops the timer.
    void Reset(BOOL keepTiming);
    void EnableCancel(BOOL bEnable);
    void SetStatusText(const char* text);
    // Shows the message for a final result; TRUE only for S_OK.
    BOOL ShowResultMessage(HRESULT hr, const char* detail);

    // Name of the item being worked on (status 5941, results of unreadable
    // sources).  Workers set it from their thread.
    void SetItemName(const char* name);
    CString GetItemName() const;

    // "4.0x"/"16x" and KB/s appended to a speed status, as string 505.
    static CString FormatSpeedText(int speed, BOOL dvd, BOOL atLeastOneX);

    volatile BOOL m_bCancel;  // the user confirmed cancelling
    volatile int m_nSpeed;    // CD: x; DVD: 9 x speed factor
    volatile BOOL m_bDVD;
    CString m_strDetail;      // detail of the next result message

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnCancelButton();
    afx_msg LRESULT OnProgressEvent(WPARAM code, LPARAM value);

private:
    void Tick(BOOL fromTimer);
    void ShowElapsed();
    void StopTiming();
    void ClearEstimate();
    void OnStatus(int id);
    // Runs Start and Reset on the dialog's own thread (timers belong to it).
    BOOL ForwardToOwnThread(UINT op, WPARAM arg);

    CCuProgBar m_barCurrent;
    CCuProgBar m_barOverall;
    UINT_PTR m_nTimer;
    DWORD m_dwStart;
    int m_nElapsed;
    int m_nEstimate[4];
    CString m_strTimeFormat;
    CString m_strItemName;
    mutable CRITICAL_SECTION m_csItemName;

    DECLARE_MESSAGE_MAP()
};
