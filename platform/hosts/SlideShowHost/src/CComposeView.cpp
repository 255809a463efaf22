// The compose view.

#include "CComposeView.h"

#include <cstdio>
#include <cstdlib>

#include "resource.h"

// Edits the project through the dialog's controls. A handler reads its control, hands the value to
// the project and ends in Changed, which updates the buttons and tells the parent window. Refresh
// and FillPhotos carry data the other way, from the project into the controls, and hold m_bFilling
// meanwhile so that handlers checking it do not take the filling for an edit. List rows double as
// indexes into the project's shows and photos, so the lists must be filled again after shows or
// photos are added or removed.
BEGIN_MESSAGE_MAP(CComposeView, CDialog)
    ON_LBN_SELCHANGE(IDC_SHOWS, OnShowChanged)
    ON_LBN_SELCHANGE(IDC_PHOTOS, OnPhotoChanged)
    ON_BN_CLICKED(IDC_ADD_SHOW, OnAddShow)
    ON_BN_CLICKED(IDC_REMOVE_SHOW, OnRemoveShow)
    ON_EN_KILLFOCUS(IDC_SHOW_NAME, OnShowNameDone)
    ON_BN_CLICKED(IDC_ADD_PHOTOS, OnAddPhotos)
    ON_BN_CLICKED(IDC_REMOVE_PHOTO, OnRemovePhoto)
    ON_BN_CLICKED(IDC_SET_SECONDS, OnSetSeconds)
    ON_BN_CLICKED(IDC_BROWSE_SOUND, OnBrowseSound)
    ON_CBN_SELCHANGE(IDC_KIND, OnKind)
    ON_CBN_SELCHANGE(IDC_TV, OnTv)
    ON_EN_KILLFOCUS(IDC_NAME, OnNameDone)
    ON_EN_KILLFOCUS(IDC_WORK, OnWorkDone)
    ON_BN_CLICKED(IDC_BROWSE_WORK, OnBrowseWork)
    ON_BN_CLICKED(IDC_GO_BURN, OnGoBurn)
END_MESSAGE_MAP()

CComposeView::CComposeView() : m_pProject(nullptr), m_bFilling(FALSE) {}

// The project is set first because CDialog::Create runs OnInitDialog, whose Refresh already reads
// it. The pointer is only kept, so the project must outlive the view.
BOOL CComposeView::Create(CWnd* pParent, SlideProject* pProject) {
    m_pProject = pProject;
    return CDialog::Create(IDD_COMPOSE, pParent);
}

BOOL CComposeView::OnInitDialog() {
    CDialog::OnInitDialog();
    CComboBox* kind = (CComboBox*)GetDlgItem(IDC_KIND);
    // OnKind stores the chosen index as the kind and Refresh selects by it, so the order of these
    // entries is part of the project's data.
    kind->AddString("Video CD");
    kind->AddString("Super Video CD");
    kind->AddString("DVD");
    CComboBox* tv = (CComboBox*)GetDlgItem(IDC_TV);
    // The index is the TV value too: 0 is PAL and 1 is NTSC, as the burn view's summary reads it.
    tv->AddString("PAL");
    tv->AddString("NTSC");
    ((CEdit*)GetDlgItem(IDC_NAME))->LimitText(32);
    ((CEdit*)GetDlgItem(IDC_SHOW_NAME))->LimitText(64);
    Refresh();
    return TRUE;
}

void CComposeView::Refresh() {
    m_bFilling = TRUE;
    CListBox* shows = (CListBox*)GetDlgItem(IDC_SHOWS);
    const int keep = shows->GetCurSel();
    shows->ResetContent();
    for (const SlideShow& s : m_pProject->Shows()) shows->AddString(s.name.empty() ? "(no name)" : s.name.c_str());
    const int count = (int)m_pProject->Shows().size();
    // The selection is kept by index, not by show. If row 2 of three was selected and one show is
    // gone, 2 is past the end and row 0 is taken; an empty project selects nothing.
    shows->SetCurSel(keep >= 0 && keep < count ? keep : count > 0 ? 0 : -1);
    ((CComboBox*)GetDlgItem(IDC_KIND))->SetCurSel(m_pProject->Kind());
    ((CComboBox*)GetDlgItem(IDC_TV))->SetCurSel(m_pProject->Tv());
    SetDlgItemText(IDC_NAME, m_pProject->Name().c_str());
    SetDlgItemText(IDC_WORK, m_pProject->WorkFolder().c_str());
    // FillPhotos sets and clears the flag itself, and the flag does not count nesting, so this
    // pass ends before that one starts.
    m_bFilling = FALSE;
    FillPhotos();
}

void CComposeView::FillPhotos() {
    m_bFilling = TRUE;
    CListBox* photos = (CListBox*)GetDlgItem(IDC_PHOTOS);
    // This also drops the photo selection; a caller that wants it kept must read it before and set
    // it again.
    photos->ResetContent();
    const int show = GetSelectedShow();
    CString length;
    if (show >= 0) {
        const SlideShow& s = m_pProject->Shows()[show];
        for (const SlidePhoto& p : s.photos) {
            char line[MAX_PATH + 32];
            // The text is cut to the buffer when a file name is too long, which affects the list
            // only, not the project.
            std::snprintf(line, sizeof line, "%.1f s   %s", p.seconds, p.file.c_str());
            photos->AddString(line);
        }
        SetDlgItemText(IDC_SHOW_NAME, s.name.c_str());
        SetDlgItemText(IDC_SOUND, s.sound.c_str());
        length.Format("%d photos, %.1f seconds", (int)s.photos.size(), m_pProject->ShowSeconds(show));
    } else {
        SetDlgItemText(IDC_SHOW_NAME, "");
        SetDlgItemText(IDC_SOUND, "");
    }
    SetDlgItemText(IDC_SHOW_LENGTH, length);
    m_bFilling = FALSE;
    UpdateButtons();
}

void CComposeView::UpdateButtons() {
    const int show = GetSelectedShow();
    const int photo = ((CListBox*)GetDlgItem(IDC_PHOTOS))->GetCurSel();
    for (UINT id : {IDC_REMOVE_SHOW, IDC_SHOW_NAME, IDC_ADD_PHOTOS, IDC_BROWSE_SOUND}) GetDlgItem(id)->EnableWindow(show >= 0);
    GetDlgItem(IDC_REMOVE_PHOTO)->EnableWindow(photo >= 0);
    // No photo need be selected here, since OnSetSeconds then sets the whole show.
    GetDlgItem(IDC_SET_SECONDS)->EnableWindow(show >= 0);
    GetDlgItem(IDC_GO_BURN)->EnableWindow(!m_pProject->Shows().empty());
}

void CComposeView::Layout(int cx, int cy) {
    if (GetSafeHwnd()) MoveWindow(0, 0, cx, cy);
}

int CComposeView::GetSelectedShow() const { return ((CListBox*)GetDlgItem(IDC_SHOWS))->GetCurSel(); }

BOOL CComposeView::SelectShow(int nIndex) {
    // An index outside the list gives LB_ERR, and so does -1, which clears the selection; either
    // way the photo list is not filled again. LB_SETCURSEL sends no LBN_SELCHANGE, so a good index
    // needs the FillPhotos call below.
    if (((CListBox*)GetDlgItem(IDC_SHOWS))->SetCurSel(nIndex) == LB_ERR) return FALSE;
    FillPhotos();
    return TRUE;
}

void CComposeView::Changed() {
    UpdateButtons();
    // Sent, not posted: the frame has updated its title, and the burn page if that view is shown,
    // before this returns.
    if (GetParent()) GetParent()->SendMessage(WM_SLIDE_PROJECT_CHANGED, 0, 0);
}

BOOL CComposeView::AddShow(LPCTSTR lpszName) {
    if (!m_pProject->AddShow(lpszName)) return FALSE;
    Refresh();
    // Refresh kept the old selection, so the new show, expected at the end, is selected here.
    SelectShow((int)m_pProject->Shows().size() - 1);
    Changed();
    return TRUE;
}

BOOL CComposeView::AddPhotos(const std::vector<std::string>& files, double seconds) {
    const int show = GetSelectedShow();
    BOOL all = show >= 0;
    // AddPhoto stands before the && so that one refused file does not stop the rest. If the second
    // of three is refused, the third is still tried and the result is FALSE.
    for (const std::string& f : files) all = m_pProject->AddPhoto(show, f, seconds) && all;
    FillPhotos();
    Changed();
    return all;
}

void CComposeView::OnShowChanged() {
    if (!m_bFilling) FillPhotos();
}

void CComposeView::OnPhotoChanged() {
    if (m_bFilling) return;
    const int show = GetSelectedShow(), photo = ((CListBox*)GetDlgItem(IDC_PHOTOS))->GetCurSel();
    if (show >= 0 && photo >= 0) {
        CString s;
        s.Format("%.1f", m_pProject->Shows()[show].photos[photo].seconds);
        SetDlgItemText(IDC_SECONDS, s);
    }
    UpdateButtons();
}

void CComposeView::OnAddShow() {
    CString name;
    name.Format("Show %d", (int)m_pProject->Shows().size() + 1);
    if (!AddShow(name)) AfxMessageBox("A project holds at most 99 slide shows.", MB_OK | MB_ICONEXCLAMATION);
}

void CComposeView::OnRemoveShow() {
    const int show = GetSelectedShow();
    if (show < 0 || !m_pProject->RemoveShow(show)) return;
    Refresh();
    Changed();
}

void CComposeView::OnShowNameDone() {
    const int show = GetSelectedShow();
    if (show < 0 || m_bFilling) return;
    CString name;
    GetDlgItemText(IDC_SHOW_NAME, name);
    // The edit loses focus whenever the user moves on, so without this test merely passing through
    // the field would rebuild the show.
    if ((const char*)name == m_pProject->Shows()[show].name) return;
    // A rename is a new show of that name with the same photos.
    SlideShow s = m_pProject->Shows()[show];
    s.name = (const char*)name;
    // The copy in s holds the photos and sound past the removal. Removing before adding leaves
    // room in a full project, and the renamed show moves to the end: the first of three becomes
    // index 2.
    m_pProject->RemoveShow(show);
    m_pProject->AddShow(s.name);
    const int last = (int)m_pProject->Shows().size() - 1;
    for (const SlidePhoto& p : s.photos) m_pProject->AddPhoto(last, p.file, p.seconds);
    m_pProject->SetSound(last, s.sound);
    Refresh();
    SelectShow(last);
    Changed();
}

void CComposeView::OnAddPhotos() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "Pictures (*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif|All files (*.*)|*.*||",
                    this);
    if (dlg.DoModal() != IDOK) return;
    std::vector<std::string> files;
    POSITION pos = dlg.GetStartPosition();
    while (pos) files.push_back((const char*)dlg.GetNextPathName(pos));
    CString secondsText;
    GetDlgItemText(IDC_SECONDS, secondsText);
    double seconds = std::atof(secondsText);
    // Text that is no number reads as 0, which is below the minimum and so becomes 5 seconds,
    // while 7.5 stays as typed.
    if (seconds < SlideProject::kMinSeconds || seconds > SlideProject::kMaxSeconds) seconds = 5;
    AddPhotos(files, seconds);
}

void CComposeView::OnRemovePhoto() {
    const int show = GetSelectedShow(), photo = ((CListBox*)GetDlgItem(IDC_PHOTOS))->GetCurSel();
    if (!m_pProject->RemovePhoto(show, photo)) return;
    // Filling again leaves no photo selected, so Changed disables the remove button until another
    // photo is picked.
    FillPhotos();
    Changed();
}

void CComposeView::OnSetSeconds() {
    const int show = GetSelectedShow(), photo = ((CListBox*)GetDlgItem(IDC_PHOTOS))->GetCurSel();
    CString text;
    GetDlgItemText(IDC_SECONDS, text);
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // Characters after the number refuse the input, so "5 s" fails while "5" passes. Text without
    // a number is refused as well.
    if (text.IsEmpty() || (end && *end) || seconds < SlideProject::kMinSeconds || seconds > SlideProject::kMaxSeconds) {
        AfxMessageBox("A photo shows for 0.5 to 3600 seconds.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The selected photo, or every photo of the show when none is selected.
    if (show < 0) return;
    const int count = (int)m_pProject->Shows()[show].photos.size();
    for (int i = 0; i < count; ++i)
        if (photo < 0 || i == photo) m_pProject->SetPhotoSeconds(show, i, seconds);
    // FillPhotos loses the selection and disables the remove button. The old row is put back
    // before Changed, so that UpdateButtons finds it; -1 again means none.
    FillPhotos();
    ((CListBox*)GetDlgItem(IDC_PHOTOS))->SetCurSel(photo);
    Changed();
}

void CComposeView::OnBrowseSound() {
    const int show = GetSelectedShow();
    if (show < 0) return;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "Sound (*.wav;*.mp3)|*.wav;*.mp3|All files (*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    m_pProject->SetSound(show, (const char*)dlg.GetPathName());
    FillPhotos();
    Changed();
}

void CComposeView::OnKind() {
    if (m_bFilling) return;
    m_pProject->SetKind(((CComboBox*)GetDlgItem(IDC_KIND))->GetCurSel());
    Changed();
}

void CComposeView::OnTv() {
    if (m_bFilling) return;
    m_pProject->SetTv(((CComboBox*)GetDlgItem(IDC_TV))->GetCurSel());
    Changed();
}

void CComposeView::OnNameDone() {
    if (m_bFilling) return;
    CString name;
    GetDlgItemText(IDC_NAME, name);
    if ((const char*)name == m_pProject->Name()) return;
    if (!m_pProject->SetName((const char*)name)) {
        AfxMessageBox("The output name takes at most 32 characters.", MB_OK | MB_ICONEXCLAMATION);
        // The field goes back to the name the project still holds, so the two do not drift apart.
        SetDlgItemText(IDC_NAME, m_pProject->Name().c_str());
        return;
    }
    Changed();
}

void CComposeView::OnWorkDone() {
    if (m_bFilling) return;
    CString work;
    GetDlgItemText(IDC_WORK, work);
    if ((const char*)work == m_pProject->WorkFolder()) return;
    if (!m_pProject->SetWorkFolder((const char*)work)) {
        SetDlgItemText(IDC_WORK, m_pProject->WorkFolder().c_str());
        return;
    }
    Changed();
}

void CComposeView::OnBrowseWork() {
    // A save dialog serves as the folder picker: the ready-made name lets the user press the
    // button at once, and OFN_NOVALIDATE lets it through. Only the folder part is used.
    CFileDialog dlg(FALSE, nullptr, "Work folder", OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_PATHMUSTEXIST,
                    "Folders|*.none||", this);
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    const int cut = path.ReverseFind('\\');
    // For "D:\Jobs\Work folder" the last backslash is at 7, which leaves "D:\Jobs".
    if (cut > 0) path = path.Left(cut);
    if (!m_pProject->SetWorkFolder((const char*)path)) return;
    SetDlgItemText(IDC_WORK, path);
    Changed();
}

void CComposeView::OnGoBurn() {
    // Posted, so the click is finished before the frame hides this view.
    if (GetParent()) GetParent()->PostMessage(WM_COMMAND, ID_VIEW_BURN, 0);
}
