// Documents: modified flag, loading and saving through Serialize, views.

#include "afx/CDocument.h"
#include "afx/CDocTemplate.h"
#include "afx/CWinApp.h"
#include <commdlg.h>

// Keeps a document's title, path, modified flag and list of views, and moves its contents to and
// from files through Serialize. Saving runs from DoFileSave through DoSave, which settles the
// name, to OnSaveDocument, which writes the file. Each listed view points back to the document,
// and AddView and RemoveView change both sides together. Closing destroys the frames and then, if
// m_bAutoDelete is set, the document itself; losing the last view leads to the same place. Callers
// must therefore not use the object after a close or after removing a view.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_bEmbedded(FALSE), m_pDocTemplate(nullptr), m_bModified(FALSE) {}

CDocument::~CDocument() {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CView* pView = (CView*)m_viewList.GetNext(pos);
        // Cleared directly and not through RemoveView, which would start OnCloseDocument on an
        // object already being destroyed.
        pView->m_pDocument = nullptr;
    }
    m_viewList.RemoveAll();
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

// Refreshes the frame of each view, so a frame that holds two views is refreshed twice.
void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CView* pView = (CView*)m_viewList.GetNext(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    TCHAR szFull[MAX_PATH];
    LPTSTR pName = nullptr;
    // pName is set to the last part of the full path, so "C:\docs\a.txt" gives the title "a.txt".
    // If the call fails, the path is taken as given and the whole of it becomes the title.
    if (::GetFullPathName(lpszPathName, MAX_PATH, szFull, &pName) == 0) lstrcpyn(szFull, lpszPathName, MAX_PATH);
    m_strPathName = szFull;
    CString strTitle = pName != nullptr ? pName : szFull;
    SetTitle(strTitle);
    if (bAddToMRU && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView) {
    // A view is listed once; adding it again does nothing, not even a notification.
    if (m_viewList.Find(pView) != nullptr) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (pos == nullptr) return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // Must stay last: with the final view gone this can delete the document.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // The last view gone closes an auto-delete document.
    if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

// The sender is skipped because it already shows its own change; a null sender updates every view.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CView* pView = (CView*)m_viewList.GetNext(pos);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SerializeFile(CFile& file, UINT archiveMode) {
    // With bNoFlushOnDelete, an exception in Serialize does not make the archive's destructor
    // write out the rest of its buffer.
    CArchive ar(&file, archiveMode | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    CWaitCursor wait;
    Serialize(ar);
    // Closed explicitly, archive before file, so that an error in the last write is thrown here
    // and reaches the caller's catch.
    ar.Close();
    file.Close();
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, 0);
        return FALSE;
    }
    // Nothing is discarded until the file is open, so a wrong path leaves the document as it was.
    DeleteContents();
    // Marks the old contents as lost while loading; CSingleDocTemplate::OpenDocumentFile reads the
    // flag after a failure.
    SetModifiedFlag(TRUE);
    try {
        SerializeFile(file, CArchive::load);
    } catch (CException* e) {
        file.Abort();
        // Drops whatever was loaded before the error.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, 0);
        return FALSE;
    }
    try {
        SerializeFile(file, CArchive::store);
    } catch (CException* e) {
        // Leave no half-written file behind.
        file.Abort();
        ::DeleteFile(lpszPathName);
        ReportSaveLoadException(lpszPathName, e, TRUE, 0);
        e->Delete();
        return FALSE;
    }
    // Cleared only after the file has closed without error, so a failed save still leads to the
    // question on closing.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The first line comes from the resource nIDPDefault or, when that is 0 or missing, from the
// built-in text. The exception's own message follows on a second line if it has one.
void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    TCHAR szDetail[512] = "";
    if (e != nullptr) e->GetErrorMessage(szDetail, _countof(szDetail));
    CString strPrompt;
    if (nIDPDefault != 0) strPrompt.LoadString(nIDPDefault);
    if (strPrompt.IsEmpty())
        strPrompt.Format(bSaving ? "Failed to save document %s." : "Failed to open document %s.",
                         lpszPathName ? lpszPathName : "");
    if (szDetail[0] != 0) strPrompt += CString("\n") + szDetail;
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument() {
    // Destroying the frames removes the views; keep this object alive until
    // they are all gone.
    BOOL bAutoDelete = m_bAutoDelete;
    // With the flag left on, removing the last view would enter OnCloseDocument again from
    // OnChangedViewList and delete the document inside this loop.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* pView = (CView*)m_viewList.GetHead();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view that did not leave the list when its window was destroyed is removed here, or the
        // loop would not end.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // Has to be last, as no member may be used after it.
    if (m_bAutoDelete) delete this;
}

// TRUE means the caller may go on: nothing had changed, the changes were saved, or the user gave
// them up. Yes followed by a cancelled file dialog gives FALSE, which stops the close.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString strName = m_strTitle.IsEmpty() ? CString("Untitled") : m_strTitle;
    CString strFormat;
    if (!strFormat.LoadString(AFX_IDP_ASK_TO_SAVE)) strFormat = "Save changes to %1?";
    LPCTSTR args[1] = {strName};
    CString strPrompt;
    AfxFormatStrings(strPrompt, strFormat, args, 1);
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// Asks about changes only when every view belongs to the closing frame.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
    // Another frame showing this document keeps it open without asking.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CView* pView = (CView*)m_viewList.GetNext(pos);
        if (pView->GetParentFrame() != pFrameArg) return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::DoFileSave() {
    DWORD dwAttrib = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(m_strPathName);
    // A read-only file cannot be written in place, so the user is asked for another name. A path
    // that no longer exists is still saved to directly.
    if (dwAttrib != INVALID_FILE_ATTRIBUTES && (dwAttrib & FILE_ATTRIBUTE_READONLY)) return DoSave(nullptr);
    return DoSave(m_strPathName.IsEmpty() ? nullptr : (LPCTSTR)m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    // A null path gives an empty string, which means that a name must be asked for.
    CString strNewName = lpszPathName;
    if (strNewName.IsEmpty()) {
        // Ask for a name, starting from the title and the template's extension.
        CString strExt, strFilter;
        if (m_pDocTemplate != nullptr) {
            m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt);
            m_pDocTemplate->GetDocString(strFilter, CDocTemplate::filterName);
        }
        TCHAR szFile[MAX_PATH];
        lstrcpyn(szFile, m_strTitle, MAX_PATH);
        CString strFilterSpec;
        // With the name "Text (*.txt)" and the extension ".txt" this gives "Text (*.txt)|*.txt|",
        // and the entry for all files follows.
        if (!strFilter.IsEmpty() && !strExt.IsEmpty()) strFilterSpec = strFilter + '|' + "*" + strExt + '|';
        strFilterSpec += "All Files (*.*)|*.*||";
        // The dialog wants nulls between the parts, and the two closing bars become the double
        // null that ends the list.
        strFilterSpec.Replace('|', '\0');
        OPENFILENAME ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = AfxGetMainWnd()->GetSafeHwnd();
        ofn.lpstrFilter = strFilterSpec;
        ofn.lpstrFile = szFile;
        ofn.nMaxFile = MAX_PATH;
        // Skips the leading dot: ".txt" is passed as "txt".
        ofn.lpstrDefExt = strExt.IsEmpty() ? nullptr : (LPCTSTR)strExt + 1;
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        if (!::GetSaveFileName(&ofn)) return FALSE;
        strNewName = szFile;
    }
    if (!OnSaveDocument(strNewName)) return FALSE;
    // Without bReplace the file is written as a copy, and the document keeps its path and title.
    if (bReplace) SetPathName(strNewName);
    return TRUE;
}

// Commands the document does not handle go on to its template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    // May delete this object, so nothing follows.
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

// The null path makes DoSave ask for a name even when the document has one.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
