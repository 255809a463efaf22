/*
 * Backs a list view with heap-allocated row records and shows that list beside a folder tree. Each
 * row's item data points at its record, which inserting fills from layout item info, and sorting,
 * lookup, renaming and the text dump all read that record instead of the displayed text. A rename
 * goes to the layout folder first and reaches the record and row only if that succeeds. Files
 * dropped on the frame are counted and passed to the add-files call.
 */
#include "ExplorerViews.h"

#include "LayoutItemNames.h"
#include "LayoutPrompts.h"
#include "explorer_ids.h"

#include <mbstring.h>

#include <string>

IMPLEMENT_DYNCREATE(CTestBrowseList, CPYBrowseBws)

void CTestBrowseList::OnInitialUpdate() {}

namespace {

// The cast relies on base being the first member of TestRowRecord and on each record having been
// allocated as one, as InsertRow does.
TestRowRecord* Rec(LAYOUT_ROW_RECORD* r) { return reinterpret_cast<TestRowRecord*>(r); }

int CALLBACK Compare(LPARAM a, LPARAM b, LPARAM ascending) {
    auto* x = reinterpret_cast<TestRowRecord*>(a);
    auto* y = reinterpret_cast<TestRowRecord*>(b);
    // Folders come before files in both directions, because only the name comparison below is
    // negated for a descending sort.
    if (x->isFolder != y->isFolder) return x->isFolder ? -1 : 1;
    const int c = _mbsicmp((const unsigned char*)(LPCSTR)x->name, (const unsigned char*)(LPCSTR)y->name);
    return ascending ? c : -c;
}

}  // namespace

int CTestBrowseList::SortRows(int column, int direction) {
    // A negative argument keeps the stored setting, so SortRows(-1, -1) repeats the last sort.
    // Direction 0 means ascending and a positive one descending.
    if (column >= 0) m_nSortColumn = column;
    if (direction >= 0) m_bSortAscending = direction == 0;
    return ListView_SortItems(m_hWnd, Compare, m_bSortAscending);
}

// Matches case exactly, unlike the sort comparison, and gives -1 when no row has the name.
int CTestBrowseList::FindRowByName(const char* name) {
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i)
        if (Rec(GetRecord(i))->name == name) return i;
    return -1;
}

BOOL CTestBrowseList::InsertRow(const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) {
    if (Header_GetItemCount(ListView_GetHeader(m_hWnd)) == 0) {
        GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 220);
        GetListCtrl().InsertColumn(1, "Size", LVCFMT_RIGHT, 90);
    }
    auto* record = new TestRowRecord();
    if (!FillRowRecord(&record->base, info, folder)) {
        delete record;
        return FALSE;
    }
    // The icon lookup needs the name and folder flag, so it must follow FillRowRecord, which
    // leaves nIcon at -1.
    record->base.nIcon = m_iconCache.GetIcon(record->name, record->isFolder);
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = GetListCtrl().GetItemCount();
    item.pszText = const_cast<char*>((LPCSTR)record->name);
    item.iImage = record->base.nIcon;
    // Once the insert succeeds the row holds the only pointer to the record, and FreeRowRecords
    // deletes it. Both failure paths delete it here.
    item.lParam = (LPARAM)record;
    const int row = ListView_InsertItem(m_hWnd, &item);
    if (row < 0) {
        delete record;
        return FALSE;
    }
    // Folders leave the size column blank.
    if (!record->isFolder) {
        CString size;
        size.Format("%I64u", record->size);
        ListView_SetItemText(m_hWnd, row, 1, const_cast<char*>((LPCSTR)size));
    }
    return TRUE;
}

void CTestBrowseList::FreeRowRecords() {
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i) {
        delete Rec(GetRecord(i));
        // The rows stay in the control, so the item data is cleared to avoid keeping a pointer to
        // a deleted record.
        GetListCtrl().SetItemData(i, 0);
    }
}

BOOL CTestBrowseList::FindItemInFolder(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int* index) {
    return record && gfnFindLayoutChild(folder, Rec(record)->name, m_bNarrowNames, index);
}

BOOL CTestBrowseList::FillRowRecord(LAYOUT_ROW_RECORD* record, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder*) {
    if (!record || !info) return FALSE;
    TestRowRecord* r = Rec(record);
    r->base.nIcon = -1;
    r->base.bHasSource = !gfnItemIsFromDisc(info);
    gfnGetItemInfoStringEx(info, &r->name, m_bNarrowNames, LAYOUT_TEXT_NAME);
    r->isFolder = info->info.dwKind == LAYOUT_KIND_FOLDER;
    r->size = info->info.qwSize;
    return TRUE;
}

BOOL CTestBrowseList::RenameItem(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, const char* name) {
    int index = -1;
    // The index is found through the record's current name, so this has to run before
    // RenameInLayout overwrites it.
    if (!folder || !FindItemInFolder(record, folder, &index)) return FALSE;
    return RenameInLayout(record, folder, index, name, Rec(record)->isFolder);
}

BOOL CTestBrowseList::RenameInLayout(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int index, const char* name,
                                     BOOL isFolder) {
    const HRESULT hr = folder->RenameChild(index, name, nullptr);
    if (FAILED(hr)) {
        gfnLayoutMessage(hr == ENGINE_E_NAME_REFUSED ? IDS_EXPL_NAME_REFUSED : IDS_EXPL_RENAME_FAILED);
        return FALSE;
    }
    Rec(record)->name = name;
    // The search uses the new name, which works only because the record was updated just above.
    const int row = FindRowByName(name);
    if (row >= 0) ListView_SetItemText(m_hWnd, row, 0, const_cast<char*>(name));
    if (isFolder)
        if (CPYBrowseFrm* frame = GetFrame()) frame->PostMessage(UM_LAYOUT_RENAMEITEM, index, (LPARAM)folder);
    return TRUE;
}

BOOL CTestBrowseList::HasName(LAYOUT_ROW_RECORD* record, const char* name, BOOL) {
    return record && Rec(record)->name == name;
}

BOOL CTestBrowseList::IsFolder(LAYOUT_ROW_RECORD* record) { return record && Rec(record)->isFolder; }

BOOL CTestBrowseList::GetItemName(LAYOUT_ROW_RECORD* record, char* buffer, int size, BOOL, int) {
    if (!record || size < 1) return FALSE;
    // The size includes the terminator, so "report.txt" with a size of 5 yields "repo".
    lstrcpynA(buffer, Rec(record)->name, size);
    return TRUE;
}

std::string CTestBrowseList::Rows() {
    std::string rows;
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i) {
        // A folder "A" without a source followed by a sourced file "b.txt" gives "~A/ b.txt".
        TestRowRecord* r = Rec(GetRecord(i));
        if (!rows.empty()) rows += ' ';
        if (!r->base.bHasSource) rows += '~';
        rows += (LPCSTR)r->name;
        if (r->isFolder) rows += '/';
    }
    return rows;
}

BOOL CTestBrowseFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    return CreatePanes(RUNTIME_CLASS(CPYBrowseTree), RUNTIME_CLASS(CTestBrowseList), pContext);
}

int CTestBrowseFrame::AddDroppedFiles(HDROP drop, ILayoutFolder* target) {
    ++drops;
    int result = 0;
    gfnAddDroppedFiles(drop, target, m_bNarrowNames, m_bAllowLarge, 1, nullptr, nullptr, &result);
    return result;
}
