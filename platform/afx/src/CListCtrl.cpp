/*
 * Drives a list view control by turning calls into LVM_ messages sent to m_hWnd, which must
 * therefore exist first. Items, columns and selection live in the control. The convenience
 * overloads fill an LVITEM or LVCOLUMN and pass it to the overload that sends the message, with
 * the mask saying which fields count. Image lists cross the boundary as handles: existing ones are
 * looked up with CImageList::FromHandle, while a new drag image becomes an object owned by the
 * caller.
 */
#include "afx/CListCtrl.h"

#include "afx/CEdit.h"
#include "afx/CImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
// Fields whose flag is missing from nMask are ignored by the control, so callers pass 0 or NULL
// for them.
LVITEM MakeItem(UINT nMask, int nItem, int nSubItem, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                LPARAM lParam) {
    LVITEM item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    // The cast is needed because LVITEM also serves for reading text; inserting and setting do not
    // write through the pointer.
    item.pszText = (LPTSTR)lpszItem;
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return item;
}
}  // namespace

CListCtrl::CListCtrl() {}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, NULL, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return (int)::SendMessage(m_hWnd, LVM_INSERTCOLUMN, nCol, (LPARAM)pColumn);
}
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = (LPTSTR)lpszColumnHeading;
    column.fmt = nFormat;
    // -1 means not given: the flag stays out of the mask and the control uses its default, instead
    // of taking -1 as a width.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol) { return (BOOL)::SendMessage(m_hWnd, LVM_DELETECOLUMN, nCol, 0); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETCOLUMN, nCol, (LPARAM)pColumn);
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMN, nCol, (LPARAM)pColumn);
}
int CListCtrl::GetColumnWidth(int nCol) const { return (int)::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    // cx is in pixels, or LVSCW_AUTOSIZE (-1) or LVSCW_AUTOSIZE_USEHEADER (-2) to fit the
    // contents.
    return (BOOL)::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0));
}
CWnd* CListCtrl::GetHeaderCtrl() const { return CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0)); }

int CListCtrl::GetItemCount() const { return (int)::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
// In an LVS_OWNERDATA list this sets the number of virtual items; in others it only reserves
// memory and adds no items.
void CListCtrl::SetItemCount(int nItems) { ::SendMessage(m_hWnd, LVM_SETITEMCOUNT, nItems, 0); }
// Returns the index actually used, or -1. In a sorted list it can differ from the requested one,
// so use the result for later calls.
int CListCtrl::InsertItem(const LVITEM* pItem) { return (int)::SendMessage(m_hWnd, LVM_INSERTITEM, 0, (LPARAM)pItem); }
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam) {
    // Subitem is 0 because a row is inserted through its main item; the other columns are filled
    // afterwards with SetItemText. The image comes before the state here, but after it in this
    // method's own parameters.
    LVITEM item = MakeItem(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) { return (BOOL)::SendMessage(m_hWnd, LVM_DELETEITEM, nItem, 0); }
BOOL CListCtrl::DeleteAllItems() { return (BOOL)::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return (BOOL)::SendMessage(m_hWnd, LVM_GETITEM, 0, (LPARAM)pItem); }
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return (BOOL)::SendMessage(m_hWnd, LVM_SETITEM, 0, (LPARAM)pItem); }
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM item = MakeItem(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&item);
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The control does not tell the length: grow the buffer until it fits.
    CString text;
    for (int size = 256;; size *= 2) {
        // GetBuffer(size) leaves room for the terminator, hence size + 1. A 300-character text
        // fills the first buffer with n = 256, which is not below 256, so the loop retries with
        // 512 and gets n = 300.
        int n = GetItemText(nItem, nSubItem, text.GetBuffer(size), size + 1);
        text.ReleaseBuffer();
        // A completely full buffer counts as possibly cut off, so a text of exactly 256 characters
        // takes a second pass. At 1 << 20 (1,048,576) characters the loop stops regardless, and
        // longer text is truncated.
        if (n < size || size >= (1 << 20)) break;
    }
    return text;
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    if (!lpszText || nLen <= 0) return 0;
    // Terminated up front, so the caller sees an empty string if the control writes nothing.
    lpszText[0] = 0;
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    // The limit includes the terminator, so at most nLen - 1 characters are stored.
    item.cchTextMax = nLen;
    return (int)::SendMessage(m_hWnd, LVM_GETITEMTEXT, nItem, (LPARAM)&item);
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.pszText = (LPTSTR)lpszText;
    return (BOOL)::SendMessage(m_hWnd, LVM_SETITEMTEXT, nItem, (LPARAM)&item);
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // Zero can mean either a failed lookup or a stored value of zero.
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    // Subitem must be 0, as the data value belongs to the whole row.
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return (UINT)::SendMessage(m_hWnd, LVM_GETITEMSTATE, nItem, nMask);
}
// Only the bits in nMask change. For example, state 0 with mask LVIS_SELECTED deselects the item
// and keeps its focus; index -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item = {};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SETITEMSTATE, nItem, (LPARAM)pItem);
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The rectangle is input as well as output: left carries the LVIR_ code for the wanted part,
    // and the control then overwrites it. lpRect must not be null.
    lpRect->left = nCode;
    return (BOOL)::SendMessage(m_hWnd, LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}
BOOL CListCtrl::GetSubItemRect(int nItem, int nSubItem, int nArea, RECT& rect) const {
    // On input, top holds the subitem index and left the LVIR_ code; both must be set before the
    // message is sent.
    rect.top = nSubItem;
    rect.left = nArea;
    return (BOOL)::SendMessage(m_hWnd, LVM_GETSUBITEMRECT, nItem, (LPARAM)&rect);
}
BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const {
    return (BOOL)::SendMessage(m_hWnd, LVM_GETITEMPOSITION, nItem, (LPARAM)lpPoint);
}
int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    return (int)::SendMessage(m_hWnd, LVM_GETSTRINGWIDTH, 0, (LPARAM)lpsz);
}

// The search starts after nItem and excludes it, so -1 is needed to include the first item.
// Returns -1 when nothing matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return (int)::SendMessage(m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0));
}
UINT CListCtrl::GetSelectedCount() const { return (UINT)::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
// A position is the item index plus one, so that the first item is not NULL.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    // With nothing selected, 1 + -1 gives 0, a NULL position that ends the caller's loop before it
    // starts.
    return (POSITION)(INT_PTR)(1 + GetNextItem(-1, LVNI_SELECTED));
}
// Call only with a non-NULL position; NULL would return -1 and start again at the first selected
// item. With items 0 and 3 selected, the positions run 1, 4, NULL and the calls return 0, then 3.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int item = (int)(INT_PTR)pos - 1;
    // The next position is worked out before the caller handles this item. It is a plain index, so
    // deleting or inserting rows in the loop makes it point at a different row.
    pos = (POSITION)(INT_PTR)(1 + GetNextItem(item, LVNI_SELECTED));
    return item;
}
int CListCtrl::GetSelectionMark() const { return (int)::SendMessage(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
int CListCtrl::SetSelectionMark(int iIndex) { return (int)::SendMessage(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex); }
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    return (int)::SendMessage(m_hWnd, LVM_FINDITEM, nStart, (LPARAM)pFindInfo);
}
// The caller sets pt in client coordinates; the control fills in the flags and the item, and
// returns -1 if no item is hit.
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return (int)::SendMessage(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo);
}
int CListCtrl::HitTest(POINT pt, UINT* pFlags) const {
    LVHITTESTINFO info = {};
    info.pt = pt;
    int item = HitTest(&info);
    // The flags tell where the point fell, even when no item was hit.
    if (pFlags) *pFlags = info.flags;
    return item;
}
// Also fills in iSubItem, which HitTest leaves out.
int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) {
    return (int)::SendMessage(m_hWnd, LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo);
}
int CListCtrl::GetTopIndex() const { return (int)::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
int CListCtrl::GetCountPerPage() const { return (int)::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return (BOOL)::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0));
}
BOOL CListCtrl::Scroll(SIZE size) { return (BOOL)::SendMessage(m_hWnd, LVM_SCROLL, size.cx, size.cy); }
// Marks the items for repainting; they are drawn at the next paint message, or at once if
// UpdateWindow follows.
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return (BOOL)::SendMessage(m_hWnd, LVM_REDRAWITEMS, nFirst, nLast);
}
BOOL CListCtrl::Update(int nItem) { return (BOOL)::SendMessage(m_hWnd, LVM_UPDATE, nItem, 0); }
BOOL CListCtrl::Arrange(UINT nCode) { return (BOOL)::SendMessage(m_hWnd, LVM_ARRANGE, nCode, 0); }

// The list view must have the focus first. The control destroys the edit window when editing ends
// or is cancelled, so the result should not be kept.
CEdit* CListCtrl::EditLabel(int nItem) {
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_EDITLABEL, nItem, 0)));
}
CEdit* CListCtrl::GetEditControl() const {
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)::SendMessage(m_hWnd, LVM_GETEDITCONTROL, 0, 0)));
}
// The callback receives the data values of two items, not their indexes, so they must be set to
// something comparable beforehand. dwData is handed through as its third argument.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return (BOOL)::SendMessage(m_hWnd, LVM_SORTITEMS, dwData, (LPARAM)pfnCompare);
}
CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint) {
    HIMAGELIST h = (HIMAGELIST)::SendMessage(m_hWnd, LVM_CREATEDRAGIMAGE, nItem, (LPARAM)lpPoint);
    // The system creates this image list for the caller, so it is wrapped as a new one; the caller
    // deletes the object when the drag is over.
    return CImageList::FromNewHandle(h);
}

// Returns the list previously in use, or none if there was none; a null pImageList removes the
// current one. The control destroys its image lists along with itself unless it has
// LVS_SHAREIMAGELISTS, so without that style the CImageList must not destroy the handle as well.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(
        m_hWnd, LVM_SETIMAGELIST, nImageListType, (LPARAM)(pImageList ? pImageList->m_hImageList : NULL)));
}
CImageList* CListCtrl::GetImageList(int nImageList) const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessage(m_hWnd, LVM_GETIMAGELIST, nImageList, 0));
}
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    // A mask of 0 in wParam makes the control replace all extended styles. To add one, combine it
    // with the result of GetExtendedStyle. The previous styles are returned.
    return (DWORD)::SendMessage(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle);
}
DWORD CListCtrl::GetExtendedStyle() const {
    return (DWORD)::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}
UINT CListCtrl::GetCallbackMask() const { return (UINT)::SendMessage(m_hWnd, LVM_GETCALLBACKMASK, 0, 0); }
// The mask names the state bits the parent keeps itself; the control asks for them with
// LVN_GETDISPINFO.
BOOL CListCtrl::SetCallbackMask(UINT nMask) { return (BOOL)::SendMessage(m_hWnd, LVM_SETCALLBACKMASK, nMask, 0); }
COLORREF CListCtrl::GetBkColor() const { return (COLORREF)::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return (BOOL)::SendMessage(m_hWnd, LVM_SETBKCOLOR, 0, cr); }
COLORREF CListCtrl::GetTextColor() const { return (COLORREF)::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return (BOOL)::SendMessage(m_hWnd, LVM_SETTEXTCOLOR, 0, cr); }
COLORREF CListCtrl::GetTextBkColor() const { return (COLORREF)::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0); }
// CLR_NONE draws item text without a filled background.
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return (BOOL)::SendMessage(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr); }
