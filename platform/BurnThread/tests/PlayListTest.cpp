// Play lists: runtime classes, ownership by the composites, trees freed once.
#include <burnthread/BurnPlayList.h>

#include <gtest/gtest.h>

namespace {

// Counts to 11 as the root, a video list with 3 chapters (4), an image list with 2 files (3), a
// menu page with its button (2) and the VR list (1). A node added here changes the number the test
// below expects. The caller owns the root, and through it the rest.
CPlayListComposite* BuildTree() {
    CPlayListComposite* root = new CPlayListComposite();
    CVideoPlayList* video = new CVideoPlayList(1, 0);
    video->fnAddElement("C:\\a.mpg", 0, 75, 0, 75, "");
    video->fnAddToPlayList(root);
    for (int c = 0; c < 3; ++c) (new CChapterItem(c * 25, c * 25, c + 1))->fnAddToPlayList(video);
    CImgPlayList* images = new CImgPlayList(0, 1, 2, "");
    images->fnAddToPlayList(root);
    for (int i = 0; i < 2; ++i) (new CImgFileItem())->fnAddToPlayList(images);
    CMenuPlayList* page = new CMenuPlayList();
    page->fnAddToPlayList(root);
    (new CBtnPlayList())->fnAddToPlayList(page);
    (new CVRVideoPlayList(0, 0, "C:\\vr.mpg"))->fnAddToPlayList(root);
    return root;  // 11 objects
}

// Counts are compared with the value at the start, so objects alive before the test do not disturb
// it.
TEST(PlayLists, DeletingTheRootFreesEveryNodeOnce) {
    const LONG before = CPlayBase::fnGetLiveCount();
    CPlayListComposite* root = BuildTree();
    EXPECT_EQ(before + 11, CPlayBase::fnGetLiveCount());
    delete root;
    EXPECT_EQ(before, CPlayBase::fnGetLiveCount());
}

// A tear-down that deletes the items, then the children, then the root
// frees each node once as well: a deleted child leaves its parent.
TEST(PlayLists, ChildrenDeletedFirstAreNotDeletedAgain) {
    const LONG before = CPlayBase::fnGetLiveCount();
    CPlayListComposite* root = BuildTree();
    // Only the lists' own items go in this pass, so root's count and indexes stay put while it is
    // walked. The menu page keeps its button, which must go when the page itself is deleted.
    for (int i = 0; i < root->fnGetCount(); ++i) {
        CPlayListComposite* list = DYNAMIC_DOWNCAST(CPlayListComposite, root->fnGetAt(i));
        if (list && (list->IsKindOf(RUNTIME_CLASS(CVideoPlayList)) || list->IsKindOf(RUNTIME_CLASS(CImgPlayList))))
            list->fnDeleteAll();
    }
    while (root->fnGetCount()) delete root->fnGetAt(0);
    delete root;
    EXPECT_EQ(before, CPlayBase::fnGetLiveCount());
}

TEST(PlayLists, RuntimeClassesAndAdding) {
    // The root is on the stack and takes over video once the add succeeds, so nothing here deletes
    // video.
    CPlayListComposite root;
    CVideoPlayList* video = new CVideoPlayList();
    EXPECT_TRUE(video->IsKindOf(RUNTIME_CLASS(CPlayListComposite)));
    EXPECT_TRUE(video->IsKindOf(RUNTIME_CLASS(CPlayBase)));
    EXPECT_FALSE(video->IsKindOf(RUNTIME_CLASS(CImgPlayList)));
    EXPECT_EQ(E_INVALIDARG, video->fnAddToPlayList(nullptr));
    EXPECT_EQ(S_OK, video->fnAddToPlayList(&root));
    // The refused second add must leave the list as it was, which the count of 1 confirms.
    EXPECT_EQ(E_UNEXPECTED, video->fnAddToPlayList(&root));  // already hangs somewhere
    EXPECT_EQ(1, root.fnGetCount());
    EXPECT_EQ(&root, video->fnGetParent());
    EXPECT_EQ(E_INVALIDARG, video->fnAddElement("", 0, 0, 0, 0, nullptr));
    GUID guid;
    EXPECT_FALSE(video->m_fnGetEngineGUID(&guid));
    const GUID show = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    video->m_fnSetEngineGUID(show);
    EXPECT_TRUE(video->m_fnGetEngineGUID(&guid));
    EXPECT_TRUE(IsEqualGUID(show, guid));
    CMenuPlayList menu;
    PLAYLIST_HLCOLOR a = {RGB(1, 2, 3), 15}, b = {RGB(4, 5, 6), 8}, x, y;
    // Colours are kept per type: only type 2 is set below, so type 1 before it and type 4 after it
    // both report false.
    EXPECT_FALSE(menu.fnGetHLColor(1, &x, &y));
    menu.fnSetHLColor(2, a, b);
    EXPECT_TRUE(menu.fnGetHLColor(2, &x, &y));
    EXPECT_EQ(RGB(4, 5, 6), y.color);
    EXPECT_FALSE(menu.fnGetHLColor(4, &x, &y));
}

}  // namespace
