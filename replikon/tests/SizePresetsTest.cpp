// Reading target-size preset files: only the sections a file holds are
// read, whatever its count claims, and mutated files end in a list of
// sound presets within a time bound.
#include "SizePresets.h"

#include <gtest/gtest.h>

#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/mutation/MutationRun.h"

namespace {

std::string Fixture(const char* name)
{
    return testkit::windowsPathFromEnv("REPLIKON_HOSTILE") + "\\" + name;
}

}  // namespace

TEST(SizePresets, AHugeCountReadsOnlyTheSectionsThereAre)
{
    const DWORD start = GetTickCount();
    const std::vector<SizePreset> presets = ReadSizePresets(Fixture("huge-itemcount.dat").c_str(), TRUE);
    EXPECT_LT(GetTickCount() - start, 2000u);
    ASSERT_EQ(2u, presets.size());
    EXPECT_STREQ("DVD-5", presets[0].text);
    EXPECT_EQ(700, presets[1].size);
}

TEST(SizePresets, TheCountAndTheSectionNamesBoundWhatIsRead)
{
    testkit::TempDir dir;
    const std::string path = dir.writeFile(
        "DSS.dat",
        "[TargetSize]\r\nItemCount=3\r\n"
        "[TargetSize_2]\r\nDesc=Two\r\nSize=2\r\n"       // file order is not index order
        "[TargetSize_0]\r\nSize=10\r\n"                  // no text: the section's name
        "[targetsize_1]\r\nDesc=One\r\nSize=1\r\n"       // names match without regard to case
        "[TargetSize_01]\r\nDesc=Zero one\r\nSize=5\r\n" // not a name "%d" writes
        "[TargetSize_3]\r\nDesc=Beyond\r\nSize=3\r\n");  // past the count
    const std::vector<SizePreset> presets = ReadSizePresets(path.c_str(), FALSE);
    ASSERT_EQ(3u, presets.size());
    EXPECT_STREQ("TargetSize_0", presets[0].text);
    EXPECT_STREQ("One", presets[1].text);
    EXPECT_STREQ("Two", presets[2].text);
    // More sections than a list ever holds.
    std::string many = "[TargetSize]\r\nItemCount=5000\r\n";
    for (int i = 0; i < 1500; ++i)
        many += "[TargetSize_" + std::to_string(i) + "]\r\nSize=" + std::to_string(i + 1) + "\r\n";
    EXPECT_EQ(kMaxSizePresets, ReadSizePresets(dir.writeFile("many.dat", many).c_str(), FALSE).size());
}

TEST(SizePresets, MutatedFilesGiveSoundPresets)
{
    const std::string original = testkit::readFile(Fixture("../../data/DSS.dat"));
    ASSERT_FALSE(original.empty());
    testkit::TempDir dir;
    const std::string path = dir.file("DSS.dat");
    testkit::Mutator mutator(70);
    testkit::MutationRun run;
    run.name = "dss";
    run.cases = 200;
    run.run(original, mutator, [&](const testkit::MutationCase& c) {
        ASSERT_TRUE(testkit::writeBytes(path, c.bytes));
        for (BOOL textRequired : {FALSE, TRUE}) {
            const std::vector<SizePreset> presets = ReadSizePresets(path.c_str(), textRequired);
            EXPECT_LE(presets.size(), kMaxSizePresets);
            for (const SizePreset& p : presets) {
                EXPECT_GT(p.size, 0);
                EXPECT_LE(p.text.GetLength(), 99);
                if (textRequired)
                    EXPECT_FALSE(p.text.IsEmpty());
            }
        }
    });
}
