// Slide-show documents: written, read back and changed; damaged or absurd
// files refused without harm.
#include <SnvSlide.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testkit/TempDir.h"

namespace {

// Binary mode keeps each "\n" and "\r\n" as the test spelled it, and the write goes by size, so an
// empty text gives an empty file. A failed ASSERT_TRUE returns only from this function; the
// calling test goes on.
void WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// The file holds what follows after C++ unescaping: "\\n" is a backslash and an n for the loader
// to turn into a line break, and "\\\\" is two backslashes that it must turn into one. "Data 0"
// contradicts the clip and the cross-fade further down, which the data flag check relies on.
const char kShow[] =
    "TalixSlideShow 1\r\n"
    "Data 0\r\n"
    "Item\r\nKind 0\r\nFile a.jpg\r\nDuration 3.5\r\nCaption First line\\nsecond \\\\ back\r\nRotation 90\r\nEnd\r\n"
    "Item\r\nKind 1\r\nFile clips\\b.mpg\r\nFile2 C:\\voice.wav\r\nFile2Kind 1\r\nDuration 0\r\n"
    "Transition 1 1.25\r\nEnd\r\n"
    "Sound\r\nStart 2\r\nFile music.mp3\r\nFile more.wav\r\nEnd\r\n";

TEST(Document, ReadsEveryFieldAndResolvesNamesBesideIt) {
    testkit::TempDir dir;
    const std::string path = dir.path() + "\\show.sls";
    WriteText(path, kShow);
    HSNVSHOW show = snvLoadShow(path.c_str());
    ASSERT_TRUE(show) << snvGetLastError();
    ASSERT_EQ(2, snvGetItemCount(show));
    // The first member carries the structure's size and the initialiser zeroes the rest. The same
    // structure is filled again for the second slide.
    SNVSLIDE_ITEM it = {sizeof(it)};
    ASSERT_TRUE(snvGetItem(show, 0, &it));
    EXPECT_EQ(SNV_ITEM_PICTURE, it.nKind);
    // The file says only "a.jpg"; the loader puts the folder of show.sls in front.
    EXPECT_STREQ((dir.path() + "\\a.jpg").c_str(), it.szFile);
    EXPECT_DOUBLE_EQ(3.5, it.dDuration);
    EXPECT_STREQ("First line\nsecond \\ back", it.szCaption);
    EXPECT_EQ(90, it.nRotation);
    ASSERT_TRUE(snvGetItem(show, 1, &it));
    EXPECT_EQ(SNV_ITEM_VIDEO, it.nKind);
    EXPECT_STREQ((dir.path() + "\\clips\\b.mpg").c_str(), it.szFile);
    // A name that already has a drive stays as written, unlike the relative clips\b.mpg above.
    EXPECT_STREQ("C:\\voice.wav", it.szFile2);
    EXPECT_EQ(SNV_FILE2_SOUND, it.nFile2Kind);
    EXPECT_EQ(SNV_TRANSITION_CROSSFADE, it.nTransition);
    EXPECT_DOUBLE_EQ(1.25, it.dTransitionTime);
    // A clip and a cross-fade forbid still pictures, whatever the file said.
    EXPECT_EQ(1, snvGetDataFlag(show));
    ASSERT_EQ(1, snvGetSoundCount(show));
    EXPECT_DOUBLE_EQ(2, snvGetSoundStart(show, 0));
    // Both File lines belong to the one Sound entry, so they are files 0 and 1 of sound 0, not two
    // sounds.
    ASSERT_EQ(2, snvGetSoundFileCount(show, 0));
    char name[MAX_PATH];
    ASSERT_TRUE(snvGetSoundFile(show, 0, 1, name, sizeof name));
    EXPECT_STREQ((dir.path() + "\\more.wav").c_str(), name);
    snvFreeShow(show);
}

// Two generations are saved: a copy with bare names, then a copy of that copy holding full paths.
// Each is loaded again, because only a reload shows what was really written.
TEST(Document, ReplacedFieldsSurviveASaveAndALoad) {
    testkit::TempDir dir;
    const std::string path = dir.path() + "\\show.sls", copy = dir.path() + "\\copy\\AutoSlideShow.sls";
    // The folder has to exist first: a save into a missing folder is expected to fail, as checked
    // further down.
    CreateDirectoryA((dir.path() + "\\copy").c_str(), nullptr);
    WriteText(path, kShow);
    HSNVSHOW show = snvLoadShow(path.c_str());
    ASSERT_TRUE(show);
    ASSERT_TRUE(snvSetItemFile(show, 0, "a-1.jpg"));
    ASSERT_TRUE(snvSetItemFile2(show, 1, "voice.wav"));
    // The name looks unchanged, but loading had made it a full path in the first folder. Setting
    // it bare makes it resolve beside the saved copy.
    ASSERT_TRUE(snvSetSoundFile(show, 0, 0, "music.mp3"));
    // The show has slides 0 and 1, so index 2 is one past the end. Below, 300 characters exceed
    // MAX_PATH (260), and a line break inside a name would split the entry in a format that has
    // one entry per line.
    EXPECT_FALSE(snvSetItemFile(show, 2, "x.jpg"));
    EXPECT_FALSE(snvSetItemFile(show, 0, std::string(300, 'x').c_str()));
    EXPECT_FALSE(snvSetItemFile(show, 0, "two\r\nlines"));
    ASSERT_TRUE(snvSaveShow(show, copy.c_str()));
    snvFreeShow(show);

    // Bare names resolve beside the saved copy, as on a disc.
    show = snvLoadShow(copy.c_str());
    ASSERT_TRUE(show) << snvGetLastError();
    SNVSLIDE_ITEM it = {sizeof(it)};
    ASSERT_TRUE(snvGetItem(show, 0, &it));
    // The two refused calls on slide 0 came after "a-1.jpg" was set, so this also shows that a
    // refusal leaves the earlier name in place.
    EXPECT_STREQ((dir.path() + "\\copy\\a-1.jpg").c_str(), it.szFile);
    EXPECT_STREQ("First line\nsecond \\ back", it.szCaption);
    ASSERT_TRUE(snvGetItem(show, 1, &it));
    EXPECT_STREQ((dir.path() + "\\copy\\voice.wav").c_str(), it.szFile2);
    EXPECT_DOUBLE_EQ(1.25, it.dTransitionTime);
    char name[MAX_PATH];
    ASSERT_TRUE(snvGetSoundFile(show, 0, 0, name, sizeof name));
    EXPECT_STREQ((dir.path() + "\\copy\\music.mp3").c_str(), name);
    // Loaded names are full paths: a copy saved elsewhere still finds them.
    const std::string again = dir.path() + "\\again.sls";
    ASSERT_TRUE(snvSaveShow(show, again.c_str()));
    // Saved again over itself: replaced whole, nothing left beside it.
    ASSERT_TRUE(snvSaveShow(show, again.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((again + ".part").c_str()));
    EXPECT_FALSE(snvSaveShow(show, (dir.path() + "\\no folder\\x.sls").c_str()));
    // A network path is refused for saving, and the last test expects the same for loading.
    EXPECT_FALSE(snvSaveShow(show, "\\\\server\\share\\x.sls"));
    snvFreeShow(show);
    show = snvLoadShow(again.c_str());
    ASSERT_TRUE(show);
    ASSERT_TRUE(snvGetItem(show, 0, &it));
    // again.sls lies one folder above the picture. Had the bare name been written, it would have
    // resolved to a-1.jpg beside again.sls instead.
    EXPECT_STREQ((dir.path() + "\\copy\\a-1.jpg").c_str(), it.szFile);
    snvFreeShow(show);
}

// Here the lines end in a bare "\n" and the slides leave out Kind and Duration; both must load.
TEST(Document, ListsSourcesOnceAndOneVideoCdFilePerSlide) {
    testkit::TempDir dir;
    const std::string path = dir.path() + "\\show.sls";
    WriteText(path,
              "TalixSlideShow 1\nItem\nFile p.jpg\nEnd\nItem\nFile P.JPG\nFile2 over.png\nFile2Kind 2\nEnd\n"
              "Item\nFile q.jpg\nFile2 ignored.png\nEnd\nSound\nFile s.mp3\nEnd\n");
    HSNVSHOW show = snvLoadShow(path.c_str());
    ASSERT_TRUE(show) << snvGetLastError();
    // p.jpg and P.JPG count as one source, and the first spelling is kept. over.png is listed
    // because its slide gives File2Kind 2; ignored.png has no File2Kind and is left out. With
    // q.jpg and s.mp3 that makes four, in order of first appearance.
    ASSERT_EQ(4, snvGetFileCount(show, SNV_LIST_SOURCES));
    char name[MAX_PATH];
    const char* expected[] = {"p.jpg", "over.png", "q.jpg", "s.mp3"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(snvGetFileName(show, SNV_LIST_SOURCES, i, name, sizeof name));
        EXPECT_EQ(dir.path() + "\\" + expected[i], name);
    }
    // This list goes by slide, so the repeated picture counts twice: three slides, three files.
    EXPECT_EQ(3, snvGetFileCount(show, SNV_LIST_VCD_FILES));
    EXPECT_EQ(0, snvGetDataFlag(show));
    snvFreeShow(show);
}

struct Refused {
    const char* what;
    std::string text;
};

TEST(Document, RefusesDamagedAndAbsurdFiles) {
    testkit::TempDir dir;
    std::string manyItems = "TalixSlideShow 1\n";
    // Each slide is well formed by itself, as is each sound file below, so only the number of them
    // can be the reason for the refusal.
    for (int i = 0; i < 10001; ++i) manyItems += "Item\nFile a.jpg\nEnd\n";
    std::string manyFiles = "TalixSlideShow 1\nSound\n";
    for (int i = 0; i < 257; ++i) manyFiles += "File a.mp3\n";
    manyFiles += "End\n";
    // Apart from the first cases, each text starts with a valid header and breaks one rule. 1e300
    // is still a finite double, so it parses and has to be caught by a range check; 260 characters
    // leave no room for the terminator in MAX_PATH.
    const Refused cases[] = {
        {"empty", ""},
        {"another format", "RIFF 1\n"},
        {"a later version", "TalixSlideShow 2\n"},
        {"truncated inside a slide", "TalixSlideShow 1\nItem\nFile a.jpg\nDura"},
        {"a slide without a file", "TalixSlideShow 1\nItem\nKind 0\nEnd\n"},
        {"too many slides", manyItems},
        {"too many sound files", manyFiles},
        {"an overlong file name", "TalixSlideShow 1\nItem\nFile " + std::string(260, 'a') + "\nEnd\n"},
        {"an overlong caption", "TalixSlideShow 1\nItem\nFile a\nCaption " + std::string(501, 'c') + "\nEnd\n"},
        {"an absurd duration", "TalixSlideShow 1\nItem\nFile a\nDuration 1e300\nEnd\n"},
        {"a negative duration", "TalixSlideShow 1\nItem\nFile a\nDuration -1\nEnd\n"},
        {"an unknown kind", "TalixSlideShow 1\nItem\nFile a\nKind 7\nEnd\n"},
        {"a crooked rotation", "TalixSlideShow 1\nItem\nFile a\nRotation 45\nEnd\n"},
        {"an unknown entry", "TalixSlideShow 1\nItem\nFile a\nColour red\nEnd\n"},
        {"a bad escape", "TalixSlideShow 1\nItem\nFile a\nCaption x\\q\nEnd\n"},
        {"a control character", std::string("TalixSlideShow 1\nItem\nFile a\x01\nEnd\n")},
    };
    // The cases share one path, which WriteText truncates each time. The checks are EXPECT, so one
    // accepted file does not hide the results of the others.
    for (const Refused& c : cases) {
        const std::string path = dir.path() + "\\bad.sls";
        WriteText(path, c.text);
        HSNVSHOW show = snvLoadShow(path.c_str());
        EXPECT_FALSE(show) << c.what;
        EXPECT_STRNE("", snvGetLastError()) << c.what;
        snvFreeShow(show);
    }
    EXPECT_FALSE(snvLoadShow((dir.path() + "\\missing.sls").c_str()));
    EXPECT_FALSE(snvLoadShow("\\\\server\\share\\show.sls"));
}

}  // namespace
