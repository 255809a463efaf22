// The launcher as a user drives it: the task bar switching pages, the new
// project, existing disc and disc tools pages over virtual recorders, and
// the bitmap resampler that fits its skin.
#include "PanelTestSupport.h"

#include <dbt.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeviceList.h"
#include "DiscCopyPanel.h"
#include "DiscToolsPanel.h"
#include "ExistingDiscPanel.h"
#include "LauncherDlg.h"
#include "NewProjectPanel.h"
#include "PreferenceConfig.h"
#include "ResampleBitmap.h"
#include "TaskMgr.h"
#include "frame_ids.h"
#include "launcher_ids.h"
#include "panels_info_ids.h"
#include "testkit/DialogLook.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"
#include "testkit/WindowAnswerer.h"

using namespace panels_test;

namespace {

// Reads at most 255 characters. The buffer starts empty, so a window without text gives an empty
// string.
std::string Text(HWND wnd) {
    char text[256] = "";
    ::GetWindowTextA(wnd, text, sizeof text);
    return text;
}

// Builds the expected caption from the program's own string resources, as "title - task", so a
// reworded resource does not break the tests.
std::string Caption(UINT task) {
    CString title, name;
    title.LoadString(IDS_LAUNCHER_TITLE);
    name.LoadString(task);
    return std::string((LPCTSTR)title) + " - " + (LPCTSTR)name;
}

// These three take a control by its id on the page. An id the page lacks gives false in each of
// them, so an expected false does not prove that the control exists.
bool Checked(CWnd* page, int id) { return ::IsDlgButtonChecked(page->m_hWnd, id) == BST_CHECKED; }
// IsWindowVisible also needs every parent to be visible, so this is true only while the page and
// the launcher are shown as well.
bool Visible(CWnd* page, int id) { return ::IsWindowVisible(::GetDlgItem(page->m_hWnd, id)) != FALSE; }
// Looks at the control's own state only: a control on a disabled page still counts as enabled.
bool Enabled(CWnd* page, int id) { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE; }

// A press on one item of the bar and the release on another (or the same).
void ClickBar(CuTaskBar* bar, int pressOn, int releaseOn) {
    // The middle of the item's rectangle in the bar's client coordinates, packed as the mouse
    // messages expect it.
    auto centre = [bar](int index) {
        const RECT& rc = bar->GetItem(index)->rcItem;
        return MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    };
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, centre(pressOn));
    bar->SendMessage(WM_LBUTTONUP, 0, centre(releaseOn));
    Pump();
}

// The launcher run modally with its fields; the script runs once it shows
// and must leave it (the launcher stays open otherwise: it is ended with
// IDABORT then).  The launcher's answer.
struct LauncherRun {
    // What the launcher is opened with. The defaults are family 1, kind 0, no recorder and task 0,
    // which is the new project page.
    int family = 1, kind = 0, recorder = 0, task = 0;
    INT_PTR answer = 0;
    // Copied from the dialog after it closes, because the dialog object lives only inside run.
    int outFamily = 0, outKind = 0, outRecorder = 0, outTask = 0;

    // The fields must be set before DoModal, since the launcher opens on the page they name. The
    // script runs inside DoModal. A failed ASSERT in it leaves only the script, and the launcher
    // is still ended afterwards.
    void run(testkit::UiAnswers& ui, std::function<void(CLauncherDlg*)> script) {
        CLauncherDlg dlg(nullptr);
        dlg.m_nProjectFamily = family;
        dlg.m_nDiscKind = kind;
        dlg.m_nRecorder = recorder;
        dlg.m_nTaskId = task;
        ui.onDialog(IDD_LAUNCHER, [&](CDialog* d) {
            script(static_cast<CLauncherDlg*>(d));
            // ContinueModal is false once the script has ended the dialog, so IDABORT as the
            // answer means that nothing in the script closed the launcher.
            if (d->ContinueModal()) d->EndDialog(IDABORT);
        });
        answer = dlg.DoModal();
        outFamily = dlg.m_nProjectFamily;
        outKind = dlg.m_nDiscKind;
        outRecorder = dlg.m_nRecorder;
        outTask = dlg.m_nTaskId;
    }
};

// A small ISO 9660 volume (an empty root folder) as a written disc holds it.
std::string IsoVolume() {
    // Blocks 0 to 15 stay empty, 16 is the volume descriptor, 17 the end of the descriptors, 18
    // and 19 the two path tables and 20 the root folder. That makes 21, the number Drive gives as
    // used blocks.
    const int kBlocks = 21;
    std::string iso(kBlocks * 2048, '\0');
    // Stores a number twice, first little-endian and then big-endian: 20 becomes 14 00 00 00 00 00
    // 00 14 in hex.
    auto both32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) {
            iso[at + i] = (char)(v >> (8 * i));
            iso[at + 7 - i] = (char)(v >> (8 * i));
        }
    };
    // The same for 16 bits: 2048 is 0x0800 and becomes 00 08 08 00.
    auto both16 = [&](size_t at, unsigned v) {
        iso[at] = (char)v;
        iso[at + 1] = (char)(v >> 8);
        iso[at + 3] = (char)v;
        iso[at + 2] = (char)(v >> 8);
    };
    // One directory record of 34 bytes: 33 fixed bytes and a name of one byte. It points to block
    // 20 with a length of 2048 bytes. The year is counted from 1900, so 125 is 2025.
    auto folder = [&](size_t at, char name) {
        iso[at] = 34;
        both32(at + 2, 20);
        both32(at + 10, 2048);
        iso[at + 18] = 125;  // 2025
        iso[at + 19] = 1;
        iso[at + 20] = 1;
        iso[at + 25] = 2;  // a folder
        both16(at + 28, 1);
        iso[at + 32] = 1;
        iso[at + 33] = name;
    };
    const size_t pvd = 16 * 2048;
    iso[pvd] = 1;
    iso.replace(pvd + 1, 5, "CD001");
    iso[pvd + 6] = 1;
    // Text fields are padded with spaces to their full width, here 8 + 24 = 32 for the volume
    // name. Each replacement is as long as what it replaces; otherwise all later offsets would
    // shift.
    iso.replace(pvd + 8, 32, std::string(32, ' '));
    iso.replace(pvd + 40, 32, "OLD_DISC" + std::string(24, ' '));
    both32(pvd + 80, kBlocks);
    both16(pvd + 120, 1);
    both16(pvd + 124, 1);
    both16(pvd + 128, 2048);
    // The size of a path table in bytes. Its single entry takes 8 fixed bytes, one for the name
    // and one of padding.
    both32(pvd + 132, 10);
    // Both table positions are 32-bit numbers in one byte order only. The little-endian one starts
    // at 140 with its low byte, the big-endian one starts at 148 and has its low byte last, at
    // 151.
    iso[pvd + 140] = 18;  // little-endian path table
    iso[pvd + 151] = 19;  // big-endian path table
    // The descriptor holds its own copy of the root folder's record, which is where a reader
    // starts.
    folder(pvd + 156, 0);
    iso[pvd + 881] = 1;
    const size_t end = 17 * 2048;
    // Type 255 ends the list of descriptors.
    iso[end] = (char)255;
    iso.replace(end + 1, 5, "CD001");
    iso[end + 6] = 1;
    // The root's path table entry: name length 1, block 20, parent 1, which is the root itself.
    // The table in block 19 holds the same entry with its numbers big-endian, so their low bytes
    // move from 2 and 6 to 5 and 7.
    iso[18 * 2048] = 1;
    iso[18 * 2048 + 2] = 20;
    iso[18 * 2048 + 6] = 1;
    iso[19 * 2048] = 1;
    iso[19 * 2048 + 5] = 20;
    iso[19 * 2048 + 7] = 1;
    // A folder begins with a record for itself (name 0) and one for its parent (name 1). The root
    // is its own parent, so both point to block 20. The second record follows right after the 34
    // bytes of the first.
    folder(20 * 2048, 0);
    folder(20 * 2048 + 34, 1);
    return iso;
}

// Asks the task manager each time. Switching tasks destroys the old page, so a pointer kept across
// a switch must not be used.
CDialog* Page(CLauncherDlg* dlg) { return dlg->GetTaskMgr()->m_pCurrentPage; }

void Click(CWnd* page, int id) { testkit::UiAnswers::click(page, id); }

// Virtual recorders with the program's device list over them.
class LauncherWorld : public ::testing::Test {
protected:
    // The device list is global and is released here, before the world member is destroyed. The
    // eject preference is global too and would otherwise carry over into the next test.
    void TearDown() override {
        theDeviceList.Release();
        thePreferenceConfig.m_bAutoEject = FALSE;
    }
    // Replaces the whole world. A failed ASSERT in here returns only from this method, so a test
    // that calls it in a loop checks HasFatalFailure before it goes on.
    void World(std::vector<testkit::RecorderSetup> recorders) {
        theDeviceList.Release();
        // The old world is destroyed before the new one is made. The next line alone would
        // construct the new one first, and two would exist for a moment.
        world.reset();
        world.reset(new testkit::EngineWorld());
        for (const auto& r : recorders) world->add(r);
        // The setups are written before any disc content is, and the device list is rebuilt last,
        // when the world is complete.
        world->write();
        for (const auto& r : recorders)
            if (r.fileSystem == "iso9660") world->writeContent(r.letter, IsoVolume());
        ASSERT_EQ(S_OK, theDeviceList.Rebuild());
    }
    // A DVD writer at E with the given disc. An iso9660 disc gets as many used blocks as IsoVolume
    // produces.
    static testkit::RecorderSetup Drive(const char* medium, const char* state, const char* fileSystem = "") {
        testkit::RecorderSetup r = testkit::EngineWorld::dvdWriter('E');
        r.medium = medium;
        r.state = state;
        r.fileSystem = fileSystem;
        if (r.fileSystem == "iso9660") r.used = 21;
        return r;
    }
    ProgramResources res;
    testkit::UiAnswers ui;
    std::unique_ptr<testkit::EngineWorld> world;
};

}  // namespace

TEST(LauncherResample, AreaWeightsAndPixels) {
    // Four pixels into three: 3/4 p0 + 1/4 p1, 1/2 p1 + 1/2 p2, 1/4 p2 + 3/4 p3.
    const std::vector<RESAMPLE_WEIGHT> w = BuildResampleWeights(4, 3, true);
    ASSERT_EQ(4u, w.size());
    // One entry per source pixel, with 4096 as the whole. From four to three, each pixel has 3/4
    // of a target pixel to give, 3072 in all. Pixel 1 gives 1024 to target 0 and the other 2048 to
    // target 1. A w1 of -1 says that the pixel touches one target only.
    const int expected[4][2] = {{3072, 0}, {1024, 2048}, {2048, 1024}, {3072, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i][0], w[i].w0) << i;
        EXPECT_EQ(expected[i][1], w[i].w1) << i;
    }
    // At equal sizes each pixel goes whole into its own target.
    for (const RESAMPLE_WEIGHT& same : BuildResampleWeights(5, 5, true)) {
        EXPECT_EQ(4096, same.w0);
        EXPECT_EQ(-1, same.w1);
    }

    // The first row worked out with the weights above: 0 x 3/4 + 64 x 1/4 = 16, 64 x 1/2 + 128 x
    // 1/2 = 96, and 128 x 1/4 + 255 x 3/4 = 223.25, which comes out as 223. Widening two pixels to
    // four repeats each one.
    struct Case {
        int w, h;
        std::vector<BYTE> grey;  // one channel, repeated into all three
        int width, height;
        std::vector<BYTE> want;  // empty: no bitmap
    } const cases[] = {
        {4, 1, {0, 64, 128, 255}, 3, 1, {16, 96, 223}},
        {3, 2, {10, 20, 30, 40, 50, 60}, 3, 2, {10, 20, 30, 40, 50, 60}},  // the same size comes out the same
        {2, 1, {100, 200}, 4, 1, {100, 100, 200, 200}},
        {4, 4, std::vector<BYTE>(16, 7), 2, 8, {}},  // narrower and taller at once
    };
    HDC screen = ::GetDC(nullptr);
    for (const Case& c : cases) {
        // Made from the screen's context: a bitmap compatible with a fresh memory context would be
        // monochrome.
        HBITMAP source = ::CreateCompatibleBitmap(screen, c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                HDC dc = ::CreateCompatibleDC(screen);
                // The bitmap is selected out again after each pixel. It can be selected into only
                // one device context at a time, so it has to be free when the resampler gets it.
                HGDIOBJ old = ::SelectObject(dc, source);
                const BYTE v = c.grey[y * c.w + x];
                ::SetPixel(dc, x, y, RGB(v, v, v));
                ::SelectObject(dc, old);
                ::DeleteDC(dc);
            }
        HBITMAP out = gfnResampleBitmap(source, c.width, c.height);
        if (c.want.empty()) {
            EXPECT_EQ(nullptr, out) << c.w << "x" << c.h;
        } else {
            ASSERT_NE(nullptr, out) << c.w << "x" << c.h;
            HDC dc = ::CreateCompatibleDC(screen);
            HGDIOBJ old = ::SelectObject(dc, out);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    EXPECT_EQ(c.want[y * c.width + x], GetRValue(::GetPixel(dc, x, y)))
                        << c.w << "x" << c.h << " at " << x << "," << y;
            ::SelectObject(dc, old);
            ::DeleteDC(dc);
            ::DeleteObject(out);
        }
        ::DeleteObject(source);
    }
    ::ReleaseDC(nullptr, screen);
}

TEST(Launcher, TaskBarSwitchesPagesAndCaptions) {
    ProgramResources res;
    ASSERT_TRUE(res.Loaded());
    testkit::UiAnswers ui;
    LauncherRun run;
    run.run(ui, [&](CLauncherDlg* dlg) {
        IKTRTaskMgr* mgr = dlg->GetTaskMgr();
        ASSERT_NE(nullptr, mgr);
        CuTaskBar* bar = mgr->GetTaskBar();
        ASSERT_EQ(4, bar->GetItemCount());
        char className[32] = "";
        ::GetClassNameA(bar->m_hWnd, className, sizeof className);
        EXPECT_STREQ("CuTaskBar", className) << "a window class of the bar's own";
        // The items lie 100 pixels apart: 10, 110, 210 and 310.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(10 + 100 * i, bar->GetItem(i)->rcItem.top) << i;

        // The launcher opens on the new project page.
        EXPECT_EQ(0, mgr->m_nCurrentTaskId);
        EXPECT_TRUE(DYNAMIC_DOWNCAST(CNewProjectPanel, Page(dlg)));
        EXPECT_EQ(Caption(IDS_TASK_NEW_PROJECT), Text(dlg->m_hWnd));

        // An item's position and its task id are different things: item 3 is task 255. The
        // launcher opens on item 0, so starting with 3 and ending with 0 makes each step a real
        // switch and leaves the new project page open for the checks that follow.
        struct Step {
            int item;
            int task;
            UINT caption;
            const CRuntimeClass* page;  // null: the copy page, whatever the program has
        } const steps[] = {
            {3, 255, IDS_TASK_DISC_TOOLS, RUNTIME_CLASS(CDiscToolsPanel)},
            {1, 1, IDS_TASK_EXISTING_DISC, RUNTIME_CLASS(CExistingDiscPanel)},
            {2, 2, IDS_TASK_DISC_COPY, nullptr},
            {0, 0, IDS_TASK_NEW_PROJECT, RUNTIME_CLASS(CNewProjectPanel)},
        };
        for (const Step& s : steps) {
            // The window handle is kept instead of the page pointer, because IsWindow can still be
            // asked about a handle after its window is gone.
            HWND old = Page(dlg)->m_hWnd;
            ClickBar(bar, s.item, s.item);
            EXPECT_EQ(s.task, mgr->m_nCurrentTaskId) << s.task;
            EXPECT_FALSE(::IsWindow(old)) << s.task << ": the old page is gone";
            ASSERT_NE(nullptr, Page(dlg)) << s.task;
            EXPECT_TRUE(::IsWindowVisible(Page(dlg)->m_hWnd)) << s.task;
            if (s.page) EXPECT_TRUE(Page(dlg)->IsKindOf(s.page)) << s.task;
            EXPECT_EQ(s.item, bar->GetSelectedIndex()) << s.task;
            EXPECT_EQ(Caption(s.caption), Text(dlg->m_hWnd)) << s.task;
        }

        // The item under the pointer is highlighted, the selected one never.
        auto moveTo = [bar](int index) {
            const RECT& rc = bar->GetItem(index)->rcItem;
            bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        };
        moveTo(2);
        EXPECT_EQ(2, bar->GetHoverIndex());
        EXPECT_TRUE(bar->GetItem(2)->bHover);
        // Item 0 is the selected one, so moving there only takes the highlight away from item 2.
        moveTo(0);
        EXPECT_EQ(-1, bar->GetHoverIndex());
        EXPECT_FALSE(bar->GetItem(2)->bHover);

        // A press on one item and the release on another selects nothing;
        // nor does an id outside the four, which is refused.
        CDialog* page = Page(dlg);
        ClickBar(bar, 1, 2);
        EXPECT_EQ(page, Page(dlg));
        const unsigned outside = 7;
        // SelectTask takes the id through a pointer. The checks below cover all that a refused id
        // must leave alone: the page, the current id and the caption.
        EXPECT_FALSE(mgr->SelectTask(&outside, 0));
        EXPECT_EQ(page, Page(dlg));
        EXPECT_EQ(0, mgr->m_nCurrentTaskId);
        EXPECT_EQ(Caption(IDS_TASK_NEW_PROJECT), Text(dlg->m_hWnd));
        // Selecting the current task again keeps its page and its state.
        Click(page, IDC_PAGE_MP3);
        // The MP3 button clicked just before is the marker: a page created anew would have lost
        // it, even if it happened to get the same address.
        const unsigned current = 0;
        EXPECT_TRUE(mgr->SelectTask(&current, 0));
        EXPECT_EQ(page, Page(dlg));
        EXPECT_TRUE(Checked(page, IDC_PAGE_MP3));

        // Esc does nothing; the close box is the exit button, and the
        // recorder chosen stays the program's.
        testkit::UiAnswers::click(dlg, IDCANCEL);
        EXPECT_TRUE(dlg->ContinueModal());
        EXPECT_TRUE(res.app.m_bLauncherOpen);
        // Set directly in the dialog, so that the value found in the program afterwards can only
        // have come from closing the launcher.
        dlg->m_nRecorder = 'F';
        dlg->SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(IDCANCEL, run.answer);
    EXPECT_EQ('F', res.app.m_nRecorder);
    EXPECT_FALSE(res.app.m_bLauncherOpen);
}

TEST(Launcher, WithoutItsSkinStillLeadsToEveryTask) {
    ProgramResources res;
    testkit::TempDir empty;
    // An empty folder stands for a missing skin. The setting is global, so it is put back at the
    // end; later tests would otherwise open the launcher without its skin.
    gfnSetSkinFolder(empty.path().c_str());
    testkit::UiAnswers ui;
    LauncherRun run;
    run.run(ui, [&](CLauncherDlg* dlg) {
        EXPECT_FALSE(dlg->m_bBackgroundLoaded);
        CRect client;
        dlg->GetClientRect(&client);
        // Without a background picture the client area must still have this size, large enough for
        // the item clicked below.
        EXPECT_EQ(477, client.Width());
        EXPECT_EQ(490, client.Height());
        CuTaskBar* bar = dlg->GetTaskMgr()->GetTaskBar();
        ClickBar(bar, 3, 3);
        EXPECT_EQ(255, dlg->GetTaskMgr()->m_nCurrentTaskId);
        dlg->SendMessage(WM_CLOSE);
    });
    gfnSetSkinFolder(BinFolder().c_str());
}

TEST(Launcher, SlotsAreTheContractAndTheFactoryIsExported) {
    ProgramResources res;
    testkit::UiAnswers ui;
    LauncherRun run;
    run.run(ui, [&](CLauncherDlg* dlg) {
        IKTRTaskMgr* mgr = dlg->GetTaskMgr();
        // Through the table of the interface as a caller in another module
        // would reach it: slot 4 the bar, slot 10 the task selection.
        void** table = *reinterpret_cast<void***>(mgr);
        // The calling convention has to be spelled out: these are member functions called through
        // plain pointers, with the object as the first argument.
        typedef CuTaskBar*(__thiscall * GetBarFn)(IKTRTaskMgr*);
        typedef BOOL(__thiscall * SelectFn)(IKTRTaskMgr*, const unsigned*, int);
        EXPECT_EQ(mgr->GetTaskBar(), reinterpret_cast<GetBarFn>(table[4])(mgr));
        const unsigned tools = 255;
        EXPECT_TRUE(reinterpret_cast<SelectFn>(table[10])(mgr, &tools, 0));
        EXPECT_EQ(255, mgr->m_nCurrentTaskId);
        dlg->SendMessage(WM_CLOSE);
    });

    // With this flag the program is mapped without loading its imports or running its start code,
    // which is enough to look up an export.
    HMODULE program = ::LoadLibraryExA((BinFolder() + "Pyrelle.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, program);
    // The name is the mangled form of a function without parameters. Giving it a parameter changes
    // the name, and callers that look it up would no longer find it.
    EXPECT_NE(nullptr, ::GetProcAddress(program, "_Z24CreateKTRTaskMgrInstancev"));
    ::FreeLibrary(program);
}

TEST(NewProjectPanel, EachFamilyAndDiscKindStartsAProject) {
    ProgramResources res;
    testkit::UiAnswers ui;
    // Kind is a position within the family, not a fixed medium: 1 is the DVD button for families 1
    // and 2, but the audio DVD button for family 3, which alone has a kind 2.
    struct Case {
        int family;
        int familyRadio;
        int kindRadio;
        int kind;
    } const cases[] = {
        {1, IDC_PAGE_DATA, IDC_PAGE_KIND_CD, 0},         {1, IDC_PAGE_DATA, IDC_PAGE_KIND_DVD, 1},
        {2, IDC_PAGE_MP3, IDC_PAGE_KIND_CD, 0},          {2, IDC_PAGE_MP3, IDC_PAGE_KIND_DVD, 1},
        {3, IDC_PAGE_AUDIO, IDC_PAGE_KIND_CD, 0},        {3, IDC_PAGE_AUDIO, IDC_PAGE_KIND_AUDIO_DVD, 1},
        {3, IDC_PAGE_AUDIO, IDC_PAGE_KIND_AUDIO_MENU, 2},
    };
    for (const Case& c : cases) {
        LauncherRun run;
        run.run(ui, [&](CLauncherDlg* dlg) {
            CDialog* page = Page(dlg);
            Click(page, c.familyRadio);
            // The audio family swaps the DVD button for its own kinds, so the two must never be
            // visible together.
            EXPECT_EQ(c.family == 3, Visible(page, IDC_PAGE_KIND_AUDIO_MENU)) << c.family;
            EXPECT_EQ(c.family != 3, Visible(page, IDC_PAGE_KIND_DVD)) << c.family;
            Click(page, c.kindRadio);
            EXPECT_TRUE(Checked(page, c.kindRadio));
            // Enter in the page starts the task.
            page->SendMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(IDOK, run.answer) << c.family << "/" << c.kind;
        EXPECT_EQ(c.family, run.outFamily);
        EXPECT_EQ(c.kind, run.outKind) << c.family;
        EXPECT_EQ(0, run.outTask);
    }

    // An audio DVD with a menu shows as such; moving to a data project
    // shows the DVD checked, and the project made is then a data DVD.
    LauncherRun run;
    // Kind 2 exists only for audio. Switching to data must therefore turn it into kind 1 in the
    // launcher's fields as well as on the page, which outKind shows at the end.
    run.family = 3;
    run.kind = 2;
    run.run(ui, [&](CLauncherDlg* dlg) {
        CDialog* page = Page(dlg);
        EXPECT_TRUE(Checked(page, IDC_PAGE_KIND_AUDIO_MENU));
        Click(page, IDC_PAGE_DATA);
        EXPECT_TRUE(Checked(page, IDC_PAGE_KIND_DVD));
        EXPECT_FALSE(Checked(page, IDC_PAGE_KIND_CD));
        testkit::UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, run.answer);
    EXPECT_EQ(1, run.outFamily);
    EXPECT_EQ(1, run.outKind);
}

TEST_F(LauncherWorld, ExistingDiscPageChecksTheDiscBeforeStarting) {
    // A prompt is answered with Cancel, so a page that asks for a disc gives up and the launcher
    // stays open.
    ui.setDefaultAnswer(IDCANCEL);
    struct Case {
        const char* name;
        testkit::RecorderSetup drive;
        bool starts;
    } const cases[] = {
        {"appendable data disc", Drive("CD-R", "appendable", "iso9660"), true},
        {"blank disc, whose first session the project writes", Drive("CD-R", "blank"), true},
        {"closed disc", Drive("CD-R", "closed", "iso9660"), false},
        {"no disc", Drive("none", "blank"), false},
    };
    for (const Case& c : cases) {
        World({c.drive});
        if (::testing::Test::HasFatalFailure()) return;
        const size_t before = ui.prompts().size();
        LauncherRun run;
        run.family = 3;  // an audio project cannot continue a disc: data it is
        run.task = 1;
        run.run(ui, [&](CLauncherDlg* dlg) {
            CDialog* page = Page(dlg);
            ASSERT_TRUE(DYNAMIC_DOWNCAST(CExistingDiscPanel, page)) << c.name;
            EXPECT_TRUE(Checked(page, IDC_PAGE_DATA)) << c.name;
            EXPECT_EQ(1, dlg->m_nProjectFamily) << c.name;
            EXPECT_EQ('E', dlg->m_nRecorder) << c.name;
            EXPECT_TRUE(dlg->m_startButton.IsWindowEnabled()) << c.name;
            testkit::UiAnswers::click(dlg, IDOK);
            // A successful start ends the modal loop, so ContinueModal is true exactly for the
            // cases that must not start. LauncherRun then ends those with IDABORT.
            EXPECT_EQ(!c.starts, dlg->ContinueModal() != FALSE) << c.name;
        });
        EXPECT_EQ(c.starts ? IDOK : IDABORT, run.answer) << c.name;
        if (c.starts) {
            EXPECT_EQ(1, run.outTask);
            EXPECT_EQ('E', run.outRecorder);
            EXPECT_EQ(1, run.outFamily);
        } else {
            EXPECT_GT(ui.prompts().size(), before) << c.name << ": the user is told why";
        }
    }

    // No recorder at all: nothing on the page can be used, nor can Start.
    World({});
    LauncherRun run;
    run.task = 1;
    run.run(ui, [&](CLauncherDlg* dlg) {
        CDialog* page = Page(dlg);
        EXPECT_FALSE(dlg->m_startButton.IsWindowEnabled());
        // Controls that belong to the recorder and to the choice of project are tested alike,
        // before and after a recorder arrives.
        for (int id : {IDC_PAGE_RECORDER, IDC_PAGE_DEVICE_MENU, IDC_PAGE_DATA, IDC_PAGE_MP3})
            EXPECT_FALSE(Enabled(page, id)) << id;
        page->SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(dlg->ContinueModal()) << "Enter does not start without a recorder";

        // A recorder that arrives is offered; a disc put in changes nothing.
        world->add(Drive("CD-R", "appendable", "iso9660"));
        // The world has its recorder before either notice is sent. Both notices name the same
        // drive, so the flag alone makes the difference between them.
        world->write();
        DEV_BROADCAST_VOLUME volume = {};
        volume.dbcv_size = sizeof volume;
        volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
        volume.dbcv_unitmask = 1 << ('E' - 'A');
        volume.dbcv_flags = DBTF_MEDIA;
        dlg->SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&volume);
        EXPECT_FALSE(dlg->m_startButton.IsWindowEnabled()) << "a disc is no recorder";
        volume.dbcv_flags = 0;
        dlg->SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&volume);
        EXPECT_TRUE(dlg->m_startButton.IsWindowEnabled());
        for (int id : {IDC_PAGE_RECORDER, IDC_PAGE_DEVICE_MENU, IDC_PAGE_DATA, IDC_PAGE_MP3})
            EXPECT_TRUE(Enabled(page, id)) << id;
        EXPECT_EQ('E', dlg->m_nRecorder);
    });
}

TEST_F(LauncherWorld, DiscToolsEraseAndFormatTheDisc) {
    // One run of the tools page: the disc, the tool, the option picked, and how the options are
    // left. State, operation, message and tray are then checked from outside, in the virtual
    // recorder, its log and the prompts.
    struct Case {
        const char* name;
        testkit::RecorderSetup drive;
        bool format;
        int choice;  // the option the user picks; IDCANCEL cancels the options
        INT_PTR answer;
        BOOL autoEject;
        const char* state;     // the disc afterwards
        const char* operation; // in the engine's log; null: no job
        UINT message;          // shown to the user
    } const cases[] = {
        {"full erase", Drive("CD-RW", "appendable", "iso9660"), false, IDC_ERASE_FULL, IDOK, FALSE, "blank", "Erase",
         506},
        {"quick erase, then eject", Drive("DVD-RW", "closed", "iso9660"), false, IDC_ERASE_QUICK, IDOK, TRUE, "blank",
         "Erase", 506},
        {"quick erase of a blank disc", Drive("CD-RW", "blank"), false, IDC_ERASE_QUICK, IDOK, FALSE, "blank", nullptr,
         IDS_DISC_STILL_WRITABLE},
        {"format", Drive("DVD+RW", "blank"), true, IDC_FORMAT_QUICK, IDOK, FALSE, "appendable", "Format", 506},
        {"cancelled options", Drive("CD-RW", "closed", "iso9660"), false, IDC_ERASE_FULL, IDCANCEL, FALSE, "closed",
         nullptr, 0},
    };
    for (const Case& c : cases) {
        World({c.drive});
        if (::testing::Test::HasFatalFailure()) return;
        // The user's choice in the erase or format options.
        ui.onDialog(c.format ? IDD_FORMAT_DISC : IDD_ERASE_DISC, [&](CDialog* options) {
            // By the time the options are answered, the chosen button is the only one checked in
            // its range. The answer has to be clicked last, since it closes the dialog.
            testkit::UiAnswers::click(options, c.choice);
            ::CheckRadioButton(options->m_hWnd, c.format ? IDC_FORMAT_QUICK : IDC_ERASE_QUICK,
                               c.format ? IDC_FORMAT_FULL : IDC_ERASE_FULL, c.choice);
            testkit::UiAnswers::click(options, (int)c.answer);
        });
        // Set before the launcher opens. The value is global, so each case sets it, including
        // those that want it off.
        thePreferenceConfig.m_bAutoEject = c.autoEject;
        // The prompts of all cases pile up in one list, so only those from this position on belong
        // to this case.
        const size_t before = ui.prompts().size();
        LauncherRun run;
        run.task = 255;
        run.run(ui, [&](CLauncherDlg* dlg) {
            CDiscToolsPanel* page = DYNAMIC_DOWNCAST(CDiscToolsPanel, Page(dlg));
            ASSERT_NE(nullptr, page);
            EXPECT_FALSE(dlg->m_startButton.IsWindowVisible()) << c.name;
            Click(page, c.format ? IDC_PAGE_FORMAT : IDC_PAGE_ERASE);
            EXPECT_TRUE(dlg->IsWindowEnabled()) << c.name << ": the launcher is given back";
            dlg->SendMessage(WM_CLOSE);
        });
        EXPECT_EQ(c.state, world->key('E', "State")) << c.name;
        const std::string log = world->logText();
        if (c.operation)
            EXPECT_NE(std::string::npos, log.find(c.operation)) << c.name;
        else
            EXPECT_EQ(std::string::npos, log.find("Erase")) << c.name << ": nothing ran";
        const auto prompts = ui.prompts();
        std::vector<UINT> shown;
        for (size_t i = before; i < prompts.size(); ++i) shown.push_back(prompts[i].promptId);
        if (c.message == 506) {
            // The message may come anywhere among this case's prompts, not just last. The loop
            // below then checks the icon of each prompt with this id.
            EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), 506u)) << c.name;
            for (size_t i = before; i < prompts.size(); ++i)
                if (prompts[i].promptId == 506u)
                    EXPECT_EQ((UINT)MB_ICONINFORMATION, prompts[i].type & MB_ICONMASK) << c.name << ": news, not a warning";
        } else if (c.message) {
            // This message is recognised by its text, taken from the same resource, and it has to
            // be the last one shown.
            CString text;
            text.LoadString(c.message);
            ASSERT_FALSE(prompts.size() == before) << c.name;
            EXPECT_EQ(std::string((LPCTSTR)text), prompts.back().text) << c.name;
        } else {
            EXPECT_EQ(before, prompts.size()) << c.name;
        }
        // The tray must stay closed unless ejecting was asked for, so the one case with the
        // preference set shows that it is obeyed.
        EXPECT_EQ(c.autoEject ? "open" : "closed", world->key('E', "Tray")) << c.name;
    }
}

TEST_F(LauncherWorld, ACopyHoldsTheLauncherUntilItEndsAndItsPreferencesOpen) {
    // A closed disc with one session and one track in F is the source, and the writer at G is the
    // target. F needs real content, which World writes because of the iso9660 file system.
    testkit::RecorderSetup source = testkit::EngineWorld::cdWriter('F');
    source.state = "closed";
    source.used = 21;
    source.sessions = 1;
    source.tracks = 1;
    source.fileSystem = "iso9660";
    World({source, testkit::EngineWorld::cdWriter('G')});
    LauncherRun run;
    run.task = 2;
    run.recorder = 'G';
    // Filled from the answerer's callback while the copy runs and compared only after the launcher
    // has closed.
    std::vector<BOOL> enabledWhileCopying;
    std::vector<std::string> boxes;
    // It answers CopyEngine's own boxes; made before the launcher opens
    // and gone only after it closed (it reads the texts of the windows it
    // finds, the launcher's too).
    std::unique_ptr<WindowAnswerer> copier(new WindowAnswerer);
    run.run(ui, [&](CLauncherDlg* dlg) {
        CDiscCopyPanel* page = dynamic_cast<CDiscCopyPanel*>(Page(dlg));
        ASSERT_NE(nullptr, page);
        // Selecting an entry from code sends no notification, so the page's handler is called
        // directly afterwards.
        for (int i = 0; i < page->m_sourceList.GetCount(); ++i)
            if ((int)page->m_sourceList.GetItemData(i) == 'F') page->m_sourceList.SetCurSel(i);
        page->OnSourceChanged();
        // While CopyEngine holds the page the user cannot switch tasks or
        // leave; its last word ("complete") reaches the user.
        copier->OnBox([&](const std::string&) {
            // Called for each box that comes up during the copy: it notes whether the launcher
            // could be used at that moment and then dismisses the box.
            enabledWhileCopying.push_back(::IsWindowEnabled(dlg->m_hWnd));
            return IDOK;
        });
        Click(dlg, IDOK);
        // Read as soon as the click returns, so the copy has to have run to its end within the
        // click.
        boxes = copier->Boxes();
        EXPECT_EQ(page, Page(dlg)) << "the page the copy ran on is still there";
        EXPECT_TRUE(dlg->IsWindowEnabled()) << "the launcher is given back";

        // The target menu's "Preferences..." opens the preferences over
        // the page.
        CWnd* owner = nullptr;
        ui.onDialog(IDD_PREFERENCES, [&](CDialog* prefs) {
            owner = prefs->m_pParentWnd;
            testkit::UiAnswers::click(prefs, IDCANCEL);
        });
        page->SendMessage(WM_COMMAND, 32779);
        EXPECT_EQ(page->m_hWnd, owner ? owner->m_hWnd : nullptr);
        dlg->SendMessage(WM_CLOSE);
    });
    copier.reset();
    EXPECT_EQ(std::vector<std::string>{"The copy is complete."}, boxes);
    // Without this check the loop below would pass with nothing in it when no box ever came.
    ASSERT_FALSE(enabledWhileCopying.empty());
    for (BOOL enabled : enabledWhileCopying) EXPECT_FALSE(enabled);
    EXPECT_EQ("closed", world->key('G', "State"));
}

TEST_F(LauncherWorld, EveryPageLooksFinished) {
    World({Drive("CD-RW", "appendable", "iso9660")});
    LauncherRun run;
    run.run(ui, [&](CLauncherDlg* dlg) {
        CuTaskBar* bar = dlg->GetTaskMgr()->GetTaskBar();
        // In the order of the items on the bar, since the item number picks the name.
        const char* names[] = {"launcher_new_project", "launcher_existing_disc", "launcher_disc_copy",
                               "launcher_disc_tools"};
        for (int item = 0; item < 4; ++item) {
            // Item 0 is the page the launcher opens with, so it needs no click.
            if (item) ClickBar(bar, item, item);
            // The launcher and its page are separate dialogs, so each gets its own layout check.
            // The page is looked up again for every item, as the click has replaced it.
            for (const std::string& fault : testkit::DialogLayoutFaults(dlg->m_hWnd))
                ADD_FAILURE() << names[item] << ": " << fault;
            for (const std::string& fault : testkit::DialogLayoutFaults(Page(dlg)->m_hWnd))
                ADD_FAILURE() << names[item] << " page: " << fault;
            testkit::SaveDialogScreenshot(dlg->m_hWnd, names[item]);
        }
        dlg->SendMessage(WM_CLOSE);
    });
}
