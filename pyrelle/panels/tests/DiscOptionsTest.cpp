// The erase and format option dialogs: the choices each disc allows, and
// what reaches the erase and format requests.

#include "EraseDiscDlg.h"
#include "FormatDiscDlg.h"
#include "PanelTestWorld.h"
#include "Requests.h"
#include "panels_info_ids.h"
#include "progress_ids.h"
#include "testkit/DialogLook.h"

namespace {

using testkit::EngineWorld;
using testkit::UiAnswers;

class DiscOptions : public PanelTestWorld {
protected:
    // OK was refused with one message and the dialog was then cancelled.
    void ExpectRefused(INT_PTR result, size_t promptsBefore, int message) {
        EXPECT_EQ(IDCANCEL, result);
        ASSERT_EQ(promptsBefore + 1, m_ui.prompts().size());
        EXPECT_EQ((UINT)message, m_ui.prompts().back().promptId);
    }
};

TEST_F(DiscOptions, EraseOffersWhatTheDiscAllowsAndFillsTheRequest) {
    struct Case {
        const char* medium;
        const char* state;
        bool quick, full;     // enabled
        int clickFull;        // 1: the user picks the full erase
        BOOL finish;
        int message;          // 0: the dialog ends with OK
        DWORD mode;
    };
    const Case cases[] = {
        // Written in place: the quick erase only, whatever was asked.
        {"DVD+RW", "appendable", true, false, 1, TRUE, 0, 2},
        {"DVD-RAM", "appendable", true, false, 0, FALSE, 0, 0},
        // Written sequentially: the quick or the full erase, as the user picks.
        {"CD-RW", "appendable", true, true, 1, TRUE, 0, 3},
        {"DVD-RW", "appendable", true, true, 0, FALSE, 0, 0},
        // Discs the erase does not take; no disc at all is asked for, not
        // called one the erase does not take (the user gives up here).
        {"none", "blank", false, false, 0, TRUE, 20040, 0},
        {"CD-R", "appendable", false, false, 0, TRUE, 21013, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.medium) + " full " + std::to_string(c.clickFull));
        World({Drive(EngineWorld::dvdWriter('E'), c.medium, c.state)}, 'E');
        if (c.message == 20040) m_ui.answerNext(IDCANCEL);
        CEraseDiscDlg dlg(nullptr);
        dlg.m_bFinishFlag = c.finish;
        dlg.m_nMode = c.clickFull;
        size_t prompts = m_ui.prompts().size();
        int result = -1;
        m_ui.onDialog(CEraseDiscDlg::IDD, [&](CDialog* d) {
            EXPECT_EQ(c.quick, Enabled(d, IDC_ERASE_QUICK));
            EXPECT_EQ(c.full, Enabled(d, IDC_ERASE_FULL));
            for (const std::string& fault : testkit::DialogLayoutFaults(d->m_hWnd)) ADD_FAILURE() << fault;
            testkit::SaveDialogScreenshot(d->m_hWnd, "erase_options");
            EXPECT_NE(std::string::npos, Text(d, IDC_OPTION_DESCRIPTION).find("quick erase"));
            if (c.clickFull) {
                UiAnswers::click(d, IDC_ERASE_FULL);
                EXPECT_NE(std::string::npos, Text(d, IDC_OPTION_DESCRIPTION).find("full erase"));
            }
            UiAnswers::click(d, IDOK);
            if (d->ContinueModal()) d->EndDialog(IDCANCEL);
        });
        result = (int)dlg.DoModal();
        if (c.message) {
            ExpectRefused(result, prompts, c.message);
            continue;
        }
        ASSERT_EQ(IDOK, result);
        ERASE_REQUEST request = {};
        request.dwMode = (DWORD)dlg.m_nMode;
        EXPECT_EQ(c.mode, request.dwMode);
    }
}

TEST_F(DiscOptions, ARewritableDiscInAnOpenTrayIsErasedOnceTheTrayCloses) {
    testkit::RecorderSetup open = Drive(EngineWorld::dvdWriter('E'), "CD-RW", "appendable");
    open.trayOpen = true;
    World({open}, 'E');
    CEraseDiscDlg dlg(nullptr);
    const size_t before = m_ui.prompts().size();
    m_ui.onDialog(CEraseDiscDlg::IDD, [&](CDialog* d) {
        UiAnswers::click(d, IDOK);
        if (d->ContinueModal()) d->EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDOK, dlg.DoModal()) << "the disc is one the erase takes";
    const auto prompts = m_ui.prompts();
    ASSERT_EQ(before + 1, prompts.size());
    CString tray;
    tray.LoadString(IDS_TRAY_OPEN);
    EXPECT_NE(std::string::npos, prompts.back().text.find((LPCTSTR)tray)) << prompts.back().text;
    EXPECT_EQ("closed", CurrentWorld().key('E', "Tray")) << "OK closed the tray, as a drive's load does";
}

TEST_F(DiscOptions, EraseRefusesABusyRecorderAndEndsWhenItGoes) {
    World({Drive(EngineWorld::cdWriter('F'), "CD-RW", "appendable"), EngineWorld::dvdWriter('E')}, 'E');
    CurrentWorld().setKey('F', "Busy", "1");
    CEraseDiscDlg dlg(nullptr);
    dlg.m_nRecorder = 'F';
    m_ui.onDialog(CEraseDiscDlg::IDD, [&](CDialog* d) {
        UiAnswers::click(d, IDOK);
        EXPECT_TRUE(::IsWindow(d->m_hWnd)) << "the dialog stays open";
        // The recorder is unplugged: it was not the current one, so the
        // dialog gives up.
        CurrentWorld().setKey('F', "Busy", "0");
        CurrentWorld().setKey('F', "Present", "0");
        theDeviceList.Rebuild();
        static_cast<CEraseDiscDlg*>(d)->UpdateChoices();
        if (d->ContinueModal()) d->EndDialog(IDOK);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_FALSE(m_ui.prompts().empty());
    EXPECT_EQ(5204u, m_ui.prompts().front().promptId);
}

TEST_F(DiscOptions, FormatChoicesReachTheRequest) {
    struct Case {
        const char* medium;
        const char* state;
        unsigned long caps;
        DWORD optionsIn;
        int click;  // a control the user clicks first, or 0
        bool quick, full, freeSpace;  // enabled when the dialog opens
        DWORD options, kind;
        int message;
    };
    const Case cases[] = {
        // A DVD+RW formats quickly only.
        {"DVD+RW", "appendable", 0xFF046018, 0, 0, true, false, true, 0, 0x10000, 0},
        // A blank CD-RW offers the full format, but only a disc with data is
        // formatted again.
        {"CD-RW", "blank", 0x03002018, 0x80000000, 0, false, true, false, 0, 0, 21019},
        // Room after the data: a full format, or with packet writing the
        // space after the data.
        {"CD-RW", "appendable", 0x03002018, 0, IDC_FORMAT_FULL, false, true, false, 0x80000000, 0x10000, 0},
        {"CD-RW", "appendable", 0x03042018, 0, IDC_FORMAT_FREE_SPACE, true, false, true, 0x1000000, 0x10000, 0},
        {"CD-R", "blank", 0x03002018, 0, 0, false, false, false, 0, 0, 21019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.medium) + " " + c.state);
        auto recorder = Drive(EngineWorld::cdWriter('F'), c.medium, c.state);
        recorder.caps = c.caps;
        World({recorder}, 'F');
        CFormatDiscDlg dlg(nullptr);
        dlg.m_dwOptions = c.optionsIn;
        size_t prompts = m_ui.prompts().size();
        m_ui.onDialog(CFormatDiscDlg::IDD, [&](CDialog* d) {
            EXPECT_EQ(c.quick, Enabled(d, IDC_FORMAT_QUICK));
            EXPECT_EQ(c.full, Enabled(d, IDC_FORMAT_FULL));
            EXPECT_EQ(c.freeSpace, Enabled(d, IDC_FORMAT_FREE_SPACE));
            for (const std::string& fault : testkit::DialogLayoutFaults(d->m_hWnd)) ADD_FAILURE() << fault;
            testkit::SaveDialogScreenshot(d->m_hWnd, "format_options");
            if (c.click == IDC_FORMAT_FULL) d->CheckRadioButton(IDC_FORMAT_QUICK, IDC_FORMAT_FULL, IDC_FORMAT_FULL);
            if (c.click == IDC_FORMAT_FREE_SPACE) d->CheckDlgButton(IDC_FORMAT_FREE_SPACE, BST_CHECKED);
            if (c.click) UiAnswers::click(d, c.click);
            UiAnswers::click(d, IDOK);
            if (d->ContinueModal()) d->EndDialog(IDCANCEL);
        });
        INT_PTR result = dlg.DoModal();
        if (c.message) {
            ExpectRefused(result, prompts, c.message);
            continue;
        }
        ASSERT_EQ(IDOK, result);
        FORMAT_REQUEST request = {};
        request.dwOptions = dlg.m_dwOptions;
        request.dwKind = dlg.m_dwKind;
        EXPECT_EQ(c.options, request.dwOptions);
        EXPECT_EQ(c.kind, request.dwKind);
    }
}

}  // namespace
