/*
 * Shows one folder at a time in a tree and a list and keeps a history of visited folders.
 * Navigation sets m_folder and calls ShowFolder, which reads the disk into m_entries, sorts them,
 * refills the list and the tree, and then tells the parent. List rows and tree items carry indexes
 * into m_entries and m_treePaths, so a change to either vector calls for a refill of its control.
 * During a refill, m_bFilling keeps the control's notifications from being taken for user actions.
 * fnCreate should come first: without the controls, browsing fills m_entries but shows nothing.
 */
#include "ShellBrowse/SNVBwsWnd.h"

#include "ShellBrowse/FileDrop.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>

namespace {

const int kSteps[6] = {32, 48, 64, 80, 96, 128};
const UINT kTreeId = 1, kListId = 2;

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

bool isFolder(const std::string& path) {
    const DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The parent of "C:\a\b\" is "C:\a\"; a drive root has none.
std::string parentOf(const std::string& folder) {
    std::string f = withSlash(folder);
    if (f.size() <= 3) return "";
    // The search starts before the closing backslash: "C:\a\b\" has 7 characters, so it runs back
    // from index 5, finds index 4 and keeps the first 5.
    const size_t cut = f.find_last_of('\\', f.size() - 2);
    return cut == std::string::npos ? "" : f.substr(0, cut + 1);
}

std::string extensionOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool matches(const std::vector<std::string>& patterns, const std::string& name) {
    if (patterns.empty()) return true;
    for (const std::string& p : patterns)
        if (::PathMatchSpecA(name.c_str(), p.c_str())) return true;
    return false;
}

}  // namespace

// A history index of -1 means no folder has been visited; Back and Forward both refuse in that
// state.
CSNVBwsWnd::CSNVBwsWnd()
    : m_tree(nullptr), m_list(nullptr), m_images(nullptr), m_nHistory(-1), m_nLayout(1), m_bTree(TRUE),
      m_nSortMode(SNVBWS_SORT_NAME), m_nSortDir(0), m_thumb{64, 64}, m_nMinStep(0), m_nMaxStep(5),
      m_bFilling(FALSE) {}

CSNVBwsWnd::~CSNVBwsWnd() {
    if (m_hWnd) DestroyWindow();
    if (m_images) ImageList_Destroy(m_images);
}

BOOL CSNVBwsWnd::fnCreate(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, LPCSTR lpszName, int) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    if (!CreateEx(0, cls, lpszName, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParent ? pParent->m_hWnd : nullptr,
                  (HMENU)(UINT_PTR)nID))
        return FALSE;
    HINSTANCE inst = AfxGetInstanceHandle();
    m_tree = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASLINES |
                               TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 10, 10, m_hWnd,
                               (HMENU)(UINT_PTR)kTreeId, inst, nullptr);
    m_list = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT |
                               LVS_SHOWSELALWAYS, 0, 0, 10, 10, m_hWnd, (HMENU)(UINT_PTR)kListId, inst, nullptr);
    if (!m_tree || !m_list) return FALSE;
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT);
    const char* headers[] = {"Name", "Size", "Type", "Modified"};
    const int widths[] = {220, 80, 60, 130};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = widths[i];
        column.pszText = const_cast<char*>(headers[i]);
        ::SendMessageA(m_list, LVM_INSERTCOLUMNA, i, (LPARAM)&column);
    }
    Layout();
    return TRUE;
}

void CSNVBwsWnd::fnSetFormatFilter(const CStringList& patterns) {
    m_patterns.clear();
    for (POSITION pos = patterns.GetHeadPosition(); pos;) m_patterns.push_back((LPCTSTR)patterns.GetNext(pos));
    if (!m_folder.empty()) ShowFolder(FALSE);
}

BOOL CSNVBwsWnd::fnSetInitPath(LPCSTR lpszPath) {
    if (!lpszPath || !isFolder(lpszPath)) return FALSE;
    // The path is checked before the history is cleared, so a bad one leaves the browser as it
    // was. With the index at -1, BrowseTo stores the folder as entry 0.
    m_history.clear();
    m_nHistory = -1;
    return BrowseTo(lpszPath);
}

void CSNVBwsWnd::fnSetThumbnailSizeBound(int nMin, int nMax) {
    // Both bounds are held within 0 to 5, the indexes of kSteps, and the maximum is never below
    // the minimum: 4 and 2 become 4 and 4.
    m_nMinStep = std::max(0, std::min(5, nMin));
    m_nMaxStep = std::max(m_nMinStep, std::min(5, nMax));
}

void CSNVBwsWnd::fnSetFocus2BwsView() {
    if (m_list) ::SetFocus(m_list);
}

void CSNVBwsWnd::SetSNVBwsWndPos(const RECT& rect) {
    MoveWindow(&rect);
    Layout();
}

void CSNVBwsWnd::Layout() {
    // WM_SIZE can arrive while CreateEx is still running, before the tree and list exist.
    if (!m_hWnd || !m_tree) return;
    CRect client;
    GetClientRect(&client);
    // The tree takes a third of the width up to 200 pixels: 450 gives 150, 900 gives 200. Hidden,
    // it takes 0 and the list fills the window.
    const int treeWidth = m_bTree ? std::min(200, client.Width() / 3) : 0;
    ::ShowWindow(m_tree, m_bTree ? SW_SHOW : SW_HIDE);
    ::MoveWindow(m_tree, 0, 0, treeWidth, client.Height(), TRUE);
    ::MoveWindow(m_list, treeWidth, 0, client.Width() - treeWidth, client.Height(), TRUE);
}

// SendMessage returns only after the parent has handled the message, so callers update their state
// first and the parent's queries see the new values.
void CSNVBwsWnd::Notify(UINT message) {
    if (CWnd* parent = GetParent()) parent->SendMessage(message, (WPARAM)GetDlgCtrlID(), 0);
}

BOOL CSNVBwsWnd::BrowseTo(LPCSTR lpszFolder) {
    if (!lpszFolder || !isFolder(lpszFolder)) return FALSE;
    char full[MAX_PATH] = "";
    if (!::GetFullPathNameA(lpszFolder, MAX_PATH, full, nullptr)) return FALSE;
    const std::string folder = withSlash(full);
    // Going to the folder already shown rereads it but adds no history entry; case is ignored.
    if (m_nHistory >= 0 && !_stricmp(m_history[m_nHistory].c_str(), folder.c_str())) {
        ShowFolder(TRUE);
        return TRUE;
    }
    // Entries ahead of the current one are dropped: with A, B, C at index 0, going to D leaves A,
    // D at index 1.
    m_history.resize(m_nHistory + 1);
    m_history.push_back(folder);
    m_nHistory = (int)m_history.size() - 1;
    m_folder = folder;
    ShowFolder(TRUE);
    return TRUE;
}

// Rereads m_folder from disk, so callers set it first. Sort comes before FillTree because the tree
// lists subfolders in the order of m_entries. A folder that can't be read gives an empty list, not
// an error.
void CSNVBwsWnd::ShowFolder(BOOL bNotify) {
    m_entries.clear();
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((m_folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) continue;
            const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (!folder && !matches(m_patterns, found.cFileName)) continue;
            Entry e;
            e.name = found.cFileName;
            e.folder = folder;
            e.size = ((ULONGLONG)found.nFileSizeHigh << 32) | found.nFileSizeLow;
            e.time = found.ftLastWriteTime;
            m_entries.push_back(e);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    Sort();
    FillTree();
    if (bNotify) Notify(SNVBWS_NAV_CHANGED);
}

// Reorders m_entries and then rebuilds the rows, since the indexes held by the old rows no longer
// fit. The folder isn't read again.
void CSNVBwsWnd::Sort() {
    const int mode = m_nSortMode;
    const bool down = m_nSortDir == 1;
    std::stable_sort(m_entries.begin(), m_entries.end(), [mode, down](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;  // folders first, either way
        int order = 0;
        switch (mode) {
        case SNVBWS_SORT_TYPE:
            order = _stricmp(extensionOf(a.name).c_str(), extensionOf(b.name).c_str());
            break;
        case SNVBWS_SORT_SIZE:
            order = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
            break;
        case SNVBWS_SORT_DATE:
            order = ::CompareFileTime(&a.time, &b.time);
            break;
        }
        // Ties fall back to the name, and name mode gets here with 0 as it has no case above. The
        // strict comparisons return false for equal entries, as stable_sort requires.
        if (order == 0) order = _stricmp(a.name.c_str(), b.name.c_str());
        return down ? order > 0 : order < 0;
    });
    ApplyLayout();
}

// Rebuilds the images, the view style and all rows from m_entries. Because the rows are deleted
// and inserted anew, the selection is lost.
void CSNVBwsWnd::ApplyLayout() {
    if (!m_list) return;
    if (m_images) ImageList_Destroy(m_images);
    const int cx = m_nLayout == 1 ? 16 : m_thumb.cx, cy = m_nLayout == 1 ? 16 : m_thumb.cy;
    m_images = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 2, 0);
    // Folder first, file second: this order gives the image indexes 0 and 1 that the rows use
    // below.
    for (DWORD attributes : {(DWORD)FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_NORMAL}) {
        SHFILEINFOA info = {};
        ::SHGetFileInfoA(attributes == FILE_ATTRIBUTE_DIRECTORY ? "folder" : "file.wav", attributes, &info, sizeof(info),
                         SHGFI_USEFILEATTRIBUTES | SHGFI_ICON | (cx > 16 ? SHGFI_LARGEICON : SHGFI_SMALLICON));
        // The fallback keeps the second image at index 1 if the shell gives no icon. It is a
        // shared system icon, so only the shell's own icon is destroyed.
        HICON icon = info.hIcon ? info.hIcon : ::LoadIcon(nullptr, IDI_APPLICATION);
        ImageList_AddIcon(m_images, icon);
        if (info.hIcon) ::DestroyIcon(info.hIcon);
    }
    ::SendMessageA(m_list, LVM_SETIMAGELIST, m_nLayout == 1 ? LVSIL_SMALL : LVSIL_NORMAL, (LPARAM)m_images);
    LONG style = ::GetWindowLongA(m_list, GWL_STYLE) & ~LVS_TYPEMASK;
    ::SetWindowLongA(m_list, GWL_STYLE, style | (m_nLayout == 1 ? LVS_REPORT : LVS_ICON));
    // Leaves room around the picture and for its name: 64 by 64 gets cells of 88 by 96.
    if (m_nLayout != 1) ListView_SetIconSpacing(m_list, m_thumb.cx + 24, m_thumb.cy + 32);
    m_bFilling = TRUE;
    ListView_DeleteAllItems(m_list);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = (int)i;
        item.pszText = const_cast<char*>(e.name.c_str());
        item.iImage = e.folder ? 0 : 1;
        // The index into m_entries travels with the row; GetSelectedPaths and the double-click
        // handler use it to find the entry.
        item.lParam = (LPARAM)i;
        const int row = (int)::SendMessageA(m_list, LVM_INSERTITEMA, 0, (LPARAM)&item);
        char text[64] = "";
        if (!e.folder) {
            // Sizes round up to whole KB: 1 byte shows as 1, 1025 bytes as 2, and an empty file as
            // 0.
            sprintf(text, "%I64u KB", (e.size + 1023) / 1024);
            ListView_SetItemText(m_list, row, 1, text);
            const std::string ext = extensionOf(e.name);
            ListView_SetItemText(m_list, row, 2, const_cast<char*>(ext.c_str()));
        }
        FILETIME local;
        SYSTEMTIME t;
        ::FileTimeToLocalFileTime(&e.time, &local);
        ::FileTimeToSystemTime(&local, &t);
        sprintf(text, "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
        ListView_SetItemText(m_list, row, 3, text);
    }
    m_bFilling = FALSE;
}

void CSNVBwsWnd::FillTree() {
    if (!m_tree) return;
    // Deleting items and setting the selection below can raise TVN_SELCHANGED; without this flag a
    // refill would post a request to browse again.
    m_bFilling = TRUE;
    TreeView_DeleteAllItems(m_tree);
    // The way from the drive to the folder, then the folder's own folders.
    std::vector<std::string> chain;
    // Climbs to the drive and inserts each parent in front: "C:\a\b\" gives "C:\", "C:\a\",
    // "C:\a\b\".
    for (std::string f = m_folder; !f.empty(); f = parentOf(f)) chain.insert(chain.begin(), f);
    HTREEITEM parent = TVI_ROOT, current = nullptr;
    m_treePaths.clear();
    auto add = [this](HTREEITEM under, const std::string& path, const std::string& text) {
        m_treePaths.push_back(path);
        TVINSERTSTRUCTA insert = {};
        insert.hParent = under;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text.c_str());
        // An index is stored, not a pointer, because the strings move when m_treePaths grows.
        insert.item.lParam = (LPARAM)(m_treePaths.size() - 1);
        return (HTREEITEM)::SendMessageA(m_tree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
    };
    for (const std::string& f : chain) {
        // The label is the last part of the path: "C:\" shows as "C:", and "C:\a\b\" first yields
        // "b\", then "b".
        std::string text = f.size() <= 3 ? f.substr(0, 2) : f.substr(f.find_last_of('\\', f.size() - 2) + 1);
        if (!text.empty() && text.back() == '\\') text.pop_back();
        current = add(parent, f, text);
        parent = current;
    }
    for (const Entry& e : m_entries)
        if (e.folder) add(current, m_folder + e.name + "\\", e.name);
    // Following first children walks the whole chain, as each folder above the current one has a
    // single child here.
    for (HTREEITEM item = TreeView_GetRoot(m_tree); item; item = TreeView_GetChild(m_tree, item))
        TreeView_Expand(m_tree, item, TVE_EXPAND);
    if (current) TreeView_SelectItem(m_tree, current);
    m_bFilling = FALSE;
}

std::vector<std::string> CSNVBwsWnd::GetFileNames() const {
    std::vector<std::string> names;
    for (const Entry& e : m_entries) names.push_back(e.name);
    return names;
}

std::vector<std::string> CSNVBwsWnd::GetSelectedPaths() const {
    std::vector<std::string> paths;
    if (!m_list) return paths;
    for (int row = -1; (row = ListView_GetNextItem(m_list, row, LVNI_SELECTED)) >= 0;) {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ::SendMessageA(m_list, LVM_GETITEMA, 0, (LPARAM)&item);
        if (item.lParam >= 0 && (size_t)item.lParam < m_entries.size())
            paths.push_back(m_folder + m_entries[item.lParam].name);
    }
    return paths;
}

HGLOBAL CSNVBwsWnd::MakeDropBlock() const { return gfnMakeFileDropBlock(GetSelectedPaths()); }

BOOL CSNVBwsWnd::SetLayoutMode(int nMode) {
    m_nLayout = nMode == 1 ? 1 : 0;
    ApplyLayout();
    Notify(SNVBWS_LAYOUT_CHANGED);
    return TRUE;
}

int CSNVBwsWnd::GetLayoutMode(int* pMode, void*) {
    if (!pMode) return 0;
    *pMode = m_nLayout;
    return 1;
}

BOOL CSNVBwsWnd::SetTreeCtrlShowHide(BOOL bShow) {
    m_bTree = bShow ? TRUE : FALSE;
    Layout();
    return TRUE;
}

int CSNVBwsWnd::GetTreeCtrlShowHide(BOOL* pShow, void*) {
    if (!pShow) return 0;
    *pShow = m_bTree;
    return 1;
}

BOOL CSNVBwsWnd::SetFileSortMode(int nMode) {
    if (nMode < 0 || nMode > 3) return FALSE;
    m_nSortMode = nMode;
    Sort();
    Notify(SNVBWS_SORT_CHANGED);
    return TRUE;
}

int CSNVBwsWnd::GetFileSortMode(int* pMode, void*) {
    if (!pMode) return 0;
    *pMode = m_nSortMode;
    return 1;
}

BOOL CSNVBwsWnd::SetFileSortDir(int nDir) {
    m_nSortDir = nDir ? 1 : 0;
    Sort();
    Notify(SNVBWS_SORT_CHANGED);
    return TRUE;
}

int CSNVBwsWnd::GetFileSortDir(int* pDir, void*) {
    if (!pDir) return 0;
    *pDir = m_nSortDir;
    return 1;
}

BOOL CSNVBwsWnd::SetThumbnailSize(SIZE size) {
    // Only square sizes that match a step within the bounds are taken: with bounds 1 to 3, 64 by
    // 64 passes, while 72 by 72 and 32 by 32 are refused.
    for (int step = m_nMinStep; step <= m_nMaxStep; ++step) {
        if (kSteps[step] == size.cx && size.cx == size.cy) {
            m_thumb = size;
            ApplyLayout();
            Notify(SNVBWS_SIZE_CHANGED);
            return TRUE;
        }
    }
    return FALSE;
}

int CSNVBwsWnd::GetThumbnailSize(SIZE* pSize, void*) {
    if (!pSize) return 0;
    *pSize = m_thumb;
    return 1;
}

BOOL CSNVBwsWnd::Back() {
    if (m_nHistory <= 0) return FALSE;
    // Only the index moves; the later entries stay, so Forward can return to them.
    m_folder = m_history[--m_nHistory];
    ShowFolder(TRUE);
    return TRUE;
}

int CSNVBwsWnd::CanBack(BOOL* pCan, void*) {
    if (!pCan) return 0;
    *pCan = m_nHistory > 0;
    return 1;
}

BOOL CSNVBwsWnd::Forward() {
    if (m_nHistory + 1 >= (int)m_history.size()) return FALSE;
    m_folder = m_history[++m_nHistory];
    ShowFolder(TRUE);
    return TRUE;
}

int CSNVBwsWnd::CanForward(BOOL* pCan, void*) {
    if (!pCan) return 0;
    *pCan = m_nHistory + 1 < (int)m_history.size();
    return 1;
}

BOOL CSNVBwsWnd::Move2Parent() {
    const std::string parent = parentOf(m_folder);
    // The parent is visited as a new history entry, so Back returns to the subfolder and any
    // forward entries are dropped.
    return parent.empty() ? FALSE : BrowseTo(parent.c_str());
}

int CSNVBwsWnd::CanMove2Parent(BOOL* pCan, void*) {
    if (!pCan) return 0;
    *pCan = !parentOf(m_folder).empty();
    return 1;
}

BOOL CSNVBwsWnd::Refresh() {
    if (m_folder.empty()) return FALSE;
    // FALSE here means the parent isn't told, since folder and history stay the same.
    ShowFolder(FALSE);
    return TRUE;
}

BOOL CSNVBwsWnd::SelectAll() {
    if (!m_list) return FALSE;
    ListView_SetItemState(m_list, -1, LVIS_SELECTED, LVIS_SELECTED);
    return TRUE;
}

// Handles resizing, the notifications of the two controls and the private message that finishes a
// tree click. Resizing and selection changes still go on to CWnd afterwards.
LRESULT CSNVBwsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        Layout();
    } else if (message == WM_NOTIFY) {
        const NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == m_list) {
            if (header->code == NM_DBLCLK) {
                const NMITEMACTIVATE* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
                if (item->iItem >= 0) {
                    LVITEMA lv = {};
                    lv.mask = LVIF_PARAM;
                    lv.iItem = item->iItem;
                    ::SendMessageA(m_list, LVM_GETITEMA, 0, (LPARAM)&lv);
                    if ((size_t)lv.lParam < m_entries.size() && m_entries[lv.lParam].folder)
                        BrowseTo((m_folder + m_entries[lv.lParam].name).c_str());
                }
                return 0;
            }
            if (header->code == LVN_BEGINDRAG) {
                gfnDragFiles(GetSelectedPaths());
                return 0;
            }
            // LVN_ITEMCHANGED also comes for focus changes, so one click can send the parent
            // several messages.
            if (header->code == LVN_ITEMCHANGED && !m_bFilling) Notify(SNVBWS_SELECTION);
        } else if (header->hwndFrom == m_tree && header->code == TVN_SELCHANGEDA && !m_bFilling) {
            const NMTREEVIEWA* view = reinterpret_cast<const NMTREEVIEWA*>(lParam);
            const size_t index = (size_t)view->itemNew.lParam;
            if (index < m_treePaths.size()) {
                const std::string target = m_treePaths[index];
                // The tree is rebuilt for the new folder once this message is done.
                PostMessage(WM_USER + 1, 0, (LPARAM) new std::string(target));
            }
            return 0;
        }
    } else if (message == WM_USER + 1) {
        // The posted message owns the string, so it is deleted here once BrowseTo has used it.
        std::string* target = reinterpret_cast<std::string*>(lParam);
        BrowseTo(target->c_str());
        delete target;
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
