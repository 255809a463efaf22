// The slide-show host's window.

#include "CHostFrame.h"

#include "resource.h"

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

CHostFrame::CHostFrame() : m_pObject(new CHostProjectObject(&m_project)), m_bBurn(FALSE) {}

CHostFrame::~CHostFrame() { m_pObject->afDestroy(); }

BOOL CHostFrame::CreateHost() {
    if (!LoadFrame(IDR_SLIDESHOWHOST, WS_OVERLAPPEDWINDOW)) return FALSE;
    if (!m_compose.Create(this, &m_project) || !m_burn.Create(this, &m_project, m_pObject)) return FALSE;
    // The window fits the compose view; the burn view takes any size.
    CRect view, frame(0, 0, 0, 0);
    m_compose.GetWindowRect(&view);
    frame.right = view.Width();
    frame.bottom = view.Height();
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
    SetWindowText(name + (m_project.IsModified() ? "* - " : " - ") + "Slide Show Studio");
}

void CHostFrame::ShowView(BOOL bBurn) {
    m_bBurn = bBurn;
    if (bBurn) m_burn.Refresh();
    m_compose.ShowWindow(bBurn ? SW_HIDE : SW_SHOW);
    m_burn.ShowWindow(bBurn ? SW_SHOW : SW_HIDE);
    CRect r;
    GetClientRect(&r);
    OnSize(SIZE_RESTORED, r.Width(), r.Height());
}

void CHostFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED) return;
    m_compose.Layout(cx, cy);
    m_burn.Layout(cx, cy);
}

BOOL CHostFrame::SaveModified() {
    if (!m_project.IsModified()) return TRUE;
    const int answer = AfxMessageBox("Save the changes to the project?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return FALSE;
    return answer == IDNO || SaveProject(FALSE);
}

BOOL CHostFrame::NewProject() {
    if (!SaveModified()) return FALSE;
    m_project.New();
    m_compose.Refresh();
    ShowView(FALSE);
    UpdateTitle();
    return TRUE;
}

BOOL CHostFrame::OpenProject(LPCTSTR lpszPath) {
    std::string error;
    if (!m_project.Load(lpszPath, &error)) {
        AfxMessageBox(CString("The project cannot be opened: ") + error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_compose.Refresh();
    if (m_bBurn) m_burn.Refresh();
    UpdateTitle();
    return TRUE;
}

BOOL CHostFrame::SaveProject(BOOL bAskName) {
    CString path = m_project.Path().c_str();
    if (bAskName || path.IsEmpty()) {
        CFileDialog dlg(FALSE, "ssp", path.IsEmpty() ? nullptr : (LPCTSTR)path,
                        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Slide show projects (*.ssp)|*.ssp||", this);
        if (dlg.DoModal() != IDOK) return FALSE;
        path = dlg.GetPathName();
    }
    std::string error;
    if (!m_project.Save((const char*)path, &error)) {
        AfxMessageBox(CString("The project cannot be saved: ") + error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    UpdateTitle();
    return TRUE;
}

void CHostFrame::OnClose() {
    if (SaveModified()) CFrameWnd::OnClose();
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
void CHostFrame::OnExit() { PostMessage(WM_CLOSE); }
void CHostFrame::OnViewCompose() { ShowView(FALSE); }
void CHostFrame::OnViewBurn() { ShowView(TRUE); }

LRESULT CHostFrame::OnProjectChanged(WPARAM, LPARAM) {
    UpdateTitle();
    return 0;
}
