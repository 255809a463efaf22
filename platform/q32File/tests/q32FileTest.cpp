// q32File: format ids read from files' first bytes (a renamed file keeps its
// kind), ids by kind name, and the existence test.
#include "q32File.h"

#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The sample folder comes from this environment variable, so it must be set for the tests that
// read fixtures.
std::string fixture(const char* name)
{
    return testkit::windowsPathFromEnv("Q32FILE_FIXTURES") + "\\" + name;
}

TEST(q32File, KindNamesGiveTheirFormatIds)
{
    struct Case {
        const char* kind;
        DWORD id;
    } cases[] = {{"GIF", Q32FILE_GIF}, {"gif", Q32FILE_GIF}, {"TIF", Q32FILE_TIF}, {"TIFF", Q32FILE_TIF},
                 {"JPG", Q32FILE_JPG}, {"jpeg", Q32FILE_JPG}, {"PNG", Q32FILE_PNG}, {"BMP", Q32FILE_BMP},
                 {"MPG", Q32FILE_UNKNOWN}, {"", Q32FILE_UNKNOWN}, {nullptr, Q32FILE_UNKNOWN}};
    for (const Case& c : cases)
        EXPECT_EQ(q32FileFormatId(c.kind), c.id) << (c.kind ? c.kind : "(null)");
    // Holds two ids apart, which the table above could not show if both constants had the same
    // value.
    EXPECT_NE(q32FileFormatId("GIF"), q32FileFormatId("TIF"));
}

TEST(q32File, TheFirstWordOfTheFileDataIsTheFormatReadFromTheContent)
{
    // The last row is the telling one: its extension says JPG but GIF is expected, so a lookup by
    // file name would fail here.
    struct Case {
        const char* file;
        const char* kind;
    } cases[] = {{"picture.gif", "GIF"}, {"picture.tif", "TIF"}, {"picture.jpg", "JPG"},
                 {"picture.png", "PNG"}, {"picture.bmp", "BMP"}, {"gif-named.jpg", "GIF"}};
    for (const Case& c : cases) {
        const std::string path = fixture(c.file);
        Q32FILEDATA data;
        // ASSERT ends the test on a failure, so the comparisons below run only on data that was
        // filled.
        ASSERT_TRUE(q32FileGetData(path.c_str(), &data)) << path;
        DWORD first;
        // Copies the first four bytes instead of reading dwFormat, so moving that member away from
        // offset 0 makes the test fail.
        memcpy(&first, &data, sizeof first);
        EXPECT_EQ(first, q32FileFormatId(c.kind)) << c.file;
        EXPECT_EQ(data.nFileSizeLow, testkit::readFile(path).size()) << c.file;
        EXPECT_EQ(data.nFileSizeHigh, 0u);
    }
    // Unrecognised content is no failure: the call returns TRUE and just the format is unknown.
    Q32FILEDATA text;
    ASSERT_TRUE(q32FileGetData(fixture("notes.txt").c_str(), &text));
    EXPECT_EQ(text.dwFormat, DWORD(Q32FILE_UNKNOWN));
}

TEST(q32File, OnlyReadableRegularFilesExist)
{
    testkit::TempDir dir;
    const std::string file = dir.writeFile("a.gif", "GIF89a and more");
    // The folder gets a .gif ending so that its refusal has to come from being a folder, not from
    // its name.
    const std::string folder = dir.makeDir("folder.gif");
    EXPECT_TRUE(q32FileExists(file.c_str()));
    EXPECT_TRUE(q32FileExists(fixture("picture.tif").c_str()));
    Q32FILEDATA data;
    struct Case {
        const char* what;
        std::string path;
    } denied[] = {{"missing", dir.file("missing.gif")},
                  {"folder", folder},
                  {"empty path", ""},
                  {"missing folder", dir.file("none\\a.gif")}};
    for (const Case& c : denied) {
        EXPECT_FALSE(q32FileExists(c.path.c_str())) << c.what;
        // The pattern makes dwFormat 0x5A5A5A5A beforehand, so a 0 afterwards shows that the
        // failing call cleared it.
        memset(&data, 0x5A, sizeof data);
        EXPECT_FALSE(q32FileGetData(c.path.c_str(), &data)) << c.what;
        EXPECT_EQ(data.dwFormat, 0u) << c.what;
    }
    EXPECT_FALSE(q32FileExists(nullptr));
    // A file another holds without sharing cannot be read.
    HANDLE locked = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without the exclusive handle the next expectation would prove nothing, hence the ASSERT.
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(q32FileExists(file.c_str()));
    CloseHandle(locked);
    // Success after the close shows that the open handle caused the refusal, not the file itself.
    EXPECT_TRUE(q32FileExists(file.c_str()));
}

}  // namespace
