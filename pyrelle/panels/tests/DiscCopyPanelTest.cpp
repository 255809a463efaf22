// The disc copy page as a child of a window of its own: its source and
// target choices, the job it hands to CopyEngine, the copy it starts, and
// the drive steps of Alt+K.

#include "DiscCopyPanel.h"
#include "PanelTestWorld.h"
#include "PreferenceConfig.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/DialogLook.h"
#include "testkit/TempDir.h"
#include "testkit/WindowAnswerer.h"

#include <engine/EngineInterfaces.h>

namespace {

using testkit::EngineWorld;
using testkit::RecorderSetup;

// Gives each test a real host window with the panel as its child. A test describes its drives with
// World before it calls Open, because the panel already has its target chosen when it has been
// created.
class DiscCopyPanelTest : public PanelTestWorld {
protected:
    void SetUp() override {
        PanelTestWorld::SetUp();
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        ASSERT_TRUE(m_host.CreateEx(0, cls, "Copy", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                    CRect(20, 20, 440, 560), nullptr, 0));
        // The preferences are global and outlive a test; a folder left here would add an entry to
        // the next panel's source list.
        thePreferenceConfig.m_strBrowseVideoFolder.Empty();
    }
    void TearDown() override {
        // The child panel goes before its host, and the remaining messages are pumped before the
        // base takes its world down.
        if (m_panel.m_hWnd) m_panel.DestroyWindow();
        m_host.DestroyWindow();
        testkit::PumpMessages();
        PanelTestWorld::TearDown();
    }
    void Open() {
        ASSERT_TRUE(m_panel.Create(&m_host));
        m_panel.ShowWindow(SW_SHOW);
        testkit::PumpMessages();
    }
    // Picks the entry by its item data, not its text. Without a match the selection stays as it
    // was and nothing is reported, so a wrong value shows only in later checks.
    static void Select(CComboBox& list, int data) {
        for (int i = 0; i < list.GetCount(); ++i)
            if ((int)list.GetItemData(i) == data) list.SetCurSel(i);
    }
    void ChooseSource(int letter) {
        Select(m_panel.m_sourceList, letter);
        // SetCurSel sends no change notification, so the handler is called by hand here and in
        // ChooseTarget.
        m_panel.OnSourceChanged();
    }
    void ChooseTarget(int letter) {
        Select(m_panel.m_targetList, letter);
        m_panel.OnTargetChanged();
    }
    static RecorderSetup DataDrive(RecorderSetup r) {
        r.medium = r.letter == 'E' ? "DVD-R" : "CD-R";
        return r;
    }

    testkit::HostWnd m_host;
    CDiscCopyPanel m_panel;
};

TEST_F(DiscCopyPanelTest, LooksWholeWithAndWithoutTheAdvancedOptions) {
    World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}, 'F');
    Open();
    EXPECT_EQ('F', m_panel.TargetLetter()) << "the current recorder";
    for (const std::string& fault : testkit::DialogLayoutFaults(m_panel.m_hWnd)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(m_host.m_hWnd, "copy_panel");
    EXPECT_TRUE(Visible(&m_panel, 1201));
    EXPECT_FALSE(Visible(&m_panel, 1012));
    // The toggle swaps two sets of controls: 1201 stands for the plain view and 1012 for the
    // advanced one.
    m_panel.OnToggleAdvanced();
    EXPECT_FALSE(Visible(&m_panel, 1201));
    EXPECT_TRUE(Visible(&m_panel, 1012));
    EXPECT_GT(m_panel.m_writeSpeeds.GetCount(), 1) << "the speeds come with the first opening";
    for (const std::string& fault : testkit::DialogLayoutFaults(m_panel.m_hWnd)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(m_host.m_hWnd, "copy_panel_advanced");
    EXPECT_TRUE(Checked(&m_panel, 1090)) << "buffer-underrun protection starts on";
}

TEST_F(DiscCopyPanelTest, DirectCopyFollowsTheTwoDrivesAndNoTargetDisablesTheOptions) {
    World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}, 'F');
    Open();
    ChooseSource('E');
    ChooseTarget('F');
    EXPECT_TRUE(Checked(&m_panel, 1281));
    EXPECT_TRUE(Enabled(&m_panel, 1281));
    // With the same drive as source and target there is no second drive to copy straight to, so
    // the option must be both cleared and disabled.
    ChooseTarget('E');
    EXPECT_FALSE(Checked(&m_panel, 1281));
    EXPECT_FALSE(Enabled(&m_panel, 1281));
    m_panel.m_directCopy.SetCheck(0);
    ChooseTarget('F');
    EXPECT_TRUE(Checked(&m_panel, 1281)) << "checked again, though the user had cleared it";

    // The image-file entry: nothing about writing applies.
    ChooseTarget(0);
    // Ids from 1090 up must be unchecked as well as disabled; 1012 and 1046 are tested only for
    // being disabled.
    for (int id : {1012, 1046, 1227, 1281, 1280, 1090}) {
        EXPECT_FALSE(Enabled(&m_panel, id)) << id;
        if (id >= 1090) EXPECT_FALSE(Checked(&m_panel, id)) << id;
    }
    DISC_COPY_JOB job;
    // The image-file entry still gives a valid job: its target is 0 instead of a drive letter,
    // while the source stays E.
    ASSERT_TRUE(m_panel.FillJob(&job));
    EXPECT_EQ(0, job.nTarget);
    EXPECT_EQ('E', job.nSource);
}

TEST_F(DiscCopyPanelTest, TheJobCarriesThePagesChoices) {
    World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}, 'F');
    Open();
    thePreferenceConfig.m_bAutoEject = TRUE;
    ChooseTarget('F');
    // The write speeds are filled in when the advanced options first open, so this must come
    // before 4224 is selected below.
    m_panel.OnToggleAdvanced();
    // An image file as the source, with a path longer than the job holds.
    m_panel.SetSourceMode(FALSE);
    // The path has 3 + 300 + 4 = 307 characters, while the job's field keeps 259 of them.
    std::string longPath = "C:\\" + std::string(300, 'x') + ".ixb";
    m_panel.m_imagePath.SetWindowText(longPath.c_str());
    m_panel.m_copiesEdit.SetWindowText("3");
    Select(m_panel.m_writeSpeeds, 4224);
    DISC_COPY_JOB job;
    ASSERT_TRUE(m_panel.FillJob(&job));
    EXPECT_EQ(836u, job.cbSize);
    EXPECT_EQ(1, job.bImageSource);
    EXPECT_EQ(0, job.bFolderSource);
    EXPECT_EQ(259u, strlen(job.szSourcePath)) << "cut to the field, never past it";
    EXPECT_EQ('F', job.nTarget);
    // 4224 is 24 times the write unit of 176 checked next.
    EXPECT_EQ(4224, job.nWriteSpeed) << "the choice survives the refill before the copy";
    EXPECT_FLOAT_EQ(176.0f, job.fWriteUnit);
    EXPECT_EQ(3, job.nCopies);
    EXPECT_EQ(1, job.bAutoEject);
    EXPECT_EQ(0, job.bDirectCopy) << "an image source is not copied straight";
    EXPECT_EQ(&m_panel, job.pOwner);
    EXPECT_EQ(&m_panel.m_writeSpeeds, job.pWriteSpeedList);
    // The bitwise AND gives 1 only if the lowest bit is set in all five features.
    EXPECT_EQ(1, job.bFeature1 & job.bFeature2 & job.bFeature3 & job.bFeature4 & job.bFeature5);
    for (BYTE b : job.reserved2) EXPECT_EQ(0, b);

    // 100 copies: the class library's range message, no job.
    m_panel.m_copiesEdit.SetWindowText("100");
    // Counted first, so the check holds however many prompts came before.
    size_t prompts = m_ui.prompts().size();
    EXPECT_FALSE(m_panel.FillJob(&job));
    EXPECT_EQ(prompts + 1, m_ui.prompts().size());
}

TEST_F(DiscCopyPanelTest, AMissingFolderIsToldAndNothingIsCopied) {
    testkit::TempDir dir;
    // The path lies in the temporary folder but is never created. It is set before Open so that
    // the new panel lists it.
    thePreferenceConfig.m_strBrowseVideoFolder = dir.file("gone").c_str();
    World({EngineWorld::cdWriter('F')}, 'F');
    Open();
    // The remembered folder follows the browse entry.
    ASSERT_EQ(m_panel.m_nFolderEntryIndex + 2, m_panel.m_sourceList.GetCount());
    m_panel.m_sourceList.SetCurSel(m_panel.m_nFolderEntryIndex + 1);
    m_panel.OnSourceChanged();
    EXPECT_TRUE(m_panel.m_bFolderSource);
    EXPECT_FALSE(Enabled(&m_panel, 1019));
    WindowAnswerer copier;
    m_panel.OnCopy();
    ASSERT_FALSE(m_ui.prompts().empty());
    EXPECT_NE(std::string::npos, m_ui.prompts().back().text.find(dir.file("gone")));
    EXPECT_TRUE(copier.Boxes().empty()) << "CopyEngine did not run";
    // The recorder's disc is still blank, so the failed copy wrote nothing to it.
    EXPECT_EQ("blank", CurrentWorld().key('F', "State"));
}

TEST_F(DiscCopyPanelTest, CopiesADiscToTheOtherRecorder) {
    RecorderSetup source = EngineWorld::cdWriter('F');
    source.state = "closed";
    // 300 sectors of 2048 bytes, the same amount as the 614400 bytes of content written below.
    source.used = 300;
    source.sessions = 1;
    source.tracks = 1;
    source.fileSystem = "iso9660";
    World({source, EngineWorld::cdWriter('G')}, 'G');
    std::string content;
    // 251 does not divide 2048, so the pattern shifts from sector to sector: the first starts with
    // 0, the second with 40. Two neighbouring sectors swapped by the copy would therefore show.
    for (int i = 0; i < 300 * 2048; ++i) content += (char)(i % 251);
    CurrentWorld().writeContent('F', content);
    Open();
    ChooseSource('F');
    ChooseTarget('G');
    WindowAnswerer copier;
    m_panel.OnCopy();
    // Compares the whole list, so a second message box would fail the test as well as a different
    // text.
    EXPECT_EQ(std::vector<std::string>{"The copy is complete."}, copier.Boxes());
    EXPECT_EQ(content, testkit::readFile(CurrentWorld().folder() + "\\disc-G.img"));
    EXPECT_EQ("closed", CurrentWorld().key('G', "State"));
}

TEST_F(DiscCopyPanelTest, AltKArmsTheRecorderStepBeforeTheNextEject) {
    RecorderSetup ricoh = EngineWorld::dvdWriter('E');
    ricoh.vendor = "RICOH";
    ricoh.model = "DVD+RW MP5125A";
    World({ricoh}, 'E');
    Open();
    ChooseTarget('E');
    // Hands the message straight to PreTranslateMessage, as the message loop would, with the path
    // edit as its target; no real keyboard input is needed.
    auto type = [&](UINT message, WPARAM key) {
        MSG msg = {m_panel.m_imagePath.m_hWnd, message, key, 0};
        m_panel.PreTranslateMessage(&msg);
    };
    type(WM_CHAR, 'k');
    EXPECT_EQ(0, m_panel.m_bHiddenKeyMode) << "typing a path changes nothing";
    // Windows sends WM_SYSCHAR for a character typed with Alt held, and WM_CHAR for plain typing.
    type(WM_SYSCHAR, 'k');
    EXPECT_EQ(1, m_panel.m_bHiddenKeyMode);

    // The recorder step waits for the drive (the only caller of the
    // engine's time-out slot here) before the tray command.
    auto count = [&](const char* what) {
        std::string log = CurrentWorld().logText();
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    m_panel.OnEjectTarget();
    EXPECT_EQ(0, m_panel.m_bHiddenKeyMode) << "used up by the eject";
    EXPECT_EQ(1, count("SetTimeout"));
    EXPECT_EQ(1, count("SetTray(open)"));
    // Compares first occurrences, which is enough because each call has been logged just once so
    // far.
    EXPECT_LT(CurrentWorld().logText().find("SetTimeout"), CurrentWorld().logText().find("SetTray(open)"));
    m_panel.OnEjectTarget();
    EXPECT_EQ(1, count("SetTimeout")) << "once only";
    EXPECT_EQ(2, count("SetTray(open)"));
}

}  // namespace
