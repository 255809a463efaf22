/*
 * Checks how layout names become the names stored on disc. IsoName, JolietName and UdfName map one
 * name at a time to the characters and lengths of their format, which can make different names
 * equal; UniqueNames then tells them apart within a folder. IsoIdentLess gives the order directory
 * records need.
 */
#include <discfs/NameMapper.h>

#include <gtest/gtest.h>

#include <set>

using namespace discfs;

TEST(NameMapper, IsoNamesKeepToDCharactersAndLevelLengths)
{
    // Level 2 applies where none is given. The last dot of a file name splits off its extension
    // and earlier ones turn into "_"; a folder has no extension, so all its dots do. A file
    // without one keeps a bare dot at the end. The long file name is cut to 22 + 1 + 8 = 31
    // characters.
    const struct { const wchar_t* in; bool folder; const wchar_t* out; int level = 2; } cases[] = {
        {L"readme.txt", false, L"README.TXT"},
        {L"Long file name.html", false, L"LONG_FIL.HTM", 1},
        {L"Long folder name", true, L"LONG_FOL", 1},
        {L"noext", false, L"NOEXT.", 1},
        {L"no_extension", false, L"NO_EXTENSION."},
        {L"a b+c.tar.gz", false, L"A_B_C_TAR.GZ"},
        {L"my.folder", true, L"MY_FOLDER"},
        {L"\x00DCml\x00E4ut.txt", false, L"_ML_UT.TXT"},
        {L".hidden", false, L".HIDDEN"},
        {L"", true, L"_"},
        {L"0123456789012345678901234567890123456789.document", false,
         L"0123456789012345678901.DOCUMENT"},
        {L"0123456789012345678901234567890123456789", true, L"0123456789012345678901234567890"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, IsoName(c.in, c.folder, c.level)) << c.in;
}

TEST(NameMapper, JolietAndUdfReplaceForbiddenCharactersAndKeepExtensions)
{
    EXPECT_EQ(L"what___.txt", JolietName(L"what?*:.txt"));
    EXPECT_EQ(L"a_b", JolietName(L"a;b"));
    std::wstring longName = std::wstring(80, L'x') + L".txt";
    std::wstring j = JolietName(longName);
    // 84 characters shrink to 60 from the stem plus the four of ".txt".
    EXPECT_EQ(64u, j.size());
    EXPECT_EQ(L".txt", j.substr(60));
    // A character outside the basic plane is never cut in half.
    std::wstring pairs;
    for (int i = 0; i < 40; ++i) pairs += L"\xD83D\xDE00";
    std::wstring cut = JolietName(L"x" + pairs);
    // After "x", a cut at 64 would fall inside the 32nd pair, so only 31 pairs stay: 1 + 62 = 63.
    EXPECT_EQ(63u, cut.size());
    EXPECT_TRUE(cut.back() == 0xDE00);
    EXPECT_EQ(L"a_b", UdfName(L"a/b"));
    // A UDF name has room for 254 bytes behind its leading type byte: 254 characters of one byte,
    // or 127 of two.
    EXPECT_EQ(254u, UdfName(std::wstring(300, L'y')).size());
    EXPECT_EQ(127u, UdfName(std::wstring(300, L'\x65E5')).size());
    EXPECT_EQ(longName, UdfName(longName));
}

TEST(NameMapper, UniqueNamesNeverRepeatWithinAFolder)
{
    UniqueNames names(31, true);
    EXPECT_EQ(L"FILE_1.TXT", names.make(L"FILE_1.TXT"));
    EXPECT_EQ(L"FILE_1~1.TXT", names.make(L"FILE_1.TXT"));
    EXPECT_EQ(L"FILE_1~2.TXT", names.make(L"FILE_1.TXT"));
    // A literal name that equals an earlier mangled one is mangled itself.
    EXPECT_EQ(L"FILE_1~1~1.TXT", names.make(L"FILE_1~1.TXT"));
    // Level 1 keeps mangled names 8.3.
    UniqueNames dos(31, true, 8);
    EXPECT_EQ(L"LONG_FIL.HTM", dos.make(L"LONG_FIL.HTM"));
    // The eight places include the "~1", so two letters of the stem give way.
    EXPECT_EQ(L"LONG_F~1.HTM", dos.make(L"LONG_FIL.HTM"));
    EXPECT_EQ(L"NOEXT.", dos.make(L"NOEXT."));
    EXPECT_EQ(L"NOEXT~1.", dos.make(L"NOEXT."));
    // Thousands of clashing names stay distinct and within 8.3.
    std::set<std::wstring> seen;
    // The stem has to shrink as the number grows: "~10" leaves room for all of CLASH, "~100" for
    // only four of its letters. The limit of 12 is 8 + 1 + 3.
    for (int i = 0; i < 3000; ++i) {
        std::wstring m = dos.make(L"CLASH.TXT");
        EXPECT_LE(m.size(), 12u);
        EXPECT_TRUE(seen.insert(m).second) << m;
    }
    // Case does not make a name different.
    UniqueNames joliet(64, true);
    EXPECT_EQ(L"Name.txt", joliet.make(L"Name.txt"));
    EXPECT_EQ(L"NAME~1.TXT", joliet.make(L"NAME.TXT"));
    // Mangled names stay within the limit.
    UniqueNames shortNames(31, true);
    // 30 characters fit, but "~1" would make 32, so at least one A must go while the extension
    // stays.
    std::wstring full = std::wstring(26, L'A') + L".TXT";
    shortNames.make(full);
    for (int i = 0; i < 20; ++i) {
        std::wstring m = shortNames.make(full);
        EXPECT_LE(m.size(), 31u);
        EXPECT_EQ(L".TXT", m.substr(m.size() - 4));
    }
}

TEST(NameMapper, IsoOrderComparesNamePartBeforeExtension)
{
    EXPECT_TRUE(IsoIdentLess(u"A.Z", u"A_.B"));
    // Compared as plain text, "." (0x2E) sorts after "!" (0x21) and the result would be the
    // opposite.
    EXPECT_TRUE(IsoIdentLess(u"A.X", u"A!B"));   // blank padding: "A " before "A!"
    EXPECT_TRUE(IsoIdentLess(u"AB", u"ABC"));
    // Equal names must give false, as sorting needs a strict order.
    EXPECT_FALSE(IsoIdentLess(u"ABC", u"ABC"));
}
