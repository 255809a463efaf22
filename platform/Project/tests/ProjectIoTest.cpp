// The host's current timeline document as the libraries ask for it.

#include <gtest/gtest.h>

#include <string>

#include "ProjectIo/ProjectIo.h"
#include "testkit/TempDir.h"

namespace {

// Takes the library's process-wide current document from none to set and back to none, asking
// every query along the way. The addresses of two ints stand for documents, because the library
// compares the pointer and does not read through it.
TEST(ProjectIo, TheCurrentDocumentAndItsFile) {
    testkit::TempDir dir;
    const std::string file = dir.writeFile("Timeline.dwz", "x");
    int document = 0, other = 0;
    char name[MAX_PATH];
    EXPECT_EQ(nullptr, gfnGetHerDocPointer());
    EXPECT_FALSE(txProjectGetCurrentFileName(nullptr, name, MAX_PATH));

    txProjectSetCurrent(&document, file.c_str());
    EXPECT_EQ(&document, gfnGetHerDocPointer());
    EXPECT_TRUE(txProjectCurrentTmDoc(&document));
    EXPECT_FALSE(txProjectCurrentTmDoc(&other));
    EXPECT_FALSE(txProjectCurrentTmDoc(nullptr));
    ASSERT_TRUE(txProjectGetCurrentFileName(&document, name, MAX_PATH));
    EXPECT_EQ(file, name);
    EXPECT_FALSE(txProjectGetCurrentFileName(&other, name, MAX_PATH));
    // A NULL document means the current one, so only the length of 5 can make this fail.
    EXPECT_FALSE(txProjectGetCurrentFileName(nullptr, name, 5));  // too small

    TX_PROJECT_FILE_INFO info = {sizeof(info)};
    ASSERT_TRUE(txGetProjectFileInfo(file.c_str(), &info));
    EXPECT_TRUE(info.bExists);
    EXPECT_TRUE(info.bIsCurrent);
    EXPECT_EQ(1u, info.qwSize);
    EXPECT_FALSE(txGetProjectFileInfo(dir.file("gone.dwz").c_str(), &info));
    EXPECT_FALSE(info.bExists);
    // A folder exists but is refused like a missing file.
    EXPECT_FALSE(txGetProjectFileInfo(dir.path().c_str(), &info));

    // The state outlives the test, so it is cleared again.
    txProjectSetCurrent(nullptr, nullptr);
    EXPECT_EQ(nullptr, gfnGetHerDocPointer());
}

}  // namespace
