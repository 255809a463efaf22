// The shrink engine over real DVD-Video folders (made by make_dvds.sh with
// the distribution's encoder and authoring tool): what it measures, from a
// folder and from the disc in a virtual DVD-ROM, the whole copy when it
// fits, the main title alone when the whole does not, and the refusal when
// not even the main title fits at the lowest ratio.  SHRINK_KEEP keeps the
// copies for the reading with standard tools that follows (readback.sh).
#include <shrinkengine/ShrinkEngine.h>

#include <gtest/gtest.h>
#include <kvs/TxDevMgr.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ShrinkCalls.h"
#include "testkit/EngineWorld.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

namespace {

// The casts to uint8_t matter: char may be signed, and a byte of 0x80 or more would otherwise
// spread ones over the higher bytes. The bytes 00 00 01 02 give 258. Nothing checks the range, so
// all four bytes from `at` must lie inside the string.
uint32_t Be32(const std::string& b, size_t at)
{
    return (uint8_t)b[at] << 24 | (uint8_t)b[at + 1] << 16 | (uint8_t)b[at + 2] << 8 | (uint8_t)b[at + 3];
}

uint16_t Be16(const std::string& b, size_t at)
{
    return (uint16_t)((uint8_t)b[at] << 8 | (uint8_t)b[at + 1]);
}

// Answers the message boxes of this process (OK) and keeps their texts.
class BoxAnswerer {
public:
    BoxAnswerer() : m_thread([this] { Run(); }) {}
    // The thread leaves its loop at the next look at m_stop, so this waits for at most the sleeps
    // of the round under way. A std::thread destroyed before it is joined would end the process.
    ~BoxAnswerer()
    {
        m_stop = true;
        m_thread.join();
    }
    std::string texts() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_texts;
    }

private:
    // EnumWindows calls this for each top-level window, and the object comes through the LPARAM
    // because a callback has to be static. Only visible windows of the dialog class that belong to
    // this process are answered, so other programs' boxes stay untouched. TRUE keeps the
    // enumeration going.
    static BOOL CALLBACK Each(HWND wnd, LPARAM self)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        char cls[32] = {};
        GetClassNameA(wnd, cls, sizeof cls);
        if (pid == GetCurrentProcessId() && strcmp(cls, "#32770") == 0 && IsWindowVisible(wnd)) {
            char text[1024] = {};
            // 0xFFFF is the control id of a message box's text.
            GetDlgItemTextA(wnd, 0xFFFF, text, sizeof text);
            BoxAnswerer* me = reinterpret_cast<BoxAnswerer*>(self);
            {
                // The lock covers just the append, so texts() does not have to wait through the
                // sleep below.
                std::lock_guard<std::mutex> lock(me->m_lock);
                me->m_texts += text;
                me->m_texts += "\n";
            }
            // Posting returns without waiting for the box. The pause then gives it time to close,
            // or the next round could find it still open and record its text twice.
            PostMessageA(wnd, WM_COMMAND, IDOK, 0);
            Sleep(200);
        }
        return TRUE;
    }
    void Run()
    {
        while (!m_stop) {
            EnumWindows(&BoxAnswerer::Each, (LPARAM)this);
            Sleep(50);
        }
    }
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::string m_texts;
    // Declared last because members are built in this order: the thread uses the flag, the lock
    // and the texts as soon as it starts.
    std::thread m_thread;
};

class ShrinkEngineTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies can take both paths as
    // set.
    void SetUp() override
    {
        dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
        if (dvds.empty())
            GTEST_SKIP() << "DVD_FIXTURES is not set";
        two = dvds + "\\two";
    }

    // Sums the files as a disc stores them, in whole 2048-byte sectors: 1 byte counts as 2048, and
    // 2049 bytes count as 4096. Subfolders are not entered. The folder must exist, since the first
    // entry is used before anything is checked, and only the low half of each size is read, which
    // suits files below 4 GB.
    static ULONGLONG FolderBytes(const std::string& videoTs)
    {
        ULONGLONG total = 0;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((videoTs + "\\*").c_str(), &found);
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                total += (found.nFileSizeLow + 2047ull) / 2048 * 2048;
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return total;
    }

    // A virtual DVD-ROM drive G holding the DVD as a disc.
    void PutDiscInDrive(testkit::EngineWorld& world)
    {
        testkit::RecorderSetup rom = testkit::EngineWorld::dvdReader('G');
        rom.medium = "DVD-ROM";
        rom.state = "closed";
        rom.content = "video";
        rom.fileSystem = "iso9660+udf102";
        rom.extra.push_back({"ContentFile", "two.img"});
        world.add(rom).write();
        // The image goes into the world's folder under the name that ContentFile gives above.
        ASSERT_TRUE(CopyFileA((dvds + "\\two.iso").c_str(), (world.folder() + "\\two.img").c_str(), FALSE));
        // The devices are looked up only now, with the drive described and its image in place.
        kvsInitDevice();
        // A failed ASSERT leaves this helper only; the calling test still runs on.
        ASSERT_NE(-1, kvsGetDeviceIndex('G'));
    }

    // Moves the copy instead of duplicating it, so a test calls this after its last look at the
    // folder. An older copy of the same name is removed first, because MoveFile does not replace a
    // folder, nor can it move one to another volume.
    void Keep(const std::string& folder, const char* name)
    {
        const std::string keep = testkit::windowsPathFromEnv("SHRINK_KEEP");
        if (keep.empty())
            return;
        testkit::makeDirs(keep);
        const std::string to = keep + "\\" + name;
        testkit::removeTree(to);
        ASSERT_TRUE(MoveFileA(folder.c_str(), to.c_str())) << folder << " -> " << to;
    }

    std::string dvds, two;
};

TEST_F(ShrinkEngineTest, MeasuresAVideoDvdAndRefusesOnlyOneItCannotRead)
{
    // A manager file with the right opening words but no tables behind them: recognisable as a
    // video DVD, yet unreadable. That sets it apart from the data folder, which also gives -1 but
    // without the refusal flag.
    testkit::TempDir broken;
    const std::string brokenTs = broken.makeDir("VIDEO_TS");
    ASSERT_TRUE(CopyFileA((two + "\\VIDEO_TS\\VTS_01_0.IFO").c_str(), (brokenTs + "\\VTS_01_0.IFO").c_str(), FALSE));
    broken.writeFile("VIDEO_TS\\VIDEO_TS.IFO", "DVDVIDEO-VMG but cut short");

    struct Case {
        std::string folder;
        int result;
        DWORD flags;
        ULONGLONG size;
    } cases[] = {
        {two, 0, 0, FolderBytes(two + "\\VIDEO_TS")},
        {two + "\\VIDEO_TS\\", 0, 0, FolderBytes(two + "\\VIDEO_TS")},
        {dvds + "\\data", -1, 0, 0},  // not a video DVD: copied as any disc
        {broken.path(), -1, SHRINK_RESULT_REFUSE, 0},
    };
    for (const Case& c : cases) {
        SHRINK_ANALYSIS a;
        EXPECT_EQ(c.result, Analyse(c.folder, 0, &a)) << c.folder;
        EXPECT_EQ(c.flags, a.dwResultFlags) << c.folder;
        EXPECT_EQ(c.size, a.ullVideoSize) << c.folder;
    }
    SHRINK_ANALYSIS wrongSize;
    // A valid call fills the block first, so the size is the one thing wrong in the second call.
    Analyse(two, 0, &wrongSize);
    wrongSize.cbSize = 287;
    EXPECT_EQ(-1, ShrinkEngineAnalyse(&wrongSize));
}

TEST_F(ShrinkEngineTest, ReadsTheDiscInAVirtualDvdRom)
{
    testkit::EngineWorld world;
    PutDiscInDrive(world);
    SHRINK_ANALYSIS a;
    // With an empty folder name the drive letter selects the source. The disc must measure the
    // same as the folder it was made from.
    ASSERT_EQ(0, Analyse("", 'G', &a));
    EXPECT_EQ(FolderBytes(two + "\\VIDEO_TS"), a.ullVideoSize);

    // The main title alone, read from the disc, is the main title's files.
    testkit::TempDir out;
    BoxAnswerer boxes;
    SHRINK_JOB job;
    // One million bytes is less than the whole DVD and more than its main title, so the title is
    // copied without being shrunk and can be compared byte for byte. Title set 2 of the source
    // becomes set 1 of the copy.
    ASSERT_EQ(0, Shrink("", 'G', out.path(), 1000000, &job)) << boxes.texts();
    EXPECT_EQ(out.path() + "\\DVD\\VIDEO_TS", job.szResultFolder);
    EXPECT_EQ(testkit::readFile(two + "\\VIDEO_TS\\VTS_02_1.VOB"),
              testkit::readFile(std::string(job.szResultFolder) + "\\VTS_01_1.VOB"));
    kvsReleaseDevice();
}

TEST_F(ShrinkEngineTest, CopiesTheWholeDvdWhenItFitsIntoAFolderOfItsOwn)
{
    testkit::TempDir out;
    BoxAnswerer boxes;
    SHRINK_JOB job;
    ASSERT_EQ(0, Shrink(two, 0, out.path(), 100000000, &job)) << boxes.texts();
    const std::string result = job.szResultFolder;
    EXPECT_EQ(out.path() + "\\DVD\\VIDEO_TS", result);
    for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB", "VTS_02_0.BUP",
                             "VTS_02_1.VOB"})
        EXPECT_EQ(testkit::readFile(two + "\\VIDEO_TS\\" + name), testkit::readFile(result + "\\" + name)) << name;
    // The fifth byte is 1 for a whole copy and 0 for the main title alone, as the next test
    // checks.
    EXPECT_EQ(0, memcmp(job.burnData, "SHRK\1", 5));

    // A second copy never writes into the first.
    SHRINK_JOB again;
    // The same output folder again: "DVD" is taken, so the copy has to go to "DVD (2)".
    ASSERT_EQ(0, Shrink(two, 0, out.path(), 100000000, &again));
    EXPECT_EQ(out.path() + "\\DVD (2)\\VIDEO_TS", again.szResultFolder);
    Keep(out.path() + "\\DVD", "whole");
}

// Both DVDs hold their main title in title set 2 (make_dvds.sh); what the
// copy must hold is read from each DVD's own tables.
TEST_F(ShrinkEngineTest, KeepsOnlyTheMainTitleWhenTheWholeDvdDoesNotFit)
{
    for (const std::string name : {"two", "menu"}) {
        SCOPED_TRACE(name);
        const std::string source = dvds + "\\" + name + "\\VIDEO_TS";
        const std::string manager = testkit::readFile(source + "\\VIDEO_TS.IFO");
        // Offset 0xC4 holds the title table's position in sectors, hence the factor 2048.
        const size_t sourceTable = Be32(manager, 0xC4) * 2048;
        std::vector<std::string> mainTitles;
        // Entries of 12 bytes follow an 8-byte header, and byte 6 of an entry is its title set.
        // For i = 1 the entry starts at table + 20 and its set number is at table + 26.
        for (int i = 0; i < Be16(manager, sourceTable); ++i)
            if (manager[sourceTable + 8 + i * 12 + 6] == 2)
                mainTitles.push_back(manager.substr(sourceTable + 8 + i * 12, 12));
        // With no titles found, the comparison loop below would pass without checking anything.
        ASSERT_FALSE(mainTitles.empty());

        testkit::TempDir out;
        BoxAnswerer boxes;
        SHRINK_JOB job;
        // The whole DVD takes about 4 MB, its main title set about 0.6 MB.
        ASSERT_EQ(0, Shrink(dvds + "\\" + name, 0, out.path(), 1000000, &job)) << boxes.texts();
        const std::string result = job.szResultFolder;
        EXPECT_EQ(testkit::readFile(source + "\\VTS_02_1.VOB"), testkit::readFile(result + "\\VTS_01_1.VOB"));
        // Without "KeepMenu" the copy keeps no menu.
        EXPECT_FALSE(testkit::fileExists(result + "\\VTS_01_0.VOB"));
        EXPECT_FALSE(testkit::fileExists(result + "\\VIDEO_TS.VOB"));
        EXPECT_FALSE(testkit::fileExists(result + "\\VTS_02_1.VOB"));
        const std::string titleSet = testkit::readFile(result + "\\VTS_01_0.IFO");
        // Only the size has to match here, as the tables inside may be rewritten for the new set
        // number.
        EXPECT_EQ(testkit::readFile(source + "\\VTS_02_0.IFO").size(), titleSet.size());
        EXPECT_EQ(titleSet, testkit::readFile(result + "\\VTS_01_0.BUP"));
        EXPECT_TRUE(testkit::dirExists(out.path() + "\\DVD\\AUDIO_TS"));
        EXPECT_EQ(0, memcmp(job.burnData, "SHRK\0", 5));

        const std::string ifo = testkit::readFile(result + "\\VIDEO_TS.IFO");
        ASSERT_EQ(manager.size(), ifo.size());
        EXPECT_EQ(ifo, testkit::readFile(result + "\\VIDEO_TS.BUP"));
        EXPECT_EQ(1, Be16(ifo, 0x3E)) << "one title set";
        const size_t tt = Be32(ifo, 0xC4) * 2048;
        ASSERT_EQ(mainTitles.size(), Be16(ifo, tt)) << "the main title set's titles";
        for (size_t i = 0; i < mainTitles.size(); ++i) {
            EXPECT_EQ(Be16(mainTitles[i], 2), Be16(ifo, tt + 8 + i * 12 + 2)) << "chapters of title " << i + 1;
            EXPECT_EQ(1, (uint8_t)ifo[tt + 8 + i * 12 + 6]) << "in title set 1";
            // The title set's start sector. With no menu VOB in between, it comes right after two
            // copies of the manager: an IFO of 10240 bytes is 5 sectors, so the set starts at
            // sector 10.
            EXPECT_EQ(ifo.size() / 2048 * 2, Be32(ifo, tt + 8 + i * 12 + 8)) << "which follows the IFO and its backup";
        }
        Keep(out.path() + "\\DVD", name == "two" ? "main" : "main-menu");
    }
}

TEST_F(ShrinkEngineTest, RefusesWhatEvenTheMainTitleAtTheLowestRatioCannotFitAndLeavesNothing)
{
    testkit::TempDir out;
    // Has to exist before the call, which would otherwise wait at its message box for an answer.
    BoxAnswerer boxes;
    SHRINK_JOB job;
    EXPECT_EQ(-1, Shrink(two, 0, out.path(), 400000, &job));
    const std::string text = boxes.texts();
    // The limit of 400000 bytes appears as 0.4 MB, and the 50 % is the fMinRatio that Shrink()
    // sets.
    EXPECT_NE(std::string::npos, text.find("cannot be made to fit 0.4 MB")) << text;
    EXPECT_NE(std::string::npos, text.find("its video at 50 % of its size, the copy would still need")) << text;
    // A refusal must leave neither a folder name in the job nor a folder on the disk.
    EXPECT_EQ('\0', job.szResultFolder[0]);
    EXPECT_FALSE(testkit::dirExists(out.path() + "\\DVD"));
}

}  // namespace
