// The item tree: roots, sibling order in both directions, unlinking and
// moving subtrees, and links that would make the tree endless.
#include <gtest/gtest.h>

#include "ItemTree.h"

#include <string>

namespace {

// Children of a node as their data values, walked forward, then "|", then
// backward from the last.
std::string Order(CItemTree& tree, ITEM_TREE_NODE* parent) {
    std::string forward, backward;
    ITEM_TREE_NODE* last = nullptr;
    for (ITEM_TREE_NODE* c = tree.GetFirstChild(parent); c; c = tree.GetNextSibling(c)) {
        forward += (char)tree.GetItemData(c);
        EXPECT_EQ(parent, tree.GetParent(c));
        last = c;
    }
    for (ITEM_TREE_NODE* c = last; c; c = c->pPrev) backward += (char)tree.GetItemData(c);
    return forward + "|" + backward;
}

ITEM_TREE_NODE* Add(CItemTree& tree, ITEM_TREE_NODE* parent, char data, ITEM_TREE_NODE* before = nullptr) {
    ITEM_TREE_NODE* n = tree.AddItem(parent, before);
    EXPECT_TRUE(n);
    tree.SetItemData(n, (DWORD_PTR)data);
    return n;
}

}  // namespace

TEST(ItemTree, NewRootGoesAboveTheOldOne) {
    CItemTree tree;
    ITEM_TREE_NODE* a = Add(tree, nullptr, 'a');
    Add(tree, a, 'x');
    ITEM_TREE_NODE* r = Add(tree, nullptr, 'r');
    EXPECT_EQ(r, tree.GetRoot());
    EXPECT_EQ(r, tree.GetParent(a));
    EXPECT_EQ("a|a", Order(tree, r));
    EXPECT_EQ("x|x", Order(tree, a));
}

TEST(ItemTree, InsertBeforeKeepsSiblingOrderBothWays) {
    CItemTree tree;
    ITEM_TREE_NODE* r = Add(tree, nullptr, 'r');
    Add(tree, r, '1');
    ITEM_TREE_NODE* second = Add(tree, r, '2');
    Add(tree, r, 'n', second);
    EXPECT_EQ("1n2|2n1", Order(tree, r));
    ITEM_TREE_NODE* first = tree.GetFirstChild(r);
    Add(tree, r, 'f', first);
    EXPECT_EQ("f1n2|2n1f", Order(tree, r));
    // A "before" that is no child of the parent appends.
    ITEM_TREE_NODE* other = Add(tree, second, 'o');
    Add(tree, r, 'e', other);
    EXPECT_EQ("f1n2e|e2n1f", Order(tree, r));
}

TEST(ItemTree, UnlinkAndMoveSubtrees) {
    CItemTree tree;
    ITEM_TREE_NODE* r = Add(tree, nullptr, 'r');
    ITEM_TREE_NODE* a = Add(tree, r, 'a');
    ITEM_TREE_NODE* b = Add(tree, r, 'b');
    ITEM_TREE_NODE* c = Add(tree, r, 'c');
    Add(tree, a, 'x');
    Add(tree, a, 'y');

    EXPECT_FALSE(tree.Unlink(r));
    EXPECT_FALSE(tree.Unlink(nullptr));
    EXPECT_EQ("abc|cba", Order(tree, r));

    // Appending a node with children moves the whole subtree.
    EXPECT_EQ(a, tree.AppendChild(c, a));
    EXPECT_EQ("bc|cb", Order(tree, r));
    EXPECT_EQ("a|a", Order(tree, c));
    EXPECT_EQ("xy|yx", Order(tree, a));

    // An unlinked node keeps its children and can be linked again; unlinking
    // it twice is harmless.
    EXPECT_TRUE(tree.Unlink(a));
    EXPECT_TRUE(tree.Unlink(a));
    EXPECT_EQ("|", Order(tree, c));
    EXPECT_EQ("xy|yx", Order(tree, a));
    EXPECT_EQ(a, tree.InsertBefore(r, b, a));
    EXPECT_EQ("abc|cba", Order(tree, r));
}

TEST(ItemTree, NodeIsNeverPlacedBelowItself) {
    CItemTree tree;
    ITEM_TREE_NODE* r = Add(tree, nullptr, 'r');
    ITEM_TREE_NODE* a = Add(tree, r, 'a');
    ITEM_TREE_NODE* x = Add(tree, a, 'x');
    ITEM_TREE_NODE* y = Add(tree, x, 'y');
    EXPECT_EQ(nullptr, tree.AppendChild(y, a));
    EXPECT_EQ(nullptr, tree.AppendChild(a, a));
    EXPECT_EQ(nullptr, tree.InsertBefore(x, y, a));
    EXPECT_EQ(nullptr, tree.AppendChild(a, r));
    EXPECT_EQ("a|a", Order(tree, r));
    EXPECT_EQ("x|x", Order(tree, a));
    EXPECT_TRUE(tree.RemoveAll());
    EXPECT_EQ(nullptr, tree.GetRoot());
}
