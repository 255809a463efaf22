#pragma once
// A small general tree: every node lives in one list that owns its memory,
// carries a caller's value and links to its parent, siblings and first
// child.  The folder import keeps the folders it found in one.

#include "afx/Afx.h"

struct ITEM_TREE_NODE {
    DWORD_PTR dwData;  // the caller's; never freed by the tree
    ITEM_TREE_NODE* pParent;
    ITEM_TREE_NODE* pPrev;
    ITEM_TREE_NODE* pNext;
    ITEM_TREE_NODE* pFirstChild;
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(ITEM_TREE_NODE) == 20 && offsetof(ITEM_TREE_NODE, pFirstChild) == 16, "ITEM_TREE_NODE");
#endif

class CItemTree {
public:
    CItemTree();
    virtual ~CItemTree();

    // A new zeroed node: the new root without a parent, else placed before
    // `before` among parent's children (last when `before` is not one).
    // NULL when memory runs out or the place is refused.
    ITEM_TREE_NODE* AddItem(ITEM_TREE_NODE* parent, ITEM_TREE_NODE* before);
    // The node becomes the root, the old root its first child.
    ITEM_TREE_NODE* SetRoot(ITEM_TREE_NODE* node);
    ITEM_TREE_NODE* InsertBefore(ITEM_TREE_NODE* parent, ITEM_TREE_NODE* before, ITEM_TREE_NODE* node);
    ITEM_TREE_NODE* AppendChild(ITEM_TREE_NODE* parent, ITEM_TREE_NODE* node);
    // Takes the node (with its children) out of its place; FALSE for NULL
    // and the root.
    BOOL Unlink(ITEM_TREE_NODE* node);
    BOOL RemoveAll();

    ITEM_TREE_NODE* GetRoot() const { return m_pRoot; }
    ITEM_TREE_NODE* GetParent(ITEM_TREE_NODE* node) const { return node ? node->pParent : NULL; }
    ITEM_TREE_NODE* GetFirstChild(ITEM_TREE_NODE* node) const { return node ? node->pFirstChild : NULL; }
    ITEM_TREE_NODE* GetNextSibling(ITEM_TREE_NODE* node) const { return node ? node->pNext : NULL; }
    BOOL SetItemData(ITEM_TREE_NODE* node, DWORD_PTR value);
    DWORD_PTR GetItemData(ITEM_TREE_NODE* node) const { return node ? node->dwData : 0; }

private:
    CItemTree(const CItemTree&) = delete;
    CItemTree& operator=(const CItemTree&) = delete;
    // TRUE when `node` is `place` or lies above it (a link there would make
    // a cycle).
    static BOOL IsAboveOrSame(const ITEM_TREE_NODE* node, const ITEM_TREE_NODE* place);

    CList<ITEM_TREE_NODE> m_nodes;
    ITEM_TREE_NODE* m_pRoot;
};
