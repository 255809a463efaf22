// The work set's file and path helpers.
#include <FileHelpers.h>
#include <gtest/gtest.h>
#include <testkit/TempDir.h>

#include <regex>

#include "PluginTestEnv.h"

namespace {

// One row of the table. The result is held by value, so it outlives the temporary that a helper
// returns while the table is being built.
struct PathCase {
    const char* what;
    CString result;
    const char* expected;
};

TEST(FileHelpers, PathFunctionsAsOneTable) {
    const CString folder250(std::string(250, 'f').c_str());
    // The whole path would have 250 + 1 + 10 + 4 = 265 characters. With 259 as the limit, the name
    // keeps 259 - 250 - 1 - 4 = 4 of its ten characters, and the extension stays whole.
    const CString cut = JoinPath(folder250, "0123456789", "mpg");
    // The helpers run while this array is initialized. Mid(251) skips the 250 letters and the
    // backslash, leaving the cut name. An empty extension still adds its dot, whereas leaving the
    // argument out adds nothing.
    const PathCase cases[] = {
        {"join adds the backslash", JoinPath("C:\\work", "clip", "mpg"), "C:\\work\\clip.mpg"},
        {"join keeps a backslash", JoinPath("C:\\work\\", "clip"), "C:\\work\\clip"},
        {"join with an empty extension", JoinPath("C:\\work", "clip", ""), "C:\\work\\clip."},
        {"join cuts a long name to fit 259", cut.Mid(251), "0123.mpg"},
        {"join folder", JoinFolder("C:\\work", "Media"), "C:\\work\\Media"},
        {"name after a backslash", GetFileName("C:\\a\\photo.jpg"), "photo.jpg"},
        {"name after a slash", GetFileName("C:\\a/b/photo.jpg"), "photo.jpg"},
        {"name after a colon", GetFileName("C:photo.jpg"), "photo.jpg"},
        {"title", GetFileTitle("C:\\a\\photo.2024.jpg"), "photo.2024"},
        {"title of a dot file", GetFileTitle(".profile"), ".profile"},
        {"extension of a.b.c", GetFileExtension("a.b.c"), "c"},
        {"extension of .profile", GetFileExtension(".profile"), ""},
        {"extension without a dot", GetFileExtension("C:\\a.d\\README"), ""},
        {"folder with backslash", GetFolderOf("C:\\a\\b\\photo.jpg", FALSE), "C:\\a\\b\\"},
        {"folder stripped", GetFolderOf("C:\\a\\b\\photo.jpg", TRUE), "C:\\a\\b"},
    };
    // EXPECT rather than ASSERT lets the rows after a failed one run too, and the label tells
    // which row failed.
    for (const PathCase& c : cases) EXPECT_STREQ(c.result, c.expected) << c.what;
    EXPECT_EQ(cut.GetLength(), 255 + 4) << "the cut path has 259 characters";
    // The name alone is limited as well: 300 characters come back as 255.
    EXPECT_EQ(GetFileName(("C:\\" + std::string(300, 'n')).c_str()).GetLength(), 255);
}

TEST(FileHelpers, CopyIntoFolderNumbersAClashingName) {
    testkit::TempDir dir;
    std::string source = dir.writeFile("src\\photo.jpg", "new");
    dir.writeFile("archive\\photo.jpg", "first");
    // With photo.jpg and photo2.jpg both taken, the next free name is photo3.jpg. The number
    // starts at 2 and follows the title without a separator.
    dir.writeFile("archive\\photo2.jpg", "second");
    ASSERT_TRUE(CopyIntoFolder(dir.file("archive").c_str(), source.c_str(), TRUE));
    EXPECT_EQ(testkit::readFile(dir.file("archive\\photo3.jpg")), "new");
    EXPECT_EQ(testkit::readFile(dir.file("archive\\photo.jpg")), "first");

    // Without renaming the file is replaced; a new name wins over both.
    ASSERT_TRUE(CopyIntoFolder(dir.file("archive").c_str(), source.c_str(), FALSE));
    EXPECT_EQ(testkit::readFile(dir.file("archive\\photo.jpg")), "new");
    ASSERT_TRUE(CopyIntoFolder(dir.file("archive").c_str(), source.c_str(), TRUE, "renamed.jpg"));
    EXPECT_EQ(testkit::readFile(dir.file("archive\\renamed.jpg")), "new");
    // A missing source gives FALSE, even though renaming is allowed and the target folder exists.
    EXPECT_FALSE(CopyIntoFolder(dir.file("archive").c_str(), dir.file("src\\missing.jpg").c_str(), TRUE));
}

TEST(FileHelpers, NewTempNameFollowsItsPatternAndFallsBack) {
    testkit::TempDir dir;
    // The names are "snv", five lowercase hex digits and the extension. regex_match must cover the
    // whole name, so extra characters before or after it fail.
    const std::regex pattern(R"(snv[0-9a-f]{5}\.(mpa|tmp))");
    CString name = NewTempName("mpa", dir.path().c_str());
    EXPECT_STREQ(GetFolderOf(name, TRUE), dir.path().c_str());
    EXPECT_TRUE(std::regex_match((LPCSTR)GetFileName(name), pattern)) << (LPCSTR)name;
    EXPECT_FALSE(FileExists(name)) << "nothing is made";
    // A null extension is accepted and must still give a name of this pattern.
    EXPECT_TRUE(std::regex_match((LPCSTR)GetFileName(NewTempName(nullptr, dir.path().c_str())), pattern));

    // GetTempPathA returns its folder with a closing backslash, which is why the comparison below
    // asks GetFolderOf to keep the backslash.
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    CString fallback = NewTempName("mpa", dir.file("missing").c_str());
    EXPECT_STREQ(GetFolderOf(fallback, FALSE), szTemp) << "a missing folder gives the system's";
    EXPECT_TRUE(std::regex_match((LPCSTR)GetFileName(fallback), pattern));
}

TEST(FileHelpers, CreateTempFolderMakesANewFolderEachTime) {
    testkit::TempDir dir;
    CString first, second;
    ASSERT_TRUE(CreateTempFolder(dir.path().c_str(), first));
    // The same parent is passed twice while the first folder still exists, so the second call has
    // to find another name.
    ASSERT_TRUE(CreateTempFolder(dir.path().c_str(), second));
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(testkit::dirExists((LPCSTR)first));
    EXPECT_TRUE(testkit::dirExists((LPCSTR)second));
    // A folder inside a file cannot be made; the name tried comes back.
    std::string file = dir.writeFile("plain.txt", "x");
    CString failed;
    EXPECT_FALSE(CreateTempFolder(file.c_str(), failed));
    // The output is filled in on failure too: its parent is the path that was passed in, here the
    // plain file.
    EXPECT_STREQ(GetFolderOf(failed, TRUE), file.c_str());
}

TEST(FileHelpers, FileExistsGivesSizesOfFilesAndFindsFolders) {
    testkit::TempDir dir;
    std::string file = dir.writeFile("a\\five.bin", "12345");
    // Starting from 0 shows that the 5 below was written by the call. The size pointer may be left
    // out, as the later calls do.
    ULONGLONG size = 0;
    EXPECT_TRUE(FileExists(file.c_str(), &size));
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(FileExists(dir.file("a").c_str()));
    // This pattern would match five.bin in a FindFirstFile search, so the helper has to turn
    // wildcards down itself.
    EXPECT_FALSE(FileExists(dir.file("a\\*.bin").c_str())) << "a wildcard names no file";
    EXPECT_FALSE(FileExists(dir.file("a\\missing.bin").c_str()));
    EXPECT_FALSE(FileExists(""));
    // A network path from a document is looked for, never connected to.
    EXPECT_FALSE(FileExists("\\\\nohost.invalid\\share\\photo.jpg"));
}

TEST(FileHelpers, DeleteTreeRemovesNestedAndReadOnlyContent) {
    testkit::TempDir dir;
    dir.writeFile("tree\\a.txt", "a");
    dir.writeFile("tree\\sub\\b.txt", "b");
    // This file lies three folders deep and is made read-only. Windows refuses to delete a file
    // with that attribute, so DeleteTree must clear it on the way down.
    std::string readOnly = dir.writeFile("tree\\sub\\deeper\\c.txt", "c");
    dir.makeDir("tree\\empty");
    ::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    // The result counts files, not folders: a.txt, b.txt and c.txt make 3, while tree, sub, deeper
    // and empty add nothing.
    EXPECT_EQ(DeleteTree(dir.file("tree").c_str()), 3);
    EXPECT_FALSE(FileExists(dir.file("tree").c_str()));

    std::string single = dir.writeFile("ro.txt", "x");
    ::SetFileAttributesA(single.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteFileForce(single.c_str(), TRUE));
    EXPECT_FALSE(FileExists(single.c_str()));

    ASSERT_TRUE(CreateSubfolder(dir.path().c_str(), "made"));
    dir.writeFile("made\\x.txt", "x");
    // The subfolder is named by parent and name, as when it was made, and goes together with the
    // file put into it.
    DeleteSubfolder(dir.path().c_str(), "made");
    EXPECT_FALSE(FileExists(dir.file("made").c_str()));
}

TEST(FileHelpers, AppIniIsInTheUsersApplicationDataFolder) {
    CString path;
    ASSERT_TRUE(GetAppIniPath(path));
    // Asking for the path has the side effect of making the folder. Whether the INI itself exists
    // is left open here.
    EXPECT_TRUE(FileExists(GetFolderOf(path, TRUE))) << "the folder is made";
    EXPECT_STRCASEEQ(GetFileExtension(path), "ini");
}

}  // namespace
