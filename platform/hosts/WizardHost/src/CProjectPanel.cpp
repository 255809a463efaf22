// The wizard host's project editor.

#include "CProjectPanel.h"

#include <stdlib.h>

#include "CChaptersDlg.h"
#include "HostHelpers.h"
#include "resource.h"

// Edits the titles of a project's first disc through a list, buttons, a menu template box and a
// preview. A button handler passes the selected row to a public edit method, which changes the
// disc and ends in Changed; that refills the controls from the project and then tells the parent
// window. The project is the single source of what is shown, so the controls hold no edits of
// their own. The panel borrows the project but owns the preview bitmap. Create must run first,
// then Layout gives the controls their places.
BEGIN_MESSAGE_MAP(CProjectPanel, CWnd)
    ON_BN_CLICKED(IDC_ADD_CLIP, OnAddClip)
    ON_BN_CLICKED(IDC_REMOVE_TITLE, OnRemove)
    ON_BN_CLICKED(IDC_TITLE_UP, OnUp)
    ON_BN_CLICKED(IDC_TITLE_DOWN, OnDown)
    ON_BN_CLICKED(IDC_CHAPTERS, OnChapters)
    ON_BN_CLICKED(IDC_FIRST_PLAY, OnFirstPlay)
    ON_CBN_SELCHANGE(IDC_TEMPLATE, OnTemplate)
END_MESSAGE_MAP()

namespace {

using hosthelpers::LengthText;

// A new control draws in the old system font until it is sent another; the stock font used here
// needs no deletion.
void setFont(CWnd& wnd) { wnd.SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), TRUE); }

}  // namespace

CProjectPanel::CProjectPanel() : m_pProject(nullptr), m_hPreview(nullptr) {}

// SetBitmap does not hand the bitmap over to the static control, so the last preview is freed
// here.
CProjectPanel::~CProjectPanel() {
    if (m_hPreview != nullptr) ::DeleteObject(m_hPreview);
}

// Makes the panel and its children at placeholder sizes. FALSE means that the panel's own window
// could not be made.
BOOL CProjectPanel::Create(CWnd* pParent, UINT nID) {
    if (!CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)),
                  "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 100, 100), pParent, nID))
        return FALSE;
    const CRect r(0, 0, 10, 10);
    m_group.Create("Project", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, r, this, IDC_PROJECT_GROUP);
    m_titles.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, r, this,
                    IDC_TITLES);
    m_titles.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_titles.InsertColumn(0, "#", LVCFMT_LEFT, 30);
    m_titles.InsertColumn(1, "Title", LVCFMT_LEFT, 150);
    m_titles.InsertColumn(2, "Length", LVCFMT_LEFT, 64);
    m_titles.InsertColumn(3, "Chapters", LVCFMT_LEFT, 60);
    m_titles.InsertColumn(4, "Source", LVCFMT_LEFT, 300);
    struct {
        CButton* button;
        LPCTSTR text;
        UINT id;
    } buttons[] = {{&m_add, "&Add Clip...", IDC_ADD_CLIP},     {&m_remove, "&Remove", IDC_REMOVE_TITLE},
                   {&m_up, "Move &Up", IDC_TITLE_UP},          {&m_down, "Move &Down", IDC_TITLE_DOWN},
                   {&m_chapters, "C&hapters...", IDC_CHAPTERS}, {&m_firstPlay, "Play &First", IDC_FIRST_PLAY}};
    for (auto& b : buttons) {
        b.button->Create(b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this, b.id);
        setFont(*b.button);
    }
    m_firstPlayText.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, r, this, IDC_FIRST_PLAY_TEXT);
    m_templateLabel.Create("&Menu:", WS_CHILD | WS_VISIBLE | SS_LEFT, r, this, IDC_TEMPLATE_LABEL);
    // The box must stay unsorted: entry 0 is "No menu" and entry n stands for m_templateFiles[n -
    // 1], a match that Refresh and OnTemplate both rely on.
    m_template.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 10, 120), this, IDC_TEMPLATE);
    m_preview.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE | WS_BORDER, r, this, IDC_MENU_PREVIEW);
    // The menu templates shipped beside the program (main menus; each
    // "<name> Chapters.qfo" serves that template's chapter menus).
    m_template.AddString("No menu");
    std::vector<CString> names;
    hosthelpers::ShippedMainTemplates(&m_templateFiles, &names);
    for (const CString& name : names) m_template.AddString("Menu: " + name);
    // The panel's caption as the page's.
    LOGFONT lf = {};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    // Scales by a quarter in whole numbers and works for negative heights too: -11 becomes -13.
    lf.lfHeight = lf.lfHeight * 5 / 4;
    m_group.SendMessage(WM_SETFONT, (WPARAM)::CreateFontIndirect(&lf), TRUE);
    for (CWnd* w : {(CWnd*)&m_titles, (CWnd*)&m_firstPlayText, (CWnd*)&m_templateLabel, (CWnd*)&m_template})
        setFont(*w);
    // Brings the fresh controls into their disabled state, with an empty list and "No menu"
    // chosen.
    SetProject(nullptr);
    return TRUE;
}

// Divides the width from the right: buttons, preview, then the list takes the rest. A panel of 796
// by 230 gives listRight 796 - 100 - 8 - 128 - 8 = 552 and listBottom 186, so the list is 162
// high.
void CProjectPanel::Layout(int cx, int cy) {
    const int pad = 8, buttonWidth = 100, buttonHeight = 22, line = 22;
    m_group.MoveWindow(0, 0, cx, 20);
    const int previewWidth = 128, previewHeight = 96;
    const int listRight = cx - buttonWidth - pad - previewWidth - pad;
    m_preview.MoveWindow(listRight + pad, 24, previewWidth, previewHeight);
    const int listBottom = cy - 2 * line;
    m_titles.MoveWindow(0, 24, listRight, listBottom - 24);
    // The source column takes the rest of the list's width.
    m_titles.SendMessage(LVM_SETCOLUMNWIDTH, 4, LVSCW_AUTOSIZE_USEHEADER);
    CButton* buttons[] = {&m_add, &m_remove, &m_up, &m_down, &m_chapters, &m_firstPlay};
    int y = 24;
    // Six buttons at steps of 25 end at 24 + 5 * 25 + 22 = 171, which still fits the 176 that the
    // frame allows on low windows.
    for (CButton* b : buttons) {
        b->MoveWindow(cx - buttonWidth, y, buttonWidth, buttonHeight);
        y += buttonHeight + 3;
    }
    m_firstPlayText.MoveWindow(0, listBottom + 6, listRight, 16);
    m_templateLabel.MoveWindow(0, listBottom + 6 + line, 40, 16);
    // For a drop-down box the height covers the opened list, not just the closed field.
    m_template.MoveWindow(44, listBottom + 2 + line, 260, 120);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The pointer is borrowed. Whoever replaces or deletes the project must call this again, since
// later edits and refreshes go through it.
void CProjectPanel::SetProject(CEzProject* pProject) {
    m_pProject = pProject;
    Refresh();
}

// Rebuilds the controls from the project and restores the selection by row number. After a removal
// the title that moved up into the row is therefore selected, or none if the last row went.
void CProjectPanel::Refresh() {
    const int selected = GetSelectedTitle();
    m_titles.DeleteAllItems();
    CDisc* disc = m_pProject ? m_pProject->GetDisc(0) : nullptr;
    for (int i = 0; disc && i < disc->GetTitleNumber(); ++i) {
        const CTitle* t = disc->GetTitle(i);
        CString number;
        number.Format("%d", i + 1);
        m_titles.InsertItem(i, number);
        m_titles.SetItemText(i, 1, t->GetName());
        m_titles.SetItemText(i, 2, LengthText(t->GetSeconds()));
        CString chapters;
        chapters.Format("%d", t->GetChapterNumber());
        m_titles.SetItemText(i, 3, chapters);
        m_titles.SetItemText(i, 4, disc->IsTitleLinked(i) ? t->GetSourcePath() : "(missing) " + t->GetSourcePath());
    }
    CString first = "First play: none";
    // The first play title is kept apart from the numbered titles, so it does not appear as a row
    // and gets this line instead.
    if (disc && disc->GetFirstPlayTitle() && disc->GetFirstPlayTitle()->GetActiveObject())
        first = "First play: " + disc->GetFirstPlayTitle()->GetActiveObject()->GetName() + " (" +
                LengthText(disc->GetFirstPlayTitle()->GetSeconds()) + ")";
    m_firstPlayText.SetWindowText(first);
    int choice = 0;
    if (m_pProject && m_pProject->IsCreateMenu()) {
        const CString current = m_pProject->GetDisc(0)->GetOwnMenuTemplate(0);
        for (size_t i = 0; i < m_templateFiles.size(); ++i)
            if (m_templateFiles[i].CompareNoCase(current) == 0) choice = (int)i + 1;
    }
    // Setting the choice from code sends no CBN_SELCHANGE, so this does not run OnTemplate again.
    m_template.SetCurSel(choice);
    UpdatePreview();
    SelectTitle(selected);
    UpdateButtons();
}

// The search starts before the first row (-1) and gives -1 when nothing is selected; callers use
// that value as "no title".
int CProjectPanel::GetSelectedTitle() const {
    return (int)::SendMessage(m_titles.GetSafeHwnd(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
}

// Indices outside the list are ignored, so a remembered -1 or the row of a removed title can be
// passed in.
void CProjectPanel::SelectTitle(int nIndex) {
    if (nIndex < 0 || nIndex >= m_titles.GetItemCount()) return;
    m_titles.SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Derives the enabled states from the project and the selected row. With three titles and the last
// one selected, Move Up is on (2 > 0) and Move Down is off (2 + 1 is not below 3).
void CProjectPanel::UpdateButtons() {
    const BOOL project = m_pProject != nullptr;
    const int selected = GetSelectedTitle();
    const int count = m_titles.GetItemCount();
    const BOOL hasFirst = project && m_pProject->GetDisc(0)->GetFirstPlayTitle() != nullptr;
    m_titles.EnableWindow(project);
    m_add.EnableWindow(project);
    m_remove.EnableWindow(selected >= 0);
    m_up.EnableWindow(selected > 0);
    m_down.EnableWindow(selected >= 0 && selected + 1 < count);
    m_chapters.EnableWindow(selected >= 0);
    // The caption follows what a click will do: without a selection OnFirstPlay passes -1, which
    // puts the first play back among the titles.
    m_firstPlay.SetWindowText(selected < 0 && hasFirst ? "Clear &First" : "Play &First");
    m_firstPlay.EnableWindow(selected >= 0 || hasFirst);
    m_template.EnableWindow(project);
}

// The common end of the edits. The panel is refilled first, so it is already up to date when the
// parent handles the message, which SendMessage completes before returning.
void CProjectPanel::Changed() {
    Refresh();
    GetParent()->SendMessage(WM_PROJECT_CHANGED, 0, 0);
}

BOOL CProjectPanel::AddClip(LPCTSTR lpszPath) {
    if (m_pProject == nullptr) return FALSE;
    CString error;
    CVideoTitle* title = m_pProject->GetDisc(0)->AddVideoTitle(lpszPath, &error);
    if (title == nullptr) {
        // A clip that cannot be decoded is refused, never shown black.
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Must come before Changed, because the frame reads this flag during that call to show the
    // asterisk in its title.
    m_pProject->SetModified();
    Changed();
    // Refresh has restored the old row, so the added title, the last one, is selected afterwards.
    SelectTitle(m_pProject->GetDisc(0)->GetTitleNumber() - 1);
    UpdateButtons();
    return TRUE;
}

BOOL CProjectPanel::RemoveTitle(int nIndex) {
    if (m_pProject == nullptr || !m_pProject->GetDisc(0)->RemoveTitle(nIndex)) return FALSE;
    m_pProject->SetModified();
    Changed();
    return TRUE;
}

// nBy is an offset, -1 for up and 1 for down. The selection follows the title to its new row, so
// repeated clicks keep moving the same title.
BOOL CProjectPanel::MoveTitle(int nIndex, int nBy) {
    if (m_pProject == nullptr || !m_pProject->GetDisc(0)->MoveTitle(nIndex, nIndex + nBy)) return FALSE;
    m_pProject->SetModified();
    Changed();
    SelectTitle(nIndex + nBy);
    UpdateButtons();
    return TRUE;
}

// Replaces the title's whole chapter list. A FALSE can mean two things: the title was unsuitable
// and is untouched, or at least one start was refused while the accepted ones stay.
BOOL CProjectPanel::SetChapters(int nIndex, const std::vector<double>& seconds) {
    CTitle* title = m_pProject ? m_pProject->GetDisc(0)->GetTitle(nIndex) : nullptr;
    // The length check must precede the removal and the division below: without a length no frame
    // rate can be worked out.
    if (title == nullptr || title->GetKind() != TITLE_KIND_VIDEO || title->GetSeconds() <= 0) return FALSE;
    while (title->GetChapterNumber() > 0) title->RemoveChapter(0);
    const double framesPerSecond = title->GetDurationFrames() / title->GetSeconds();
    BOOL all = TRUE;
    // Seconds become the nearest frame: 1.5 s at 25 frames per second is 37.5, plus 0.5 gives
    // frame 38. Zero and negative starts are skipped without counting as refused.
    for (double s : seconds)
        if (s > 0 && title->AddChapter((DWORD)(s * framesPerSecond + 0.5)) == nullptr) all = FALSE;
    m_pProject->SetModified();
    Changed();
    // Changed refills the list, so the edited title is selected again by its index.
    SelectTitle(nIndex);
    return all;
}

// Moves ownership between the disc's title list and its first play slot. A negative index empties
// the slot; FALSE then means that it was empty already.
BOOL CProjectPanel::SetFirstPlay(int nIndex) {
    if (m_pProject == nullptr) return FALSE;
    CDisc* disc = m_pProject->GetDisc(0);
    if (nIndex < 0) {
        CFirstPlayTitle* first = disc->GetFirstPlayTitle();
        if (first == nullptr) return FALSE;
        // The first play's title goes back to the end of the titles.
        std::unique_ptr<CTitle> moved;
        // The second argument receives the title that leaves the slot; it must be adopted again,
        // or it would be destroyed with the local pointer.
        disc->SetFirstPlayTitle(nullptr, &moved);
        disc->AdoptTitle(std::move(moved));
    } else {
        // Takes the title out of the list, so the titles after it move up by one.
        std::unique_ptr<CTitle> title = disc->ReleaseTitle(nIndex);
        if (!title) return FALSE;
        std::unique_ptr<CTitle> previous;
        disc->SetFirstPlayTitle(std::move(title), &previous);
        // The replaced first play returns to the end: with titles A, B, C and first play F, index
        // 1 leaves A, C, F and plays B first.
        if (previous) disc->AdoptTitle(std::move(previous));
    }
    m_pProject->SetModified();
    Changed();
    return TRUE;
}

// Does nothing when the state is already as wanted, which spares the refresh and the message to
// the parent.
void CProjectPanel::SetMenus(BOOL bMenus) {
    if (m_pProject == nullptr || m_pProject->IsCreateMenu() == bMenus) return;
    m_pProject->SetCreateMenu(bMenus);
    Changed();
}

void CProjectPanel::OnAddClip() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Video files (*.mpg;*.mpeg;*.m1v;*.m2v;*.vob;*.avi)|*.mpg;*.mpeg;*.m1v;*.m2v;*.vob;*.avi|All files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() == IDOK) AddClip(dialog.GetPathName());
}

void CProjectPanel::OnRemove() { RemoveTitle(GetSelectedTitle()); }
void CProjectPanel::OnUp() { MoveTitle(GetSelectedTitle(), -1); }
void CProjectPanel::OnDown() { MoveTitle(GetSelectedTitle(), 1); }

// The dialog just collects numbers; SetChapters applies them to the same index after OK.
void CProjectPanel::OnChapters() {
    const int index = GetSelectedTitle();
    CTitle* title = m_pProject ? m_pProject->GetDisc(0)->GetTitle(index) : nullptr;
    if (title == nullptr) return;
    CChaptersDlg dialog(title, this);
    if (dialog.DoModal() == IDOK && !SetChapters(index, dialog.m_seconds))
        AfxMessageBox("Some chapter starts lie outside the title or repeat another; they were left out.",
                      MB_OK | MB_ICONINFORMATION);
}

void CProjectPanel::OnFirstPlay() {
    const int index = GetSelectedTitle();
    SetFirstPlay(index);
}

// Entry 0 or no choice turns the menus off. After a refused template the box already shows the
// refused entry, so Refresh sets it back to the project's state.
void CProjectPanel::OnTemplate() {
    const int choice = m_template.GetCurSel();
    if (choice <= 0 || choice > (int)m_templateFiles.size())
        SetMenus(FALSE);
    else if (!SetMenuTemplate(m_templateFiles[choice - 1]))
        Refresh();
}

BOOL CProjectPanel::SetMenuTemplate(LPCTSTR lpszPath) {
    if (m_pProject == nullptr) return FALSE;
    CString error;
    // The template is tried before menus are switched on, so a refused file neither enables menus
    // nor marks the project as modified.
    if (!m_pProject->GetDisc(0)->SetMenuTemplate(0, lpszPath, &error)) {
        CString text;
        text.Format("The menu template %s cannot be used: %s", lpszPath, (LPCTSTR)error);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_pProject->SetCreateMenu(TRUE);
    m_pProject->SetModified();
    Changed();
    return TRUE;
}

// Draws the first menu page into a new bitmap of the control's size. Without a project, a menu or
// a template the bitmap stays null and the preview is cleared.
void CProjectPanel::UpdatePreview() {
    if (m_preview.GetSafeHwnd() == nullptr) return;
    // The old bitmap is still shown by the control, so it is put aside and deleted only after
    // SetBitmap has replaced it.
    HBITMAP previous = m_hPreview;
    m_hPreview = nullptr;
    CDisc* disc = m_pProject ? m_pProject->GetDisc(0) : nullptr;
    const BITMAPINFOHEADER* page = nullptr;
    if (disc && disc->IsMenuExist() && !disc->GetMenuTemplate(0).IsEmpty() && disc->DrawMenuPage(0, 0, &page, nullptr)) {
        CRect box;
        m_preview.GetClientRect(&box);
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // Made from the screen's context: a fresh memory context holds a monochrome bitmap, and
        // one compatible with it would lose the colours.
        m_hPreview = ::CreateCompatibleBitmap(screen, box.Width(), box.Height());
        // The pixels are read from directly behind the header (page + 1), so no colour table may
        // stand between them. A negative height marks rows stored from the top, hence the abs.
        HGDIOBJ old = ::SelectObject(dc, m_hPreview);
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchDIBits(dc, 0, 0, box.Width(), box.Height(), 0, 0, page->biWidth, abs(page->biHeight), page + 1,
                        (const BITMAPINFO*)page, DIB_RGB_COLORS, SRCCOPY);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
    }
    m_preview.SetBitmap(m_hPreview);
    if (previous != nullptr) ::DeleteObject(previous);
}

BOOL CProjectPanel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* hdr = (const NMHDR*)lParam;
    // Keeps the buttons in step with selection changes by mouse, keyboard or code; this also fires
    // while Refresh fills the list, which is harmless because UpdateButtons does not change the
    // rows.
    if (hdr->idFrom == IDC_TITLES && hdr->code == LVN_ITEMCHANGED) UpdateButtons();
    return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CProjectPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Texts, the group's frame and buttons on the panel's own face.
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        ::SetBkColor((HDC)wParam, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor((HDC)wParam, ::GetSysColor(COLOR_BTNTEXT));
        // The control paints its background with the returned brush. It is a system brush and must
        // not be deleted.
        return (LRESULT)::GetSysColorBrush(COLOR_BTNFACE);
    }
    if (message == WM_ERASEBKGND) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::FillRect((HDC)wParam, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
        // Tells Windows that the background is done, so the class brush does not paint it a second
        // time.
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
