#pragma once
// A page of a task: an option page that knows its task and id, talks to the
// task (fnSendMessageToTask), takes and gives its main data and answers the
// host (fnSendMessage: 1039 asks whether the page may be left).

#include "afx/CString.h"
#include "skinctl/CuOptionPage.h"

class CuPageTask;
struct CWndDataType;

// Messages a host sends to its pages.
#define TASKPAGE_MSG_CAN_LEAVE 1039  // data: int, set to 0 while the page must not be left

class CuTaskOptionPage : public CuOptionPage {
    DECLARE_DYNAMIC(CuTaskOptionPage)
public:
    CuTaskOptionPage(CuPageTask* pTask, UINT nPageID);
    explicit CuTaskOptionPage(CWnd* pParent);
    ~CuTaskOptionPage() override;

    // The host's message; the base answers 1039 from fnIsPageBusy and
    // every message with 1.
    virtual long fnSendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData);
    virtual BOOL fnTaskItemInit(void* pData);
    // Keeps the caption and takes the page area of the host's shared window
    // record as the page's parent; pages then choose their template and
    // call fnInit.  FALSE without a record that names a page area.
    virtual BOOL fnTaskPageInit(LPCTSTR lpszCaption, CWndDataType* pShared, int nFlag);
    virtual void fnSetMainData(void* pData);
    virtual void fnGetMainData(void* pData);
    virtual void fnCopyMainData(void* pData);
    virtual void fnUpdateParam(int nWhat);
    virtual void fnBreakOffAction();
    // True while the page works and must not be left (a reason in strWhy).
    virtual bool fnIsPageBusy(CString& strWhy);
    virtual void fnSetHelpID(UINT nHelpID);

    // The page's message to its task (0 without a task).
    long fnSendMessageToTask(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData);
    CuPageTask* fnGetTask() const { return m_pTask; }
    UINT fnGetPageID() const { return m_nPageID; }
    const CString& fnGetCaption() const { return m_strCaption; }
    UINT fnGetHelpID() const { return m_nHelpID; }

protected:
    // WM_HELPHITTEST: the page's help context.
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    CuPageTask* m_pTask;
    UINT m_nPageID;
    CString m_strCaption;
    UINT m_nHelpID;

    DECLARE_MESSAGE_MAP()
};
