// The burn view.

#include "CBurnView.h"

#include "SizeText.h"
#include "resource.h"

// Sums up the project and keeps room for the burn page. Refresh writes the summary, has the
// project object estimate the sizes and keeps them in m_sizes, with m_bSizes telling whether they
// count. The frame hands these figures on to the page, so Refresh must run before the page is told
// of a change. Layout fits the controls to the window, and GetPageArea then derives the page's
// rectangle from the placed area control.
BEGIN_MESSAGE_MAP(CBurnView, CDialog)
    ON_BN_CLICKED(IDC_BACK_TO_COMPOSE, OnBack)
END_MESSAGE_MAP()

CBurnView::CBurnView() : m_pProject(nullptr), m_pObject(nullptr), m_sizes(), m_bSizes(FALSE) {}

BOOL CBurnView::Create(CWnd* pParent, const SlideProject* pProject, CHostProjectObject* pObject) {
    m_pProject = pProject;
    m_pObject = pObject;
    return CDialog::Create(IDD_BURNVIEW, pParent);
}

void CBurnView::Refresh() {
    // Kind() indexes this table, so its order must match the entries the compose view puts in its
    // kind list.
    static const char* kinds[] = {"Video CD", "Super Video CD", "DVD"};
    double seconds = 0;
    for (int i = 0; i < (int)m_pProject->Shows().size(); ++i) seconds += m_pProject->ShowSeconds(i);
    CString summary;
    summary.Format("%d slide show(s), %.1f seconds, as a %s (%s) named \"%s\"", (int)m_pProject->Shows().size(),
                   seconds, kinds[m_pProject->Kind()], m_pProject->Tv() ? "NTSC" : "PAL",
                   m_pProject->Name().empty() ? "(default)" : m_pProject->Name().c_str());
    SetDlgItemText(IDC_BURN_SUMMARY, summary);
    CWaitCursor wait;
    CafErrorInfo error = {};
    int playing = 0;
    // An empty project is not estimated at all. When this is FALSE, m_sizes may still hold older
    // figures, so ask HasSizes before GetSizes.
    m_bSizes = !m_pProject->Shows().empty() && m_pObject->EstimateSizes(&m_sizes, &playing, &error);
    CString sizes;
    if (m_bSizes) {
        sizes = "Disc: " + MegabytesText(m_sizes.disc) + "    Work folder: " + MegabytesText(m_sizes.work) +
                "    Image: " + MegabytesText(m_sizes.image);
        if (m_pProject->Kind() == SlideProject::kDvd) sizes += "    DVD folder: " + MegabytesText(m_sizes.folder);
    } else if (m_pProject->Shows().empty()) {
        sizes = "The project holds no slide show yet.";
    } else {
        sizes.Format("The sizes cannot be estimated (error %lu): a photo or sound may be missing.",
                     (unsigned long)error.dwCode);
    }
    SetDlgItemText(IDC_BURN_SIZES, sizes);
}

void CBurnView::Layout(int cx, int cy) {
    if (!GetSafeHwnd()) return;
    MoveWindow(0, 0, cx, cy);
    // The page's area takes what the window gives; the button and the
    // status line keep to its foot.
    CRect area, button, text;
    GetDlgItem(IDC_BURN_PAGE_AREA)->GetWindowRect(&area);
    ScreenToClient(&area);
    GetDlgItem(IDC_BACK_TO_COMPOSE)->GetWindowRect(&button);
    const int margin = area.left, bw = button.Width(), bh = button.Height();
    const int foot = cy - margin - bh;
    // With cy 300, margin 10 and a button 24 high the foot is at 266, and an area starting at 80
    // becomes 176 high. In a window too small for this the controls stay where they were.
    if (foot - margin <= area.top || cx - 2 * margin <= bw) return;
    GetDlgItem(IDC_BURN_PAGE_AREA)->MoveWindow(margin, area.top, cx - 2 * margin, foot - margin - area.top);
    GetDlgItem(IDC_BACK_TO_COMPOSE)->MoveWindow(cx - margin - bw, foot, bw, bh);
    GetDlgItem(IDC_BURN_STATUS)->GetWindowRect(&text);
    GetDlgItem(IDC_BURN_STATUS)->MoveWindow(margin, foot + (bh - text.Height()) / 2, cx - 3 * margin - bw, text.Height());
    for (UINT id : {IDC_BURN_SUMMARY, IDC_BURN_SIZES}) {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        GetDlgItem(id)->MoveWindow(r.left, r.top, cx - r.left - margin, r.Height());
    }
}

CRect CBurnView::GetPageArea() const {
    CRect r;
    GetDlgItem(IDC_BURN_PAGE_AREA)->GetWindowRect(&r);
    ScreenToClient(&r);
    // A 300 by 200 area leaves the page 288 by 182.
    r.DeflateRect(6, 12, 6, 6);
    return r;
}

void CBurnView::SetStatus(LPCTSTR lpszText) { SetDlgItemText(IDC_BURN_STATUS, lpszText); }

void CBurnView::OnBack() {
    if (GetParent()) GetParent()->PostMessage(WM_COMMAND, ID_VIEW_COMPOSE, 0);
}
