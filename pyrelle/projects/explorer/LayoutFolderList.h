#pragma once
// The folders of a layout, breadth first, as the explorer's tree shows them.
// Collecting them asks the engine about every item of the layout, which for
// a large layout takes a while: it may run on a worker thread (the engine's
// objects are free-threaded), leaving the window's thread only the folders
// themselves to put into the tree.

#include <engine/EngineInterfaces.h>

#include <vector>

class CLayoutFolderList {
public:
    struct Entry {
        ILayoutFolder* folder;  // one reference, held by the list
        int parent;             // the parent's entry; -1 for the root
        int index;              // the folder's index among its parent's children
    };

    CLayoutFolderList() {}
    ~CLayoutFolderList() { Clear(); }
    CLayoutFolderList(const CLayoutFolderList&) = delete;
    CLayoutFolderList& operator=(const CLayoutFolderList&) = delete;

    // The root and every folder below it; FALSE when the root is missing.
    BOOL Collect(ILayoutFolder* root);
    void Clear();
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
