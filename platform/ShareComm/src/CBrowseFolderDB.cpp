// The folder browser: the drives at the top, their folders read when a
// branch opens, the chosen path under the tree.

#include "ShareComm.h"

#include <commctrl.h>

#include <string>

#include "ShareCommResIds.h"

// Lets the user pick a folder from a tree in a modal dialog and hands back its path.
// fnInvokeBrowseFolderDB writes the start path into the State and passes that State to the dialog;
// BrowseProc keeps the pointer in the dialog's DWLP_USER slot, and OK stores the chosen path there
// for the caller's string. Tree items carry only their own names, so full paths are built by
// climbing to the root. A branch is read from disk when it is first opened, by the user or by the
// walk to the start folder.
struct CBrowseFolderDB::State {
    std::string start;
    std::string result;
};

namespace {

// An item's name (a drive "C:" or a folder's name).
std::string ItemText(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    TreeView_GetItem(tree, &tv);
    return text;
}

// Each ancestor's name is put in front on the way up, so the path ends in a backslash: "Video"
// under "C:" gives "Video\" and then "C:\Video\". Callers rely on that ending when they append "*"
// or a child's name. A null item gives an empty string.
std::string ItemPath(HWND tree, HTREEITEM item) {
    std::string path;
    for (; item; item = TreeView_GetParent(tree, item)) path = ItemText(tree, item) + "\\" + path;
    return path;
}

bool HasSubfolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool any = false;
    do {
        // The "." and ".." entries are directories too; counting them would give an expand button
        // to folders without any sub-folder.
        any = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strcmp(found.cFileName, ".") &&
              strcmp(found.cFileName, "..");
    } while (!any && ::FindNextFileA(find, &found));
    ::FindClose(find);
    return any;
}

// The children flag makes the tree draw an expand button before any child item exists, which is
// what lets FillChildren wait until the branch opens. TVI_SORT orders siblings by name, whatever
// order the disk lists them in.
HTREEITEM AddItem(HWND tree, HTREEITEM parent, const std::string& name, bool children) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(name.c_str());
    insert.item.cChildren = children ? 1 : 0;
    return (HTREEITEM)::SendMessageA(tree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
}

void FillChildren(HWND tree, HTREEITEM item) {
    // Without this check a second expansion would add each folder again. A branch that yielded no
    // items is read anew next time.
    if (TreeView_GetChild(tree, item)) return;  // read already
    const std::string folder = ItemPath(tree, item);
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !strcmp(found.cFileName, ".") ||
            !strcmp(found.cFileName, "..") || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        AddItem(tree, item, found.cFileName, HasSubfolder(folder + found.cFileName + "\\"));
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
}

// Looks only at items already in the tree, so the parent must have been filled first. Case is
// ignored, as Windows does for file names.
HTREEITEM FindChild(HWND tree, HTREEITEM parent, const std::string& name) {
    for (HTREEITEM child = TreeView_GetChild(tree, parent); child; child = TreeView_GetNextSibling(tree, child))
        if (lstrcmpiA(ItemText(tree, child).c_str(), name.c_str()) == 0) return child;
    return nullptr;
}

// Opens the tree down to the start folder, as far as it exists.
void SelectStart(HWND tree, const std::string& start) {
    // The last item matched so far. For "C:\Video\Gone" it becomes "C:", then "Video", and stays
    // there when "Gone" is not found.
    HTREEITEM at = nullptr;
    size_t pos = 0;
    while (pos < start.size()) {
        size_t cut = start.find('\\', pos);
        std::string name = start.substr(pos, cut == std::string::npos ? std::string::npos : cut - pos);
        pos = cut == std::string::npos ? start.size() : cut + 1;
        // Doubled backslashes leave empty names between them.
        if (name.empty()) continue;
        if (at) {
            // FindChild below needs the children in place, so they are read before the branch is
            // expanded.
            FillChildren(tree, at);
            TreeView_Expand(tree, at, TVE_EXPAND);
        }
        HTREEITEM child = FindChild(tree, at ? at : TVI_ROOT, name);
        if (!child) break;
        at = child;
    }
    // Not even the drive matched, or the start was empty: begin at the first item.
    if (!at) at = TreeView_GetRoot(tree);
    if (at) {
        // Selecting raises the selection notice, through which BrowseProc fills in the path line
        // and enables OK.
        TreeView_SelectItem(tree, at);
        TreeView_EnsureVisible(tree, at);
    }
}

INT_PTR CALLBACK BrowseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CBrowseFolderDB::State* state = (CBrowseFolderDB::State*)::GetWindowLongPtrA(dialog, DWLP_USER);
    HWND tree = ::GetDlgItem(dialog, IDC_BROWSE_TREE);
    switch (message) {
    case WM_INITDIALOG: {
        ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = (CBrowseFolderDB::State*)lParam;
        char drives[512] = "";
        ::GetLogicalDriveStringsA(sizeof drives, drives);
        // The buffer holds strings one after another, each with its own terminator, and an empty
        // one at the end. "C:\" is three characters, so the next drive starts four further on.
        for (const char* d = drives; *d; d += strlen(d) + 1) {
            const UINT type = ::GetDriveTypeA(d);
            if (type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK)
                AddItem(tree, TVI_ROOT, std::string(d, 2), true);
        }
        SelectStart(tree, state->start);
        return TRUE;
    }
    case WM_NOTIFY: {
        NMHDR* header = (NMHDR*)lParam;
        if (header->idFrom != IDC_BROWSE_TREE) break;
        // The tree may notify in its ANSI or its Unicode form; only the item handle is read, which
        // lies at the same place in both.
        if (header->code == TVN_ITEMEXPANDINGA || header->code == TVN_ITEMEXPANDINGW) {
            FillChildren(tree, ((NMTREEVIEWA*)lParam)->itemNew.hItem);
        } else if (header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW) {
            const HTREEITEM item = ((NMTREEVIEWA*)lParam)->itemNew.hItem;
            ::SetDlgItemTextA(dialog, IDC_BROWSE_PATH, item ? ItemPath(tree, item).c_str() : "");
            ::EnableWindow(::GetDlgItem(dialog, IDOK), item != nullptr);
        }
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            HTREEITEM item = TreeView_GetSelection(tree);
            if (!item) return TRUE;
            // The path must be taken while the dialog, and with it the tree, still exists.
            state->result = ItemPath(tree, item);
            ::EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

CBrowseFolderDB::CBrowseFolderDB() : m_state(new State) {}
CBrowseFolderDB::~CBrowseFolderDB() { delete m_state; }

int CBrowseFolderDB::fnInvokeBrowseFolderDB(HINSTANCE hResource, HWND hOwner, LPCTSTR lpszStart, CString& strResult) {
    strResult.Empty();
    // Looking for the template first reports a missing dialog as -1 before any window is made.
    if (!hResource || !::FindResourceA(hResource, MAKEINTRESOURCEA(IDD_BROWSE_FOLDER), (LPCSTR)RT_DIALOG)) return -1;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    m_state->start = lpszStart ? lpszStart : "";
    // SelectStart splits at backslashes only, so forward slashes are turned into them here.
    for (char& c : m_state->start)
        if (c == '/') c = '\\';
    m_state->result.clear();
    const INT_PTR answer =
        ::DialogBoxParamA(hResource, MAKEINTRESOURCEA(IDD_BROWSE_FOLDER), hOwner, BrowseProc, (LPARAM)m_state);
    // DialogBoxParamA gives -1 when it fails to create the dialog; other answers than IDOK count
    // as a cancel, and strResult stays empty.
    if (answer != IDOK) return answer == -1 ? -1 : IDCANCEL;
    strResult = m_state->result.c_str();
    return IDOK;
}
