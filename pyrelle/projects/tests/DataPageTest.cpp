// The data and MP3 project pages end to end: trees dropped on the explorer,
// the project's size, the burn settings reaching the burn request, burns
// to virtual recorders and to image files (read back by standard tools
// when PYRELLE_READBACK_DIR is set), and the checks before a burn.
#include "PagesWorld.h"

#include "AddFilesWorkers.h"
#include "DataBrowseBws.h"
#include "DataBrowseFrm.h"
#include "DataBurnDlg.h"
#include "DiscLayoutSession.h"
#include "ExplorerMessages.h"
#include "LayoutItemNames.h"
#include "MP3ClientDlg.h"
#include "Mp3Length.h"
#include "Requests.h"
#include "data_ids.h"
#include "frame_ids.h"
#include "pages_ids.h"

#include <mmsystem.h>
#include <shlobj.h>

#include <atomic>
#include <thread>

#include <testkit/AudioFiles.h>
#include <testkit/DialogLook.h>
#include <testkit/WindowAnswerer.h>

namespace {

// CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand afterwards; without it the
// dialog would not react to the new choice. Data that no item carries leaves the selection alone,
// yet the message still goes out.
void Select(CWnd* dlg, int id, DWORD_PTR data) {
    CComboBox* box = static_cast<CComboBox*>(dlg->GetDlgItem(id));
    for (int i = 0; i < box->GetCount(); ++i)
        if (box->GetItemData(i) == data) box->SetCurSel(i);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)box->m_hWnd);
}
// A control that is not in the dialog reads as disabled too, because IsWindowEnabled gives 0 for a
// null window.
bool Enabled(CWnd* dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg->m_hWnd, id)) != 0; }
bool Checked(CWnd* dlg, int id) { return ::IsDlgButtonChecked(dlg->m_hWnd, id) == BST_CHECKED; }
// Text longer than 255 characters comes back cut to fit the buffer.
std::string Text(CWnd* dlg, int id) {
    char text[256] = "";
    ::GetDlgItemTextA(dlg->m_hWnd, id, text, sizeof text);
    return text;
}
// Sets the tick without a BN_CLICKED; a script that needs the dialog to react must send that
// message itself, as the "iso label" case does.
void Check(CWnd* dlg, int id, bool on) { ::CheckDlgButton(dlg->m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); }
// Chooses the folder in this program's folder dialog, once it shows, and
// presses OK.
struct FolderAnswer {
    // A full path without a trailing backslash: its last part is compared with the label of the
    // tree's selected item.
    std::string folder;
    // Set once OK has been posted. It ends the answering thread's loop, and the test checks it
    // after the join.
    std::atomic<bool> done{false};
};
// Called by EnumWindows for each top-level window: TRUE goes on to the next one, FALSE ends the
// pass. One pass takes one step, either asking for the folder or pressing OK, so the caller has to
// repeat the enumeration until done is set.
BOOL CALLBACK ChooseInFolderDialog(HWND w, LPARAM param) {
    DWORD pid = 0;
    char cls[16] = "";
    GetWindowThreadProcessId(w, &pid);
    // Accepts just a visible dialog of this process (#32770 is the system's dialog class) with a
    // tree view as direct child. The process check also matters below, where a pointer to a local
    // buffer is sent to the tree.
    if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || !GetClassNameA(w, cls, sizeof cls) ||
        strcmp(cls, "#32770") || !FindWindowExA(w, nullptr, "SysTreeView32", nullptr))
        return TRUE;
    auto* answer = reinterpret_cast<FolderAnswer*>(param);
    // The dialog may still move to its starting folder after it shows: the
    // answer is given only once the tree really has the folder selected.
    HWND tree = FindWindowExA(w, nullptr, "SysTreeView32", nullptr);
    char text[MAX_PATH] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = sizeof text;
    // "C:\\work\\added" gives "added". With no backslash, npos + 1 wraps to 0 and the whole string
    // is kept.
    const std::string leaf = answer->folder.substr(answer->folder.find_last_of('\\') + 1);
    if (!item.hItem || !TreeView_GetItem(tree, &item) || _stricmp(text, leaf.c_str())) {
        // With TRUE as wParam the message takes a path string instead of an item list. Selection
        // may not be complete when the call returns, so this pass stops here and a later one looks
        // at the tree again.
        SendMessageA(w, BFFM_SETSELECTIONA, TRUE, (LPARAM)answer->folder.c_str());
        return FALSE;
    }
    // Posted, not sent, so the answering thread does not wait while the dialog handles OK and
    // closes.
    PostMessageA(w, WM_COMMAND, IDOK, 0);
    answer->done = true;
    return FALSE;
}

// Adds to the shared pages fixture a tree whose megabyte count is known and a screenshot taken
// with the list in a settled state.
class DataPage : public PagesWorld {
protected:
    // Focus and a selected second row make the picture show an active list. Five rounds of pumping
    // and sleeping give painting about 250 ms to finish.
    void Shot(const char* name) {
        page->GetFrame()->GetListPane()->SetFocus();
        ListView_SetItemState(page->GetFrame()->GetListPane()->m_hWnd, 1, LVIS_SELECTED, LVIS_SELECTED);
        for (int i = 0; i < 5; ++i) {
            ::PumpPending();
            ::Sleep(50);
        }
        testkit::SaveDialogScreenshot(host.m_hWnd, name);
    }
    // A tree with a file of five million bytes beside MakeTree's files.
    std::string BigTree(const char* name) {
        // The number 3 ends up in the names of the tree's files, and Entries below spells out
        // those same names.
        const std::string tree = MakeTree(name, 3);
        dir.writeFile(std::string(name) + "\\big.bin", std::string(5000000, 'b'));
        return tree;
    }
    // Fits trees from BigTree only, since the names contain its 3 and include big.bin.
    static std::vector<std::string> Entries(const std::string& tree) {
        return {tree + "\\Docs 3", tree + "\\Top File 3.txt", tree + "\\empty3.dat", tree + "\\big.bin"};
    }
};

}  // namespace

// Burns one layout twice, first to the DVD writer and then to an image file, with the settings
// dialog scripted differently each time.
TEST_F(DataPage, ComposedTreeBurnsToADvdAndToAnImageFile) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E'), testkit::EngineWorld::cdWriter('F')}));
    const std::string tree = BigTree("dvd");
    ASSERT_TRUE(Page(1, 1, 'E'));
    EXPECT_FALSE(page->CanBurn());
    EXPECT_NE(0, Drop(Entries(tree)));
    EXPECT_TRUE(page->CanBurn());
    // Folders first, sizes grouped by thousands (a space after them keeps
    // the last digit off the column's edge), an empty folder size only for
    // folders.
    const auto rows = Rows();
    ASSERT_EQ(4u, rows.size());
    // Position 0 means the row starts with this text; columns after the size are left unchecked.
    EXPECT_EQ(0u, rows[0].find("Docs 3||"));
    EXPECT_EQ(0u, rows[1].find("big.bin|5,000,000 |"));
    EXPECT_EQ(0u, rows[2].find("empty3.dat|0 |"));
    EXPECT_EQ(0u, rows[3].find("Top File 3.txt|14 |"));
    // The meter counts DVD megabytes of a million bytes.
    ULONGLONG bytes = 0;
    ASSERT_EQ(S_OK, page->GetSession()->GetLayoutImage()->GetByteSize(0, -1, &bytes));
    // Integer division drops the remainder, so a total from 5,000,000 up to 5,999,999 bytes reads
    // as 5.
    EXPECT_EQ((int)(bytes / 1000000), page->GetMeasuredMB());
    EXPECT_EQ(5, page->GetMeasuredMB());
    Shot("data_page");

    // Registered before Burn because the dialog is modal: the script has to be in place when it
    // opens.
    ui.onDialog(IDD_DATA_BURN, [&](CDialog* dlg) {
        EXPECT_EQ("Data: 5 MB    Free on the disc: 4707 MB", Text(dlg, IDC_DB_SPACE));
        EXPECT_EQ(std::vector<std::string>{}, testkit::DialogLayoutFaults(dlg->m_hWnd));
        Select(dlg, IDC_DB_FILE_SYSTEM, ENGINE_FS_ISO9660);
        dlg->SetDlgItemText(IDC_DB_LABEL, "Holiday 2026");
        dlg->SetDlgItemText(IDC_DB_COPIES, "1");
        // Writing directly comes back in the request as its opposite, bImageFirst 0.
        Check(dlg, IDC_DB_DIRECT, true);
        Check(dlg, IDC_DB_CHECK_OPEN, false);
        testkit::SaveDialogScreenshot(dlg->m_hWnd, "data_burn_settings");
        testkit::UiAnswers::click(dlg, IDOK);
    });
    page->Burn(nullptr);
    const BURN_REQUEST& r = page->GetBurnRequest();
    EXPECT_EQ('E', r.nDrive);
    EXPECT_EQ(ENGINE_FS_ISO9660, r.dwFileSystem);
    EXPECT_STREQ("Holiday 2026", r.szVolumeLabel);
    EXPECT_EQ(0, r.bImageFirst);
    EXPECT_EQ(0, r.bCheckOpen);
    EXPECT_EQ(2u, r.dwImageOptions);
    EXPECT_EQ(1, r.nCopies);
    EXPECT_EQ("1", Key('E', "Sessions"));
    EXPECT_EQ("iso9660", Key('E', "FileSystem"));
    Expect("page-dvdr", ContentPath('E'), "xorriso", {tree});
    // The session keeps the label it had before the burn settings.
    const char* label = nullptr;
    const wchar_t* wide = nullptr;
    ASSERT_EQ(S_OK, page->GetSession()->GetVolumeLabel(&label, &wide));
    EXPECT_STRNE("Holiday 2026", label);

    // No recorder: a UDF image file instead, named without its extension
    // (the dialog gives the image's).
    WindowAnswerer answerer;
    const std::string image = dir.path() + "\\page udf.iso";
    answerer.SaveTitle("Save the Disc Image As");
    answerer.SavePath(dir.path() + "\\page udf");
    ui.onDialog(IDD_DATA_BURN, [&](CDialog* dlg) {
        // Item data 0 stands for the image file. The checks that follow depend on the change
        // notification: closing the disc is ticked and locked, and copies and speed are greyed.
        Select(dlg, IDC_DB_RECORDER, 0);
        EXPECT_TRUE(Checked(dlg, IDC_DB_CLOSE_DISC));
        EXPECT_FALSE(Enabled(dlg, IDC_DB_CLOSE_DISC));
        EXPECT_FALSE(Enabled(dlg, IDC_DB_COPIES));
        EXPECT_FALSE(Enabled(dlg, IDC_DB_SPEED));
        // UDF 1.02 is accepted for an image file, whereas the settings test below shows UDF 2.00
        // being turned back to a recorder.
        Select(dlg, IDC_DB_FILE_SYSTEM, ENGINE_FS_UDF102);
        testkit::UiAnswers::click(dlg, IDOK);
    });
    page->Burn(nullptr);
    // Drive 0 marks a burn to a file, and szImagePath then says where. The path is compared
    // without regard to case, as Windows treats file names.
    EXPECT_EQ(0, page->GetBurnRequest().nDrive);
    EXPECT_STRCASEEQ(image.c_str(), page->GetBurnRequest().szImagePath);
    Expect("page-image-udf", image, "7z", {tree});
}

TEST_F(DataPage, DiscKindSetsTheMegabyte) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string tree = BigTree("kinds");
    struct Case {
        int kind;
        double bytesPerMB;
        int megabytes;
    } const cases[] = {{0, 1048576.0, 4}, {1, 1000000.0, 5}, {2, 1000000.0, 5}};
    // 5,000,000 / 1,048,576 is 4.77 and shows as 4, while 5,000,000 / 1,000,000 shows as 5. Only
    // big.bin is dropped, so no small file blurs the figure.
    for (const Case& c : cases) {
        ASSERT_TRUE(Page(1, c.kind, 'E'));
        // Kinds 1 and 2 are both reported as 1; kind 0 stays 0.
        EXPECT_EQ(c.kind ? 1 : 0, page->GetDiscKind()) << c.kind;
        EXPECT_EQ(c.bytesPerMB, page->GetBytesPerMB()) << c.kind;
        Drop({tree + "\\big.bin"});
        EXPECT_EQ(c.megabytes, page->GetMeasuredMB()) << c.kind;
    }
}

TEST_F(DataPage, ProjectOnTheDiscInTheRecorderAddsASession) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    // Different numbers keep the names of the two trees apart, so the second drop adds rows
    // instead of raising questions about existing items.
    const std::string first = MakeTree("first", 1), second = MakeTree("second", 2);
    auto entries = [](const std::string& tree, int n) {
        const std::string s = std::to_string(n);
        return std::vector<std::string>{tree + "\\Docs " + s, tree + "\\Top File " + s + ".txt",
                                        tree + "\\empty" + s + ".dat"};
    };
    ui.onDialog(IDD_DATA_BURN, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, IDOK); });
    ASSERT_TRUE(Page(1, 1, 'E'));
    Drop(entries(first, 1));
    page->Burn(nullptr);
    ASSERT_EQ("1", Key('E', "Sessions"));
    // Has to be read between the burns: the second one uses more of the disc, and this value is
    // the start handed to the last check.
    const unsigned start = (unsigned)std::stoul(Key('E', "Used"));

    // The disc's files are listed (grey: they are only on the disc) beside
    // the new ones; the recorder and the copies stay as they are.
    ASSERT_TRUE(Page(1, 1, 'E', 1));
    // Nothing has been dropped on this page yet, so all three rows come from the first session.
    EXPECT_EQ(3u, Rows().size());
    Drop(entries(second, 2));
    EXPECT_EQ(6u, Rows().size());
    ui.onDialog(IDD_DATA_BURN, [](CDialog* dlg) {
        EXPECT_FALSE(Enabled(dlg, IDC_DB_RECORDER));
        EXPECT_FALSE(Enabled(dlg, IDC_DB_COPIES));
        // The new files hold far less than a million bytes, which leaves 0 whole megabytes.
        EXPECT_NE(std::string::npos, Text(dlg, IDC_DB_SPACE).find("Data: 0 MB")) << Text(dlg, IDC_DB_SPACE);
        testkit::UiAnswers::click(dlg, IDOK);
    });
    page->Burn(nullptr);
    EXPECT_EQ(std::vector<UINT>{}, Boxes());
    EXPECT_EQ("2", Key('E', "Sessions"));
    // Both trees are expected, because the second session must still present the files of the
    // first.
    Expect("page-dvdr-second-session", ContentPath('E'), "xorriso", {first, second}, start);
}

TEST_F(DataPage, ChecksBeforeTheBurnStopIt) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string tree = BigTree("checks");
    ASSERT_TRUE(Page(1, 0, 'E'));
    ui.onDialog(IDD_DATA_BURN, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, IDOK); });
    // An empty layout.
    page->Burn(nullptr);
    EXPECT_EQ(std::vector<UINT>{IDS_PROJECT_EMPTY}, Boxes());
    // A CD project and a DVD in the recorder: the user cancels.
    Drop({tree + "\\Top File 3.txt"});
    // Queued before Burn, which asks its question while it runs.
    ui.answerNext(IDCANCEL);
    page->Burn(nullptr);
    // Prompts add up over the test: index 0 is the empty-project notice and index 1 the question
    // about the disc.
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[1].text.find("This is a CD project, but the recorder holds a DVD"));
    // A disc that is still blank shows that the cancel came before anything was written.
    EXPECT_EQ("blank", Key('E', "State"));
}

// Opens the settings dialog directly, without a page, from a table of starting values. Each script
// works on the open dialog, and the prompts of all cases are collected in order and compared at
// the end.
TEST_F(DataPage, BurnSettingsFollowRecorderFileSystemAndLabel) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    struct Case {
        const char* name;
        int recorder;
        BOOL existing;
        DWORD fileSystem;
        std::function<void(CDialog*)> script;
    };
    std::vector<UINT> asked;
    const Case cases[] = {
        {"udf forces direct writing", 'E', FALSE, ENGINE_FS_UDF200,
         [](CDialog* dlg) {
             // Nothing is clicked here: the state follows from the file system already set in the
             // request when the dialog opens.
             EXPECT_TRUE(Checked(dlg, IDC_DB_DIRECT));
             EXPECT_FALSE(Enabled(dlg, IDC_DB_DIRECT));
             EXPECT_FALSE(Checked(dlg, IDC_DB_TEST_WRITE));
             EXPECT_FALSE(Enabled(dlg, IDC_DB_TEST_WRITE));
             EXPECT_FALSE(Enabled(dlg, IDC_DB_JOLIET));
         }},
        {"udf needs a recorder", 'E', FALSE, ENGINE_FS_UDF200,
         [](CDialog* dlg) {
             // Choosing the image file brings up a prompt, and the box then goes back to drive E.
             Select(dlg, IDC_DB_RECORDER, 0);
             auto* box = static_cast<CComboBox*>(dlg->GetDlgItem(IDC_DB_RECORDER));
             EXPECT_EQ((DWORD_PTR)'E', box->GetItemData(box->GetCurSel()));
         }},
        {"iso label", 'E', FALSE, ENGINE_FS_ISO9660,
         [](CDialog* dlg) {
             Check(dlg, IDC_DB_JOLIET, false);
             // Check changes only the tick, so the click is reported separately to let the dialog
             // take in that Joliet is off.
             dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DB_JOLIET, BN_CLICKED), 0);
             dlg->SetDlgItemText(IDC_DB_LABEL, "my disc.x1");
             testkit::UiAnswers::click(dlg, IDOK);
             EXPECT_EQ("my disc.x1", Text(dlg, IDC_DB_LABEL));  // cancelled: still open, unchanged
         }},
        {"existing disc too full", 'E', TRUE, ENGINE_FS_ISO9660,
         [](CDialog* dlg) {
             EXPECT_FALSE(Enabled(dlg, IDC_DB_RECORDER));
             EXPECT_FALSE(Enabled(dlg, IDC_DB_COPIES));
             // 500 of data against 400 of space makes OK raise the too-large prompt.
             testkit::UiAnswers::click(dlg, IDOK);
         }},
    };
    for (const Case& c : cases) {
        // The list of prompts keeps growing from case to case; this index marks where the current
        // case begins.
        const size_t before = ui.prompts().size();
        if (std::string(c.name) == "iso label") {
            ui.answerNext(IDOK);      // the note on ISO 9660 names
            ui.answerNext(IDCANCEL);  // the label as it would be written
        }
        ui.onDialog(IDD_DATA_BURN, [&](CDialog* dlg) {
            c.script(dlg);
            // Ends the modal loop, since the scripts leave the dialog open; otherwise DoModal
            // would not return.
            dlg->EndDialog(IDCANCEL);
        });
        CDataBurnDlg dlg(&host);
        // Everything the dialog starts from has to be filled in before DoModal.
        dlg.m_request.cbSize = sizeof dlg.m_request;
        dlg.m_request.dwFileSystem = c.fileSystem;
        dlg.m_request.dwImageOptions = 2;
        dlg.m_request.nCopies = 1;
        lstrcpyA(dlg.m_request.szVolumeLabel, "DATA");
        dlg.m_nRecorder = c.recorder;
        dlg.m_bExistingDisc = c.existing;
        dlg.m_nDataSize = 500;
        // Just the existing-disc case is given a space figure, and it is below the 500 of data.
        dlg.m_nDiscSpace = c.existing ? 400 : 0;
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << c.name;
        const auto prompts = ui.prompts();
        for (size_t i = before; i < prompts.size(); ++i) asked.push_back(prompts[i].promptId);
        if (std::string(c.name) == "iso label") {
            // Makes sure that back() exists and belongs to this case, not to an earlier one.
            ASSERT_LT(before, prompts.size());
            // "my disc.x1" would be written in capitals with the space replaced by an underscore.
            EXPECT_NE(std::string::npos, prompts.back().text.find("\"MY_DISC.X1\"")) << prompts.back().text;
        }
    }
    // The first case asks nothing, the second once, "iso label" twice and the full disc once. The
    // 0 is the id of the label question, whose text is checked in the loop.
    EXPECT_EQ((std::vector<UINT>{IDS_UDF_NEEDS_RECORDER, IDS_ISO_NAMES, 0, IDS_LAYOUT_TOO_LARGE}), asked);
}

// 5,446,350 samples at 44,100 a second last 123.5 seconds. The half second is 37.5 of the 75 CD
// frames in a second, cut to 37.
TEST(Mp3Length, TextOfTheLength) {
    // Two minutes 3.5 seconds without a frame rate: 37 CD frames.
    EXPECT_EQ("02:03:37", std::string(gfnFormatMp3Length(5446350, 44100, 0, 0)));
    EXPECT_EQ("", std::string(gfnFormatMp3Length(5446350, 0, 0, 0)));  // a damaged file's rate
    // Starts non-empty to show that a refused file clears the text instead of leaving the old one.
    CString text = "x";
    EXPECT_FALSE(gfnGetMp3Length("C:\\music\\a.wav", &text));
    EXPECT_EQ("", std::string(text));
    const std::string fixtures = testkit::audioFixtures();
    // Without the fixtures the test ends here and still passes on the checks above.
    if (fixtures.empty()) return;
    // Success and a length are separate matters: this file is accepted although no length can be
    // given.
    EXPECT_TRUE(gfnGetMp3Length((fixtures + "\\noise.mp3").c_str(), &text));
    EXPECT_EQ("", std::string(text));
    EXPECT_TRUE(gfnGetMp3Length((fixtures + "\\cbr44.mp3").c_str(), &text));
    EXPECT_EQ(0u, std::string(text).find("00:03:")) << (LPCSTR)text;
}

TEST_F(DataPage, Mp3PageListsLengthsRefusesOtherFilesAndBurnsToACdr) {
    const std::string fixtures = testkit::audioFixtures();
    if (fixtures.empty()) GTEST_SKIP() << "no audio fixtures";
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::string tree = dir.makeDir("mp3");
    const std::string notes = dir.writeFile("notes.txt", "not music\n");
    // Copied into a folder of their own, so that the burnt disc can be compared with a tree
    // holding exactly these two files.
    for (const char* name : {"cbr44.mp3", "vbr22.mp3"})
        ASSERT_TRUE(::CopyFileA((fixtures + "\\" + name).c_str(), (tree + "\\" + name).c_str(), FALSE));
    ASSERT_TRUE(Page(2, 0, 'F'));
    // The file that is not MP3 is refused with the program's question; Skip.
    std::string refused;
    ui.onDialog(IDD_MESSAGE, [&](CDialog* dlg) {
        // Kept in a variable because the dialog is gone by the time Drop returns.
        refused = Text(dlg, IDC_MSG_TEXT);
        testkit::UiAnswers::click(dlg, IDOK);
    });
    // The refused file sits in the middle, which proves that skipping it does not stop the files
    // after it.
    Drop({tree + "\\cbr44.mp3", notes, tree + "\\vbr22.mp3"});
    EXPECT_EQ(std::vector<UINT>{IDD_MESSAGE}, ui.dialogsShown());
    EXPECT_NE(std::string::npos, refused.find("notes.txt")) << refused;
    const auto rows = Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(0u, rows[0].find("cbr44.mp3|")) << rows[0];
    EXPECT_NE(std::string::npos, rows[0].find("|00:03:")) << rows[0];
    EXPECT_NE(std::string::npos, rows[1].find("|00:02:")) << rows[1];
    Shot("mp3_page");

    ui.onDialog(IDD_DATA_BURN, [](CDialog* dlg) {
        EXPECT_FALSE(Enabled(dlg, IDC_DB_FILE_SYSTEM));
        testkit::UiAnswers::click(dlg, IDOK);
    });
    page->Burn(nullptr);
    EXPECT_EQ('F', page->GetBurnRequest().nDrive);
    EXPECT_EQ("1", Key('F', "Sessions"));
    Expect("page-mp3-cdr", ContentPath('F'), "xorriso", {tree});
}

TEST_F(DataPage, Mp3PreviewFollowsTheSelection) {
    const std::string fixtures = testkit::audioFixtures();
    if (fixtures.empty()) GTEST_SKIP() << "no audio fixtures";
    if (::waveOutGetNumDevs() == 0) GTEST_SKIP() << "no wave output device";
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    ASSERT_TRUE(Page(2, 0, 'F'));
    Drop({fixtures + "\\cbr44.mp3", fixtures + "\\vbr22.mp3"});
    // Play needs one MP3 row needs one MP3 row with a length; while it plays the
    // pause button takes the play button's place; another row stops it.
    auto* mp3 = static_cast<CMP3ClientDlg*>(page);
    HWND list = page->GetFrame()->GetListPane()->m_hWnd;
    // Index -1 applies the change to every row, so the check starts with nothing selected.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    ::PumpPending();
    EXPECT_FALSE(mp3->CanPlay());
    ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    ::PumpPending();
    EXPECT_TRUE(mp3->CanPlay());
    EXPECT_FALSE(mp3->CanStop());
    mp3->Play();
    ASSERT_TRUE(mp3->CanStop());
    EXPECT_TRUE(mp3->CanPause());
    EXPECT_FALSE(mp3->CanPlay());
    EXPECT_TRUE(::IsWindowVisible(mp3->m_pause.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(mp3->m_play.m_hWnd));
    mp3->Pause();
    EXPECT_TRUE(mp3->CanPlay());
    EXPECT_TRUE(::IsWindowVisible(mp3->m_play.m_hWnd));
    mp3->Play();  // resumes
    EXPECT_TRUE(mp3->CanPause());
    // Selecting a row by message leaves other rows selected, so row 0 is cleared first; otherwise
    // two rows would be selected.
    ListView_SetItemState(list, 0, 0, LVIS_SELECTED);
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    ::PumpPending();
    EXPECT_FALSE(mp3->CanStop());
}

// Add Folder on the page (the folder chosen in its folder dialog) gives the layout the add-folder worker gives on its own: the
// same rows at the top and inside the folder, the same size and meter.
TEST_F(DataPage, AddFolderThroughThePageMatchesTheWorker) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string tree = BigTree("added");
    struct Added {
        std::vector<std::string> top, inside;
        ULONGLONG bytes = 0;
        int meter = 0;
    };
    // Reads the top rows first, because it then moves the list into the added folder. Item 0 is
    // that folder, as the layout holds nothing else.
    auto look = [&](Added* seen) {
        seen->top = Rows();
        ILayoutFolder* root = nullptr;
        ASSERT_EQ(S_OK, page->GetSession()->GetRootFolder(&root));
        IUnknown* item = nullptr;
        ASSERT_EQ(S_OK, root->GetItem(0, &item));
        ILayoutFolder* folder = gfnQueryLayoutFolder(item);
        ASSERT_TRUE(folder);
        page->GetFrame()->ShowFolderContents(folder);
        ::PumpPending();
        seen->inside = Rows();
        // The folder pointer and the item pointer each hold their own reference, and both are kept
        // until the rows have been read.
        folder->Release();
        item->Release();
        root->Release();
        ASSERT_EQ(S_OK, page->GetSession()->GetLayoutImage()->GetByteSize(0, -1, &seen->bytes));
        seen->meter = page->GetMeasuredMB();
    };

    Added byPage, byWorker;
    ASSERT_TRUE(Page(1, 1, 'E'));
    // The current folder belongs to the whole process, so it is saved here and put back after the
    // dialog.
    char before[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, before);
    // The dialog opens in the current folder (which it may choose after it
    // shows), and is told the same.
    ::SetCurrentDirectoryA(tree.c_str());
    FolderAnswer answer;
    answer.folder = tree;
    std::atomic<bool> stop{false};
    // AddFolder blocks this thread in its modal dialog, so a second thread has to find the dialog
    // and answer it, trying again every 20 ms.
    std::thread answering([&] {
        while (!stop && !answer.done) {
            EnumWindows(ChooseInFolderDialog, (LPARAM)&answer);
            Sleep(20);
        }
    });
    page->AddFolder();
    // Ends the loop even if no dialog was ever answered. The join comes before the next ASSERT,
    // because leaving the test with a joinable thread would terminate the program.
    stop = true;
    answering.join();
    ::SetCurrentDirectoryA(before);  // the page goes to the folder it added
    ASSERT_TRUE(answer.done);
    ::PumpPending();
    look(&byPage);

    // A new page gives the worker an empty layout to start from, like the one the first run had.
    ASSERT_TRUE(Page(1, 1, 'E'));
    CDataBrowseFrm* frame = page->GetFrame();
    ADD_FOLDER_REQUEST request = {};
    request.cbSize = sizeof request;
    lstrcpynA(request.szFolder, tree.c_str(), sizeof request.szFolder);
    request.pTargetFolder = frame->GetCurrentFolder(FALSE);
    request.nOption2 = 1;
    request.nOption3 = 1;
    ASSERT_TRUE(gfnRunAddWorker(&gfnAddFolderThreadProc, &request, &request.pBusy));
    ASSERT_EQ(S_OK, request.hrResult);
    // The worker hands out a reference to the added item, which the caller must release.
    if (request.pAddedOut) ((IUnknown*)request.pAddedOut)->Release();
    // The worker is called without the page, so the test refreshes the views itself: the tree,
    // then the list, then the notice that brings the meter up to date.
    frame->RebuildTree(nullptr, nullptr);
    frame->ShowFolder(nullptr);
    frame->SendMessage(UM_LAYOUT_CHANGED);
    ::PumpPending();
    look(&byWorker);

    ASSERT_EQ(1u, byPage.top.size());
    EXPECT_EQ(0u, byPage.top[0].find("added||"));
    EXPECT_EQ(byWorker.top, byPage.top);
    EXPECT_EQ(byWorker.inside, byPage.inside);
    // The subfolder, the text file, the empty file and big.bin.
    EXPECT_EQ(4u, byPage.inside.size());
    EXPECT_EQ(byWorker.bytes, byPage.bytes);
    EXPECT_EQ(byWorker.meter, byPage.meter);
    // A fixed figure as well, so that two equally wrong results cannot pass by matching each
    // other.
    EXPECT_EQ(5, byPage.meter);
}
