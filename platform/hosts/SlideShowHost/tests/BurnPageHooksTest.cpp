// Where the burn page's delay-loaded libraries come from, in SlideShowHost
// started as a child from a folder of its own: by name beside the page
// without hooks, or as the host's published hooks say; a missing library
// without a hook ends the program with the delay-load exception, and a
// missing resource library leaves the host without a page.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "burnpanel/BurnPage.h"
#include "testkit/ProgramRun.h"
#include "testkit/TempDir.h"

namespace {

const char* const kHostFiles[] = {
    "SlideShowHost.exe", "afx.dll",     "SkinCtl.dll",      "q32Comm.dll",        "DvdClient.dll",
    "ErrorReport.dll",   "GuiCore.dll", "BurnPanel.dll",    "BurnPanelRes.dll",   "GdiPlusTool.dll",
    "libgcc_s_dw2-1.dll", "libstdc++-6.dll", "libwinpthread-1.dll",
};

// The host and its libraries copied into a folder, less those named.
std::string HostFolder(const testkit::TempDir& dir, const std::string& name,
                       const std::vector<std::string>& without = {}) {
    const std::string folder = dir.makeDir(name);
    for (const char* file : kHostFiles) {
        if (std::find(without.begin(), without.end(), file) != without.end()) continue;
        EXPECT_TRUE(::CopyFileA((testkit::BinFolder() + "\\" + file).c_str(), (folder + "\\" + file).c_str(), FALSE))
            << file;
    }
    return folder;
}

int RunHost(const std::string& folder, const std::string& args) {
    testkit::Process process;
    if (!testkit::Start(folder + "\\SlideShowHost.exe", "/burn /quit " + args, &process)) return -2;
    return process.Wait(120000);
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

class Variable {
public:
    explicit Variable(const char* value) { ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, value); }
    ~Variable() { ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, nullptr); }
};

TEST(BurnPageHooks, LibrariesByNameWithoutHooksOrWithAZeroTable) {
    testkit::TempDir dir;
    const std::string host = HostFolder(dir, "host");
    EXPECT_EQ(RunHost(host, ""), 0);
    Variable zero("0");
    EXPECT_EQ(RunHost(host, ""), 0);
    Variable garbage("12abc");
    EXPECT_EQ(RunHost(host, ""), 0);
}

TEST(BurnPageHooks, TheHostsTableSeesEveryEventAndSubstitutesAModule) {
    testkit::TempDir dir;
    const std::string host = HostFolder(dir, "host");
    const std::string other = dir.makeDir("other");
    ASSERT_TRUE(::CopyFileA((testkit::BinFolder() + "\\GdiPlusTool.dll").c_str(), (other + "\\GdiPlusTool.dll").c_str(),
                            FALSE));
    const std::string log = dir.file("hooks.log");
    ASSERT_EQ(RunHost(host, "/hooks:" + log + " /substitute:GdiPlusTool.dll=" + other + "\\GdiPlusTool.dll"), 0);
    const std::vector<std::string> lines = Lines(log);
    for (const char* event : {"0 ", "1 ", "2 ", "5 "}) {
        EXPECT_TRUE(Has(lines, std::string(event) + "GdiPlusTool.dll gfnNewIGDIPlusDrawAlphaBitmap")) << event;
        EXPECT_TRUE(Has(lines, std::string(event) + "SkinCtl.dll ")) << event;
    }
    // The drawer came from the substitute, SkinCtl from beside the page.
    EXPECT_TRUE(Has(lines, "5 GdiPlusTool.dll gfnNewIGDIPlusDrawAlphaBitmap " + other + "\\GdiPlusTool.dll"));
    EXPECT_TRUE(Has(lines, "5 SkinCtl.dll _ZN10CuStaticExC1Ev " + host + "\\SkinCtl.dll"));
    EXPECT_FALSE(Has(lines, "3 "));
    EXPECT_FALSE(Has(lines, "4 "));
}

TEST(BurnPageHooks, AMissingLibraryOrFunctionComesFromTheFailureHookOrEndsTheProgram) {
    testkit::TempDir dir;
    const std::string bin = testkit::BinFolder();
    const std::string missing = HostFolder(dir, "missing", {"GdiPlusTool.dll"});
    EXPECT_EQ((DWORD)RunHost(missing, ""), DELAYLOAD_EXCEPTION_MODULE);

    const std::string log3 = dir.file("three.log");
    ASSERT_EQ(RunHost(missing, "/hooks:" + log3 + " /fallback:GdiPlusTool.dll=" + bin + "\\GdiPlusTool.dll"), 0);
    EXPECT_TRUE(Has(Lines(log3), "3 GdiPlusTool.dll gfnNewIGDIPlusDrawAlphaBitmap"));

    // A library of that name without the function.
    const std::string wrong = HostFolder(dir, "wrong", {"GdiPlusTool.dll"});
    ASSERT_TRUE(::CopyFileA((bin + "\\ErrorReport.dll").c_str(), (wrong + "\\GdiPlusTool.dll").c_str(), FALSE));
    EXPECT_EQ((DWORD)RunHost(wrong, ""), DELAYLOAD_EXCEPTION_PROC);
    const std::string log4 = dir.file("four.log");
    ASSERT_EQ(RunHost(wrong, "/hooks:" + log4 + " /fallback:GdiPlusTool.dll=" + bin + "\\GdiPlusTool.dll"), 0);
    EXPECT_TRUE(Has(Lines(log4), "4 GdiPlusTool.dll gfnNewIGDIPlusDrawAlphaBitmap"));
    // The library stays the one loaded by its name; the function came from
    // the hook.
    EXPECT_TRUE(Has(Lines(log4), "5 GdiPlusTool.dll gfnNewIGDIPlusDrawAlphaBitmap " + wrong + "\\GdiPlusTool.dll"));
}

TEST(BurnPageHooks, NoResourceLibraryNoPage) {
    testkit::TempDir dir;
    const std::string host = HostFolder(dir, "host", {"BurnPanelRes.dll"});
    EXPECT_EQ(RunHost(host, ""), 3);
}

}  // namespace
