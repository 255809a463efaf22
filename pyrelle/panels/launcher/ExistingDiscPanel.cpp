/*
 * Shows the launcher page on which the user picks a recorder and whether its disc is continued as
 * data or MP3. Setup runs in a fixed order: the base class finds the launcher and the page
 * rectangle, Layout places the controls, FillRecorders picks a recorder, and SetFamily picks a
 * radio. The choices are written straight into the launcher's m_nRecorder and m_nProjectFamily, so
 * the launcher's start command reads them from there. The start button is enabled only while a
 * recorder letter above 0 is selected.
 */
#include "ExistingDiscPanel.h"

#include "Formatting.h"
#include "LauncherDlg.h"
#include "RecorderCombo.h"
#include "launcher_ids.h"

IMPLEMENT_DYNAMIC(CExistingDiscPanel, CRecorderPage)

BEGIN_MESSAGE_MAP(CExistingDiscPanel, CRecorderPage)
    ON_BN_CLICKED(IDC_PAGE_DATA, OnData)
    ON_BN_CLICKED(IDC_PAGE_MP3, OnMP3)
END_MESSAGE_MAP()

CExistingDiscPanel::CExistingDiscPanel() : CRecorderPage(IDD_EXISTING_DISC_PAGE) {}

void CExistingDiscPanel::DoDataExchange(CDataExchange* pDX) {
    CRecorderPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_FAMILY_GROUP, m_familyGroup);
    DDX_Control(pDX, IDC_PAGE_DATA, m_data);
    DDX_Control(pDX, IDC_PAGE_MP3, m_mp3);
    DDX_Control(pDX, IDC_PAGE_DESCRIPTION, m_description);
}

BOOL CExistingDiscPanel::OnInitDialog() {
    CRecorderPage::OnInitDialog();
    Layout();
    FillRecorders();
    // Only MP3 is carried over from an earlier page. The audio family 3 has no radio here and
    // becomes 1.
    SetFamily(m_pParentDlg && m_pParentDlg->m_nProjectFamily == 2 ? 2 : 1);
    // Read after FillRecorders, which has just replaced m_nRecorder with the letter really
    // selected, or 0.
    const BOOL ok = m_pParentDlg && m_pParentDlg->m_nRecorder > 0;
    if (CWnd* start = StartButton()) {
        start->ShowWindow(SW_SHOW);
        start->EnableWindow(ok);
    }
    if (!ok)
        for (CWnd* control : std::initializer_list<CWnd*>{&m_label, &m_recorders, &m_deviceMenu, &m_familyGroup,
                                                          &m_data, &m_mp3})
            control->EnableWindow(FALSE);
    AddToolTips({{IDC_PAGE_DATA, IDS_TIP_CONTINUE_DATA},
                 {IDC_PAGE_MP3, IDS_TIP_CONTINUE_MP3},
                 {IDC_PAGE_RECORDER, IDS_TIP_RECORDER},
                 {IDC_PAGE_DEVICE_MENU, IDS_TIP_DEVICE_MENU}});
    m_data.SetFocus();
    // Set last, because OnDeviceChange refills the list only once this is TRUE and needs the
    // controls to be ready.
    m_bInitialised = TRUE;
    return FALSE;
}

// Stacks the recorder row, the group with its two radios, and the description. With listBottom 50
// and radios 20 high, the group spans 70 to 158, the radios start at 90 and 124, and the
// description starts at 178 or lower.
void CExistingDiscPanel::Layout() {
    const int listBottom = LayoutRecorderRow();
    PrepareRadios({&m_data, &m_mp3});
    m_familyGroup.fnInit(-1);
    CRect radio;
    m_data.GetWindowRect(&radio);
    const int h = radio.Height();
    const int groupTop = listBottom + 20;
    m_familyGroup.MoveWindow(m_rcPage.left, groupTop, m_rcPage.Width(), 2 * h + 48, FALSE);
    int size[2];
    gfnGetScaledWindowSize(size, &m_description);
    PlaceDescription(m_description, groupTop + 2 * h + 48, size[1]);
    m_data.MoveWindow(m_rcPage.left + 20, groupTop + 20, radio.Width(), h, FALSE);
    CRect mp3;
    m_mp3.GetWindowRect(&mp3);
    m_mp3.MoveWindow(m_rcPage.left + 20, groupTop + 20 + h + 14, mp3.Width(), h, FALSE);
}

void CExistingDiscPanel::FillRecorders() {
    const int index = gfnFillRecorderCombo(&m_recorders, m_pParentDlg ? m_pParentDlg->m_nRecorder : 0, 0x0FFF0000);
    if (m_pParentDlg) m_pParentDlg->m_nRecorder = index >= 0 ? (int)m_recorders.GetItemData(index) : 0;
}

// Also called after a device change. Without a selection the letter is -1, which is stored as it
// is; the launcher's OnOK turns it into 0.
void CExistingDiscPanel::OnRecorderChanged() {
    const int letter = SelectedLetter();
    const BOOL ok = letter > 0;
    if (CWnd* start = StartButton()) start->EnableWindow(ok);
    if (m_pParentDlg) m_pParentDlg->m_nRecorder = letter;
    for (CWnd* control : std::initializer_list<CWnd*>{&m_deviceMenu, &m_familyGroup, &m_data, &m_mp3})
        control->EnableWindow(ok);
    // The list and its label follow what the list offers: a recorder that
    // arrives among others can be chosen.
    const BOOL any = m_recorders.GetCount() > 0;
    m_recorders.EnableWindow(any);
    m_label.EnableWindow(any);
}

// Sets both radios itself, so it serves the initial choice as well as a click. The text is
// assigned to a plain field, hence the Invalidate to have it drawn.
void CExistingDiscPanel::SetFamily(int family) {
    m_description.m_strText.LoadString(family == 2 ? IDS_CONTINUE_MP3_TEXT : IDS_CONTINUE_DATA_TEXT);
    m_description.Invalidate();
    if (m_pParentDlg) m_pParentDlg->m_nProjectFamily = family;
    m_data.SetCheck(family != 2);
    m_mp3.SetCheck(family == 2);
}

void CExistingDiscPanel::OnData() { SetFamily(1); }
void CExistingDiscPanel::OnMP3() { SetFamily(2); }
