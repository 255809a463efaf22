// The source browser beside an audio page: moving through folders, its
// buttons following what is possible, sorting and layouts, and files
// dragged from it landing in the track list.
#include "AudioPageWorld.h"

#include "SourceBrowseDlg.h"
#include "resource.h"
#include "testkit/DialogLook.h"
#include "testkit/PopupMenuAnswer.h"
#include "testkit/UiAnswers.h"

#include <functional>

using namespace audio_test;

namespace {

struct BrowserWorld {
    AudioPageWorld w{AUDIO_DISC_CD};
    CSourceBrowseDlg dlg{&w.main};
    std::string music;
    BrowserWorld() {
        WriteWav(w.dir, "music\\b-long.wav", 7.0, 8000);
        WriteWav(w.dir, "music\\a-short.wav", 5.5, 8000);
        w.dir.makeDir("music\\live");
        music = w.dir.file("music");
        lstrcpynA(w.app.m_szMyDocuments, music.c_str(), MAX_PATH);
        dlg.SetInitialRect(40, 40, 520, 360);
        EXPECT_TRUE(dlg.Create(IDD_SOURCE_BROWSER, &w.main));
        dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    ~BrowserWorld() {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    bool enabled(UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    std::string names() {
        std::string out;
        for (const std::string& n : dlg.m_pBrowser->GetFileNames()) out += (out.empty() ? "" : "|") + n;
        return out;
    }
};

}  // namespace

TEST(SourceBrowser, NavigationButtonsFollowTheHistory) {
    BrowserWorld b;
    ASSERT_NE(nullptr, b.dlg.m_pBrowser);
    EXPECT_EQ(b.music + "\\", b.dlg.m_pBrowser->GetCurrentFolder());
    EXPECT_EQ("live|a-short.wav|b-long.wav", b.names());  // folders first, then by name
    EXPECT_FALSE(b.enabled(IDC_SB_BACK));
    EXPECT_FALSE(b.enabled(IDC_SB_FORWARD));
    EXPECT_TRUE(b.enabled(IDC_SB_UP));
    testkit::UiAnswers::click(&b.dlg, IDC_SB_UP);
    EXPECT_EQ(b.w.dir.path() + "\\", b.dlg.m_pBrowser->GetCurrentFolder());
    EXPECT_TRUE(b.enabled(IDC_SB_BACK));
    testkit::UiAnswers::click(&b.dlg, IDC_SB_BACK);
    EXPECT_EQ(b.music + "\\", b.dlg.m_pBrowser->GetCurrentFolder());
    EXPECT_FALSE(b.enabled(IDC_SB_BACK));
    EXPECT_TRUE(b.enabled(IDC_SB_FORWARD));
    // A new way forgets the steps ahead.
    b.dlg.m_pBrowser->BrowseTo((b.music + "\\live").c_str());
    EXPECT_FALSE(b.enabled(IDC_SB_FORWARD));
    EXPECT_TRUE(b.enabled(IDC_SB_BACK));
}

TEST(SourceBrowser, LayoutSortAndSize) {
    BrowserWorld b;
    // Details (layout 1): no picture size to choose.
    EXPECT_FALSE(b.enabled(IDC_SB_SIZE));
    testkit::UiAnswers::click(&b.dlg, IDC_SB_LAYOUT);
    int layout = -1;
    ASSERT_TRUE(b.dlg.m_pBrowser->GetLayoutMode(&layout, nullptr));
    EXPECT_EQ(0, layout);
    EXPECT_TRUE(b.enabled(IDC_SB_SIZE));

    b.dlg.OnMenuCommand(ID_SB_SORT_SIZE);
    EXPECT_EQ("live|a-short.wav|b-long.wav", b.names());
    b.dlg.OnMenuCommand(ID_SB_SORT_DOWN);
    EXPECT_EQ("live|b-long.wav|a-short.wav", b.names());
    EXPECT_EQ((UINT)ID_SB_SORT_DOWN, b.dlg.m_nSortDirCmd);
    // The checked item again changes nothing; the browser's own change is
    // read back into the checks.
    b.dlg.OnMenuCommand(ID_SB_SORT_SIZE);
    int mode = -1;
    b.dlg.m_pBrowser->GetFileSortMode(&mode, nullptr);
    EXPECT_EQ(SNVBWS_SORT_SIZE, mode);
    b.dlg.m_pBrowser->SetFileSortMode(SNVBWS_SORT_TYPE);
    EXPECT_EQ((UINT)ID_SB_SORT_TYPE, b.dlg.m_nSortModeCmd);

    b.dlg.OnMenuCommand(ID_SB_SIZE_128);
    SIZE size = {};
    b.dlg.m_pBrowser->GetThumbnailSize(&size, nullptr);
    EXPECT_EQ(128, size.cx);
    EXPECT_EQ((UINT)ID_SB_SIZE_128, b.dlg.m_nSizeCmd);
    // Below the size bound the browser keeps its size.
    EXPECT_FALSE(b.dlg.m_pBrowser->SetThumbnailSize(SIZE{32, 32}));

    // A window only as high as the bar: the browser keeps its place.
    CRect before;
    b.dlg.m_pBrowser->GetWindowRect(&before);
    CRect client;
    b.dlg.GetClientRect(&client);
    b.dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), 28));
    CRect after;
    b.dlg.m_pBrowser->GetWindowRect(&after);
    EXPECT_EQ(before, after);
    b.dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));

    testkit::UiAnswers::click(&b.dlg, IDC_SB_LAYOUT);
    for (const std::string& fault : testkit::DialogLayoutFaults(b.dlg.m_hWnd)) ADD_FAILURE() << fault;
    Pump();
    testkit::SaveDialogScreenshot(b.dlg.m_hWnd, "source_browser");
}

TEST(SourceBrowser, FilesDraggedFromItBecomeTracks) {
    BrowserWorld b;
    b.dlg.m_pBrowser->SelectAll();
    std::vector<std::string> chosen = b.dlg.m_pBrowser->GetSelectedPaths();
    ASSERT_EQ(3u, chosen.size());
    // What a drag hands over: the standard file-drop block of those paths.
    HGLOBAL block = b.dlg.m_pBrowser->MakeDropBlock();
    ASSERT_NE(nullptr, block);
    const UINT count = ::DragQueryFileA((HDROP)block, 0xFFFFFFFF, nullptr, 0);
    EXPECT_EQ(3u, count);
    ::SendMessage(b.w.list().m_hWnd, WM_DROPFILES, (WPARAM)block, 0);
    // The empty folder adds nothing; the two files are tracks in the
    // browser's order.
    EXPECT_EQ("a-short|b-long", b.w.Order());
}

TEST(SourceBrowser, SortSizeAndTrackMenusAreTheProgramsPopUpMenus) {
    testkit::UiAnswers ui;
    BrowserWorld b;
    testkit::UiAnswers::click(&b.dlg, IDC_SB_LAYOUT);  // pictures: the size is offered
    // The commands of a sub-menu of the program's pop-up menus.
    auto itemsOf = [](int sub) {
        std::vector<UINT> items;
        HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_POPUP_MENUS));
        HMENU popup = ::GetSubMenu(menu, sub);
        for (int i = 0, n = popup ? ::GetMenuItemCount(popup) : 0; i < n; ++i)
            items.push_back(::GetMenuItemID(popup, i));
        if (menu) ::DestroyMenu(menu);
        return items;
    };
    auto rightClickTrack = [&b] {
        NMITEMACTIVATE click = {};
        click.hdr.hwndFrom = b.w.list().m_hWnd;
        click.hdr.idFrom = (UINT_PTR)b.w.list().GetDlgCtrlID();
        click.hdr.code = NM_RCLICK;
        click.iItem = -1;
        b.w.page->SendMessage(WM_NOTIFY, click.hdr.idFrom, (LPARAM)&click);
    };
    struct Case {
        const char* what;
        int sub;
        UINT chosen;
        std::function<void()> open;
    } cases[] = {
        {"sort button", 6, ID_SB_SORT_DATE, [&b] { testkit::UiAnswers::click(&b.dlg, IDC_SB_SORT); }},
        {"size button", 7, ID_SB_SIZE_32 + 2, [&b] { testkit::UiAnswers::click(&b.dlg, IDC_SB_SIZE); }},
        {"track list", 0, 0, rightClickTrack},
    };
    testkit::PopupMenuAnswer answer(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int shown = answer.shown();
        answer.setCommand(c.chosen);
        c.open();
        Pump();
        ASSERT_EQ(shown + 1, answer.shown());
        EXPECT_EQ(itemsOf(c.sub), answer.lastItems());
        EXPECT_FALSE(answer.lastItems().empty());
    }
    // The choices reached the browser.
    int mode = -1;
    b.dlg.m_pBrowser->GetFileSortMode(&mode, nullptr);
    EXPECT_EQ(SNVBWS_SORT_DATE, mode);
    SIZE size = {};
    b.dlg.m_pBrowser->GetThumbnailSize(&size, nullptr);
    EXPECT_EQ(64, size.cx);
}
