/*
 * Supplies the do-nothing answers a project page starts from and the behaviour pages share: one
 * background brush, kept in the object and handed out for each colour request, and updates passed
 * on to the main window's ruler bar. SetBkColor makes the brush that OnCtlColor returns, so it has
 * to run before the page can show its colour. The ruler bar is looked up afresh on each update,
 * and the update is dropped while there is none.
 */
#include "XMyClientDialog.h"

#include <shellapi.h>

#include "MainFrm.h"
#include "RulerBar.h"

IMPLEMENT_DYNAMIC(CXMyClientDialog, CDialog)

BEGIN_MESSAGE_MAP(CXMyClientDialog, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CXMyClientDialog::CXMyClientDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_bUseBkColor(FALSE), m_crBkColor(0) {}

CXMyClientDialog::~CXMyClientDialog() { m_brBk.DeleteObject(); }

BOOL CXMyClientDialog::InitProject(int) { return TRUE; }
void CXMyClientDialog::Burn(CView*) {}
// Unlike the other queries here, this one answers TRUE, so a page that must refuse burning has to
// override it.
BOOL CXMyClientDialog::CanBurn() { return TRUE; }
void CXMyClientDialog::UpdateControls() {}
void CXMyClientDialog::Cut() {}
BOOL CXMyClientDialog::CanCut() { return FALSE; }
void CXMyClientDialog::Copy() {}
BOOL CXMyClientDialog::CanCopy() { return FALSE; }
void CXMyClientDialog::Paste() {}
BOOL CXMyClientDialog::CanPaste() { return FALSE; }
void CXMyClientDialog::Delete() {}
BOOL CXMyClientDialog::CanDelete() { return FALSE; }
void CXMyClientDialog::SelectAll() {}
BOOL CXMyClientDialog::CanSelectAll() { return FALSE; }
void CXMyClientDialog::SelectNone() {}
BOOL CXMyClientDialog::CanSelectNone() { return FALSE; }
void CXMyClientDialog::InvertSelection() {}
BOOL CXMyClientDialog::CanInvertSelection() { return FALSE; }
void CXMyClientDialog::SortByName() {}
void CXMyClientDialog::SortByType() {}
void CXMyClientDialog::SortBySize() {}
void CXMyClientDialog::SortByDate() {}
int CXMyClientDialog::GetSortColumn() { return -1; }
void CXMyClientDialog::MoveUp() {}
BOOL CXMyClientDialog::CanMoveUp() { return FALSE; }
void CXMyClientDialog::MoveDown() {}
BOOL CXMyClientDialog::CanMoveDown() { return FALSE; }
void CXMyClientDialog::Play() {}
BOOL CXMyClientDialog::CanPlay() { return FALSE; }
void CXMyClientDialog::Pause() {}
BOOL CXMyClientDialog::CanPause() { return FALSE; }
void CXMyClientDialog::AddFiles() {}
void CXMyClientDialog::Stop() {}
BOOL CXMyClientDialog::CanStop() { return FALSE; }
void CXMyClientDialog::OpenExplorer() {}

void CXMyClientDialog::ExploreDiskRoot(int show) {
    HWND owner = ::FindWindowA("ExploreWClass", "");
    ::ShellExecuteA(owner, "explore", "", "", "C:\\", show);
}
void CXMyClientDialog::AddFolder() {}
void CXMyClientDialog::NewFolder() {}
void CXMyClientDialog::Rename() {}
BOOL CXMyClientDialog::CanRename() { return FALSE; }
void CXMyClientDialog::ShowMediaInfo() {}
BOOL CXMyClientDialog::CanShowMediaInfo() { return FALSE; }

void CXMyClientDialog::SetBkColor(BOOL bUse, COLORREF color) {
    m_bUseBkColor = bUse;
    if (!bUse) return;
    m_crBkColor = color;
    // CreateSolidBrush needs an empty CBrush, so a brush from an earlier call goes first.
    m_brBk.DeleteObject();
    m_brBk.CreateSolidBrush(color);
    if (m_hWnd) Invalidate();
}

HBRUSH CXMyClientDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The base call still gives the control its turn, but the brush it returns is dropped for the
    // page's own. The object keeps ownership, and the handle is NULL until SetBkColor has made a
    // brush.
    CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    return (HBRUSH)m_brBk.GetSafeHandle();
}

void CXMyClientDialog::UpdateRulerSize(unsigned nMegabytes) {
    if (CRulerBar* bar = CMainFrame::GetRulerBar()) bar->SetUsedSize(nMegabytes);
}

void CXMyClientDialog::UpdateRulerTime(float fMinutes) {
    if (CRulerBar* bar = CMainFrame::GetRulerBar()) bar->SetUsedTime(fMinutes);
}

void CXMyClientDialog::UpdateRulerScale(DWORD dwFlags) {
    if (CRulerBar* bar = CMainFrame::GetRulerBar()) bar->SetScale(dwFlags);
}

void CXMyClientDialog::DoDataExchange(CDataExchange*) {}
// CDialog's own versions call EndDialog, which hides a modeless dialog without destroying it, so
// the page would vanish while its window lived on.
void CXMyClientDialog::OnOK() {}
void CXMyClientDialog::OnCancel() {}
