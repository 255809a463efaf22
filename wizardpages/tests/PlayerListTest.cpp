// The runtime player's files: beside the host, sorted into the top level
// and the sub-folders, with their size; missing, locked and looping trees.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WizardBurnPages/CRuntimePlayerFileList.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

namespace {

// Writes a file (its folder made first).
void Put(const std::string& path, const std::string& content) {
    testkit::makeDirs(path.substr(0, path.rfind('\\')));
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
}

std::set<std::string> Names(const CStringArray& files, const std::string& root) {
    std::set<std::string> out;
    for (int i = 0; i < files.GetSize(); ++i) {
        std::string f = (LPCTSTR)files[i];
        out.insert(f.compare(0, root.size(), root) == 0 ? f.substr(root.size()) : f);
    }
    return out;
}

}  // namespace

TEST(PlayerList, TheModuleFolderIsTheHostProgramsFolder) {
    CRuntimePlayerFileList list;
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder = folder.substr(0, folder.rfind('\\') + 1);
    EXPECT_STREQ(folder.c_str(), list.m_strModuleFolder);
    EXPECT_TRUE(list.SetPlayerFolderName());
    EXPECT_STREQ("Player", list.m_strSubFolderName);
}

TEST(PlayerList, MissingNestedLockedAndLoopingTrees) {
    testkit::TempDir dir;
    CRuntimePlayerFileList list;
    list.SetPlayerFolderName();
    list.m_strModuleFolder = (dir.path() + "\\").c_str();
    // No "Player": nothing.
    EXPECT_TRUE(list.Collect());
    EXPECT_EQ(0, (int)list.m_astrAllFiles.GetSize());
    EXPECT_EQ(0, (int)list.m_astrSubFolderFiles.GetSize());
    EXPECT_EQ(0, (int)list.m_astrTopLevelFiles.GetSize());
    EXPECT_EQ(0u, list.m_ullTotalSize);

    // A tree made beforehand with a link from inside it back to its top.
    const std::string root = testkit::windowsPathFromEnv("WIZARDPAGES_LINKS") + "\\player\\";
    ASSERT_TRUE(testkit::dirExists(root + "Player\\Skin\\loop"));
    list.m_strModuleFolder = root.c_str();
    const std::string player = root + "Player\\";
    Put(player + "Player.exe", std::string(1000, 'p'));
    Put(player + "Skin\\skin.ini", std::string(20, 's'));
    testkit::makeDirs(player + "Skin\\Buttons");
    Put(player + "Skin\\Buttons\\play.bmp", std::string(300, 'b'));  // two levels down
    const std::string locked = player + "locked.dat";
    Put(locked, std::string(4000, 'l'));
    HANDLE hold = ::CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    EXPECT_TRUE(list.Collect());
    ::CloseHandle(hold);

    EXPECT_EQ((std::set<std::string>{"Player.exe", "locked.dat", "Skin\\skin.ini", "Skin\\Buttons\\play.bmp"}),
              Names(list.m_astrAllFiles, player));
    EXPECT_EQ(4, (int)list.m_astrAllFiles.GetSize());
    EXPECT_EQ((std::set<std::string>{"Skin\\skin.ini", "Skin\\Buttons\\play.bmp"}), Names(list.m_astrSubFolderFiles, player));
    EXPECT_EQ((std::set<std::string>{"Player.exe", "locked.dat"}), Names(list.m_astrTopLevelFiles, player));
    // The locked file counts nothing but stays listed.
    EXPECT_EQ(1000u + 20u + 300u, list.m_ullTotalSize);
    // Collected again, the lists start over.
    EXPECT_TRUE(list.Collect());
    EXPECT_EQ(4, (int)list.m_astrAllFiles.GetSize());
    EXPECT_EQ(5320u, list.m_ullTotalSize);
}
