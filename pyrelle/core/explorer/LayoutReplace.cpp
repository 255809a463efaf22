/*
 * Swaps a layout folder's child for a new one while keeping the old one until the new one is in.
 * The child is renamed aside, put is called, and the old child is then removed or renamed back. It
 * is tracked by object identity, because put may shift the indexes.
 */
#include "LayoutReplace.h"

#include "LayoutIdentity.h"
#include "LayoutItemNames.h"

#include <cstdio>
#include <string>

namespace {

// The index of the child whose object is `child`.
int IndexOf(ILayoutFolder* folder, IUnknown* child) {
    int count = 0;
    if (FAILED(folder->GetCount(&count))) return -1;
    for (int i = 0; i < count; ++i) {
        IUnknown* item = nullptr;
        if (FAILED(folder->GetItem(i, &item)) || !item) continue;
        const BOOL same = gfnIsSameLayoutItem(item, child);
        item->Release();
        if (same) return i;
    }
    return -1;
}

}  // namespace

HRESULT gfnReplaceLayoutChild(ILayoutFolder* folder, int existing, const std::function<HRESULT()>& put) {
    if (!folder) return E_INVALIDARG;
    LAYOUT_ITEM_INFO info = {};
    HRESULT hr = folder->GetItemInfo(existing, &info);
    if (FAILED(hr)) return hr;
    // Both names are copied before the rename, so the way back does not depend on the pointers in
    // info.
    const std::wstring oldName = info.pwszName ? info.pwszName : std::wstring();
    const CString oldAnsi = info.pszName ? info.pszName : "";
    IUnknown* old = nullptr;
    if (FAILED(folder->GetItem(existing, &old)) || !old) return E_FAIL;
    // A temporary name nobody uses.
    char temp[64];
    int probe = 0;
    for (int n = 0; n < 1000; ++n) {
        // Gives ~REPL000.TMP first; if that is taken, ~REPL001.TMP is tried next.
        sprintf(temp, "~REPL%03d.TMP", n);
        if (!gfnFindLayoutChild(folder, temp, FALSE, &probe)) break;
    }
    hr = folder->RenameChild(existing, temp, nullptr);
    if (FAILED(hr)) {
        old->Release();
        return hr;
    }
    hr = put();
    // The index in existing may be out of date after put, so the held reference is used to find
    // the old child again.
    const int now = IndexOf(folder, old);
    if (SUCCEEDED(hr)) {
        if (now >= 0) folder->RemoveChild(now);
    } else if (now >= 0) {
        folder->RenameChild(now, oldAnsi, oldName.empty() ? nullptr : oldName.c_str());
    }
    old->Release();
    return hr;
}
