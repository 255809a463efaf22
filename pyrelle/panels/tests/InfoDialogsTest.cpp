// The device and disc information dialogs on CD and DVD writers with
// blank, appendable, closed and no discs: what the user reads matches the
// world of virtual recorders.

#include <windows.h>

#include <dbt.h>

#include <map>

#include "DeviceInfoDlg.h"
#include "DiscInfoDlg.h"
#include "InfoDialogs.h"
#include "PanelTestWorld.h"
#include "panels_info_ids.h"
#include "testkit/DialogLook.h"

namespace {

using testkit::EngineWorld;
using testkit::RecorderSetup;

// What a dialog showed, copied out while its window still exists, because the controls can no
// longer be read once the modal call has returned. ShowDevice fills reads and writes, the disc
// information test fills states. Both flags start as true, the opposite of what information mode
// must show, so a dialog that never opened fails the checks.
struct Seen {
    std::map<int, std::string> texts;
    std::map<std::string, int> reads, writes, states;
    std::vector<std::string> faults;
    bool okVisible = true, comboEnabled = true;
    std::string cancelText, title;
};

// Turns a check list into label and check state pairs. Two rows with the same label would become
// one entry holding the later state, so the size of the map counts distinct labels.
std::map<std::string, int> Rows(const CCheckListBox& list) {
    std::map<std::string, int> rows;
    for (const auto& row : CXInfoDialog::ListRows(list)) rows[(LPCTSTR)row.first] = row.second;
    return rows;
}

// Registers a handler for dialog 2012 and then opens the dialog. The handler runs inside the
// gfnShowDeviceInfo call, so seen is complete by the time that call returns. A null shot means no
// screenshot.
Seen ShowDevice(testkit::UiAnswers& ui, int drive, int mode, const char* shot) {
    Seen seen;
    ui.onDialog(2012, [&](CDialog* dlg) {
        auto* info = static_cast<CDeviceInfoDlg*>(dlg);
        for (int id : {IDC_INFO_SPEED_A, IDC_INFO_SPEED_B, IDC_INFO_DESCRIPTION, IDC_INFO_BUFFER})
            seen.texts[id] = PanelTestWorld::Text(dlg, id);
        // The button is clicked before anything below is read, so the rows, the layout check and
        // the screenshot all belong to the same state of the dialog.
        testkit::UiAnswers::click(dlg, IDC_INFO_EXPAND);
        seen.reads = Rows(info->m_readList);
        seen.writes = Rows(info->m_writeList);
        seen.faults = testkit::DialogLayoutFaults(dlg->m_hWnd);
        if (shot) testkit::SaveDialogScreenshot(dlg->m_hWnd, shot);
        seen.okVisible = ::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDOK)) != 0;
        seen.comboEnabled = ::IsWindowEnabled(::GetDlgItem(dlg->m_hWnd, IDC_INFO_RECORDER)) != 0;
        seen.cancelText = PanelTestWorld::Text(dlg, IDCANCEL);
        dlg->EndDialog(IDCANCEL);
    });
    gfnShowDeviceInfo(drive, nullptr, mode);
    return seen;
}

class InfoDialogs : public PanelTestWorld {};

TEST_F(InfoDialogs, DeviceInfoShowsWhatEachRecorderDoes) {
    struct Case {
        RecorderSetup recorder;
        const char* speedA;
        const char* speedB;
        int writesDvdR, writesDvdPlusRDl, testWrite;
        const char* shot;
    };
    // Takes the setup by value, so the case gets a changed copy.
    auto TrayOpen = [](RecorderSetup r) {
        r.trayOpen = true;
        return r;
    };
    // These bits decide two of the expectations below: 0x6000 & 0x4000 is not zero, so the DVD-ROM
    // row must be checked, while 0x6000 & 0x01000000 is zero, so the CD-R row in the write list
    // must not be.
    RecorderSetup reader = EngineWorld::dvdReader('G');
    reader.caps = 0x00006000;
    // The speeds follow the base rate of the medium: 48 x 150 = 7200 KB/s for CD and 16 x 1385 =
    // 22160 KB/s for DVD. The three numbers after them are the expected check states of the DVD-R,
    // DVD+R DL and Test write rows.
    const Case cases[] = {
        {Drive(EngineWorld::cdWriter('F'), "CD-R"), "48x (7200 KB/s)", "48x (7200 KB/s)", 0, 0, 1, "device_info_cd"},
        {Drive(EngineWorld::cdWriter('F'), "CD-RW", "appendable"), "48x (7200 KB/s)", "48x (7200 KB/s)", 0, 0, 1,
         nullptr},
        {Drive(EngineWorld::dvdWriter('E'), "DVD-R"), "16.0x (22160 KB/s)", "16.0x (22160 KB/s)", 1, 1, 1,
         "device_info_dvd"},
        // A DVD+R takes no test write.
        {Drive(EngineWorld::dvdWriter('E'), "DVD+R", "closed"), "16.0x (22160 KB/s)", "16.0x (22160 KB/s)", 1, 1, 0,
         nullptr},
        {Drive(EngineWorld::dvdWriter('E'), "none"), "48x (7200 KB/s)", "48x (7200 KB/s)", 1, 1, 1, nullptr},
        // A DVD in an open tray is no disc the drive sees: the same table
        // as without one, never a DVD speed counted in CD steps.
        {TrayOpen(Drive(EngineWorld::dvdWriter('E'), "DVD-R")), "48x (7200 KB/s)", "48x (7200 KB/s)", 1, 1, 1,
         nullptr},
        // A reader: no second speed, nothing in the write list.
        {Drive(reader, "DVD-ROM", "closed"), "0.0x (0 KB/s)", "", 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.recorder.letter) + " " + c.recorder.medium + " " + c.recorder.state);
        World({c.recorder});
        Seen seen = ShowDevice(m_ui, c.recorder.letter, 0, c.shot);
        EXPECT_EQ(c.recorder.vendor + " " + c.recorder.model + " " + c.recorder.revision,
                  seen.texts[IDC_INFO_DESCRIPTION]);
        // 2000 KB of buffer read as 2048.
        EXPECT_EQ("2048 KB", seen.texts[IDC_INFO_BUFFER]);
        EXPECT_EQ(c.speedA, seen.texts[IDC_INFO_SPEED_A]);
        EXPECT_EQ(c.speedB, seen.texts[IDC_INFO_SPEED_B]);
        EXPECT_EQ(c.recorder.caps & 0x01000000 ? 1 : 0, seen.writes["CD-R"]);
        EXPECT_EQ(c.writesDvdR, seen.writes["DVD-R"]);
        EXPECT_EQ(c.writesDvdPlusRDl, seen.writes["DVD+R DL"]);
        EXPECT_EQ(c.testWrite, seen.writes["Test write"]);
        EXPECT_EQ(1, seen.reads["CD-ROM"]);
        EXPECT_EQ(c.recorder.caps & 0x4000 ? 1 : 0, seen.reads["DVD-ROM"]);
        // Looking up a label with [] adds it with state 0 if the list lacks it. With 21 rows in
        // the list, a mistyped label above would therefore show up here as a 22nd entry.
        EXPECT_EQ(21u, seen.writes.size());
        // Information mode: nothing to choose.
        EXPECT_FALSE(seen.okVisible);
        EXPECT_FALSE(seen.comboEnabled);
        EXPECT_EQ("Close", seen.cancelText);
        for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
    }
}

TEST_F(InfoDialogs, ChoosingTheRecorderAndNoDrive) {
    World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}, 'E');
    // Asked before any handler is registered: drive 0 must be turned down without a window.
    EXPECT_FALSE(gfnShowDeviceInfo(0, nullptr, 0));
    EXPECT_TRUE(m_ui.dialogsShown().empty());

    // Mode 1 lets the user choose: OK is visible here, while mode 0 hides it and disables the
    // recorder list.
    CDeviceInfoDlg dlg(nullptr, 'E', 1);
    m_ui.onDialog(2012, [](CDialog* d) {
        auto* info = static_cast<CDeviceInfoDlg*>(d);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, IDOK)));
        // The recorder is found by its item data, the drive letter, so the order of the list does
        // not matter.
        for (int i = 0; i < info->m_combo.GetCount(); ++i)
            if ((int)info->m_combo.GetItemData(i) == 'F') info->m_combo.SetCurSel(i);
        // SetCurSel does not notify the parent, so the selection change a user would cause is sent
        // by hand. Without it the description would still be that of E.
        d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_INFO_RECORDER, CBN_SELCHANGE),
                       (LPARAM)info->m_combo.m_hWnd);
        EXPECT_EQ("TALIX CDRW TEST 1.00", PanelTestWorld::Text(d, IDC_INFO_DESCRIPTION));
        testkit::UiAnswers::click(d, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ('F', dlg.m_nDrive);
}

TEST_F(InfoDialogs, DiscInfoDescribesTheDiscAndGivesTheRecorderBack) {
    struct Case {
        RecorderSetup recorder;
        const char* kind;
        const char* capacity;
        const char* recorded;
        const char* checkedRow;
        const char* shot;
    };
    RecorderSetup dl = Drive(EngineWorld::dvdWriter('E'), "DVD+R DL", "closed");
    // The megabytes are counted differently for the two media, from blocks of 2048 bytes. On a CD,
    // 50000 blocks are 102400000 bytes, and divided by 1048576 that rounds to 98 MB. On a DVD the
    // divisor is 1000000, which gives 102 MB. An empty capacity is not compared.
    const Case cases[] = {
        {Drive(EngineWorld::cdWriter('F'), "CD-R"), "CD-R", "359846 blocks (703 MB)", "0 blocks (0 MB)", "CD-R",
         "disc_info_cd"},
        {Drive(EngineWorld::cdWriter('F'), "CD-RW", "appendable"), "CD-RW", "", "50000 blocks (98 MB)", "CD-RW",
         nullptr},
        {Drive(EngineWorld::dvdWriter('E'), "DVD-R"), "DVD-R", "2298496 blocks (4707 MB)", "0 blocks (0 MB)", "DVD-R",
         "disc_info_dvd"},
        {dl, "DVD+R DL", "", "50000 blocks (102 MB)", "DVD+R DL", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recorder.medium) + " " + c.recorder.state);
        World({c.recorder});
        Seen seen;
        m_ui.onDialog(2014, [&](CDialog* dlg) {
            auto* info = static_cast<CDiscInfoDlg*>(dlg);
            for (int id : {IDC_DISC_KIND, IDC_DISC_CAPACITY, IDC_DISC_RECORDED, IDC_DISC_SESSIONS, IDC_DISC_TRACKS})
                seen.texts[id] = PanelTestWorld::Text(dlg, id);
            testkit::UiAnswers::click(dlg, IDC_INFO_EXPAND);
            seen.states = Rows(info->m_list);
            seen.faults = testkit::DialogLayoutFaults(dlg->m_hWnd);
            if (c.shot) testkit::SaveDialogScreenshot(dlg->m_hWnd, c.shot);
            dlg->EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(gfnShowDiscInfo(c.recorder.letter, nullptr));
        EXPECT_EQ(c.kind, seen.texts[IDC_DISC_KIND]);
        if (*c.capacity) EXPECT_EQ(c.capacity, seen.texts[IDC_DISC_CAPACITY]);
        EXPECT_EQ(c.recorded, seen.texts[IDC_DISC_RECORDED]);
        EXPECT_EQ(1, seen.states[c.checkedRow]);
        EXPECT_EQ(22u, seen.states.size());
        for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
        // The dialog took the recorder while it read the disc and gave it back.
        EXPECT_EQ("0", CurrentWorld().key(c.recorder.letter, "LockCount"));
    }
    // No disc: the message instead of the dialog.
    World({Drive(EngineWorld::dvdWriter('E'), "none")});
    // The dialogs of the loop above are counted too, so only an unchanged number shows that none
    // was opened.
    size_t shown = m_ui.dialogsShown().size();
    EXPECT_FALSE(gfnShowDiscInfo('E', nullptr));
    EXPECT_EQ(shown, m_ui.dialogsShown().size());
    ASSERT_FALSE(m_ui.prompts().empty());
    EXPECT_EQ(20072u, m_ui.prompts().back().promptId);
}

// A disc put into the drive while a dialog shows it.
TEST_F(InfoDialogs, BothDialogsFollowTheDiscOfTheirDrive) {
    World({Drive(EngineWorld::dvdWriter('E'), "none"), Drive(EngineWorld::cdWriter('F'), "CD-R")});
    // Sends the notice Windows broadcasts for new media. The unit mask has one bit per drive
    // letter: 'E' is bit 4 (0x10), 'F' is bit 5 (0x20). SendMessage returns after the dialog has
    // handled it, so the text can be checked at once.
    auto arrive = [](CDialog* dlg, char drive) {
        DEV_BROADCAST_VOLUME volume = {sizeof volume, DBT_DEVTYP_VOLUME, 0, 1u << (drive - 'A'), DBTF_MEDIA};
        dlg->SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&volume);
    };
    m_ui.onDialog(2012, [&](CDialog* dlg) {
        EXPECT_EQ("48x (7200 KB/s)", Text(dlg, IDC_INFO_SPEED_A)) << "no disc: the CD speeds";
        // Changing the world tells the dialog nothing. The notice for F comes first, when E
        // already holds the new disc, to show that the dialog compares the drive and does not
        // reread on every arrival.
        CurrentWorld().setKey('E', "Medium", "DVD-R");
        arrive(dlg, 'F');
        EXPECT_EQ("48x (7200 KB/s)", Text(dlg, IDC_INFO_SPEED_A)) << "another drive's disc";
        arrive(dlg, 'E');
        EXPECT_EQ("16.0x (22160 KB/s)", Text(dlg, IDC_INFO_SPEED_A));
        dlg->EndDialog(IDCANCEL);
    });
    gfnShowDeviceInfo('E', nullptr, 0);

    // This part builds on the one before: the DVD-R put into E there is the disc this dialog opens
    // with.
    m_ui.onDialog(2014, [&](CDialog* dlg) {
        EXPECT_EQ("DVD-R", Text(dlg, IDC_DISC_KIND));
        CurrentWorld().setKey('E', "Medium", "DVD+RW");
        arrive(dlg, 'E');
        EXPECT_EQ("DVD+RW", Text(dlg, IDC_DISC_KIND));
        dlg->EndDialog(IDCANCEL);
    });
    gfnShowDiscInfo('E', nullptr);
    EXPECT_EQ(2u, m_ui.dialogsShown().size());
}

}  // namespace
