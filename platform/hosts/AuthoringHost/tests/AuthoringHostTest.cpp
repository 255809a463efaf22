// The authoring host as a user meets it: a project of videos, pictures and
// a slide show composed with menus, saved and opened again, in each disc
// format; its burn page with the controls the burn library drives; its
// strings through the resource chain and the burn libraries' texts.
// Screenshots of the editor and the burn page go to AUTHORING_SCREENSHOTS.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BurnCommResIds.h"
#include "CAuthoringApp.h"
#include "resource.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/Canvas.h"
#include "testkit/EnvPath.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {

// Drives the real authoring window through its public calls and window messages and checks what
// the project, the editor and the burn page then report. The fixture opens a frame for each test.
// Compose fills its project by way of the editor, and the test bodies go on from that state, so a
// body must stop when Compose fails. File dialogs are answered in advance by UiAnswers objects,
// whose scope covers the call that opens the dialog. The last test needs no frame: it loads two
// libraries from the program's folder and reads their strings. The application object is shared by
// all tests.
CAuthoringApp theApp;

// Cuts the path of the running program at its last backslash, so the result has no trailing one
// and callers add it with the file name.
std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.find_last_of('\\'));
}

// Builds an opaque ARGB picture, row after row, that differs for each seed. Red rises from left to
// right and is shifted by 80 per seed, wrapping at 256; green rises downwards; blue is a
// checkerboard of 40-pixel squares that the seed inverts. For 400 by 300 and seed 1, the pixel at
// (200, 150) has red 127 + 80 = 207, green 127 and blue 200, because 5 + 3 + 1 is odd.
std::vector<uint32_t> Pattern(int w, int h, int seed) {
    std::vector<uint32_t> p((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[(size_t)y * w + x] = 0xFF000000u | (uint32_t)((x * 255 / w + seed * 80) & 255) << 16 | (uint32_t)(y * 255 / h) << 8 |
                                   (uint32_t)(((x / 40 + y / 40 + seed) % 2) * 200);
    return p;
}

class AuthoringHost : public testing::Test {
protected:
    // Skips the test when the fixture folder is not named in the environment. The check comes
    // before the frame is made, so a skipped test opens no window.
    void SetUp() override {
        m_fixtures = testkit::windowsPathFromEnv("DISC_MODEL_FIXTURES");
        if (m_fixtures.empty()) GTEST_SKIP() << "DISC_MODEL_FIXTURES is not set";
        m_frame = new CAuthoringFrame;
        ASSERT_TRUE(m_frame->CreateHost());
        // Makes the frame the application's main window, which the class library takes as the
        // default owner of dialogs and message boxes.
        theApp.m_pMainWnd = m_frame;
        // A fixed size keeps the screenshots of different runs comparable.
        m_frame->SetWindowPos(nullptr, 0, 0, 1140, 660, SWP_NOZORDER);
        m_frame->ShowWindow(SW_SHOW);
        testkit::PumpMessages();
    }
    // Runs after a skipped or failed SetUp too, so the frame may be null or have no window here.
    void TearDown() override {
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) {
            // The modified mark is cleared first, so that the window closes with no unsaved change
            // left to ask about.
            m_frame->GetProject()->SetModified(FALSE);
            m_frame->DestroyWindow();
        }
        // The application object outlives the frame, so it must not keep a pointer to it into the
        // next test.
        theApp.m_pMainWnd = nullptr;
    }
    std::string fx(const std::string& name) const { return m_fixtures + "\\" + name; }
    // The window as it shows now, saved as NAME.png beside the programs' screenshots.
    void Screenshot(const std::string& name) {
        // Repaints the frame and its children at once and lets waiting messages run, so the
        // capture shows the current state. This happens even when no screenshot folder is set, so
        // the painting code runs either way.
        m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testkit::PumpMessages();
        const std::string folder = testkit::windowsPathFromEnv("AUTHORING_SCREENSHOTS");
        if (folder.empty()) return;
        testkit::makeDirs(folder);
        std::unique_ptr<testkit::Canvas> shot(testkit::Canvas::captureClient(m_frame->GetSafeHwnd()));
        // Copies the captured pixels row by row and forces the alpha byte to 255, so the saved
        // picture is opaque whatever the capture left there.
        std::vector<uint32_t> argb((size_t)shot->width() * shot->height());
        for (int y = 0; y < shot->height(); ++y)
            for (int x = 0; x < shot->width(); ++x) argb[(size_t)y * shot->width() + x] = 0xFF000000u | shot->pixel(x, y);
        EXPECT_TRUE(testkit::writePng(folder + "\\AuthoringHost-" + name + ".png", shot->width(), shot->height(), argb));
    }
    // A project of every kind the editor offers: two videos (one with three
    // chapters), a picture sequence, a slide show and a first play.
    void Compose() {
        // The ASSERT macros below return only from Compose, not from the test that called it. That
        // is why each caller looks at HasFatalFailure before it goes on.
        CEditorPage* ed = m_frame->GetEditor();
        CString error;
        ASSERT_TRUE(ed->AddVideo(fx("dvd.mpg").c_str(), &error)) << (LPCTSTR)error;
        ASSERT_TRUE(ed->SetChapters(0, {0, 1, 2}));
        // Chapters count from 0, so this names the second one, which starts at 1 second. The next
        // call passes -1 and names the title itself.
        ASSERT_TRUE(ed->SetButtonText(0, 1, "The Middle"));
        ASSERT_TRUE(ed->SetButtonText(0, -1, "Beach"));
        // The pictures must exist before the two calls that use them: p0 and p1 make the picture
        // sequence, p1 and p2 the slide show.
        for (int i = 0; i < 3; ++i) testkit::writePng(m_temp.file("p" + std::to_string(i) + ".png"), 400, 300, Pattern(400, 300, i));
        ASSERT_TRUE(ed->AddPictures({m_temp.file("p0.png").c_str(), m_temp.file("p1.png").c_str()}, 3, &error)) << (LPCTSTR)error;
        // The show names its pictures without a folder; they lie in the same temporary folder as
        // the show.
        const std::string show = m_temp.writeFile("trip.sls", "TalixSlideShow 1\r\nItem\r\nFile p1.png\r\nDuration 2\r\nEnd\r\n"
                                                              "Item\r\nFile p2.png\r\nDuration 2\r\nTransition 1 1\r\nEnd\r\n");
        ASSERT_TRUE(ed->AddSlideShow(show.c_str(), &error)) << (LPCTSTR)error;
        ASSERT_TRUE(ed->AddVideo(fx("vcd.mpg").c_str(), &error)) << (LPCTSTR)error;
        // The fourth title added has index 3. As first play it leaves the list, so the disc keeps
        // three titles at indexes 0 to 2.
        ASSERT_TRUE(ed->SetFirstPlay(3));
        ed->SetVolumeName("SUMMER_2026");
        ed->SetMenus(TRUE, FALSE, TRUE);
        // At least two templates are needed, since the next call takes the one at index 1.
        ASSERT_GT(ed->GetTemplateFiles().size(), 1u);
        ASSERT_TRUE(ed->SetMenuTemplate(ed->GetTemplateFiles()[1], &error)) << (LPCTSTR)error;
        // A file that is no video is refused, naming it.
        EXPECT_FALSE(ed->AddVideo(m_temp.file("p0.png").c_str(), &error));
        EXPECT_NE(std::string::npos, std::string((LPCTSTR)error).find("p0.png"));
    }

    // Stays null when SetUp skips, which TearDown relies on.
    CAuthoringFrame* m_frame = nullptr;
    std::string m_fixtures;
    // As a member it is destroyed after TearDown, so the files are still there while the frame
    // closes.
    testkit::TempDir m_temp;
};

// Saves the composed project once, then opens that one file for each disc format and checks that
// titles, texts and the drawn menu came through.
TEST_F(AuthoringHost, ComposesSavesAndReopensAProjectInEachFormat) {
    Compose();
    if (HasFatalFailure()) return;
    CDisc* disc = m_frame->GetProject()->GetDisc();
    // Compose added four titles and turned one into the first play, which is not counted here.
    ASSERT_EQ(3, disc->GetTitleNumber());
    EXPECT_EQ(TITLE_KIND_VIDEO, disc->GetTitle(0)->GetKind());
    EXPECT_EQ(3, disc->GetTitle(0)->GetChapterNumber());
    EXPECT_EQ(TITLE_KIND_IMAGE_SEQUENCE, disc->GetTitle(1)->GetKind());
    EXPECT_EQ(TITLE_KIND_SLIDE_SHOW, disc->GetTitle(2)->GetKind());
    ASSERT_NE(nullptr, disc->GetFirstPlayTitle());
    EXPECT_TRUE(m_frame->GetEditor()->HasPreview());
    Screenshot("editor-main-menu");
    // Menu 0 is the main menu, so menu 1 holds the chapters of the title at index 0, the one
    // selected below.
    m_frame->GetEditor()->ShowMenu(1);
    EXPECT_EQ(1, m_frame->GetEditor()->GetShownMenu());
    EXPECT_TRUE(m_frame->GetEditor()->HasPreview());
    m_frame->GetEditor()->SelectTitle(0);
    Screenshot("editor-chapter-menu");

    const std::string path = m_temp.file("summer.ktp");
    {
        // The path is queued before the save opens its file dialog, so the test runs without a
        // user.
        testkit::UiAnswers ui;
        ui.answerFileDialog({path});
        ASSERT_TRUE(m_frame->SaveProject(TRUE));
    }
    EXPECT_FALSE(m_frame->GetProject()->IsModified());
    struct Format {
        int format;
        // The width in pixels that a menu page must have in this format.
        LONG pageWidth;
        // Null means that no screenshot is taken, as for DVD.
        const char* shot;
    } formats[] = {{DISC_FORMAT_VCD, 352, "editor-vcd"}, {DISC_FORMAT_SVCD, 480, "editor-svcd"}, {DISC_FORMAT_DVD, 720, nullptr}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.format);
        // A new project of the format, then the saved one opened and made that format.
        ASSERT_TRUE(m_frame->NewProject(f.format));
        // The new project must be empty, which shows that the three titles found further down come
        // from the file and not from the round before.
        EXPECT_EQ(0, m_frame->GetProject()->GetDisc()->GetTitleNumber());
        EXPECT_EQ(f.format, m_frame->GetProject()->GetDisc()->GetDiscFormat());
        ASSERT_TRUE(m_frame->OpenProject(path.c_str()));
        // Fetched again after opening, since a disc pointer taken before NewProject and
        // OpenProject may belong to a project that is gone.
        disc = m_frame->GetProject()->GetDisc();
        ASSERT_EQ(3, disc->GetTitleNumber());
        EXPECT_STREQ("SUMMER_2026", (LPCTSTR)disc->GetVolumeName());
        EXPECT_STREQ("The Middle", (LPCTSTR)disc->GetTitle(0)->GetExtTitleInfo()->GetChapterInfo(1)->GetSceneText());
        EXPECT_EQ(TITLE_KIND_SLIDE_SHOW, disc->GetTitle(2)->GetKind());
        EXPECT_TRUE(disc->GetTitle(2)->IsValid(0));
        // Sets the format again because the file carries the one it was saved with, not the one of
        // this round.
        ASSERT_TRUE(m_frame->GetEditor()->SetDiscFormat(f.format));
        const BITMAPINFOHEADER* page = nullptr;
        CString error;
        ASSERT_TRUE(disc->DrawMenuPage(0, 0, &page, &error)) << (LPCTSTR)error;
        EXPECT_EQ(f.pageWidth, page->biWidth);
        if (f.shot) Screenshot(f.shot);
        // Clears the mark left by the edits of this round, before the next NewProject replaces the
        // project.
        m_frame->GetProject()->SetModified(FALSE);
    }
    // A file that is no project is refused and the open project stays.
    testkit::UiAnswers ui;
    EXPECT_FALSE(m_frame->OpenProject(m_temp.writeFile("bad.ktp", "nothing").c_str()));
    EXPECT_EQ(3, m_frame->GetProject()->GetDisc()->GetTitleNumber());
    // The refusal must be told exactly once, and the text must name the file.
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("bad.ktp"));
}

// Checks the controls by position and kind, then makes the calls the burn library would make, with
// values inside and just outside the accepted ranges.
TEST_F(AuthoringHost, BurnPageCarriesTheControlsTheBurnLibraryDrives) {
    Compose();
    if (HasFatalFailure()) return;
    m_frame->ShowPage(AUTHORING_PAGE_BURN);
    CBurnPage* page = m_frame->GetBurnPage();
    ASSERT_TRUE(page->IsWindowVisible());
    // The four groups in the helpers' order: a group box first, the rest
    // of their kinds.
    const struct {
        int group, size;
        const char* kinds;  // G group box, S static, E edit, C check, B button, L combo, U spin
    } groups[] = {{BURN_GROUP_OUTPUT, 13, "GSECCEBCEBCEB"},
                  {BURN_GROUP_RECORDER, 10, "GSLBSLSUEB"},
                  {BURN_GROUP_CONTENTS, 8, "GCGCCEBC"},
                  {BURN_GROUP_RECORDER_OPTIONS, 6, "GCCCCC"}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        // The size and the letters must change together, as letter i is compared with control i of
        // the group.
        ASSERT_EQ(g.size, CBurnPage::GetGroupSize(g.group));
        // The index just past the end must give null, not a control of another group.
        EXPECT_EQ(nullptr, page->GetGroupControl(g.group, g.size));
        for (int i = 0; i < g.size; ++i) {
            CWnd* c = page->GetGroupControl(g.group, i);
            ASSERT_NE(nullptr, c) << i;
            char cls[64] = "";
            ::GetClassNameA(c->GetSafeHwnd(), cls, sizeof cls);
            // The low four bits of a button's style hold its type, such as 7 for a group box and 2
            // or 3 for a check box. Other types count as plain buttons.
            const LONG style = ::GetWindowLongA(c->GetSafeHwnd(), GWL_STYLE) & 0xF;
            const std::string name = cls;
            // No group uses this mark, so a control of an unknown window class fails the
            // comparison.
            char kind = '?';
            if (name == "Static") kind = 'S';
            else if (name == "Edit") kind = 'E';
            else if (name == "ComboBox") kind = 'L';
            else if (name == UPDOWN_CLASSA) kind = 'U';
            else if (name == "Button")
                kind = style == BS_GROUPBOX ? 'G' : (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX) ? 'C' : 'B';
            EXPECT_EQ(g.kinds[i], kind) << i << " " << name;
        }
    }
    // Make-appendable and quick eject share one place: one of them shows.
    EXPECT_TRUE(page->GetGroupControl(BURN_GROUP_RECORDER_OPTIONS, 4)->IsWindowVisible());
    EXPECT_FALSE(page->GetGroupControl(BURN_GROUP_RECORDER_OPTIONS, 5)->IsWindowVisible());

    // A path is typed or chosen once its output is checked.
    EXPECT_FALSE(page->GetDlgItem(IDC_OUT_IMAGE_PATH)->IsWindowEnabled());
    // CheckDlgButton changes the check mark without notifying the parent, so the click message
    // that makes the page enable the path field is sent by hand.
    page->CheckDlgButton(IDC_OUT_IMAGE_CHECK, BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OUT_IMAGE_CHECK, BN_CLICKED), (LPARAM)page->GetDlgItem(IDC_OUT_IMAGE_CHECK)->GetSafeHwnd());
    EXPECT_TRUE(page->GetDlgItem(IDC_OUT_IMAGE_PATH)->IsWindowEnabled());
    {
        testkit::UiAnswers ui;
        ui.answerFileDialog({m_temp.file("summer.iso")});
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OUT_IMAGE_BROWSE, BN_CLICKED),
                          (LPARAM)page->GetDlgItem(IDC_OUT_IMAGE_BROWSE)->GetSafeHwnd());
        CString chosen;
        page->GetDlgItemText(IDC_OUT_IMAGE_PATH, chosen);
        EXPECT_STREQ(m_temp.file("summer.iso").c_str(), (LPCTSTR)chosen);
    }

    // Lists, controls, storage fields, busy state and timer as the library asks.
    int index = -1;
    ASSERT_TRUE(page->ClearList(BURN_LIST_RECORDERS));
    ASSERT_TRUE(page->AddListItem(BURN_LIST_RECORDERS, "E: Virtual DVD Writer", &index, 0));
    EXPECT_EQ(0, index);
    ASSERT_TRUE(page->AddListItem(BURN_LIST_SPEEDS, "Maximum speed", &index, 0));
    ASSERT_TRUE(page->AddListItem(BURN_LIST_SPEEDS, "8x (11080 KB/s)", &index, 11080));
    EXPECT_TRUE(page->SelectListItem(BURN_LIST_RECORDERS, 0));
    EXPECT_TRUE(page->SelectListItem(BURN_LIST_SPEEDS, 1));
    // The speed list has two entries, so index 2 is the first one out of range.
    EXPECT_FALSE(page->SelectListItem(BURN_LIST_SPEEDS, 2));
    // Only the recorder and speed lists exist; another list number is refused.
    EXPECT_FALSE(page->AddListItem(2, "x", &index, 0));
    EXPECT_TRUE(page->EnableControl(BURN_CONTROL_RECORDER_OPTIONS, 0));
    EXPECT_FALSE(page->GetGroupControl(BURN_GROUP_RECORDER_OPTIONS, 1)->IsWindowEnabled());
    EXPECT_TRUE(page->EnableControl(BURN_CONTROL_RECORDER_OPTIONS, 1));
    EXPECT_FALSE(page->EnableControl(7, 1));
    // Fields 2 to 16 are accepted. Fields 7 and 12 hold numbers and refuse text, the others hold
    // text and refuse numbers.
    for (int field = 2; field <= 16; ++field) {
        SCOPED_TRACE(field);
        if (field == 7 || field == 12) {
            EXPECT_FALSE(page->SetStorageText(field, "x"));
            // The value is 5 times 2 to the 30th, too large for 32 bits. Cut to 32 bits it would
            // come back as 1073741824 and fail.
            EXPECT_TRUE(page->SetStorageValue(field, 5368709120ull));
            EXPECT_EQ(5368709120ull, page->GetStorageValue(field));
        } else {
            CString text;
            text.Format("field %d", field);
            EXPECT_TRUE(page->SetStorageText(field, text));
            EXPECT_STREQ(text, (LPCTSTR)page->GetStorageText(field));
            EXPECT_FALSE(page->SetStorageValue(field, 1));
        }
    }
    EXPECT_FALSE(page->SetStorageText(1, "x"));
    EXPECT_FALSE(page->SetStorageText(17, "x"));
    // Replaces two of the loop's filler texts with realistic ones before the screenshot.
    page->SetStorageText(9, "(C:)");
    page->SetStorageText(8, "37.2 GB");
    EXPECT_TRUE(page->SetTimerText(10, "00:01:05"));
    EXPECT_FALSE(page->SetTimerText(3, "x"));
    page->SetStatusText("Writing the disc...");
    page->SetProgress(40);
    // Busy turns the start button off and cancel on; leaving the busy state must bring start back.
    ASSERT_TRUE(page->SetHostBusy(1));
    EXPECT_FALSE(page->GetDlgItem(IDC_BURN_START)->IsWindowEnabled());
    EXPECT_TRUE(page->GetDlgItem(IDC_BURN_CANCEL)->IsWindowEnabled());
    Screenshot("burn-busy");
    ASSERT_TRUE(page->SetHostBusy(0));
    EXPECT_TRUE(page->GetDlgItem(IDC_BURN_START)->IsWindowEnabled());

    // The meter follows the project; each disc kind has its caption.
    CDiscUsage* usage = page->GetDiscUsage();
    ASSERT_NE(nullptr, usage);
    EXPECT_EQ(IDC_BURN_USAGE, ::GetDlgCtrlID(usage->GetSafeHwnd()));
    page->Refresh();
    // The meter keeps its sizes as float, so the project's size is narrowed the same way before
    // comparing.
    EXPECT_FLOAT_EQ((float)m_frame->GetProject()->GetDisc()->GetSizeInMB(DISC_SIZE_WITH_MENUS), usage->GetUsedSize());
    EXPECT_FLOAT_EQ(4482.f, usage->GetAvailableSize());
    const struct {
        int kind;
        UINT caption;
    } kinds[] = {{1, IDS_DISC_KIND_DVD}, {2, IDS_DISC_KIND_VCD}, {4, IDS_DISC_KIND_SVCD}, {8, IDS_DISC_KIND_DL}, {16, IDS_DISC_KIND_MINI}};
    for (const auto& k : kinds) {
        // The kinds are single bits, 1 to 16, and each must select its own caption from the
        // program's string table.
        ASSERT_TRUE(page->UpdateDiscUsage(k.kind, 700, 350, 35));
        char expected[128] = "";
        ASSERT_GT(::LoadStringA(::GetModuleHandleA(nullptr), k.caption, expected, sizeof expected), 0);
        EXPECT_STREQ(expected, (LPCTSTR)page->GetDiskTypeText());
    }
    // Kind 3 is none of the table's values. The caption must read as the Mini DVD text, which the
    // loop's last round (16) had set.
    page->UpdateDiscUsage(3, 700, 350, 35);
    EXPECT_STREQ("Mini DVD (1.4 GB)", (LPCTSTR)page->GetDiskTypeText());
    // Puts the project's own figures back in place of the made-up ones before the screenshot.
    page->Refresh();
    page->SetStatusText("Choose the outputs and press Burn.");
    page->SetProgress(0);
    Screenshot("burn-page");
}

TEST(AuthoringHostStrings, ChainStringsReachTheLibrariesAndBurnTextsAreAllThere) {
    typedef int (*PROBE)(UINT, char*, int);
    // The library is loaded by full path from the program's folder, so no other copy on the search
    // path is picked up.
    HMODULE probe = ::LoadLibraryA((ProgramFolder() + "\\AuthoringChainProbe.dll").c_str());
    ASSERT_NE(nullptr, probe);
    PROBE read = (PROBE)(void*)::GetProcAddress(probe, "ProbeChainString");
    ASSERT_NE(nullptr, read);
    for (UINT id : {32212u, 32222u, 32223u, 32224u, 32225u, 32226u, 32306u}) {
        SCOPED_TRACE(id);
        char own[256] = "", through[256] = "";
        ASSERT_GT(::LoadStringA(::GetModuleHandleA(nullptr), id, own, sizeof own), 0);
        // The probe returns the text's length, or 0 when the string is not found or does not fit
        // the buffer. Its text must equal the one read directly from the program.
        ASSERT_GT(read(id, through, sizeof through), 0);
        EXPECT_STREQ(own, through);
    }
    ::FreeLibrary(probe);

    // Loaded as a data file, the library only gives its resources and none of its code runs.
    HMODULE texts = ::LoadLibraryExA((ProgramFolder() + "\\BurnCommRes.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, texts);
    for (UINT id : {BURNCOMMRES_STRING_IDS}) {
        SCOPED_TRACE(id);
        char text[1024] = "";
        EXPECT_GT(::LoadStringA(texts, id, text, sizeof text), 0);
        // Only the drive-short message takes a text, once.
        const std::string s = text;
        // Counts percent signs, so even a doubled one in another text would fail. A new message
        // that takes a value must be added to this condition.
        EXPECT_EQ(id == IDS_BC_DRIVE_SHORT ? 1u : 0u, (unsigned)(std::count(s.begin(), s.end(), '%')));
    }
    ::FreeLibrary(texts);
}

}  // namespace
