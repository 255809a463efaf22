// The authoring face builds Video CDs and Super Video CDs: an image file
// and a CD-R, from compliant streams, a converted AVI, an image sequence
// and two menu pages.
#include "AuthoringBuilder.h"

#include <gtest/gtest.h>

#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

namespace bttest {
namespace {

struct CdWorld {
    testkit::EngineWorld world;
    CdWorld() { world.add(testkit::EngineWorld::cdWriter('F')).write(); }
};

// A builder of a PAL Video CD or SVCD working in work, reporting to window.
Options* SetUpVideoCd(AuthoringBuilder& builder, const testkit::TempDir& work, JobWindow& window, _DISC_tag format,
                      const std::string& label) {
    builder.working = work.path();
    Options* o = builder.options();
    o->SetDiscFormat(format);
    o->SetOutputType(format == DISC_VCD ? IBurnOutGrpUIParam::OUT_VCD : IBurnOutGrpUIParam::OUT_SVCD);
    o->SetDiscLabel(label.c_str());
    gfnOutAdvFace(o)->SetWorkingFolder(work.path().c_str());
    builder.SetProfile(true);
    builder.m_pBurnCallBack->SetTargetWindow(window.hwnd());
    builder.m_pBurnCallBack->Reset();
    return o;
}

void BuildVideoCd(_DISC_tag format, const std::string& name, const std::string& stream) {
    CdWorld w;
    testkit::TempDir work;
    AuthoringBuilder builder;
    JobWindow window(true);
    Options* o = SetUpVideoCd(builder, work, window, format, name);
    builder.AddVideo(Source(stream), 0, 0, {0, 40}, true);
    builder.AddVideo(Source("clip.avi"), 0, 0, {0}, false);
    builder.AddImages({Source("photo1.jpg"), Source("photo2.png")}, 1.0, Source("music.wav"));
    builder.AddVideo(Source(stream), 0, 0, {0}, false, builder.m_pFirstPlayPlayList);
    builder.AddMenuPage(0, 0, {1, 1, 3});
    builder.AddMenuPage(0, 1, {1, 2});
    builder.AddMenuPage(1, 0, {1, 1, 4});
    builder.extraFiles = {work.writeFile("readme.txt", "on the CD\r\n")};

    const std::string out = OutputFolder(name);
    const std::string image = out + "\\disc.ixa";
    o->SetBuildImage(TRUE);
    o->SetImagePath(image.c_str());
    o->SetRecordToDisc(TRUE);
    o->SetBuildVOBFolder(FALSE);
    const HRESULT hr = builder.CreateDVD(nullptr, 1, 0);
    window.Pump();
    ASSERT_EQ(S_OK, hr) << name;
    EXPECT_TRUE(testkit::fileExists(image));
    EXPECT_EQ(1, builder.romDataCalls);
    const std::vector<std::pair<int, long>> expected = {{5, 1}, {4, 2}, {4, 3}, {4, 5}, {4, 6}, {11, 0}, {5, 3}};
    EXPECT_EQ(expected, window.Frame());
    ASSERT_EQ(1u, builder.cacheCalls.size());
    EXPECT_EQ(6u, builder.cacheCalls[0].first);
    const std::string burned = w.world.folder() + "\\disc-F.img.ixa";
    EXPECT_TRUE(CopyFileA(burned.c_str(), (out + "\\disc-F.img.ixa").c_str(), FALSE)) << "the CD-R keeps the image";
}

// A Video CD has no folder form: a build that asks only for a folder is
// refused with a text that says so, and one that also asks for an image
// writes the image.
TEST(AuthoringVcd, FolderIsNoFormOfAVideoCd) {
    CdWorld w;
    testkit::TempDir work;
    AuthoringBuilder builder;
    JobWindow window(true);
    Options* o = SetUpVideoCd(builder, work, window, DISC_VCD, "folder");
    builder.AddVideo(Source("vcd-pal.mpg"), 0, 0, {0}, false);
    o->SetRecordToDisc(FALSE);
    o->SetBuildImage(FALSE);
    o->SetBuildVOBFolder(TRUE);
    o->SetVOBFolderPath(work.file("folder").c_str());
    EXPECT_EQ(E_INVALIDARG, builder.CreateDVD(nullptr, 0, 0));
    window.Pump();
    EXPECT_NE(std::string::npos, window.Texts().find("not as a folder"));
    EXPECT_FALSE(testkit::dirExists(work.file("folder")));
    o->SetBuildImage(TRUE);
    o->SetImagePath(work.file("vcd.ixa").c_str());
    ASSERT_EQ(S_OK, builder.CreateDVD(nullptr, 0, 0)) << window.Texts();
    EXPECT_TRUE(testkit::fileExists(work.file("vcd.ixa")));
    EXPECT_FALSE(testkit::dirExists(work.file("folder")));
}

TEST(AuthoringVcd, VideoCdImageAndCdR) { BuildVideoCd(DISC_VCD, "vcd", "vcd-pal.mpg"); }

TEST(AuthoringVcd, SuperVideoCdImageAndCdR) { BuildVideoCd(DISC_SVCD, "svcd", "svcd-pal.mpg"); }

}  // namespace
}  // namespace bttest
