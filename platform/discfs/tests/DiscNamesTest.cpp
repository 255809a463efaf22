// Names from a disc: which ones a folder on the hard disk can hold as they
// are, the replacements of the others, and the check that a path lies
// inside its folder.
#include <discfs/DiscNames.h>

#include <gtest/gtest.h>

using namespace discfs;

// Runs SafeName, IsSafeName and PathIsInside over fixed names and paths. The table pairs each name
// with its expected replacement, and equal columns mark a name that must pass unchanged. The path
// checks compare one folder with paths below it, beside it and leading out of it.
TEST(DiscNames, UnusableNamesGetSafeReplacements)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* safe;
    } cases[] = {
        {L"report.exe", L"report.exe"},
        {L"..\\..\\..\\report.exe", L".._.._.._report.exe"},
        {L"a/b.txt", L"a_b.txt"},
        {L".", L"_"},
        {L"..", L"._"},
        {L"name.", L"name_"},
        {L"name ", L"name_"},
        {L"C:evil.txt", L"C_evil.txt"},
        {L"file:stream", L"file_stream"},
        {L"tab\tname", L"tab_name"},
        {L"what?*<>|\"", L"what______"},
        {L"COM1", L"_COM1"},
        {L"com9.txt", L"_com9.txt"},
        {L"AUX.EXE", L"_AUX.EXE"},
        {L"NUL", L"_NUL"},
        {L"nul .txt", L"_nul .txt"},
        {L"lpt\x00B9", L"_lpt\x00B9"},
        {L"CONOUT$", L"_CONOUT$"},
        {L"CONSOLE", L"CONSOLE"},
        {L"COM10", L"COM10"},
        {L" leading blank", L" leading blank"},
        {L"\x65E5\x672C.bin", L"\x65E5\x672C.bin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::wstring(c.safe), SafeName(c.name)) << c.name;
        // IsSafeName must accept a name exactly when its replacement is the name itself.
        EXPECT_EQ(std::wstring(c.name) == c.safe, IsSafeName(c.name)) << c.name;
        // A replacement has to pass the check in its own right.
        EXPECT_TRUE(IsSafeName(SafeName(c.name))) << c.name;
    }
    EXPECT_FALSE(IsSafeName(L""));
    std::wstring tooLong(300, L'x');
    EXPECT_FALSE(IsSafeName(tooLong));
    // An overlong name is cut to exactly the limit, and a name of that length is still accepted.
    EXPECT_EQ(kMaxNameChars, SafeName(tooLong).size());
    EXPECT_TRUE(IsSafeName(std::wstring(kMaxNameChars, L'x')));
}

TEST(DiscNames, APathIsInsideItsFolderOnlyBelowIt)
{
    const std::wstring folder = L"C:\\target\\dir";
    EXPECT_TRUE(PathIsInside(folder, L"C:\\target\\dir\\a.txt"));
    // Neither a trailing backslash on the folder nor a difference in case matters.
    EXPECT_TRUE(PathIsInside(folder + L"\\", L"c:\\TARGET\\dir\\sub\\a.txt"));
    EXPECT_FALSE(PathIsInside(folder, L"C:\\target\\dir"));
    // The dots must be resolved before comparing, since the text does begin with the folder.
    EXPECT_FALSE(PathIsInside(folder, L"C:\\target\\dir\\..\\..\\report.exe"));
    // A shared prefix is not enough; the match must end at a separator.
    EXPECT_FALSE(PathIsInside(folder, L"C:\\target\\dirx\\a.txt"));
    EXPECT_FALSE(PathIsInside(folder, L"D:\\other.txt"));
    // Device names are refused even below the folder, with or without an extension.
    EXPECT_FALSE(PathIsInside(folder, L"C:\\target\\dir\\NUL"));
    EXPECT_FALSE(PathIsInside(folder, L"C:\\target\\dir\\COM1.txt"));
}
