/*
 * Lets the user pick a project family and a disc kind with two groups of radio buttons and stores
 * both choices in the launcher dialog's fields. On start the page places its controls and then
 * selects the remembered family, which relabels, shows and checks the kind radios and refits the
 * lower part of the page. Later clicks on a family take the same path, while a click on a kind
 * only updates the stored kind and the check marks. Without a launcher dialog the page still works
 * but remembers nothing.
 */
#include "NewProjectPanel.h"

#include <algorithm>

#include "Formatting.h"
#include "LauncherDlg.h"
#include "launcher_ids.h"

IMPLEMENT_DYNAMIC(CNewProjectPanel, CLauncherPage)

BEGIN_MESSAGE_MAP(CNewProjectPanel, CLauncherPage)
    ON_BN_CLICKED(IDC_PAGE_DATA, OnData)
    ON_BN_CLICKED(IDC_PAGE_MP3, OnMP3)
    ON_BN_CLICKED(IDC_PAGE_AUDIO, OnAudio)
    ON_COMMAND_RANGE(IDC_PAGE_KIND_CD, IDC_PAGE_KIND_AUDIO_MENU, OnDiscKind)
END_MESSAGE_MAP()

CNewProjectPanel::CNewProjectPanel() : CLauncherPage(IDD_NEW_PROJECT_PAGE) {}

void CNewProjectPanel::DoDataExchange(CDataExchange* pDX) {
    CLauncherPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_FAMILY_GROUP, m_familyGroup);
    DDX_Control(pDX, IDC_PAGE_DATA, m_data);
    DDX_Control(pDX, IDC_PAGE_MP3, m_mp3);
    DDX_Control(pDX, IDC_PAGE_AUDIO, m_audio);
    DDX_Control(pDX, IDC_PAGE_KIND_GROUP, m_kindGroup);
    DDX_Control(pDX, IDC_PAGE_KIND_CD, m_kindCD);
    DDX_Control(pDX, IDC_PAGE_KIND_DVD, m_kindDVD);
    DDX_Control(pDX, IDC_PAGE_KIND_AUDIO_DVD, m_kindAudioDVD);
    DDX_Control(pDX, IDC_PAGE_KIND_AUDIO_MENU, m_kindAudioMenu);
    DDX_Control(pDX, IDC_PAGE_DESCRIPTION, m_description);
}

BOOL CNewProjectPanel::OnInitDialog() {
    CLauncherPage::OnInitDialog();
    Layout();
    const int family = m_pParentDlg ? m_pParentDlg->m_nProjectFamily : 1;
    // A stored family outside 1 to 3 opens the page as data, and the call writes that 1 back to
    // the launcher.
    SelectFamily(family == 2 || family == 3 ? family : 1);
    if (CWnd* start = StartButton()) {
        start->ShowWindow(SW_SHOW);
        start->EnableWindow(TRUE);
    }
    AddToolTips({{IDC_PAGE_DATA, IDS_TIP_DATA},
                 {IDC_PAGE_AUDIO, IDS_TIP_AUDIO},
                 {IDC_PAGE_MP3, IDS_TIP_MP3},
                 {IDC_PAGE_KIND_CD, IDS_TIP_KIND_CD},
                 {IDC_PAGE_KIND_DVD, IDS_TIP_KIND_DVD},
                 {IDC_PAGE_KIND_AUDIO_DVD, IDS_TIP_KIND_DVD},
                 {IDC_PAGE_KIND_AUDIO_MENU, IDS_TIP_KIND_DVD}});
    // The focus is set by hand, so the handler returns FALSE; TRUE would let the dialog manager
    // move it to its own default control.
    m_data.SetFocus();
    return FALSE;
}

// The data radio stands for the height of a radio row in all the sums, so it must have its final
// size before this is asked.
int CNewProjectPanel::RadioHeight() const {
    CRect rc;
    m_data.GetWindowRect(&rc);
    return rc.Height();
}

void CNewProjectPanel::Layout() {
    PrepareRadios({&m_data, &m_mp3, &m_audio, &m_kindCD, &m_kindDVD, &m_kindAudioDVD, &m_kindAudioMenu});
    m_familyGroup.fnInit(-1);
    m_kindGroup.fnInit(-1);
    const int h = RadioHeight();
    const CRect& p = m_rcPage;
    // The 62 is 20 above the first radio, two gaps of 14 and 14 below the last: with radios 16
    // high the group is 110 high.
    m_familyGroup.MoveWindow(p.left, p.top, p.Width(), 3 * h + 62, FALSE);
    const int kindTop = p.top + 3 * h + 62 + 14;
    m_kindGroup.MoveWindow(p.left, kindTop, p.Width(), 2 * h + 48, FALSE);
    int size[2];
    gfnGetScaledWindowSize(size, &m_description);
    PlaceDescription(m_description, kindTop + 2 * h + 48, size[1]);

    // Moves a radio without resizing it and returns its bottom edge, from which the next one is
    // stacked.
    auto place = [](CuRadioButton& radio, int x, int y) {
        CRect rc;
        radio.GetWindowRect(&rc);
        radio.MoveWindow(x, y, rc.Width(), rc.Height(), FALSE);
        return y + rc.Height();
    };
    int y = place(m_data, p.left + 20, p.top + 20);
    y = place(m_mp3, p.left + 20, y + 14);
    place(m_audio, p.left + 20, y + 14);
    y = place(m_kindCD, p.left + 20, kindTop + 20);
    place(m_kindDVD, p.left + 20, y + 14);
    // y is still the bottom of the CD radio here, so the audio DVD radio lands on the same spot as
    // the DVD radio; SelectFamily shows just one of the two.
    y = place(m_kindAudioDVD, p.left + 20, y + 14);
    place(m_kindAudioMenu, p.left + 20, y + 14);
}

void CNewProjectPanel::SelectFamily(int family) {
    const bool audio = family == 3;
    m_kindAudioDVD.ShowWindow(audio ? SW_SHOW : SW_HIDE);
    m_kindAudioMenu.ShowWindow(audio ? SW_SHOW : SW_HIDE);
    m_kindDVD.ShowWindow(audio ? SW_HIDE : SW_SHOW);
    for (CuRadioButton* radio : {&m_kindCD, &m_kindDVD, &m_kindAudioDVD, &m_kindAudioMenu}) radio->EnableWindow(TRUE);

    CString text;
    text.LoadString(audio ? IDS_KIND_GROUP_AUDIO : IDS_KIND_GROUP_DISC);
    m_kindGroup.SetWindowText(text);
    text.LoadString(audio ? IDS_KIND_AUDIO_CD : IDS_KIND_DATA_CD);
    m_kindCD.SetWindowText(text);
    m_kindCD.fnSetRealSize();

    const UINT description = family == 1 ? IDS_NEW_DATA_TEXT
                             : family == 2 ? IDS_NEW_MP3_TEXT
                             : family == 3 ? IDS_NEW_AUDIO_TEXT
                                           : 0;
    if (m_pParentDlg) m_pParentDlg->m_nProjectFamily = family;
    m_description.m_strText.Empty();
    if (description) m_description.m_strText.LoadString(description);
    m_description.Invalidate();

    m_data.SetCheck(family == 1);
    m_mp3.SetCheck(family == 2);
    m_audio.SetCheck(audio);

    int kind = m_pParentDlg ? m_pParentDlg->m_nDiscKind : 0;
    if (!audio && kind == 2) {
        // Data and MP3 discs know only CD (0) and DVD (1): the DVD radio
        // shows checked for an audio DVD with a menu, so the choice is DVD.
        kind = 1;
        if (m_pParentDlg) m_pParentDlg->m_nDiscKind = kind;
    }
    // Each radio is set explicitly, the hidden ones to 0, so no check from the other family comes
    // back when they are shown again.
    if (audio) {
        m_kindCD.SetCheck(kind == 0);
        m_kindAudioDVD.SetCheck(kind == 1);
        m_kindAudioMenu.SetCheck(kind == 2);
        m_kindDVD.SetCheck(0);
    } else {
        m_kindDVD.SetCheck(kind == 1);
        m_kindCD.SetCheck(kind != 1);
        m_kindAudioDVD.SetCheck(0);
        m_kindAudioMenu.SetCheck(0);
    }

    const int h = RadioHeight();
    CRect group;
    m_familyGroup.GetWindowRect(&group);
    ScreenToClient(&group);
    // Audio shows three kinds, the other families two: with radios 16 high the group is 110 or 80
    // high, and the description below moves with it.
    const int kindHeight = audio ? 3 * h + 62 : 2 * h + 48;
    m_kindGroup.MoveWindow(m_rcPage.left, group.bottom + 14, m_rcPage.Width(), kindHeight, TRUE);
    CRect box;
    m_description.GetWindowRect(&box);
    PlaceDescription(m_description, group.bottom + 14 + kindHeight, box.Height());
}

void CNewProjectPanel::OnDiscKind(UINT nID) {
    // Both DVD radios store 1, since the family already tells a data DVD from an audio DVD.
    const int kind = nID == IDC_PAGE_KIND_CD ? 0 : nID == IDC_PAGE_KIND_AUDIO_MENU ? 2 : 1;
    if (m_pParentDlg) m_pParentDlg->m_nDiscKind = kind;
    // The checks follow the control id rather than the kind, because kind 1 belongs to two radios.
    m_kindCD.SetCheck(nID == IDC_PAGE_KIND_CD);
    m_kindDVD.SetCheck(nID == IDC_PAGE_KIND_DVD);
    m_kindAudioDVD.SetCheck(nID == IDC_PAGE_KIND_AUDIO_DVD);
    m_kindAudioMenu.SetCheck(nID == IDC_PAGE_KIND_AUDIO_MENU);
}
