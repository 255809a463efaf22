// The authoring host's window.

#include "CAuthoringFrame.h"

#include "resource.h"

// Routes menu commands, tab buttons and WM_PROJECT_CHANGED to handlers that share one m_project.
// CreateHost makes the window, and OnCreate, running inside that call, builds the controls and
// gives both pages the project's address. The menu's New and Open ask SaveModified first and stop
// on FALSE; after a successful change ProjectReplaced brings pages, title and status line up to
// date. Keys reach PreTranslateMessage before normal dispatch.
BEGIN_MESSAGE_MAP(CAuthoringFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_FILE_NEW_DVD, OnNewDvd)
    ON_COMMAND(ID_FILE_NEW_VCD, OnNewVcd)
    ON_COMMAND(ID_FILE_NEW_SVCD, OnNewSvcd)
    ON_COMMAND(ID_FILE_OPEN_PROJECT, OnOpen)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnSave)
    ON_COMMAND(ID_FILE_SAVE_PROJECT_AS, OnSaveAs)
    ON_COMMAND(ID_FILE_EXIT_HOST, OnExit)
    ON_COMMAND(ID_VIEW_EDITOR, OnViewEditor)
    ON_COMMAND(ID_VIEW_BURN, OnViewBurn)
    ON_BN_CLICKED(IDC_TAB_EDITOR, OnViewEditor)
    ON_BN_CLICKED(IDC_TAB_BURN, OnViewBurn)
    ON_COMMAND(ID_HELP_ABOUT_HOST, OnAbout)
    ON_MESSAGE(WM_PROJECT_CHANGED, OnProjectChanged)
END_MESSAGE_MAP()

namespace {

// Pairs of shown text and pattern, split by '|' and closed by a double '|'; the open and save
// dialogs share it.
const char kFilter[] = "DVD Kinetra projects (*.ktp)|*.ktp|All files (*.*)|*.*||";

// Controls made with Create start in the old system font, unlike those from a dialog template.
void SetGuiFont(CWnd& wnd) { wnd.SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), TRUE); }

}  // namespace

CAuthoringFrame::CAuthoringFrame() : m_nPage(AUTHORING_PAGE_EDITOR), m_hAccel(nullptr) {}

CAuthoringFrame::~CAuthoringFrame() {}

BOOL CAuthoringFrame::CreateHost() {
    HINSTANCE instance = AfxGetResourceHandle();
    HMENU menu = ::LoadMenu(instance, MAKEINTRESOURCE(IDR_AUTHORINGHOST));
    // OnCreate runs inside this call, and its -1 makes the call fail. WS_EX_CONTROLPARENT lets Tab
    // move into the pages' controls. On success the window owns the menu and destroys it.
    if (!CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                                           (HBRUSH)(COLOR_BTNFACE + 1), ::LoadIcon(nullptr, IDI_APPLICATION)),
                  "DVD Kinetra", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 1140, 660, nullptr, menu))
        return FALSE;
    m_hAccel = ::LoadAccelerators(instance, MAKEINTRESOURCE(IDR_AUTHORINGHOST));
    ProjectReplaced();
    return TRUE;
}

int CAuthoringFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    // A placeholder size; Layout gives the real places.
    const CRect r(0, 0, 10, 10);
    // WS_GROUP on the first button only puts both in one group, so a click on one clears the
    // other.
    m_tabEditor.Create("&Edit the Disc", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP, r,
                       this, IDC_TAB_EDITOR);
    m_tabBurn.Create("&Burn", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE, r, this, IDC_TAB_BURN);
    // SS_NOPREFIX shows an '&' in a file name as it is instead of underlining the next letter.
    m_status.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS | SS_SUNKEN, r, this, IDC_FRAME_STATUS);
    for (CWnd* w : {(CWnd*)&m_tabEditor, (CWnd*)&m_tabBurn, (CWnd*)&m_status}) SetGuiFont(*w);
    // Returning -1 makes Windows destroy the half-built frame.
    if (!m_editor.Create(this) || !m_burn.Create(this)) return -1;
    m_editor.SetProject(&m_project);
    m_burn.SetProject(&m_project);
    ShowPage(AUTHORING_PAGE_EDITOR);
    return 0;
}

void CAuthoringFrame::Layout() {
    // WM_SIZE can arrive before OnCreate has made the pages.
    if (m_editor.GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const int pad = 6, tabHeight = 26, statusHeight = 20;
    m_tabEditor.MoveWindow(pad, pad, 130, tabHeight);
    m_tabBurn.MoveWindow(pad + 136, pad, 130, tabHeight);
    // Both pages get the same rectangle, so switching needs no new layout. A client area of 1000
    // by 600 gives a page from (6, 36) to (994, 574) and a status line at y 578, 988 wide.
    const CRect page(pad, pad + tabHeight + 4, client.right - pad, client.bottom - statusHeight - pad);
    m_editor.MoveWindow(page);
    m_burn.MoveWindow(page);
    m_status.MoveWindow(pad, client.bottom - statusHeight - 2, client.Width() - 2 * pad, statusHeight);
}

void CAuthoringFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // A minimised window has no useful client area, so the children keep their places.
    if (nType != SIZE_MINIMIZED) Layout();
}

void CAuthoringFrame::ShowPage(int nPage) {
    // Any value other than the burn page means the editor.
    m_nPage = nPage == AUTHORING_PAGE_BURN ? AUTHORING_PAGE_BURN : AUTHORING_PAGE_EDITOR;
    // Brought up to date before it is shown.
    if (m_nPage == AUTHORING_PAGE_BURN) m_burn.Refresh();
    m_editor.ShowWindow(m_nPage == AUTHORING_PAGE_EDITOR ? SW_SHOW : SW_HIDE);
    m_burn.ShowWindow(m_nPage == AUTHORING_PAGE_BURN ? SW_SHOW : SW_HIDE);
    // Set by hand because menu commands and accelerators switch pages too, without a click on the
    // buttons.
    m_tabEditor.SetCheck(m_nPage == AUTHORING_PAGE_EDITOR ? BST_CHECKED : BST_UNCHECKED);
    m_tabBurn.SetCheck(m_nPage == AUTHORING_PAGE_BURN ? BST_CHECKED : BST_UNCHECKED);
}

void CAuthoringFrame::ProjectReplaced() {
    // The address stays the same and only the contents differ, so the pages have to be told again.
    m_editor.SetProject(&m_project);
    m_burn.SetProject(&m_project);
    UpdateTitle();
    UpdateProjectStatus();
}

void CAuthoringFrame::UpdateProjectStatus() {
    CDisc* disc = m_project.GetDisc();
    CString text;
    const int format = disc->GetDiscFormat();
    // Gives, for example, "DVD project, PAL, 3 titles and a first play."
    text.Format("%s project, %s, %d titles%s.",
                format == DISC_FORMAT_DVD ? "DVD" : format == DISC_FORMAT_VCD ? "Video CD" : "Super Video CD",
                disc->GetTvSystem() == TV_SYSTEM_PAL ? "PAL" : "NTSC", disc->GetTitleNumber(),
                disc->GetFirstPlayTitle() ? " and a first play" : "");
    SetStatus(text);
}

void CAuthoringFrame::UpdateTitle() {
    CString name = m_project.GetPath();
    // Keeps what follows the last backslash: "C:\x\a.ktp" gives "a.ktp". With no backslash
    // ReverseFind returns -1, so Mid starts at 0 and keeps the whole name.
    name = name.IsEmpty() ? CString("Untitled") : name.Mid(name.ReverseFind('\\') + 1);
    SetWindowText("DVD Kinetra - " + name + (m_project.IsModified() ? " *" : ""));
}

void CAuthoringFrame::SetStatus(const CString& text) { m_status.SetWindowText(text); }

CString CAuthoringFrame::GetStatusText() const {
    CString text;
    m_status.GetWindowText(text);
    return text;
}

BOOL CAuthoringFrame::NewProject(int nDiscFormat) {
    if (!SaveModified()) return FALSE;
    // Read before New replaces the contents, so the new project carries on with the old time base.
    const int timeBase = m_project.GetDisc()->GetTimeBase();
    m_project.New(nDiscFormat, timeBase);
    ProjectReplaced();
    return TRUE;
}

BOOL CAuthoringFrame::OpenProject(LPCTSTR lpszPath) {
    CString error;
    if (!m_project.Open(lpszPath, &error)) {
        MessageBox(error, "DVD Kinetra", MB_OK | MB_ICONSTOP);
        SetStatus(error);
        return FALSE;
    }
    ProjectReplaced();
    // Comes after ProjectReplaced, which writes its own status text and would cover this one.
    if (m_project.GetDisc()->IsAnyTitleUnlink()) SetStatus("Some titles' files are missing: they are marked in the list.");
    return TRUE;
}

BOOL CAuthoringFrame::SaveProject(BOOL bAskName) {
    CString path = m_project.GetPath();
    // A project without a path asks for a name even on a plain save; cancelling the dialog returns
    // FALSE and writes nothing.
    if (bAskName || path.IsEmpty()) {
        CFileDialog dlg(FALSE, "ktp", path.IsEmpty() ? CString("Untitled.ktp") : path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        kFilter, this);
        if (dlg.DoModal() != IDOK) return FALSE;
        path = dlg.GetPathName();
    }
    CString error;
    if (!m_project.Save(path, &error)) {
        MessageBox(error, "DVD Kinetra", MB_OK | MB_ICONSTOP);
        SetStatus(error);
        return FALSE;
    }
    UpdateTitle();
    SetStatus("Saved as " + path + ".");
    return TRUE;
}

BOOL CAuthoringFrame::SaveModified() {
    if (!m_project.IsModified()) return TRUE;
    const int answer = MessageBox("Save the changes to the project?", "DVD Kinetra", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return FALSE;
    // "No" gives up the changes and lets the caller go on; "Yes" does so only if the save
    // succeeds.
    return answer == IDNO || SaveProject(FALSE);
}

LRESULT CAuthoringFrame::OnProjectChanged(WPARAM, LPARAM) {
    UpdateTitle();
    UpdateProjectStatus();
    m_burn.Refresh();
    return 0;
}

void CAuthoringFrame::OnClose() {
    // Returning without the base call leaves the window open.
    if (!SaveModified()) return;
    CFrameWnd::OnClose();
}

void CAuthoringFrame::OnNewDvd() { NewProject(DISC_FORMAT_DVD); }
void CAuthoringFrame::OnNewVcd() { NewProject(DISC_FORMAT_VCD); }
void CAuthoringFrame::OnNewSvcd() { NewProject(DISC_FORMAT_SVCD); }

void CAuthoringFrame::OnOpen() {
    // Asked before the file dialog; cancelling that dialog afterwards keeps the current project.
    if (!SaveModified()) return;
    CFileDialog dlg(TRUE, "ktp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, this);
    if (dlg.DoModal() == IDOK) OpenProject(dlg.GetPathName());
}

void CAuthoringFrame::OnSave() { SaveProject(FALSE); }
void CAuthoringFrame::OnSaveAs() { SaveProject(TRUE); }
// Goes through WM_CLOSE so that OnClose asks about unsaved changes here too.
void CAuthoringFrame::OnExit() { SendMessage(WM_CLOSE); }
void CAuthoringFrame::OnViewEditor() { ShowPage(AUTHORING_PAGE_EDITOR); }
void CAuthoringFrame::OnViewBurn() { ShowPage(AUTHORING_PAGE_BURN); }

void CAuthoringFrame::OnAbout() {
    MessageBox("DVD Kinetra: video files, picture sequences and slide shows made into DVDs, Video CDs and Super Video CDs "
               "with menus.",
               "About DVD Kinetra", MB_OK | MB_ICONINFORMATION);
}

BOOL CAuthoringFrame::PreTranslateMessage(MSG* pMsg) {
    // Accelerators come first, since IsDialogMessage below could take the same keys for moving
    // between controls.
    if (m_hAccel != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) return TRUE;
    CWnd* page = m_nPage == AUTHORING_PAGE_BURN ? (CWnd*)&m_burn : (CWnd*)&m_editor;
    // Offers only key messages, and only to the page in use, so Tab and the arrow keys work there
    // as in a dialog; other messages go on to normal dispatch.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && page->GetSafeHwnd() &&
        ::IsDialogMessage(page->GetSafeHwnd(), pMsg))
        return TRUE;
    return FALSE;
}
