// The wizard host with the test task: its answers to the task, its page
// bar and buttons, the keys and device changes its pages get, and a small
// project built, saved and opened again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWizardHostApp.h"
#include "HostMessages.h"
#include "TestPageIds.h"
#include "resource.h"
#include "testkit/DialogLook.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {

CWizardHostApp theApp;

typedef const char* (*PFN_TAKE_LOG)();
typedef void (*PFN_MAY_END)(BOOL);

std::string TakeLog() {
    HMODULE task = GetModuleHandleA("WizardTestTask.dll");
    PFN_TAKE_LOG take = task ? (PFN_TAKE_LOG)(void*)GetProcAddress(task, "WizardTestTask_TakeLog") : nullptr;
    return take ? take() : "(no task)";
}

// The log without the host's activations (2), which come whenever the
// window system activates the window.
std::string TakeLogWithoutActivation() {
    std::string log = TakeLog(), out;
    size_t at = 0;
    while (at <= log.size()) {
        size_t end = log.find(';', at);
        if (end == std::string::npos) end = log.size();
        const std::string item = log.substr(at, end - at);
        if (!item.empty() && item != "host 2") out += (out.empty() ? "" : ";") + item;
        at = end + 1;
    }
    return out;
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!theApp.PumpMessage()) return;
        Sleep(20);
    }
}

// The values of a key of HKEY_CURRENT_USER, put back as they were when the
// object goes: the tests change the wizard's settings and recent list in
// the prefix the programs run in too.
class KeptKey {
public:
    explicit KeptKey(const char* key) : m_key(key) {
        HKEY h;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return;
        m_existed = true;
        for (DWORD i = 0;; ++i) {
            char name[256];
            BYTE data[2048];
            DWORD nameSize = sizeof(name), dataSize = sizeof(data), type = 0;
            if (RegEnumValueA(h, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
            m_values.push_back({name, type, std::string((const char*)data, dataSize)});
        }
        RegCloseKey(h);
    }
    ~KeptKey() {
        RegDeleteKeyA(HKEY_CURRENT_USER, m_key.c_str());
        if (!m_existed) return;
        HKEY h;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS) return;
        for (const Value& v : m_values)
            RegSetValueExA(h, v.name.c_str(), 0, v.type, (const BYTE*)v.data.data(), (DWORD)v.data.size());
        RegCloseKey(h);
    }

private:
    struct Value {
        std::string name;
        DWORD type;
        std::string data;
    };
    std::string m_key;
    bool m_existed = false;
    std::vector<Value> m_values;
};

class WizardHost : public testing::Test {
protected:
    // The root last (its sub-keys go first).
    KeptKey m_rootKey{REG_KEY_PRJ_ROOT};
    KeptKey m_settingsKey{REG_KEY_PRJ_ROOT "\\Settings"};
    KeptKey m_recentKey{REG_KEY_PREOPEN_PRJ};

    void SetUp() override {
        // The host's settings live in the test prefix's registry: each test
        // starts from its own working folder.
        m_frame = new CWizardFrame;
        m_frame->GetSettings()->strWorkingFolder = m_work.path().c_str();
        ASSERT_TRUE(m_frame->CreateHost());
        theApp.m_pMainWnd = m_frame;
        m_frame->SetWindowPos(nullptr, 0, 0, 1000, 720, SWP_NOZORDER);
        m_frame->ShowWindow(SW_SHOW);
        TakeLog();
    }
    void TearDown() override {
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) {
            if (m_frame->GetProject()) m_frame->GetProject()->SetModified(FALSE);
            m_frame->DestroyWindow();
        }
        theApp.m_pMainWnd = nullptr;
    }
    long Ask(UINT msg, WPARAM wParam, void* data) { return m_frame->GetManager()->SendTaskMessage(1, msg, wParam, 0, data); }
    HWND Item(UINT id) { return ::GetDlgItem(m_frame->GetSafeHwnd(), id); }
    std::string fx(const char* name) { return testkit::windowsPathFromEnv("DISC_MODEL_FIXTURES") + "\\" + name; }

    testkit::TempDir m_work;
    CWizardFrame* m_frame = nullptr;
};

TEST_F(WizardHost, AnswersTheTaskFromItsSettings) {
    HostSettings* s = m_frame->GetSettings();
    s->strDvdFolder = "C:\\dvd";
    s->strImageFolder = "C:\\images";
    s->nVcdCompliant = 1;
    s->nAntiFlicker = 1;
    s->nStopTape = 1;
    s->nOkCapture = 0;
    s->nBuildStage = 3;
    s->nMpegAudio = 0;
    s->nTimeBase = 1;
    struct IntCase {
        WPARAM what;
        int expected;
    } ints[] = {{1, 1}, {2, 1}, {32, 3}, {64, 0}, {128, 1}, {4096, 1}, {0x20000, 0}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.what);
        int value = -7;
        EXPECT_EQ(1, Ask(HOSTMSG_GET_VALUE, c.what, &value));
        EXPECT_EQ(c.expected, value);
    }
    struct TextCase {
        WPARAM what;
        std::string expected;
    } texts[] = {{256, m_work.path()}, {512, "C:\\dvd"}, {1024, "C:\\images"}};
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.what);
        char buffer[MAX_PATH] = "";
        EXPECT_EQ(1, Ask(HOSTMSG_GET_VALUE, c.what, buffer));
        EXPECT_EQ(c.expected, buffer);
    }
    // Unknown codes and missing places answer 0.
    int value = 0;
    EXPECT_EQ(0, Ask(HOSTMSG_GET_VALUE, 8, &value));
    EXPECT_EQ(0, Ask(HOSTMSG_GET_VALUE, 128, nullptr));
    EXPECT_EQ(0, Ask(HOSTMSG_SET_VALUE, 256, (void*)"C:\\x"));
    EXPECT_EQ(0, Ask(1234, 0, nullptr));

    // 1069 sets what 1068 then reads, and keeps it.
    int ntsc = 0, audio = 1;
    EXPECT_EQ(1, Ask(HOSTMSG_SET_VALUE, 128, &ntsc));
    EXPECT_EQ(1, Ask(HOSTMSG_SET_VALUE, 64, &audio));
    EXPECT_EQ(1, Ask(HOSTMSG_SET_VALUE, 512, (void*)"D:\\discs"));
    EXPECT_EQ(1, Ask(HOSTMSG_SET_VALUE, 1024, (void*)"D:\\isos"));
    int timeBase = -1;
    Ask(HOSTMSG_GET_VALUE, 128, &timeBase);
    EXPECT_EQ(0, timeBase);
    HostSettings stored;
    stored.Load();
    EXPECT_EQ(0, stored.nTimeBase);
    EXPECT_EQ(1, stored.nMpegAudio);
    EXPECT_STREQ("D:\\discs", stored.strDvdFolder);
    EXPECT_STREQ("D:\\isos", stored.strImageFolder);

    // The working folder, and a folder made when it is missing.
    char folder[MAX_PATH] = "";
    EXPECT_EQ(1, Ask(HOSTMSG_WORKING_FOLDER, (WPARAM)folder, nullptr));
    EXPECT_EQ(m_work.path(), folder);
    const std::string deep = m_work.file("a\\b\\c");
    EXPECT_EQ(1, Ask(HOSTMSG_MAKE_FOLDER, (WPARAM)deep.c_str(), nullptr));
    EXPECT_TRUE(testkit::dirExists(deep));
    EXPECT_EQ(0, Ask(HOSTMSG_MAKE_FOLDER, (WPARAM) "", nullptr));
}

TEST_F(WizardHost, RunsItsTaskLibraryFromItsOwnFolderOnly) {
    EXPECT_FALSE(m_frame->LoadTask("NoSuchTask.dll"));
    EXPECT_EQ(nullptr, m_frame->GetTask());
    char status[256];
    ::GetWindowTextA(Item(IDC_STATUS), status, sizeof(status));
    EXPECT_NE(nullptr, strstr(status, "NoSuchTask.dll")) << status;
    EXPECT_FALSE(m_frame->LoadTask(".\\WizardTestTask.dll"));
    EXPECT_FALSE(m_frame->LoadTask("TaskTestPagesA.dll"));  // a library without a task

    ASSERT_TRUE(m_frame->LoadTask("WizardTestTask.dll"));
    // Three pages (a missing library skipped), captions from the task.
    CListBox* bar = (CListBox*)CWnd::FromHandle(Item(IDC_PAGE_BAR));
    ASSERT_EQ(3, bar->GetCount());
    CString line;
    bar->GetText(1, line);
    EXPECT_STREQ("2. Preview", line);
    EXPECT_EQ(0, bar->GetCurSel());
    EXPECT_EQ("init;host 1;page 21 9001 0;host 1095", TakeLogWithoutActivation());
    EXPECT_FALSE(::IsWindowEnabled(Item(IDC_BACK)));
    EXPECT_TRUE(::IsWindowEnabled(Item(IDC_NEXT)));
    char caption[64];
    ::GetWindowTextA(Item(IDC_PAGE_CAPTION), caption, sizeof(caption));
    EXPECT_STREQ("Titles", caption);

    // A task that will not end keeps running.
    PFN_MAY_END mayEnd = (PFN_MAY_END)(void*)GetProcAddress(GetModuleHandleA("WizardTestTask.dll"), "WizardTestTask_MayEnd");
    ASSERT_NE(nullptr, mayEnd);
    mayEnd(FALSE);
    EXPECT_FALSE(m_frame->UnloadTask());
    mayEnd(TRUE);
    ASSERT_TRUE(m_frame->UnloadTask());
    EXPECT_EQ(nullptr, GetModuleHandleA("WizardTestTask.dll"));
}

TEST_F(WizardHost, BackNextAndThePageBarMoveThroughThePages) {
    ASSERT_TRUE(m_frame->LoadTask("WizardTestTask.dll"));
    TakeLog();
    ASSERT_TRUE(m_frame->GoNext());
    EXPECT_EQ("next begin;page 21 9002 0;page 23 9001 5;next end", TakeLogWithoutActivation());
    EXPECT_TRUE(::IsWindowEnabled(Item(IDC_BACK)));
    ASSERT_TRUE(m_frame->GoNext());
    EXPECT_FALSE(::IsWindowEnabled(Item(IDC_NEXT)));
    EXPECT_FALSE(m_frame->GoNext());
    TakeLog();
    ASSERT_TRUE(m_frame->GoBack());
    EXPECT_EQ("back begin;page 24 9002 0;page 23 9001 5;back end", TakeLogWithoutActivation());
    // The page bar jumps.
    ASSERT_TRUE(m_frame->JumpToPage(0));
    EXPECT_EQ(0, m_frame->GetTask()->fnGetCurrentIndex());

    // A busy page is not left: the user is told why.
    testkit::UiAnswers ui;
    m_frame->GetCurrentPage()->fnSendMessage(TEST_PAGE_SET_BUSY, 1, 0, nullptr);
    EXPECT_FALSE(m_frame->GoNext());
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("The test page is busy.", ui.prompts()[0].text);
    m_frame->GetCurrentPage()->fnSendMessage(TEST_PAGE_SET_BUSY, 0, 0, nullptr);

    // While a run goes (1041) the page bar and the buttons are locked; 1040
    // frees them.
    EXPECT_EQ(1, Ask(HOSTMSG_LOCK_PAGE_BAR, 0, nullptr));
    EXPECT_FALSE(::IsWindowEnabled(Item(IDC_PAGE_BAR)));
    EXPECT_FALSE(::IsWindowEnabled(Item(IDC_NEXT)));
    EXPECT_FALSE(m_frame->GoNext());
    EXPECT_FALSE(m_frame->JumpToPage(2));
    EXPECT_EQ(1, Ask(HOSTMSG_UNLOCK_PAGE_BAR, 0, nullptr));
    EXPECT_TRUE(::IsWindowEnabled(Item(IDC_PAGE_BAR)));
    EXPECT_TRUE(m_frame->GoNext());
}

TEST_F(WizardHost, KeysDeviceChangesAndHelpReachTheCurrentPage) {
    ASSERT_TRUE(m_frame->LoadTask("WizardTestTask.dll"));
    TakeLog();
    // ESC while the page bar has the focus: the host's loop gives it to the
    // page first.
    ::SetFocus(Item(IDC_PAGE_BAR));
    ::PostMessage(Item(IDC_PAGE_BAR), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ("page 21 9003 0", TakeLogWithoutActivation());
    // The page's accelerator (Ctrl+T) through the host's loop.
    BYTE keys[256], control[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    memcpy(control, keys, sizeof(keys));
    control[VK_CONTROL] = 0x80;
    SetKeyboardState(control);
    HWND edit = ::GetDlgItem(m_frame->GetCurrentPage()->GetSafeHwnd(), IDC_TEST_EDIT);
    ::SetFocus(edit);
    ::PostMessage(edit, WM_KEYDOWN, 'T', 0);
    Pump();
    SetKeyboardState(keys);
    EXPECT_EQ("page 21 9004 0", TakeLogWithoutActivation());
    // The page's tool tips: the host's tip window asks the page.
    ASSERT_NE(nullptr, m_frame->GetPageTips());
    EXPECT_EQ(2, ::SendMessage(m_frame->GetPageTips(), TTM_GETTOOLCOUNT, 0, 0));  // the edit and the button
    NMTTDISPINFOA tip = {};
    tip.hdr.hwndFrom = m_frame->GetPageTips();
    tip.hdr.idFrom = (UINT_PTR)edit;
    tip.hdr.code = TTN_NEEDTEXTA;
    tip.uFlags = TTF_IDISHWND;
    m_frame->SendMessage(WM_NOTIFY, 0, (LPARAM)&tip);
    EXPECT_STREQ("Type a name", tip.szText);
    // A device change sent to the host's window.
    m_frame->SendMessage(WM_DEVICECHANGE, 0x8000, 0);
    EXPECT_EQ("page 21 9005 32768", TakeLogWithoutActivation());
    // Help and F1: the page's help context.
    testkit::UiAnswers ui;
    EXPECT_EQ(5021u, m_frame->ShowHelp());
    m_frame->GoNext();
    ::PostMessage(m_frame->GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0);
    Pump();
    EXPECT_EQ(5023u, m_frame->GetLastHelpContext());
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[1].text.find("5023"));
}

TEST_F(WizardHost, AProjectIsBuiltSavedAndOpenedAgain) {
    ASSERT_TRUE(m_frame->LoadTask("WizardTestTask.dll"));
    CProjectPanel* panel = m_frame->GetProjectPanel();
    testkit::UiAnswers ui;
    // A clip that cannot be decoded is refused by name.
    const std::string bad = m_work.writeFile("broken.mpg", std::string(5000, 'z'));
    EXPECT_FALSE(panel->AddClip(bad.c_str()));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("broken.mpg"));
    ASSERT_TRUE(panel->AddClip(fx("dvd.mpg").c_str()));
    ASSERT_TRUE(panel->AddClip(fx("vcd.mpg").c_str()));
    ASSERT_TRUE(panel->SetChapters(0, {1.0, 2.0}));
    // A menu of the shipped templates, its first page in the preview.
    ASSERT_GE(panel->GetTemplateFiles().size(), 3u);
    std::string sunrise;
    for (const CString& t : panel->GetTemplateFiles())
        if (CString(t).Right(11) == "Sunrise.qfo") sunrise = (LPCTSTR)t;
    ASSERT_FALSE(sunrise.empty());
    ASSERT_TRUE(panel->SetMenuTemplate(sunrise.c_str()));
    EXPECT_NE(nullptr, panel->GetPreview());
    EXPECT_FALSE(panel->SetMenuTemplate(fx("dvd.mpg").c_str()));
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[1].text.find("dvd.mpg"));
    ASSERT_TRUE(panel->MoveTitle(1, -1));
    CEzProject* project = m_frame->GetProject();
    ASSERT_NE(nullptr, project);
    EXPECT_TRUE(project->IsModified());
    EXPECT_STREQ("vcd", project->GetDisc(0)->GetTitle(0)->GetName());
    EXPECT_EQ(2, project->GetDisc(0)->GetTitle(1)->GetChapterNumber());
    char title[128];
    m_frame->GetWindowText(title, sizeof(title));
    EXPECT_STREQ("DVD Wizard - Test task - DVD Project 1.dwz *", title);

    testkit::SaveDialogScreenshot(m_frame->GetSafeHwnd(), "wizardhost-1000x720");
    for (SIZE size : {SIZE{800, 600}, SIZE{1280, 1024}}) {
        // One pixel down: a window covering the whole screen makes Wine clip
        // the pointer through a window of its desktop process.
        m_frame->SetWindowPos(nullptr, 0, 1, size.cx, size.cy, SWP_NOZORDER);
        Pump();
        for (const std::string& fault : testkit::DialogLayoutFaults(m_frame->GetSafeHwnd())) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(m_frame->GetSafeHwnd(),
                                      ("wizardhost-" + std::to_string(size.cx) + "x" + std::to_string(size.cy)).c_str());
    }

    // Saved where the user says, then opened again: the same titles.
    const std::string path = m_work.file("Trip.dwz");
    ui.answerFileDialog({path});
    ASSERT_TRUE(m_frame->SaveProject(TRUE));
    EXPECT_FALSE(project->IsModified());
    m_frame->GetWindowText(title, sizeof(title));
    EXPECT_STREQ("DVD Wizard - Test task - Trip.dwz", title);
    ASSERT_TRUE(m_frame->NewProject(2));
    EXPECT_EQ(0, m_frame->GetProject()->GetDisc(0)->GetTitleNumber());
    ASSERT_TRUE(m_frame->OpenProject(path.c_str()));
    CDisc* disc = m_frame->GetProject()->GetDisc(0);
    ASSERT_EQ(2, disc->GetTitleNumber());
    EXPECT_STREQ(fx("vcd.mpg").c_str(), disc->GetTitle(0)->GetSourcePath());
    EXPECT_EQ(2, disc->GetTitle(1)->GetChapterNumber());
    EXPECT_STREQ(sunrise.c_str(), disc->GetMenuTemplate(0));
    EXPECT_NE(nullptr, panel->GetPreview());
    // The recent list has it first.
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, REG_KEY_PREOPEN_PRJ, 0, KEY_READ, &key));
    char first[MAX_PATH] = "";
    DWORD size = sizeof(first);
    RegQueryValueExA(key, "Project0", nullptr, nullptr, (BYTE*)first, &size);
    RegCloseKey(key);
    EXPECT_EQ(path, first);

    // A changed project asks before a new one replaces it; Cancel keeps it.
    panel->RemoveTitle(0);
    ui.answerNext(IDCANCEL);
    EXPECT_FALSE(m_frame->NewProject(1));
    EXPECT_EQ(1, m_frame->GetProject()->GetDisc(0)->GetTitleNumber());
}

TEST_F(WizardHost, TheTaskRunsTheFileCommandsItAnswersFor) {
    ASSERT_TRUE(m_frame->LoadTask("WizardTestTask.dll"));
    TakeLog();
    testkit::UiAnswers ui;
    // Open is the task's: the host asks it and hands it the command.
    BOOL enabled = FALSE;
    EXPECT_TRUE(m_frame->TaskRunsCommand(ID_FILE_OPEN_PROJECT, &enabled));
    EXPECT_TRUE(enabled);
    m_frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    std::string log = TakeLogWithoutActivation();
    EXPECT_EQ(0u, log.find("host 1052 16005;")) << log;
    EXPECT_EQ(log.size() - 15, log.rfind("host 1053 16005")) << log;
    // Save is the host's own: the project goes to its file.
    EXPECT_FALSE(m_frame->TaskRunsCommand(ID_FILE_SAVE_PROJECT, nullptr));
    m_frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT);
    EXPECT_TRUE(testkit::fileExists(m_frame->GetProject()->GetProjectPath().GetString()));
    log = TakeLogWithoutActivation();
    EXPECT_EQ(0u, log.find("host 1052 16003")) << log;
    EXPECT_EQ(std::string::npos, log.find("1053")) << log;
    // Leaving: the task is told it is left, then that the host closes.
    ASSERT_TRUE(m_frame->UnloadTask());
    EXPECT_TRUE(ui.prompts().empty());
}

TEST_F(WizardHost, TheSettingsAndChaptersDialogs) {
    testkit::UiAnswers ui;
    // Settings: the user switches to PAL and sets another DVD folder.
    ui.onDialog(IDD_SETTINGS, [](CDialog* dlg) {
        for (const std::string& fault : testkit::DialogLayoutFaults(dlg->GetSafeHwnd())) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(dlg->GetSafeHwnd(), "wizardhost-settings");
        dlg->SetDlgItemText(IDC_SET_DVD, "E:\\dvd folders");
        dlg->CheckRadioButton(IDC_SET_NTSC, IDC_SET_PAL, IDC_SET_PAL);
        dlg->CheckDlgButton(IDC_SET_STOP_TAPE, 1);
        testkit::UiAnswers::click(dlg, IDOK);
    });
    m_frame->SendMessage(WM_COMMAND, ID_FILE_SETTINGS);
    HostSettings stored;
    stored.Load();
    EXPECT_STREQ("E:\\dvd folders", stored.strDvdFolder);
    EXPECT_EQ(1, stored.nTimeBase);
    EXPECT_EQ(1, stored.nStopTape);
    int value = 0;
    Ask(HOSTMSG_GET_VALUE, HOSTVALUE_STOP_TAPE, &value);
    EXPECT_EQ(1, value);

    // Chapters of a title, typed as seconds.
    ASSERT_TRUE(m_frame->GetProjectPanel()->AddClip(fx("dvd.mpg").c_str()));
    m_frame->GetProjectPanel()->SelectTitle(0);
    ui.onDialog(IDD_CHAPTERS, [](CDialog* dlg) {
        for (const std::string& fault : testkit::DialogLayoutFaults(dlg->GetSafeHwnd())) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(dlg->GetSafeHwnd(), "wizardhost-chapters");
        dlg->SetDlgItemText(IDC_CHAPTER_TIMES, "0.5, 1.5 2.5");
        testkit::UiAnswers::click(dlg, IDOK);
    });
    m_frame->GetProjectPanel()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHAPTERS, BN_CLICKED), 0);
    CTitle* title = m_frame->GetProject()->GetDisc(0)->GetTitle(0);
    ASSERT_EQ(3, title->GetChapterNumber());
    EXPECT_EQ(38u, title->GetChapter(1)->GetClipPosition());  // 1.5 s at 25 frames/s, rounded
    EXPECT_TRUE(ui.prompts().empty());
}

}  // namespace
