// The common helpers: labels, formatting, files and folders, error info.
#include "BrowseDialogs.h"
#include "ErrorInfo.h"
#include "FileHelpers.h"
#include "FolderHelpers.h"
#include "PreferenceConfig.h"
#include "Formatting.h"
#include "TestSupport.h"
#include "VolumeLabels.h"
#include "q32Comm.h"

#include <gtest/gtest.h>

#include <string>

// Calls the common helpers directly and compares what they leave in the caller's buffers, strings
// and lists with fixed values. Label, number and path rules are mostly checked from tables, while
// the file and folder helpers work on real files in a temporary folder. Error info goes through
// process-wide state: one call records it and later calls read it back, so the calls in that test
// have to keep their order.
TEST(Helpers, IsoLabels)
{
    // Letters turn to upper case and a run of unsuitable characters shrinks to one underscore, so
    // "a-+b" gives "A_B". Only the last dot survives as the extension's: "my disc.v1.iso" gives
    // "MY_DISC_V1.ISO", and in "..a" the first dot becomes the underscore of "_.A".
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"my disc.v1.iso", "MY_DISC_V1.ISO"}, {"a  b", "A_B"}, {"", "_"}, {"x~y_z", "X~Y_Z"},
                 {"..a", "_.A"}, {"a-+b", "A_B"}};
    for (auto& c : cases) {
        CAnsiBuffer label;
        label.Assign(c.in);
        gfnNormalizeIsoLabel(&label);
        EXPECT_STREQ(c.out, label.Get()) << c.in;
    }
    // A buffer that was never assigned takes the same way as an empty label and also ends as a
    // single underscore.
    CAnsiBuffer missing;
    gfnNormalizeIsoLabel(&missing);
    EXPECT_STREQ("_", missing.Get());

    // Reserve grows the buffer and keeps the text; a smaller size keeps it as is.
    CAnsiBuffer grow;
    grow.Assign("abc");
    char* buffer = grow.Reserve(64);
    ASSERT_NE(nullptr, buffer);
    EXPECT_STREQ("abc", buffer);
    // Index 60 lies far beyond the three letters of the text, so this write relies on the 64
    // characters just reserved.
    buffer[60] = 'x';
    EXPECT_EQ(buffer, grow.Reserve(4));

    std::string forty(40, 'a');
    CAnsiBuffer label;
    label.Assign(forty.c_str());
    // A limit of 40 is cut to 32, the length of an ISO 9660 volume identifier, while a smaller
    // limit such as 11 is used as given.
    gfnMakeIsoVolumeLabel(&label, 40);
    EXPECT_EQ(std::string(32, 'A'), label.Get());
    label.Assign(forty.c_str());
    gfnMakeIsoVolumeLabel(&label, 11);
    EXPECT_EQ(std::string(11, 'A'), label.Get());
}

TEST(Helpers, WideLabels)
{
    std::wstring ascii(200, L'a');
    CWideBuffer label;
    label.Assign(ascii.c_str());
    gfnMakeWideVolumeLabel(&label, 500);
    EXPECT_EQ(126u, wcslen(label.Get()));
    std::wstring wide = ascii;
    // One character outside ASCII halves the cap for the whole label, from 126 characters to 63,
    // although the limit asked for is 500 both times.
    wide[5] = 0x4e2d;
    label.Assign(wide.c_str());
    EXPECT_FALSE(label.IsAscii());
    gfnMakeWideVolumeLabel(&label, 500);
    EXPECT_EQ(63u, wcslen(label.Get()));
    label.Assign(L"");
    gfnMakeWideVolumeLabel(&label, 10);
    EXPECT_STREQ(L"_", label.Get());
    label.AssignAnsi("abc");
    gfnMakeWideVolumeLabel(&label, 2);
    EXPECT_STREQ(L"ab", label.Get());
}

TEST(Helpers, Formatting)
{
    struct {
        unsigned long long value;
        const char* text;
    } cases[] = {{1234567, "1,234,567"}, {999, "999"}, {0, "0"}, {1000, "1,000"},
                 {18446744073709551615ull, "18,446,744,073,709,551,615"}};
    for (auto& c : cases) {
        // The helper takes the value as two 32-bit halves. The largest value needs 20 digits and 6
        // commas, 26 characters with the terminator still to come, which fits the 32 of the text
        // buffer.
        DWORD low = (DWORD)c.value, high = (DWORD)(c.value >> 32);
        char text[32];
        gfnFormatThousands(&low, &high, text);
        EXPECT_STREQ(c.text, text);
    }

    SYSTEMTIME date = {};
    date.wYear = 2005;
    date.wMonth = 12;
    date.wDay = 16;
    char name[32], first[32];
    gfnMakeDatedNameFor(date, first);
    // The call above made the first name and these 99 make the second to the hundredth. The date
    // is fixed, so the names differ by their counter only, and equality shows that it has come
    // round.
    for (int i = 1; i < 100; ++i)
        gfnMakeDatedNameFor(date, name);
    EXPECT_STREQ(first, name) << "the 100th name uses the first counter again";
    EXPECT_EQ(0, strncmp(name, "051216_", 7));

    // Halves are rounded up: 101 * 1.5 is 151.5 and gives 152, 51 * 1.5 is 76.5 and gives 77. The
    // factors 1 and 0 both leave the rectangle alone, so a zero scale cannot collapse it.
    RECT rc = {0, 0, 101, 51};
    gfnScaleRect(&rc, 1.5f);
    EXPECT_EQ(152, rc.right);
    EXPECT_EQ(77, rc.bottom);
    gfnScaleRect(&rc, 1.0f);
    gfnScaleRect(&rc, 0.0f);
    EXPECT_EQ(152, rc.right);
}

TEST(Helpers, MaxFileSizeByFileSystem)
{
    // The size is a 64-bit number with the low half first. FAT and FAT16 stop at 0x80000000, which
    // is 2 GB, FAT32 at high 1 and low 0, which is 4 GB, and all bits set stands for no limit.
    // Names match in either case, as "fat" shows.
    struct {
        const char* fs;
        DWORD low, high;
    } cases[] = {{"NTFS", 0xFFFFFFFF, 0xFFFFFFFF}, {"fat", 0x80000000, 0}, {"FAT16", 0x80000000, 0},
                 {"FAT32", 0, 1}, {"UDF", 0xFFFFFFFF, 0xFFFFFFFF}};
    for (auto& c : cases) {
        DWORD size[2];
        gfnMaxFileSizeOfFileSystem(c.fs, size);
        EXPECT_EQ(c.low, size[0]) << c.fs;
        EXPECT_EQ(c.high, size[1]) << c.fs;
    }
    // Both halves start at 1, so the all-ones value below can only have been written by the call.
    DWORD size[2] = {1, 1};
    gfnGetMaxFileSize("", size);
    EXPECT_EQ(0xFFFFFFFFu, size[0]);
}

TEST(Helpers, FilesAndFolders)
{
    testkit::TempDir dir;
    std::string file = dir.writeFile("a.mp3", "x");
    std::string sub = dir.makeDir("sub");
    EXPECT_TRUE(gfnFileExists(file.c_str()));
    EXPECT_FALSE(gfnFileExists(sub.c_str()));
    // With a second attribute set, comparing the attributes for equality with
    // FILE_ATTRIBUTE_DIRECTORY would take the folder for a file; the directory bit has to be
    // tested by itself.
    SetFileAttributesA(sub.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(gfnFileExists(sub.c_str())) << "a read-only folder is still a folder";
    // Windows refuses to remove a read-only folder, so the attribute is taken off again.
    SetFileAttributesA(sub.c_str(), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(gfnIsMp3File(file.c_str()));
    EXPECT_FALSE(gfnIsMp3File(sub.c_str()));
    EXPECT_TRUE(gfnHasTrailingBackslash("C:\\x\\"));
    EXPECT_FALSE(gfnHasTrailingBackslash("C:\\x"));
    BOOL isFolder = FALSE;
    DWORD size[2] = {};
    EXPECT_TRUE(gfnGetFileTypeAndSize(file.c_str(), &isFolder, size));
    EXPECT_FALSE(isFolder);
    EXPECT_EQ(1u, size[0]);
    EXPECT_FALSE(gfnGetFileTypeAndSize(dir.file("none").c_str(), &isFolder, size));

    // The probe never touches an existing file of the probe's name.
    std::string user = dir.writeFile("_KVSXX.iso", "user data");
    // The probe's first name is already taken here. The check must still succeed, leave that
    // file's content alone, and not leave a numbered probe file behind.
    EXPECT_TRUE(gfnIsFolderWritable(dir.path().c_str()));
    EXPECT_EQ("user data", testkit::readFile(user));
    EXPECT_FALSE(testkit::fileExists(dir.file("_KVSXX1.iso")));
    EXPECT_FALSE(gfnIsFolderWritable(""));
    EXPECT_FALSE(gfnIsFolderWritable(nullptr));
}

TEST(Helpers, DeleteFolderTree)
{
    testkit::TempDir dir;
    dir.writeFile("tree\\a.txt", "a");
    std::string ro = dir.writeFile("tree\\x\\y\\b.txt", "b");
    // DeleteFile fails on a read-only file, so the tree can only go if the helper deals with the
    // attribute, here two folders down.
    SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string keep = dir.writeFile("keep.txt", "k");
    EXPECT_TRUE(gfnDeleteFolderTree(dir.file("tree").c_str()));
    EXPECT_FALSE(testkit::dirExists(dir.file("tree")));
    EXPECT_TRUE(testkit::fileExists(keep));
    // Each of these names a whole drive or share, or no folder at all, and must be refused. The
    // last one shows that a doubled backslash does not hide a root.
    for (const char* root : {"", "C:", "C:\\", "\\\\server\\share\\", "Z:\\\\"})
        EXPECT_FALSE(gfnDeleteFolderTree(root)) << root;
    EXPECT_FALSE(gfnDeleteFolderTree(nullptr));
    EXPECT_FALSE(gfnDeleteFolderTree(keep.c_str())) << "a file is no folder";
}

TEST(Helpers, CreateDirMakesMissingFoldersOrSaysItCannot)
{
    testkit::TempDir dir;
    // Three missing levels are made in one call, and the trailing backslash does not count as a
    // further, nameless folder.
    EXPECT_TRUE(ufdCreateDir(dir.file("a\\b\\c\\").c_str()));
    EXPECT_TRUE(testkit::dirExists(dir.file("a\\b\\c")));
    EXPECT_TRUE(ufdCreateDir(dir.path().c_str())) << "a folder that exists";
    // A plain file stands where a parent folder would be needed, so a path below it must fail as
    // well.
    const std::string file = dir.writeFile("file", "x");
    // Q: is no drive of the prefix: its root cannot be made, nor anything below.
    for (const std::string& path : {std::string("Q:\\"), std::string("Q:\\x"), std::string("Q:\\a\\b\\"),
                                    std::string("Q:x"), file + "\\below"})
        EXPECT_FALSE(ufdCreateDir(path.c_str())) << path;
}

TEST(Helpers, WorkingFolder)
{
    pyrelle_test::AppFixture fx;
    // The preference is a global object, so its value is kept here and put back at the end for the
    // tests that follow.
    CString saved = thePreferenceConfig.m_strWorkingFolder;
    thePreferenceConfig.m_strWorkingFolder = "C:\\work";
    CString folder;
    EXPECT_TRUE(gfnGetWorkingFolder(&folder));
    EXPECT_STREQ("C:\\work\\Ignita\\", folder);
    thePreferenceConfig.m_strWorkingFolder = "";
    gfnGetWorkingFolder(&folder);
    std::string text = (const char*)folder;
    // Without a configured folder the helper falls back to one of its own. Only the tail of that
    // path is compared, because its front depends on the machine and the user.
    EXPECT_NE(std::string::npos, text.find("\\Ignita\\3.5\\Ignita\\")) << text;
    thePreferenceConfig.m_strWorkingFolder = saved;
}

TEST(Helpers, ErrorInfo)
{
    // Rows with no text return the id less 19000 and keep the id as the code: 40001 returns 21001.
    // The rows for 30001 return the id itself and keep 20001. The library's text is added after a
    // blank line only if it is asked for and its code is neither 0 nor 5200, so 77 adds it.
    struct {
        int id;
        BOOL withLibrary;
        int libraryCode;
        int result;
        int code;
        const char* text;
    } cases[] = {
        {30000, FALSE, 0, 11000, 30000, ""},
        {40001, FALSE, 0, 21001, 40001, ""},
        {61252, FALSE, 0, 61252 - 19000, 61252, ""},
        {30001, FALSE, 0, 30001, 20001, "The disc cannot be written."},
        {30001, TRUE, 5200, 30001, 20001, "The disc cannot be written."},
        {30001, TRUE, 0, 30001, 20001, "The disc cannot be written."},
        {30001, TRUE, 77, 30001, 20001, "The disc cannot be written.\r\n\r\nlibrary says"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The library's error must be on record before ktrSetError runs, since that call decides
        // whether to append it.
        c32SetDLLErrInfo("library says", c.libraryCode, 0, 0, 0, 0);
        // The fourth argument carries two numbers in one: 1234 is read back as 12 and 34, the
        // hundreds and the rest. The 5 comes back unchanged as the detail.
        EXPECT_EQ(c.result, ktrSetError(GetModuleHandleA(nullptr), c.id, 5, 1234, c.withLibrary));
        char text[1024];
        EXPECT_EQ(c.code, c32GetDLLErrorInfo(text, sizeof(text)));
        EXPECT_STREQ(c.text, text);
        int detail, major, minor;
        c32GetDLLErrDetails(&detail, &major, &minor);
        EXPECT_EQ(5, detail);
        EXPECT_EQ(12, major);
        EXPECT_EQ(34, minor);
    }
}

TEST(Helpers, MultipleSelectionPaths)
{
    CStringList paths;
    // The input is a folder followed by file names, each ended by a null, and an empty string
    // closes the list. The literal writes one of the two closing nulls and the compiler adds the
    // other.
    gfnSplitMultiSelect("C:\\music\0a.mp3\0b.wav\0", &paths);
    ASSERT_EQ(2, (int)paths.GetCount());
    EXPECT_STREQ("C:\\music\\a.mp3", paths.GetHead());
    EXPECT_STREQ("C:\\music\\b.wav", paths.GetTail());
    // A file in a drive's root comes back as "C:\\name" and is mended.
    gfnSplitMultiSelect("C:\\\0a.mp3\0b.mp3\0", &paths);
    EXPECT_STREQ("C:\\a.mp3", paths.GetHead());
    // A single selection is one full path with no separate folder. The count of 1 also shows that
    // the list is emptied first, as the call before left two paths in it.
    gfnSplitMultiSelect("C:\\\\one.mp3\0", &paths);
    ASSERT_EQ(1, (int)paths.GetCount());
    EXPECT_STREQ("C:\\one.mp3", paths.GetHead());
    gfnSplitMultiSelect("", &paths);
    EXPECT_TRUE(paths.IsEmpty());
}
