// The slide-show host's window.

#include "CHostFrame.h"

#include "resource.h"

// Joins the project, its two views and the burn page from BurnPanel.dll. File commands change
// m_project and then bring the views, the page and the title up to date; edits in the compose view
// arrive through OnProjectChanged. The page is made when the burn view is first shown and lives on
// while the compose view is up. m_nKind and m_nMark record what it last heard, so that changes
// made meanwhile can be told on return. Since it reads sizes from the burn view, that view is
// refreshed before the page is told of an edit.
BEGIN_MESSAGE_MAP(CHostFrame, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_FILE_NEW_PROJECT, OnNew)
    ON_COMMAND(ID_FILE_OPEN_PROJECT, OnOpen)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnSave)
    ON_COMMAND(ID_FILE_SAVE_PROJECT_AS, OnSaveAs)
    ON_COMMAND(ID_FILE_EXIT_HOST, OnExit)
    ON_COMMAND(ID_VIEW_COMPOSE, OnViewCompose)
    ON_COMMAND(ID_VIEW_BURN, OnViewBurn)
    ON_MESSAGE(WM_SLIDE_PROJECT_CHANGED, OnProjectChanged)
END_MESSAGE_MAP()

CHostFrame::CHostFrame()
    : m_pObject(new CHostProjectObject(&m_project)), m_bBurn(FALSE), m_pageHost(&m_project, m_pObject),
      m_pPage(nullptr), m_hBurnPanel(nullptr), m_nKind(m_project.Kind()), m_nMark(m_project.ChangeMark()) {
    // Answers with the burn view's last estimate and makes none itself; it gives FALSE while that
    // view has no valid sizes.
    m_pageHost.getSizes = [this](JOB_PROJECT_SIZES* sizes) {
        if (!m_burn.HasSizes()) return FALSE;
        *sizes = m_burn.GetSizes();
        return TRUE;
    };
    m_pageHost.onStatus = [this](const CString& text) { m_burn.SetStatus(text); };
    // While a disc is made the project stays as it is.
    m_pageHost.onBusy = [this](BOOL busy) {
        m_compose.EnableWindow(!busy);
        if (CWnd* back = m_burn.GetDlgItem(IDC_BACK_TO_COMPOSE)) back->EnableWindow(!busy);
    };
}

CHostFrame::~CHostFrame() {
    // The page goes first, because its host holds a pointer to the project object destroyed next.
    CloseBurnPage();
    m_pObject->afDestroy();
}

BOOL CHostFrame::ShowBurnPage() {
    if (!m_hBurnPanel) {
        // BurnPanel from the program's own folder.
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string full(path);
        // "C:\Studio\Host.exe" becomes "C:\Studio\BurnPanel.dll". The full path matters: with the
        // altered search path, the libraries BurnPanel needs are looked for in its folder first.
        full.erase(full.find_last_of("\\/") + 1);
        full += "BurnPanel.dll";
        m_hBurnPanel = ::LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!m_hBurnPanel) {
            m_burn.SetStatus("The burn page (BurnPanel.dll) is missing.");
            return FALSE;
        }
    }
    auto getPage = (PFN_GET_BURN_PAGE_INSTANCE)::GetProcAddress(m_hBurnPanel, BURNPAGE_EXPORT_NAME);
    if (!getPage) return FALSE;
    // Must be read before the call below overwrites m_pPage.
    const BOOL first = m_pPage == nullptr;
    CRect area = m_burn.GetPageArea();
    // The one host object serves both as the page's data source and as its event receiver.
    m_pPage = getPage(&m_burn, &m_pageHost, &m_pageHost, &area, SW_SHOW);
    if (!m_pPage) {
        m_burn.SetStatus("The burn page cannot be shown.");
        return FALSE;
    }
    // A new page loads everything, so the marks are set to the present state. One that was there
    // before is told only what changed since.
    if (first) {
        m_nKind = m_project.Kind();
        m_nMark = m_project.ChangeMark();
        m_pPage->LoadFromProject();
        m_pPage->ReloadSettings();
    } else {
        TellPageOfChanges();
    }
    m_pPage->Refresh();
    return TRUE;
}

BOOL CHostFrame::CloseBurnPage() {
    if (!m_pPage) return TRUE;
    // A working page is left alone and the caller gets FALSE. After Shutdown the pointer is
    // cleared, so the next ShowBurnPage starts a page afresh.
    if (!m_pPage->IsIdle()) return FALSE;
    m_pPage->Shutdown();
    m_pPage = nullptr;
    return TRUE;
}

void CHostFrame::PlacePage(BOOL bMinimised) {
    if (!m_pPage) return;
    CRect area(0, 0, 0, 0);
    if (!bMinimised) area = m_burn.GetPageArea();
    m_pPage->SetLayout(&area);
}

BOOL CHostFrame::CreateHost() {
    if (!LoadFrame(IDR_SLIDESHOWHOST, WS_OVERLAPPEDWINDOW)) return FALSE;
    if (!m_compose.Create(this, &m_project) || !m_burn.Create(this, &m_project, m_pObject)) return FALSE;
    // The window fits the compose view; the burn view takes any size.
    CRect view, frame(0, 0, 0, 0);
    m_compose.GetWindowRect(&view);
    frame.right = view.Width();
    frame.bottom = view.Height();
    // Turns the client size into the outer size, with TRUE for the menu. A 600 by 400 view with
    // borders of 8 and 50 above gives -8, -50, 608, 408, hence a window of 616 by 458.
    AdjustWindowRectEx(&frame, GetStyle(), TRUE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
    ShowView(FALSE);
    UpdateTitle();
    return TRUE;
}

void CHostFrame::UpdateTitle() {
    CString name = m_project.Path().empty() ? "Untitled" : m_project.Path().c_str();
    const int cut = name.ReverseFind('\\');
    if (cut >= 0) name = name.Mid(cut + 1);
    // A changed "C:\Shows\trip.ssp" shows as "trip.ssp* - Slide Show Studio".
    SetWindowText(name + (m_project.IsModified() ? "* - " : " - ") + "Slide Show Studio");
}

void CHostFrame::ShowView(BOOL bBurn) {
    // The page is left only when it may be (no disc being made).
    if (!bBurn && m_bBurn && m_pPage && !m_pPage->CanLeave()) return;
    m_bBurn = bBurn;
    if (bBurn) m_burn.Refresh();
    m_compose.ShowWindow(bBurn ? SW_HIDE : SW_SHOW);
    m_burn.ShowWindow(bBurn ? SW_SHOW : SW_HIDE);
    CRect r;
    GetClientRect(&r);
    // Switching views does not resize the frame, so the layout is run by hand. It comes before
    // ShowBurnPage, which takes the page's rectangle from the placed controls.
    OnSize(SIZE_RESTORED, r.Width(), r.Height());
    if (bBurn) ShowBurnPage();
}

void CHostFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED) {
        // The views keep their layout while minimised; only the page gets an empty rectangle.
        PlacePage(TRUE);
        return;
    }
    m_compose.Layout(cx, cy);
    m_burn.Layout(cx, cy);
    PlacePage(FALSE);
}

BOOL CHostFrame::SaveModified() {
    if (!m_project.IsModified()) return TRUE;
    const int answer = AfxMessageBox("Save the changes to the project?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return FALSE;
    // TRUE means go on. No goes on without saving; Yes goes on only if the save succeeds, so
    // cancelling the file dialog stops the caller too.
    return answer == IDNO || SaveProject(FALSE);
}

BOOL CHostFrame::NewProject() {
    if (!SaveModified()) return FALSE;
    m_project.New();
    m_compose.Refresh();
    ShowView(FALSE);
    ProjectReplaced();
    UpdateTitle();
    return TRUE;
}

// Does not ask about unsaved changes; OnOpen does that before it shows the file dialog.
BOOL CHostFrame::OpenProject(LPCTSTR lpszPath) {
    std::string error;
    if (!m_project.Load(lpszPath, &error)) {
        AfxMessageBox(CString("The project cannot be opened: ") + error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_compose.Refresh();
    if (m_bBurn) m_burn.Refresh();
    ProjectReplaced();
    UpdateTitle();
    return TRUE;
}

void CHostFrame::ProjectReplaced() {
    // The full reload below covers any change so far, so the marks are moved up to keep
    // TellPageOfChanges from announcing it again.
    m_nKind = m_project.Kind();
    m_nMark = m_project.ChangeMark();
    if (!m_pPage) return;
    m_pPage->LoadFromProject();
    m_pPage->ReloadSettings();
    if (m_bBurn) m_pPage->Refresh();
}

BOOL CHostFrame::SaveProject(BOOL bAskName) {
    CString path = m_project.Path().c_str();
    if (bAskName || path.IsEmpty()) {
        CFileDialog dlg(FALSE, "ssp", path.IsEmpty() ? nullptr : (LPCTSTR)path,
                        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Slide show projects (*.ssp)|*.ssp||", this);
        // Cancelling returns before the page's settings are written into the project.
        if (dlg.DoModal() != IDOK) return FALSE;
        path = dlg.GetPathName();
    }
    // The page's settings go into the project first (not while it works).
    if (m_pPage) m_pPage->SaveIfIdle();
    std::string error;
    if (!m_project.Save((const char*)path, &error)) {
        AfxMessageBox(CString("The project cannot be saved: ") + error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    UpdateTitle();
    return TRUE;
}

void CHostFrame::OnClose() {
    if (m_pageHost.IsBusy() || (m_pPage && (!m_pPage->CanLeave() || !m_pPage->IsIdle()))) {
        AfxMessageBox("A disc is being made.  Wait until it is done, or cancel it first.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The page writes its settings first, so that they are in the project when SaveModified looks
    // for changes. CloseBurnPage then runs while the burn view's window still exists, as
    // CFrameWnd::OnClose destroys the frame.
    if (m_pPage) m_pPage->SaveIfIdle();
    if (!SaveModified()) return;
    CloseBurnPage();
    CFrameWnd::OnClose();
}

void CHostFrame::OnNew() { NewProject(); }

void CHostFrame::OnOpen() {
    if (!SaveModified()) return;
    CFileDialog dlg(TRUE, "ssp", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "Slide show projects (*.ssp)|*.ssp|All files (*.*)|*.*||", this);
    if (dlg.DoModal() == IDOK) OpenProject(dlg.GetPathName());
}

void CHostFrame::OnSave() { SaveProject(FALSE); }
void CHostFrame::OnSaveAs() { SaveProject(TRUE); }
// Goes through OnClose, so leaving by the menu passes the same busy and save checks.
void CHostFrame::OnExit() { PostMessage(WM_CLOSE); }
void CHostFrame::OnViewCompose() { ShowView(FALSE); }
void CHostFrame::OnViewBurn() { ShowView(TRUE); }

LRESULT CHostFrame::OnProjectChanged(WPARAM, LPARAM) {
    UpdateTitle();
    // While the compose view is up the page is not told; ShowView catches up through ShowBurnPage.
    if (m_bBurn) {
        m_burn.Refresh();
        TellPageOfChanges();
    }
    return 0;
}

// A new kind takes precedence. If the kind goes from 0 to 2 and the mark changes too, only
// SetPageType(1, 2) is sent, and both marks are then moved up.
void CHostFrame::TellPageOfChanges() {
    if (!m_pPage) return;
    // The sizes the page reads are those of the burn view's estimate, made
    // again before the page is told.
    if (m_project.Kind() != m_nKind)
        m_pPage->SetPageType(1, m_project.Kind());
    else if (m_project.ChangeMark() != m_nMark)
        m_pPage->SetPageType(2, 0);
    m_nKind = m_project.Kind();
    m_nMark = m_project.ChangeMark();
}
