// Crafted DVDs kept under fixtures/ (make_hostile.py made them from the
// test DVD): table offsets that wrap 32 bits, and a disc whose VIDEO_TS
// holds names that would leave the copy's folder.  The shrinker reads only
// the names the DVD-Video format gives, writes only inside its folder, and
// names the real cause when it refuses.
#include <shrinkengine/ShrinkEngine.h>

#include <gtest/gtest.h>
#include <kvs/TxDevMgr.h>

#include <cstring>
#include <set>
#include <string>

#include "ShrinkCalls.h"
#include "testkit/EngineWorld.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/WindowAnswerer.h"

namespace {

std::string Fixture(const char* name)
{
    return testkit::windowsPathFromEnv("SHRINK_HOSTILE") + "\\" + name;
}

std::string Texts(WindowAnswerer& boxes)
{
    std::string all;
    for (const std::string& text : boxes.Boxes())
        all += text + "\n";
    return all;
}

// A title set's IFO without the fields that say where its parts lie.
std::string WithoutLayout(std::string ifo)
{
    for (size_t field : {0x0C, 0xC0, 0xC4})
        if (field + 4 <= ifo.size())
            ifo.replace(field, 4, 4, '\0');
    return ifo;
}

}  // namespace

TEST(HostileDvd, AChainOffsetThatWrapsIsPassedOverAndTheMainTitleStaysTheSame)
{
    testkit::TempDir out;
    WindowAnswerer boxes;
    SHRINK_JOB job;
    // The whole takes about 140 KB, title set 2 alone about 40 KB.
    ASSERT_EQ(0, Shrink(Fixture("wrapped-chain"), 0, out.path(), 100000, &job)) << Texts(boxes);
    // The same title set, its IFO as it was but for where its parts lie on
    // the copy (the stand-in VOBs are not the sizes its tables give).
    EXPECT_EQ(WithoutLayout(testkit::readFile(Fixture("wrapped-chain") + "\\VIDEO_TS\\VTS_02_0.IFO")),
              WithoutLayout(testkit::readFile(std::string(job.szResultFolder) + "\\VTS_01_0.IFO")));
}

TEST(HostileDvd, TablesThatCannotBeFollowedAreNamedAndNothingIsLeft)
{
    struct Case {
        const char* dvd;
        const char* message;
    } cases[] = {
        {"wrapped-titles", "title tables cannot be read"},
        {"wrapped-attributes", "title tables of VIDEO_TS.IFO cannot be followed"},
    };
    for (const Case& c : cases) {
        testkit::TempDir out;
        WindowAnswerer boxes;
        SHRINK_JOB job;
        EXPECT_EQ(-1, Shrink(Fixture(c.dvd), 0, out.path(), 100000, &job)) << c.dvd;
        const std::string text = Texts(boxes);
        EXPECT_NE(std::string::npos, text.find(c.message)) << c.dvd << ": " << text;
        EXPECT_EQ(std::string::npos, text.find("hard disk")) << c.dvd << ": " << text;
        EXPECT_TRUE(testkit::filesBelow(out.path()).empty()) << c.dvd;
    }
}

TEST(HostileDvd, OnlyTheVideoTsNamesOfADiscAreCopiedAndOnlyIntoTheCopy)
{
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    if (dvds.empty())
        GTEST_SKIP() << "DVD_FIXTURES is not set";
    // The disc of the test DVD with one VOB renamed to leave its folder and
    // another to a name the format does not give (same lengths, every tree).
    std::string image = testkit::readFile(dvds + "\\two.iso");
    ASSERT_FALSE(image.empty());
    for (const auto& rename : {std::make_pair(std::string("VTS_01_1.VOB"), std::string("..\\..\\X1.VOB")),
                               std::make_pair(std::string("VTS_01_0.BUP"), std::string("AUTORUN.INFO"))}) {
        int renamed = 0;
        for (size_t at = image.find(rename.first); at != std::string::npos; at = image.find(rename.first, at + 1)) {
            image.replace(at, rename.first.size(), rename.second);
            ++renamed;
        }
        ASSERT_GT(renamed, 0) << rename.first;
    }
    testkit::EngineWorld world;
    testkit::RecorderSetup rom = testkit::EngineWorld::dvdReader('G');
    rom.medium = "DVD-ROM";
    rom.state = "closed";
    rom.content = "video";
    rom.fileSystem = "iso9660+udf102";
    world.add(rom).write();
    world.writeContent('G', image);
    kvsInitDevice();
    ASSERT_NE(-1, kvsGetDeviceIndex('G'));

    testkit::TempDir out;
    const std::string target = out.makeDir("inner\\copies");
    WindowAnswerer boxes;
    SHRINK_JOB job;
    ASSERT_EQ(0, Shrink("", 'G', target, 100000000, &job)) << Texts(boxes);
    const std::set<std::string> files = testkit::filesBelow(out.path());
    const std::set<std::string> expected = {
        "inner\\copies\\DVD\\VIDEO_TS\\VIDEO_TS.IFO", "inner\\copies\\DVD\\VIDEO_TS\\VIDEO_TS.BUP",
        "inner\\copies\\DVD\\VIDEO_TS\\VTS_01_0.IFO", "inner\\copies\\DVD\\VIDEO_TS\\VTS_02_0.IFO",
        "inner\\copies\\DVD\\VIDEO_TS\\VTS_02_0.BUP", "inner\\copies\\DVD\\VIDEO_TS\\VTS_02_1.VOB"};
    EXPECT_EQ(expected, files);
    kvsReleaseDevice();
}
