// The slide-show host: its project file (kept and refused), its views
// composing a project, and its project object making engine projects from
// the shows with their sizes.

#include <gtest/gtest.h>

#include <fstream>

#include "CSlideShowHostApp.h"
#include "resource.h"
#include "testkit/DialogLook.h"
#include "testkit/TempDir.h"

namespace {

// MFC expects one application object, made before any window. Pump runs its message loop, and
// HostWindow lends it the frame as main window for the length of a test.
CSlideShowHostApp theApp;

// Drains the queue three times with a 20 ms rest after each round, so that messages posted or
// timers falling due after the first drain are still handled. The wait is bounded: about 60 ms
// plus the handling itself. A WM_QUIT makes PumpMessage return FALSE and ends it early.
void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        // Peeks without removing, because PumpMessage fetches the message itself and would block
        // on an empty queue.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!theApp.PumpMessage()) return;
        Sleep(20);
    }
}

// A small bitmap photo.
std::string Photo(const testkit::TempDir& dir, const std::string& name, int shade) {
    // Bitmap rows must fill whole multiples of 4 bytes. 64 pixels of 3 bytes make 192, so no
    // padding is written; a width of 65 would give 195 and need one more byte per row.
    const int w = 64, h = 48, row = w * 3;
    // One value in every byte gives equal blue, green and red, so the photo is a flat grey and the
    // order of its rows does not matter.
    std::string data((size_t)row * h, (char)shade);
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    // The letters "BM" in little-endian order, the mark of a bitmap file.
    fh.bfType = 0x4D42;
    // The pixels follow the two headers directly: 14 + 40 = 54 bytes, which with 192 * 48 = 9216
    // bytes of pixels makes a file of 9270.
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + (DWORD)data.size();
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    const std::string path = dir.file(name);
    // Closed by its destructor on return, so the photo is complete on disk before the caller uses
    // the path.
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)&fh, sizeof fh);
    f.write((const char*)&ih, sizeof ih);
    f.write(data.data(), data.size());
    return path;
}

TEST(SlideProjectFile, KeepsEverythingItHolds) {
    testkit::TempDir dir;
    SlideProject p;
    const int mark = p.ChangeMark();
    ASSERT_TRUE(p.AddShow("Summer"));
    // The space in the path matters: in a Photo line the path comes after the seconds, so a reader
    // that split at each space would cut it short.
    ASSERT_TRUE(p.AddPhoto(0, "C:\\Photos\\a b.jpg", 2.5));
    ASSERT_TRUE(p.AddPhoto(0, "C:\\Photos\\c.png", 4));
    ASSERT_TRUE(p.SetSound(0, "C:\\Music\\song.mp3"));
    ASSERT_TRUE(p.AddShow("Winter"));
    ASSERT_TRUE(p.AddPhoto(1, "D:\\w.bmp", 0.5));
    ASSERT_TRUE(p.SetKind(SlideProject::kSvcd));
    ASSERT_TRUE(p.SetTv(1));
    ASSERT_TRUE(p.SetName("HOLIDAY 2026"));
    ASSERT_TRUE(p.SetWorkFolder(dir.file("work")));
    EXPECT_GT(p.ChangeMark(), mark);
    EXPECT_TRUE(p.IsModified());
    const std::string path = dir.file("p.ssp");
    ASSERT_TRUE(p.Save(path, nullptr));
    EXPECT_FALSE(p.IsModified());

    // A second, fresh project, so the values checked below can come only from the file and not
    // from memory left in p.
    SlideProject q;
    std::string error;
    ASSERT_TRUE(q.Load(path, &error)) << error;
    ASSERT_EQ(q.Shows().size(), 2u);
    EXPECT_EQ(q.Shows()[0].name, "Summer");
    ASSERT_EQ(q.Shows()[0].photos.size(), 2u);
    EXPECT_EQ(q.Shows()[0].photos[0].file, "C:\\Photos\\a b.jpg");
    EXPECT_DOUBLE_EQ(q.Shows()[0].photos[0].seconds, 2.5);
    EXPECT_EQ(q.Shows()[0].sound, "C:\\Music\\song.mp3");
    EXPECT_DOUBLE_EQ(q.Shows()[1].photos[0].seconds, 0.5);
    EXPECT_EQ(q.Kind(), SlideProject::kSvcd);
    EXPECT_EQ(q.Tv(), 1);
    EXPECT_EQ(q.Name(), "HOLIDAY 2026");
    EXPECT_EQ(q.WorkFolder(), dir.file("work"));
    EXPECT_FALSE(q.IsModified());
    // The header is 21 bytes long including its CR and LF, so this compares the whole first line
    // byte for byte.
    EXPECT_EQ(testkit::readFile(path).substr(0, 21), "TalixSlideProject 1\r\n");
}

// All cases load into the same project, so a refused file that had changed anything in the show
// list would show up at once. The control character case splits its literal because "\x01B" would
// be read as one longer hex escape.
TEST(SlideProjectFile, RefusesABadFileWholeAndKeepsTheProject) {
    testkit::TempDir dir;
    const std::string head = "TalixSlideProject 1\r\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no header", "Kind 2\r\n"},
        {"a later version", "TalixSlideProject 2\r\n"},
        {"a kind of 3", head + "Kind 3\r\n"},
        {"a name of 33 characters", head + "Name " + std::string(33, 'N') + "\r\n"},
        {"a photo without seconds", head + "Show A\r\nPhoto C:\\a.jpg\r\nEnd\r\n"},
        {"a photo of 0.1 s", head + "Show A\r\nPhoto 0.1 C:\\a.jpg\r\nEnd\r\n"},
        {"a number with an exponent", head + "Show A\r\nPhoto 1e3 C:\\a.jpg\r\nEnd\r\n"},
        {"a control character", head + "Name A\x01" "B\r\n"},
        {"an unknown key", head + "Colour red\r\n"},
        {"the end inside a show", head + "Show A\r\nPhoto 2 C:\\a.jpg\r\n"},
        {"two sounds", head + "Show A\r\nSound a.wav\r\nSound b.wav\r\nEnd\r\n"},
        {"an overlong path", head + "Work C:\\" + std::string(300, 'w') + "\r\n"},
    };
    SlideProject p;
    p.AddShow("Kept");
    for (const Case& c : cases) {
        const std::string path = dir.writeFile("bad.ssp", c.text);
        std::string error;
        EXPECT_FALSE(p.Load(path, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Must be an ASSERT: the next line indexes the first show.
        ASSERT_EQ(p.Shows().size(), 1u) << c.what;
        EXPECT_EQ(p.Shows()[0].name, "Kept");
    }
    // Too many shows.
    std::string many = head;
    for (int i = 0; i < 100; ++i) many += "Show S\r\nEnd\r\n";
    // Also covers a null error pointer, which a refusal has to tolerate.
    EXPECT_FALSE(p.Load(dir.writeFile("many.ssp", many), nullptr));
    EXPECT_FALSE(p.Load(dir.file("missing.ssp"), nullptr));
}

TEST(SlideProjectFile, EditsOutOfRangeAreRefused) {
    SlideProject p;
    // There is no show yet, so even index 0 is out of range.
    EXPECT_FALSE(p.AddPhoto(0, "a.jpg", 5));
    p.AddShow("A");
    // Just under the 0.5 seconds that KeepsEverythingItHolds has accepted.
    EXPECT_FALSE(p.AddPhoto(0, "a.jpg", 0.4));
    EXPECT_FALSE(p.AddPhoto(0, "", 5));
    EXPECT_FALSE(p.RemovePhoto(0, 0));
    EXPECT_FALSE(p.SetKind(3));
    EXPECT_FALSE(p.SetTv(2));
    EXPECT_FALSE(p.SetName(std::string(33, 'x')));
    EXPECT_FALSE(p.SetWorkFolder(""));
    const int mark = p.ChangeMark();
    EXPECT_TRUE(p.SetName("NEW"));  // the volume's name: no new build
    EXPECT_EQ(p.ChangeMark(), mark);
    EXPECT_TRUE(p.AddPhoto(0, "a.jpg", 5));
    // The mark was taken after the refused edits and is unmoved by the name, so the one step is
    // the added photo's.
    EXPECT_EQ(p.ChangeMark(), mark + 1);
}

TEST(HostProjectObject, MakesEngineProjectsOfTheShowsWithTheirSizes) {
    testkit::TempDir dir;
    SlideProject p;
    p.SetWorkFolder(dir.file("work"));
    p.AddShow("One");
    p.AddPhoto(0, Photo(dir, "a.bmp", 40), 1.5);
    p.AddPhoto(0, Photo(dir, "b.bmp", 90), 1.5);
    p.AddShow("Two");
    p.AddPhoto(1, Photo(dir, "c.bmp", 200), 2);
    CHostProjectObject object(&p);
    IProjectSource* source = nullptr;
    ASSERT_TRUE(object.afQuery(IID_IProjectSource, (void**)&source, nullptr));
    CafErrorInfo error = {};
    void* out = nullptr;
    EXPECT_FALSE(object.afQuery(IID_IDiscJob, &out, &error));
    EXPECT_EQ(error.dwCode, (DWORD)JOBERR_UNKNOWN_INTERFACE);

    struct Case {
        int kind;
        int level;
        bool folder;
    } cases[] = {{SlideProject::kVcd, JOB_LEVEL_VCD, false},
                 {SlideProject::kSvcd, JOB_LEVEL_SVCD, false},
                 {SlideProject::kDvd, JOB_LEVEL_DVD, true}};
    // Carries the last disc size into the next round. The cases must stay in the order VCD, SVCD,
    // DVD, since each size has to exceed the one before.
    ULONGLONG previous = 0;
    for (const Case& c : cases) {
        p.SetKind(c.kind);
        IafServiceObject* engine = nullptr;
        ASSERT_TRUE(source->GetEngineProject(&engine, &error)) << error.dwCode;
        // Reused for two interfaces. As the pointer arrives untyped, each cast below must match
        // the identifier just asked for.
        void* face = nullptr;
        ASSERT_TRUE(engine->afQuery(IID_IEngineProjectItems, &face, nullptr));
        int shows = 0;
        static_cast<IEngineProjectItems*>(face)->CountShows(JOB_ITEMS_ON_DISC, &shows, nullptr);
        EXPECT_EQ(shows, 2);
        ASSERT_TRUE(engine->afQuery(IID_IEngineProjectDisc, &face, nullptr));
        IProjectDiscModel* model = nullptr;
        static_cast<IEngineProjectDisc*>(face)->GetDiscModel(&model);
        int level = 0;
        model->GetLevel(&level);
        EXPECT_EQ(level, c.level);
        // Freed only after the last use of face and model, which were both reached through the
        // engine project.
        EXPECT_TRUE(CafObjectFactory::afFreeObject((void**)&engine, nullptr));

        JOB_PROJECT_SIZES sizes;
        int seconds = 0;
        ASSERT_TRUE(object.EstimateSizes(&sizes, &seconds, &error));
        // 1.5 + 1.5 for the first show and 2 for the second.
        EXPECT_EQ(seconds, 5);
        EXPECT_GT(sizes.disc, 0u);
        EXPECT_GE(sizes.work, sizes.disc);
        EXPECT_GE(sizes.image, sizes.disc);
        EXPECT_EQ(sizes.folder != 0, c.folder);
        EXPECT_GT(sizes.disc, previous);  // a DVD's streams are larger than an SVCD's, an SVCD's than a VCD's
        previous = sizes.disc;
    }
    // File numbers start at 1 while show indices start at 0, so shows 0 and 1 give show01 and
    // show02.
    EXPECT_TRUE(testkit::fileExists(dir.file("work\\Shows\\show01.sls")));
    EXPECT_TRUE(testkit::fileExists(dir.file("work\\Shows\\show02.sls")));
}

class HostWindow : public testing::Test {
protected:
    // If an ASSERT fails here, googletest skips the test body but still runs TearDown, which
    // therefore has to cope with a frame that has no window.
    void SetUp() override {
        m_frame = new CHostFrame;
        ASSERT_TRUE(m_frame->CreateHost());
        theApp.m_pMainWnd = m_frame;
        m_frame->GetProject()->SetWorkFolder(m_dir.file("work"));
        m_frame->ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override {
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
        // theApp outlives the test, so it must not keep a pointer to this test's frame.
        theApp.m_pMainWnd = nullptr;
    }
    // Destroyed with the fixture, after TearDown, so the work folder is still there while the
    // frame closes.
    testkit::TempDir m_dir;
    CHostFrame* m_frame = nullptr;
};

TEST_F(HostWindow, ComposesAProjectAndShowsItsSizesInTheBurnView) {
    CComposeView* compose = m_frame->GetComposeView();
    ASSERT_TRUE(compose->AddShow("Beach"));
    ASSERT_TRUE(compose->AddPhotos({Photo(m_dir, "a.bmp", 30), Photo(m_dir, "b.bmp", 120)}, 2));
    ASSERT_TRUE(compose->AddShow("Hills"));
    ASSERT_TRUE(compose->AddPhotos({Photo(m_dir, "c.bmp", 220)}, 1));
    EXPECT_EQ(::SendDlgItemMessage(compose->GetSafeHwnd(), IDC_SHOWS, LB_GETCOUNT, 0, 0), 2);
    // One, not three: the list holds the photos of the show added last, not those of the whole
    // project.
    EXPECT_EQ(::SendDlgItemMessage(compose->GetSafeHwnd(), IDC_PHOTOS, LB_GETCOUNT, 0, 0), 1);
    // The kind from its combo box, as the user picks it.
    ::SendDlgItemMessage(compose->GetSafeHwnd(), IDC_KIND, CB_SETCURSEL, SlideProject::kVcd, 0);
    ::SendMessage(compose->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_KIND, CBN_SELCHANGE),
                  (LPARAM)::GetDlgItem(compose->GetSafeHwnd(), IDC_KIND));
    // CB_SETCURSEL sends no CBN_SELCHANGE of its own, hence the WM_COMMAND sent by hand. The
    // kind's value serves as the list index, so the combo box entries must keep the order of the
    // kinds.
    EXPECT_EQ(m_frame->GetProject()->Kind(), SlideProject::kVcd);
    Pump();
    EXPECT_TRUE(testkit::DialogLayoutFaults(compose->GetSafeHwnd()).empty());
    testkit::SaveDialogScreenshot(m_frame->GetSafeHwnd(), "SlideShowHost-compose");

    m_frame->ShowView(TRUE);
    Pump();
    EXPECT_TRUE(m_frame->IsBurnViewShown());
    ASSERT_TRUE(m_frame->GetBurnView()->HasSizes());
    EXPECT_GT(m_frame->GetBurnView()->GetSizes().disc, 0u);
    char text[256] = {};
    ::GetDlgItemTextA(m_frame->GetBurnView()->GetSafeHwnd(), IDC_BURN_SUMMARY, text, sizeof text);
    // Two photos of 2 seconds and one of 1 make the 5.0. The test never sets the TV system, so PAL
    // is what a new project starts with.
    EXPECT_NE(std::string(text).find("2 slide show(s), 5.0 seconds, as a Video CD (PAL)"), std::string::npos) << text;
    // The burn page in the view's area, with the project's sizes in its meter.
    IBurnPageInstance* page = m_frame->GetBurnPage();
    ASSERT_NE(page, nullptr);
    HWND pageWindow = ::GetWindow(m_frame->GetBurnView()->GetSafeHwnd(), GW_CHILD);
    while (pageWindow && !::GetDlgItem(pageWindow, 10027)) pageWindow = ::GetWindow(pageWindow, GW_HWNDNEXT);
    // The loop above takes the first child of the burn view that holds control 10027; null means
    // that no child has it.
    ASSERT_NE(pageWindow, nullptr);
    EXPECT_TRUE(::IsWindowVisible(pageWindow));
    char required[64] = {};
    ::GetDlgItemTextA(pageWindow, 18031, required, sizeof required);
    // A zero here would mean that the project's sizes had not reached the page's meter.
    EXPECT_STRNE(required, "0.00 MB");
    for (const std::string& fault : testkit::DialogLayoutFaults(pageWindow)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(m_frame->GetSafeHwnd(), "SlideShowHost-burn");
    // Leaving and coming back shows the same page again.
    m_frame->ShowView(FALSE);
    m_frame->ShowView(TRUE);
    // The same pointer shows that hiding the view keeps the page rather than making another.
    EXPECT_EQ(m_frame->GetBurnPage(), page);

    // Saved and opened again.
    const std::string path = m_dir.file("p.ssp");
    // Saving clears the modified flag, so NewProject starts from a project without unsaved edits.
    ASSERT_TRUE(m_frame->GetProject()->Save(path, nullptr));
    ASSERT_TRUE(m_frame->NewProject());
    EXPECT_TRUE(m_frame->GetProject()->Shows().empty());
    ASSERT_TRUE(m_frame->OpenProject(path.c_str()));
    EXPECT_EQ(::SendDlgItemMessage(compose->GetSafeHwnd(), IDC_SHOWS, LB_GETCOUNT, 0, 0), 2);
}

}  // namespace
