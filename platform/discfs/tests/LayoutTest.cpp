/*
 * Checks the tree that images are written from and the decoding of file system codes. Nodes are
 * owned by their parent through unique_ptr; adding, renaming, cloning and moving them all have to
 * keep names unique within a folder without regard to case. Refused calls return null or false and
 * must leave both the tree and the caller's node as they were.
 */
#include <discfs/Layout.h>

#include <gtest/gtest.h>

using namespace discfs;

TEST(Layout, NamesAreUniqueWithoutRegardToCase)
{
    Layout layout;
    Node* root = layout.root.get();
    Node* a = root->addFile(L"Read Me.txt", 5);
    ASSERT_TRUE(a);
    // Files and folders share one set of names, so the folder below is refused as well.
    EXPECT_FALSE(root->addFile(L"READ ME.TXT", 1));
    EXPECT_FALSE(root->addFolder(L"read me.txt"));
    EXPECT_FALSE(root->addFile(L"", 1));
    // A file cannot have children.
    EXPECT_FALSE(a->addFile(L"inside", 1));
    EXPECT_EQ(a, root->findChild(L"read me.TXT"));
    Node* b = root->addFolder(L"\x00C9t\x00E9");
    // Case is ignored beyond ASCII too: the accented letters match in either case.
    EXPECT_EQ(b, root->findChild(L"\x00E9T\x00C9"));
    EXPECT_FALSE(b->rename(L"READ me.txt"));
    EXPECT_TRUE(b->rename(L"Summer"));
    EXPECT_EQ(b, root->findChild(L"summer"));
    EXPECT_FALSE(root->findChild(L"\x00C9t\x00E9"));
    // Child 0 is the file added first; removing it frees its name for the add below.
    EXPECT_TRUE(root->removeChild(0));
    EXPECT_FALSE(root->findChild(L"read me.txt"));
    EXPECT_TRUE(root->addFile(L"READ ME.TXT", 1));
    EXPECT_EQ(2u, root->childCount());
}

TEST(Layout, MoveAndCopyKeepSubtreesAndNameRules)
{
    Layout layout;
    Node* root = layout.root.get();
    Node* a = root->addFolder(L"A");
    Node* b = root->addFolder(L"B");
    a->addFolder(L"Inner")->addFile(L"f.txt", 0)->setContent("content");
    b->addFile(L"inner", 1);
    std::unique_ptr<Node> copy = a->child(0)->clone();
    // addNode takes the pointer by reference and empties it only on success, so a refused node
    // stays with the caller and can be renamed and tried again.
    EXPECT_FALSE(b->addNode(copy));  // "inner" is taken in B
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->rename(L"Inner copy"));
    Node* placed = b->addNode(copy);
    ASSERT_TRUE(placed);
    EXPECT_EQ(b, placed->parent());
    EXPECT_EQ(7u, placed->findChild(L"F.TXT")->size);
    // takeChild hands ownership to the caller, and the node's name is free in the root from then
    // on.
    std::unique_ptr<Node> moved = root->takeChild(0);  // A with its subtree
    EXPECT_FALSE(root->findChild(L"a"));
    // A node placed below itself would own itself and be cut off from the tree. The refusal must
    // leave it in moved, which the next line needs.
    EXPECT_FALSE(moved->child(0)->addNode(moved));  // not below itself
    ASSERT_TRUE(b->addNode(moved));
    EXPECT_TRUE(b->findChild(L"a")->findChild(L"inner")->findChild(L"f.txt"));
}

TEST(Layout, FileSystemCodes)
{
    // The revision is written in hexadecimal digits, 0x0150 for 1.50. The bridge code sets both
    // flags, with revision 1.02.
    const struct { uint32_t code; bool ok, iso, udf; uint16_t rev; } cases[] = {
        {kFsIso9660, true, true, false, 0},       {kFsBridge, true, true, true, 0x0102},
        {kFsUdf102, true, false, true, 0x0102},   {kFsUdf150, true, false, true, 0x0150},
        {kFsUdf200, true, false, true, 0x0200},   {kFsUdf201, true, false, true, 0x0201},
        {kFsUdf250, false, false, false, 0},      {0, false, false, false, 0},
    };
    for (const auto& c : cases) {
        FileSystemKind k;
        ASSERT_EQ(c.ok, DecodeFileSystem(c.code, &k)) << c.code;
        // A refused code leaves nothing in k worth comparing.
        if (!c.ok) continue;
        EXPECT_EQ(c.iso, k.iso) << c.code;
        EXPECT_EQ(c.udf, k.udf) << c.code;
        EXPECT_EQ(c.rev, k.udfRevision) << c.code;
    }
}
