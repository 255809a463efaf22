/*
 * Builds and relinks a tree whose nodes all live in one list, so a node that is unlinked or
 * refused a place keeps its memory until RemoveAll. AddItem makes a node and passes it to SetRoot
 * or InsertBefore, and the latter falls back to AppendChild. Placing a node under a parent first
 * rules out a cycle and then unlinks it, so that it never hangs in two places.
 */
#include "ItemTree.h"

CItemTree::CItemTree() : m_nodes(10), m_pRoot(NULL) {}

CItemTree::~CItemTree() { RemoveAll(); }

BOOL CItemTree::IsAboveOrSame(const ITEM_TREE_NODE* node, const ITEM_TREE_NODE* place) {
    for (const ITEM_TREE_NODE* p = place; p; p = p->pParent)
        if (p == node) return TRUE;
    return FALSE;
}

ITEM_TREE_NODE* CItemTree::AddItem(ITEM_TREE_NODE* parent, ITEM_TREE_NODE* before) {
    ITEM_TREE_NODE* node = NULL;
    try {
        const ITEM_TREE_NODE zero = {};
        // The links hold this address for as long as the node lives, which works because CList
        // does not move its elements when others are added.
        node = &m_nodes.GetAt(m_nodes.AddTail(zero));
    } catch (CException* e) {
        e->Delete();
        return NULL;
    } catch (...) {
        return NULL;
    }
    if (!parent) return SetRoot(node);
    return InsertBefore(parent, before, node);
}

ITEM_TREE_NODE* CItemTree::SetRoot(ITEM_TREE_NODE* node) {
    if (!node) return NULL;
    if (m_pRoot && m_pRoot != node) {
        // The node goes above the old root; a node from inside the old
        // tree leaves its place first.
        if (node->pParent || node->pPrev || node->pNext) {
            if (IsAboveOrSame(node, m_pRoot)) return NULL;
            Unlink(node);
        }
        // After the Unlink above the node has no parent, so this refuses only a node that still
        // lies below the old root.
        if (IsAboveOrSame(m_pRoot, node)) return NULL;
        m_pRoot->pParent = node;
        // The old root goes in front of the children the node brings along: a node with child C
        // placed above root R ends up with R, C.
        m_pRoot->pNext = node->pFirstChild;
        if (node->pFirstChild) node->pFirstChild->pPrev = m_pRoot;
        node->pFirstChild = m_pRoot;
    }
    m_pRoot = node;
    return node;
}

ITEM_TREE_NODE* CItemTree::InsertBefore(ITEM_TREE_NODE* parent, ITEM_TREE_NODE* before, ITEM_TREE_NODE* node) {
    if (!parent || !node) return NULL;
    BOOL isChild = FALSE;
    if (before && before->pParent == parent)
        for (ITEM_TREE_NODE* c = parent->pFirstChild; c; c = c->pNext)
            if (c == before) {
                isChild = TRUE;
                break;
            }
    if (!isChild || before == node) return AppendChild(parent, node);
    // A node placed below itself would make the tree endless.
    if (IsAboveOrSame(node, parent)) return NULL;
    if (node == m_pRoot || !Unlink(node)) return NULL;
    node->pParent = parent;
    // Read only after Unlink, which may have changed it: with children A, B, C, moving A before C
    // first leaves B, C, then gives B, A, C.
    node->pPrev = before->pPrev;
    node->pNext = before;
    if (before->pPrev) before->pPrev->pNext = node;
    else parent->pFirstChild = node;
    before->pPrev = node;
    return node;
}

ITEM_TREE_NODE* CItemTree::AppendChild(ITEM_TREE_NODE* parent, ITEM_TREE_NODE* node) {
    if (!parent || !node) return NULL;
    if (IsAboveOrSame(node, parent)) return NULL;
    if (node == m_pRoot || !Unlink(node)) return NULL;
    node->pParent = parent;
    // Searched after Unlink, so a node that already was the last child is not found as its own
    // predecessor.
    ITEM_TREE_NODE* last = parent->pFirstChild;
    while (last && last->pNext) last = last->pNext;
    if (last) {
        last->pNext = node;
        node->pPrev = last;
    } else {
        parent->pFirstChild = node;
    }
    return node;
}

// The node keeps its pFirstChild, so its subtree moves with it. A node without links, such as one
// fresh from AddItem, passes unchanged with TRUE.
BOOL CItemTree::Unlink(ITEM_TREE_NODE* node) {
    if (!node || node == m_pRoot) return FALSE;
    if (node->pPrev) node->pPrev->pNext = node->pNext;
    else if (node->pParent && node->pParent->pFirstChild == node) node->pParent->pFirstChild = node->pNext;
    if (node->pNext) node->pNext->pPrev = node->pPrev;
    node->pParent = node->pPrev = node->pNext = NULL;
    return TRUE;
}

BOOL CItemTree::RemoveAll() {
    m_nodes.RemoveAll();
    m_pRoot = NULL;
    return TRUE;
}

BOOL CItemTree::SetItemData(ITEM_TREE_NODE* node, DWORD_PTR value) {
    if (!node) return FALSE;
    node->dwData = value;
    return TRUE;
}
