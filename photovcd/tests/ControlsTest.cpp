// The plug-in's controls on a test dialog, its file-list dialog, and the
// look of its page templates.
#include <DiscKindCombo.h>
#include <FileListDlg.h>
#include <OwnerDrawCombo.h>
#include <SNVWVCD_Res_ids.h>
#include <TextEdit.h>
#include <gtest/gtest.h>
#include <testkit/DialogLook.h>
#include <testkit/UiAnswers.h>

#include <string>
#include <utility>
#include <vector>

#include "ControlsTestIds.h"
#include "PluginTestEnv.h"

namespace {

// Drains the message queue in three rounds, 10 ms apart, so that posted commands, and those posted
// a little later, have been handled before a test looks. It dispatches directly and calls no
// PreTranslateMessage, so key filtering has to be tested through WalkPreTranslateTree.
void Pump() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

// The test dialog: it keeps the commands its controls post.
class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(IDD_CONTROLS_TEST) {}
    std::vector<std::pair<WPARAM, LPARAM>> m_commands;
    CTextEdit m_edit;
    COwnerDrawCombo m_combo;
    CDiscKindCombo m_kinds;

    // Keys that reach the dialog before translation, which takes them as
    // a host's accelerators would.
    std::vector<WPARAM> m_keys;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(pMsg);
        // Returning TRUE ends the walk up the windows, so a key found in m_keys is one that the
        // edit let through.
        m_keys.push_back(pMsg->wParam);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The edit's own EN_CHANGE arrives here as well, with 0x0300 in the high word; it is
        // recorded too and left out by Posted().
        m_commands.emplace_back(wParam, lParam);
        return CDialog::OnCommand(wParam, lParam);
    }
    // The posted commands: a change (code 1) of the edit, or command 555.
    std::vector<std::pair<WPARAM, LPARAM>> Posted() const {
        std::vector<std::pair<WPARAM, LPARAM>> posted;
        for (const auto& c : m_commands) {
            if (c.first == MAKEWPARAM(IDC_TEST_EDIT, 1) || c.first == 555) posted.push_back(c);
        }
        return posted;
    }
};

// Gives each test a new dialog with its three controls subclassed. The queue is drained once at
// the end of SetUp, so messages from creation do not mix with a test's own.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        snvtest::UsePluginTexts();
        ASSERT_TRUE(m_dlg.Create(IDD_CONTROLS_TEST, nullptr));
        ASSERT_TRUE(m_dlg.m_edit.SubclassDlgItem(IDC_TEST_EDIT, &m_dlg));
        ASSERT_TRUE(m_dlg.m_combo.SubclassDlgItem(IDC_TEST_COMBO, &m_dlg));
        ASSERT_TRUE(m_dlg.m_kinds.SubclassDlgItem(IDC_TEST_KINDS, &m_dlg));
        m_dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override { m_dlg.DestroyWindow(); }
    CControlsDlg m_dlg;
};

TEST_F(ControlsTest, QuietTextThenChangesArePostedAsCodeOne) {
    CTextEdit& edit = m_dlg.m_edit;
    // m_bNotify starts as FALSE and only SetTextQuiet turns it on, so this change is dropped in
    // OnChange.
    edit.SetWindowText("before");
    Pump();
    EXPECT_TRUE(m_dlg.Posted().empty()) << "nothing is told before the first quiet text";
    edit.SetTextQuiet("HOLIDAY");
    Pump();
    EXPECT_TRUE(m_dlg.Posted().empty());
    EXPECT_STREQ(edit.GetText(), "HOLIDAY");

    // The character goes straight to the edit's window procedure, which inserts it and raises
    // EN_CHANGE; OnChange turns that into one posted command carrying the edit's handle.
    edit.SendMessage(WM_CHAR, 'S', 0);  // typed
    Pump();
    auto posted = m_dlg.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, MAKEWPARAM(IDC_TEST_EDIT, 1));
    EXPECT_EQ((HWND)posted[0].second, edit.GetSafeHwnd());
    edit.SetWindowText("SUMMER");  // set
    Pump();
    EXPECT_EQ(m_dlg.Posted().size(), 2u);
    edit.SetTextQuiet("AGAIN");
    Pump();
    EXPECT_EQ(m_dlg.Posted().size(), 2u);
}

TEST_F(ControlsTest, EnablingAnEmptyFieldPostsItsCommand) {
    CTextEdit& edit = m_dlg.m_edit;
    // OnEnable trims the text first, so three spaces count as an empty field.
    edit.SetTextQuiet("   ");
    edit.EnableWindow(FALSE);
    edit.EnableWindow(TRUE);
    Pump();
    EXPECT_TRUE(m_dlg.Posted().empty()) << "no command id, no post";
    edit.SetCommandId(555);
    // Windows sends WM_ENABLE only when the state changes, so each enabling under test needs a
    // disabling before it.
    edit.EnableWindow(FALSE);
    Pump();
    EXPECT_TRUE(m_dlg.Posted().empty()) << "disabling posts nothing";
    edit.EnableWindow(TRUE);
    Pump();
    auto posted = m_dlg.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 555u);
    edit.SetTextQuiet(" text ");
    edit.EnableWindow(FALSE);
    edit.EnableWindow(TRUE);
    Pump();
    EXPECT_EQ(m_dlg.Posted().size(), 1u) << "a field with text posts nothing";
}

TEST_F(ControlsTest, EditingKeysGoToTheFieldBeforeTheHostsAccelerators) {
    CTextEdit& edit = m_dlg.m_edit;
    edit.SetTextQuiet("ABC");
    edit.SetFocus();
    // The caret goes before the A, so Delete turns "ABC" into "BC".
    edit.SetSel(0, 0);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    auto press = [&](WPARAM key, bool control) {
        // CTextEdit asks GetKeyState for Ctrl, and that reads the thread's key table, not the
        // message. A set high bit, 0x80, makes the state negative, which is its test for a key
        // held down.
        keys[VK_CONTROL] = control ? 0x80 : 0;
        ::SetKeyboardState(keys);
        MSG msg = {edit.GetSafeHwnd(), WM_KEYDOWN, key, 1};
        // The walk starts at the edit and climbs to the dialog, stopping at the first window whose
        // PreTranslateMessage returns TRUE.
        BOOL taken = CWnd::WalkPreTranslateTree(m_dlg.GetSafeHwnd(), &msg);
        Pump();
        return taken;
    };
    EXPECT_TRUE(press(VK_DELETE, false));
    EXPECT_STREQ(edit.GetText(), "BC") << "the field deleted the letter";
    EXPECT_TRUE(press('Z', true));
    EXPECT_TRUE(press(VK_BACK, false));
    EXPECT_TRUE(m_dlg.m_keys.empty()) << "the dialog saw none of them";
    // The result is TRUE here too, since the dialog takes what the edit passes on; m_keys tells
    // the two apart. C without Ctrl is typing, and F5 is no editing key with or without it.
    EXPECT_TRUE(press('C', false));
    EXPECT_TRUE(press(VK_F5, true));
    EXPECT_EQ(m_dlg.m_keys, (std::vector<WPARAM>{'C', VK_F5})) << "other keys go on as before";
    // The key table belongs to the thread, so a Ctrl left down would reach later tests.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

TEST_F(ControlsTest, DroppedListIsWideEnoughForTheWidestEntry) {
    COwnerDrawCombo& combo = m_dlg.m_combo;
    RECT rc;
    combo.GetWindowRect(&rc);
    const int comboWidth = rc.right - rc.left;
    auto dropDown = [&] {
        // Sends the notice a combo gives its parent before it opens, so the width is worked out
        // without showing a list.
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_COMBO, CBN_DROPDOWN), (LPARAM)combo.GetSafeHwnd());
    };
    combo.AddString("E:");
    combo.AddString("F:");
    dropDown();
    EXPECT_EQ(combo.GetDroppedWidth(), comboWidth) << "short entries keep the combo's width";

    const char* longest = "G: A recorder whose name is far wider than its combo box";
    combo.AddString(longest);
    dropDown();
    HDC dc = ::GetDC(combo.GetSafeHwnd());
    HGDIOBJ old = ::SelectObject(dc, (HFONT)combo.SendMessage(WM_GETFONT));
    SIZE size;
    ::GetTextExtentPoint32A(dc, longest, (int)strlen(longest), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(combo.GetSafeHwnd(), dc);
    // With a text of 300 pixels and edges of 2, needed is 300 + 2 * 2 + 1 = 305. If a scroll bar
    // is 17 wide, the three entries may give 305 to 322, and the 43 entries below must give
    // exactly 322.
    const int needed = size.cx + 2 * ::GetSystemMetrics(SM_CXEDGE) + 1;
    EXPECT_GE(combo.GetDroppedWidth(), needed);
    EXPECT_LE(combo.GetDroppedWidth(), needed + ::GetSystemMetrics(SM_CXVSCROLL));

    // Many entries need the scroll bar's width too.
    for (int i = 0; i < 40; ++i) combo.AddString("H:");
    dropDown();
    EXPECT_EQ(combo.GetDroppedWidth(), needed + ::GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ControlsTest, ItemsAreDrawnInTheirStateColoursAndTheCaptionInBold) {
    COwnerDrawCombo& combo = m_dlg.m_combo;
    combo.AddString("E: Recorder");
    combo.SetCaption("No recorder");
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one made
    // compatible with that could not show the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 20);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SetTextColor(dc, RGB(1, 2, 3));
    ::SetBkColor(dc, RGB(4, 5, 6));
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.hwndItem = combo.GetSafeHwnd();
    item.hDC = dc;
    item.rcItem = {0, 0, 200, 20};
    // Id -1 stands for no entry, the state in which the caption is drawn. It has to stay the last
    // case, because the pixel search after the loop looks at the picture it leaves in the bitmap.
    const struct {
        int id;
        UINT state;
        int colour;
    } cases[] = {{0, ODS_SELECTED, COLOR_HIGHLIGHT}, {0, 0, COLOR_WINDOW}, {-1, 0, COLOR_WINDOW}};
    for (const auto& c : cases) {
        item.itemID = (UINT)c.id;
        item.itemState = c.state;
        combo.DrawItem(&item);
        EXPECT_EQ(::GetPixel(dc, 199, 0), ::GetSysColor(c.colour)) << c.id << " " << c.state;
        EXPECT_EQ(::GetTextColor(dc), RGB(1, 2, 3)) << "colours restored";
        EXPECT_EQ(::GetBkColor(dc), RGB(4, 5, 6));
    }
    // The caption was drawn: some pixel differs from the background.
    bool drawn = false;
    for (int x = 0; x < 120 && !drawn; ++x)
        for (int y = 0; y < 20 && !drawn; ++y) drawn = ::GetPixel(dc, x, y) != ::GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(drawn);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(ControlsTest, DiscKindsFollowTheMediaValue) {
    CDiscKindCombo& kinds = m_dlg.m_kinds;
    // The values are the entries' item data in list order: with media 0 the entry at index 0 has
    // kind 1 and the DVD at index 2 has kind 0, so an index is not a kind.
    const struct {
        int media;
        std::vector<std::string> texts;
        std::vector<int> values;
    } cases[] = {
        {0, {"Video CD", "Super Video CD", "DVD"}, {1, 2, 0}},
        {3, {"Video CD", "Super Video CD", "DVD"}, {1, 2, 0}},
        {4, {"Video CD", "DVD"}, {1, 0}},
        {1, {"Video CD"}, {1}},
        {2, {"Video CD"}, {1}},
        {-1, {"Video CD"}, {1}},
    };
    for (const auto& c : cases) {
        kinds.FillKinds(c.media);
        std::vector<std::string> texts;
        std::vector<int> values;
        for (int i = 0; i < kinds.GetCount(); ++i) {
            CString text;
            kinds.GetLBText(i, text);
            texts.push_back((LPCSTR)text);
            values.push_back((int)kinds.GetItemData(i));
        }
        EXPECT_EQ(texts, c.texts) << c.media;
        EXPECT_EQ(values, c.values) << c.media;
        EXPECT_EQ(kinds.GetCurSel(), 0) << c.media;
    }
    kinds.FillKinds(0);
    for (int kind : {0, 1, 2}) {
        kinds.SelectKind(kind);
        EXPECT_EQ(kinds.GetSelectedKind(), kind);
    }
    // Media 1 offers Video CD alone, so the DVD is missing; the added Super Video CD then lands at
    // index 1, after it.
    kinds.FillKinds(1);
    kinds.SelectKind(CDiscKindCombo::KindDvd);
    EXPECT_EQ(kinds.GetCurSel(), 0) << "a kind not offered selects entry 0";
    EXPECT_EQ(kinds.GetSelectedKind(), CDiscKindCombo::KindVcd);
    EXPECT_EQ(kinds.AddKind(CDiscKindCombo::KindSvcd), 1);
}

TEST_F(ControlsTest, ScreenshotOfTheControls) {
    m_dlg.m_edit.SetTextQuiet("HOLIDAY 2024");
    m_dlg.m_combo.AddString("E: Recorder");
    m_dlg.m_combo.SetCurSel(0);
    m_dlg.m_kinds.FillKinds(0);
    m_dlg.m_kinds.SelectKind(0);
    Pump();
    EXPECT_TRUE(testkit::DialogLayoutFaults(m_dlg.GetSafeHwnd()).empty());
    testkit::SaveDialogScreenshot(m_dlg.GetSafeHwnd(), "snvwvcd-controls");
}

TEST(FileListDlg, ListsTheFilesAndScrollsSideways) {
    snvtest::UsePluginTexts();
    CStringArray files;
    files.Add("C:\\Media\\photo.jpg");
    // 12 + 40 + 1 + 60 + 10 = 123 characters: well under MAX_PATH, yet too wide for the list.
    const std::string longPath = "C:\\Pictures\\" + std::string(40, 'a') + "\\" + std::string(60, 'b') + "\\photo.jpg";
    files.Add(longPath.c_str());
    files.Add("C:\\Talix\\SlideView.exe");
    testkit::UiAnswers ui;
    int count = 0, extent = 0, widest = 0, listWidth = 0;
    std::vector<std::string> faults;
    // Runs while DoModal has the dialog open. The list is gone once DoModal returns, so its
    // figures are copied to locals here and checked afterwards.
    ui.onDialog(IDD_FILE_LIST, [&](CDialog* dlg) {
        HWND list = ::GetDlgItem(dlg->GetSafeHwnd(), IDC_FILE_LIST);
        count = (int)::SendMessageA(list, LB_GETCOUNT, 0, 0);
        extent = (int)::SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
        HDC dc = ::GetDC(list);
        HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(list, WM_GETFONT, 0, 0));
        SIZE size;
        ::GetTextExtentPoint32A(dc, longPath.c_str(), (int)longPath.size(), &size);
        widest = size.cx;
        RECT client;
        ::GetClientRect(list, &client);
        listWidth = client.right;
        ::SelectObject(dc, old);
        ::ReleaseDC(list, dc);
        faults = testkit::DialogLayoutFaults(dlg->GetSafeHwnd());
        testkit::SaveDialogScreenshot(dlg->GetSafeHwnd(), "snvwvcd-file-list");
        testkit::UiAnswers::click(dlg, IDCANCEL);
    });
    CFileListDlg dlg;
    dlg.SetFiles(files);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "Cancel stops the run";
    EXPECT_EQ(count, 3);
    // A list box scrolls sideways only as far as its extent, so it must cover the longest text.
    EXPECT_GE(extent, widest);
    EXPECT_GT(widest, listWidth) << "the long path is wider than the list";
    EXPECT_TRUE(faults.empty());
}

// FALSE for each message leaves it to the dialog manager, so the template shows without the
// plug-in's page code.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The page templates as a person sees them, each in a frame of its own.
TEST(PluginTemplates, PagesAreLaidOutWithoutFaults) {
    HINSTANCE res = snvtest::UsePluginTexts();
    for (const auto& page : {std::make_pair(IDD_WVCD_SETTING, "snvwvcd-100-settings"),
                             std::make_pair(IDD_WVCD_TV_SETTING, "snvwvcd-225-pc-settings"),
                             std::make_pair(IDD_WVCD_FINISH, "snvwvcd-101-finish")}) {
        HWND frame = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                                       nullptr, nullptr);
        // The template is looked up in the module that UsePluginTexts returned, not in the test
        // program.
        HWND dlg = ::CreateDialogParamA(res, MAKEINTRESOURCEA(page.first), frame,
                                        &PlainDialogProc, 0);
        ASSERT_TRUE(dlg) << page.first;
        ::EnableWindow(dlg, TRUE);
        ::ShowWindow(dlg, SW_SHOW);
        Pump();
        std::vector<std::string> faults = testkit::DialogLayoutFaults(dlg);
        EXPECT_TRUE(faults.empty()) << page.first << ": " << (faults.empty() ? "" : faults[0]);
        testkit::SaveDialogScreenshot(dlg, page.second);
        ::DestroyWindow(dlg);
        ::DestroyWindow(frame);
    }
}

}  // namespace
