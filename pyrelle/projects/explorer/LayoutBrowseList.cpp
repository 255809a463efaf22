/*
 * Turns what the user does in the list (label edits, drags, clicks, drops, column clicks) into
 * calls on the current layout folder or messages to the explorer frame. A row's item data is a
 * record pointer, which the derived views allocate, free and interpret through the virtuals; this
 * code itself reads just the icon index and the source flag. Row order follows the sort, so a row
 * number is not a position in the folder: FindItemInFolder resolves the record to an index before
 * the folder is touched. Deletions and opened folders are posted to the frame, which refreshes the
 * panes later.
 */
#include "LayoutBrowseList.h"

#include "DiscLayoutSession.h"
#include "LayoutBrowseFrame.h"
#include "LayoutBrowseTree.h"
#include "LayoutClipData.h"
#include "LayoutItemNames.h"
#include "resource.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CPYBrowseBws, CListView)

BEGIN_MESSAGE_MAP(CPYBrowseBws, CListView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

CPYBrowseBws::CPYBrowseBws()
    : m_hImageList(NULL), m_nSortColumn(0), m_bSortAscending(TRUE), m_dropTarget(this), m_nDropRow(-1),
      m_crNoSource(::GetSysColor(COLOR_GRAYTEXT)), m_bNarrowNames(FALSE) {}

CPYBrowseBws::~CPYBrowseBws() {}

BOOL CPYBrowseBws::PreCreateWindow(CREATESTRUCT& cs) {
    // The icon cache owns the image list: the control must not destroy it.
    cs.style &= ~(LVS_TYPEMASK | LVS_SMALLICON);
    // The view types are numbers and not flags, so the old type had to be masked out first: a
    // left-over LVS_SMALLICON (2) combined with LVS_REPORT (1) would make 3, which is LVS_LIST.
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_SHAREIMAGELISTS;
    return CListView::PreCreateWindow(cs);
}

int CPYBrowseBws::OnCreate(LPCREATESTRUCT lpcs) {
    if (CListView::OnCreate(lpcs) == -1) return -1;
    m_dropTarget.Register(this);
    ListView_SetExtendedListViewStyle(m_hWnd, LVS_EX_FULLROWSELECT);
    return 0;
}

// Cleanup happens here and not in the destructor: ClearList does nothing once the window handle is
// gone, and a base destructor could no longer reach the view's FreeRowRecords.
void CPYBrowseBws::OnDestroy() {
    m_dropTarget.Revoke();
    ClearList();
    CListView::OnDestroy();
}

// The run-time class check makes the cast valid. A list hosted in some other frame gets NULL, so
// callers test the result.
CPYBrowseFrm* CPYBrowseBws::GetFrame() const {
    CFrameWnd* frame = GetParentFrame();
    return frame && frame->IsKindOf(RUNTIME_CLASS(CPYBrowseFrm)) ? static_cast<CPYBrowseFrm*>(frame) : NULL;
}

// A negative row gives NULL, so the -1 of a failed ListView_GetNextItem can be passed in
// unchecked, as OnDoubleClick does.
LAYOUT_ROW_RECORD* CPYBrowseBws::GetRecord(int row) const {
    return row < 0 ? NULL : reinterpret_cast<LAYOUT_ROW_RECORD*>(GetListCtrl().GetItemData(row));
}

UINT CPYBrowseBws::GetEditCommandState() {
    CPYBrowseFrm* frame = GetFrame();
    return frame ? frame->GetEditCommandBits() : 0;
}

void CPYBrowseBws::ClearList() {
    if (!m_hWnd) return;
    // The records are reached through the rows' item data, so they are freed before the rows that
    // point to them disappear.
    FreeRowRecords();
    GetListCtrl().DeleteAllItems();
}

BOOL CPYBrowseBws::ResetImageList() {
    if (!m_iconCache.Reset()) return FALSE;
    m_hImageList = m_iconCache.GetImageList();
    ListView_SetImageList(m_hWnd, m_hImageList, LVSIL_SMALL);
    // Icon numbers kept in the records index the list that was just replaced; -1 marks them as
    // unknown again.
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i)
        if (LAYOUT_ROW_RECORD* r = GetRecord(i)) r->nIcon = -1;
    return TRUE;
}

void CPYBrowseBws::GetSortState(int* column, BOOL* ascending) const {
    if (column) *column = m_nSortColumn;
    if (ascending) *ascending = m_bSortAscending;
}

// Item index -1 makes the control apply the state to every row in one call. InvertSelection needs
// a loop because the new state depends on the row's old one.
void CPYBrowseBws::SelectAll() { ListView_SetItemState(m_hWnd, -1, LVIS_SELECTED, LVIS_SELECTED); }

void CPYBrowseBws::SelectNone() { ListView_SetItemState(m_hWnd, -1, 0, LVIS_SELECTED); }

void CPYBrowseBws::InvertSelection() {
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT selected = ListView_GetItemState(m_hWnd, i, LVIS_SELECTED);
        ListView_SetItemState(m_hWnd, i, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    }
}

// Describes the selection by the folder's path and the items' names, stamped with the frame's
// session stamp. Nothing in the block depends on row numbers or folder indices. On failure *block
// is NULL.
BOOL CPYBrowseBws::BuildClipData(int operation, HGLOBAL* block, CDWordArray* rows) {
    *block = NULL;
    CPYBrowseFrm* frame = GetFrame();
    ILayoutFolder* folder = frame ? frame->GetCurrentFolder(FALSE) : NULL;
    if (!folder || ListView_GetSelectedCount(m_hWnd) == 0) return FALSE;
    CString path;
    if (!gfnGetLayoutItemPath(folder, &path, m_bNarrowNames)) return FALSE;
    CStringArray names;
    for (int row = ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(m_hWnd, row, LVNI_SELECTED)) {
        char name[261];
        LAYOUT_ROW_RECORD* record = GetRecord(row);
        // A row without a record or a name is left out of both arrays, so `rows` lists exactly the
        // rows whose names went into the block.
        if (!record || !GetItemName(record, name, sizeof name, m_bNarrowNames, 0)) continue;
        names.Add(name);
        if (rows) rows->Add(row);
    }
    *block = gfnMakeLayoutClipData(frame->GetSessionStamp(), operation, path, names);
    return *block != NULL;
}

BOOL CPYBrowseBws::PutOnClipboard(int operation) {
    CDWordArray rows;
    HGLOBAL block = NULL;
    if (!BuildClipData(operation, &block, operation == LAYOUT_CLIP_CUT ? &rows : NULL)) return FALSE;
    if (!gfnPutLayoutBlockOnClipboard(block)) return FALSE;
    // Old cut marks are cleared after the clipboard has accepted the block, so a failure leaves
    // them standing. For a copy `rows` is empty, and clearing is all that happens.
    ListView_SetItemState(m_hWnd, -1, 0, LVIS_CUT);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) ListView_SetItemState(m_hWnd, (int)rows[i], LVIS_CUT, LVIS_CUT);
    return TRUE;
}

void CPYBrowseBws::DeleteSelectedItems() {
    CPYBrowseFrm* frame = GetFrame();
    ILayoutFolder* folder = frame ? frame->GetCurrentFolder(FALSE) : NULL;
    if (!folder) return;
    // Indices change with each removal: resolve them all first, remove
    // from the highest down.
    std::vector<std::pair<int, BOOL>> children;
    for (int row = ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(m_hWnd, row, LVNI_SELECTED)) {
        int index = -1;
        LAYOUT_ROW_RECORD* record = GetRecord(row);
        if (record && FindItemInFolder(record, folder, &index)) children.emplace_back(index, IsFolder(record));
    }
    // With indices 2, 5 and 7 the removals run 7, 5, 2, and none shifts an index still waiting.
    // Starting with 2 would turn 5 into 4 and 7 into 6.
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    BOOL folders = FALSE, files = FALSE;
    for (const auto& c : children)
        if (SUCCEEDED(folder->RemoveChild(c.first))) (c.second ? folders : files) = TRUE;
    // One removed folder is enough to require a new tree; if just files went, showing the folder
    // again will do. Removals that failed set neither flag, so they cause no message.
    if (folders) frame->PostFolderMessage(UM_LAYOUT_REBUILDTREE, 0, folder);
    else if (files) frame->PostFolderMessage(UM_LAYOUT_SHOWFOLDER, 0, folder);
    if (folders || files) frame->PostMessage(UM_LAYOUT_CHANGED, 0, 0);
}

// Tries three sources in order: the item's path on the hard disk, then its alternative name behind
// the drive letter, then a path built from the tree. FALSE leaves the text empty.
BOOL CPYBrowseBws::GetItemFullPath(CString* text, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) {
    text->Empty();
    if (!info) return FALSE;
    if (info->info.pszSourceFile || info->info.pwszSourceFile) {
        gfnGetItemInfoStringEx(info, text, FALSE, LAYOUT_TEXT_SOURCE);
        return TRUE;
    }
    CPYBrowseFrm* frame = GetFrame();
    CDiscLayoutSession* session = frame ? frame->GetSession() : NULL;
    // The session's recorder is its drive letter.
    const int letter = session ? session->GetDeviceIndex() : 0;
    // This test also covers a missing frame or session, since both give 0; below it `frame` is
    // known to be valid.
    if (letter < 'A' || letter > 'Z') return FALSE;
    CString rootText;
    rootText.Format("%c:\\", letter);
    if (info->pszAltName || info->pwszAltName) {
        CString alt;
        gfnGetItemInfoStringEx(info, &alt, FALSE, LAYOUT_TEXT_ALT_NAME);
        *text = rootText + alt;
        return TRUE;
    }
    CPYBrowseTree* tree = frame->GetTreePane();
    HTREEITEM item = tree ? tree->FindTreeItem(folder) : NULL;
    if (!item) return FALSE;
    // The path comes without the root's label and is empty for the root itself. On drive D, folder
    // "Music" and item "a.mp3" give "D:\Music\a.mp3"; in the root the result is "D:\a.mp3".
    const CString p = tree->GetItemPath(item, FALSE);
    CString name;
    gfnGetItemInfoStringEx(info, &name, FALSE, LAYOUT_TEXT_NAME);
    *text = (p.IsEmpty() ? rootText : rootText + p + "\\") + name;
    return TRUE;
}

// Finds the icon of an item by extracting it to the temporary folder, asking the icon cache about
// that file and deleting it again. Any step that fails gives -1, the same value that marks an icon
// as unknown.
int CPYBrowseBws::GetOnDiscItemIcon(LAYOUT_ROW_RECORD* record) {
    CPYBrowseFrm* frame = GetFrame();
    ILayoutFolder* folder = frame ? frame->GetCurrentFolder(FALSE) : NULL;
    int index = -1;
    if (!folder || !record || !FindItemInFolder(record, folder, &index)) return -1;
    char temp[MAX_PATH], longTemp[MAX_PATH];
    if (!::GetTempPathA(MAX_PATH, temp)) return -1;
    if (!::GetLongPathNameA(temp, longTemp, MAX_PATH)) lstrcpynA(longTemp, temp, MAX_PATH);
    // Trailing backslashes are cut: "C:\Temp\" becomes "C:\Temp". A bare "C:\" has three
    // characters and is kept, because "C:" alone would mean the drive's current directory.
    CString dir = longTemp;
    while (dir.GetLength() > 3 && dir.Right(1) == "\\") dir = dir.Left(dir.GetLength() - 1);
    char name[256];
    if (!GetItemName(record, name, sizeof name, FALSE, 0)) return -1;
    if (FAILED(folder->ExtractChild(index, dir, name))) return -1;
    const CString path = dir + "\\" + name;
    const int icon = m_iconCache.GetIcon(path, FALSE);
    ::DeleteFileA(path);
    return icon;
}

// Returns the row whose label is under the point, or -1. When `folder` is given and the row is a
// folder, it receives a reference the caller must release; for a file row it stays NULL.
int CPYBrowseBws::HitTestRow(CPoint point, ILayoutFolder** folder) {
    if (folder) *folder = NULL;
    LVHITTESTINFO hit = {};
    hit.pt = point;
    const int row = ListView_HitTest(m_hWnd, &hit);
    if (row < 0 || !(hit.flags & LVHT_ONITEMLABEL)) return -1;
    if (folder) {
        LAYOUT_ROW_RECORD* record = GetRecord(row);
        CPYBrowseFrm* frame = GetFrame();
        ILayoutFolder* current = frame ? frame->GetCurrentFolder(FALSE) : NULL;
        int index = -1;
        if (record && current && IsFolder(record) && FindItemInFolder(record, current, &index)) {
            IUnknown* child = NULL;
            if (SUCCEEDED(current->GetItem(index, &child)) && child) {
                *folder = gfnQueryLayoutFolder(child);
                child->Release();
            }
        }
    }
    return row;
}

void CPYBrowseBws::OnColumnClick(NMHDR* header, LRESULT* result) {
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // Clicking the sorted column again reverses the direction; another column keeps the direction
    // in force. The members are updated before SortRows runs.
    if (column == m_nSortColumn) m_bSortAscending = !m_bSortAscending;
    else m_nSortColumn = column;
    SortRows(-1, -1);
    *result = 0;
}

void CPYBrowseBws::OnBeginLabelEdit(NMHDR*, LRESULT* result) { *result = 0; }

// The result stays 0, so the control does not take the typed text by itself; the rename goes
// through RenameItem. A cancelled edit arrives with a NULL text.
void CPYBrowseBws::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    *result = 0;
    const LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
    if (!item.pszText) return;
    CString name = item.pszText;
    if (const UINT problem = gfnCheckLayoutName(&name)) {
        gfnShowLayoutNameProblem(problem);
        return;
    }
    LAYOUT_ROW_RECORD* record = GetRecord(item.iItem);
    CPYBrowseFrm* frame = GetFrame();
    if (record && frame && !HasName(record, name, m_bNarrowNames))
        RenameItem(record, frame->GetCurrentFolder(FALSE), name);
}

void CPYBrowseBws::OnBeginDrag(NMHDR*, LRESULT* result) {
    *result = 0;
    HGLOBAL block = NULL;
    if (!BuildClipData(LAYOUT_CLIP_DRAG, &block)) return;
    gfnDragLayoutBlock(block);
}

void CPYBrowseBws::OnDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    const int row = ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
    LAYOUT_ROW_RECORD* record = GetRecord(row);
    CPYBrowseFrm* frame = GetFrame();
    ILayoutFolder* folder = frame ? frame->GetCurrentFolder(FALSE) : NULL;
    int index = -1;
    // A file row is ignored here. The index is sent together with the folder it was resolved in,
    // because the current folder may differ by the time the posted message is handled.
    if (record && folder && IsFolder(record) && FindItemInFolder(record, folder, &index))
        frame->PostFolderMessage(UM_LAYOUT_OPENCHILD, (WPARAM)(index & 0xFFFF), folder);
}

void CPYBrowseBws::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    auto* record = reinterpret_cast<LAYOUT_ROW_RECORD*>(draw->nmcd.lItemlParam);
    *result = gfnDrawLayoutItem(draw->nmcd.dwDrawStage, record && !record->bHasSource, &draw->clrText, m_crNoSource);
}

void CPYBrowseBws::OnRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popup = menu.GetSubMenu(2);
    CWnd* main = AfxGetMainWnd();
    if (!popup || !main) return;
    POINT pt;
    ::GetCursorPos(&pt);
    // The main window owns the menu, so the chosen command reaches it as an ordinary WM_COMMAND.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, main);
}

void CPYBrowseBws::OnItemChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE)) return;
    if (!((change->uNewState | change->uOldState) & LVIS_SELECTED)) return;
    // Focus and highlight changes also arrive here. If the selected bit is equal before and after,
    // the selection did not change and the frame is not told.
    if ((change->uNewState & LVIS_SELECTED) == (change->uOldState & LVIS_SELECTED)) return;
    if (CPYBrowseFrm* frame = GetFrame())
        frame->SendMessage(UM_LAYOUT_SELCHANGE, change->iItem, (change->uNewState & LVIS_SELECTED) ? 1 : 0);
}

DROPEFFECT CPYBrowseBws::OnSiteDragOver(COleDataObject* data, CPoint point) {
    const DROPEFFECT effect = gfnLayoutDropEffect(data);
    // When the data cannot be dropped the row becomes -1, which also removes a highlight left from
    // before. File rows are highlighted too, although a drop on one goes to the current folder.
    const int row = effect == DROPEFFECT_NONE ? -1 : HitTestRow(point);
    if (row != m_nDropRow) {
        if (m_nDropRow >= 0) ListView_SetItemState(m_hWnd, m_nDropRow, 0, LVIS_DROPHILITED);
        if (row >= 0) ListView_SetItemState(m_hWnd, row, LVIS_DROPHILITED, LVIS_DROPHILITED);
        m_nDropRow = row;
        UpdateWindow();
    }
    return effect;
}

void CPYBrowseBws::OnSiteDragLeave() {
    if (m_nDropRow >= 0) ListView_SetItemState(m_hWnd, m_nDropRow, 0, LVIS_DROPHILITED);
    m_nDropRow = -1;
}

BOOL CPYBrowseBws::OnSiteDrop(COleDataObject* data, CPoint point) {
    // The highlight is remembered by row number, so it is removed before DropData can change the
    // rows.
    OnSiteDragLeave();
    CPYBrowseFrm* frame = GetFrame();
    if (!frame) return FALSE;
    ILayoutFolder* rowFolder = NULL;
    HitTestRow(point, &rowFolder);
    ILayoutFolder* target = rowFolder ? rowFolder : frame->GetCurrentFolder(FALSE);
    const BOOL done = target && frame->DropData(data, target);
    // The folder from HitTestRow is an owned reference; the one from GetCurrentFolder is used
    // without being released.
    if (rowFolder) rowFolder->Release();
    return done;
}
