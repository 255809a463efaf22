// The runtime-player library lists the player's set for a disc: the
// program, its autorun.inf and its video library for the root, its button
// faces for the player's folder, under names that never meet when a disc
// flattens them into one folder.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <RuntimePlayer.h>
#include <testkit/ProgramRun.h>

namespace {

std::string nameOf(const CString& path) {
    std::string p = (LPCSTR)path;
    return p.substr(p.find_last_of('\\') + 1);
}

}  // namespace

TEST(RuntimePlayerLibrary, ListsThePlayersSetForTheRootAndItsFolder) {
    HMODULE library = LoadLibraryExA((testkit::BinFolder() + "RuntimePlayer.dll").c_str(), nullptr,
                                     LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_TRUE(library);
    auto include = (PFN_INCLUDE_RUNTIME_PLAYER)GetProcAddress(library, RUNTIMEPLAYER_INCLUDE_CALL);
    ASSERT_TRUE(include);
    CStringArray scratch, folder, root;
    root.Add("left over from an earlier call");
    ASSERT_TRUE(include("Talix DVD Kinetra", "3.0", 1, 0, 0, &scratch, &folder, &root));

    std::set<std::string> rootNames;
    for (int i = 0; i < root.GetSize(); ++i) {
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(root[i])) << (LPCSTR)root[i];
        rootNames.insert(nameOf(root[i]));
    }
    EXPECT_EQ((std::set<std::string>{"autorun.inf", "Q32VIDEO.dll", "RTPlayer.exe"}), rootNames);
    std::set<std::string> folderNames;
    for (int i = 0; i < folder.GetSize(); ++i) {
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder[i])) << (LPCSTR)folder[i];
        EXPECT_TRUE(folderNames.insert(nameOf(folder[i])).second) << "two faces named " << nameOf(folder[i]);
        EXPECT_EQ(0u, rootNames.count(nameOf(folder[i])));
    }
    EXPECT_EQ(6u, folderNames.size());
    EXPECT_EQ(1u, folderNames.count("rtp_play.bmp"));
    EXPECT_EQ(0, scratch.GetSize());
    FreeLibrary(library);
}
