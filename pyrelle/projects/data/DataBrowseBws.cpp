/*
 * Presents one layout folder as a report list whose rows each carry a heap-allocated record, with
 * texts and icons supplied on demand. InsertRow has FillRowRecord load a record from the layout
 * item, and from the disk when its local file is found, then gives the row the pointer and
 * callback placeholders. OnGetDispInfo answers the list's later requests from the record, which
 * caches the icon and the third column's text. Sorting compares the same records, and a rename
 * changes the layout first and then refills the record. FreeRowRecords reaches the records through
 * the rows, so it has to run before the rows are removed.
 */
#include "DataBrowseBws.h"

#include "FileIconCache.h"
#include "FolderHelpers.h"
#include "Formatting.h"
#include "LayoutBrowseFrame.h"
#include "LayoutItemNames.h"
#include "LayoutPrompts.h"
#include "explorer_ids.h"
#include "pages_ids.h"

IMPLEMENT_DYNCREATE(CDataBrowseBws, CPYBrowseBws)

BEGIN_MESSAGE_MAP(CDataBrowseBws, CPYBrowseBws)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetDispInfo)
END_MESSAGE_MAP()

namespace {

// The list being sorted: the comparison reaches it through here (the sort
// runs on the UI thread only).
CDataBrowseBws* g_sortingList = NULL;

// CompareStringA answers 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL (2) gives the
// -1, 0 or 1 a sort callback needs.
int CompareNames(const char* a, const char* b) {
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) - CSTR_EQUAL;
}

}  // namespace

CDataBrowseBws::CDataBrowseBws() {}

int CDataBrowseBws::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPYBrowseBws::OnCreate(lpcs) == -1) return -1;
    // The headings show over an empty project too.
    EnsureColumns();
    return 0;
}

void CDataBrowseBws::OnInitialUpdate() {
    CPYBrowseBws::OnInitialUpdate();
    EnsureColumns();
}

void CDataBrowseBws::EnsureColumns() {
    CListCtrl& list = GetListCtrl();
    // Both OnCreate and OnInitialUpdate come here, so existing headings end the call; otherwise
    // the second one would insert the four columns again.
    if (Header_GetItemCount(ListView_GetHeader(m_hWnd)) > 0) return;
    // A column's position in this table is the number that CellText, CompareRecords and SortRows
    // use for it, so a reordering has to be made in all of them.
    struct Column {
        UINT heading;
        int width, format;
    } const columns[] = {{IDS_COL_NAME, 128, LVCFMT_LEFT},
                         {IDS_COL_SIZE, 96, LVCFMT_RIGHT},
                         {ThirdColumnHeading(), 128, LVCFMT_LEFT},
                         {IDS_COL_MODIFIED, 128, LVCFMT_LEFT}};
    for (int i = 0; i < 4; ++i) {
        CString heading;
        heading.LoadString(columns[i].heading);
        list.InsertColumn(i, heading, columns[i].format, columns[i].width);
    }
}

// These three belong together: a derived list with its own record type must override all of them,
// because the delete and the clear cast to the concrete type made here.
LAYOUT_ROW_COMMON* CDataBrowseBws::NewRecord() { return new DATA_ROW_RECORD; }
void CDataBrowseBws::DeleteRecord(LAYOUT_ROW_COMMON* record) { delete static_cast<DATA_ROW_RECORD*>(record); }
void CDataBrowseBws::ClearRecord(LAYOUT_ROW_COMMON* record) {
    gfnClearRowRecord(static_cast<DATA_ROW_RECORD*>(record));
}
UINT CDataBrowseBws::ThirdColumnHeading() { return IDS_COL_TYPE; }

char* CDataBrowseBws::ThirdTextBuffer(LAYOUT_ROW_COMMON* record) {
    return static_cast<DATA_ROW_RECORD*>(record)->szType;
}

void CDataBrowseBws::ComputeThirdText(LAYOUT_ROW_COMMON* record) {
    gfnGetShellTypeName(DisplayName(record), IsFolder(record), ThirdTextBuffer(record), FALSE);
}

// The text is computed once and then kept in the record. If ComputeThirdText leaves it unset, the
// cell is blank and the next request tries again.
const char* CDataBrowseBws::ThirdColumnText(LAYOUT_ROW_COMMON* record) {
    char* text = ThirdTextBuffer(record);
    if (gfnRowTextUnset(text)) ComputeThirdText(record);
    return gfnRowTextUnset(text) ? "" : text;
}

const CString& CDataBrowseBws::DisplayName(LAYOUT_ROW_COMMON* record) { return record->strName; }

int CDataBrowseBws::IconOf(LAYOUT_ROW_COMMON* r) {
    // -1 means not looked up yet; FillRowRecord sets it again so that a refilled record gets a
    // fresh icon.
    if (r->nIcon != -1) return r->nIcon;
    const BOOL folder = IsFolder(r);
    if (!r->bNoLocalFile) {
        r->nIcon = m_iconCache.GetIcon(r->strSource, folder);
    } else if (folder || !IsOwnIconFile(r->strName)) {
        // Without a local file strSource is empty, so the icon is looked up by the item's name
        // alone.
        r->nIcon = m_iconCache.GetIcon(r->strName, folder);
    } else {
        // A program or shortcut of an earlier session: its own icon needs a
        // copy of it, when the temporary folder has room.
        const double bytes = (double)r->dwSizeHigh * 4294967296.0 + r->dwSizeLow;
        double free = 0;
        r->nIcon = gfnCheckTempSpace(bytes, &free) ? GetOnDiscItemIcon(r) : -1;
        // Too little temporary space and a failed extraction both end here, with the icon found by
        // name.
        if (r->nIcon < 0) r->nIcon = m_iconCache.GetIcon(r->strName, FALSE);
    }
    return r->nIcon;
}

CString CDataBrowseBws::CellText(int row, int column) {
    LAYOUT_ROW_COMMON* r = Common(GetRecord(row));
    if (!r) return CString();
    switch (column) {
    case 0: return DisplayName(r);
    case 1: {
        // A folder without a size shows a blank cell, while an empty file still shows its zero.
        if (IsFolder(r) && !r->dwSizeHigh && !r->dwSizeLow) return CString();
        DWORD low = r->dwSizeLow, high = r->dwSizeHigh;
        char text[40];
        return gfnFormatThousands(&low, &high, text);
    }
    case 2: return ThirdColumnText(r);
    case 3: {
        // FillRowRecord leaves a zero time when the layout's date cannot be converted; it shows as
        // blank instead of as a date in 1601.
        if (!r->ftModified.dwLowDateTime && !r->ftModified.dwHighDateTime) return CString();
        char text[80] = "";
        gfnFileTimeToString(&r->ftModified, text);
        return text;
    }
    }
    return CString();
}

void CDataBrowseBws::OnGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
    if (!(item.mask & (LVIF_TEXT | LVIF_IMAGE))) return;
    // The record normally comes with the request; the row number is the fallback when the item
    // data is null, and a row with no record at all is left unanswered.
    LAYOUT_ROW_COMMON* r = Common(reinterpret_cast<LAYOUT_ROW_RECORD*>(item.lParam));
    if (!r) r = Common(GetRecord(item.iItem));
    if (!r) return;
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) item.iImage = IconOf(r);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        CString text = CellText(item.iItem, item.iSubItem);
        // The right-aligned size keeps a space from the column's edge, which
        // would otherwise clip its last digit.
        if (item.iSubItem == 1 && !text.IsEmpty()) text += " ";
        // The buffer belongs to the list, and a longer text is cut to cchTextMax - 1 characters
        // plus the terminating zero.
        lstrcpynA(item.pszText, text, item.cchTextMax);
    }
}

int CDataBrowseBws::CompareRecords(LAYOUT_ROW_COMMON* a, LAYOUT_ROW_COMMON* b, int column, BOOL ascending) {
    if (!a || !b) return 0;
    const BOOL fa = IsFolder(a), fb = IsFolder(b);
    // Folders and files stay in separate groups whatever the column. For a folder against a file,
    // ascending gives -1 and puts the folder first; descending gives -1 * -1 = 1 and puts it last.
    if (fa != fb) return (fa ? -1 : 1) * (ascending ? 1 : -1);
    int c = 0;
    switch (column) {
    case 0: c = CompareNames(DisplayName(a), DisplayName(b)); break;
    case 1: {
        // Sizes are compared as 64-bit values, not subtracted, since a difference of several
        // gigabytes would not fit the int result.
        const ULONGLONG sa = ((ULONGLONG)a->dwSizeHigh << 32) | a->dwSizeLow;
        const ULONGLONG sb = ((ULONGLONG)b->dwSizeHigh << 32) | b->dwSizeLow;
        c = sa < sb ? -1 : sa > sb ? 1 : 0;
        break;
    }
    // Sorting by this column computes the missing texts of the records it compares, including rows
    // that have not been shown yet.
    case 2: c = CompareNames(ThirdColumnText(a), ThirdColumnText(b)); break;
    case 3: c = ::CompareFileTime(&a->ftModified, &b->ftModified); break;
    default: return 0;
    }
    return ascending ? c : -c;
}

// The sort value holds the column in its low word and the direction in its high word: 0x00010003
// is column 3 ascending, 0x00000003 the same column descending.
int CALLBACK CDataBrowseBws::CompareRows(LPARAM a, LPARAM b, LPARAM sort) {
    if (!g_sortingList) return 0;
    return g_sortingList->CompareRecords(Common(reinterpret_cast<LAYOUT_ROW_RECORD*>(a)),
                                         Common(reinterpret_cast<LAYOUT_ROW_RECORD*>(b)), LOWORD(sort),
                                         HIWORD(sort));
}

int CDataBrowseBws::SortRows(int column, int direction) {
    // A column outside 0 to 3 keeps the previous one, and a direction other than 0 or 1 keeps the
    // previous order, so a caller can repeat the last sort.
    if (column >= 0 && column <= 3) m_nSortColumn = column;
    if (direction == 0) m_bSortAscending = TRUE;
    else if (direction == 1) m_bSortAscending = FALSE;
    // The earlier pointer is put back afterwards, so a sort started inside another one does not
    // leave the outer one comparing through the wrong list.
    CDataBrowseBws* previous = g_sortingList;
    g_sortingList = this;
    const int done = ListView_SortItems(m_hWnd, CompareRows, MAKELPARAM(m_nSortColumn, m_bSortAscending ? 1 : 0));
    g_sortingList = previous;
    return done;
}

int CDataBrowseBws::FindRowByName(const char* name) {
    if (!name) return -1;
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i) {
        LAYOUT_ROW_COMMON* r = Common(GetRecord(i));
        // The match is exact and case-sensitive, unlike the sort, which ignores case.
        if (r && r->strName == name) return i;
    }
    return -1;
}

BOOL CDataBrowseBws::InsertRow(const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) {
    LAYOUT_ROW_COMMON* record = NewRecord();
    if (!record) return FALSE;
    ClearRecord(record);
    if (!FillRowRecord(record, info, folder)) {
        DeleteRecord(record);
        return FALSE;
    }
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = GetListCtrl().GetItemCount();
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    // The pointer is converted to the base type before it is stored, because the readers cast the
    // item data back from LAYOUT_ROW_RECORD.
    item.lParam = (LPARAM)static_cast<LAYOUT_ROW_RECORD*>(record);
    // Until this succeeds the record belongs to this function, which must delete it on failure;
    // afterwards the row holds it until FreeRowRecords.
    if (ListView_InsertItem(m_hWnd, &item) < 0) {
        DeleteRecord(record);
        return FALSE;
    }
    return TRUE;
}

void CDataBrowseBws::FreeRowRecords() {
    const int count = GetListCtrl().GetItemCount();
    for (int i = 0; i < count; ++i) {
        LAYOUT_ROW_COMMON* r = Common(GetRecord(i));
        // The item data is cleared before the record is deleted, so a display request arriving in
        // between finds null and not freed memory.
        GetListCtrl().SetItemData(i, 0);
        if (r) DeleteRecord(r);
    }
}

// The list may be sorted differently from the layout folder, so a row number is no use as a child
// index and the child is found by name. A child whose information cannot be read is skipped;
// *index stays -1 when nothing matches.
BOOL CDataBrowseBws::FindItemInFolder(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int* index) {
    if (index) *index = -1;
    if (!record || !folder || !index) return FALSE;
    const CString& name = Common(record)->strName;
    int count = 0;
    if (FAILED(folder->GetCount(&count))) return FALSE;
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO info = {};
        if (FAILED(folder->GetItemInfo(i, &info))) continue;
        CString childName;
        gfnGetItemInfoString(&info, &childName, m_bNarrowNames, LAYOUT_TEXT_NAME);
        if (childName == name) {
            *index = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDataBrowseBws::FillRowRecord(LAYOUT_ROW_RECORD* record, const LAYOUT_ITEM_INFO_EX* info, ILayoutFolder* folder) {
    if (!record || !info) return FALSE;
    LAYOUT_ROW_COMMON* r = Common(record);
    memset(r->dwHeader, 0, sizeof r->dwHeader);
    // The first of these seven values is the one IsFolder tests, so the kind of the row is known
    // only after this copy.
    memcpy(r->dwHeader, info, 7 * sizeof(DWORD));
    // Grey rows are the items of the disc's earlier sessions: a folder made
    // in the layout has no source and is still the user's own.
    r->bHasSource = gfnItemInfoHasSource(info) || !gfnItemIsFromDisc(info);
    CString path;
    WIN32_FIND_DATAA found = {};
    HANDLE search = INVALID_HANDLE_VALUE;
    // With no path the handle stays invalid, and the item is treated like one whose file is gone:
    // size and date then come from the layout.
    if (GetItemFullPath(&path, info, folder) && !path.IsEmpty())
        search = ::FindFirstFileA(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
        ::FindClose(search);
        r->strSource = path;
        r->dwSizeHigh = found.nFileSizeHigh;
        r->dwSizeLow = found.nFileSizeLow;
        r->ftModified = found.ftLastWriteTime;
        r->bNoLocalFile = FALSE;
    } else {
        r->strSource.Empty();
        r->bNoLocalFile = TRUE;
        // The layout's 64-bit size is split into halves: 0x100000005 becomes high 1 and low 5.
        r->dwSizeHigh = (DWORD)(info->info.qwSize >> 32);
        r->dwSizeLow = (DWORD)info->info.qwSize;
        SYSTEMTIME st = {};
        st.wYear = info->info.wYear;
        st.wMonth = info->info.wMonth;
        st.wDay = info->info.wDay;
        st.wHour = info->info.wHour;
        st.wMinute = info->info.wMinute;
        st.wSecond = info->info.wSecond;
        FILETIME ft = {};
        if (::SystemTimeToFileTime(&st, &ft)) {
            // File times from the disk are UTC, so a date marked as local is converted to sort and
            // display alongside them.
            if (info->info.wLocalTime == 1) {
                FILETIME utc = {};
                if (::LocalFileTimeToFileTime(&ft, &utc)) ft = utc;
            }
            r->ftModified = ft;
        } else {
            r->ftModified.dwLowDateTime = r->ftModified.dwHighDateTime = 0;
        }
    }
    // The cached text and icon are dropped because both can depend on the name, which a rename has
    // just changed; the next display computes them again.
    gfnMarkRowTextUnset(ThirdTextBuffer(r));
    r->nIcon = -1;
    gfnGetItemInfoStringEx(info, &r->strName, m_bNarrowNames, LAYOUT_TEXT_NAME);
    return TRUE;
}

BOOL CDataBrowseBws::RenameItem(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, const char* name) {
    if (!record || !name) return FALSE;
    int index = -1;
    if (!FindItemInFolder(record, folder, &index)) return FALSE;
    return RenameInLayout(record, folder, index, name, IsFolder(record));
}

BOOL CDataBrowseBws::RenameInLayout(LAYOUT_ROW_RECORD* record, ILayoutFolder* folder, int index, const char* name,
                                    BOOL isFolder) {
    // isFolder must be exactly 0 or 1; the result of IsFolder, which RenameItem passes, meets
    // that.
    if (!record || !folder || !name || (isFolder != 0 && isFolder != 1)) return FALSE;
    ILayoutFolder* layout = NULL;
    if (FAILED(folder->QueryInterface(IID_ILayoutFolder, (void**)&layout)) || !layout) return FALSE;
    // The layout is changed before the row, so a refused name leaves the record and the list as
    // they were.
    const HRESULT hr = layout->RenameChild(index, name, NULL);
    if (FAILED(hr)) {
        layout->Release();
        gfnLayoutMessage(hr == ENGINE_E_NAME_REFUSED ? IDS_EXPL_NAME_REFUSED : IDS_EXPL_RENAME_FAILED);
        return FALSE;
    }
    LAYOUT_ITEM_INFO_EX info = {};
    if (SUCCEEDED(layout->GetItemInfoEx(index, &info))) {
        // The record still holds the old name here, and the row is searched by it, so this has to
        // come before the record is cleared and refilled.
        const int row = FindRowByName(Common(record)->strName);
        ClearRecord(Common(record));
        FillRowRecord(record, &info, folder);
        if (row >= 0) GetListCtrl().Update(row);
    }
    layout->Release();
    // The frame is told of renamed folders only. The message is posted, so it is handled after
    // this call has returned, and it carries just the low 16 bits of the index.
    if (isFolder)
        if (CPYBrowseFrm* frame = GetFrame()) frame->PostMessage(UM_LAYOUT_RENAMEITEM, index & 0xFFFF, (LPARAM)folder);
    return TRUE;
}

BOOL CDataBrowseBws::HasName(LAYOUT_ROW_RECORD* record, const char* name, BOOL) {
    return record && name && Common(record)->strName == name;
}

BOOL CDataBrowseBws::IsFolder(LAYOUT_ROW_RECORD* record) {
    return record && Common(record)->dwHeader[0] != 0;
}

BOOL CDataBrowseBws::GetItemName(LAYOUT_ROW_RECORD* record, char* buffer, int size, BOOL, int flag) {
    // A nonzero flag is refused. A name too long for the buffer is cut: size 8 takes at most 7
    // characters and the terminating zero.
    if (!record || !buffer || flag || size < 1) return FALSE;
    lstrcpynA(buffer, Common(record)->strName, size);
    return TRUE;
}
