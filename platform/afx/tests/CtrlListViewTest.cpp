// List-view and tree-view controls and image lists.

#include <memory>
#include <string>

#include "testkit/AfxHostWindow.h"

namespace {

using CtrlListViewTest = testkit::HostWindowTest;

// Rows are addressed by position throughout, so the steps build on one another: row 1 holds the
// long text until it is deleted, and row 2 carries the data, the cut mark and the hit test.
TEST_F(CtrlListViewTest, ReportListKeepsTextDataAndSelection) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(10, 10, 400, 200), &host,
                            701));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(0, list.InsertColumn(0, "Title", LVCFMT_LEFT, 120));
    EXPECT_EQ(1, list.InsertColumn(1, "Length", LVCFMT_RIGHT, 60));
    EXPECT_EQ(120, list.GetColumnWidth(0));
    const std::string longTitle(700, 't');  // longer than the first read
    EXPECT_EQ(0, list.InsertItem(0, "Track 1"));
    EXPECT_EQ(1, list.InsertItem(1, longTitle.c_str()));
    EXPECT_EQ(2, list.InsertItem(2, "Track 3"));
    EXPECT_TRUE(list.SetItemText(0, 1, "3:15"));
    EXPECT_TRUE(list.SetItemData(2, 0x1234));
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_STREQ("3:15", list.GetItemText(0, 1));
    // Comparing as std::string makes the length count too: a text cut short at the first read
    // would have fewer than 700 characters.
    EXPECT_EQ(longTitle, std::string((LPCTSTR)list.GetItemText(1, 0)));
    EXPECT_EQ(0x1234u, list.GetItemData(2));

    EXPECT_EQ(0u, list.GetSelectedCount());
    // An empty selection gives a null position, which is also what ends the loop further down.
    EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The last argument is the mask, and only the bits named in it change. Leaving LVIS_CUT out of
    // it would drop the cut mark silently.
    list.SetItemState(2, LVIS_SELECTED | LVIS_CUT, LVIS_SELECTED | LVIS_CUT);
    // The result holds only the bits asked for, so the selection of row 2 does not show up here.
    EXPECT_EQ((UINT)LVIS_CUT, list.GetItemState(2, LVIS_CUT));
    std::vector<int> selected;
    // GetNextSelectedItem returns the row at pos and moves pos on to the next selected one, so the
    // loop needs no step of its own. Row 1 is skipped and the result is 0, 2.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{0, 2}), selected);

    RECT rc;
    ASSERT_TRUE(list.GetItemRect(2, &rc, LVIR_BOUNDS));
    UINT flags = 0;
    // The rectangle and the hit test both use client coordinates. Half the row height and 5 pixels
    // from the left edge land inside row 2 whatever the font.
    EXPECT_EQ(2, list.HitTest(CPoint(rc.left + 5, (rc.top + rc.bottom) / 2), &flags));
    EXPECT_TRUE(flags & LVHT_ONITEM);
    POINT hot = {0, 0};
    // The drag image is a new list on the heap that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CImageList> drag(list.CreateDragImage(2, &hot));
    ASSERT_NE(nullptr, drag);
    EXPECT_EQ(1, drag->GetImageCount());
    EXPECT_TRUE(list.DeleteItem(1));
    // Deleting row 1 moves the old row 2 up, so "Track 3" is now found at index 1.
    EXPECT_STREQ("Track 3", list.GetItemText(1, 0));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

// A negative result puts a first. With a = 98 and b = 99 the result is 1, so the larger value
// comes first. The values here are character codes, so the difference fits an int.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM) { return (int)(b - a); }

TEST_F(CtrlListViewTest, SortItemsOrdersByItemData) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 300, 200), &host, 702));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    const char* names[] = {"b", "c", "a"};
    // The callback sees only the item data, not the text or the row, so the first letter is stored
    // as data. LVIF_PARAM is needed for that last argument to be taken.
    for (int i = 0; i < 3; ++i) list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, names[i], 0, 0, 0, names[i][0]);
    ASSERT_TRUE(list.SortItems(ByDataDescending, 0));
    EXPECT_STREQ("c", list.GetItemText(0, 0));
    EXPECT_STREQ("a", list.GetItemText(2, 0));
}

TEST_F(CtrlListViewTest, TreeNavigationTextDataAndState) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                            CRect(10, 10, 300, 250), &host, 703));
    HTREEITEM root = tree.InsertItem("Disc");
    HTREEITEM music = tree.InsertItem("Music", root);
    HTREEITEM video = tree.InsertItem("Video", root);
    // The numbers are the normal and the selected image index. They are merely stored, so the tree
    // needs no image list to give them back below.
    HTREEITEM song = tree.InsertItem("song.mp3", 1, 2, music);
    ASSERT_TRUE(root && music && video && song);
    EXPECT_EQ(4u, tree.GetCount());
    EXPECT_EQ(root, tree.GetRootItem());
    EXPECT_EQ(music, tree.GetChildItem(root));
    EXPECT_EQ(video, tree.GetNextSiblingItem(music));
    EXPECT_EQ(music, tree.GetPrevSiblingItem(video));
    EXPECT_EQ(music, tree.GetParentItem(song));
    EXPECT_TRUE(tree.ItemHasChildren(music));
    EXPECT_FALSE(tree.ItemHasChildren(video));
    EXPECT_STREQ("song.mp3", tree.GetItemText(song));
    EXPECT_TRUE(tree.SetItemText(video, "Movies"));
    EXPECT_STREQ("Movies", tree.GetItemText(video));
    EXPECT_TRUE(tree.SetItemData(song, 77));
    EXPECT_EQ(77u, tree.GetItemData(song));
    int image = 0, selected = 0;
    EXPECT_TRUE(tree.GetItemImage(song, image, selected));
    EXPECT_EQ(1, image);
    EXPECT_EQ(2, selected);
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_EQ((UINT)TVIS_EXPANDED, tree.GetItemState(root, TVIS_EXPANDED));
    EXPECT_TRUE(tree.SelectItem(video));
    EXPECT_EQ(video, tree.GetSelectedItem());
    // The drop highlight is kept apart from the selection, which was set to another item just
    // before.
    EXPECT_TRUE(tree.SelectDropTarget(music));
    EXPECT_EQ(music, tree.GetDropHilightItem());
    EXPECT_TRUE(tree.SetItemState(music, TVIS_CUT, TVIS_CUT));
    EXPECT_EQ((UINT)TVIS_CUT, tree.GetItemState(music, TVIS_CUT));
    EXPECT_TRUE(tree.DeleteItem(music));
    // Deleting a node takes its children along: of four items, "Music" and "song.mp3" go and two
    // remain.
    EXPECT_EQ(2u, tree.GetCount());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(0u, tree.GetCount());
}

TEST_F(CtrlListViewTest, ImageListsOwnTheirHandleAndWrapForeignOnes) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    HICON icon = ::LoadIcon(NULL, IDI_APPLICATION);
    EXPECT_EQ(0, images.Add(icon));
    // Adding the same icon again makes a second image, since Add does not look for duplicates.
    EXPECT_EQ(1, images.Add(icon));
    EXPECT_EQ(2, images.GetImageCount());
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));

    CImageList copy;
    // Creating from another list duplicates the images under a new handle, so the copy can be
    // detached and destroyed further down without touching the first list.
    ASSERT_TRUE(copy.Create(&images));
    EXPECT_EQ(2, copy.GetImageCount());
    EXPECT_NE(copy.m_hImageList, images.m_hImageList);

    CListCtrl list;
    // LVS_SHAREIMAGELISTS keeps the control from destroying the image list with itself. Without it
    // both the control and the images object would destroy the same handle.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS, CRect(10, 10, 300, 200), &host,
                            704));
    // SetImageList returns the list that was set before, which is null the first time.
    EXPECT_EQ(nullptr, list.SetImageList(&images, LVSIL_SMALL));
    EXPECT_EQ(&images, list.GetImageList(LVSIL_SMALL));

    // A list nobody owns gets a wrapper that leaves it alive.
    HIMAGELIST foreign = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
    CImageList* wrapper = CImageList::FromHandle(foreign);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(foreign, wrapper->m_hImageList);
    EXPECT_EQ(wrapper, CImageList::FromHandle(foreign));
    // After Detach the handle belongs to this test, so it is destroyed by hand. The copy has
    // nothing left to destroy.
    HIMAGELIST detached = copy.Detach();
    EXPECT_EQ(2, ImageList_GetImageCount(detached));
    ImageList_Destroy(detached);
    ImageList_Destroy(foreign);
    EXPECT_EQ(nullptr, CImageList::FromHandle(NULL));
}

}  // namespace
