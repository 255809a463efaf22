// The shrink road's folders and size texts.
#include "FileHelpers.h"
#include "PreferenceConfig.h"
#include "ReplikonTestSupport.h"
#include "SizeText.h"
#include "WorkFolderHelpers.h"

#include <gtest/gtest.h>

#include <string.h>

using namespace replikon_test;

namespace {

// A folder that cannot be searched also counts as 0, so the result alone does not prove that the
// folder exists.
int CountEntries(const std::string& folder)
{
    int n = 0;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (strcmp(fd.cFileName, ".") && strcmp(fd.cFileName, ".."))
            ++n;
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return n;
}

}  // namespace

TEST(SizeTexts, ThousandsAreGroupedFromTheWholePart)
{
    // The fraction is dropped, never rounded: 999.6 stays "999" and must not become "1,000". The
    // 5e12 row goes past the range of 32-bit integers.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},           {1000, "1,000"},
        {1234567, "1,234,567"}, {1000001, "1,000,001"}, {5e12, "5,000,000,000,000"},
        {999.6, "999"},     {1000.6, "1,000"},      {1999.7, "1,999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text), FormatThousands(c.value)) << c.value;
}

TEST(SizeTexts, FreeSpaceInBytesAndGigabytesOrMegabytes)
{
    AppFixture fixture;
    // Below one megabyte two decimals are shown: 307200 / 1048576 is 0.293, hence "0.29 MB". From
    // there whole megabytes suffice, 1234567 bytes being 1.18 and shown as "1 MB", and the
    // gigabyte row has two decimals again.
    struct Case {
        double bytes;
        const char* text;
    } cases[] = {
        {1234567, "1,234,567 bytes    1 MB"},
        {300 * 1024.0, "307,200 bytes    0.29 MB"},
        {1.5 * 1073741824, "1,610,612,736 bytes    1.50 GB"},
        {0, "0 bytes    0.00 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text), FormatFreeSpaceText(c.bytes)) << c.bytes;

    char text[32];
    ULONGLONG bytes = 0;
    // The text is one above the exact number of megabytes: 0 bytes gives 1, and 1048576 bytes,
    // exactly one megabyte, gives 2.
    FormatSizeMB(&bytes, text);
    EXPECT_STREQ("1 MB", text);
    bytes = 1048576;
    FormatSizeMB(&bytes, text);
    EXPECT_STREQ("2 MB", text);
}

TEST(VideoTsFolders, TheFolderHoldingVideoTsRemains)
{
    // Only a last component that is VIDEO_TS in full, in either case, is removed; "VIDEO_TSX" and
    // a deeper "Extra" stay. A trailing backslash goes in each case, even where the folder itself
    // is kept.
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\Movies\\Holiday\\video_ts\\", "C:\\Movies\\Holiday"},
        {"C:\\Movies\\Holiday\\VIDEO_TS", "C:\\Movies\\Holiday"},
        {"C:\\Movies\\Holiday\\VIDEO_TS\\Extra", "C:\\Movies\\Holiday\\VIDEO_TS\\Extra"},
        {"C:\\Movies\\Holiday\\VIDEO_TSX", "C:\\Movies\\Holiday\\VIDEO_TSX"},
        {"C:\\Movies\\Holiday\\", "C:\\Movies\\Holiday"},
        // The folder that would remain is a drive root: the road would
        // delete it, so the path stays.
        {"D:\\VIDEO_TS\\", "D:\\VIDEO_TS"},
        {"\\\\server\\share\\VIDEO_TS", "\\\\server\\share\\VIDEO_TS"},
    };
    for (const Case& c : cases) {
        // StripVideoTsFolder edits the path in place, so it gets a writable copy and the literal
        // remains for the failure message.
        char path[MAX_PATH];
        lstrcpyA(path, c.path);
        StripVideoTsFolder(path);
        EXPECT_STREQ(c.result, path) << c.path;
    }
}

TEST(SameFolder, FoundThroughAnotherPathAndNoProbeIsLeft)
{
    testkit::TempDir dir;
    std::string a = dir.makeDir("a"), b = dir.makeDir("b");
    EXPECT_TRUE(IsSameFolder(a.c_str(), (dir.path() + "\\b\\..\\a").c_str()));
    EXPECT_FALSE(IsSameFolder(a.c_str(), b.c_str()));
    EXPECT_FALSE(IsSameFolder(a.c_str(), dir.file("missing").c_str()));
    // The same folder through the drive that maps the whole file system.
    typedef char*(CDECL * PFN_UNIX_NAME)(LPCWSTR);
    auto unixName = (PFN_UNIX_NAME)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    // Only Wine's kernel32 exports this function. On Windows the pointer is null and the step is
    // skipped.
    if (unixName) {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, a.c_str(), -1, wide, MAX_PATH);
        if (char* name = unixName(wide)) {
            std::string viaRoot = "Z:" + std::string(name);
            for (char& ch : viaRoot)
                if (ch == '/')
                    ch = '\\';
            // The name was allocated on the process heap and belongs to the caller; viaRoot
            // already has its own copy.
            HeapFree(GetProcessHeap(), 0, name);
            EXPECT_TRUE(IsSameFolder(viaRoot.c_str(), a.c_str())) << viaRoot;
        }
    }
    // Whatever the comparisons did to tell the folders apart, nothing may be left in either one.
    EXPECT_EQ(0, CountEntries(a));
    EXPECT_EQ(0, CountEntries(b));
}

TEST(FolderTrees, DeletedWithFoldersOfAnyAttributesButReadOnlyFilesStay)
{
    testkit::TempDir dir;
    std::string tree = dir.makeDir("tree");
    dir.writeFile("tree\\a.vob", "x");
    dir.writeFile("tree\\hidden\\b.ifo", "x");
    std::string hidden = dir.file("tree\\hidden");
    // Windows refuses to remove a read-only folder, so the deletion has to cope with that
    // attribute. The path passed next also ends in a backslash, unlike the one for tree2.
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    DeleteFolderTree((tree + "\\").c_str());
    EXPECT_FALSE(testkit::dirExists(tree));

    std::string kept = dir.writeFile("tree2\\keep\\mine.txt", "mine");
    dir.writeFile("tree2\\gone.txt", "x");
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY);
    // The read-only file keeps itself and the folders above it, but its presence must not stop the
    // deletion of gone.txt beside them.
    DeleteFolderTree(dir.file("tree2").c_str());
    EXPECT_EQ("mine", testkit::readFile(kept));
    EXPECT_FALSE(testkit::fileExists(dir.file("tree2\\gone.txt")));
    // DeleteFile refuses read-only files; with normal attributes mine.txt can be removed along
    // with the rest.
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WorkFolder, ThePreferenceWhenWritableElseTheTempFolder)
{
    testkit::TempDir dir;
    char saved[MAX_PATH];
    // The preference is global to the process, so it is saved here and put back at the end for the
    // tests that follow.
    lstrcpyA(saved, thePreferenceConfig.m_szWorkFolder);
    char buffer[MAX_PATH];

    lstrcpyA(thePreferenceConfig.m_szWorkFolder, dir.path().c_str());
    GetTempWorkFolder(MAX_PATH, buffer);
    EXPECT_EQ(dir.path() + "\\", buffer);
    EXPECT_TRUE(CheckFreeSpace(dir.path().c_str(), 1));
    // 1e18 bytes is far more than a disk offers, so this must fail on an ordinary machine.
    EXPECT_FALSE(CheckFreeSpace(dir.path().c_str(), 1e18));

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, dir.file("missing").c_str());
    // The preferred folder does not exist, so the system's temporary path is used, which already
    // ends in a backslash.
    GetTempWorkFolder(MAX_PATH, buffer);
    EXPECT_STREQ(temp, buffer);
    EXPECT_FALSE(CheckFreeSpace(dir.file("missing").c_str(), 1));

    // The size counts the terminating null: 8 bytes leave 7 characters. The path is cut, but its
    // last character, at index 6, must still be a backslash so that a file name can be appended.
    char small[8];
    GetTempWorkFolder(sizeof(small), small);
    EXPECT_EQ(7u, strlen(small));
    EXPECT_EQ('\\', small[6]);
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, saved);
}
