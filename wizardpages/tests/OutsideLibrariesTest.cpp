// The outside libraries of the burn pages: AuthorComm's messages, files,
// INI and folders; BurnUtil's sizes, copies and moves; Q32BROWS's two
// browsers and SkinCtl's ask-again prompt driven by id; ktrSetError.

#include <gtest/gtest.h>

#include <shlobj.h>

#include <atomic>
#include <functional>
#include <string>
#include <set>
#include <thread>

#include "AuthorComm.h"
#include "BurnUtil.h"
#include "Q32BROWS.h"
#include "WizardBurnPages/WizardBurnPages.h"
#include "errorinfo/ErrorInfo.h"
#include "q32Comm.h"
#include "skinctl/CToggleInfoDialog.h"
#include "testkit/DialogLook.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {

// Writes a file (its folder made first).
void Put(const std::string& path, const std::string& content) {
    testkit::makeDirs(path.substr(0, path.rfind('\\')));
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
}

// Acts on the first visible dialog window of this process whose caption
// holds `caption`, from a thread of its own, while the test's thread runs
// the dialog.
class DialogDriver {
public:
    DialogDriver(const char* caption, std::function<bool(HWND)> act)
        : m_caption(caption), m_act(std::move(act)), m_thread([this] { Run(); }) {}
    ~DialogDriver() {
        m_stop = true;
        m_thread.join();
    }
    bool Done() const { return m_done; }

private:
    void Run() {
        // A busy machine may take long to fill a browser's tree; a dialog
        // never answered is cancelled, so that the test fails, not hangs.
        for (int i = 0; i < 3000 && !m_stop && !m_done; ++i) {
            ::EnumWindows(&DialogDriver::Visit, (LPARAM)this);
            ::Sleep(50);
        }
        if (!m_done) {
            m_giveUp = true;
            for (int i = 0; i < 100 && !m_stop; ++i) {
                ::EnumWindows(&DialogDriver::Visit, (LPARAM)this);
                ::Sleep(50);
            }
        }
    }
    static BOOL CALLBACK Visit(HWND w, LPARAM p) {
        DialogDriver* self = (DialogDriver*)p;
        DWORD pid = 0;
        char cls[16] = "", title[256] = "";
        ::GetWindowThreadProcessId(w, &pid);
        if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(w) || !::GetClassNameA(w, cls, sizeof cls) ||
            strcmp(cls, "#32770") != 0)
            return TRUE;
        ::GetWindowTextA(w, title, sizeof title);
        if (!strstr(title, self->m_caption.c_str())) return TRUE;
        if (self->m_giveUp) {
            ::PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            return FALSE;
        }
        if (self->m_act(w)) self->m_done = true;
        return FALSE;
    }
    std::string m_caption;
    std::function<bool(HWND)> m_act;
    std::atomic<bool> m_stop{false}, m_done{false}, m_giveUp{false};
    std::thread m_thread;
};

HMODULE Browser() {
    static HMODULE module = ::LoadLibraryA("Q32BROWS.dll");
    return module;
}

void WriteBmp(const std::string& path, int width, int height) {
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    ih.biHeight = height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = stride * height;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    std::string data((const char*)&fh, sizeof fh);
    data.append((const char*)&ih, sizeof ih);
    data.append(ih.biSizeImage, '\x40');
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

}  // namespace

TEST(AuthorComm, MessagesByTextAndIdThroughTheClassLibrary) {
    testkit::UiAnswers ui;
    ui.answerNext(IDNO);
    EXPECT_EQ((UINT)IDNO, ShowMessage(nullptr, "One\n\rTwo\nThree\r\nFour", MB_YESNO, 17002, 10, 60, 0));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("One\r\nTwo\r\nThree\r\nFour", ui.prompts()[0].text);
    EXPECT_EQ("DVD Wizard", ui.prompts()[0].caption);  // 17002 of the pages' texts
    EXPECT_EQ((UINT)MB_YESNO, ui.prompts()[0].type);
    EXPECT_EQ((UINT)IDOK, ShowMessage(nullptr, (UINT)25801, 0, 17002, 10, 1, 0));
    EXPECT_EQ(0u, ui.prompts()[1].text.find("A disc name may hold"));
    // Nothing to show: nothing shown.
    EXPECT_EQ(0u, ShowMessage(nullptr, (LPCSTR) nullptr, 0, 17002, 0, 0, 0));
    EXPECT_EQ(0u, ShowMessage(nullptr, (UINT)1, 0, 17002, 0, 0, 0));
    EXPECT_EQ(2u, ui.prompts().size());
}

TEST(AuthorComm, FilesFoldersAndTheIniAnswer) {
    testkit::TempDir dir;
    const std::string file = dir.writeFile("a.txt", "12345");
    EXPECT_TRUE(IsFileExist(file.c_str()));
    EXPECT_FALSE(IsFileExist(dir.path().c_str()));
    EXPECT_TRUE(IsFolderExist(dir.path().c_str()));
    EXPECT_TRUE(IsFolderExist((dir.path() + "\\").c_str()));
    EXPECT_FALSE(IsFolderExist(file.c_str()));
    EXPECT_FALSE(IsFileExist(nullptr));
    char path[MAX_PATH] = "C:\\x";
    _dvdAddSlash(path);
    EXPECT_STREQ("C:\\x\\", path);
    _dvdAddSlash(path);
    EXPECT_STREQ("C:\\x\\", path);
    ULONGLONG size = 9;
    FILETIME time = {};
    EXPECT_TRUE(gfnGetFileSizeTime(file.c_str(), &size, &time));
    EXPECT_EQ(5u, size);
    EXPECT_NE(0u, time.dwHighDateTime);
    EXPECT_FALSE(gfnGetFileSizeTime(dir.file("none").c_str(), &size, nullptr));
    EXPECT_EQ(0u, size);

    // The ask-again answers of "ReShowMSG": 1 until set.
    const char* key = "AskWizardPagesTest";
    EXPECT_EQ(1, GetDVDAPIniValue("ReShowMSG", key, 1, 0));
    EXPECT_TRUE(SetDVDAPIniValue("ReShowMSG", key, 0, 0));
    EXPECT_EQ(0, GetDVDAPIniValue("ReShowMSG", key, 1, 0));
    ::WritePrivateProfileStringA("ReShowMSG", key, nullptr, GetDVDAPIniFile(1));
    EXPECT_EQ(1, GetDVDAPIniValue("ReShowMSG", key, 1, 0));

    CString documents;
    EXPECT_TRUE(GetMyDocumentFolder(documents));
    EXPECT_EQ("\\", std::string((LPCTSTR)documents.Right(1)));
    // The application's key: the host program's name and version (the
    // test program carries the wizard host's version information).
    CString name, version, value;
    EXPECT_TRUE(DVDGetAPPKeyName(name));
    EXPECT_STREQ("Talix DVD Kinetra", name);
    EXPECT_TRUE(DVDGetAPPVersion(version));
    EXPECT_STREQ("2.0", version);
    EXPECT_FALSE(GetDVDRegValueEx(HKEY_CURRENT_USER, "WizardPagesTest", "Path", value));
    EXPECT_TRUE(SetDVDRegValueEx(HKEY_CURRENT_USER, "WizardPagesTest", "Path", "C:\\x"));
    EXPECT_TRUE(GetDVDRegValueEx(HKEY_CURRENT_USER, "WizardPagesTest", "Path", value));
    EXPECT_STREQ("C:\\x", value);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Talix Systems\\Talix DVD Kinetra\\2.0\\WizardPagesTest");
}

TEST(BurnUtil, SizeTexts) {
    struct Case {
        double bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"},       {512, "512 bytes"},        {1536, "1.50 KB"},
                 {700.0 * 1048576, "700 MB"}, {4.7e9, "4.38 GB"}, {52428800, "50.0 MB"}};
    for (const Case& c : cases) {
        CString text;
        USCFormatStorageSize(c.bytes, text);
        EXPECT_STREQ(c.text, text) << c.bytes;
    }
    CString number, unit;
    USCFormatStorageSize_1(4.7e9, number, unit, nullptr, 1);
    EXPECT_STREQ("4.38", number);
    EXPECT_STREQ("GB", unit);
}

TEST(BurnUtil, CopiesAndMovesOfDvdFoldersAndImages) {
    testkit::TempDir dir;
    dir.writeFile("src\\VIDEO_TS\\VIDEO_TS.IFO", std::string(2048, 'i'));
    dir.writeFile("src\\VIDEO_TS\\VTS_01_1.VOB", std::string(10000, 'v'));
    dir.makeDir("src\\AUDIO_TS");
    dir.writeFile("dst\\VIDEO_TS\\OLD.VOB", "old");  // replaced as a whole
    const std::string src = dir.file("src"), dst = dir.file("dst");
    EXPECT_EQ(12048u, USCGetFolderSize(src.c_str()));
    ASSERT_EQ(S_OK, USCCopyVOBFolder(src.c_str(), (dst + "\\").c_str(), nullptr));
    EXPECT_EQ((std::set<std::string>{"VIDEO_TS\\VIDEO_TS.IFO", "VIDEO_TS\\VTS_01_1.VOB"}), testkit::filesBelow(dst));
    EXPECT_TRUE(testkit::dirExists(dst + "\\AUDIO_TS"));
    EXPECT_EQ(12048u, USCGetFolderSize(src.c_str()));  // the source stays
    EXPECT_EQ(E_INVALIDARG, USCCopyVOBFolder(src.c_str(), src.c_str(), nullptr));
    EXPECT_EQ(E_INVALIDARG, USCCopyVOBFolder(dir.file("none").c_str(), dst.c_str(), nullptr));

    const std::string moved = dir.file("moved");
    ASSERT_EQ(S_OK, USCMoveVOBFolder(src.c_str(), moved.c_str(), nullptr));
    EXPECT_FALSE(testkit::dirExists(src + "\\VIDEO_TS"));
    EXPECT_EQ(12048u, USCGetFolderSize(moved.c_str()));
    // Onto a folder that has one already: copied, then the source goes.
    ASSERT_EQ(S_OK, USCMoveVOBFolder(moved.c_str(), dst.c_str(), nullptr));
    EXPECT_FALSE(testkit::dirExists(moved + "\\VIDEO_TS"));
    EXPECT_EQ(12048u, USCGetFolderSize(dst.c_str()));

    const std::string image = dir.writeFile("disc.iso", std::string(6000, 'd'));
    ASSERT_EQ(S_OK, USCCopyDiscImage(image.c_str(), dir.file("copies\\a\\disc.iso").c_str(), nullptr));
    EXPECT_TRUE(USCIsFileExist(image.c_str()));
    ASSERT_EQ(S_OK, USCMoveDiscImage(image.c_str(), dir.file("copies\\disc.iso").c_str(), nullptr));
    EXPECT_FALSE(USCIsFileExist(image.c_str()));
    EXPECT_EQ(6000u, testkit::readFile(dir.file("copies\\disc.iso")).size());
    EXPECT_EQ(E_INVALIDARG, USCMoveDiscImage(image.c_str(), dir.file("x.iso").c_str(), nullptr));

    // Deleting a tree: read-only files go, a link's target stays whole.
    // (Wine cannot remove a link to a folder: the link, and so the folder
    // holding it, may stay, and the call says so.)
    const std::string links = testkit::windowsPathFromEnv("WIZARDPAGES_LINKS");
    const std::string doomed = links + "\\doomed";
    Put(doomed + "\\sub\\ro.txt", "ro");
    ::SetFileAttributesA((doomed + "\\sub\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(USCIsFolderWritable(doomed.c_str()));
    const HRESULT deleted = USCDeleteFolder(doomed.c_str(), nullptr);
    EXPECT_FALSE(testkit::dirExists(doomed + "\\sub"));
    EXPECT_TRUE(testkit::fileExists(links + "\\outside\\keep.txt"));
    if (deleted == S_OK) EXPECT_FALSE(testkit::dirExists(doomed));
    else EXPECT_TRUE(testkit::dirExists(doomed + "\\link"));
    EXPECT_EQ(S_OK, USCDeleteFolder(dir.file("never").c_str(), nullptr));  // nothing there
    EXPECT_FALSE(USCIsFolderWritable(dir.file("never").c_str()));
}

TEST(BurnUtil, PictureWidthOfAVideoFile) {
    testkit::TempDir dir;
    const std::string bmp = dir.file("still.bmp");
    WriteBmp(bmp, 352, 288);
    DWORD width = 0, height = 0;
    HUSCVIDEO file = USCOpenVideoFile(bmp.c_str(), &width, &height);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(352u, width);
    EXPECT_EQ(288u, height);
    USCCloseVideoFile(file);
    EXPECT_EQ(nullptr, USCOpenVideoFile(dir.file("none.mpg").c_str(), &width, &height));
    EXPECT_EQ(0u, width);
}

TEST(Q32BROWS, BothBrowsersChooseAndCancel) {
    ASSERT_NE(nullptr, Browser());
    auto browse1 = (PFN_Q32BROWS_BROWSE_FOR_FOLDER)(void*)::GetProcAddress(Browser(), MAKEINTRESOURCEA(1));
    auto browse3 = (PFN_Q32BROWS_BROWSE_FOLDER)(void*)::GetProcAddress(Browser(), MAKEINTRESOURCEA(3));
    ASSERT_NE(nullptr, browse1);
    ASSERT_NE(nullptr, browse3);
    // The dialog itself is the programs' gfnBrowseFolder (Pyrelle's tests
    // drive it); here the ordinals and their answers without a buffer.
    // Ordinal 3 runs ordinal 1 over its one buffer; without a buffer it
    // answers 0 at once.
    EXPECT_EQ(E_INVALIDARG, browse1(nullptr, "C:\\", nullptr));
    EXPECT_EQ(0, browse3(nullptr, nullptr, nullptr));
}

TEST(SkinCtl, TheAskAgainPromptByIdAndItsLook) {
    testkit::UiAnswers ui;
    struct Case {
        int flag;
        bool tick;     // the user changes the box
        int button;
        int state;     // the box afterwards
    } cases[] = {{1, false, IDOK, 1}, {0, true, IDOK, 1}, {1, true, IDOK, 0}, {1, true, IDCANCEL, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag * 100 + c.tick * 10 + c.button);
        ui.onDialog(0, [&](CDialog* dlg) {
            char caption[64] = "", text[512] = "";
            ::GetWindowTextA(dlg->GetSafeHwnd(), caption, sizeof caption);
            ::GetDlgItemTextA(dlg->GetSafeHwnd(), IDC_TOGGLEINFO_TEXT, text, sizeof text);
            EXPECT_STREQ("DVD Wizard", caption);
            EXPECT_EQ(0, strncmp(text, "A disc name may hold", 20));
            EXPECT_EQ(c.flag ? BST_CHECKED : BST_UNCHECKED, ::IsDlgButtonChecked(dlg->GetSafeHwnd(), IDC_TOGGLEINFO_CHECK));
            for (const std::string& fault : testkit::DialogLayoutFaults(dlg->GetSafeHwnd())) ADD_FAILURE() << fault;
            testkit::SaveDialogScreenshot(dlg->GetSafeHwnd(), "wizardpages-toggle-info");
            if (c.tick) ::SendMessage(::GetDlgItem(dlg->GetSafeHwnd(), IDC_TOGGLEINFO_CHECK), BM_CLICK, 0, 0);
            testkit::UiAnswers::click(dlg, c.button);
        });
        CToggleInfoDialog prompt(nullptr, "DVD Wizard", 25801);
        prompt.m_nOptionFlag = c.flag;
        EXPECT_EQ(c.button, (int)prompt.DoModal());
        EXPECT_EQ(c.state, prompt.m_nOptionState);
    }
}

TEST(SkinCtl, AMessageBoxAsTheUserSeesIt) {
    // A real box (no scripted answer): looked at, then closed with OK.
    DialogDriver driver("DVD Wizard", [](HWND w) {
        ::Sleep(300);  // the box's text is drawn after the box shows
        testkit::SaveDialogScreenshot(w, "wizardpages-message-box");
        ::PostMessageA(w, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_EQ((UINT)IDOK, ShowMessage(nullptr, (UINT)25801, MB_OK | MB_ICONEXCLAMATION, 17002, 10, 1, 0));
}

TEST(ErrorStore, KtrSetErrorOfThePageLibrary) {
    typedef int (*PFN_SET)(HINSTANCE, int, int, int, BOOL);
    PFN_SET set = (PFN_SET)(void*)::GetProcAddress(::GetModuleHandleA("WizardBurnPages.dll"), "ktrSetError");
    ASSERT_NE(nullptr, set);
    const HINSTANCE res = WizardBurnPages_GetResource();
    // An id of 30001 to 40000: its text, the library's error appended.
    c32SetDLLErrInfo("The drive is busy.", 77, 0, 0, 0, 0);
    EXPECT_EQ(35206, set(res, 35206, 4, 1234, TRUE));
    char text[1024] = "";
    EXPECT_EQ(25206, c32GetDLLErrorInfo(text, sizeof text));
    EXPECT_STREQ("There is no disc in the recorder.\r\n\r\nThe drive is busy.", text);
    int detail = 0, major = 0, minor = 0;
    c32GetDLLErrDetails(&detail, &major, &minor);
    EXPECT_EQ(4, detail);
    EXPECT_EQ(12, major);
    EXPECT_EQ(34, minor);
    // Another id: no text, the id kept as it is.
    EXPECT_EQ(1234 - 19000, set(res, 1234, 1, 505, FALSE));
    EXPECT_EQ(1234, c32GetDLLErrorInfo(text, sizeof text));
    EXPECT_STREQ("", text);
}
