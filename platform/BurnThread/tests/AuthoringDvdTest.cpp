// The authoring face builds a DVD-Video: titles copied and converted, an
// image sequence, a first play, two-page main and chapter menus, as a
// folder, an image and a virtual DVD-R; the records a host receives.
#include "AuthoringBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

namespace bttest {
namespace {

bool CopyFileTo(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; }

std::string ReadText(const std::string& path) { return testkit::readFile(path); }

// A world with a DVD writer E holding a blank DVD-R, written before the
// builder makes its engine objects.
struct WrittenWorld {
    testkit::EngineWorld world;
    WrittenWorld() { world.add(testkit::EngineWorld::dvdWriter('E')).write(); }
};

struct DvdProjectSetup {
    WrittenWorld w;
    testkit::TempDir work;
    AuthoringBuilder builder;
    JobWindow window{true};

    DvdProjectSetup() {
        builder.working = work.path();
        Options* o = builder.options();
        o->SetDiscFormat(DISC_DVD);
        o->SetOutputType(IBurnOutGrpUIParam::OUT_DVD);
        o->SetDiscLabel("BT_DVD");
        o->SetRecordToDisc(FALSE);
        o->SetBuildVOBFolder(FALSE);
        o->SetBuildImage(FALSE);
        gfnOutAdvFace(o)->SetWorkingFolder(work.path().c_str());
        gfnOutAdvFace(o)->SetAfterPlayType(0);
        gfnOutAdvFace(o)->SetAntiFlicker(1);
        builder.SetProfile(true);
        builder.m_pBurnCallBack->SetTargetWindow(window.hwnd());
        builder.m_pBurnCallBack->Reset();
    }

    // Two titles (a compliant stream with three chapters and a chapter
    // menu, an AVI to convert), an image sequence, a first play, a main
    // menu of two pages and a chapter menu of two pages.
    void FillProject() {
        builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0, 25, 50}, true);
        builder.AddVideo(Source("clip.avi"), 0, 0, {0}, false);
        builder.AddImages({Source("photo1.jpg"), Source("photo2.png"), Source("photo3.bmp")}, 1.0,
                          Source("music.wav"), 1);
        builder.AddVideo(Source("dvd-pal.mpg"), 0, 25, {0}, false, builder.m_pFirstPlayPlayList);
        builder.AddMenuPage(0, 0, {1, 1, 3});
        builder.AddMenuPage(0, 1, {1, 2});
        builder.AddMenuPage(1, 0, {1, 1, 3, 4});
        builder.AddMenuPage(1, 1, {1, 2});
    }
};

// The outputs of one build, left for readback.sh: the DVD folder, the image
// and the content of the DVD-R.
TEST(AuthoringDvd, FolderImageAndDiscOfAWholeProject) {
    DvdProjectSetup s;
    ASSERT_NE(nullptr, s.builder.m_pDeviceCtrl);

    s.FillProject();
    const std::string out = OutputFolder("dvd");
    const std::string folder = out + "\\folder";
    const std::string image = out + "\\disc.iso";
    const std::string extra = s.work.writeFile("extras\\readme.txt", "extra file on the disc\r\n");
    s.builder.extraFiles = {extra};
    Options* o = s.builder.options();
    o->SetBuildVOBFolder(TRUE);
    o->SetVOBFolderPath((folder + "\\VIDEO_TS").c_str());
    o->SetBuildImage(TRUE);
    o->SetImagePath(image.c_str());
    o->SetRecordToDisc(TRUE);

    const LONG records = gfnGetCBNotifyLiveCount();
    const HRESULT hr = s.builder.CreateDVD(nullptr, 1, 0);
    s.window.Pump();
    ASSERT_EQ(S_OK, hr) << s.window.Texts();
    EXPECT_EQ(records, gfnGetCBNotifyLiveCount()) << "every record was freed by the host";

    EXPECT_TRUE(testkit::fileExists(folder + "\\VIDEO_TS\\VIDEO_TS.IFO"));
    EXPECT_TRUE(testkit::fileExists(image));
    EXPECT_GE(s.builder.updateCalls, 1);
    EXPECT_EQ(1, s.builder.romDataCalls);
    EXPECT_EQ(4, s.builder.m_nMenuPageTotal);
    ASSERT_TRUE(CopyFileTo(s.w.world.folder() + "\\disc-E.img", out + "\\disc-E.img"));
    FILE* marker = fopen((out + "\\extras.txt").c_str(), "w");
    fprintf(marker, "readme.txt\n");
    fclose(marker);

    // The records of the job, in order (percents and texts left out).
    const std::vector<std::pair<int, long>> expected = {
        {5, 1}, {4, 2}, {4, 3}, {4, 3}, {4, 5}, {4, 6}, {11, 0}, {5, 3}};
    EXPECT_EQ(expected, s.window.Frame());
    int opens = 0, percents = 0, last = -1;
    bool rising = true;
    for (const Posted& p : s.window.posted) {
        if (p.message == BURNTHREAD_WM_JOB_OPEN) ++opens;
        if (p.message == BURNTHREAD_WM_PROGRESS && p.kind == 1) {
            ++percents;
            rising = rising && p.value >= last;
            last = p.value;
        }
    }
    EXPECT_EQ(1, opens);
    EXPECT_GT(percents, 10);
    EXPECT_TRUE(rising);
    EXPECT_EQ(100, last);
    // Title sets: the count, then each set's size (the base's 64-bit value
    // while the message is handled) and its halves.
    int count = -1, sizes = 0;
    for (const Posted& p : s.window.posted) {
        if (p.message == BURNTHREAD_WM_VTS_COUNT) count = (int)p.wParam;
        if (p.message == BURNTHREAD_WM_VTS_SIZE_LOW) ++sizes;
    }
    EXPECT_GE(count, 1);
    EXPECT_EQ(count, sizes);
    EXPECT_GT(s.window.vtsSizeSeen, 0u);
    // The cache heard of both outputs once they were complete.
    ASSERT_EQ(2u, s.builder.cacheCalls.size());
    EXPECT_EQ(4u, s.builder.cacheCalls[0].first);
    EXPECT_EQ(6u, s.builder.cacheCalls[1].first);
    EXPECT_EQ(image, s.builder.cacheCalls[1].second);
    // The log in the working folder.
    const std::string log = ReadText(s.work.file("BurnThread.log"));
    EXPECT_NE(std::string::npos, log.find("CreateDVD starts"));
    EXPECT_NE(std::string::npos, log.find("Convert "));
    EXPECT_NE(std::string::npos, log.find("CreateDVD ends: 0x00000000"));
}

// Still menu pages with music: each page is held for as long as the
// longest music plays, with the music under it (readback.sh reads the
// menu's sound and length).
TEST(AuthoringDvd, StillMenuPagesPlayTheirMusic) {
    DvdProjectSetup s;
    s.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    s.builder.AddMenuPage(0, 0, {1, 3}, true, Source("music.wav"));
    s.builder.AddMenuPage(0, 1, {2});
    const std::string folder = OutputFolder("still-music") + "\\folder";
    s.builder.options()->SetBuildVOBFolder(TRUE);
    s.builder.options()->SetVOBFolderPath(folder.c_str());
    ASSERT_EQ(S_OK, s.builder.CreateDVD(nullptr, 0, 0)) << s.window.Texts();
    EXPECT_TRUE(testkit::fileExists(folder + "\\VIDEO_TS\\VIDEO_TS.VOB"));
    // 4 s of music: 100 PAL frames a page.
    EXPECT_NE(std::string::npos, ReadText(s.work.file("BurnThread.log")).find("held for 100 frames"));
}

// +VR output types end in the engine's refusal and its text before
// anything is written.
TEST(AuthoringDvd, PlusVROutputIsRefusedBeforeAnythingIsWritten) {
    for (auto type : {IBurnOutGrpUIParam::OUT_VR_66, IBurnOutGrpUIParam::OUT_VR_76}) {
        DvdProjectSetup s;
        s.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
        const std::string folder = s.work.file("vr");
        Options* o = s.builder.options();
        o->SetOutputType(type);
        o->SetBuildVOBFolder(TRUE);
        o->SetVOBFolderPath(folder.c_str());
        EXPECT_EQ((HRESULT)0x8004148C, s.builder.CreateDVD(nullptr, 0, 0));
        s.window.Pump();
        EXPECT_FALSE(testkit::dirExists(folder));
        bool told = false;
        for (const Posted& p : s.window.posted) told = told || (p.kind == 3 && !p.text.empty());
        EXPECT_TRUE(told) << "the refusal's text reaches the window";
        const std::vector<std::pair<int, long>> expected = {{5, 1}, {5, 3}};
        EXPECT_EQ(expected, s.window.Frame());
    }
    // A DVD+VR recording's play list is refused the same way.
    DvdProjectSetup s;
    (new CVRVideoPlayList(0, 0, Source("dvd-pal.mpg").c_str()))->fnAddToPlayList(s.builder.m_pTitlePlayList);
    s.builder.options()->SetBuildVOBFolder(TRUE);
    s.builder.options()->SetVOBFolderPath(s.work.file("vr").c_str());
    EXPECT_EQ((HRESULT)0x8004148C, s.builder.CreateDVD(nullptr, 0, 0));
}

}  // namespace
}  // namespace bttest
