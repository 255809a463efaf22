/*
 * Offers erasing, formatting and scanning for the recorder chosen in the combo box. The erase and
 * format handlers ask for options, fill a static request and pass it to RunDiscJob, which runs a
 * worker behind the progress window and reads the outcome from the request. Scanning is handed to
 * gfnScanDisc instead. The selection is kept in the parent dialog's m_nRecorder, from which
 * FillRecorders takes the initial choice.
 */
#include "DiscToolsPanel.h"

#include <algorithm>

#include "DiscReadyChecks.h"
#include "DiscScan.h"
#include "EraseConfirm.h"
#include "EraseWorkers.h"
#include "Formatting.h"
#include "LauncherBusy.h"
#include "LauncherDlg.h"
#include "EraseDiscDlg.h"
#include "FormatDiscDlg.h"
#include "PreferenceConfig.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "RecorderCombo.h"
#include "WorkerRunner.h"
#include "launcher_ids.h"
#include "progress_ids.h"

namespace {
// Message 506: the task has been completed.
const UINT kTaskDone = 506;
}  // namespace

// The worker gets a pointer to its request, and static storage keeps that valid independently of
// the page. Page instances share these, so only one job of each kind may run at a time.
ERASE_REQUEST CDiscToolsPanel::s_eraseRequest = {};
FORMAT_REQUEST CDiscToolsPanel::s_formatRequest = {};

IMPLEMENT_DYNAMIC(CDiscToolsPanel, CRecorderPage)

BEGIN_MESSAGE_MAP(CDiscToolsPanel, CRecorderPage)
    ON_BN_CLICKED(IDC_PAGE_ERASE, OnErase)
    ON_BN_CLICKED(IDC_PAGE_FORMAT, OnFormat)
    ON_BN_CLICKED(IDC_PAGE_SCAN, OnScan)
    ON_STN_CLICKED(IDC_PAGE_ERASE_LABEL, OnEraseLabel)
    ON_STN_CLICKED(IDC_PAGE_FORMAT_LABEL, OnFormatLabel)
    ON_STN_CLICKED(IDC_PAGE_SCAN_LABEL, OnScanLabel)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDiscToolsPanel::CDiscToolsPanel() : CRecorderPage(IDD_DISC_TOOLS_PAGE), m_pProgress(nullptr) {
    m_bEjectNeedsRecorder = FALSE;
}

// After OnDestroy the pointer is null and this does nothing.
CDiscToolsPanel::~CDiscToolsPanel() { delete m_pProgress; }

void CDiscToolsPanel::DoDataExchange(CDataExchange* pDX) {
    CRecorderPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_TOOLS_GROUP, m_toolsGroup);
    DDX_Control(pDX, IDC_PAGE_ERASE, m_erase);
    DDX_Control(pDX, IDC_PAGE_FORMAT, m_format);
    DDX_Control(pDX, IDC_PAGE_SCAN, m_scan);
    DDX_Control(pDX, IDC_PAGE_ERASE_LABEL, m_eraseLabel);
    DDX_Control(pDX, IDC_PAGE_FORMAT_LABEL, m_formatLabel);
    DDX_Control(pDX, IDC_PAGE_SCAN_LABEL, m_scanLabel);
    DDX_Control(pDX, IDC_PAGE_DESCRIPTION, m_description);
}

BOOL CDiscToolsPanel::OnInitDialog() {
    CRecorderPage::OnInitDialog();
    Layout();
    FillRecorders();
    // Called by hand so that the enabled state and the parent's recorder match the initial
    // selection.
    OnRecorderChanged();
    // The tools have their own buttons here, so the parent's start button is not needed.
    if (CWnd* start = StartButton()) start->ShowWindow(SW_HIDE);
    AddToolTips({{IDC_PAGE_RECORDER, IDS_TIP_RECORDER},
                 {IDC_PAGE_DEVICE_MENU, IDS_TIP_DEVICE_MENU},
                 {IDC_PAGE_ERASE, IDS_TIP_ERASE},
                 {IDC_PAGE_FORMAT, IDS_TIP_FORMAT},
                 {IDC_PAGE_SCAN, IDS_TIP_SCAN}});
    // The progress window is made once, ahead of the first job. If it cannot be created, the
    // pointer goes back to null and the page still opens.
    if (!m_pProgress) {
        m_pProgress = new CBurnProgressDlg;
        if (!m_pProgress->Create(this)) {
            delete m_pProgress;
            m_pProgress = nullptr;
            AfxMessageBox(IDS_ERR_OUTOFMEMORY, MB_OK);
        }
    }
    m_recorders.SetFocus();
    m_bInitialised = TRUE;
    // FALSE tells the dialog manager to leave the focus on the recorder list, where it was just
    // set.
    return FALSE;
}

void CDiscToolsPanel::Layout() {
    const int listBottom = LayoutRecorderRow();
    m_toolsGroup.fnInit(-1);
    struct Tool {
        CuButtonEx* button;
        CuStaticEx* label;
        const char* image;
        const char* mask;
        // Horizontal offset of the picture: erase and format use the same image file and differ
        // only in this value.
        int x;
    } const tools[] = {
        {&m_erase, &m_eraseLabel, "IGNITA\\disctool.png", "IGNITA\\disctool-m.png", 0},
        {&m_format, &m_formatLabel, "IGNITA\\disctool.png", "IGNITA\\disctool-m.png", 27},
        {&m_scan, &m_scanLabel, "IGNITA\\ScanSisc1.png", "IGNITA\\ScanSisc1-M.png", 0},
    };
    // The heights are summed after fnSetRealSize, since the group box must fit the final button
    // sizes.
    int heights = 0;
    for (const Tool& tool : tools) {
        tool.button->fnInit(0);
        tool.button->fnSetMainBitmapFile(tool.image, tool.mask, tool.x, 0, 27, 27, 0);
        tool.button->fnSetRealSize();
        CRect rc;
        tool.button->GetWindowRect(&rc);
        heights += rc.Height();
    }
    const int groupTop = listBottom + 14;
    // The 42 covers 20 above the first button, two gaps of 4 and 14 below the last. Buttons 27
    // high add up to 81 and make the group 123 high, with rows at 20, 51 and 82.
    m_toolsGroup.MoveWindow(m_rcPage.left, groupTop, m_rcPage.Width(), heights + 42, FALSE);
    int size[2];
    gfnGetScaledWindowSize(size, &m_description);
    PlaceDescription(m_description, groupTop + heights + 42, size[1]);
    m_description.m_strText.LoadString(IDS_TOOLS_DESCRIPTION);
    int y = groupTop + 20;
    for (const Tool& tool : tools) {
        CRect rc;
        // This rectangle is in screen coordinates, so only its width and height are used.
        tool.button->GetWindowRect(&rc);
        tool.button->MoveWindow(m_rcPage.left + 20, y, rc.Width(), rc.Height(), FALSE);
        // The label beside its button, centred on it.
        tool.label->fnInit(0);
        tool.label->fnSetRealSize();
        CRect label;
        tool.label->GetWindowRect(&label);
        const int left = m_rcPage.left + 20 + rc.Width() + 8;
        tool.label->MoveWindow(left, y + (rc.Height() - label.Height()) / 2,
                               std::min(label.Width(), (int)m_rcPage.right - 20 - left), label.Height(), FALSE);
        y += rc.Height() + 4;
    }
}

void CDiscToolsPanel::FillRecorders() {
    // Without a parent dialog, 0 is passed as the recorder to select.
    gfnFillRecorderCombo(&m_recorders, m_pParentDlg ? m_pParentDlg->m_nRecorder : 0, 0x0FFF0000);
}

void CDiscToolsPanel::OnRecorderChanged() {
    const int letter = SelectedLetter();
    // Written back even when nothing is selected, so the parent does not keep an outdated
    // recorder.
    if (m_pParentDlg) m_pParentDlg->m_nRecorder = letter;
    const BOOL ok = letter > 0;
    for (CWnd* control : std::initializer_list<CWnd*>{&m_deviceMenu, &m_label, &m_erase, &m_eraseLabel, &m_format,
                                                      &m_formatLabel, &m_scan, &m_scanLabel})
        control->EnableWindow(ok);
    // The combo box depends on its own entries, not on the selection; otherwise a user with
    // nothing selected could not choose a recorder.
    m_recorders.EnableWindow(m_recorders.GetCount() > 0);
}

// Expects result to point into the request, where the worker writes its outcome. It is read right
// after gfnRunWorkerThread, so that call must not return before the worker has finished.
void CDiscToolsPanel::RunDiscJob(AFX_THREADPROC proc, void* request, HRESULT* result, int letter) {
    // While the job runs the launcher takes no input: switching pages or
    // leaving would destroy this page and its progress window under the
    // running job.
    {
        CLauncherBusy busy(GetParent());
        // Declared after busy, so it is destroyed first; both are gone before the message box
        // appears.
        CProgressSink scope(m_pProgress, 1, FALSE);
        scope.ShowProgressWindow(TRUE);
        // Until the worker writes its outcome the job has not succeeded;
        // a worker that could not start leaves its start failure.
        *result = E_FAIL;
        const HRESULT started = gfnRunWorkerThread(proc, request);
        if (FAILED(started)) *result = started;
    }
    // Only S_OK itself is announced; other success codes and failures bring up no message here.
    if (*result == S_OK) AfxMessageBox(kTaskDone, MB_ICONINFORMATION);
    // Ejecting depends on the preference alone, not on the outcome, and waits until the message is
    // closed.
    if (thePreferenceConfig.m_bAutoEject) gfnLoadEjectDisc(letter, TRUE);
}

void CDiscToolsPanel::OnErase() {
    const int letter = SelectedLetter();
    if (!m_pParentDlg || letter == -1) return;
    CEraseDiscDlg options(this);
    options.m_nRecorder = letter;
    options.m_bFinishFlag = thePreferenceConfig.m_bAutoEject;
    if (options.DoModal() != IDOK) return;
    const DWORD mode = (DWORD)options.m_nMode;
    // Asked after the options, because the question depends on the mode chosen there. A refusal
    // leaves the request untouched.
    if (!gfnConfirmErase(letter, mode)) return;
    // Clearing the whole request first keeps values of an earlier job, including its result, out
    // of this one.
    s_eraseRequest = ERASE_REQUEST{};
    s_eraseRequest.cbSize = 28;
    s_eraseRequest.dwMode = mode;
    s_eraseRequest.nDrive = letter;
    RunDiscJob(&gfnBlankDiscThreadProc, &s_eraseRequest, &s_eraseRequest.hrResult, letter);
}

void CDiscToolsPanel::OnFormat() {
    const int letter = SelectedLetter();
    if (!m_pParentDlg || letter == -1) return;
    CFormatDiscDlg options(this);
    options.m_nRecorder = letter;
    if (options.DoModal() != IDOK) return;
    // Reset for the same reason as the erase request; from the options dialog only the option bits
    // and the kind are taken over.
    s_formatRequest = FORMAT_REQUEST{};
    s_formatRequest.cbSize = 36;
    s_formatRequest.dwOptions = options.m_dwOptions;
    s_formatRequest.dwKind = options.m_dwKind;
    s_formatRequest.bFinishStep = thePreferenceConfig.m_bAutoEject;
    s_formatRequest.nDrive = letter;
    RunDiscJob(&gfnFormatDiscThreadProc, &s_formatRequest, &s_formatRequest.hrResult, letter);
}

void CDiscToolsPanel::OnScan() {
    const int letter = SelectedLetter();
    // A letter of -1 means that no recorder is selected.
    if (m_pParentDlg && letter != -1) gfnScanDisc(letter, this);
}

void CDiscToolsPanel::OnDestroy() {
    if (m_pProgress) {
        // The window has to go before the object that wraps it is deleted, and both before the
        // base class handles the message.
        if (m_pProgress->m_hWnd) m_pProgress->DestroyWindow();
        delete m_pProgress;
        m_pProgress = nullptr;
    }
    CRecorderPage::OnDestroy();
}
