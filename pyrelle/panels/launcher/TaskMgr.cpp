/*
 * Connects the task bar to the pages of the launcher and keeps at most one page alive. A fixed
 * table links each task id to its bar position, caption, icon and dialog template. Choosing a task
 * destroys the old page, makes and creates the new one, marks the bar item and then updates the
 * window title. The page area has to be measured by the initialising call before the first task is
 * chosen, and the bar's items need a layout after they are added.
 */
#include "TaskMgr.h"

#include <new>

#include "DiscCopyPanel.h"
#include "DiscToolsPanel.h"
#include "ExistingDiscPanel.h"
#include "LauncherDlg.h"
#include "NewProjectPanel.h"
#include "copypage_ids.h"
#include "launcher_ids.h"

namespace {

// One task of the bar: its id, page template, caption string and icon.
struct KTR_TASK {
    // This is an identifier, not a position: the fourth row has id 255, so code must look the row
    // up rather than index by id.
    unsigned nId;
    UINT nTemplate;
    // The same string serves as the bar caption and as the second half of the window title.
    UINT nCaption;
    const char* pszIcon;
    const char* pszIconMask;
};

// The tasks in bar order.
const KTR_TASK kTasks[] = {
    {0, IDD_NEW_PROJECT_PAGE, IDS_TASK_NEW_PROJECT, "IGNITA\\StartBt0.png", "IGNITA\\StartBt0-M.png"},
    {1, IDD_EXISTING_DISC_PAGE, IDS_TASK_EXISTING_DISC, "IGNITA\\StartBt1.png", "IGNITA\\StartBt1-M.png"},
    {2, IDD_COPY_PAGE, IDS_TASK_DISC_COPY, "IGNITA\\StartBt2.png", "IGNITA\\StartBt2-M.png"},
    {255, IDD_DISC_TOOLS_PAGE, IDS_TASK_DISC_TOOLS, "IGNITA\\StartBt3.png", "IGNITA\\StartBt3-M.png"},
};

// The page object of a task, not yet created; NULL when it cannot be made.
CDialog* NewPage(unsigned id, CWnd* parent) {
    // This is null when the parent is not a launcher dialog; the copy page is then made without
    // drive fields.
    CLauncherDlg* launcher = DYNAMIC_DOWNCAST(CLauncherDlg, parent);
    switch (id) {
    case 0:
        return new (std::nothrow) CNewProjectPanel;
    case 1:
        return new (std::nothrow) CExistingDiscPanel;
    case 2:
        if (CDiscCopyPanel* page = new (std::nothrow) CDiscCopyPanel) {
            // The page writes the launcher's recorder and source drive.
            if (launcher) page->SetDriveFields(&launcher->m_nRecorder, &launcher->m_nSourceDrive);
            return page;
        }
        return nullptr;
    case 255:
        return new (std::nothrow) CDiscToolsPanel;
    }
    return nullptr;
}

BOOL CreatePage(CDialog* page, UINT nTemplate, CWnd* parent) {
    // The copy page has a Create of its own that takes just the parent, so it must be called
    // through its real type; the table's template is not used for it.
    if (CDiscCopyPanel* copy = dynamic_cast<CDiscCopyPanel*>(page)) return copy->Create(parent);
    return page->Create(nTemplate, parent);
}

}  // namespace

// Returns the position in the table, which is also the index in the bar: 255 gives 3, while 3
// gives -1.
int gfnFindLauncherTask(unsigned id) {
    for (int i = 0; i < (int)(sizeof kTasks / sizeof kTasks[0]); ++i)
        if (kTasks[i].nId == id) return i;
    return -1;
}

void IKTRTaskMgr::UpdateCaption() {
    CString title, name, separator;
    title.LoadString(IDS_LAUNCHER_TITLE);
    // With no current task the -1 turns into a huge unsigned id that matches no row, and the name
    // stays empty.
    const int index = gfnFindLauncherTask((unsigned)m_nCurrentTaskId);
    if (index >= 0) name.LoadString(kTasks[index].nCaption);
    if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->SetWindowText(title + " - " + name);
}

CTaskMgr::CTaskMgr() {}

CTaskMgr::~CTaskMgr() {
    DestroyPage();
    if (m_taskBar.m_hWnd) m_taskBar.DestroyWindow();
}

BOOL CTaskMgr::Initialize(CWnd*, const RECT*, int, int) {
    DestroyPage();
    if (m_pParent && m_pParent->GetSafeHwnd()) {
        // The page area comes from a placeholder control, converted from screen to parent
        // coordinates as two corner points. Without that control the rectangle keeps its earlier
        // value.
        if (HWND frame = ::GetDlgItem(m_pParent->m_hWnd, IDC_LAUNCHER_PAGE_FRAME)) {
            ::GetWindowRect(frame, &m_rcPage);
            ::MapWindowPoints(nullptr, m_pParent->m_hWnd, reinterpret_cast<POINT*>(&m_rcPage), 2);
        }
    }
    return TRUE;
}

void CTaskMgr::DestroyPage() {
    CDialog* page = m_pCurrentPage;
    // The member is cleared before the window is destroyed, so a call that comes back here
    // meanwhile finds no page and cannot delete it twice.
    m_pCurrentPage = nullptr;
    if (page) {
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
    }
}

BOOL CTaskMgr::Reserved2() { return TRUE; }

BOOL CTaskMgr::CreateItems() {
    m_taskBar.SetBackground("IGNITA\\OptionBg.png");
    m_taskBar.SetItemBackgrounds("IGNITA\\ItemBg-S.png", "IGNITA\\ItemBg-O.png");
    // The window is created before there are items, so the layout this triggers places none of
    // them; LayoutBar has to follow.
    m_taskBar.Create(m_pParent, m_rcBar, IDC_LAUNCHER_TASK_BAR);
    m_taskBar.SetItemSize(120, 90);
    for (const KTR_TASK& task : kTasks) {
        // Only the id, caption and icon names are filled in, which is all that AddItem reads.
        TASK_ITEM item;
        item.nTaskId = task.nId;
        item.strCaption.LoadString(task.nCaption);
        item.strIconFile = task.pszIcon;
        item.strIconMaskFile = task.pszIconMask;
        m_taskBar.AddItem(item);
    }
    if (m_taskBar.m_hWnd) {
        m_taskBar.InvalidateRect(nullptr, TRUE);
        m_taskBar.UpdateWindow();
    }
    m_taskBar.SetOwner(this);
    return TRUE;
}

CuTaskBar* CTaskMgr::GetTaskBar() { return &m_taskBar; }

// Both pointers are read without a test and must not be null.
void CTaskMgr::SetItemSize(const int* pWidth, const int* pHeight) { m_taskBar.SetItemSize(*pWidth, *pHeight); }

void CTaskMgr::LayoutBar() { m_taskBar.Layout(); }

void CTaskMgr::Reserved7(int) {}
void CTaskMgr::Reserved8(int) {}
int CTaskMgr::Reserved9(int, int, int) { return 0; }

BOOL CTaskMgr::SelectTask(const unsigned* pId, int) {
    if (!pId) return FALSE;
    const int index = gfnFindLauncherTask(*pId);
    // Only the four tasks of the bar have pages.
    if (index < 0) return FALSE;
    // Choosing the current task again keeps its page and only refreshes the title.
    if ((int)*pId != m_nCurrentTaskId) {
        DestroyPage();
        const KTR_TASK& task = kTasks[index];
        CDialog* page = NewPage(task.nId, m_pParent);
        if (!page) {
            // The old page is already gone, so -1 records that no task is current and lets any
            // task be tried again.
            m_nCurrentTaskId = -1;
            return FALSE;
        }
        // The page is stored before its window is created, so DestroyPage can free it if creation
        // fails.
        m_pCurrentPage = page;
        // The id first: the page reads it while it initialises.
        m_nCurrentTaskId = (int)task.nId;
        if (!CreatePage(page, task.nTemplate, m_pParent)) {
            DestroyPage();
            m_nCurrentTaskId = -1;
            return FALSE;
        }
        // The bar is marked only once the page exists, so a failed creation does not move the mark
        // to the new item.
        m_taskBar.SelectItem(index);
        page->MoveWindow(&m_rcPage, TRUE);
        page->ShowWindow(SW_SHOW);
        page->SetFocus();
    }
    UpdateCaption();
    return TRUE;
}

int CTaskMgr::Reserved11(int, int, int) { return 1; }
int CTaskMgr::Reserved12() { return 0; }
int CTaskMgr::Reserved13() { return 0; }
int CTaskMgr::Reserved14() { return 0; }
int CTaskMgr::Reserved15() { return 0; }
int CTaskMgr::Reserved16() { return 0; }
int CTaskMgr::Reserved17(int) { return 0; }
int CTaskMgr::Reserved18(int, int, int) { return 0; }
void CTaskMgr::Shutdown() {}

// Returns null when memory runs out; otherwise the caller owns the new manager.
IKTRTaskMgr* CreateKTRTaskMgrInstance() { return new (std::nothrow) CTaskMgr; }
