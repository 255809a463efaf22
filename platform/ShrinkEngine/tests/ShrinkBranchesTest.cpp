// The shrink of a DVD that does not fit, on "film" (make_dvds.sh: extras in
// title set 1, the main title with two audio streams, a sub-picture stream
// and three chapters in title set 2, menus): each branch reached by its
// target size and options, the copy within the target plus the tolerance,
// every table of it landing on the units it names (our own table reader).
// SHRINK_KEEP keeps the copies for readback.sh, which reads them with
// lsdvd, dvdunauthor and ffmpeg.
#include <shrinkengine/ShrinkEngine.h>

#include <dvdvideo/DvdInspect.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DvdShrinker.h"
#include "ShrinkPlan.h"
#include "ShrinkCalls.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/WindowAnswerer.h"

namespace {

std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

ULONGLONG FolderBytes(const std::string& videoTs)
{
    ULONGLONG total = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((videoTs + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            total += (found.nFileSizeLow + 2047ull) / 2048 * 2048;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return total;
}

std::string Texts(WindowAnswerer& boxes)
{
    std::string all;
    for (const std::string& text : boxes.Boxes())
        all += text + "\n";
    return all;
}

}  // namespace

TEST(ShrinkBranches, EachBranchIsTakenByItsTargetAndTheCopyIsADvdWithinIt)
{
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    if (dvds.empty())
        GTEST_SKIP() << "DVD_FIXTURES is not set";
    const std::string film = dvds + "\\film";
    const ULONGLONG whole = FolderBytes(film + "\\VIDEO_TS");
    ASSERT_GT(whole, 7000000u);

    struct Row {
        const char* name;
        ULONGLONG target;
        int keepMenu, notAdjust, convertMenus;
        int result;
        int titles;       // on the copy
        bool menus;       // VIDEO_TS.VOB and the title set's menu kept
        bool shrunk;      // the copy's video re-quantised
        const char* said; // in the message of a refusal
    } rows[] = {
        {"film-whole", 10000000, 0, 0, 0, 0, 3, true, false, nullptr},
        {"film-ratio", 7000000, 0, 0, 0, 0, 3, true, true, nullptr},
        // Whole at 0.6 would fit; without the "UNoRatio" floor it is taken.
        {"film-ratio-low", 5200000, 0, 1, 0, 0, 3, true, true, nullptr},
        {"film-main", 3300000, 0, 0, 0, 0, 1, false, true, nullptr},
        {"film-main-menus", 3500000, 1, 0, 0, 0, 1, true, true, nullptr},
        {"film-main-menus-shrunk", 3400000, 1, 0, 1, 0, 1, true, true, nullptr},
        {"film-refused", 1500000, 0, 0, 0, -1, 0, false, false, "cannot be made to fit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testkit::TempDir out;
        WindowAnswerer boxes;
        SHRINK_JOB job;
        const ULONGLONG tolerance = row.target / 10;
        ASSERT_EQ(row.result, Shrink(film, 0, out.path(), row.target, &job, [&](SHRINK_JOB* j) {
                      j->ullTolerance = tolerance;
                      j->nKeepMenu = row.keepMenu;
                      j->nNotAdjNoRatio = row.notAdjust;
                      j->nCvtMenu = row.convertMenus;
                  })) << Texts(boxes);
        if (row.result != 0) {
            EXPECT_NE(std::string::npos, Texts(boxes).find(row.said)) << "[" << Texts(boxes) << "]";
            EXPECT_TRUE(testkit::filesBelow(out.path()).empty());
            continue;
        }
        const std::string copy = job.szResultFolder;
        const ULONGLONG bytes = FolderBytes(copy);
        EXPECT_LE(bytes, row.target + tolerance);
        if (row.shrunk)
            EXPECT_GE(bytes, row.target - row.target / 4) << "the video was shrunk more than it needed";
        EXPECT_EQ(row.menus, testkit::fileExists(copy + "\\VIDEO_TS.VOB"));
        if (row.menus) {
            const size_t menu = testkit::readFile(copy + "\\VIDEO_TS.VOB").size();
            const size_t source = testkit::readFile(film + "\\VIDEO_TS\\VIDEO_TS.VOB").size();
            // With "CvtMenu" their video shrinks (readback.sh measures it).
            if (row.convertMenus)
                EXPECT_LE(menu, source);
            else
                EXPECT_EQ(menu, source);
        }
        EXPECT_TRUE(testkit::dirExists(out.path() + "\\DVD\\AUDIO_TS"));

        std::unique_ptr<dvdvideo::DvdSectors> sectors;
        ASSERT_EQ(S_OK, dvdvideo::FolderSectors(Wide(copy), &sectors));
        dvdvideo::DvdReport report;
        ASSERT_EQ(S_OK, dvdvideo::InspectDvd(*sectors, &report));
        EXPECT_EQ(row.titles, report.titles);
        std::string problems;
        for (const std::string& p : report.problems)
            problems += p + "\n";
        EXPECT_TRUE(report.problems.empty()) << problems;

        const std::string keep = testkit::windowsPathFromEnv("SHRINK_KEEP");
        if (!keep.empty()) {
            testkit::makeDirs(keep);
            testkit::removeTree(keep + "\\" + row.name);
            EXPECT_TRUE(MoveFileA((out.path() + "\\DVD").c_str(), (keep + "\\" + row.name).c_str()));
        }
    }
}

TEST(ShrinkBranches, TheAnalysisRefusesOnlyWhatNoDiscCouldHold)
{
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    if (dvds.empty())
        GTEST_SKIP() << "DVD_FIXTURES is not set";
    SHRINK_ANALYSIS a;
    ASSERT_EQ(0, Analyse(dvds + "\\film", 0, &a));
    EXPECT_EQ(0u, a.dwResultFlags);
    EXPECT_EQ(FolderBytes(dvds + "\\film\\VIDEO_TS"), a.ullVideoSize);

    // A main title of a DVD-ROM of far more than a disc holds: refused only
    // when a fifth of its video (the lowest "MinRatio") would not fit two
    // layers either.
    struct {
        uint64_t video;
        bool holds;
    } rows[] = {{40000000000ull, true}, {42000000000ull, true}, {43000000000ull, false}};
    for (const auto& row : rows) {
        shrinkengine::DvdInfo info;
        shrinkengine::TitleSetInfo set;
        set.number = 1;
        set.ifoBytes = 20480;
        set.titleVobs.video = row.video;
        set.titleVobs.bytes = row.video + 100000000;
        info.titleSets.push_back(set);
        info.mainTitleSet = 1;
        info.managerIfoBytes = 12288;
        info.totalBytes = set.titleVobs.bytes + 65536;
        EXPECT_EQ(row.holds, shrinkengine::AnyDiscCanHold(info)) << row.video;
    }
}

// Cancel (the progress window's button) and "StopTime" both stop the copy
// through its progress callback; here it says stop once the first units
// are done.
TEST(ShrinkBranches, AStoppedShrinkLeavesNothingThatLooksLikeACopy)
{
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    if (dvds.empty())
        GTEST_SKIP() << "DVD_FIXTURES is not set";
    std::unique_ptr<shrinkengine::DvdSource> source = shrinkengine::OpenFolderSource(dvds + "\\film");
    ASSERT_TRUE(source);
    shrinkengine::DvdInfo info;
    std::string message;
    ASSERT_TRUE(shrinkengine::ReadDvdInfo(*source, &info, &message)) << message;
    const shrinkengine::ShrinkPlan plan =
        shrinkengine::PlanShrink(info, 7000000, 700000, shrinkengine::ShrinkOptions());
    ASSERT_EQ(shrinkengine::ShrinkBranch::WholeAtRatio, plan.branch);
    testkit::TempDir out;
    int calls = 0;
    shrinkengine::ShrinkResult result;
    EXPECT_FALSE(shrinkengine::ShrinkDvd(*source, info, plan, out.path(), 7700000, &result, &message,
                                         [&](uint64_t, uint64_t) { return ++calls < 3; }));
    EXPECT_EQ("stopped", message);
    EXPECT_EQ(3, calls);
    EXPECT_TRUE(result.folder.empty());
    EXPECT_TRUE(testkit::filesBelow(out.path()).empty());
    EXPECT_FALSE(testkit::dirExists(out.path() + "\\DVD"));
}
