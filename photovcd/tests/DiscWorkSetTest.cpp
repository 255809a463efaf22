// The work set: which outputs each change invalidates, the files that go
// with them, and a work folder that cannot be made.
#include <DiscWorkSet.h>
#include <FileHelpers.h>
#include <PCDiscContent.h>
#include <gtest/gtest.h>
#include <testkit/TempDir.h>
#include <testkit/UiAnswers.h>

#include <functional>
#include <set>
#include <string>

#include "PluginTestEnv.h"

namespace {

// One run's choices, set to defaults that a case changes one at a time. Apply hands all of them to
// ConfigureVideo, so a second Apply differs from the first in just the changed one. temp starts
// empty and must be filled in first.
struct VideoSettings {
    int kind = 1, tv = 1;
    CString label = "HOLIDAY";
    std::string temp;
    BOOL archive = TRUE, joliet = TRUE, fitSafe = TRUE;
    int margin = 10;
    int Apply(CDiscWorkSet& ws) const {
        return ws.ConfigureVideo(kind, tv, label, temp.c_str(), archive, joliet, fitSafe, margin);
    }
};

// Every output made and valid, each with a file of its own; the files.
struct Outputs {
    CString video, sound, image, archive, pcMedia;
};

// Needs a configured set, since the outputs go into its work folder. For the video, sound and
// image the test writes the file itself and then marks the item valid; the archive and the PC
// folders are made by the set's own calls.
Outputs MakeEverything(CDiscWorkSet& ws, const testkit::TempDir& dir) {
    Outputs out;
    out.video = ws.Video().NewName("mpg");
    snvtest::WriteBytes((LPCSTR)out.video, "video");
    ws.Video().Invalidate(FALSE);
    out.sound = JoinPath(ws.GetWorkFolder(), "sound.mpa");
    snvtest::WriteBytes((LPCSTR)out.sound, "sound");
    // This makes the inner sound file valid; the stills item has a flag of its own, which the
    // Invalidate(FALSE) after it clears.
    ws.Stills().SetSoundFile(out.sound);
    ws.Stills().Invalidate(FALSE);
    out.image = ws.Content().ImageForm();
    snvtest::WriteBytes((LPCSTR)out.image, "image");
    ws.Content().Invalidate(FALSE);
    CStringArray photos;
    // The photo lies outside the work folder, so it outlives a case that removes that folder.
    photos.Add(dir.writeFile("src\\photo.jpg", "photo").c_str());
    EXPECT_EQ(ws.CopyArchive(photos), 1);
    out.archive = ws.Archive().GetFolder();
    CPCDiscContent content(dir.file("viewer").c_str());
    CString name;
    content.AddMediaFile(photos[0], name);
    EXPECT_TRUE(ws.PCFolders().Stage(content));
    CString autorun, viewer, program;
    ws.PCFolders().GetPaths(autorun, viewer, program, out.pcMedia);
    return out;
}

// Puts the answers to five questions into one set, so that a case compares its whole outcome at
// once: an output invalid without reason fails the test as surely as one wrongly left valid.
std::set<std::string> Invalid(CDiscWorkSet& ws) {
    std::set<std::string> invalid;
    if (ws.NeedsVideo()) invalid.insert("video");
    if (ws.NeedsSoundTrack()) invalid.insert("sound");
    if (ws.NeedsContent()) invalid.insert("content");
    if (ws.NeedsArchive()) invalid.insert("archive");
    if (ws.NeedsPCFolders()) invalid.insert("pc");
    return invalid;
}

TEST(DiscWorkSet, ConfigureVideoInvalidatesWhatEachChangeAffects) {
    snvtest::UsePluginTexts();
    testkit::TempDir dir;
    using Change = std::function<void(VideoSettings&)>;
    struct Case {
        const char* what;
        Change change;
        std::set<std::string> invalid;
    };
    // Disc kind, TV system, fit-safe and margin spoil these three together and leave the archive
    // and the PC folders valid.
    const std::set<std::string> renders = {"video", "sound", "content"};
    const Case cases[] = {
        {"nothing", [](VideoSettings&) {}, {}},
        {"disc kind", [](VideoSettings& s) { s.kind = 0; }, renders},
        {"TV system", [](VideoSettings& s) { s.tv = 0; }, renders},
        {"fit-safe", [](VideoSettings& s) { s.fitSafe = FALSE; }, renders},
        {"safe margin", [](VideoSettings& s) { s.margin = 20; }, renders},
        {"label in other letters", [](VideoSettings& s) { s.label = "holiday"; }, {}},
        {"label", [](VideoSettings& s) { s.label = "SUMMER"; }, {"content"}},
        {"archive off", [](VideoSettings& s) { s.archive = FALSE; }, {"archive"}},
        {"Joliet off", [](VideoSettings& s) { s.joliet = FALSE; }, {}},
        {"temporary folder in other letters", [&](VideoSettings& s) { s.temp = dir.file("TEMP"); }, {}},
        {"temporary folder", [&](VideoSettings& s) { s.temp = dir.file("other"); },
         {"video", "sound", "content", "archive", "pc"}},
    };
    dir.makeDir("temp");
    dir.makeDir("other");
    for (const Case& c : cases) {
        // A new set for each case; it is destroyed at the end of the round, which the two checks
        // after the loop rely on.
        CDiscWorkSet ws;
        VideoSettings settings;
        settings.temp = dir.file("temp");
        ASSERT_EQ(settings.Apply(ws), 1) << c.what;
        CString workFolder = ws.GetWorkFolder();
        ASSERT_TRUE(FileExists(workFolder));
        EXPECT_STREQ(GetFolderOf(workFolder, TRUE), settings.temp.c_str());
        Outputs out = MakeEverything(ws, dir);
        // Everything must be valid here, or an output found invalid below could not be put down to
        // the change.
        ASSERT_TRUE(Invalid(ws).empty()) << c.what;

        c.change(settings);
        EXPECT_EQ(settings.Apply(ws), 1) << c.what;
        EXPECT_EQ(Invalid(ws), c.invalid) << c.what;
        // An invalid output's files are gone; a valid one's are kept.
        const std::pair<const char*, CString> files[] = {
            {"video", out.video}, {"sound", out.sound}, {"content", out.image},
            {"archive", out.archive}, {"pc", out.pcMedia}};
        for (const auto& f : files) {
            // For the label case invalid is {"content"}: the image must be gone and the other four
            // files still there. The != 0 turns the BOOL into a bool for the comparison.
            EXPECT_EQ(FileExists(f.second) != 0, c.invalid.count(f.first) == 0) << c.what << ": " << f.first;
        }
        // In this table "pc" is invalid just where the temporary folder changed, so it serves as
        // the sign that the old work folder must be gone.
        EXPECT_EQ(FileExists(workFolder) != 0, c.invalid.count("pc") == 0) << c.what << ": the old work folder";
    }
    EXPECT_TRUE(testkit::filesBelow(dir.file("temp")).empty()) << "every work set removed its work folder";
    EXPECT_TRUE(testkit::filesBelow(dir.file("other")).empty());
}

TEST(DiscWorkSet, ConfigurePCInvalidatesContentAndFolders) {
    snvtest::UsePluginTexts();
    testkit::TempDir dir;
    dir.makeDir("temp");
    dir.makeDir("other");
    struct Case {
        const char* what;
        const char* label;
        std::string temp;
        std::set<std::string> invalid;
    };
    // A new label spoils the disc content alone; a new temporary folder also takes the staged
    // folders with it.
    const Case cases[] = {
        {"nothing", "PICTURES", dir.file("temp"), {}},
        {"label", "OTHER", dir.file("temp"), {"content"}},
        {"temporary folder", "PICTURES", dir.file("other"), {"content", "pc"}},
    };
    for (const Case& c : cases) {
        CDiscWorkSet ws;
        ASSERT_EQ(ws.ConfigurePC("PICTURES", dir.file("temp").c_str(), TRUE), 1);
        CString workFolder = ws.GetWorkFolder();
        Outputs out = MakeEverything(ws, dir);
        EXPECT_EQ(ws.ConfigurePC(c.label, c.temp.c_str(), TRUE), 1) << c.what;
        std::set<std::string> invalid = Invalid(ws);
        // Renders and the archive are not a PC disc's.
        for (const char* other : {"video", "sound", "archive"}) invalid.erase(other);
        EXPECT_EQ(invalid, c.invalid) << c.what;
        EXPECT_STREQ(ws.Archive().GetFolder(), "") << "the archive is off for a PC disc";
        EXPECT_EQ(FileExists(out.image) != 0, c.invalid.count("content") == 0) << c.what;
        EXPECT_EQ(FileExists(out.pcMedia) != 0, c.invalid.count("pc") == 0) << c.what;
    }
}

TEST(DiscWorkSet, DvdFolderGoesWithTheContentAndNothingOutlivesTheSet) {
    snvtest::UsePluginTexts();
    testkit::TempDir dir;
    CString workFolder;
    {
        CDiscWorkSet ws;
        VideoSettings settings;
        settings.temp = dir.path();
        ASSERT_EQ(settings.Apply(ws), 1);
        workFolder = ws.GetWorkFolder();
        // DVD content has no folder of its own: the answer is the work folder itself, with
        // video_ts below it.
        CString dvd = ws.Content().DvdForm();
        EXPECT_STREQ(dvd, JoinFolder(workFolder, ""));
        EXPECT_STRCASEEQ(GetFileExtension(ws.Content().GetFile()), "iso");
        snvtest::WriteBytes((LPCSTR)JoinPath(dvd, "video_ts\\VIDEO_TS.IFO"), "ifo");
        ws.Content().Invalidate(FALSE);
        ws.Content().Invalidate(TRUE);
        EXPECT_FALSE(FileExists(JoinPath(dvd, "video_ts")));
        EXPECT_FALSE(FileExists(JoinPath(dvd, "audio_ts")));

        // A second sound file replaces and deletes the first.
        std::string first = dir.writeFile("first.mpa", "1");
        std::string second = dir.writeFile("second.mpa", "2");
        ws.Stills().SetSoundFile(first.c_str());
        // The first file is valid and the name differs, so SetSoundFile deletes it before taking
        // the second, even though neither lies in the work folder.
        ws.Stills().SetSoundFile(second.c_str());
        EXPECT_FALSE(FileExists(first.c_str()));
        EXPECT_STREQ(ws.Stills().GetSoundFile(), second.c_str());
        ws.Stills().Invalidate(TRUE);
        EXPECT_STREQ(ws.Stills().GetSoundFile(), "");
        EXPECT_FALSE(FileExists(second.c_str()));

        // Fills the work folder again, so that the end of the set has files of each kind to
        // remove; the returned names are not needed.
        MakeEverything(ws, dir);
    }
    EXPECT_FALSE(FileExists(workFolder)) << "the work folder goes with the set";
}

TEST(DiscWorkSet, ArchiveStaysInvalidWhenACopyFails) {
    snvtest::UsePluginTexts();
    testkit::TempDir dir;
    CDiscWorkSet ws;
    VideoSettings settings;
    settings.temp = dir.path();
    ASSERT_EQ(settings.Apply(ws), 1);
    CStringArray photos;
    photos.Add(dir.writeFile("a.jpg", "a").c_str());
    // The missing file is in the middle: a.jpg is copied before it, and b.jpg after it shows that
    // a failure does not end the copying.
    photos.Add(dir.file("missing.jpg").c_str());
    photos.Add(dir.writeFile("b.jpg", "b").c_str());
    EXPECT_EQ(ws.CopyArchive(photos), 0);
    EXPECT_TRUE(ws.NeedsArchive()) << "a failed copy leaves the archive to be made again";
    CString archive = JoinFolder(ws.GetWorkFolder(), "Pictures");
    EXPECT_TRUE(FileExists(JoinFolder(archive, "b.jpg"))) << "the other files are still copied";
}

// The current folder while it lives.
class CurrentFolder {
public:
    // Remembers the current folder before changing it, so the destructor can go back even when a
    // failed ASSERT leaves the test early. ok() tells whether the change worked.
    explicit CurrentFolder(const std::string& folder) {
        ::GetCurrentDirectoryA(MAX_PATH, m_previous);
        m_ok = ::SetCurrentDirectoryA(folder.c_str()) != FALSE;
    }
    ~CurrentFolder() { ::SetCurrentDirectoryA(m_previous); }
    bool ok() const { return m_ok; }

private:
    char m_previous[MAX_PATH] = "";
    bool m_ok = false;
};

// Lists files and folders below a folder by their relative path, for example "a" and "a\b.jpg". A
// folder that does not exist gives an empty set, the same as an empty one.
std::set<std::string> EntriesBelow(const std::string& folder) {
    std::set<std::string> entries;
    WIN32_FIND_DATAA data;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return entries;
    do {
        std::string name = data.cFileName;
        // Without this the recursion would enter "." and never end.
        if (name == "." || name == "..") continue;
        entries.insert(name);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::string& inner : EntriesBelow(folder + "\\" + name)) entries.insert(name + "\\" + inner);
        }
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    return entries;
}

// What the work set could touch at a drive's root: the user's folders of
// the names it uses, with everything below them, and whether the other
// names it uses are there.
std::set<std::string> RootState(const std::string& root) {
    std::set<std::string> state;
    for (const char* folder : {"Media", "Talix", "video_ts"}) {
        for (const std::string& entry : EntriesBelow(root + folder)) state.insert(std::string(folder) + "\\" + entry);
    }
    for (const char* name : {"audio_ts", "Pictures", "Talix.dat", "fio", "vio", "plain.txt"}) {
        if (::GetFileAttributesA((root + name).c_str()) != INVALID_FILE_ATTRIBUTES) state.insert(name);
    }
    return state;
}

TEST(DiscWorkSet, WorkFolderThatCannotBeMadeLeavesTheDriveRootAlone) {
    snvtest::UsePluginTexts();
    // The root of the prefix's system drive, the user's folders put there
    // by the test (and taken away at its end).
    const std::string root = "C:\\";
    // Takes away what an interrupted run may have left, so that the state noted below is the
    // test's own.
    for (const char* name : {"Media", "Talix", "video_ts", "audio_ts", "Pictures", "Talix.dat", "plain.txt"})
        testkit::removeTree(root + name);
    testkit::TempDir dir;
    snvtest::WriteBytes(root + "Media\\keep.jpg", "user's picture");
    snvtest::WriteBytes(root + "video_ts\\VIDEO_TS.IFO", "user's DVD");
    snvtest::WriteBytes(root + "Talix\\keep.txt", "user's file");
    snvtest::WriteBytes(root + "plain.txt", "a file, not a folder");
    std::string photo = dir.writeFile("photo.jpg", "photo");
    const std::set<std::string> before = RootState(root);
    // Proves that RootState sees the files; two empty sets would also compare equal at the end.
    ASSERT_EQ(before.count("Media\\keep.jpg"), 1u);
    {
        // With an empty work folder a name such as Pictures would be taken relative to the current
        // folder. Making the root current brings such a slip into the places RootState looks at.
        CurrentFolder current(root);
        ASSERT_TRUE(current.ok());
        testkit::UiAnswers ui;
        CDiscWorkSet ws;
        // Its "temporary folder" is a file: no work folder can be made in it.
        EXPECT_EQ(ws.ConfigureVideo(0, 1, "LABEL", (root + "plain.txt").c_str(), TRUE, TRUE, TRUE, 0), 0);
        ASSERT_EQ(ui.prompts().size(), 1u);
        EXPECT_NE(ui.prompts()[0].text.find(root + "plain.txt"), std::string::npos) << ui.prompts()[0].text;
        // This empty name is what the calls below have to cope with.
        EXPECT_STREQ(ws.GetWorkFolder(), "");

        CStringArray photos;
        photos.Add(photo.c_str());
        EXPECT_EQ(ws.CopyArchive(photos), 0);
        EXPECT_STREQ(ws.Content().DvdForm(), "");
        // Marking the content valid first gives the TRUE after it something to remove, which must
        // not become the root's video_ts.
        ws.Content().Invalidate(FALSE);
        ws.Content().Invalidate(TRUE);
        CPCDiscContent content(dir.file("viewer").c_str());
        CString name;
        content.AddMediaFile(photo.c_str(), name);
        EXPECT_FALSE(ws.PCFolders().Stage(content));
        // The same folder again is tried again, not taken as made.
        EXPECT_EQ(ws.ConfigureVideo(0, 1, "LABEL", (root + "plain.txt").c_str(), TRUE, TRUE, TRUE, 0), 0);
        ws.Archive().Invalidate(TRUE);
        ws.PCFolders().Invalidate(TRUE);
    }
    // By now the set's destructor has run too, so its clean-up is covered as well.
    EXPECT_EQ(RootState(root), before);
    // RootState compares names alone, so the contents are read separately.
    EXPECT_EQ(testkit::readFile(root + "Media\\keep.jpg"), "user's picture");
    for (const char* name : {"Media", "Talix", "video_ts", "audio_ts", "Pictures", "Talix.dat", "plain.txt"})
        testkit::removeTree(root + name);
}

}  // namespace
