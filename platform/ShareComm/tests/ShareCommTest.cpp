// ShareComm's answers and its folder browser, answered as a user would.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ShareComm.h"
#include "ShareCommResIds.h"
#include "testkit/DialogLook.h"
#include "testkit/ProgramRun.h"
#include "testkit/TempDir.h"

namespace {

// Exercises the library's path check, its file and folder helpers and the folder browser. The file
// tests build a small tree in a temporary folder and delete it last, because the earlier checks
// need it. The browser is modal and blocks the test's thread, so a second thread plays the user:
// it finds the dialog, waits for the expected path and presses a button. What it saw comes back
// through an atomic flag and a string.
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(ShareComm, PathsTheSystemCanUse) {
    // Near misses stand beside the refusals: "console" is valid though it begins with a reserved
    // name, and "." and ".." pass though a name ending in a dot does not.
    const struct {
        const char* path;
        BOOL valid;
    } cases[] = {
        {"C:\\", TRUE},
        {"C:\\Video\\DVD", TRUE},
        {"d:/mixed/slashes", TRUE},
        {"\\\\server\\share\\out", TRUE},
        {"", FALSE},
        {"relative\\path", FALSE},
        {"C:", FALSE},
        {"C:\\a*b", FALSE},
        {"C:\\a?b", FALSE},
        {"C:\\a|b", FALSE},
        {"C:\\a\"b", FALSE},
        {"C:\\a<b>", FALSE},
        {"C:\\a:b", FALSE},
        {"C:\\tab\there", FALSE},
        {"C:\\CON", FALSE},
        {"C:\\out\\nul.txt", FALSE},
        {"C:\\lpt1\\x", FALSE},
        {"C:\\console", TRUE},
        {"C:\\ends in blank \\x", FALSE},
        {"C:\\ends in dot.\\x", FALSE},
        {"C:\\.\\x\\..\\y", TRUE},
        {"\\\\server", FALSE},
        {"\\\\\\share", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(gfnCheckPathValied(c.path), c.valid) << c.path;
    EXPECT_FALSE(gfnCheckPathValied(nullptr));
    // Three characters and MAX_PATH more are over the limit, though each character is allowed.
    EXPECT_FALSE(gfnCheckPathValied(("C:\\" + std::string(MAX_PATH, 'a')).c_str()));
}

TEST(ShareComm, FilesFoldersAndWriting) {
    testkit::TempDir dir;
    const std::string file = dir.writeFile("a\\b\\file.txt", "x");
    dir.writeFile("a\\c\\other.bin", "y");
    ::SetFileAttributesA(dir.file("a\\c\\other.bin").c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_TRUE(IsFileExist(file.c_str()));
    EXPECT_FALSE(IsFileExist(dir.file("a").c_str()));  // a folder is no file
    EXPECT_FALSE(IsFileExist(dir.file("none.txt").c_str()));
    EXPECT_FALSE(IsFileExist(""));

    BOOL write = 7;
    EXPECT_TRUE(gfnGetPermissionForFolder(dir.file("a").c_str(), &write));
    EXPECT_TRUE(write);
    write = 7;
    // The file new.iso does not exist, so the call falls back to the folder b that would hold it.
    EXPECT_TRUE(gfnGetPermissionForFolder(dir.file("a\\b\\new.iso").c_str(), &write));  // a file's folder
    EXPECT_TRUE(write);
    // The value 7 is neither TRUE nor FALSE, so finding it unchanged afterwards shows that the
    // failed call did not write to it.
    write = 7;
    EXPECT_FALSE(gfnGetPermissionForFolder(dir.file("missing\\x.iso").c_str(), &write));
    EXPECT_EQ(write, 7);
    EXPECT_FALSE(gfnGetPermissionForFolder(dir.file("a").c_str(), nullptr));
    // Nothing is left behind by the probe.
    WIN32_FIND_DATAA found;
    // The probe's names end in ".tmp", so a search that finds nothing shows that closing the
    // handle removed the file.
    HANDLE find = ::FindFirstFileA(dir.file("a\\*.tmp").c_str(), &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE);
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);

    // Deleting: never a root or a relative path; a whole tree with a
    // read-only file; a folder that is not there is gone already.
    EXPECT_FALSE(gfnDeleteFolder(""));
    EXPECT_FALSE(gfnDeleteFolder("C:\\"));
    // Refused for lacking the slash of a full path, as "a" is; "C:\" and the bare share are full
    // paths and are stopped by the root check instead.
    EXPECT_FALSE(gfnDeleteFolder("c:"));
    EXPECT_FALSE(gfnDeleteFolder("\\\\server\\share\\"));
    EXPECT_FALSE(gfnDeleteFolder("a"));
    EXPECT_FALSE(gfnDeleteFolder(file.c_str()));  // a file is not a folder
    EXPECT_TRUE(Exists(file));
    // The final backslash is trimmed first. The tree below holds nested folders and the read-only
    // file, so the recursion and the clearing of that attribute are both needed for it to go.
    EXPECT_TRUE(gfnDeleteFolder((dir.file("a") + "\\").c_str()));
    EXPECT_FALSE(Exists(dir.file("a")));
    // The folder around the deleted tree must survive.
    EXPECT_TRUE(Exists(dir.path()));
    EXPECT_TRUE(gfnDeleteFolder(dir.file("a").c_str()));
}

HINSTANCE Resources() {
    // Loaded as a data file, the library gives its dialog template without any of its code being
    // run.
    return ::LoadLibraryExA((testkit::BinFolder() + "\\ShareCommRes.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// Answers the browser from another thread: once its path shows want (the
// tree has gone to the start folder), it is photographed and closed with
// the button.
void Answer(const std::string& want, int button, std::atomic<bool>* seen, std::string* shown) {
    // Polls every 50 ms up to 400 times, so it waits about 20 seconds before giving up.
    for (int i = 0; i < 400 && !*seen; ++i) {
        ::Sleep(50);
        HWND dialog = ::FindWindowA(nullptr, "Browse for Folder");
        DWORD pid = 0;
        // Another process may show a window with the same title, so the owner is compared with
        // this process; the comma expression fills pid before it is read.
        if (!dialog || (::GetWindowThreadProcessId(dialog, &pid), pid) != ::GetCurrentProcessId()) continue;
        char path[MAX_PATH] = "";
        ::GetDlgItemTextA(dialog, IDC_BROWSE_PATH, path, sizeof path);
        // The window can be found before the tree has reached the start folder; pressing OK that
        // early could return another folder.
        if (lstrcmpiA(path, want.c_str()) != 0) continue;
        *shown = path;
        ::Sleep(200);
        // The picture has to be taken before the button is posted, since that closes the dialog.
        testkit::SaveDialogScreenshot(dialog, "ShareComm-browse");
        *seen = true;
        ::PostMessageA(dialog, WM_COMMAND, button, 0);
    }
}

TEST(ShareCommBrowse, OpensAtTheStartAndGivesTheChosenFolder) {
    testkit::TempDir dir;
    dir.makeDir("Discs\\Summer");
    dir.makeDir("Discs\\Winter");
    HINSTANCE res = Resources();
    ASSERT_NE(res, nullptr);
    CBrowseFolderDB browser;
    // Starts with text so that the check for an empty result shows the call cleared it, even when
    // it fails.
    CString result = "old";
    EXPECT_EQ(browser.fnInvokeBrowseFolderDB(nullptr, nullptr, "C:\\", result), -1);
    EXPECT_TRUE(result.IsEmpty());

    // The browser's paths end in a backslash, so the expected text needs one as well.
    const std::string start = dir.file("Discs\\Summer") + "\\";
    std::atomic<bool> seen(false);
    std::string shown;
    // The helper must be running before the next call, which does not return until the dialog is
    // closed.
    std::thread user(Answer, start, IDOK, &seen, &shown);
    EXPECT_EQ(browser.fnInvokeBrowseFolderDB(res, nullptr, start.c_str(), result), IDOK);
    // The join also ends the helper's use of seen and shown before the test goes on.
    user.join();
    EXPECT_TRUE(seen);
    // Compared without case, as the tree shows names as the disk spells them, which may differ
    // from the temporary folder's path.
    EXPECT_EQ(lstrcmpiA(result, start.c_str()), 0) << (LPCTSTR)result;

    // A start that does not exist opens at its nearest parent; Cancel gives
    // nothing.
    const std::string parent = dir.file("Discs") + "\\";
    // Left at true, the flag would end the second helper's loop at once, and nothing would press
    // Cancel.
    seen = false;
    std::thread cancel(Answer, parent, IDCANCEL, &seen, &shown);
    // Neither "Autumn" nor "x" exists, so the walk stops at "Discs", the path the helper waits
    // for. The result still holds the folder chosen before, which makes the empty check below
    // meaningful.
    EXPECT_EQ(browser.fnInvokeBrowseFolderDB(res, nullptr, (parent + "Autumn\\x").c_str(), result), IDCANCEL);
    cancel.join();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(result.IsEmpty());
    ::FreeLibrary(res);
}

}  // namespace
