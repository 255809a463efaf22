/*
 * Holds the disc layout tree together with side tables keyed by node address: the COM object of an
 * item, its ANSI texts and its disc path. A request for an object or an item record goes through
 * these tables, and entries are made when first asked for. The addresses are only good while the
 * nodes live, so a subtree passes through dropSubtree before its nodes are freed. The record and
 * label functions take no lock themselves and count on the caller to hold it.
 */
#include "LayoutDocument.h"

#include <discfs/Errors.h>
#include <discfs/ImageWriter.h>

#include <new>

#include "LayoutFolder.h"

namespace txengine {

// The length that comes back includes the terminating null: "abc" gives 4, so the string is made 3
// long and the second call writes its null over the string's own terminator. Null, empty or
// unconvertible text gives an empty string.
std::wstring toWide(const char* text) {
    if (!text || !*text) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
    return w;
}

// Characters that the ANSI code page lacks are replaced, so the result may not convert back to the
// same name.
std::string toAnsi(const std::wstring& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string a(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &a[0], n, nullptr, nullptr);
    return a;
}

// Codes without a case, success included, pass through unchanged, so any discfs result can be
// wrapped in this.
HRESULT engineResult(HRESULT hr) {
    switch (hr) {
    case discfs::kErrFileTooLarge: return ENGINE_E_FILE_TOO_LARGE;
    case discfs::kErrBadFileSystem: return ENGINE_E_BAD_FILE_SYSTEM;
    case discfs::kErrSourceChanged: return ENGINE_E_SOURCE_CHANGED;
    case discfs::kErrSourceMissing: return ENGINE_E_SOURCE_UNREADABLE;
    case discfs::kErrNotAnImage:
    case discfs::kErrCorruptImage: return ENGINE_E_NOT_AN_IMAGE;
    case discfs::kErrUnsupported: return ENGINE_E_NOT_APPENDABLE;
    case discfs::kErrVolumeTooLarge: return ENGINE_E_DISC_FULL;
    default: return hr;
    }
}

LayoutDocument::LayoutDocument() {}

void LayoutDocument::replace(discfs::Layout layout) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The old tree must still be alive here, since dropSubtree walks its nodes. After the move
    // below they are gone and the table keys would dangle.
    dropSubtree(m_layout.root.get());
    std::wstring label = layout.volumeLabel;
    m_layout = std::move(layout);
    setLabel(label);
}

// The table holds no reference of its own. A new object starts with a count of one, which belongs
// to the caller, while a known object gets an extra reference. On E_OUTOFMEMORY *out is left
// untouched, so callers set their pointer to null first. The document must be owned by a
// shared_ptr for shared_from_this to work.
HRESULT LayoutDocument::objectFor(discfs::Node* node, ILayoutFolder** out) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto it = m_objects.find(node);
    if (it != m_objects.end()) {
        it->second->AddRef();
        *out = it->second;
        return S_OK;
    }
    LayoutFolder* obj = new (std::nothrow) LayoutFolder(shared_from_this(), node);
    if (!obj) return E_OUTOFMEMORY;
    m_objects[node] = obj;
    *out = obj;
    return S_OK;
}

void LayoutDocument::forget(discfs::Node* node) { m_objects.erase(node); }

void LayoutDocument::dropSubtree(discfs::Node* node) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // An explicit stack instead of recursion, so deep trees do not use up the call stack.
    std::vector<discfs::Node*> pending{node};
    while (!pending.empty()) {
        discfs::Node* n = pending.back();
        pending.pop_back();
        auto it = m_objects.find(n);
        if (it != m_objects.end()) {
            // Callers may keep the object after its item goes. With a null node its methods fail
            // cleanly, and its last Release leaves the table alone, where a new node may by then
            // have the same address.
            it->second->detach();
            m_objects.erase(it);
        }
        m_texts.erase(n);
        m_discPaths.erase(n);
        for (size_t i = 0; i < n->childCount(); ++i) pending.push_back(n->child(i));
    }
}

// Refills the texts on each call, so a rename shows in the next record.
LayoutDocument::Texts& LayoutDocument::textsOf(discfs::Node* node) {
    Texts& t = m_texts[node];
    t.nameA = toAnsi(node->name());
    const std::wstring& src = node->sourcePath;
    size_t slash = src.find_last_of(L"\\/");
    t.srcFileA = toAnsi(slash == std::wstring::npos ? src : src.substr(slash + 1));
    t.srcFolder = nullptr;
    // For C:\data\a.txt the last separator is at 7, which gives folder C:\data and file a.txt. A
    // path without a separator has no folder text.
    if (slash != std::wstring::npos && slash > 0) {
        std::wstring folder = src.substr(0, slash);
        auto found = m_folders.find(folder);
        if (found == m_folders.end()) {
            std::string ansi = toAnsi(folder);
            found = m_folders.emplace(std::move(folder), std::move(ansi)).first;
        }
        // Elements of an unordered_map keep their address when it grows, so this pointer stays
        // good while entries are only added.
        t.srcFolder = &*found;
    }
    return t;
}

namespace {

// A file of an earlier session; an empty one has no extent to show it.
bool lyingOnDisc(const discfs::Node* node) { return node->onDisc || !node->prior.empty(); }

}  // namespace

void LayoutDocument::fillInfo(discfs::Node* node, LAYOUT_ITEM_INFO* info) {
    Texts& t = textsOf(node);
    ZeroMemory(info, sizeof *info);
    info->dwKind = node->isFolder() ? LAYOUT_KIND_FOLDER : LAYOUT_KIND_FILE;
    info->pszName = t.nameA.c_str();
    info->pwszName = node->name().c_str();
    if (!node->sourcePath.empty()) {
        const std::wstring& src = node->sourcePath;
        size_t slash = src.find_last_of(L"\\/");
        info->pszSourceFile = t.srcFileA.c_str();
        // Points into the node's own path, so it lasts only as long as sourcePath is unchanged.
        info->pwszSourceFile = src.c_str() + (slash == std::wstring::npos ? 0 : slash + 1);
        if (t.srcFolder) {
            info->pszSourceFolder = t.srcFolder->second.c_str();
            info->pwszSourceFolder = t.srcFolder->first.c_str();
        }
    }
    info->dwOrigin = lyingOnDisc(node) ? 1 : 0;
    info->qwSize = node->isFolder() ? 0 : node->size;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)node->time;
    ft.dwHighDateTime = (DWORD)(node->time >> 32);
    SYSTEMTIME st;
    // A time of 0 means none is known, and the date fields stay zero. The fields are in UTC, as no
    // local conversion is made.
    if (node->time && FileTimeToSystemTime(&ft, &st)) {
        info->wYear = st.wYear;
        info->wMonth = st.wMonth;
        info->wDay = st.wDay;
        info->wHour = st.wHour;
        info->wMinute = st.wMinute;
        info->wSecond = st.wSecond;
    }
}

void LayoutDocument::fillInfoEx(discfs::Node* node, LAYOUT_ITEM_INFO_EX* info) {
    ZeroMemory(info, sizeof *info);
    fillInfo(node, &info->info);
    // Other items keep a null path and zero flags.
    if (!lyingOnDisc(node)) return;
    // The item's path on the disc, from the root.
    DiscPath& t = m_discPaths[node];
    t.alt.clear();
    // Built from the item upwards using current names: a.txt first, then DOCS\a.txt. The root has
    // no parent and adds nothing.
    for (discfs::Node* n = node; n && n->parent(); n = n->parent())
        t.alt = n->name() + (t.alt.empty() ? L"" : L"\\") + t.alt;
    t.altA = toAnsi(t.alt);
    info->pszAltName = t.altA.c_str();
    info->pwszAltName = t.alt.c_str();
    info->dwFlags = 1;
}

// The wide and ANSI labels change together; pointers from labelA and labelW should not be kept
// across this call.
void LayoutDocument::setLabel(const std::wstring& label) {
    m_layout.volumeLabel = label;
    m_labelA = toAnsi(label);
}

discfs::Layout LayoutDocument::snapshot() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    discfs::Layout copy;
    copy.root = m_layout.root->clone();
    copy.volumeLabel = m_layout.volumeLabel;
    // The file system comes from the image object's flags, not from the layout's own field, which
    // sessionBlocks may have set to something else.
    copy.fileSystem = flags & ENGINE_FS_CODE_MASK;
    copy.time = m_layout.time;
    return copy;
}

HRESULT LayoutDocument::sessionBlocks(uint32_t startLba, DWORD fileSystem, uint64_t* blocks) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The choice stays in the held layout after the calculation.
    m_layout.fileSystem = fileSystem & ENGINE_FS_CODE_MASK;
    discfs::WriteOptions options;
    options.startLba = startLba;
    return engineResult(discfs::ComputeSessionBlocks(m_layout, options, blocks));
}

}  // namespace txengine
