/*
 * Builds the explorer from a tree and a list class and adds dropped files on a worker behind a
 * busy dialog. AddDroppedFiles fills a request, gfnRunAddWorker puts the dialog into it and runs
 * the worker, and the number of added files comes back in the same request. Key presses are
 * offered to the main window first, except while a name is being edited.
 */
#include "DataBrowseFrm.h"

#include "BusyDialog.h"
#include "DataBrowseBws.h"
#include "DataBrowseTree.h"
#include "AddFilesWorkers.h"
#include "Requests.h"
#include "WorkerRunner.h"
#include "progress_ids.h"

IMPLEMENT_DYNCREATE(CDataBrowseFrm, CPYBrowseFrm)

const CRuntimeClass* CDataBrowseFrm::TreeClass() const { return RUNTIME_CLASS(CDataBrowseTree); }
const CRuntimeClass* CDataBrowseFrm::ListClass() const { return RUNTIME_CLASS(CDataBrowseBws); }

BOOL CDataBrowseFrm::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    return CreatePanes(TreeClass(), ListClass(), pContext);
}

BOOL gfnRunAddWorker(AFX_THREADPROC proc, void* request, IBusyIndicator** busySlot) {
    CBusyDlg* busy = NULL;
    try {
        busy = new CBusyDlg(NULL, TRUE);
    } catch (CMemoryException* e) {
        // An MFC exception caught by pointer has to be released with Delete; the null pointer then
        // leads to the message below.
        e->Delete();
        busy = NULL;
    }
    if (!busy) {
        AfxMessageBox(IDS_ERR_OUTOFMEMORY);
        return FALSE;
    }
    if (!busy->Create(AfxGetMainWnd())) {
        delete busy;
        return FALSE;
    }
    *busySlot = busy;
    // A close of the program meanwhile stops the add as its Cancel does.
    gfnRunWorkerThread(proc, request, &busy->m_bCancel);
    busy->Close();
    return TRUE;
}

int CDataBrowseFrm::AddDroppedFiles(HDROP drop, ILayoutFolder* target) {
    if (!drop || !target) return 0;
    CWaitCursor wait;
    // The request lives on this stack frame and its count is read right after the run, so the
    // worker must be finished with it by then.
    ADD_DROP_REQUEST request = {};
    request.cbSize = sizeof request;
    request.hDrop = drop;
    request.pTargetFolder = target;
    request.nOption1 = m_bNarrowNames;
    request.nOption2 = m_bAllowLarge;
    request.nOption3 = 1;
    request.pExtensions = DropExtensions();
    if (!gfnRunAddWorker(&gfnAddDroppedFilesThreadProc, &request, &request.pBusy)) return 0;
    return request.nAdded;
}

BOOL CDataBrowseFrm::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const int pane = ActivePane();
        CPYBrowseTree* tree = GetTreePane();
        CPYBrowseBws* list = GetListPane();
        // While a name is edited in the active pane, keys such as Delete must reach the edit
        // control and not the main window's commands.
        const BOOL listEditing = pane == 1 && list && ListView_GetEditControl(list->m_hWnd) != NULL;
        const BOOL treeEditing = pane == 0 && tree && tree->IsEditing();
        if (!listEditing && !treeEditing) {
            CWnd* main = AfxGetMainWnd();
            // The test against this keeps the frame from calling itself endlessly if it is the
            // main window.
            if (main && main != this && main->PreTranslateMessage(pMsg)) return TRUE;
        }
    }
    return CPYBrowseFrm::PreTranslateMessage(pMsg);
}
