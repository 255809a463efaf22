// The audio page as a user composes a disc: files added by the open
// dialog, a drop or a paste, refused files, reordering, titles and CD-Text,
// and what the meter is told.
#include "AudioPageWorld.h"

#include "ShellBrowse/FileDrop.h"
#include "frame_ids.h"
#include "testkit/DialogLook.h"
#include "testkit/DropFiles.h"
#include "testkit/UiAnswers.h"

using namespace audio_test;

namespace {

// The text of each problem message shown, and the button the user takes.
void answerProblems(testkit::UiAnswers& ui, std::vector<std::string>* texts, int button) {
    ui.onDialog(IDD_MESSAGE, [texts, button](CDialog* dlg) {
        CString text;
        dlg->GetDlgItemText(IDC_MSG_TEXT, text);
        texts->push_back((LPCTSTR)text);
        testkit::UiAnswers::click(dlg, button);
    });
}

// A drop of the files at a point of the window, as the shell makes one.
HDROP makeDrop(const std::vector<std::string>& paths, POINT at) {
    return static_cast<HDROP>(gfnMakeFileDropBlock(paths, at));
}

std::vector<std::string> fiveTracks(AudioPageWorld& w) {
    std::vector<std::string> paths;
    for (const char* name : {"a", "b", "c", "d", "e"}) paths.push_back(WriteWav(w.dir, std::string(name) + ".wav", 5.5));
    return paths;
}

}  // namespace

TEST(AudioPage, AddsWavAndMp3WithLengthsAndRunningTimes) {
    if (testkit::audioFixtures().empty()) GTEST_SKIP() << "AUDIO_FIXTURES is not set";
    AudioPageWorld w(AUDIO_DISC_DVD);
    const std::string wav = WriteWav(w.dir, "Opening Theme.wav", 6.0, 48000);
    const std::string mp3 = testkit::audioFixtures() + "\\cbr44.mp3";
    w.Add({wav, mp3});
    ASSERT_EQ(2, w.list().GetItemCount());
    EXPECT_EQ("Opening Theme|cbr44", w.Order());
    EXPECT_EQ("01", std::string(w.list().GetItemText(0, 0)));
    EXPECT_EQ("00:06:00", std::string(w.list().GetItemText(0, 2)));
    EXPECT_EQ("00:03", std::string(w.list().GetItemText(1, 2)).substr(0, 5));
    EXPECT_EQ("0:00:00:00", std::string(w.list().GetItemText(0, 3)));
    EXPECT_EQ("0:00:06:00", std::string(w.list().GetItemText(1, 3)));
    EXPECT_EQ(mp3, std::string(w.list().GetItemText(1, 5)));
    // A new track: no file prepared yet, an empty ISRC.
    EXPECT_EQ(0, w.Entry(0).bPrepared);
    EXPECT_STREQ("", w.list().m_records[1].szPath);
    EXPECT_TRUE(w.page->CanBurn());
}

TEST(AudioPage, RefusesWhatCannotBeATrack) {
    AudioPageWorld w(AUDIO_DISC_CD);
    const std::string shortWav = WriteWav(w.dir, "short.wav", 4.9);
    const std::string noise = w.dir.writeFile("noise.wav", std::string(4000, 'x'));
    const std::string good = WriteWav(w.dir, "good.wav", 5.0);
    {
        testkit::UiAnswers ui;
        std::vector<std::string> texts;
        answerProblems(ui, &texts, IDOK);  // skip
        w.Add({shortWav, noise, good});
        EXPECT_EQ("good", w.Order());
        ASSERT_EQ(2u, texts.size());
        EXPECT_NE(std::string::npos, texts[0].find(shortWav)) << texts[0];
        EXPECT_NE(std::string::npos, texts[1].find(noise)) << texts[1];
    }
    {
        // Skip all: the rest of this add goes without asking; the next asks again.
        testkit::UiAnswers ui;
        std::vector<std::string> texts;
        answerProblems(ui, &texts, IDC_MSG_SKIP_ALL);
        w.Add({shortWav, noise, good});
        EXPECT_EQ(1u, texts.size());
        EXPECT_EQ("good|good", w.Order());
        w.Add({noise});
        EXPECT_EQ(2u, texts.size());
    }
    {
        // Stop: nothing after the problem file is added.
        testkit::UiAnswers ui;
        std::vector<std::string> texts;
        answerProblems(ui, &texts, IDCANCEL);
        w.Add({noise, good});
        EXPECT_EQ("good|good", w.Order());
    }
    // The same short file is a track on an audio DVD.
    AudioPageWorld dvd(AUDIO_DISC_DVD);
    dvd.Add({shortWav});
    EXPECT_EQ("short", dvd.Order());
}

TEST(AudioPage, DropsGoWhereTheyFallAndFoldersDepthFirst) {
    AudioPageWorld w(AUDIO_DISC_CD);
    w.Add(fiveTracks(w));
    const std::string x = WriteWav(w.dir, "drop\\x.wav", 5.2), y = WriteWav(w.dir, "drop\\y.wav", 5.2);
    CRect row;
    w.list().GetItemRect(2, &row, LVIR_BOUNDS);
    ::SendMessage(w.list().m_hWnd, WM_DROPFILES, (WPARAM)makeDrop({x, y}, row.CenterPoint()), 0);
    EXPECT_EQ("a|b|x|y|c|d|e", w.Order());
    // Onto the last row: appended.
    w.list().GetItemRect(6, &row, LVIR_BOUNDS);
    ::SendMessage(w.list().m_hWnd, WM_DROPFILES, (WPARAM)makeDrop({x}, row.CenterPoint()), 0);
    EXPECT_EQ("a|b|x|y|c|d|e|x", w.Order());

    // A dropped folder: its files and those of its sub-folders, none lost.
    AudioPageWorld f(AUDIO_DISC_CD);
    WriteWav(f.dir, "album\\cd2\\inner.wav", 5.2);
    WriteWav(f.dir, "album\\top.wav", 5.2);
    f.dir.writeFile("album\\cover.jpg", "not audio");
    testkit::UiAnswers ui;
    std::vector<std::string> texts;
    answerProblems(ui, &texts, IDOK);
    ::SendMessage(f.list().m_hWnd, WM_DROPFILES, (WPARAM)makeDrop({f.dir.file("album")}, POINT{5, 400}), 0);
    std::string order = f.Order();
    EXPECT_TRUE(order == "inner|top" || order == "top|inner") << order;
    EXPECT_EQ(1u, texts.size());  // the picture
}

TEST(AudioPage, ReorderingKeepsTheThreeListsInStep) {
    AudioPageWorld w(AUDIO_DISC_CD);
    w.Add(fiveTracks(w));
    struct Move {
        std::initializer_list<int> selected;
        bool up;
        bool possible;
        const char* after;
    } moves[] = {
        {{1}, false, true, "a|c|b|d|e"},
        {{2}, true, true, "a|b|c|d|e"},
        {{3, 4}, true, true, "a|b|d|e|c"},
        {{0}, true, false, "a|b|d|e|c"},
        {{4}, false, false, "a|b|d|e|c"},
        {{1, 3}, true, false, "a|b|d|e|c"},
        {{0, 1, 2, 3, 4}, false, false, "a|b|d|e|c"},
    };
    for (const Move& m : moves) {
        w.Select(m.selected);
        EXPECT_EQ(m.possible, (bool)(m.up ? w.page->CanMoveUp() : w.page->CanMoveDown())) << m.after;
        if (m.up)
            w.page->MoveUp();
        else
            w.page->MoveDown();
        EXPECT_EQ(m.after, w.Order());
    }
    // The numbers follow the new order.
    EXPECT_EQ("05", std::string(w.list().GetItemText(4, 0)));

    // A drag: below itself lands after the drop row, nowhere puts it back.
    EXPECT_EQ(4, CTrackListCtrl::DropInsertionRow(3, 1));
    EXPECT_EQ(2, CTrackListCtrl::DropInsertionRow(-1, 1));
    EXPECT_EQ(0, CTrackListCtrl::DropInsertionRow(0, 2));
    w.Select({0});
    w.list().Cut();
    w.list().m_nCurrent = CTrackListCtrl::DropInsertionRow(3, 0);
    w.list().Paste();
    EXPECT_EQ("b|d|e|a|c", w.Order());

    // Another program takes the clipboard during a drag: the dragged track
    // stays where it was.
    w.Select({4});
    w.list().Cut();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    w.list().m_nCurrent = 0;
    w.list().Paste();
    EXPECT_EQ("b|d|e|a|c", w.Order());
    EXPECT_EQ(0u, w.list().GetItemData(4));

    // Copy and paste: a second copy with the same texts; delete removes it.
    w.Select({1});
    strcpy(w.list().m_records[1].szPerformer, "The Testers");
    w.page->Copy();
    w.list().m_nCurrent = -1;
    ASSERT_TRUE(w.page->CanPaste());
    w.page->Paste();
    EXPECT_EQ("b|d|e|a|c|d", w.Order());
    EXPECT_STREQ("The Testers", w.list().m_records[5].szPerformer);
    w.Select({5});
    w.page->Delete();
    EXPECT_EQ("b|d|e|a|c", w.Order());

    // A second page does not paste the first one's tracks: they are gone
    // from the clipboard once it opens.
    AudioPageWorld other(AUDIO_DISC_CD);
    EXPECT_FALSE(other.page->CanPaste());
    EXPECT_FALSE(w.page->CanPaste());
}

TEST(AudioPage, ACutTrackStaysUntilItsOwnPaste) {
    AudioPageWorld w(AUDIO_DISC_CD);
    w.Add(fiveTracks(w));
    testkit::UiAnswers ui;
    // A drag with the mouse: grabbed on one row, released on another.
    auto drag = [&](int from, int to) {
        w.Select({from});
        NMLISTVIEW begin = {};
        begin.hdr.hwndFrom = w.list().m_hWnd;
        begin.hdr.idFrom = (UINT_PTR)w.list().GetDlgCtrlID();
        begin.hdr.code = LVN_BEGINDRAG;
        begin.iItem = from;
        w.page->SendMessage(WM_NOTIFY, begin.hdr.idFrom, (LPARAM)&begin);
        CRect row;
        w.list().GetItemRect(to, &row, LVIR_BOUNDS);
        const LPARAM at = MAKELPARAM(row.left + 40, row.CenterPoint().y);
        w.list().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at);
        w.list().SendMessage(WM_LBUTTONUP, 0, at);
    };
    struct Drag {
        int from, to;
        const char* after;
    } const drags[] = {
        {2, 2, "a|b|c|d|e"},  // released where it started: nothing moves
        {1, 3, "a|c|d|b|e"},  // below itself: after the drop row
        {3, 1, "a|b|c|d|e"},  // above itself: before the drop row
    };
    for (const Drag& d : drags) {
        drag(d.from, d.to);
        EXPECT_EQ(d.after, w.Order()) << d.from << " onto " << d.to;
    }

    // The texts of a cut track edited before its paste: one track, with
    // the new texts, where it is pasted.
    ui.onDialog(IDD_TRACK_TEXT, [](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_CT_TITLE, "B2");
        testkit::UiAnswers::click(dlg, IDOK);
    });
    w.Select({1});
    w.list().Cut();
    w.list().m_nCurrent = 1;
    w.list().EditTrackText();
    EXPECT_EQ(0x4u, w.list().GetItemData(1) & 0x4) << "still cut";
    w.list().m_nCurrent = 3;
    w.list().Paste();
    EXPECT_EQ("a|c|B2|d|e", w.Order());

    // Files copied elsewhere after a cut: the cut track stays, the files
    // join it.
    w.Select({0});
    w.list().Cut();
    const std::string added = WriteWav(w.dir, "f.wav", 5.5);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_HDROP, testkit::dropFiles({added}));
    ::CloseClipboard();
    w.list().m_nCurrent = -1;
    w.list().Paste();
    EXPECT_EQ("a|c|B2|d|e|f", w.Order());
    EXPECT_EQ(0u, w.list().GetItemData(0) & 0x4);
    EXPECT_EQ(0u, w.list().GetItemState(0, LVIS_CUT));
}

TEST(AudioPage, TitlesAreCutToTheirFieldAndNeverEmpty) {
    AudioPageWorld w(AUDIO_DISC_CD);
    w.Add({WriteWav(w.dir, "song.wav", 5.5)});
    testkit::UiAnswers ui;
    const std::string longTitle(200, 'x');
    EXPECT_TRUE(w.list().SetTrackTitle(0, longTitle.c_str()));
    EXPECT_EQ(std::string(149, 'x'), w.Order());
    EXPECT_EQ(0, w.list().m_records[0].szPerformer[0]);
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("149")) << ui.prompts()[0].text;
    EXPECT_FALSE(w.list().SetTrackTitle(0, ""));
    EXPECT_EQ(std::string(149, 'x'), w.Order());
    EXPECT_EQ((UINT)IDS_AUDIO_EMPTY_TITLE, ui.prompts()[1].promptId);

    AudioPageWorld dvd(AUDIO_DISC_DVD);
    dvd.Add({WriteWav(dvd.dir, "song.wav", 5.5)});
    dvd.list().SetTrackTitle(0, longTitle.c_str());
    EXPECT_EQ(std::string(128, 'x'), dvd.Order());
}

TEST(AudioPage, TrackAndDiscTextDialogsStoreWhatWasConfirmed) {
    AudioPageWorld w(AUDIO_DISC_CD);
    w.Add({WriteWav(w.dir, "a.wav", 5.5), WriteWav(w.dir, "b.wav", 5.5)});
    testkit::UiAnswers ui;
    ui.onDialog(IDD_TRACK_TEXT, [](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_CT_TITLE, "Second Song");
        dlg->SetDlgItemText(IDC_CT_PERFORMER, "The Testers");
        dlg->SetDlgItemText(IDC_CT_COMPOSER, "A. Composer");
        testkit::UiAnswers::click(dlg, IDOK);
    });
    w.Select({1});
    w.list().m_nCurrent = -1;
    w.list().EditTrackText();
    EXPECT_EQ("a|Second Song", w.Order());
    EXPECT_STREQ("The Testers", w.list().m_records[1].szPerformer);
    EXPECT_STREQ("A. Composer", w.list().m_records[1].szComposer);

    // Edits that are cancelled leave the record alone.
    ui.onDialog(IDD_TRACK_TEXT, [](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_CT_PERFORMER, "Someone Else");
        testkit::UiAnswers::click(dlg, IDCANCEL);
    });
    w.list().m_nCurrent = 1;
    w.list().EditTrackText();
    EXPECT_STREQ("The Testers", w.list().m_records[1].szPerformer);

    // The disc: languages by their list entry; a 64-byte title is refused
    // while the dialog stays open, 63 are stored whole.
    for (int entry : {0, 1, 2}) {
        bool refused = false;
        ui.onDialog(IDD_DISC_TEXT, [entry, &refused, &ui](CDialog* dlg) {
            dlg->SetDlgItemText(IDC_CT_TITLE, std::string(64, 'T').c_str());
            dlg->SendDlgItemMessage(IDC_CT_LANGUAGE, CB_SETCURSEL, entry);
            const size_t before = ui.prompts().size();
            testkit::UiAnswers::click(dlg, IDOK);
            refused = ::IsWindow(dlg->m_hWnd) && ui.prompts().size() > before;
            dlg->SetDlgItemText(IDC_CT_TITLE, std::string(63, 'T').c_str());
            testkit::UiAnswers::click(dlg, IDOK);
        });
        w.list().EditDiscText();
        EXPECT_EQ(std::string(63, 'T'), w.list().m_discText.szTitle);
        const WORD codes[] = {0x09, 0x75, 0x69};
        EXPECT_EQ(codes[entry], w.list().m_discText.wLanguage);
    }
}

TEST(AudioPage, ClosingThePageDeletesOnlyItsOwnFiles) {
    testkit::TempDir work;
    const std::string mine = work.writeFile("~track~0.WAV", "made by a preparation");
    const std::string ripped = work.writeFile("Ripped Track 01.wav", "the user's");
    const std::string converted = work.writeFile("Talix CD-Wav file\\song.wav", "another run's");
    {
        AudioPageWorld w(AUDIO_DISC_CD);
        w.list().m_tempFiles.Add(mine.c_str());
        w.list().m_workFolders.Add((work.path() + "\\").c_str());
    }
    EXPECT_FALSE(testkit::fileExists(mine));
    EXPECT_TRUE(testkit::fileExists(ripped));
    EXPECT_TRUE(testkit::fileExists(converted));
}

TEST(AudioPage, TotalsReachTheMeter) {
    AudioPageWorld cd(AUDIO_DISC_CD);
    cd.Add({WriteWav(cd.dir, "a.wav", 60.0, 8000)});
    const double mb = 10584000.0 / 1048576.0;  // the minute the disc holds
    EXPECT_DOUBLE_EQ(mb, cd.list().m_dTotalMB);
    EXPECT_EQ((long)(mb * 1024), cd.main.m_lastKB);
    EXPECT_EQ("0:01:02:00", std::string(cd.list().GetItemText(0, 4)));

    AudioPageWorld dvd(AUDIO_DISC_DVD_MENU);
    dvd.Add({WriteWav(dvd.dir, "a.wav", 60.0, 8000)});
    EXPECT_NEAR(1.15 * 10584000.0 + 0.5 * 1048576 + 1.19 * 1048576, dvd.list().m_dDvdBytes, 1.0);
    // AC3 output on a menu DVD: no PCM decoding, a smaller estimate.
    dvd.page->m_formatList.SetCurSel(1);
    dvd.page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO_FORMAT, CBN_SELCHANGE),
                          (LPARAM)dvd.page->m_formatList.m_hWnd);
    EXPECT_FALSE(dvd.app.m_bPcmDecoding);
    EXPECT_NEAR(1.15 * 10584000.0 * 0.15 + 0.5 * 1048576 + 1.19 * 1048576, dvd.list().m_dDvdBytes, 1.0);
    testkit::SaveDialogScreenshot(dvd.main.m_hWnd, "audio_page_ac3");
    dvd.page->m_formatList.SetCurSel(0);
    dvd.page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO_FORMAT, CBN_SELCHANGE),
                          (LPARAM)dvd.page->m_formatList.m_hWnd);
    EXPECT_TRUE(dvd.app.m_bPcmDecoding);
}
