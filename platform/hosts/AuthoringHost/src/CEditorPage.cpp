// The authoring host's editor.

#include "CEditorPage.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "CAskTextDlg.h"
#include "HostHelpers.h"
#include "MenuRender.h"
#include "resource.h"

// Lets the user build a disc: its titles, chapters, first play title, format and menus, with a
// preview of a menu page. The handlers read the controls and pass the values to the public
// operations, which change the disc and then call Changed. Changed marks the project, rebuilds the
// page through Refresh and notifies the parent window. Refresh reads everything back from the
// disc, so the controls hold no state of their own apart from the selected row and the menu in
// m_nShownMenu. While it fills the controls, m_bFilling makes the change handlers return at once.
BEGIN_MESSAGE_MAP(CEditorPage, CDialog)
    ON_BN_CLICKED(IDC_ED_ADD_VIDEO, OnAddVideo)
    ON_BN_CLICKED(IDC_ED_ADD_PICTURES, OnAddPictures)
    ON_BN_CLICKED(IDC_ED_ADD_SHOW, OnAddShow)
    ON_BN_CLICKED(IDC_ED_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_ED_UP, OnUp)
    ON_BN_CLICKED(IDC_ED_DOWN, OnDown)
    ON_BN_CLICKED(IDC_ED_CHAPTERS, OnChapters)
    ON_BN_CLICKED(IDC_ED_FIRST_PLAY, OnFirstPlay)
    ON_BN_CLICKED(IDC_ED_SCENE_TEXT, OnButtonText)
    ON_EN_CHANGE(IDC_ED_VOLUME, OnVolumeChanged)
    ON_CBN_SELCHANGE(IDC_ED_FORMAT, OnFormat)
    ON_CBN_SELCHANGE(IDC_ED_TVSYSTEM, OnTvSystem)
    ON_BN_CLICKED(IDC_ED_MENUS, OnMenuOptions)
    ON_BN_CLICKED(IDC_ED_MOTION, OnMenuOptions)
    ON_BN_CLICKED(IDC_ED_SCENE_NUMBERS, OnMenuOptions)
    ON_CBN_SELCHANGE(IDC_ED_TEMPLATE, OnTemplate)
    ON_CBN_SELCHANGE(IDC_ED_MENU_SHOWN, OnMenuShown)
END_MESSAGE_MAP()

namespace {

using hosthelpers::LengthText;

// Names a title for the list and the first play line. A video title without an active clip counts
// as "Video", since the clip's kind is read only after the null check.
CString KindText(const CGenericTitle* t) {
    switch (t->GetKind()) {
    case TITLE_KIND_VIDEO:
        return t->GetActiveClip() && t->GetActiveClip()->GetKind() == CLIP_KIND_RECORDING ? "Recording" : "Video";
    case TITLE_KIND_PROJECT_VIDEO: return "Project video";
    case TITLE_KIND_PROJECT_PART: return "Project part";
    case TITLE_KIND_IMAGE_SEQUENCE: return "Pictures";
    case TITLE_KIND_SLIDE_SHOW: return t->m_fnIsTitleWithtransEft() ? "Slide show (video)" : "Slide show";
    default: return "Title";
    }
}

// The value goes into each combo row as item data. Refresh and the handlers look rows up by that
// value, so the order here is free.
const struct {
    int value;
    LPCTSTR text;
} kFormats[] = {{DISC_FORMAT_DVD, "DVD"}, {DISC_FORMAT_VCD, "Video CD"}, {DISC_FORMAT_SVCD, "Super Video CD"}},
  kTimeBases[] = {{TIME_BASE_NTSC, "NTSC (29.97 frames a second)"},
                  {TIME_BASE_NTSC_30, "NTSC film (30 frames a second)"},
                  {TIME_BASE_PAL, "PAL (25 frames a second)"}};

}  // namespace

CEditorPage::CEditorPage() : m_pProject(nullptr), m_nShownMenu(0), m_bFilling(FALSE) {}

CEditorPage::~CEditorPage() {}

BOOL CEditorPage::Create(CWnd* pParent) { return CDialog::Create(IDD_EDITOR, pParent); }

BOOL CEditorPage::OnInitDialog() {
    CDialog::OnInitDialog();
    m_titles.SubclassDlgItem(IDC_ED_TITLES, this);
    m_format.SubclassDlgItem(IDC_ED_FORMAT, this);
    m_tv.SubclassDlgItem(IDC_ED_TVSYSTEM, this);
    m_template.SubclassDlgItem(IDC_ED_TEMPLATE, this);
    m_menuShown.SubclassDlgItem(IDC_ED_MENU_SHOWN, this);
    m_titles.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_titles.InsertColumn(0, "#", LVCFMT_LEFT, 26);
    m_titles.InsertColumn(1, "Kind", LVCFMT_LEFT, 112);
    m_titles.InsertColumn(2, "Title", LVCFMT_LEFT, 120);
    m_titles.InsertColumn(3, "Length", LVCFMT_LEFT, 56);
    m_titles.InsertColumn(4, "Chapters", LVCFMT_LEFT, 64);
    m_titles.InsertColumn(5, "Source", LVCFMT_LEFT, 300);
    for (const auto& f : kFormats) m_format.SetItemData(m_format.AddString(f.text), f.value);
    for (const auto& t : kTimeBases) m_tv.SetItemData(m_tv.AddString(t.text), t.value);
    // "Default" (MenuRender's default), then the templates shipped beside the program.
    std::vector<CString> names(1, CString("Default"));
    // Row n of the template box stands for entry n of m_templateFiles. This entry pairs with
    // "Default" in row 0, the next call fills both vectors, and the box has to keep the order in
    // which the names are added.
    m_templateFiles.push_back(CString());
    hosthelpers::ShippedMainTemplates(&m_templateFiles, &names);
    for (const CString& name : names) m_template.AddString(name);
    Refresh();
    return TRUE;
}

void CEditorPage::SetProject(CKTRProject* pProject) {
    m_pProject = pProject;
    // The shown menu is a title number of the former project and means nothing in the next one, so
    // the preview starts again at the main menu.
    m_nShownMenu = 0;
    Refresh();
}

// Gives -1 both when nothing is selected and when the list has no window yet.
int CEditorPage::GetSelectedTitle() const { return m_titles.GetSafeHwnd() ? m_titles.GetNextItem(-1, LVNI_SELECTED) : -1; }

void CEditorPage::SelectTitle(int nIndex) {
    if (nIndex < 0 || nIndex >= m_titles.GetItemCount()) return;
    m_titles.SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_titles.EnsureVisible(nIndex, FALSE);
    // A row that is already selected sends no change notification, so the buttons are updated here
    // directly instead of relying on WindowProc.
    UpdateButtons();
}

void CEditorPage::Refresh() {
    if (m_hWnd == nullptr) return;
    m_bFilling = TRUE;
    // Read before the rows are deleted, because the selection goes with them. It is put back near
    // the end.
    const int selected = GetSelectedTitle();
    m_titles.DeleteAllItems();
    CDisc* disc = Disc();
    for (int i = 0; disc && i < disc->GetTitleNumber(); ++i) {
        const CGenericTitle* t = disc->GetTitle(i);
        CString number, chapters;
        number.Format("%d", i + 1);
        chapters.Format("%d", t->GetChapterNumber());
        m_titles.InsertItem(i, number);
        m_titles.SetItemText(i, 1, KindText(t));
        m_titles.SetItemText(i, 2, t->GetName());
        m_titles.SetItemText(i, 3, LengthText(t->GetSeconds()));
        m_titles.SetItemText(i, 4, chapters);
        m_titles.SetItemText(i, 5, t->IsLinked() ? t->GetSourcePath() : "(missing) " + t->GetSourcePath());
    }
    CString first = "First play: none";
    const CFirstPlayTitle* fp = disc ? disc->GetFirstPlayTitle() : nullptr;
    // A first play title can exist without an active object; the line then stays at "none".
    if (fp && fp->GetActiveObject())
        first.Format("First play: %s (%s, %s)", (LPCTSTR)fp->GetActiveObject()->GetName(), (LPCTSTR)KindText(fp->GetActiveObject()),
                     (LPCTSTR)LengthText(fp->GetActiveObject()->GetSeconds()));
    SetDlgItemText(IDC_ED_FIRST_PLAY_TEXT, first);
    CString summary, size;
    if (disc) {
        summary.Format("%d titles. The disc needs %lu MB of %d MB (menus included).", disc->GetTitleNumber(),
                       disc->GetSizeInMB(DISC_SIZE_WITH_MENUS), disc->GetLimitMB());
        size.Format("%lu MB of %d MB", disc->GetSizeInMB(DISC_SIZE_WITH_MENUS), disc->GetLimitMB());
        // The size is unsigned and the limit signed, so the cast makes this a signed comparison. A
        // size equal to the limit still fits.
        if ((int)disc->GetSizeInMB(DISC_SIZE_WITH_MENUS) > disc->GetLimitMB()) summary += " It does not fit.";
    }
    SetDlgItemText(IDC_ED_SUMMARY, summary);
    SetDlgItemText(IDC_ED_SIZE, size);
    CString volume;
    GetDlgItemText(IDC_ED_VOLUME, volume);
    // Set only when different, since rewriting an edit control moves its caret. The EN_CHANGE it
    // sends is ignored while m_bFilling is on.
    if (disc && volume != disc->GetVolumeName()) SetDlgItemText(IDC_ED_VOLUME, disc->GetVolumeName());
    for (int i = 0; i < m_format.GetCount(); ++i)
        if (disc && (int)m_format.GetItemData(i) == disc->GetDiscFormat()) m_format.SetCurSel(i);
    for (int i = 0; i < m_tv.GetCount(); ++i)
        if (disc && (int)m_tv.GetItemData(i) == disc->GetTimeBase()) m_tv.SetCurSel(i);
    CheckDlgButton(IDC_ED_MENUS, disc && disc->IsCreateMenu() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ED_MOTION, disc && disc->IsMotionMenu() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ED_SCENE_NUMBERS, disc && disc->IsShowDVDSceneNum() ? BST_CHECKED : BST_UNCHECKED);
    // Row 0 stays chosen when the disc's template matches none of the listed files. The comparison
    // ignores case, as Windows paths do.
    int templateIndex = 0;
    for (size_t i = 1; disc && i < m_templateFiles.size(); ++i)
        if (m_templateFiles[i].CompareNoCase(disc->GetOwnMenuTemplate(0)) == 0) templateIndex = (int)i;
    m_template.SetCurSel(templateIndex);
    // The menus the preview can show: the main menu and each chapter menu.
    m_menuShown.ResetContent();
    if (disc && disc->IsMenuExist()) {
        // The item data is the menu number: 0 for the main menu, otherwise the title counted from
        // 1. GetTitle counts from 0, hence t - 1 below. Titles without a chapter menu are left
        // out, so a row's position can differ from its menu number.
        m_menuShown.SetItemData(m_menuShown.AddString("Main menu"), 0);
        for (int t = 1; t <= disc->GetTitleNumber(); ++t)
            if (disc->IsChapterMenuExist(t)) {
                CString text;
                text.Format("Chapters of %d: %s", t, (LPCTSTR)disc->GetTitle(t - 1)->GetName());
                m_menuShown.SetItemData(m_menuShown.AddString(text), t);
            }
    }
    int shownAt = -1;
    for (int i = 0; i < m_menuShown.GetCount(); ++i)
        if ((int)m_menuShown.GetItemData(i) == m_nShownMenu) shownAt = i;
    // The menu shown before may be gone, for example chapter menu 3 after the third of three
    // titles was removed. The main menu takes its place, or no row at all if the list is empty.
    if (shownAt < 0) m_nShownMenu = 0, shownAt = m_menuShown.GetCount() > 0 ? 0 : -1;
    m_menuShown.SetCurSel(shownAt);
    m_bFilling = FALSE;
    // Keeps the same row number, or takes the last row if that number is gone: after removing row
    // 4 of five titles (0 to 4), row 3 is selected. An earlier -1 passes through and SelectTitle
    // ignores it.
    SelectTitle(selected < m_titles.GetItemCount() ? selected : m_titles.GetItemCount() - 1);
    // SelectTitle returns before updating the buttons when there is no row to select, so they are
    // updated here too.
    UpdateButtons();
    UpdatePreview();
}

void CEditorPage::UpdateButtons() {
    const int selected = GetSelectedTitle();
    CDisc* disc = Disc();
    // Without a selection this asks for title -1, and the tests below count on null for it.
    const CGenericTitle* t = disc ? disc->GetTitle(selected) : nullptr;
    const BOOL project = disc != nullptr;
    const UINT adders[] = {IDC_ED_ADD_VIDEO, IDC_ED_ADD_PICTURES, IDC_ED_ADD_SHOW, IDC_ED_VOLUME, IDC_ED_FORMAT,
                           IDC_ED_TVSYSTEM, IDC_ED_MENUS};
    for (UINT id : adders) GetDlgItem(id)->EnableWindow(project);
    GetDlgItem(IDC_ED_REMOVE)->EnableWindow(t != nullptr);
    GetDlgItem(IDC_ED_UP)->EnableWindow(t != nullptr && selected > 0);
    GetDlgItem(IDC_ED_DOWN)->EnableWindow(t != nullptr && selected + 1 < disc->GetTitleNumber());
    GetDlgItem(IDC_ED_CHAPTERS)->EnableWindow(t != nullptr && t->GetActiveClip() != nullptr);
    GetDlgItem(IDC_ED_SCENE_TEXT)->EnableWindow(t != nullptr);
    // The button has two uses. With a title selected it makes that title play first; with none
    // selected it takes the present first play title away, and the caption below changes to say
    // so. OnFirstPlay follows the same rule.
    GetDlgItem(IDC_ED_FIRST_PLAY)->EnableWindow(t != nullptr || (disc && disc->GetFirstPlayTitle()));
    SetDlgItemText(IDC_ED_FIRST_PLAY, t == nullptr && disc && disc->GetFirstPlayTitle() ? "&No First Play" : "&First Play");
    const BOOL menus = disc && disc->IsCreateMenu();
    for (UINT id : {IDC_ED_MOTION, IDC_ED_SCENE_NUMBERS, IDC_ED_TEMPLATE, IDC_ED_MENU_SHOWN}) GetDlgItem(id)->EnableWindow(menus);
}

// Has to run after the disc was changed. SendMessage waits for the parent, which therefore finds
// the page already rebuilt. Refresh restores the old row number, so callers that want another row
// select it after this call.
void CEditorPage::Changed() {
    if (m_pProject) m_pProject->SetModified(TRUE);
    Refresh();
    if (GetParent()) GetParent()->SendMessage(WM_PROJECT_CHANGED);
}

void CEditorPage::Tell(const CString& text) { MessageBox(text, "DVD Kinetra", MB_OK | MB_ICONSTOP); }

BOOL CEditorPage::AddVideo(LPCTSTR lpszPath, CString* pError) {
    if (!Disc()) return FALSE;
    std::unique_ptr<CGenericTitle> title = CGenericTitle::CreateVideoTitle(lpszPath, pError);
    if (!title) return FALSE;
    // The disc takes ownership of the title here, and title is empty afterwards. The new title is
    // taken to be the last one when it is selected below.
    Disc()->AddTitle(std::move(title));
    Changed();
    SelectTitle(Disc()->GetTitleNumber() - 1);
    return TRUE;
}

BOOL CEditorPage::AddPictures(const std::vector<CString>& paths, double dSeconds, CString* pError) {
    if (!Disc()) return FALSE;
    std::unique_ptr<CGenericTitle> title =
        CGenericTitle::CreateImageSequenceTitle(paths, std::vector<double>(paths.size(), dSeconds), pError);
    if (!title) return FALSE;
    Disc()->AddTitle(std::move(title));
    Changed();
    SelectTitle(Disc()->GetTitleNumber() - 1);
    return TRUE;
}

BOOL CEditorPage::AddSlideShow(LPCTSTR lpszPath, CString* pError) {
    if (!Disc()) return FALSE;
    std::unique_ptr<CImageSequenceTitleZQ> title = CImageSequenceTitleZQ::Create(lpszPath, nullptr, pError);
    if (!title) return FALSE;
    Disc()->AddTitle(std::move(title));
    Changed();
    SelectTitle(Disc()->GetTitleNumber() - 1);
    return TRUE;
}

BOOL CEditorPage::RemoveTitle(int nIndex) {
    if (!Disc() || !Disc()->RemoveTitle(nIndex)) return FALSE;
    Changed();
    return TRUE;
}

BOOL CEditorPage::MoveTitle(int nIndex, int nBy) {
    if (!Disc() || !Disc()->MoveTitle(nIndex, nIndex + nBy)) return FALSE;
    Changed();
    // Refresh has kept the old row number, which now holds the neighbour. Selecting nIndex + nBy
    // follows the moved title, so repeated presses keep moving it.
    SelectTitle(nIndex + nBy);
    return TRUE;
}

// Replaces the title's chapters, except the first, with starts given in seconds from the title's
// beginning. FALSE has two meanings: without a title or clip nothing was changed, but after a
// refused start the other chapters are in place.
BOOL CEditorPage::SetChapters(int nIndex, const std::vector<double>& seconds) {
    CGenericTitle* t = Disc() ? Disc()->GetTitle(nIndex) : nullptr;
    if (t == nullptr || t->GetActiveClip() == nullptr) return FALSE;
    const CMediaObject* media = t->GetActiveClip()->GetMediaObject();
    // The length of one frame in seconds, such as 1001/30000. A zero denominator gives 0, which
    // the division below checks for.
    const double frameSeconds = media->GetDurationDen() ? (double)media->GetDurationNum() / media->GetDurationDen() : 0;
    while (t->GetChapterNumber() > 1) t->RemoveChapter(t->GetChapterNumber() - 1);
    BOOL all = TRUE;
    for (double s : seconds) {
        if (s <= 0 && s > -0.001) continue;  // the title's start is always a chapter
        // Seconds become the nearest whole frame, counted from the clip's start and not the
        // title's. With frames of 1001/30000 second, 10 seconds is 299.7 frames, rounded to 300;
        // with an in position of 100 the chapter lies at frame 400.
        const DWORD frame = frameSeconds > 0 ? t->GetInPosition() + (DWORD)floor(s / frameSeconds + 0.5) : 0;
        // A refused start only lowers the result; the loop goes on with the rest.
        if (s < 0 || t->AddChapter(frame) == nullptr) all = FALSE;
    }
    Changed();
    return all;
}

BOOL CEditorPage::SetButtonText(int nIndex, int nChapter, LPCTSTR lpszText) {
    CGenericTitle* t = Disc() ? Disc()->GetTitle(nIndex) : nullptr;
    if (t == nullptr || nChapter >= t->GetChapterNumber()) return FALSE;
    // A negative nChapter means the title's own button; chapters count from 0. Empty text is not
    // stored as a caption but resets the button to the template's text.
    CExtensionInfo* e = nChapter < 0 ? t->GetExtTitleInfo() : t->GetExtTitleInfo()->GetChapterInfo(nChapter, 1);
    if (lpszText == nullptr || *lpszText == '\0') e->ResetSceneText(SCENE_TEXT_MOD_TEXT);
    else e->SetSceneText(lpszText);
    Changed();
    return TRUE;
}

BOOL CEditorPage::SetFirstPlay(int nIndex) {
    CDisc* disc = Disc();
    if (disc == nullptr) return FALSE;
    if (nIndex < 0) {
        CFirstPlayTitle* fp = disc->GetFirstPlayTitle();
        if (fp == nullptr) return FALSE;
        // The title is taken out of its holder before the holder is replaced, so that it survives
        // and can join the other titles.
        std::unique_ptr<CGenericTitle> active = fp->ReleaseActiveObject();
        disc->SetFirstPlayTitle(nullptr);
        if (active) disc->AddTitle(std::move(active));
    } else {
        // Released first, so a wrong index returns before the present first play title is touched.
        std::unique_ptr<CGenericTitle> title = disc->ReleaseTitle(nIndex);
        if (!title) return FALSE;
        // The title that played first goes back among the titles.
        CFirstPlayTitle* old = disc->GetFirstPlayTitle();
        // Takes the former title out before SetFirstPlayTitle replaces its holder. With titles A,
        // B, C and D playing first, SetFirstPlay(1) leaves A, C, D in the list and B playing
        // first.
        std::unique_ptr<CGenericTitle> previous = old ? old->ReleaseActiveObject() : nullptr;
        disc->SetFirstPlayTitle(std::move(title));
        if (previous) disc->AddTitle(std::move(previous));
    }
    Changed();
    return TRUE;
}

void CEditorPage::SetVolumeName(LPCTSTR lpszName) {
    if (!Disc()) return;
    Disc()->SetVolumeName(lpszName);
    Changed();
}

BOOL CEditorPage::SetDiscFormat(int nFormat) {
    if (!Disc() || !Disc()->SetDiscFormat(nFormat)) return FALSE;
    Changed();
    return TRUE;
}

BOOL CEditorPage::SetTimeBase(int nTimeBase) {
    if (!Disc() || !Disc()->SetTimeBase(nTimeBase)) return FALSE;
    Changed();
    return TRUE;
}

void CEditorPage::SetMenus(BOOL bMenus, BOOL bMotion, BOOL bSceneNumbers) {
    if (!Disc()) return;
    Disc()->SetCreateMenu(bMenus);
    Disc()->SetMotionMenu(bMotion);
    Disc()->SetShowDVDSceneNum(bSceneNumbers);
    // One call after the three settings, so the page and its preview are rebuilt once.
    Changed();
}

BOOL CEditorPage::SetMenuTemplate(LPCTSTR lpszPath, CString* pError) {
    // Menu 0 is also the one whose template Refresh looks up for the template box.
    if (!Disc() || !Disc()->SetMenuTemplate(0, lpszPath, pError)) return FALSE;
    Changed();
    return TRUE;
}

// Changes just the view, so the project is not marked as modified. Refresh falls back to the main
// menu if nMenu is not among the menus on offer.
void CEditorPage::ShowMenu(int nMenu) {
    m_nShownMenu = nMenu;
    Refresh();
}

void CEditorPage::UpdatePreview() {
    // Emptied first, so a failed drawing or a disc without menus leaves a grey area and not the
    // former page.
    m_preview.clear();
    CDisc* disc = Disc();
    const BITMAPINFOHEADER* page = nullptr;
    CString error, text;
    if (disc && disc->IsMenuExist()) {
        if (disc->DrawMenuPage(m_nShownMenu, 0, &page, &error) && page != nullptr) {
            // The page is a 24-bit bitmap whose pixels follow the header directly, with each row
            // padded to a multiple of 4 bytes: 350 pixels need 1050 bytes and take 1052. The
            // height can be negative for a bitmap stored top row first, hence abs.
            const DWORD size = page->biSize + ((page->biWidth * 3 + 3) & ~3) * (DWORD)abs(page->biHeight);
            // The page is copied because DrawPreview runs later, when Windows asks for the control
            // to be painted.
            m_preview.assign((const BYTE*)page, (const BYTE*)page + size);
            text.Format("Page 1 of %d%s", disc->GetMenuPageCount(m_nShownMenu), disc->IsMotionMenu() ? ", moving" : "");
        } else {
            text = error;
        }
    } else if (disc) {
        text = disc->IsCreateMenu() ? "The menus appear with the first title." : "The disc has no menus.";
    }
    SetDlgItemText(IDC_ED_PAGE, text);
    GetDlgItem(IDC_ED_PREVIEW)->Invalidate();
}

void CEditorPage::DrawPreview(const DRAWITEMSTRUCT* pItem) {
    const RECT& rc = pItem->rcItem;
    ::FillRect(pItem->hDC, &rc, (HBRUSH)::GetStockObject(GRAY_BRUSH));
    if (m_preview.empty()) return;
    const BITMAPINFOHEADER* h = (const BITMAPINFOHEADER*)m_preview.data();
    // A page is shown at 4:3 whatever its pixels, as large as fits.
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    int w = width, hgt = width * 3 / 4;
    // The height is set before the width is derived from it. An area of 400 by 240 first gives 400
    // by 300, which is too high, and then 320 by 240 with 40 pixels free on either side.
    if (hgt > height) hgt = height, w = height * 4 / 3;
    const int x = rc.left + (width - w) / 2, y = rc.top + (height - hgt) / 2;
    ::SetStretchBltMode(pItem->hDC, HALFTONE);
    ::StretchDIBits(pItem->hDC, x, y, w, hgt, 0, 0, h->biWidth, abs(h->biHeight), m_preview.data() + h->biSize,
                    (const BITMAPINFO*)h, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CEditorPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The preview is an owner-drawn control, so its painting arrives here as a message to the
    // dialog. TRUE tells Windows that it was drawn.
    if (message == WM_DRAWITEM && wParam == IDC_ED_PREVIEW) {
        DrawPreview((const DRAWITEMSTRUCT*)lParam);
        return TRUE;
    }
    // The buttons depend on the selected row. There is no return here, so the base class still
    // gets the notification.
    if (message == WM_NOTIFY && ((NMHDR*)lParam)->idFrom == IDC_ED_TITLES && ((NMHDR*)lParam)->code == LVN_ITEMCHANGED)
        UpdateButtons();
    return CDialog::WindowProc(message, wParam, lParam);
}

void CEditorPage::OnAddVideo() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "Videos (*.mpg;*.mpeg;*.m2v;*.vob;*.avi)|*.mpg;*.mpeg;*.m2v;*.vob;*.avi|All files (*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    CString error;
    if (!AddVideo(dlg.GetPathName(), &error)) Tell(error);
}

void CEditorPage::OnAddPictures() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER,
                    "Pictures (*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp||", this);
    // With several files chosen, the dialog returns the folder and all the names in one buffer, so
    // it needs far more room than a single path. It starts zeroed because the dialog reads it as
    // the initial file name, and it has to live until GetNextPathName has walked through it.
    std::vector<char> buffer(32768, 0);
    dlg.m_ofn.lpstrFile = buffer.data();
    dlg.m_ofn.nMaxFile = (DWORD)buffer.size();
    if (dlg.DoModal() != IDOK) return;
    std::vector<CString> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) paths.push_back(dlg.GetNextPathName(pos));
    CString error;
    if (!AddPictures(paths, 5.0, &error)) Tell(error);
}

void CEditorPage::OnAddShow() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Slide shows (*.sls)|*.sls||", this);
    if (dlg.DoModal() != IDOK) return;
    CString error;
    if (!AddSlideShow(dlg.GetPathName(), &error)) Tell(error);
}

// Without a selection these three pass -1, but UpdateButtons keeps their buttons disabled then.
void CEditorPage::OnRemove() { RemoveTitle(GetSelectedTitle()); }
void CEditorPage::OnUp() { MoveTitle(GetSelectedTitle(), -1); }
void CEditorPage::OnDown() { MoveTitle(GetSelectedTitle(), 1); }

void CEditorPage::OnChapters() {
    const int index = GetSelectedTitle();
    CGenericTitle* t = Disc() ? Disc()->GetTitle(index) : nullptr;
    if (t == nullptr || t->GetActiveClip() == nullptr) return;
    const CMediaObject* media = t->GetActiveClip()->GetMediaObject();
    const double frameSeconds = media->GetDurationDen() ? (double)media->GetDurationNum() / media->GetDurationDen() : 0;
    CString info, starts;
    info.Format("%s lasts %.1f seconds.", (LPCTSTR)t->GetName(), t->GetSeconds());
    for (int i = 0; i < t->GetChapterNumber(); ++i) {
        CString one;
        // The reverse of the conversion in SetChapters: with 25 frames a second and an in position
        // of 100, a chapter at frame 400 shows as 12.0. The first chapter is listed as well, and
        // SetChapters skips its zero when the list comes back.
        one.Format("%s%.1f", i ? ", " : "", (t->GetChapter(i)->GetPosition() - t->GetInPosition()) * frameSeconds);
        starts += one;
    }
    CAskTextDlg dlg("Chapters", info, "&Chapter starts in seconds, separated by commas:", starts, this);
    if (dlg.DoModal() != IDOK) return;
    if (!SetChapters(index, hosthelpers::ParseSeconds(dlg.GetText()))) Tell("Some chapter starts lie outside the title or repeat another; they were left out.");
}

void CEditorPage::OnFirstPlay() {
    const int selected = GetSelectedTitle();
    SetFirstPlay(selected >= 0 ? selected : -1);
}

void CEditorPage::OnButtonText() {
    const int index = GetSelectedTitle();
    CGenericTitle* t = Disc() ? Disc()->GetTitle(index) : nullptr;
    if (t == nullptr) return;
    // The title's own button on the main menu; chapters by number on its chapter menu.
    CString info;
    info.Format("%s: 0 is the title's button, 1 to %d its chapters' buttons.", (LPCTSTR)t->GetName(), t->GetChapterNumber());
    CAskTextDlg which("Button Text", info, "&Button number:", "0", this);
    if (which.DoModal() != IDOK) return;
    // Text that does not start with a number reads as 0, the title's own button.
    const int button = atoi(which.GetText());
    if (button < 0 || button > t->GetChapterNumber()) return;
    // The user's button numbers are one higher than the chapter indexes: button 3 is chapter 2,
    // and button 0 becomes -1 for SetButtonText. A chapter may have no information yet, so e can
    // be null.
    const CExtensionInfo* e = button == 0 ? t->GetExtTitleInfo() : t->GetExtTitleInfo()->GetChapterInfo(button - 1);
    // Only a text set by the user is offered for editing. Otherwise the field starts empty, so
    // that OK does not store the template's text as the user's own.
    CAskTextDlg text("Button Text", info, "&Text on the button (empty: the template's):",
                     e && e->IsSceneTextModified(SCENE_TEXT_MOD_TEXT) ? (LPCTSTR)e->GetSceneText() : "", this);
    if (text.DoModal() == IDOK) SetButtonText(index, button - 1, text.GetText());
}

// Does not go through Changed, because that would rebuild the whole page at each typed character.
// The project is marked and the parent told directly.
void CEditorPage::OnVolumeChanged() {
    if (m_bFilling || !Disc()) return;
    CString volume;
    GetDlgItemText(IDC_ED_VOLUME, volume);
    if (volume == Disc()->GetVolumeName()) return;
    Disc()->SetVolumeName(volume);
    if (m_pProject) m_pProject->SetModified(TRUE);
    if (GetParent()) GetParent()->SendMessage(WM_PROJECT_CHANGED);
}

void CEditorPage::OnFormat() {
    if (!m_bFilling && m_format.GetCurSel() >= 0) SetDiscFormat((int)m_format.GetItemData(m_format.GetCurSel()));
}

void CEditorPage::OnTvSystem() {
    if (!m_bFilling && m_tv.GetCurSel() >= 0) SetTimeBase((int)m_tv.GetItemData(m_tv.GetCurSel()));
}

void CEditorPage::OnMenuOptions() {
    if (m_bFilling) return;
    // The three boxes are read together, so a click on one passes the others on as they stand.
    SetMenus(IsDlgButtonChecked(IDC_ED_MENUS) == BST_CHECKED, IsDlgButtonChecked(IDC_ED_MOTION) == BST_CHECKED,
             IsDlgButtonChecked(IDC_ED_SCENE_NUMBERS) == BST_CHECKED);
}

void CEditorPage::OnTemplate() {
    const int at = m_template.GetCurSel();
    if (m_bFilling || at < 0 || at >= (int)m_templateFiles.size()) return;
    CString error;
    if (!SetMenuTemplate(m_templateFiles[at], &error)) Tell(error);
}

void CEditorPage::OnMenuShown() {
    // Passes the menu number from the item data, not the row: if only title 3 has a chapter menu,
    // it sits in row 1.
    if (!m_bFilling && m_menuShown.GetCurSel() >= 0) ShowMenu((int)m_menuShown.GetItemData(m_menuShown.GetCurSel()));
}
