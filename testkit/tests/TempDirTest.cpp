/*
 * Checks that a TempDir creates nested content, gets a folder of its own and deletes everything
 * when it goes out of scope, using the testkit file helpers to look at the disk.
 */
#include "testkit/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

using testkit::TempDir;

TEST(TempDir, HoldsNestedFilesAndRemovesThemAtTheEnd) {
    std::string root;
    {
        TempDir dir;
        root = dir.path();
        ASSERT_TRUE(testkit::dirExists(root));
        // The explicit length keeps the zero byte, which shows that reading and writing are
        // binary.
        std::string f = dir.writeFile("a/b/c.txt", std::string("x\0y", 3));
        EXPECT_EQ(f, root + "\\a\\b\\c.txt");
        EXPECT_EQ(testkit::readFile(f), std::string("x\0y", 3));
        dir.makeDir("empty\\inner");
        EXPECT_TRUE(testkit::dirExists(dir.file("empty/inner")));
    }
    EXPECT_FALSE(testkit::dirExists(root));
}

TEST(TempDir, EachObjectHasItsOwnFolder) {
    TempDir a, b;
    EXPECT_NE(a.path(), b.path());
}

TEST(TempDir, RemovesReadOnlyFiles) {
    TempDir dir;
    std::string f = dir.writeFile("ro.txt", "data");
    // Windows refuses to delete a file with this attribute, so removeTree has to deal with it.
    SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(testkit::removeTree(dir.path()));
    EXPECT_FALSE(testkit::fileExists(f));
}

TEST(TempDir, ReadingAMissingFileGivesNothing) {
    TempDir dir;
    EXPECT_EQ(testkit::readFile(dir.file("none.bin")), "");
    EXPECT_FALSE(testkit::fileExists(dir.file("none.bin")));
}
