// The plug-in as a host loads it: by its full path, asking for the two
// recorder questions by their decorated names.

#include <gtest/gtest.h>

#include <afx/Afx.h>

#include <string>

namespace {

std::string BesideThisProgram(const char* name) {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + name;
}

struct LoadedPlugin {
    HMODULE h = ::LoadLibraryA(BesideThisProgram("SNVWVCD.dll").c_str());
    ~LoadedPlugin() {
        if (h) ::FreeLibrary(h);
    }
};

}  // namespace

TEST(PluginExports, RecorderQuestionsByDecoratedNamesAnswerNothing) {
    LoadedPlugin plugin;
    ASSERT_NE(plugin.h, nullptr) << ::GetLastError();

    typedef int (*IsCDRWAvailableFn)(int);
    typedef void (*GetCDRWNameArrayFn)(CStringArray&);
    auto isAvailable = reinterpret_cast<IsCDRWAvailableFn>(::GetProcAddress(plugin.h, "?IsCDRWAvailable@@YAHH@Z"));
    auto getNames =
        reinterpret_cast<GetCDRWNameArrayFn>(::GetProcAddress(plugin.h, "?GetCDRWNameArray@@YAXAAVCStringArray@@@Z"));
    ASSERT_NE(isAvailable, nullptr);
    ASSERT_NE(getNames, nullptr);
    // Only the decorated names are the plug-in's; the names behind them are not.
    EXPECT_EQ(::GetProcAddress(plugin.h, "SnvIsCDRWAvailable"), nullptr);
    EXPECT_EQ(::GetProcAddress(plugin.h, "SnvGetCDRWNameArray"), nullptr);

    for (int arg : {0, 1, -1, 0x7fffffff, static_cast<int>(0x80000000)}) EXPECT_EQ(isAvailable(arg), 0) << arg;

    CStringArray names;
    names.Add("E: Recorder");
    names.Add("F: Other");
    getNames(names);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[0], "E: Recorder");
    EXPECT_STREQ(names[1], "F: Other");
    CStringArray empty;
    getNames(empty);
    EXPECT_EQ(empty.GetSize(), 0);
}
