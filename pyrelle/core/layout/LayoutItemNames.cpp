/*
 * Turns layout item records into ANSI texts and walks the layout tree by index, identity and name.
 * ItemText picks the field for a text kind, and CopyCut or ToString hands the result out under its
 * length limit. Upward walks go through ParentOf, downward ones through GetCount, GetItemInfo and
 * GetItem, and texts are compared in SameText without regard to case. No state is kept between
 * calls. A walk releases the references it takes on its way, and an item it hands back carries one
 * for the caller.
 */
#include "LayoutItemNames.h"

#include <mbstring.h>

#include <deque>
#include <string>

namespace {

// Counts the terminator, so a CString result holds at most 4089 bytes.
const int kStringBuffer = 4090;

std::string Narrow(const wchar_t* text) { return static_cast<LPCTSTR>(gfnLayoutTextToAnsi(text)); }

// The wide name wins unless ansiOnly is set; an absent or empty wide name falls back to the ANSI
// one, and a NULL there gives an empty text.
std::string NameText(const char* ansi, const wchar_t* wide, BOOL ansiOnly) {
    if (ansiOnly || !wide || !*wide) return ansi ? ansi : "";
    return Narrow(wide);
}

// The file field alone decides which pair is used, so folder and file come from the same width. A
// wide file without a wide folder is returned bare, even when an ANSI folder is present. A folder
// without a file gives an empty text.
std::string SourceText(const LAYOUT_ITEM_INFO* info, BOOL ansiOnly) {
    if (ansiOnly || !info->pwszSourceFile || !*info->pwszSourceFile) {
        if (!info->pszSourceFile) return std::string();
        if (info->pszSourceFolder) return std::string(info->pszSourceFolder) + "\\" + info->pszSourceFile;
        return info->pszSourceFile;
    }
    if (info->pwszSourceFolder && *info->pwszSourceFolder)
        return Narrow(info->pwszSourceFolder) + "\\" + Narrow(info->pwszSourceFile);
    return Narrow(info->pwszSourceFile);
}

std::string ItemText(const LAYOUT_ITEM_INFO* info, const LAYOUT_ITEM_INFO_EX* ex, BOOL ansiOnly, int kind) {
    if (!info) return std::string();
    switch (kind) {
    case LAYOUT_TEXT_NAME: return NameText(info->pszName, info->pwszName, ansiOnly);
    case LAYOUT_TEXT_SOURCE: return SourceText(info, ansiOnly);
    case LAYOUT_TEXT_ALT_NAME: return ex ? NameText(ex->pszAltName, ex->pwszAltName, ansiOnly) : std::string();
    default: return std::string();
    }
}

// lstrcpynA counts the terminator in maxLength, so "README" with a maxLength of 5 becomes "READ".
void CopyCut(const std::string& value, char* text, int maxLength) {
    if (!text || maxLength < 1) return;
    lstrcpynA(text, value.c_str(), maxLength);
}

// An exception while assigning the text ends here and does not reach the caller.
void ToString(const std::string& value, CString* text) {
    if (!text) return;
    try {
        // Kept to the length the item texts have always had.
        *text = value.size() < (size_t)kStringBuffer ? value.c_str() : value.substr(0, kStringBuffer - 1).c_str();
    } catch (...) {
    }
}

ILayoutFolder* AsFolder(IUnknown* item) { return gfnQueryLayoutFolder(item); }

// The identity of a COM object: its IUnknown pointer.
IUnknown* Identity(IUnknown* item) {
    IUnknown* unknown = nullptr;
    // The reference is dropped before returning, so the result serves for comparison only and must
    // not be called through or released. It stays meaningful while the caller holds the item.
    if (!item || FAILED(item->QueryInterface(IID_IUnknown, (void**)&unknown))) return nullptr;
    unknown->Release();
    return unknown;
}

BOOL SameText(const std::string& a, const char* b) {
    return _mbsicmp((const unsigned char*)a.c_str(), (const unsigned char*)b) == 0;
}

// The parent of an item: S_OK with it, S_FALSE at the root, a failure.
HRESULT ParentOf(IUnknown* item, IUnknown** parent) {
    *parent = nullptr;
    // File items answer ILayoutFolder too, so this works for files as well as folders.
    ILayoutFolder* folder = AsFolder(item);
    if (!folder) return E_NOINTERFACE;
    HRESULT hr = folder->GetParent(parent);
    folder->Release();
    // Callers release the parent just on S_OK, so a pointer that came with any other result is
    // released here.
    if (hr != S_OK && *parent) {
        (*parent)->Release();
        *parent = nullptr;
    }
    // A success without a parent is treated as the root, which lets callers use the pointer after
    // S_OK without a NULL check.
    if (hr == S_OK && !*parent) hr = S_FALSE;
    return hr;
}

}  // namespace

ILayoutFolder* gfnQueryLayoutFolder(IUnknown* item) {
    ILayoutFolder* folder = nullptr;
    if (!item || FAILED(item->QueryInterface(IID_ILayoutFolder, (void**)&folder))) return nullptr;
    return folder;
}

CString gfnLayoutTextToAnsi(const wchar_t* text) {
    CString out;
    if (!text || !*text) return out;
    // With a length of -1 the count includes the terminator: 0 means the conversion failed and 1
    // means there was no text, so both give an empty string.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return out;
    char* buffer = out.GetBuffer(n);
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, n, nullptr, nullptr);
    out.ReleaseBuffer();
    return out;
}

void gfnGetItemInfoText(const LAYOUT_ITEM_INFO* info, char* text, int maxLength, BOOL ansiOnly, int kind) {
    CopyCut(kind == LAYOUT_TEXT_ALT_NAME ? std::string() : ItemText(info, nullptr, ansiOnly, kind), text, maxLength);
}

void gfnGetItemInfoString(const LAYOUT_ITEM_INFO* info, CString* text, BOOL ansiOnly, int kind) {
    ToString(kind == LAYOUT_TEXT_ALT_NAME ? std::string() : ItemText(info, nullptr, ansiOnly, kind), text);
}

void gfnGetItemInfoTextEx(const LAYOUT_ITEM_INFO_EX* info, char* text, int maxLength, BOOL ansiOnly, int kind) {
    // A NULL record is passed on as NULL, which ItemText answers with an empty text, instead of
    // taking the address of a member inside it.
    CopyCut(ItemText(info ? &info->info : nullptr, info, ansiOnly, kind), text, maxLength);
}

void gfnGetItemInfoStringEx(const LAYOUT_ITEM_INFO_EX* info, CString* text, BOOL ansiOnly, int kind) {
    ToString(ItemText(info ? &info->info : nullptr, info, ansiOnly, kind), text);
}

// ANSI fields count as soon as their pointer is set, while wide fields must also hold text.
// Non-zero flags are enough by themselves; the item's name is not looked at.
BOOL gfnItemInfoHasSource(const LAYOUT_ITEM_INFO_EX* info) {
    if (!info) return FALSE;
    const LAYOUT_ITEM_INFO& i = info->info;
    return info->dwFlags != 0 || i.pszSourceFile || i.pszSourceFolder || info->pszAltName ||
           (i.pwszSourceFile && *i.pwszSourceFile) || (i.pwszSourceFolder && *i.pwszSourceFolder) ||
           (info->pwszAltName && *info->pwszAltName);
}

// The parent is handed out even when the item is not found among its children, so a caller must
// release *parent whenever it is set, also on -1.
int gfnGetLayoutItemIndex(IUnknown* item, IUnknown** parent) {
    if (parent) *parent = nullptr;
    if (!item) return -1;
    IUnknown* up = nullptr;
    if (ParentOf(item, &up) != S_OK) return -1;
    int found = -1;
    ILayoutFolder* folder = AsFolder(up);
    int count = 0;
    if (folder && SUCCEEDED(folder->GetCount(&count))) {
        // Children are matched by COM identity, because two interface pointers to one object may
        // differ. A child that cannot be fetched is skipped but still takes up its index.
        IUnknown* self = Identity(item);
        for (int i = 0; i < count && found < 0; ++i) {
            IUnknown* child = nullptr;
            if (SUCCEEDED(folder->GetItem(i, &child)) && child) {
                if (Identity(child) == self) found = i;
                child->Release();
            }
        }
    }
    if (folder) folder->Release();
    if (parent) {
        *parent = up;
    } else {
        up->Release();
    }
    return found;
}

BOOL gfnFindLayoutChild(IUnknown* unknown, const char* name, BOOL ansiOnly, int* index) {
    if (index) *index = -1;
    if (!unknown || !name || !index) return FALSE;
    ILayoutFolder* folder = AsFolder(unknown);
    if (!folder) return FALSE;
    int count = 0;
    BOOL found = FALSE;
    if (SUCCEEDED(folder->GetCount(&count))) {
        for (int i = 0; i < count && !found; ++i) {
            LAYOUT_ITEM_INFO info = {};
            // A child with an unreadable record is passed over, and the search goes on with the
            // next index.
            if (FAILED(folder->GetItemInfo(i, &info))) continue;
            if (SameText(ItemText(&info, nullptr, ansiOnly, LAYOUT_TEXT_NAME), name)) {
                *index = i;
                found = TRUE;
            }
        }
    }
    folder->Release();
    return found;
}

char* gfnFindFileNamePart(const char* path) {
    if (!path) return nullptr;
    // The multi-byte search does not mistake a trail byte of 0x5C for a backslash, as a plain byte
    // search could in a double-byte code page. The result points into the caller's string.
    const unsigned char* slash = _mbsrchr((const unsigned char*)path, '\\');
    return slash ? (char*)slash + 1 : nullptr;
}

BOOL gfnGetLayoutItemPath(IUnknown* item, CString* path, BOOL ansiOnly) {
    if (path) path->Empty();
    if (!item || !path) return FALSE;
    IUnknown* up = nullptr;
    const HRESULT hr = ParentOf(item, &up);
    if (FAILED(hr)) return FALSE;
    // The root has no name to add: it succeeds with the path left empty.
    if (hr == S_FALSE) return TRUE;
    up->Release();

    // The path grows from the item upwards. For B in folder A it goes from "\" to "\B\" to
    // "\A\B\", and the leading backslash is cut off at the end.
    std::string result = "\\";
    IUnknown* current = item;
    current->AddRef();
    BOOL ok = TRUE;
    for (;;) {
        IUnknown* parent = nullptr;
        // The parent's reference returned here becomes the one held in current for the next round,
        // so one reference is held at a time. Reaching the root gives -1 and ends the loop.
        const int index = gfnGetLayoutItemIndex(current, &parent);
        current->Release();
        current = nullptr;
        if (index < 0) {
            if (parent) parent->Release();
            break;
        }
        ILayoutFolder* folder = AsFolder(parent);
        LAYOUT_ITEM_INFO info = {};
        if (!folder || FAILED(folder->GetItemInfo(index, &info))) {
            if (folder) folder->Release();
            parent->Release();
            ok = FALSE;
            break;
        }
        const std::string name = ItemText(&info, nullptr, ansiOnly, LAYOUT_TEXT_NAME);
        folder->Release();
        // An unnamed level is left out, which avoids a doubled backslash in the path.
        if (!name.empty()) result = "\\" + name + result;
        current = parent;
    }
    if (!ok) return FALSE;
    const size_t first = result.find_first_not_of('\\');
    ToString(first == std::string::npos ? std::string() : result.substr(first), path);
    return TRUE;
}

// The walk starts at the item's parent, so an item is not its own descendant. A failure on the way
// up also answers FALSE.
BOOL gfnIsLayoutDescendant(IUnknown* item, IUnknown* folder) {
    IUnknown* target = Identity(folder);
    if (!item || !target) return FALSE;
    IUnknown* current = item;
    current->AddRef();
    for (;;) {
        IUnknown* parent = nullptr;
        const HRESULT hr = ParentOf(current, &parent);
        current->Release();
        if (hr != S_OK) return FALSE;
        if (Identity(parent) == target) {
            parent->Release();
            return TRUE;
        }
        current = parent;
    }
}

IUnknown* gfnFindLayoutItem(IUnknown* folder, const char* path, BOOL ansiOnly) {
    if (!folder || !path) return nullptr;
    IUnknown* current = folder;
    current->AddRef();
    const std::string text = path;
    size_t at = 0;
    // "A\B" yields "A" with at moving to 2, then "B" with at moving to 4, past the length of 3.
    // The <= lets an empty path or a trailing backslash run one round with an empty part, which
    // changes nothing.
    while (current && at <= text.size()) {
        size_t end = text.find('\\', at);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        ILayoutFolder* layout = AsFolder(current);
        // The layout pointer now keeps the folder alive. Clearing current marks the part as not
        // found until a child matches, and a part without a match ends the walk with NULL.
        current->Release();
        current = nullptr;
        if (!layout) break;
        int count = 0;
        if (SUCCEEDED(layout->GetCount(&count))) {
            for (int i = 0; i < count && !current; ++i) {
                LAYOUT_ITEM_INFO info = {};
                if (FAILED(layout->GetItemInfo(i, &info))) continue;
                if (!SameText(ItemText(&info, nullptr, ansiOnly, LAYOUT_TEXT_NAME), part.c_str())) continue;
                IUnknown* child = nullptr;
                if (SUCCEEDED(layout->GetItem(i, &child)) && child) current = child;
            }
        }
        layout->Release();
    }
    return current;
}

BOOL gfnLayoutHasSourceFile(IUnknown* root, const char* path) {
    if (!root || !path) return FALSE;
    // Folders wait here for a breadth-first search, each with one reference. After a match the
    // loop still runs until the queue is empty, just to release the rest.
    std::deque<ILayoutFolder*> queue;
    if (ILayoutFolder* first = AsFolder(root)) queue.push_back(first);
    BOOL found = FALSE;
    while (!queue.empty()) {
        ILayoutFolder* folder = queue.front();
        queue.pop_front();
        int count = 0;
        if (!found && SUCCEEDED(folder->GetCount(&count))) {
            for (int i = 0; i < count && !found; ++i) {
                LAYOUT_ITEM_INFO info = {};
                if (FAILED(folder->GetItemInfo(i, &info))) continue;
                if (info.dwKind != LAYOUT_KIND_FILE) continue;
                found = SameText(ItemText(&info, nullptr, FALSE, LAYOUT_TEXT_SOURCE), path);
            }
            // Subfolders are queued in a second pass, so a match among this folder's own files
            // saves fetching them.
            for (int i = 0; i < count && !found; ++i) {
                LAYOUT_ITEM_INFO info = {};
                if (FAILED(folder->GetItemInfo(i, &info)) || info.dwKind == LAYOUT_KIND_FILE) continue;
                IUnknown* child = nullptr;
                if (SUCCEEDED(folder->GetItem(i, &child)) && child) {
                    if (ILayoutFolder* sub = AsFolder(child)) queue.push_back(sub);
                    child->Release();
                }
            }
        }
        folder->Release();
    }
    return found;
}
