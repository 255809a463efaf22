/*
 * Implements the COM object through which callers browse and edit one layout item, and the import
 * and extraction of disk files. Methods that touch the tree take the document's lock first, then
 * check that the item is still in the layout, and mostly reach a child by its index. Records and
 * child objects come from the document, which keeps one object per item. Nodes about to be
 * destroyed are first dropped from the document, while moved nodes keep their objects.
 */
#include "LayoutFolder.h"
#include "LayoutNameLimit.h"

#include <discfs/DiscNames.h>
#include <discfs/ImageReader.h>

#include <algorithm>
#include <new>

namespace txengine {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

FILETIME nowFileTime() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return ft;
}

// The cast comes before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t toTime(const FILETIME& ft) { return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime; }

// A name one folder entry can carry on every file system the engine writes.
bool validName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L".." || !LayoutNameFits(name)) return false;
    for (wchar_t c : name)
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c)) return false;
    return true;
}

// The wide name wins when it has text. If both are missing the result is empty, which AddFolder
// refuses and AddFile takes as a wish for the source's own name.
std::wstring pickName(const char* name, const wchar_t* wideName) {
    if (wideName && *wideName) return wideName;
    return toWide(name);
}

// Adds the files and folders under a disk folder to a layout folder.
HRESULT addDiskTree(discfs::Node* into, const std::wstring& path) {
    // Records paths, sizes and times but reads no file data. A failure leaves what was added so
    // far in the tree, for the caller to remove.
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return ENGINE_E_SOURCE_UNREADABLE;
    HRESULT hr = S_OK;
    std::vector<std::pair<discfs::Node*, std::wstring>> folders;
    do {
        std::wstring name = fd.cFileName;
        // In a do-while loop, continue goes to the condition, so the next entry is still fetched.
        if (name == L"." || name == L"..") continue;
        std::wstring full = path + L"\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            discfs::Node* folder = into->addFolder(name);
            if (!folder) hr = ENGINE_E_NAME_REFUSED;
            else {
                folder->time = toTime(fd.ftLastWriteTime);
                folders.emplace_back(folder, full);
            }
        } else {
            // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
            discfs::Node* file = into->addFile(name, ((uint64_t)fd.nFileSizeHigh << 32) | fd.nFileSizeLow);
            if (!file) hr = ENGINE_E_NAME_REFUSED;
            else {
                file->sourcePath = full;
                file->time = toTime(fd.ftLastWriteTime);
            }
        }
    } while (SUCCEEDED(hr) && FindNextFileW(h, &fd));
    FindClose(h);
    // Subfolders wait until the search handle is closed, so only one handle is open at a time
    // however deep the tree is.
    for (size_t i = 0; SUCCEEDED(hr) && i < folders.size(); ++i) hr = addDiskTree(folders[i].first, folders[i].second);
    return hr;
}

// True when the item or anything below it lies on a disc already.
bool holdsDiscData(const discfs::Node* node) {
    // The search stops at the first hit. copyInto uses it to keep such data from leaving its
    // layout.
    if (node->onDisc || !node->prior.empty()) return true;
    for (size_t i = 0; i < node->childCount(); ++i)
        if (holdsDiscData(node->child(i))) return true;
    return false;
}

}  // namespace

// The source is checked before the tree is touched, so a failure here adds no node. *hr is set on
// every path.
discfs::Node* addDiskFile(discfs::Node* folder, const std::wstring& source, std::wstring name, HRESULT* hr) {
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (source.empty() || !GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &fa) ||
        (fa.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *hr = ENGINE_E_SOURCE_UNREADABLE;
        return nullptr;
    }
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole source is
    // the name.
    if (name.empty()) name = source.substr(source.find_last_of(L"\\/") + 1);
    discfs::Node* file = validName(name) ? folder->addFile(name, ((uint64_t)fa.nFileSizeHigh << 32) | fa.nFileSizeLow)
                                         : nullptr;
    if (!file) {
        *hr = ENGINE_E_NAME_REFUSED;
        return nullptr;
    }
    file->sourcePath = source;
    file->time = toTime(fa.ftLastWriteTime);
    *hr = S_OK;
    return file;
}

LayoutFolder::LayoutFolder(std::shared_ptr<LayoutDocument> doc, discfs::Node* node)
    : m_doc(std::move(doc)), m_node(node) {}

HRESULT STDMETHODCALLTYPE LayoutFolder::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through ILayoutFolder because both interface bases bring their own. COM
    // compares objects by that pointer, so it must be the same each time.
    if (answerInterface<ILayoutFolder>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<ILayoutFolder>(riid, IID_ILayoutFolder, this, ppv) ||
        answerInterface<ILayoutAccess>(riid, IID_ILayoutAccess, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE LayoutFolder::AddRef() { return (ULONG)InterlockedIncrement(&m_refs); }

ULONG STDMETHODCALLTYPE LayoutFolder::Release() {
    // Under the document's lock, so that the document never hands out an
    // object whose last reference is going.
    std::shared_ptr<LayoutDocument> doc = m_doc;
    LONG n;
    {
        // The local doc keeps the mutex alive until it is unlocked, even if another thread lets go
        // of this object right afterwards.
        Hold hold(doc->lock());
        n = InterlockedDecrement(&m_refs);
        // A detached object has no node, and dropSubtree has already taken out its entry.
        if (n == 0 && m_node) doc->forget(m_node);
    }
    // Tests the local count, because once the lock is released the object may be gone if
    // references remained.
    if (n == 0) delete this;
    return (ULONG)n;
}

// Asks for the private interface, which an object of another kind does not answer. The result
// carries no reference: it lives only as long as the caller's own reference to obj.
LayoutFolder* LayoutFolder::from(IUnknown* obj) {
    if (!obj) return nullptr;
    ILayoutAccess* access = nullptr;
    if (FAILED(obj->QueryInterface(IID_ILayoutAccess, (void**)&access)) || !access) return nullptr;
    LayoutFolder* item = access->item();
    access->Release();
    return item;
}

// Needs the document's lock. E_FAIL means this item has left the layout and E_INVALIDARG an index
// outside 0 to count - 1.
discfs::Node* LayoutFolder::childAt(int index, HRESULT* hr) const {
    if (!m_node) {
        *hr = E_FAIL;
        return nullptr;
    }
    if (index < 0 || (size_t)index >= m_node->childCount()) {
        *hr = E_INVALIDARG;
        return nullptr;
    }
    *hr = S_OK;
    return m_node->child((size_t)index);
}

HRESULT STDMETHODCALLTYPE LayoutFolder::GetCount(int* count) {
    Hold hold(m_doc->lock());
    if (!count) return E_POINTER;
    *count = 0;
    // An item that has left the layout is an error, not an empty folder.
    if (!m_node) return E_FAIL;
    *count = (int)m_node->childCount();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::GetItemInfo(int index, LAYOUT_ITEM_INFO* info) {
    Hold hold(m_doc->lock());
    if (!info) return E_POINTER;
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    // The texts in the record still belong to the document, so callers must not free them. On
    // failure the record is left as it was.
    if (child) m_doc->fillInfo(child, info);
    return hr;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::GetItemInfoEx(int index, LAYOUT_ITEM_INFO_EX* info) {
    Hold hold(m_doc->lock());
    if (!info) return E_POINTER;
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    if (child) m_doc->fillInfoEx(child, info);
    return hr;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::RemoveChild(int index) {
    Hold hold(m_doc->lock());
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    if (!child) return hr;
    // Must come before removeChild, which ends the nodes that this walks.
    m_doc->dropSubtree(child);
    return m_node->removeChild((size_t)index) ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::GetItem(int index, IUnknown** item) {
    Hold hold(m_doc->lock());
    if (!item) return E_POINTER;
    *item = nullptr;
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    if (!child) return hr;
    // objectFor does not write the pointer when memory runs out, so it has to start as null.
    ILayoutFolder* obj = nullptr;
    hr = m_doc->objectFor(child, &obj);
    *item = obj;
    return hr;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::GetParent(IUnknown** parent) {
    Hold hold(m_doc->lock());
    if (parent) *parent = nullptr;
    if (!m_node) return E_FAIL;
    // The root answers S_FALSE with a null parent. A caller may pass no pointer just to ask
    // whether there is a parent.
    if (!m_node->parent()) return S_FALSE;
    if (!parent) return S_OK;
    ILayoutFolder* obj = nullptr;
    HRESULT hr = m_doc->objectFor(m_node->parent(), &obj);
    *parent = obj;
    return hr;
}

// S_OK means a new folder and S_FALSE that the name was already there. If that item is a file,
// *folder stays null although the call succeeds, so callers must check the pointer.
HRESULT STDMETHODCALLTYPE LayoutFolder::AddFolder(const char* name, const wchar_t* wideName, int* newIndex,
                                                  LAYOUT_ITEM_INFO* info, IUnknown** folder) {
    Hold hold(m_doc->lock());
    if (folder) *folder = nullptr;
    if (newIndex) *newIndex = -1;
    if (!m_node || !m_node->isFolder()) return E_FAIL;
    std::wstring n = pickName(name, wideName);
    if (!validName(n)) return ENGINE_E_NAME_REFUSED;
    HRESULT made = S_OK;
    discfs::Node* item = m_node->findChild(n);
    if (item) {
        // An item of that name is there: a folder is handed back to be
        // used, a file only described.
        made = S_FALSE;
        // findChild gives only the node, so its index is looked up by comparing addresses.
        if (newIndex)
            for (size_t i = 0; i < m_node->childCount(); ++i)
                if (m_node->child(i) == item) *newIndex = (int)i;
    } else {
        item = m_node->addFolder(n);
        if (!item) return ENGINE_E_NAME_REFUSED;
        item->time = toTime(nowFileTime());
        // New children go to the end, so the last index is the new one.
        if (newIndex) *newIndex = (int)m_node->childCount() - 1;
    }
    if (info) m_doc->fillInfo(item, info);
    if (!folder || !item->isFolder()) return made;
    ILayoutFolder* obj = nullptr;
    HRESULT hr = m_doc->objectFor(item, &obj);
    *folder = obj;
    // An error in making the object replaces the result; otherwise the S_FALSE of an existing item
    // is kept.
    return FAILED(hr) ? hr : made;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::GetRootFolder(IUnknown** root) {
    Hold hold(m_doc->lock());
    if (!root) return E_POINTER;
    *root = nullptr;
    if (!m_node) return E_FAIL;
    // Called on the root itself, this hands back the root, where GetParent would give S_FALSE.
    discfs::Node* top = m_node;
    while (top->parent()) top = top->parent();
    ILayoutFolder* obj = nullptr;
    HRESULT hr = m_doc->objectFor(top, &obj);
    *root = obj;
    return hr;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::AddFile(const char* sourcePath, const char* name, const wchar_t* wideName,
                                                int* newIndex, LAYOUT_ITEM_INFO* info) {
    Hold hold(m_doc->lock());
    if (newIndex) *newIndex = -1;
    if (!m_node || !m_node->isFolder()) return E_FAIL;
    HRESULT hr;
    // Unlike AddFolder, this has no result for a name already there: when addFile gives no node,
    // the call fails with ENGINE_E_NAME_REFUSED.
    discfs::Node* file = addDiskFile(m_node, toWide(sourcePath), pickName(name, wideName), &hr);
    if (!file) return hr;
    if (newIndex) *newIndex = (int)m_node->childCount() - 1;
    if (info) m_doc->fillInfo(file, info);
    return S_OK;
}

// The six unnamed numbers are ignored, and the whole tree under path is added.
HRESULT STDMETHODCALLTYPE LayoutFolder::AddDiskFolder(const char* path, int, int, int, int, int, int) {
    Hold hold(m_doc->lock());
    if (!m_node || !m_node->isFolder()) return E_FAIL;
    std::wstring disk = toWide(path);
    while (!disk.empty() && (disk.back() == L'\\' || disk.back() == L'/')) disk.pop_back();
    DWORD attributes = GetFileAttributesW(disk.c_str());
    if (disk.empty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ENGINE_E_SOURCE_UNREADABLE;
    std::wstring name = disk.substr(disk.find_last_of(L"\\/") + 1);
    discfs::Node* folder = validName(name) ? m_node->addFolder(name) : nullptr;
    if (!folder) return ENGINE_E_NAME_REFUSED;
    // The top folder gets the current time, while the folders below it keep their times from the
    // disk.
    folder->time = toTime(nowFileTime());
    HRESULT hr = addDiskTree(folder, disk);
    if (FAILED(hr)) {
        // All or nothing: a folder that could not be read whole goes again.
        m_doc->dropSubtree(folder);
        // The folder was added last and the lock has been held since, so it is still the last
        // child.
        m_node->removeChild(m_node->childCount() - 1);
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::RenameChild(int index, const char* name, const wchar_t* wideName) {
    Hold hold(m_doc->lock());
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    if (!child) return hr;
    std::wstring n = pickName(name, wideName);
    // The node stays the same, so its object goes on working. The ANSI name follows at the next
    // record.
    if (!validName(n) || !child->rename(n)) return ENGINE_E_NAME_REFUSED;
    return S_OK;
}

HRESULT LayoutFolder::copyInto(int index, IUnknown* target, bool move) {
    LayoutFolder* to = from(target);
    if (!to) return E_INVALIDARG;
    // A copy may go into another layout (a recorder-bound image taking a
    // detached one); both are locked at once, so that copies the other way
    // round cannot deadlock.
    const bool across = to->m_doc != m_doc;
    // Both start unlocked. Within one layout they name the same mutex, so only mine is then
    // locked.
    std::unique_lock<std::recursive_mutex> mine(m_doc->lock(), std::defer_lock);
    std::unique_lock<std::recursive_mutex> theirs(to->m_doc->lock(), std::defer_lock);
    if (across)
        std::lock(mine, theirs);
    else
        mine.lock();
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    if (!child) return hr;
    if (!to->m_node || !to->m_node->isFolder()) return E_INVALIDARG;
    // An item keeps its object only within its layout, and data of an
    // earlier session lies on its own layout's disc.
    if (across && (move || holdsDiscData(child))) return E_INVALIDARG;
    // Walks from the target up to the root. Moving A into A\B meets B, then A, and is refused;
    // otherwise A would be cut off from the tree and hung below itself.
    for (discfs::Node* n = to->m_node; n; n = n->parent())
        if (n == child) return move ? ENGINE_E_INSIDE_ITSELF : ENGINE_E_COPY_INSIDE_ITSELF;
    // Must come before the name check, which would find the item itself and refuse. A copy into
    // its own folder does get refused that way.
    if (move && to->m_node == m_node) return S_OK;
    // Checked before the item is taken out: a refusal after takeChild would destroy the node while
    // the document still has entries for it.
    if (to->m_node->findChild(child->name())) return ENGINE_E_NAME_REFUSED;
    // A moved item keeps its node, so its objects go on working.
    std::unique_ptr<discfs::Node> node = move ? m_node->takeChild((size_t)index) : child->clone();
    if (!node) return E_OUTOFMEMORY;
    return to->m_node->addNode(node) ? S_OK : ENGINE_E_NAME_REFUSED;
}

HRESULT STDMETHODCALLTYPE LayoutFolder::MoveChild(int index, IUnknown* target) { return copyInto(index, target, true); }

HRESULT STDMETHODCALLTYPE LayoutFolder::CopyChild(int index, IUnknown* target) {
    return copyInto(index, target, false);
}

// Takes the data from one of three places: the source file on disk, the content callback, or the
// extents on the disc. An existing target file is overwritten. The document stays locked for the
// whole copy.
HRESULT STDMETHODCALLTYPE LayoutFolder::ExtractChild(int index, const char* folder, const char* fileName) {
    Hold hold(m_doc->lock());
    HRESULT hr;
    discfs::Node* child = childAt(index, &hr);
    if (!child) return hr;
    if (child->isFolder() || !folder || !fileName || !*fileName) return E_INVALIDARG;
    // The file goes into the folder and nowhere else: one plain name, and a
    // path that still lies inside the folder once made full.
    const std::wstring name = toWide(fileName), target = toWide(folder);
    std::wstring path = target;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += name;
    if (!discfs::IsSafeName(name) || !discfs::PathIsInside(target, path)) return ENGINE_E_NAME_REFUSED;
    if (!child->sourcePath.empty())
        return CopyFileW(child->sourcePath.c_str(), path.c_str(), FALSE) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
    // Generated content or data of an earlier session on the disc.
    discfs::FileBlockSource disc;
    // Opened before the target is created, so a missing disc source leaves an existing file alone.
    if (!child->prior.empty() && FAILED(hr = disc.open(m_doc->priorSource))) return hr;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    std::vector<char> buffer(1 << 16);
    uint64_t done = 0;
    size_t extent = 0;
    uint64_t extentDone = 0;
    // With extents of 4096 and 100 bytes, the first round wants 4196 and is cut to 4096; the
    // second steps to the next extent and reads 100. An empty item skips the loop and leaves an
    // empty file.
    while (SUCCEEDED(hr) && done < child->size) {
        DWORD len = (DWORD)std::min<uint64_t>(buffer.size(), child->size - done);
        if (child->content) {
            if (!child->content(done, buffer.data(), len)) hr = ENGINE_E_SOURCE_UNREADABLE;
        } else {
            while (extent < child->prior.size() && extentDone >= child->prior[extent].length) ++extent, extentDone = 0;
            // The extents ended before the item's size was reached.
            if (extent >= child->prior.size()) hr = ENGINE_E_SOURCE_UNREADABLE;
            else {
                // One read never crosses an extent, as the next may lie elsewhere. The shortened
                // length also counts for the write and for done.
                len = (DWORD)std::min<uint64_t>(len, child->prior[extent].length - extentDone);
                // Extents start at 2048-byte sectors: lba 20 begins at byte 40960. The cast keeps
                // large addresses from overflowing 32 bits.
                hr = disc.readAt((uint64_t)child->prior[extent].lba * 2048 + extentDone, len, buffer.data());
                extentDone += len;
            }
        }
        DWORD written = 0;
        if (SUCCEEDED(hr) && (!WriteFile(out, buffer.data(), len, &written, nullptr) || written != len))
            hr = HRESULT_FROM_WIN32(GetLastError());
        done += len;
    }
    CloseHandle(out);
    // Only after CloseHandle, since the file was opened without sharing and could not be deleted
    // while open. No partial file stays behind.
    if (FAILED(hr)) DeleteFileW(path.c_str());
    return hr;
}

}  // namespace txengine
