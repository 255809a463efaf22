// A page of a task.

#include "TaskCore/CuTaskOptionPage.h"

#include "SharedWndData/SharedWndData.h"
#include "TaskCore/CuPageTask.h"

#ifndef WM_HELPHITTEST
#define WM_HELPHITTEST 0x0366
#endif

IMPLEMENT_DYNAMIC(CuTaskOptionPage, CuOptionPage)

BEGIN_MESSAGE_MAP(CuTaskOptionPage, CuOptionPage)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CuTaskOptionPage::CuTaskOptionPage(CuPageTask* pTask, UINT nPageID)
    : CuOptionPage(nullptr), m_pTask(pTask), m_nPageID(nPageID), m_nHelpID(0) {}

// A page made this way has no task: fnSendMessageToTask answers 0 until m_pTask is set.
CuTaskOptionPage::CuTaskOptionPage(CWnd* pParent)
    : CuOptionPage(pParent), m_pTask(nullptr), m_nPageID(0), m_nHelpID(0) {}

CuTaskOptionPage::~CuTaskOptionPage() {}

long CuTaskOptionPage::fnSendMessage(UINT nMsg, WPARAM, LPARAM, void* pData) {
    // The answer comes from the virtual fnIsPageBusy, so a page that overrides it decides here
    // without overriding fnSendMessage. The reason text is dropped; a host that wants to show it
    // calls fnIsPageBusy itself. With a null pData the question is not asked.
    if (nMsg == TASKPAGE_MSG_CAN_LEAVE && pData != nullptr) {
        CString why;
        *(int*)pData = fnIsPageBusy(why) ? 0 : 1;
    }
    return 1;
}

BOOL CuTaskOptionPage::fnTaskItemInit(void*) { return TRUE; }

BOOL CuTaskOptionPage::fnTaskPageInit(LPCTSTR lpszCaption, CWndDataType* pShared, int) {
    // The caption is kept even when the call then fails for want of a page area; a null caption
    // becomes an empty one.
    m_strCaption = lpszCaption ? lpszCaption : "";
    if (pShared == nullptr || pShared->pPageHost == nullptr) return FALSE;
    m_pPageParent = pShared->pPageHost;
    return TRUE;
}

void CuTaskOptionPage::fnSetMainData(void*) {}
void CuTaskOptionPage::fnGetMainData(void*) {}
void CuTaskOptionPage::fnCopyMainData(void*) {}
void CuTaskOptionPage::fnUpdateParam(int) {}
void CuTaskOptionPage::fnBreakOffAction() {}
bool CuTaskOptionPage::fnIsPageBusy(CString&) { return false; }
void CuTaskOptionPage::fnSetHelpID(UINT nHelpID) { m_nHelpID = nHelpID; }

long CuTaskOptionPage::fnSendMessageToTask(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) {
    return m_pTask ? m_pTask->fnSendMessageFromItem(m_nPageID, nMsg, wParam, lParam, pData) : 0;
}

// The result of the message is the help ID itself, 0 until fnSetHelpID has been called.
LRESULT CuTaskOptionPage::OnHelpHitTest(WPARAM, LPARAM) { return m_nHelpID; }
