// List boxes, combo boxes and the check list box in a real window.

#include "testkit/AfxHostWindow.h"
#include "testkit/UiAnswers.h"

namespace {

using CtrlListTest = testkit::HostWindowTest;

TEST_F(CtrlListTest, ListBoxKeepsStringsDataAndSelection) {
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(10, 10, 200, 120), &host, 501));
    EXPECT_EQ(0, list.AddString("alpha"));
    EXPECT_EQ(1, list.AddString("beta"));
    // Pushes "beta" from index 1 to 2, the index used for it from here on.
    EXPECT_EQ(1, list.InsertString(1, "between"));
    list.SetItemData(2, 0xBEEF);
    EXPECT_EQ(3, list.GetCount());
    CString text;
    list.GetText(1, text);
    EXPECT_STREQ("between", text);
    // An index out of range must clear the text left by the call before.
    list.GetText(9, text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(0xBEEFu, list.GetItemData(2));
    // A start of -1 searches the whole list from the top.
    EXPECT_EQ(2, list.FindStringExact(-1, "beta"));
    EXPECT_EQ(LB_ERR, list.GetCurSel());
    list.SetCurSel(2);
    EXPECT_EQ(2, list.GetCurSel());
    list.SetHorizontalExtent(500);
    EXPECT_EQ(500, list.GetHorizontalExtent());
    // The permanent lookup must return this very object, not a temporary wrapper for the same
    // handle.
    EXPECT_EQ(&list, CWnd::FromHandlePermanent(list.m_hWnd));
}

TEST_F(CtrlListTest, ComboBoxKeepsStringsDataAndDroppedWidth) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 200), &host, 502));
    // The list is not sorted, so the items keep this order. AddString returns the new index for
    // SetItemData, and atoi stops at the "x", so "16x" stores 16.
    for (const char* s : {"4x", "8x", "16x"}) combo.SetItemData(combo.AddString(s), (DWORD_PTR)atoi(s));
    EXPECT_EQ(3, combo.GetCount());
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(2, combo.SetCurSel(2));
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_STREQ("16x", text);
    EXPECT_EQ(16u, combo.GetItemData(2));
    combo.SetDroppedWidth(260);
    EXPECT_EQ(260, combo.GetDroppedWidth());
    combo.DeleteString(0);
    EXPECT_EQ(2, combo.GetCount());
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());
}

// Owner-drawn controls draw themselves: the parent reflects the drawing
// messages back to them.
class COwnerCombo : public CComboBox {
public:
    int drawn = 0, measured = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
    // With CBS_OWNERDRAWFIXED, Windows asks for the height while the window is being created, so
    // the message has to find this object before Create returns. The answer goes back through the
    // structure.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        ++measured;
        mis->itemHeight = 20;
    }
};
class COwnerButton : public CButton {
public:
    int drawn = 0;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++drawn;
        ::FillRect(dis->hDC, &dis->rcItem, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
};

TEST_F(CtrlListTest, OwnerDrawnControlsGetTheirDrawingMessages) {
    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(10, 10, 150, 200), &host, 504));
    combo.SetCurSel(combo.AddString("Recorder"));
    // Painting is what triggers the draw message, so the test forces a repaint and pumps messages
    // before it looks at the counts.
    combo.RedrawWindow();
    testkit::PumpMessages();
    EXPECT_GT(combo.measured, 0);
    EXPECT_GT(combo.drawn, 0);

    COwnerButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(200, 10, 240, 40), &host, 505));
    button.RedrawWindow();
    testkit::PumpMessages();
    EXPECT_GT(button.drawn, 0);
}

class CtrlCheckListTest : public testkit::HostWindowTest {
protected:
    // The base class goes first because the list is made a child of its host window. Each test
    // then starts with three unchecked items at indexes 0 to 2.
    void SetUp() override {
        testkit::HostWindowTest::SetUp();
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(10, 10, 250, 150), &host, 503));
        for (const char* s : {"D: Recorder", "E: Reader", "F: Writer"}) list.AddString(s);
        testkit::PumpMessages();
    }
    // The middle of item i's check box, in the list's client coordinates.
    POINT BoxOf(int i) {
        RECT rc;
        list.GetItemRect(i, &rc);
        // Six pixels in from the left is taken as inside the box; the drawing test samples columns
        // 4 to 11 of the same item.
        return {rc.left + 6, (rc.top + rc.bottom) / 2};
    }
    CCheckListBox list;
};

TEST_F(CtrlCheckListTest, ChecksAreKeptBesideItemData) {
    list.SetItemData(0, 100);
    list.SetItemData(1, 101);
    // The list box has one data value for each item, and 101 must still be readable there after
    // the check is set.
    list.SetCheck(1, 1);
    EXPECT_EQ(0, list.GetCheck(0));
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(101u, list.GetItemData(1));
    // Inserting and deleting items moves the checks with their items.
    list.InsertString(0, "C: Disk");
    // The checked item was at 1 and the insertion at 0 moved it to 2. Deleting index 1 below
    // brings it back to 1, still with its data of 101.
    EXPECT_EQ(1, list.GetCheck(2));
    EXPECT_EQ(0, list.GetCheck(0));
    list.DeleteString(1);
    EXPECT_EQ(1, list.GetCheck(1));
    EXPECT_EQ(101u, list.GetItemData(1));
    // An index past the end reads as unchecked.
    EXPECT_EQ(0, list.GetCheck(99));
    list.ResetContent();
    list.AddString("again");
    EXPECT_EQ(0, list.GetCheck(0));
}

TEST_F(CtrlCheckListTest, ClickOnTheBoxTogglesAndTellsTheParent) {
    POINT box = BoxOf(2);
    Click(list, box.x, box.y);
    EXPECT_EQ(1, list.GetCheck(2));
    EXPECT_EQ(2, list.GetCurSel());
    // The parent learns of the change through a notification that carries the list's control id,
    // 503.
    EXPECT_TRUE(host.Notified(503, CLBN_CHKCHANGE));
    Click(list, box.x, box.y);
    EXPECT_EQ(0, list.GetCheck(2));

    // A click on the text only selects; a disabled item does not toggle.
    RECT rc;
    list.GetItemRect(0, &rc);
    // Ten pixels from the right edge is well clear of the box, so the click moves the selection to
    // item 0 and leaves its check alone.
    Click(list, rc.right - 10, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(0, list.GetCheck(0));
    EXPECT_EQ(0, list.GetCurSel());
    // Disables this one item, not the list, so the others still respond.
    list.Enable(1, FALSE);
    box = BoxOf(1);
    Click(list, box.x, box.y);
    EXPECT_EQ(0, list.GetCheck(1));
    // The space bar toggles the caret item.
    list.SetCurSel(0);
    // Sent straight to the window, so the list does not need the keyboard focus. SetCurSel has
    // just put the caret on item 0.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(1, list.GetCheck(0));
}

TEST_F(CtrlCheckListTest, DrawsTheCheckBoxOfEachItem) {
    // The highlight of a selected item could itself count as dark, so nothing is selected while
    // pixels are counted.
    list.SetCurSel(-1);
    RECT item;
    list.GetItemRect(1, &item);
    // Repaints the list, then counts dark pixels in an 8 pixel wide strip over the box of item 1,
    // leaving out the top and bottom 2 rows, where a border might be.
    auto inkInBox = [&] {
        list.RedrawWindow();
        testkit::PumpMessages();
        HDC dc = ::GetDC(list.m_hWnd);
        int dark = 0;
        for (int y = item.top + 2; y < item.bottom - 2; ++y)
            for (int x = item.left + 4; x < item.left + 12; ++x) {
                COLORREF c = ::GetPixel(dc, x, y);
                // The three channels add up to at most 765. Black gives 0 and is counted, while a
                // middle grey of 3 * 128 = 384 is not.
                dark += (GetRValue(c) + GetGValue(c) + GetBValue(c)) < 200;
            }
        ::ReleaseDC(list.m_hWnd, dc);
        return dark;
    };
    int before = inkInBox();
    list.SetCheck(1, 1);
    int after = inkInBox();
    // The outline of the box is in both counts, so only the difference matters; the margin of 3
    // absorbs small variations.
    EXPECT_GT(after, before + 3);  // the tick mark
}

// A check list box bound to a dialog template's owner-drawn list box: the
// dialog reflects drawing to it and a click in its box toggles the item.
class CRecorderDlg : public CDialog {
public:
    CRecorderDlg() : CDialog(7130) {}
    CCheckListBox m_list;
    std::vector<int> m_checks;  // read in OnOK

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        // The first exchange attaches m_list to the window that the template created, so messages
        // for that window reach the check list box code.
        DDX_Control(pDX, 7131, m_list);
    }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange that binds m_list, so the list can be filled only
        // after it.
        CDialog::OnInitDialog();
        for (const char* s : {"D: Recorder", "E: Writer"}) m_list.AddString(s);
        m_list.SetCheck(0, 1);
        return TRUE;
    }
    void OnOK() override {
        // The checks are copied while the list window still exists; it is gone by the time DoModal
        // returns.
        for (int i = 0; i < m_list.GetCount(); ++i) m_checks.push_back(m_list.GetCheck(i));
        CDialog::OnOK();
    }
};

TEST(CtrlCheckListDialogTest, TemplateListIsBoundAndToggledByClick) {
    testkit::UiAnswers ui;
    // Registered before DoModal, which does not return until the dialog has closed. The callback
    // does the user's part: it clicks the box of item 1, then OK.
    ui.onDialog(7130, [](CDialog* pDialog) {
        CWnd* list = pDialog->GetDlgItem(7131);
        RECT rc;
        // The list is reached as a plain CWnd here, so its item rectangle is asked for by message.
        list->SendMessage(LB_GETITEMRECT, 1, (LPARAM)&rc);
        LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list->SendMessage(WM_LBUTTONUP, 0, at);
        testkit::UiAnswers::click(pDialog, IDOK);
    });
    CRecorderDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    // Item 0 was checked in OnInitDialog and item 1 by the click, so both read 1.
    EXPECT_EQ((std::vector<int>{1, 1}), dlg.m_checks);
}

}  // namespace
