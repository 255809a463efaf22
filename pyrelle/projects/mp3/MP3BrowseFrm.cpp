/*
 * Plugs the MP3 tree, list and extension filter into the data explorer, and passes the list's
 * selection message up to the parent window unchanged.
 */
#include "MP3BrowseFrm.h"

#include "MP3BrowseBws.h"
#include "MP3BrowseTree.h"

IMPLEMENT_DYNCREATE(CMP3BrowseFrm, CDataBrowseFrm)

BEGIN_MESSAGE_MAP(CMP3BrowseFrm, CDataBrowseFrm)
    ON_MESSAGE(UM_LAYOUT_SELCHANGE, OnListSelChange)
END_MESSAGE_MAP()

CStringArray* CMP3BrowseFrm::Mp3Extensions() {
    static CStringArray list;
    // Filled on the first call only; later callers share the same array.
    if (list.GetSize() == 0) list.Add(".MP3");
    return &list;
}

const CRuntimeClass* CMP3BrowseFrm::TreeClass() const { return RUNTIME_CLASS(CMP3BrowseTree); }
const CRuntimeClass* CMP3BrowseFrm::ListClass() const { return RUNTIME_CLASS(CMP3BrowseBws); }

LRESULT CMP3BrowseFrm::OnListSelChange(WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent()) parent->SendMessage(UM_LAYOUT_SELCHANGE, wParam, lParam);
    return 0;
}
