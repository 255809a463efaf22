#pragma once
// A task of the wizard host: its pages, loaded from page libraries in the
// host's folder, the current one, the moves between them and the answers
// the host's buttons ask for.  Task libraries derive from it.

#include <vector>

#include "afx/CString.h"

class CuTaskManager;
class CuTaskOptionPage;

// A page library's factory (exported by name): a new page for the id, or
// NULL; pKind is the data the task gave fnNewTaskPage.
typedef CuTaskOptionPage* (*PFN_CREATE_TASK_PAGE)(class CuPageTask* pTask, UINT nPageID, int* pKind);
#define TASKCORE_PAGE_FACTORY "gfnCreateTaskPage"

class CuPageTask {
public:
    CuPageTask();
    virtual ~CuPageTask();

    // The slots, in this order, are the host's contract.
    virtual long fnSendMessageFromItem(UINT nItemID, UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData);
    virtual long fnSendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData);
    virtual BOOL fnTaskInit(CuTaskManager* pManager, UINT nTaskID, void* pData);
    virtual void fnTaskDeInit();
    virtual BOOL fnTaskCanInit();
    virtual BOOL fnTaskCanDeinit();
    virtual LPCTSTR fnGetTaskCaption();
    virtual LPCTSTR fnGetTaskDescription();
    // 0: the task's bitmap, 1: its highlighted bitmap (resource ids).
    virtual UINT fnGetTaskBitmap(int nWhich);
    virtual void OnPreActive();
    virtual int OnSetActive(int nCommand, void* pCommunicator, void* pData);
    virtual int OnKillActive();
    virtual int UpdateTaskByExteriorCmd(void* pCommunicator, CString& strText, bool& bAnswer);
    virtual int IsTaskAcceptExteriorCmd(void* pCommunicator, CString& strText, bool& bAnswer);
    virtual void fnTaskPageDeactive(CuTaskOptionPage* pPage);
    virtual void fnTaskPageActivate(CuTaskOptionPage* pPage);
    virtual BOOL fnCanGotoNext();
    virtual BOOL fnCanGotoPrev();
    virtual BOOL fnEnableGlobalBtn();
    virtual BOOL fnEnablePrjSettingBtn();
    virtual BOOL fnEnableCloseBtn();
    virtual BOOL fnEnableHelpBtn();
    virtual int fnGotoPrevPageBegin();
    virtual int fnGotoPrevPageEnd();
    virtual int fnGotoPrevPage(int a, int b, int c, void* pData);
    virtual int fnGotoNextPageBegin();
    virtual int fnGotoNextPageEnd();
    virtual int fnGotoNextPage(int a, int b, int c, void* pData);
    // Jumps: the old page is left (its OnKillActive, the task's
    // fnTaskPageDeactive), the new one takes its data (fnTaskPageActivate),
    // the host's page bar is refreshed and the page shown with the command.
    virtual int fnJumpToPageByID(UINT nPageID, int nCommand, int b, void* pData);
    virtual int fnJumpToPageByIndex(int nIndex, int nCommand, int b, void* pData);
    virtual int fnGetTaskTypeCount();
    virtual void fnSetCurrentTaskType(int nType);
    virtual int fnGetCurrentTaskType();
    virtual LPCTSTR fnGetPageCaption(CuTaskOptionPage* pPage);

    // Loads the page library of that name from the host's folder (never
    // from anywhere else) and asks its factory for the page; the page joins
    // the task.  NULL when the library or its page is missing.
    CuTaskOptionPage* fnNewTaskPage(LPCTSTR lpszLibrary, UINT nPageID, int* pKind);
    CuTaskOptionPage* fnFindPageByID(UINT nPageID) const;
    CuTaskOptionPage* fnFindPageByIndex(int nIndex) const;
    int fnFindIndexByID(UINT nPageID) const;
    // The current page made (when it has no window) and activated with the
    // command; v1 and v2 are the host's current values.
    int fnShowCurrentPage(int nCommand, int v1, int v2);
    void fnSetTaskBitmap(UINT nBitmap, UINT nHighlighted);

    UINT fnGetTaskID() const { return m_nTaskID; }
    CuTaskManager* fnGetTaskManager() const { return m_pManager; }
    CuTaskOptionPage* fnGetCurrentPage() const { return m_pCurrentPage; }
    int fnGetCurrentIndex() const { return m_nCurrentIndex; }
    int fnGetPageCount() const { return (int)m_pages.size(); }
    UINT fnGetPageIDByIndex(int nIndex) const;
    // The host's message (0 without a host).
    long fnSendToManager(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData);

protected:
    struct Page {
        CuTaskOptionPage* pPage;
        UINT nID;
        HMODULE hLibrary;
    };
    CuTaskManager* m_pManager;
    UINT m_nTaskID;
    CuTaskOptionPage* m_pCurrentPage;
    int m_nCurrentIndex;
    std::vector<Page> m_pages;
    CString m_strCaption;
    CString m_strDescription;
    UINT m_nBitmap[2];
    int m_nTaskType;
};
