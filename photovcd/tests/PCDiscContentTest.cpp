// The PC picture disc's content: names on the disc, the viewer's files,
// the rewritten slide show, the temporary files of a run, and staging it
// all into the work folder.
#include <DiscWorkSet.h>
#include <FileHelpers.h>
#include <PCDiscContent.h>
#include <SNVWVCD_Res_ids.h>
#include <gtest/gtest.h>
#include <testkit/ProgramRun.h>
#include <testkit/TempDir.h>
#include <testkit/UiAnswers.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "PluginTestEnv.h"

namespace {

// Copies the list in its order, so that a test can compare it as a whole and a failure prints both
// sides.
std::vector<std::string> ToVector(const CStringArray& list) {
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) v.push_back((LPCSTR)list[i]);
    return v;
}

// The default text "(missing)" tells an absent key from one with an empty value. The buffer holds
// up to 299 characters of the value.
std::string IniValue(const CString& file, const char* section, const char* key) {
    char value[300] = "";
    ::GetPrivateProfileStringA(section, key, "(missing)", value, sizeof value, file);
    return value;
}

TEST(PCDiscContent, DiscNamesAreUniqueWithoutRegardToCaseAndShort) {
    testkit::TempDir dir;
    // The media paths below are never created. Naming works on the path text alone, and a source
    // that does not exist still gets a name and an index.
    CPCDiscContent content(dir.path().c_str());
    const std::string longName = std::string(66, 'x') + ".jpg";  // 70 characters
    // The rows build on each other, so their order matters. By the fifth row photo.jpg,
    // photo-1.jpg and photo-2.jpg are taken, which makes Photo.JPG become Photo-3.JPG in its own
    // spelling. The fourth row's own name is photo-1.jpg, already given to the second, so it gets
    // a further number and becomes photo-1-1.jpg. Without an extension the number goes at the end.
    const struct {
        const char* source;
        std::string name;
    } cases[] = {
        {"C:\\one\\photo.jpg", "photo.jpg"},
        {"C:\\two\\photo.jpg", "photo-1.jpg"},
        {"C:\\three\\photo.jpg", "photo-2.jpg"},
        {"C:\\four\\photo-1.jpg", "photo-1-1.jpg"},
        {"C:\\five\\Photo.JPG", "Photo-3.JPG"},
        {"C:\\six\\README", "README"},
        {"C:\\seven\\readme", "readme-1"},
    };
    int index = 0;
    for (const auto& c : cases) {
        CString name;
        // The returned index counts up from 0 in the order of the calls.
        EXPECT_EQ(content.AddMediaFile(c.source, name), index++);
        EXPECT_EQ(std::string(name), c.name) << c.source;
    }
    CString name;
    content.AddMediaFile(("C:\\long\\" + longName).c_str(), name);
    // The title is what gets shortened: 66 letters become 60, and with the four characters of
    // ".jpg" that makes 64.
    EXPECT_EQ(name.GetLength(), 64);
    EXPECT_EQ(std::string(name), std::string(60, 'x') + ".jpg");

    // Names are kept per object. A new one knows nothing of the names given above, so here the
    // second photo gets number 1.
    CPCDiscContent fresh(dir.path().c_str());
    fresh.AddMediaFile("C:\\a\\photo.jpg", name);
    fresh.AddMediaFile("C:\\b\\Photo.JPG", name);
    EXPECT_STREQ(name, "Photo-1.JPG");
    // The sources keep their full original paths in the order of the calls; the changed name
    // affects the disc side only.
    EXPECT_EQ(ToVector(fresh.GetSources()), (std::vector<std::string>{"C:\\a\\photo.jpg", "C:\\b\\Photo.JPG"}));
}

// A folder standing in for the viewer's files beside the plug-in, and a
// slide show with missing media, second files and sound sections.
class PCDiscFixture : public ::testing::Test {
protected:
    // Rewrites the complete set of files on each call, so a test may call it again to bring back a
    // file it has removed.
    void SetUp() override {
        snvtest::UsePluginTexts();
        m_viewer = m_dir.file("viewer");
        // Some of these files are there to be left out: the q32lzw and q32Gif files, in the root
        // as well as in fio, and NotInTheTable.dll. AvMpeg2.dll exists twice so that a test can
        // see which copy is taken.
        for (const char* name : {"SlideView.exe", "SnvSlide.dll", "q32lzw.dll", "q32Gif.fio", "AvMpeg2.dll",
                                 "CD_Data\\AvMpeg2.dll", "CD_Data\\Mpeg\\mpeg1.dat", "CD_Data\\Mpeg\\mpeg2.dat",
                                 "fio\\q32Jpg.fio", "fio\\q32lzw.dll", "fio\\q32Gif.fio", "vio\\q32Avi.vio",
                                 "sliderunner.exe", "NotInTheTable.dll"}) {
            // The content repeats the relative path, so two files of the same name in different
            // folders still differ.
            m_dir.writeFile(std::string("viewer\\") + name, std::string("file ") + name);
        }
        // Three pictures whose names differ at most in case, so that they clash once they share
        // one folder on the disc.
        m_dir.writeFile("a\\photo.jpg", "photo a");
        m_dir.writeFile("b\\photo.jpg", "photo b");
        m_dir.writeFile("c\\Photo.JPG", "photo c");
        m_dir.writeFile("sounds\\narration.wav", "narration");
        m_dir.writeFile("music\\song.mp3", "song");
        m_show = m_dir.writeFile("show\\holiday.sls", ShowText());
    }
    // Names five media files that exist and three that do not. The existing ones are, in order,
    // photo a with its narration, photo b, photo c and the song. The paths are absolute because
    // they lie in this run's temporary folder.
    std::string ShowText() const {
        const std::string d = m_dir.path();
        return "TalixSlideShow 1\r\n"
               "Item\r\nKind 0\r\nFile " + d + "\\a\\photo.jpg\r\nFile2 " + d + "\\sounds\\narration.wav\r\n"
               "File2Kind 1\r\nDuration 3\r\nEnd\r\n"
               "Item\r\nKind 0\r\nFile " + d + "\\b\\photo.jpg\r\nEnd\r\n"
               "Item\r\nKind 0\r\nFile " + d + "\\missing.jpg\r\nEnd\r\n"
               "Item\r\nKind 2\r\nFile " + d + "\\c\\Photo.JPG\r\nFile2 " + d + "\\missing2.png\r\nFile2Kind 2\r\nEnd\r\n"
               "Sound\r\nStart 0\r\nFile " + d + "\\music\\song.mp3\r\nFile " + d + "\\music\\missing.mp3\r\nEnd\r\n";
    }
    std::string Viewer(const char* name) const { return m_viewer + "\\" + name; }

    testkit::TempDir m_dir;
    std::string m_viewer;
    std::string m_show;
};

TEST_F(PCDiscFixture, PrepareRewritesTheShowAndCollectsTheViewer) {
    // These strings outlive the block below, so the files can be looked for again after the
    // content object is destroyed.
    std::string autorun, info, saved;
    {
        CPCDiscContent content(m_viewer.c_str());
        ASSERT_TRUE(content.PrepareFromSlideShow(m_show.c_str()));
        const std::string d = m_dir.path();
        // An item's second file follows its first, sound files come after the items, and the
        // rewritten show is added last. The three missing files do not appear.
        EXPECT_EQ(ToVector(content.GetSources()),
                  (std::vector<std::string>{d + "\\a\\photo.jpg", d + "\\sounds\\narration.wav", d + "\\b\\photo.jpg",
                                            d + "\\c\\Photo.JPG", d + "\\music\\song.mp3",
                                            (LPCSTR)content.GetSlideShowPath()}));
        // Runs parallel to the sources: the name at an index belongs to the source at the same
        // index. That is how photo b becomes photo-1.jpg and photo c becomes Photo-2.JPG.
        EXPECT_EQ(ToVector(content.GetDiscNames()),
                  (std::vector<std::string>{"photo.jpg", "narration.wav", "photo-1.jpg", "Photo-2.JPG", "song.mp3",
                                            "AutoSlideShow.sls"}));

        // The saved show names its media by their disc names; missing ones
        // keep their references.
        saved = (LPCSTR)content.GetSlideShowPath();
        std::string text = testkit::readFile(saved);
        for (std::string line : {"File photo.jpg", "File2 narration.wav", "File photo-1.jpg", "File Photo-2.JPG",
                                 "File song.mp3"}) {
            // The line end is part of the search text, so a match means that the name closes its
            // line.
            EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << line << " in\n" << text;
        }
        for (std::string missing : {"\\missing.jpg", "\\missing2.png", "\\music\\missing.mp3"}) {
            // The folder is part of the search, so a missing file's reference must still hold its
            // full path.
            EXPECT_NE(text.find(d + missing), std::string::npos) << missing << " in\n" << text;
        }

        // Table order for the table's names, AvMpeg2.dll from CD_Data, no
        // skipped names, then CD_Data\Mpeg, the system libraries the system
        // has, and the info file last.
        std::vector<std::string> runtime = ToVector(content.GetRuntimeFiles());
        // The least possible is three files from the table, two from CD_Data\Mpeg and the info
        // file. ASSERT stops the test here, since the fixed indexes below would otherwise read
        // past the end.
        ASSERT_GE(runtime.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(runtime.begin(), runtime.begin() + 3),
                  (std::vector<std::string>{Viewer("SlideView.exe"), Viewer("SnvSlide.dll"),
                                            Viewer("CD_Data\\AvMpeg2.dll")}));
        // Compared as a set, because the order in which a folder search yields its files is not
        // promised.
        EXPECT_EQ((std::set<std::string>{runtime[3], runtime[4]}),
                  (std::set<std::string>{Viewer("CD_Data\\Mpeg\\mpeg1.dat"), Viewer("CD_Data\\Mpeg\\mpeg2.dat")}));
        char system[MAX_PATH];
        ::GetSystemDirectoryA(system, MAX_PATH);
        // Covers what lies between the five viewer files and the closing info file. With exactly
        // six entries the loop has nothing to check.
        for (size_t i = 5; i + 1 < runtime.size(); ++i) {
            EXPECT_STRCASEEQ(GetFolderOf(runtime[i].c_str(), TRUE), system) << runtime[i];
        }
        EXPECT_EQ(runtime.back(), std::string(content.GetInfoPath()));
        EXPECT_EQ(ToVector(content.GetFioFiles()), (std::vector<std::string>{Viewer("fio\\q32Jpg.fio")}));
        EXPECT_EQ(ToVector(content.GetVioFiles()), (std::vector<std::string>{Viewer("vio\\q32Avi.vio")}));
        // The runner has a path of its own and is not among the runtime files.
        EXPECT_STREQ(content.GetRunnerPath(), Viewer("sliderunner.exe").c_str());
        CString appIni;
        GetAppIniPath(appIni);
        EXPECT_STREQ(content.GetAppIni(), appIni);

        autorun = (LPCSTR)content.GetAutorunPath();
        info = (LPCSTR)content.GetInfoPath();
        EXPECT_STRCASEEQ(GetFileName(autorun.c_str()), "autorun.inf");
        EXPECT_STRCASEEQ(GetFileName(info.c_str()), "q32comm.ini");
        EXPECT_STRCASEEQ(GetFileName(saved.c_str()), "AutoSlideShow.sls");
        EXPECT_EQ(IniValue(autorun.c_str(), "autorun", "open"), "SlideRunner.exe");
        EXPECT_EQ(IniValue(autorun.c_str(), "autorun", "icon"), "SlideRunner.exe");
        // The name and version come from the test product that UsePluginTexts sets in SetUp, so
        // that call must precede PrepareFromSlideShow.
        EXPECT_EQ(IniValue(info.c_str(), "Info", "Name"), snvtest::TestKeyName());
        EXPECT_EQ(IniValue(info.c_str(), "Info", "Version"), "1.0");
        EXPECT_EQ(IniValue(info.c_str(), "Info", "AppIni"), "slideview.ini");

        // Sizes of every file the disc receives; a missing one counts 0.
        int count = 0;
        ULONGLONG total = content.GetTotalSize(&count);
        ULONGLONG expected = 0;
        int files = 0;
        // The rewritten show is already in the sources and the info file in the runtime files, so
        // neither may be added again below.
        for (const CStringArray* list : {&content.GetSources(), &content.GetRuntimeFiles(), &content.GetFioFiles(),
                                         &content.GetVioFiles()}) {
            // The file counter advances even where FileExists fails: a missing file adds to the
            // count but not to the size.
            for (INT_PTR i = 0; i < list->GetSize(); ++i, ++files) {
                ULONGLONG size = 0;
                if (FileExists(list->GetAt(i), &size)) expected += size;
            }
        }
        // These three add their sizes to the total but are not part of the count. The program's
        // INI may not exist on the test machine and then adds 0.
        for (const CString* path : {&content.GetAutorunPath(), &content.GetRunnerPath(), &content.GetAppIni()}) {
            ULONGLONG size = 0;
            if (FileExists(*path, &size)) expected += size;
        }
        EXPECT_EQ(total, expected);
        EXPECT_EQ(count, files);
        CString name;
        content.AddMediaFile(m_dir.file("gone.jpg").c_str(), name);
        // gone.jpg was never written, so the total stays the same while the count rises by one.
        EXPECT_EQ(content.GetTotalSize(&count), total);
        EXPECT_EQ(count, files + 1);
    }
    // Leaving the block destroyed the content object, and the three files it had written must be
    // gone with it.
    for (const std::string& path : {autorun, info, saved}) EXPECT_FALSE(testkit::fileExists(path)) << path;
    EXPECT_FALSE(testkit::dirExists((LPCSTR)GetFolderOf(autorun.c_str(), TRUE))) << "the run's own folder goes too";
}

TEST_F(PCDiscFixture, MissingOrUnusableViewerFilesStopWithTheirName) {
    // One way to damage the viewer folder, and the path that the message must then name.
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string named;
    };
    // In the first case the copy of AvMpeg2.dll in the viewer's root is still there but does not
    // replace the one from CD_Data. In the second a folder stands where a file of that name is
    // expected.
    const Case cases[] = {
        {"AvMpeg2.dll missing from CD_Data", [&] { ::DeleteFileA(Viewer("CD_Data\\AvMpeg2.dll").c_str()); },
         Viewer("CD_Data\\AvMpeg2.dll")},
        {"a table name that is a folder", [&] { m_dir.makeDir("viewer\\SnvPlay.dll"); }, Viewer("SnvPlay.dll")},
    };
    for (const Case& c : cases) {
        // Writes the files anew, so the file deleted by one case is back before the next does its
        // own damage.
        SetUp();
        c.damage();
        testkit::UiAnswers ui;
        CPCDiscContent content(m_viewer.c_str());
        EXPECT_FALSE(content.PrepareFromSlideShow(m_show.c_str())) << c.what;
        // Exactly one prompt means that preparing stops at the first unusable file. ASSERT also
        // protects the access to prompts()[0] below.
        ASSERT_EQ(ui.prompts().size(), 1u) << c.what;
        EXPECT_NE(ui.prompts()[0].text.find(c.named), std::string::npos) << ui.prompts()[0].text;
    }
    // Names the folder does not have are passed over; an unreadable show
    // fails without a message.
    testkit::TempDir empty;
    testkit::UiAnswers ui;
    CPCDiscContent bare(empty.path().c_str());
    EXPECT_FALSE(bare.PrepareFromSlideShow(m_dir.writeFile("bad.sls", "not a slide show").c_str()));
    EXPECT_TRUE(ui.prompts().empty());
    CPCDiscContent noRunner(empty.path().c_str());
    // With an empty viewer folder the same show is still prepared. AvMpeg2.dll counts as an error
    // above, where its root copy exists, but is passed over here, where neither copy does.
    ASSERT_TRUE(noRunner.PrepareFromSlideShow(m_show.c_str()));
    EXPECT_STREQ(noRunner.GetRunnerPath(), "");
    EXPECT_TRUE(noRunner.GetFioFiles().GetSize() == 0 && noRunner.GetVioFiles().GetSize() == 0);
}

TEST_F(PCDiscFixture, StageCopiesTheTreeAndSetsTheViewerKeys) {
    CString appIni;
    ASSERT_TRUE(GetAppIniPath(appIni));
    // GetAppIniPath gives the INI of the user who runs the test, not a file of the fixture. Its
    // bytes and whether it existed are noted first, because the next step overwrites it.
    const std::string oldIni = testkit::readFile((LPCSTR)appIni);
    const bool hadIni = testkit::fileExists((LPCSTR)appIni);
    // Video play starts as 1 and audio play is left out, so the two zeros checked later must come
    // from Stage. LastShow is there to show that other values are copied along.
    snvtest::WriteBytes((LPCSTR)appIni, "[Album]\r\nLastShow=holiday\r\n[VIODRIVER]\r\nTalixVideoPlay=1\r\n");

    CPCDiscContent content(m_viewer.c_str());
    ASSERT_TRUE(content.PrepareFromSlideShow(m_show.c_str()));
    CDiscWorkSet ws;
    ASSERT_EQ(ws.ConfigurePC("PICTURES", m_dir.path().c_str(), TRUE), 1);
    // The work set asks for the PC folders once it is configured and stops asking after a
    // successful Stage, so the two checks enclose that call.
    ASSERT_TRUE(ws.NeedsPCFolders());
    ASSERT_TRUE(ws.PCFolders().Stage(content));
    EXPECT_FALSE(ws.NeedsPCFolders());

    const std::string work = (LPCSTR)ws.GetWorkFolder();
    std::set<std::string> files = testkit::filesBelow(work);
    // The tree is flatter than the viewer's: the files from CD_Data and CD_Data\Mpeg land directly
    // in Talix, while fio and vio keep their subfolders. The program's INI arrives as
    // Talix.dat\snv.ini.
    for (const char* expected : {"Media\\photo.jpg", "Media\\narration.wav", "Media\\photo-1.jpg", "Media\\Photo-2.JPG",
                                 "Media\\song.mp3", "Media\\AutoSlideShow.sls", "Talix\\SlideView.exe",
                                 "Talix\\SnvSlide.dll", "Talix\\AvMpeg2.dll", "Talix\\mpeg1.dat", "Talix\\mpeg2.dat",
                                 "Talix\\q32comm.ini", "Talix\\fio\\q32Jpg.fio", "Talix\\vio\\q32Avi.vio",
                                 "Talix\\Talix.dat\\snv.ini"}) {
        EXPECT_EQ(files.count(expected), 1u) << expected;
    }
    for (const std::string& f : files) {
        // Searching the whole relative path catches the skipped files wherever they might land, in
        // Talix as well as in fio.
        EXPECT_EQ(f.find("q32lzw"), std::string::npos) << f;
        EXPECT_EQ(f.find("q32Gif"), std::string::npos) << f;
    }
    // Ties a numbered name to its source: the third clashing picture must bring the bytes of photo
    // c, not those of a or b.
    EXPECT_EQ(testkit::readFile(work + "\\Media\\Photo-2.JPG"), "photo c");
    const CString snvIni = (work + "\\Talix\\Talix.dat\\snv.ini").c_str();
    EXPECT_EQ(IniValue(snvIni, "VIODRIVER", "TalixVideoPlay"), "0");
    EXPECT_EQ(IniValue(snvIni, "VIODRIVER", "TalixAudioPlay"), "0");
    EXPECT_EQ(IniValue(snvIni, "Album", "LastShow"), "holiday") << "a copy of the program's INI";

    CString autorun, viewer, program, media;
    ws.PCFolders().GetPaths(autorun, viewer, program, media);
    // The autorun file and the runner are reported at their original places, not as copies in the
    // work folder. The program and media folders are the staged ones.
    EXPECT_STREQ(autorun, content.GetAutorunPath());
    EXPECT_STREQ(viewer, content.GetRunnerPath());
    EXPECT_STREQ(program, (work + "\\Talix").c_str());
    EXPECT_STREQ(media, (work + "\\Media").c_str());

    // Puts the user's INI back: the old bytes if there was one, otherwise the test's own file is
    // deleted.
    if (hadIni) {
        snvtest::WriteBytes((LPCSTR)appIni, oldIni);
    } else {
        ::DeleteFileA(appIni);
    }
}

// One run of a child process (see TwoRunsAtOnceInTwoProcesses): prepares
// the show named in the environment, reports its files, waits for the go
// file, and checks that its files are still its own.
TEST_F(PCDiscFixture, DISABLED_ChildRun) {
    // The DISABLED_ prefix keeps this out of a normal run. The parent test passes both paths
    // through the environment, and the test fails at once if either is not set.
    const char* show = std::getenv("SNVWVCD_CHILD_SHOW");
    const char* report = std::getenv("SNVWVCD_CHILD_REPORT");
    ASSERT_TRUE(show && report);
    CPCDiscContent content(m_viewer.c_str());
    ASSERT_TRUE(content.PrepareFromSlideShow(show));
    // The text as this run wrote it, to be compared after the other run has prepared its show as
    // well.
    const std::string saved = testkit::readFile((LPCSTR)content.GetSlideShowPath());
    // The report is written under another name and then renamed. The parent waits for the final
    // name, so it does not read a half-written report.
    snvtest::WriteBytes(std::string(report) + ".part",
                        std::string(content.GetSlideShowPath()) + "\n" + std::string(content.GetAutorunPath()) + "\n");
    ::MoveFileA((std::string(report) + ".part").c_str(), report);
    // Waits at most 600 times 50 ms, which is 30 seconds. The content object stays alive
    // meanwhile, and with it the run's files.
    for (int i = 0; i < 600 && !testkit::fileExists(std::string(report) + ".go"); ++i) ::Sleep(50);
    const bool same = testkit::readFile((LPCSTR)content.GetSlideShowPath()) == saved &&
                      testkit::fileExists((LPCSTR)content.GetAutorunPath()) &&
                      testkit::fileExists((LPCSTR)content.GetInfoPath());
    // Written while the content object still exists. Its files go when the test ends, so the
    // parent must wait for the process to exit before it checks that they are gone.
    snvtest::WriteBytes(std::string(report) + ".done", same ? "kept" : "changed");
}

TEST_F(PCDiscFixture, TwoRunsAtOnceInTwoProcesses) {
    char exe[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // The second show has other pictures.
    const std::string other = m_dir.writeFile("show2\\other.sls", "TalixSlideShow 1\r\nItem\r\nFile " + m_dir.path() +
                                                                      "\\c\\Photo.JPG\r\nEnd\r\n");
    testkit::Process runs[2];
    std::string reports[2];
    // The variables are set anew before each start, since a child takes over the environment as it
    // is at that moment. Changing them for the second run leaves the first one's values alone.
    for (int i = 0; i < 2; ++i) {
        reports[i] = m_dir.file("report" + std::to_string(i));
        ::SetEnvironmentVariableA("SNVWVCD_CHILD_SHOW", i == 0 ? m_show.c_str() : other.c_str());
        ::SetEnvironmentVariableA("SNVWVCD_CHILD_REPORT", reports[i].c_str());
        ASSERT_TRUE(testkit::Start(exe, "--gtest_filter=PCDiscFixture.DISABLED_ChildRun --gtest_also_run_disabled_tests",
                                   &runs[i]));
    }
    ::SetEnvironmentVariableA("SNVWVCD_CHILD_SHOW", nullptr);
    ::SetEnvironmentVariableA("SNVWVCD_CHILD_REPORT", nullptr);
    // Waits up to 1200 times 50 ms, or 60 seconds, until both reports exist. No go file is written
    // before that, so both runs hold their files at the same time.
    for (int i = 0; i < 1200 && !(testkit::fileExists(reports[0]) && testkit::fileExists(reports[1])); ++i) ::Sleep(50);
    ASSERT_TRUE(testkit::fileExists(reports[0]) && testkit::fileExists(reports[1])) << "both runs prepared";
    // A report holds the paths of the saved show and the autorun file, so equal reports would mean
    // that the runs share their files.
    EXPECT_NE(testkit::readFile(reports[0]), testkit::readFile(reports[1])) << "each run has files of its own";
    for (const std::string& r : reports) snvtest::WriteBytes(r + ".go", "go");
    // Waiting for the exit comes before the checks below, as the files are removed during the
    // child's shutdown. The exit code 0 says that the child's own assertions passed.
    for (testkit::Process& p : runs) EXPECT_EQ(p.Wait(60000), 0);
    for (const std::string& r : reports) {
        EXPECT_EQ(testkit::readFile(r + ".done"), "kept") << r;
        std::string paths = testkit::readFile(r);
        // The first line of the report, up to the line feed, is the path of the saved show.
        EXPECT_FALSE(testkit::fileExists(paths.substr(0, paths.find('\n')))) << "gone with its run";
    }
}

}  // namespace
