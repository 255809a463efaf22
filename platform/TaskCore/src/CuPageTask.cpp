// A task of the wizard host: its pages and the moves between them.

#include "TaskCore/CuPageTask.h"

#include "SharedWndData/SharedWndData.h"
#include "TaskCore/CuTaskManager.h"
#include "TaskCore/CuTaskOptionPage.h"

namespace {

// The folder of the host program, with a trailing backslash.
CString hostFolder() {
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // GetModuleFileNameA returns the buffer size when the path did not fit, so a length of
    // MAX_PATH counts as a failure too. The empty folder then makes fnNewTaskPage return null.
    if (n == 0 || n >= MAX_PATH) return CString();
    CString folder(path);
    // Keeps the text through the last backslash: in C:\Host\App.exe it stands at 7, so 8
    // characters remain, C:\Host\.
    return folder.Left(folder.ReverseFind('\\') + 1);
}

}  // namespace

CuPageTask::CuPageTask() : m_pManager(nullptr), m_nTaskID(0), m_pCurrentPage(nullptr), m_nCurrentIndex(-1), m_nTaskType(0) {
    m_nBitmap[0] = m_nBitmap[1] = 0;
}

// After an earlier fnTaskDeInit there is nothing left to do here. If this is the first call, the
// derived part of the task is already destroyed, so what the pages send while closing reaches
// fnSendMessageFromItem of this class and not an override.
CuPageTask::~CuPageTask() { fnTaskDeInit(); }

long CuPageTask::fnSendMessageFromItem(UINT, UINT, WPARAM, LPARAM, void*) { return 1; }
long CuPageTask::fnSendMessage(UINT, WPARAM, LPARAM, void*) { return 0; }

BOOL CuPageTask::fnTaskInit(CuTaskManager* pManager, UINT nTaskID, void*) {
    m_pManager = pManager;
    m_nTaskID = nTaskID;
    return TRUE;
}

void CuPageTask::fnTaskDeInit() {
    if (m_pCurrentPage != nullptr) m_pCurrentPage->OnKillActive(nullptr);
    m_pCurrentPage = nullptr;
    m_nCurrentIndex = -1;
    // Each page is deleted before its library goes.
    std::vector<Page> pages;
    // The list is emptied before the first page goes, so a lookup that comes back to the task
    // during the loop finds no page instead of a deleted one.
    pages.swap(m_pages);
    for (const Page& p : pages) {
        if (p.pPage->GetSafeHwnd() != nullptr) p.pPage->DestroyWindow();
        delete p.pPage;
        // The page's destructor is code of this library, hence the delete first. Windows counts
        // the loads: two pages of one library hold one reference each, and the library stays until
        // both are released.
        if (p.hLibrary != nullptr) ::FreeLibrary(p.hLibrary);
    }
}

BOOL CuPageTask::fnTaskCanInit() { return TRUE; }
BOOL CuPageTask::fnTaskCanDeinit() { return TRUE; }
LPCTSTR CuPageTask::fnGetTaskCaption() { return m_strCaption; }
LPCTSTR CuPageTask::fnGetTaskDescription() { return m_strDescription; }
UINT CuPageTask::fnGetTaskBitmap(int nWhich) { return nWhich == 1 ? m_nBitmap[1] : m_nBitmap[0]; }
void CuPageTask::OnPreActive() {}

// The first activation reads nCommand as a page ID; if no page has it, page 0 opens with nCommand
// as its command. Once a page is current, nCommand is only its command, and neither
// fnTaskPageActivate nor the page bar refresh is called from here.
int CuPageTask::OnSetActive(int nCommand, void*, void* pData) {
    if (m_pCurrentPage == nullptr) return fnJumpToPageByID(nCommand, 0, 0, pData) ? 1 : fnJumpToPageByIndex(0, nCommand, 0, pData);
    if (m_pCurrentPage->GetSafeHwnd() == nullptr) m_pCurrentPage->fnCreate(nullptr, nullptr, nCommand == 5 ? 1 : 0);
    m_pCurrentPage->OnSetActive(nCommand, nullptr);
    return 1;
}

int CuPageTask::OnKillActive() {
    if (m_pCurrentPage != nullptr) m_pCurrentPage->OnKillActive(nullptr);
    return 1;
}

int CuPageTask::UpdateTaskByExteriorCmd(void*, CString&, bool& bAnswer) {
    bAnswer = false;
    return 0;
}

int CuPageTask::IsTaskAcceptExteriorCmd(void*, CString&, bool& bAnswer) {
    bAnswer = false;
    return 0;
}

void CuPageTask::fnTaskPageDeactive(CuTaskOptionPage*) {}
void CuPageTask::fnTaskPageActivate(CuTaskOptionPage*) {}
// Before a page is current the index is -1, so a task with pages says yes here and the move leads
// to page 0.
BOOL CuPageTask::fnCanGotoNext() { return m_nCurrentIndex + 1 < (int)m_pages.size(); }
BOOL CuPageTask::fnCanGotoPrev() { return m_nCurrentIndex > 0; }
BOOL CuPageTask::fnEnableGlobalBtn() { return TRUE; }
BOOL CuPageTask::fnEnablePrjSettingBtn() { return TRUE; }
BOOL CuPageTask::fnEnableCloseBtn() { return TRUE; }
BOOL CuPageTask::fnEnableHelpBtn() { return TRUE; }
int CuPageTask::fnGotoPrevPageBegin() { return 1; }
int CuPageTask::fnGotoPrevPageEnd() { return 1; }
int CuPageTask::fnGotoNextPageBegin() { return 1; }
int CuPageTask::fnGotoNextPageEnd() { return 1; }

int CuPageTask::fnGotoPrevPage(int, int, int, void* pData) {
    if (m_nCurrentIndex <= 0) return 0;
    return fnJumpToPageByIndex(m_nCurrentIndex - 1, 5, 0, pData);
}

int CuPageTask::fnGotoNextPage(int, int, int, void* pData) {
    if (m_nCurrentIndex + 1 >= (int)m_pages.size()) return 0;
    return fnJumpToPageByIndex(m_nCurrentIndex + 1, 5, 0, pData);
}

int CuPageTask::fnJumpToPageByID(UINT nPageID, int nCommand, int b, void* pData) {
    const int index = fnFindIndexByID(nPageID);
    return index < 0 ? 0 : fnJumpToPageByIndex(index, nCommand, b, pData);
}

int CuPageTask::fnJumpToPageByIndex(int nIndex, int nCommand, int, void*) {
    // Checked before anything changes, so a refused jump leaves the current page active.
    if (nIndex < 0 || nIndex >= (int)m_pages.size()) return 0;
    CuTaskOptionPage* pNext = m_pages[nIndex].pPage;
    if (m_pCurrentPage != nullptr && m_pCurrentPage != pNext) {
        m_pCurrentPage->OnKillActive(nullptr);
        fnTaskPageDeactive(m_pCurrentPage);
    }
    // The new page is recorded before fnTaskPageActivate and fnRefreshPageBar, so an override or a
    // host that asks the task meanwhile gets the new page and index.
    m_pCurrentPage = pNext;
    m_nCurrentIndex = nIndex;
    fnTaskPageActivate(pNext);
    int v1 = 0, v2 = nIndex;
    if (m_pManager != nullptr) {
        m_pManager->fnRefreshPageBar();
        v1 = m_pManager->fnGetCurrentValue(0);
        v2 = m_pManager->fnGetCurrentValue(1);
    }
    fnShowCurrentPage(nCommand, v1, v2);
    return 1;
}

int CuPageTask::fnGetTaskTypeCount() { return 1; }
void CuPageTask::fnSetCurrentTaskType(int nType) { m_nTaskType = nType; }
int CuPageTask::fnGetCurrentTaskType() { return m_nTaskType; }
LPCTSTR CuPageTask::fnGetPageCaption(CuTaskOptionPage* pPage) { return pPage ? (LPCTSTR)pPage->fnGetCaption() : ""; }

CuTaskOptionPage* CuPageTask::fnNewTaskPage(LPCTSTR lpszLibrary, UINT nPageID, int* pKind) {
    // A bare file name only: the library comes from the host's folder.
    if (lpszLibrary == nullptr || *lpszLibrary == '\0' || strpbrk(lpszLibrary, "\\/:") != nullptr) return nullptr;
    const CString folder = hostFolder();
    if (folder.IsEmpty()) return nullptr;
    const CString path = folder + lpszLibrary;
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
    // The altered search path makes Windows look for the library's own dependencies in the
    // library's folder; it needs the full path built above.
    HMODULE hLibrary = ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (hLibrary == nullptr) return nullptr;
    PFN_CREATE_TASK_PAGE pfnCreate = (PFN_CREATE_TASK_PAGE)(void*)::GetProcAddress(hLibrary, TASKCORE_PAGE_FACTORY);
    CuTaskOptionPage* pPage = nullptr;
    if (pfnCreate != nullptr) {
        try {
            // An exception from the factory is treated like a null page, so the library is
            // released below in both cases.
            pPage = pfnCreate(this, nPageID, pKind);
        } catch (...) {
            pPage = nullptr;
        }
    }
    if (pPage == nullptr) {
        ::FreeLibrary(hLibrary);
        return nullptr;
    }
    // The handle is kept beside the page because the page's code lives in that library. The place
    // in the list is the page's index, so the order of these calls is the order of the moves.
    m_pages.push_back({pPage, nPageID, hLibrary});
    return pPage;
}

CuTaskOptionPage* CuPageTask::fnFindPageByID(UINT nPageID) const { return fnFindPageByIndex(fnFindIndexByID(nPageID)); }

CuTaskOptionPage* CuPageTask::fnFindPageByIndex(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_pages.size() ? m_pages[nIndex].pPage : nullptr;
}

int CuPageTask::fnFindIndexByID(UINT nPageID) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].nID == nPageID) return (int)i;
    return -1;
}

UINT CuPageTask::fnGetPageIDByIndex(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_pages.size() ? m_pages[nIndex].nID : 0;
}

int CuPageTask::fnShowCurrentPage(int nCommand, int, int) {
    if (m_pCurrentPage == nullptr) return 0;
    // The window is made when the page is first shown; if that fails, 0 is returned and the page
    // gets no OnSetActive.
    if (m_pCurrentPage->GetSafeHwnd() == nullptr &&
        !m_pCurrentPage->fnCreate(nullptr, nullptr, nCommand == 5 ? 1 : 0))
        return 0;
    return m_pCurrentPage->OnSetActive(nCommand, nullptr);
}

void CuPageTask::fnSetTaskBitmap(UINT nBitmap, UINT nHighlighted) {
    m_nBitmap[0] = nBitmap;
    m_nBitmap[1] = nHighlighted;
}

long CuPageTask::fnSendToManager(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) {
    return m_pManager ? m_pManager->SendTaskMessage(m_nTaskID, nMsg, wParam, lParam, pData) : 0;
}
