/*
 * Flattens a layout's folder tree into one vector that is both the result and the work queue:
 * Collect appends children while it walks the entries, so a parent's index is already known.
 */
#include "LayoutFolderList.h"

#include "LayoutItemNames.h"

BOOL CLayoutFolderList::Collect(ILayoutFolder* root) {
    Clear();
    if (!root) return FALSE;
    root->AddRef();
    m_entries.push_back({root, -1, -1});
    // Breadth first: each folder comes after its parent.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The pointer is copied out because push_back below may reallocate the vector,
        // invalidating references to its entries.
        ILayoutFolder* f = m_entries[i].folder;
        int count = 0;
        if (FAILED(f->GetCount(&count))) count = 0;
        for (int c = 0; c < count; ++c) {
            LAYOUT_ITEM_INFO info = {};
            if (FAILED(f->GetItemInfo(c, &info)) || info.dwKind != LAYOUT_KIND_FOLDER) continue;
            IUnknown* item = NULL;
            if (FAILED(f->GetItem(c, &item)) || !item) continue;
            ILayoutFolder* child = gfnQueryLayoutFolder(item);
            item->Release();
            if (child) m_entries.push_back({child, (int)i, c});
        }
    }
    return TRUE;
}

void CLayoutFolderList::Clear() {
    for (Entry& e : m_entries) e.folder->Release();
    m_entries.clear();
}
