// The wizard host's window.

#include "CWizardFrame.h"

#include "CDirectPageTask.h"
#include "CSettingsDlg.h"
#include "DiscCore/DiscRates.h"
#include "HostMessages.h"
#include "ProjectIo/ProjectIo.h"
#include "q32Comm.h"
#include "resource.h"

#ifndef WM_HELPHITTEST
// MFC defines this message in a private header, so the number is supplied when no included header
// has done so.
#define WM_HELPHITTEST 0x0366
#endif

// Hosts a wizard task and its pages beside a project editor and keeps the two in step. LoadTask
// takes the task from a library and LoadDirectPage wraps a single page in a host task; both
// replace the current task and meet in StartTask. Project changes from the panel or the File menu
// are passed to the task as messages, while RefreshPageBar reads the task's state back into the
// page list and buttons. The frame owns the project, the task and the library. On the way out the
// task must go before its library.
BEGIN_MESSAGE_MAP(CWizardFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_BACK, OnBack)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
    ON_LBN_SELCHANGE(IDC_PAGE_BAR, OnPageBarSelect)
    ON_COMMAND(ID_FILE_NEW_DVD, OnNewDvd)
    ON_COMMAND(ID_FILE_NEW_VCD, OnNewVcd)
    ON_COMMAND(ID_FILE_NEW_SVCD, OnNewSvcd)
    ON_COMMAND(ID_FILE_OPEN_PROJECT, OnOpenProject)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnSaveProject)
    ON_COMMAND(ID_FILE_SAVE_PROJECT_AS, OnSaveProjectAs)
    ON_COMMAND(ID_FILE_SETTINGS, OnSettings)
    ON_COMMAND(ID_FILE_EXIT_HOST, OnExitHost)
    ON_COMMAND(ID_HELP_PAGE, OnHelpButton)
    ON_COMMAND(ID_HELP_ABOUT_HOST, OnAbout)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_PROJECT, OnUpdateTaskCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT, OnUpdateTaskCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT_AS, OnUpdateTaskCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_SETTINGS, OnUpdateSettings)
    ON_UPDATE_COMMAND_UI(ID_FILE_EXIT_HOST, OnUpdateExit)
    ON_MESSAGE(WM_PROJECT_CHANGED, OnProjectChanged)
END_MESSAGE_MAP()

namespace {

const int kPad = 8;
const int kBarWidth = 180;
const int kPanelHeight = 230;
const int kButtonWidth = 88;
const int kButtonHeight = 26;

void setFont(CWnd& wnd) { wnd.SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), TRUE); }

// Gives the program's folder with its closing backslash, so a file name can be appended directly.
// If the path did not fit the buffer the result is empty.
CString hostFolder() {
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path, n < MAX_PATH ? (int)n : 0);
    return folder.Left(folder.ReverseFind('\\') + 1);
}

// The numbers match those passed by the New commands: 2 and 4 are the two CD formats, other values
// count as DVD.
LPCTSTR formatName(int nDiscFormat) { return nDiscFormat == 2 ? "Video CD" : nDiscFormat == 4 ? "Super Video CD" : "DVD"; }

}  // namespace

CWizardFrame::CWizardFrame()
    : m_manager(this, &m_settings), m_record(), m_hTaskLibrary(nullptr), m_pTask(nullptr), m_bLocked(FALSE), m_nLastHelp(0),
      m_hAccel(nullptr), m_pTippedPage(nullptr) {
    // Loaded before the window exists, because CreateHost makes a first project from the working
    // folder and the TV system stored here.
    m_settings.Load();
}

CWizardFrame::~CWizardFrame() {
    // The shared pointer leads to a member of this object, so it must not outlive it. It is
    // cleared only if it still points to this frame's record.
    if (GetCWndDataType() == &m_record) SetCWndDataType(nullptr);
    // Runs before the members are destroyed, so the registered project is withdrawn while it still
    // exists.
    txProjectSetCurrent(nullptr, nullptr);
}

// Creating the window runs OnCreate, so the panel and the status line exist when NewProject fills
// them. The task is loaded separately, through LoadTask or LoadDirectPage.
BOOL CWizardFrame::CreateHost() {
    HINSTANCE instance = AfxGetResourceHandle();
    HMENU menu = ::LoadMenu(instance, MAKEINTRESOURCE(IDR_WIZARDHOST));
    if (!CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                                           (HBRUSH)(COLOR_BTNFACE + 1), ::LoadIcon(nullptr, IDI_APPLICATION)),
                  "DVD Wizard", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 1000, 720, nullptr,
                  menu))
        return FALSE;
    m_hAccel = ::LoadAccelerators(instance, MAKEINTRESOURCE(IDR_WIZARDHOST));
    NewProject(1);
    return TRUE;
}

// Makes the controls at placeholder sizes; Layout places them on WM_SIZE. Returning -1 makes the
// window's creation fail.
int CWizardFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    const CRect r(0, 0, 10, 10);
    m_pageBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, r, this,
                     IDC_PAGE_BAR);
    m_caption.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, r, this, IDC_PAGE_CAPTION);
    m_pageArea.CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)),
                        "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, r, this, IDC_PAGE_AREA);
    m_panel.Create(this, IDC_PROJECT_GROUP);
    m_help.Create("&Help", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this, IDC_HELP_BUTTON);
    m_back.Create("< &Back", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this, IDC_BACK);
    m_next.Create("&Next >", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, r, this, IDC_NEXT);
    m_status.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, r, this, IDC_STATUS);
    for (CWnd* w : {(CWnd*)&m_pageBar, (CWnd*)&m_caption, (CWnd*)&m_help, (CWnd*)&m_back, (CWnd*)&m_next, (CWnd*)&m_status})
        setFont(*w);
    // The caption of the current page stands out.
    LOGFONT lf = {};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    lf.lfHeight = lf.lfHeight * 5 / 4;
    m_caption.SendMessage(WM_SETFONT, (WPARAM)::CreateFontIndirect(&lf), TRUE);
    if (m_tips.Create(this)) {
        m_tips.AddTool(&m_back, "Go back to the previous page");
        m_tips.AddTool(&m_next, "Go on to the next page");
        m_tips.AddTool(&m_help, "Help on this page (F1)");
        m_tips.AddTool(&m_pageBar, "The wizard's pages: click one to go there");
    }
    m_pageTips.Create(this);
    // The record tells pages which frame and page area they belong to. It is published before a
    // task is loaded, because StartTask hands it to the pages.
    m_record = {sizeof(CWndDataType), this, &m_pageArea, ::GetModuleHandle(nullptr)};
    SetCWndDataType(&m_record);
    RefreshPageBar();
    return 0;
}

// An ordinary resize also reaches the task as "restored", since just the minimised state is told
// apart. Layout is skipped when minimised, when there is no useful client size.
void CWizardFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) Layout();
    if (m_pTask) m_pTask->fnSendMessage(nType == SIZE_MINIMIZED ? TASKMSG_HOST_MINIMISED : TASKMSG_HOST_RESTORED, 0, 0, nullptr);
}

// Places the page bar on the left, and the panel, caption and page area in the column beside it,
// with the buttons below. A client area of 1000 by 700 gives x = 196, w = 796, bottom = 666 and
// pageTop = 268, so the page area is 390 high.
void CWizardFrame::Layout() {
    if (m_pageBar.GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(&client);
    const int cx = client.Width(), cy = client.Height();
    const int bottom = cy - kPad - kButtonHeight;
    m_pageBar.MoveWindow(kPad, kPad, kBarWidth, bottom - 2 * kPad);
    const int x = kPad + kBarWidth + kPad, w = cx - x - kPad;
    // Small screens keep more room for the page.
    const int panelHeight = cy < 560 ? 176 : kPanelHeight;
    m_panel.MoveWindow(x, kPad, w, panelHeight);
    m_panel.Layout(w, panelHeight);
    m_caption.MoveWindow(x, kPad + panelHeight + 6, w, 20);
    const int pageTop = kPad + panelHeight + 30;
    m_pageArea.MoveWindow(x, pageTop, w, bottom - kPad - pageTop);
    // The buttons are placed from the right edge: at a width of 1000 Next starts at 904, Back at
    // 810 and Help at 704, and the status line takes what is left.
    int bx = cx - kPad - kButtonWidth;
    m_next.MoveWindow(bx, bottom, kButtonWidth, kButtonHeight);
    bx -= kButtonWidth + 6;
    m_back.MoveWindow(bx, bottom, kButtonWidth, kButtonHeight);
    bx -= kButtonWidth + 18;
    m_help.MoveWindow(bx, bottom, kButtonWidth, kButtonHeight);
    m_status.MoveWindow(kPad, bottom + 5, bx - 2 * kPad, 18);
    // Comes last, when the page area already has its new size.
    if (CuTaskOptionPage* page = GetCurrentPage()) page->fnRecalcLayout(0);
}

// Replaces the current task with one from a library beside the program. FALSE with the old task
// still in place means that it refused to go; other failures leave the host without a task and put
// the reason in m_strTaskProblem, which the status line shows.
BOOL CWizardFrame::LoadTask(LPCTSTR lpszLibrary) {
    if (!UnloadTask()) return FALSE;
    m_strTaskProblem.Empty();
    // A bare name only: the task library comes from the host's folder.
    const CString name(lpszLibrary ? lpszLibrary : "");
    // The full path also matters for the load flag: it makes Windows look for the library's own
    // dependencies in that folder.
    const CString path = hostFolder() + name;
    typedef CuPageTask* (*PFN_CREATE_TASK)();
    if (name.IsEmpty() || name.FindOneOf("\\/:") >= 0 || ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        m_strTaskProblem.Format("The wizard's pages are not available: %s is missing.", (LPCTSTR)name);
    } else if ((m_hTaskLibrary = ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) == nullptr) {
        m_strTaskProblem.Format("The wizard's pages are not available: %s cannot be loaded.", (LPCTSTR)path);
    } else {
        PFN_CREATE_TASK create = (PFN_CREATE_TASK)(void*)::GetProcAddress(m_hTaskLibrary, "gfnCreateTask");
        m_pTask = create ? create() : nullptr;
        // A task that declines, or fails to initialise, is deleted at once and then treated like a
        // library that created none.
        if (m_pTask != nullptr && (!m_pTask->fnTaskCanInit() || !m_pTask->fnTaskInit(&m_manager, 1, nullptr))) {
            delete m_pTask;
            m_pTask = nullptr;
        }
        // The library is released only after the task object is gone, because the object's code,
        // its destructor included, lives there.
        if (m_pTask == nullptr) {
            ::FreeLibrary(m_hTaskLibrary);
            m_hTaskLibrary = nullptr;
            m_strTaskProblem.Format("The wizard's pages are not available: %s has no task.", (LPCTSTR)name);
        }
    }
    if (m_pTask != nullptr) StartTask();
    RefreshPageBar();
    UpdateTitle();
    return m_pTask != nullptr;
}

// Shared by both loaders and run once the task is initialised. The order matters: pages are
// introduced to the host first, then the task is told that the host runs, the first page is
// activated, and the project is sent last so that an active page can receive it.
void CWizardFrame::StartTask() {
    m_pTask->fnSetCurrentTaskType(0);
    // Pages the task did not introduce to the host yet get its window
    // record and their caption.
    for (int i = 0; i < m_pTask->fnGetPageCount(); ++i) {
        CuTaskOptionPage* page = m_pTask->fnFindPageByIndex(i);
        if (!page->fnIsInitialised()) page->fnTaskPageInit(m_pTask->fnGetPageCaption(page), GetCWndDataType(), 0);
    }
    m_pTask->fnSendMessage(TASKMSG_HOST_STARTED, 0, 0, nullptr);
    m_pTask->OnPreActive();
    if (m_pTask->fnGetPageCount() > 0) m_pTask->OnSetActive(m_pTask->fnGetPageIDByIndex(0), nullptr, nullptr);
    if (m_pProject) m_pTask->fnSendMessage(TASKMSG_PROJECT_TO_PAGE, 0, 0, nullptr);
}

// Shows one page without a task library. The task object belongs to the host itself, so
// m_hTaskLibrary stays null and UnloadTask frees no library afterwards.
BOOL CWizardFrame::LoadDirectPage(LPCTSTR lpszLibrary, UINT nPageID, int nKind) {
    if (!UnloadTask()) return FALSE;
    m_strTaskProblem.Empty();
    CDirectPageTask* task = new CDirectPageTask(this);
    task->fnTaskInit(&m_manager, 1, nullptr);
    // Passed by address, so a copy is used and nKind stays as given for the error text below.
    int kind = nKind;
    if (task->fnNewTaskPage(lpszLibrary, nPageID, &kind) == nullptr) {
        delete task;
        // The reason goes through the error store the page libraries
        // share: WizardBurnPages' ktrSetError stores it, q32Comm gives it
        // back.
        const CString pages = hostFolder() + "WizardBurnPages.dll";
        HMODULE library = ::GetFileAttributesA(pages) != INVALID_FILE_ATTRIBUTES
                              ? ::LoadLibraryExA(pages, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                              : nullptr;
        typedef int (*PFN_KTR_SET_ERROR)(HINSTANCE, int, int, int, BOOL);
        PFN_KTR_SET_ERROR setError = library ? (PFN_KTR_SET_ERROR)(void*)::GetProcAddress(library, "ktrSetError") : nullptr;
        char text[768] = "";
        // The stored text is fetched only when ktrSetError returns the id it was given; otherwise
        // the buffer stays empty and the plain message below is used.
        if (setError != nullptr && setError(AfxGetResourceHandle(), IDS_HOST_NO_PAGE, (int)nPageID, nKind, FALSE) == IDS_HOST_NO_PAGE)
            c32GetDLLErrorInfo(text, sizeof(text));
        // The text is already in the local buffer, so the library can go.
        if (library != nullptr) ::FreeLibrary(library);
        m_strTaskProblem.Format("%s (%s, page %u, kind %d)", text[0] ? text : "The page is not available.",
                                lpszLibrary ? lpszLibrary : "", nPageID, nKind);
    } else {
        m_pTask = task;
        StartTask();
    }
    RefreshPageBar();
    UpdateTitle();
    return m_pTask != nullptr;
}

// Ends the current task; TRUE when there is none. Without bForce the task may refuse, and then
// nothing has been changed. The closing messages go out before fnTaskDeInit, while the task and
// its pages still work.
BOOL CWizardFrame::UnloadTask(BOOL bForce) {
    if (m_pTask == nullptr) return TRUE;
    if (!bForce && !m_pTask->fnTaskCanDeinit()) return FALSE;
    m_pTask->fnSendMessage(TASKMSG_KILL_ACTIVE, 0, 0, nullptr);
    m_pTask->fnSendMessage(TASKMSG_HOST_CLOSING, 0, 0, nullptr);
    m_pTask->fnTaskDeInit();
    RegisterPageTips();
    delete m_pTask;
    m_pTask = nullptr;
    // After the delete, since the destructor may run code from this library. The handle is null
    // for a direct page.
    if (m_hTaskLibrary != nullptr) ::FreeLibrary(m_hTaskLibrary);
    m_hTaskLibrary = nullptr;
    // A lock left by the old task would keep the next task's buttons disabled.
    m_bLocked = FALSE;
    RefreshPageBar();
    return TRUE;
}

// Brings the list, caption, buttons, page tips and status in line with the task. It copes with
// having no task, and it must be called after whatever changes the current page, the lock or the
// task's button flags.
void CWizardFrame::RefreshPageBar() {
    if (m_pageBar.GetSafeHwnd() == nullptr) return;
    m_pageBar.SetRedraw(FALSE);
    m_pageBar.ResetContent();
    for (int i = 0; m_pTask && i < m_pTask->fnGetPageCount(); ++i) {
        CString line;
        line.Format("%d. %s", i + 1, m_pTask->fnGetPageCaption(m_pTask->fnFindPageByIndex(i)));
        m_pageBar.AddString(line);
    }
    if (m_pTask) m_pageBar.SetCurSel(m_pTask->fnGetCurrentIndex());
    m_pageBar.SetRedraw(TRUE);
    m_pageBar.Invalidate();
    CuTaskOptionPage* page = GetCurrentPage();
    m_caption.SetWindowText(page ? m_pTask->fnGetPageCaption(page) : "");
    // The lock or the task's global flag blocks the list, Back and Next together. Help is judged
    // separately and stays usable during a lock.
    const BOOL free = m_pTask != nullptr && !m_bLocked && m_pTask->fnEnableGlobalBtn();
    m_pageBar.EnableWindow(free);
    m_back.EnableWindow(free && m_pTask->fnCanGotoPrev());
    m_next.EnableWindow(free && m_pTask->fnCanGotoNext());
    m_help.EnableWindow(page != nullptr && m_pTask->fnEnableHelpBtn());
    RegisterPageTips();
    UpdateStatus();
}

void CWizardFrame::RegisterPageTips() {
    CuTaskOptionPage* page = GetCurrentPage();
    // The same page keeps its tools, so the frequent refreshes do not register them again.
    if (m_pageTips.GetSafeHwnd() == nullptr || page == m_pTippedPage) return;
    // The old page's controls go, the new page's come.
    TOOLINFO ti = {sizeof(TOOLINFO)};
    while (m_pageTips.SendMessage(TTM_ENUMTOOLS, 0, (LPARAM)&ti)) m_pageTips.SendMessage(TTM_DELTOOL, 0, (LPARAM)&ti);
    // A page is taken once its window is made.
    m_pTippedPage = page != nullptr && page->GetSafeHwnd() != nullptr ? page : nullptr;
    // While the page has no window m_pTippedPage stays null, so a later refresh tries again once
    // the window has been made.
    if (m_pTippedPage == nullptr) return;
    for (HWND child = ::GetWindow(page->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        // Controls without an id of their own, such as plain labels, get no tip.
        if (id <= 0 || id == 0xFFFF) continue;
        TOOLINFO tool = {sizeof(TOOLINFO)};
        // uId holds a window handle, and the tip window watches that control's mouse messages
        // itself. The text is asked for when needed, through a notification to this frame that
        // OnNotify answers.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = (UINT_PTR)child;
        tool.lpszText = LPSTR_TEXTCALLBACK;
        m_pageTips.SendMessage(TTM_ADDTOOL, 0, (LPARAM)&tool);
    }
}

BOOL CWizardFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* hdr = (NMHDR*)lParam;
    // Both text forms are accepted, since the tip window may ask in either; the page writes its
    // text into the structure behind hdr.
    if (hdr != nullptr && hdr->hwndFrom == m_pageTips.GetSafeHwnd() && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) {
        CuTaskOptionPage* page = GetCurrentPage();
        *pResult = 0;
        return page != nullptr && page->fnToolTipNeedText(hdr);
    }
    return CFrameWnd::OnNotify(wParam, lParam, pResult);
}

void CWizardFrame::LockPageBar(BOOL bLock) {
    m_bLocked = bLock;
    RefreshPageBar();
}

int CWizardFrame::GetPageBarSelection() const { return m_pTask ? m_pTask->fnGetCurrentIndex() : -1; }

// Asks the page whether it can be left and, if not, tells the user why. It may show a message box,
// so callers test the cheaper conditions first.
BOOL CWizardFrame::MayLeavePage() {
    CuTaskOptionPage* page = GetCurrentPage();
    if (page == nullptr) return TRUE;
    // Starts as 1, so a page that does not answer the message can be left; a page that must stay
    // writes 0.
    int mayLeave = 1;
    page->fnSendMessage(TASKPAGE_MSG_CAN_LEAVE, 0, 0, &mayLeave);
    if (mayLeave) return TRUE;
    CString why;
    page->fnIsPageBusy(why);
    AfxMessageBox(why.IsEmpty() ? CString("The page is still at work; wait until it has finished.") : why,
                  MB_OK | MB_ICONINFORMATION);
    return FALSE;
}

// Moves on if the task, the lock and the page allow it. Begin and End enclose the move even when
// it fails, and the result tells whether the page really changed.
BOOL CWizardFrame::GoNext() {
    if (m_pTask == nullptr || m_bLocked || !m_pTask->fnCanGotoNext() || !MayLeavePage()) return FALSE;
    m_pTask->fnGotoNextPageBegin();
    const BOOL moved = m_pTask->fnGotoNextPage(0, 0, 0, nullptr) != 0;
    m_pTask->fnGotoNextPageEnd();
    RefreshPageBar();
    return moved;
}

BOOL CWizardFrame::GoBack() {
    if (m_pTask == nullptr || m_bLocked || !m_pTask->fnCanGotoPrev() || !MayLeavePage()) return FALSE;
    m_pTask->fnGotoPrevPageBegin();
    const BOOL moved = m_pTask->fnGotoPrevPage(0, 0, 0, nullptr) != 0;
    m_pTask->fnGotoPrevPageEnd();
    RefreshPageBar();
    return moved;
}

BOOL CWizardFrame::JumpToPage(int nIndex) {
    if (m_pTask == nullptr || m_bLocked || nIndex == m_pTask->fnGetCurrentIndex()) return FALSE;
    BOOL moved = FALSE;
    if (MayLeavePage()) moved = m_pTask->fnJumpToPageByIndex(nIndex, 5, 0, nullptr) != 0;
    // Needed after a refusal too: the click has already highlighted the new line, and the refresh
    // sets it back to the current page.
    RefreshPageBar();
    return moved;
}

// Asks the page for its topic number, shows it and keeps it in m_nLastHelp. 0 is returned without
// a page window, and the last topic is then left alone.
UINT CWizardFrame::ShowHelp() {
    CuTaskOptionPage* page = GetCurrentPage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr) return 0;
    m_nLastHelp = (UINT)page->SendMessage(WM_HELPHITTEST, 0, 0);
    CString text;
    text.Format("No help is installed for this page (topic %u).", m_nLastHelp);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return m_nLastHelp;
}

// Offers keyboard messages to the page's own translation, provided its window is visible; other
// messages give FALSE and go their normal way.
BOOL CWizardFrame::PreTranslateForPage(MSG* pMsg) {
    CuTaskOptionPage* page = GetCurrentPage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr || !::IsWindowVisible(page->GetSafeHwnd())) return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    return page->PreTranslateMessage(pMsg);
}

BOOL CWizardFrame::PreTranslateMessage(MSG* pMsg) {
    // Accelerators come first, so a menu shortcut is not used up by the dialog keys.
    // IsDialogMessage then supplies Tab, Enter and the Alt letters, and is limited to keyboard
    // messages.
    if (m_hAccel != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, pMsg)) return TRUE;
    return FALSE;
}

LRESULT CWizardFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Device changes come to the top window: the page hears them too.
    if (message == WM_DEVICECHANGE) {
        CuTaskOptionPage* page = GetCurrentPage();
        if (page != nullptr && page->GetSafeHwnd() != nullptr) page->SendMessage(WM_DEVICECHANGE, wParam, lParam);
        // TRUE grants a request from the system to remove a device; the page is informed, but its
        // reply does not count.
        return TRUE;
    }
    if (message == WM_ACTIVATEAPP && wParam && m_pTask) m_pTask->fnSendMessage(TASKMSG_HOST_ACTIVATED, 0, 0, nullptr);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CWizardFrame::OnBack() { GoBack(); }
void CWizardFrame::OnNext() { GoNext(); }
void CWizardFrame::OnHelpButton() { ShowHelp(); }

void CWizardFrame::OnPageBarSelect() {
    const int index = m_pageBar.GetCurSel();
    // Without a selection GetCurSel gives -1, which is not a page.
    if (index >= 0) JumpToPage(index);
}

// Takes ownership of the project and destroys the previous one. The panel and the shared
// registration still hold the old address at that moment, so both get the new one before the task
// is told.
void CWizardFrame::SetProject(CEzProject* pProject) {
    m_pProject.reset(pProject);
    m_panel.SetProject(pProject);
    txProjectSetCurrent(pProject, pProject ? (LPCTSTR)pProject->GetProjectPath() : nullptr);
    if (m_pTask) m_pTask->fnSendMessage(TASKMSG_PROJECT_TO_PAGE, 0, 0, nullptr);
    UpdateTitle();
    UpdateStatus();
}

// TRUE means that the caller may drop the project: it was unchanged, was saved, or the user chose
// No. Cancel and a failed save both give FALSE, so the changes are kept.
BOOL CWizardFrame::SaveModified() {
    if (!m_pProject || !m_pProject->IsModified()) return TRUE;
    CString text;
    text.Format("Save the changes to %s?", (LPCTSTR)m_pProject->fnGetProjectName());
    const int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return FALSE;
    return answer == IDNO || SaveProject(FALSE);
}

BOOL CWizardFrame::NewProject(int nDiscFormat) {
    if (!SaveModified()) return FALSE;
    CString folder = m_settings.strWorkingFolder;
    CString name;
    CPrjHandler::CreateDefaultProjectName(nDiscFormat, folder, name);
    CEzProject* project = CPrjHandler::NewProject(name, folder, m_settings.nTimeBase, nDiscFormat, "", "", this);
    if (project == nullptr) return FALSE;
    project->SetVCDCompliant(m_settings.nVcdCompliant);
    // Cleared after the settings have been applied, so an untouched new project does not ask to be
    // saved.
    project->SetModified(FALSE);
    SetProject(project);
    return TRUE;
}

// The current project is replaced only after the new one has opened; a file that cannot be opened
// leaves it in place.
BOOL CWizardFrame::OpenProject(LPCTSTR lpszPath) {
    if (!SaveModified()) return FALSE;
    bool elsewhere = false;
    if (CEzProject::IsLegalExistProject(lpszPath, elsewhere) && elsewhere) {
        TellBelongsElsewhere(lpszPath);
        return FALSE;
    }
    CEzProject* project = CPrjHandler::OpenProject(lpszPath, this);
    if (project == nullptr) return FALSE;
    SetProject(project);
    // Titles whose sources moved: the user may find them now.
    if (project->GetDisc(0)->IsAnyTitleUnlink()) {
        CPrjHandler::AskRelinkTitle(project, this);
        // SetProject filled the list before the user could find moved files, so its "(missing)"
        // marks have to be refreshed.
        m_panel.Refresh();
    }
    RememberRecent(project->GetProjectPath());
    return TRUE;
}

// Saves under the present name, or asks for one when told to or when the project has none yet.
BOOL CWizardFrame::SaveProject(BOOL bAskName) {
    if (!m_pProject) return FALSE;
    const CString before = m_pProject->GetProjectPath();
    BOOL saved;
    if (bAskName || m_pProject->fnGetProjectName().IsEmpty()) {
        saved = CPrjHandler::SaveProjectAs(m_pProject.get(), m_pProject->fnGetProjectFolder(), this);
    } else {
        saved = m_pProject->Save() >= 0;
        if (!saved) {
            CString text;
            text.Format("The project cannot be saved as %s.", (LPCTSTR)before);
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        }
    }
    if (saved) {
        // A save under another name changes the path, so the registration made for the old path
        // has to be renewed.
        if (m_pProject->GetProjectPath() != before) OnProjectRenamed();
        RememberRecent(m_pProject->GetProjectPath());
        UpdateTitle();
    }
    return saved;
}

void CWizardFrame::RememberRecent(const CString& path) {
    // The recent list: newest first, each project once, at most ten.
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, REG_KEY_PREOPEN_PRJ, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The given path starts the list and its older entry is skipped, ignoring case: saving B with
    // A, B, C stored writes B, A, C.
    std::vector<CString> list(1, path);
    for (int i = 0; i < PRJ_RECENT_COUNT; ++i) {
        CString name;
        name.Format(REG_VALUE_PREOPEN_PRJ, i);
        char value[MAX_PATH] = "";
        DWORD size = sizeof(value), type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS && type == REG_SZ && value[0] &&
            path.CompareNoCase(value) != 0)
            list.push_back(value);
    }
    // A new path in front of a full list makes one entry too many; the oldest is dropped.
    list.resize(std::min<size_t>(list.size(), PRJ_RECENT_COUNT));
    for (size_t i = 0; i < list.size(); ++i) {
        CString name;
        name.Format(REG_VALUE_PREOPEN_PRJ, (int)i);
        // The size of a string value includes its closing zero, hence the + 1.
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)(LPCTSTR)list[i], list[i].GetLength() + 1);
    }
    // Kept without the backslash: D:\Films\Trip gives D:\Films.
    const CString folder = path.Left(path.ReverseFind('\\'));
    HKEY root = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, REG_KEY_PRJ_ROOT, 0, nullptr, 0, KEY_WRITE, nullptr, &root, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(root, REG_VALUE_PRJ_FOLDER, 0, REG_SZ, (const BYTE*)(LPCTSTR)folder, folder.GetLength() + 1);
        RegCloseKey(root);
    }
    RegCloseKey(key);
}

void CWizardFrame::OnProjectRenamed() {
    if (m_pProject) txProjectSetCurrent(m_pProject.get(), m_pProject->GetProjectPath());
    UpdateTitle();
}

void CWizardFrame::TellBelongsElsewhere(LPCTSTR lpszPath) {
    CString text;
    text.Format("%s is a project of another program and cannot be opened here.", lpszPath);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CWizardFrame::UpdateTitle() {
    CString title = "DVD Wizard";
    // An empty task caption is left out, so no stray dash appears; a changed project called Trip
    // then reads "DVD Wizard - Trip *".
    if (m_pTask != nullptr && *m_pTask->fnGetTaskCaption()) title += CString(" - ") + m_pTask->fnGetTaskCaption();
    if (m_pProject) {
        title += " - " + m_pProject->fnGetProjectName();
        if (m_pProject->IsModified()) title += " *";
    }
    SetWindowText(title);
}

void CWizardFrame::UpdateStatus() {
    if (m_status.GetSafeHwnd() == nullptr) return;
    CString text;
    // A load problem takes precedence over the disc's figures and stays until the next load clears
    // it.
    if (!m_strTaskProblem.IsEmpty()) {
        text = m_strTaskProblem;
    } else if (m_pProject) {
        const CDisc* disc = m_pProject->GetDisc(0);
        text.Format("%s, %s, %d title%s: %lu MB of %lu MB", formatName(disc->GetDiscFormat()),
                    disc->GetTvSystem() ? "PAL" : "NTSC", disc->GetTitleNumber(), disc->GetTitleNumber() == 1 ? "" : "s",
                    disc->GetSizeMB(TRUE), DiscCapacityMB(disc->GetDiscFormat()));
    }
    m_status.SetWindowText(text);
}

// The panel sends this from inside its edit and waits, so the task has seen the changed project
// when the edit returns.
LRESULT CWizardFrame::OnProjectChanged(WPARAM, LPARAM) {
    if (m_pTask) m_pTask->fnSendMessage(TASKMSG_PROJECT_TO_PAGE, 0, 0, nullptr);
    UpdateTitle();
    UpdateStatus();
    return 0;
}

void CWizardFrame::OnNewDvd() { NewProject(1); }
void CWizardFrame::OnNewVcd() { NewProject(2); }
void CWizardFrame::OnNewSvcd() { NewProject(4); }

// Finds out whether the task handles a menu command itself. TRUE means that it does, and *pEnabled
// then tells whether it is available; on FALSE *pEnabled keeps the caller's value.
BOOL CWizardFrame::TaskRunsCommand(UINT nID, BOOL* pEnabled) {
    if (m_pTask == nullptr) return FALSE;
    // 0xFF stands for no answer. The task writes 0 or 1 through the pointer in lParam, so a value
    // above 1 leaves the command to the host.
    BYTE state = 0xFF;
    m_pTask->fnSendMessage(TASKMSG_MENU_STATE, nID, (LPARAM)&state, nullptr);
    if (state > 1) return FALSE;
    if (pEnabled != nullptr) *pEnabled = state;
    return TRUE;
}

void CWizardFrame::RunFileCommand(UINT nID) {
    BOOL enabled = FALSE;
    if (TaskRunsCommand(nID, &enabled)) {
        if (enabled) m_pTask->fnSendMessage(TASKMSG_MENU_COMMAND, nID, 0, nullptr);
        // A command that the task owns but has disabled ends here too and does not fall back to
        // the host's version.
        return;
    }
    if (nID == ID_FILE_SAVE_PROJECT) SaveProject(FALSE);
    else if (nID == ID_FILE_SAVE_PROJECT_AS) SaveProject(TRUE);
    else if (nID == ID_FILE_OPEN_PROJECT) {
        CString name, folder = m_pProject ? m_pProject->fnGetProjectFolder() : m_settings.strWorkingFolder;
        if (CPrjHandler::GetOpenProjectName(name, folder, this)) OpenProject(folder + "\\" + name);
    }
}

void CWizardFrame::OnUpdateTaskCommand(CCmdUI* pCmdUI) {
    BOOL enabled = TRUE;
    // For the host's own commands Open is available at once, while the two Save commands need a
    // project.
    if (!TaskRunsCommand(pCmdUI->m_nID, &enabled)) enabled = pCmdUI->m_nID == ID_FILE_OPEN_PROJECT || m_pProject != nullptr;
    pCmdUI->Enable(enabled && !m_bLocked);
}

void CWizardFrame::OnUpdateSettings(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_bLocked && (m_pTask == nullptr || m_pTask->fnEnablePrjSettingBtn()));
}

void CWizardFrame::OnUpdateExit(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pTask == nullptr || m_pTask->fnEnableCloseBtn()); }

void CWizardFrame::OnOpenProject() { RunFileCommand(ID_FILE_OPEN_PROJECT); }


void CWizardFrame::OnSaveProject() { RunFileCommand(ID_FILE_SAVE_PROJECT); }
void CWizardFrame::OnSaveProjectAs() { RunFileCommand(ID_FILE_SAVE_PROJECT_AS); }

void CWizardFrame::OnSettings() {
    CSettingsDlg dialog(&m_settings, this);
    // The dialog has already stored the settings, so without a task there is nobody left to tell.
    if (dialog.DoModal() != IDOK || m_pTask == nullptr) return;
    m_pTask->fnSendMessage(TASKMSG_SETTINGS_CHANGED, 0, 0, nullptr);
    // The page shows what depends on the settings again.
    if (CuTaskOptionPage* page = GetCurrentPage()) page->fnUpdateParam(1);
}

void CWizardFrame::OnAbout() {
    AfxMessageBox("DVD Wizard\n\nMakes DVDs, Video CDs and Super Video CDs of your clips.", MB_OK | MB_ICONINFORMATION);
}

// Takes the same way as the window's close box, so the questions in OnClose are asked here too.
void CWizardFrame::OnExitHost() { SendMessage(WM_CLOSE); }

// Asks in order about running work, unsaved changes and the task's consent; a refusal at any step
// keeps the window open.
void CWizardFrame::OnClose() {
    // A run that goes is broken off only when the page agrees to stop.
    CuTaskOptionPage* page = GetCurrentPage();
    CString why;
    // The lock alone counts as being at work; only without it is the page asked.
    if (m_pTask && (m_bLocked || (page && page->fnIsPageBusy(why)))) {
        if (AfxMessageBox("The wizard is still at work. Stop it and close?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        m_pTask->fnSendMessage(TASKMSG_BREAK_OFF, 0, 0, nullptr);
        if (page) page->fnBreakOffAction();
    }
    // Saving comes first, so a Cancel there leaves the task loaded.
    if (!SaveModified() || !UnloadTask()) return;
    DestroyWindow();
}

void CWizardFrame::OnDestroy() {
    // The window goes: the task and its pages go first, whatever it says.
    UnloadTask(TRUE);
    // The record names windows that are about to vanish, so it is withdrawn before the base class
    // finishes; the destructor's check then finds nothing to do.
    if (GetCWndDataType() == &m_record) SetCWndDataType(nullptr);
    CFrameWnd::OnDestroy();
}
