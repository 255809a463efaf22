// The outputs' paths and names: the DVD folder's "VIDEO_TS\", the image
// file's path, the default name and the copies.

#include <gtest/gtest.h>

#include <string>

#include "OutputPaths.h"

TEST(OutputPaths, TheDvdFolderAlwaysEndsInVideoTsAndABackslash) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"D:", "D:\\VIDEO_TS\\"},
        {"D:\\", "D:\\VIDEO_TS\\"},
        {"C:\\Discs", "C:\\Discs\\VIDEO_TS\\"},
        {"C:\\Discs\\", "C:\\Discs\\VIDEO_TS\\"},
        {"C:\\Discs\\video_ts", "C:\\Discs\\video_ts\\"},        // only the backslash
        {"C:\\Discs\\Video_TS\\", "C:\\Discs\\Video_TS\\"},      // kept as it is
        {"C:\\Discs\\MY_VIDEO_TS", "C:\\Discs\\MY_VIDEO_TS\\"},  // ends in the eight letters
        {"C:\\VIDEO_T", "C:\\VIDEO_T\\VIDEO_TS\\"},
        {"\\\\server\\share", "\\\\server\\share\\VIDEO_TS\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.stored), (LPCTSTR)OutputFolderNormalised(c.typed)) << c.typed;
        // Normalising twice changes nothing.
        EXPECT_EQ(std::string(c.stored), (LPCTSTR)OutputFolderNormalised(OutputFolderNormalised(c.typed))) << c.typed;
    }
}

TEST(OutputPaths, AFolderFitsWhileItsDvdFilesStayUnderThePathLimit) {
    EXPECT_FALSE(OutputFolderFits(""));
    EXPECT_TRUE(OutputFolderFits("D:"));
    // "VIDEO_TS\VIDEO_TS.IFO" is 21 characters: with a final backslash the
    // folder may have 238 characters, the path then being 259.
    const CString longest = CString("C:\\") + CString('a', 234) + "\\";
    ASSERT_EQ(238, longest.GetLength());
    EXPECT_TRUE(OutputFolderFits(longest));
    EXPECT_FALSE(OutputFolderFits(longest + "b"));
    // Without its backslash the same folder counts with one.
    EXPECT_TRUE(OutputFolderFits(longest.Left(237)));
}

TEST(OutputPaths, TheImageKeepsItsFolderAndTakesTheKindsFileName) {
    EXPECT_STREQ("C:\\Out\\MPEGAV.bin", OutputImagePath("C:\\Out\\DVD.iso", "MPEGAV.bin"));
    EXPECT_STREQ("C:\\Out\\DVD.iso", OutputImagePath("C:\\Out\\", "DVD.iso"));
    EXPECT_STREQ("D:\\DVD.iso", OutputImagePath("D:\\old.iso", "DVD.iso"));
    EXPECT_STREQ("D:\\old.iso", OutputImagePath("D:\\old.iso", ""));  // no name: unchanged
    EXPECT_STREQ("DVD.iso", OutputImagePath("old.iso", "DVD.iso"));
}

TEST(OutputPaths, TheDefaultNameCarriesTheKindAndTheMinute) {
    SYSTEMTIME when = {};
    when.wYear = 2005;
    when.wMonth = 12;
    when.wDay = 31;
    when.wHour = 14;
    when.wMinute = 5;
    when.wSecond = 59;
    EXPECT_STREQ("PVCD_051231_1405", OutputDefaultName(0, when));
    EXPECT_STREQ("SVCD_051231_1405", OutputDefaultName(1, when));
    EXPECT_STREQ("PDVD_051231_1405", OutputDefaultName(2, when));
    EXPECT_STREQ("PDVD_051231_1405", OutputDefaultName(7, when));  // an unknown kind counts as DVD
    when.wYear = 2026;
    when.wMonth = 1;
    when.wDay = 2;
    when.wHour = 0;
    when.wMinute = 0;
    EXPECT_STREQ("PDVD_260102_0000", OutputDefaultName(2, when));
}

TEST(OutputPaths, CopiesStayBetweenOneAndAHundred) {
    const DWORD cases[][2] = {{0, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {0xFFFFFFFF, 100}};
    for (const auto& c : cases) EXPECT_EQ(c[1], OutputCopiesClamped(c[0])) << c[0];
}
