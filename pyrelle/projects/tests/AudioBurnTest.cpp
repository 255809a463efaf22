// From the page to the burn workers: the burn settings a user chooses land
// in the request, the preparation notes each track's file, and the preview
// plays, pauses and stops.
#include "AudioPageWorld.h"

#include "AudioBurnDlg.h"
#include "AudioPrepWorkers.h"
#include "testkit/DialogLook.h"
#include "testkit/UiAnswers.h"

#include <discfs/ImageFile.h>

using namespace audio_test;

TEST(AudioBurn, TheChoicesOfTheSettingsReachTheRequest) {
    AudioPageWorld w(AUDIO_DISC_CD);
    const std::string a = WriteWav(w.dir, "a.wav", 5.5), b = WriteWav(w.dir, "b.wav", 6.5);
    w.Add({a, b});
    testkit::UiAnswers ui;
    std::string space;
    ui.onDialog(IDD_AUDIO_BURN, [&space](CDialog* dlg) {
        CString text;
        dlg->GetDlgItemText(IDC_AB_SPACE, text);
        space = (LPCTSTR)text;
        for (const std::string& fault : testkit::DialogLayoutFaults(dlg->m_hWnd)) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(dlg->m_hWnd, "audio_burn_settings");
        dlg->SetDlgItemText(IDC_AB_TITLE, "Summer Tapes");
        dlg->SetDlgItemText(IDC_AB_WRITER, "The Testers");
        dlg->SendDlgItemMessage(IDC_AB_LANGUAGE, CB_SETCURSEL, 2);
        // Track mode off while CD-Text is on comes back on: CD-Text needs it.
        dlg->CheckDlgButton(IDC_AB_TRACK_MODE, BST_UNCHECKED);
        testkit::UiAnswers::click(dlg, IDC_AB_TRACK_MODE);
        EXPECT_TRUE(dlg->IsDlgButtonChecked(IDC_AB_TRACK_MODE));
        testkit::UiAnswers::click(dlg, IDOK);
    });
    // The name typed without its extension: the dialog gives the image's.
    const std::string image = w.dir.file("summer.ixb");
    ui.answerFileDialog({w.dir.file("summer")});
    w.page->Burn(nullptr);

    // Needed: the sectors of the two tracks (5.5 s and 6.5 s, each ending in
    // a part sector: 5 s 38 frames and 6 s 38 frames); no recorder, so
    // nothing is available.
    EXPECT_NE(std::string::npos, space.find("Needed: 00:00:12:01")) << space;
    EXPECT_NE(std::string::npos, space.find("--:--:--:--")) << space;
    const AUDIO_BURN_REQUEST& r = w.page->m_request;
    EXPECT_EQ(332, r.cbSize);
    EXPECT_EQ(0, r.nDrive);
    EXPECT_EQ(image, r.szImagePath);
    EXPECT_EQ(1, r.nCopies);
    EXPECT_EQ(1, r.bCdText);
    EXPECT_EQ(1, r.bTrackModeB);
    EXPECT_EQ(0, r.bTrackModeA);
    EXPECT_EQ(&w.entries, r.pEntries);
    EXPECT_STREQ("Summer Tapes", r.pDiscText->szTitle);
    EXPECT_STREQ("The Testers", r.pDiscText->szSongWriter);
    EXPECT_EQ(0x69, r.pDiscText->wLanguage);
    // The preparation left each track's own file for the workers.
    ASSERT_EQ(2, r.pPreparedFiles->GetSize());
    EXPECT_EQ(a, std::string((*r.pPreparedFiles)[0]));
    EXPECT_EQ(b, std::string(r.pRecords->GetAt(1).szPath));
    EXPECT_EQ(1, w.Entry(1).bPrepared);
    // Without a recorder the disc is written to the image file chosen.
    EXPECT_TRUE(testkit::fileExists(image)) << image;
    EXPECT_GE(testkit::readFile(image).size(), 12u * 176400) << "the twelve seconds of both tracks";
    // The list shows each track where the disc has it: its start block plus
    // the 150 blocks (two seconds) before the first track of every CD.
    discfs::ImageFileReader written;
    ASSERT_EQ(S_OK, written.open(std::wstring(image.begin(), image.end())));
    ASSERT_EQ(2u, written.info().tracks.size());
    for (int k = 0; k < 2; ++k) {
        const uint32_t at = written.info().tracks[k].start + 150;
        CString shown;
        shown.Format("0:%02u:%02u:%02u", at / 4500, at / 75 % 60, at % 75);
        EXPECT_EQ(std::string((LPCTSTR)shown), std::string(w.list().GetItemText(k, 3))) << "track " << k + 1;
    }

    // Cancelled settings change nothing.
    ui.onDialog(IDD_AUDIO_BURN, [](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_AB_TITLE, "Other");
        testkit::UiAnswers::click(dlg, IDCANCEL);
    });
    w.page->Burn(nullptr);
    EXPECT_STREQ("Summer Tapes", r.pDiscText->szTitle);
    EXPECT_EQ(image, r.szImagePath);
}

TEST(AudioBurn, AnImageWithoutARecorderNeedsRoomOnItsDrive) {
    AudioPageWorld w(AUDIO_DISC_CD);
    testkit::UiAnswers ui;
    w.Add({WriteWav(w.dir, "a.wav", 5.0)});
    ui.onDialog(IDD_AUDIO_BURN, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, IDOK); });
    // More than any drive here holds: told before anything is written.
    w.page->m_trackList.m_dTotalMB = 1e6;
    const std::string image = w.dir.file("too large.ixb");
    ui.answerFileDialog({image});
    w.page->Burn(nullptr);
    ASSERT_FALSE(ui.prompts().empty());
    EXPECT_EQ((UINT)IDS_AUDIO_NO_TEMP_ROOM, ui.prompts().back().promptId);
    EXPECT_FALSE(testkit::fileExists(image));
}

TEST(AudioBurn, CdTimesOfTheSpaceLine) {
    EXPECT_EQ("01:14:00:00", std::string(CAudioBurnDlg::FormatCdTime(74 * 4500)));
    EXPECT_EQ("00:00:02:74", std::string(CAudioBurnDlg::FormatCdTime(224)));
    EXPECT_EQ("01:19:59:74", std::string(CAudioBurnDlg::FormatCdTime(80 * 4500 - 1)));
}

TEST(AudioBurn, PreparationStopsAtAFileThatIsGone) {
    AudioPageWorld w(AUDIO_DISC_DVD);
    const std::string a = WriteWav(w.dir, "a.wav", 2.0), b = WriteWav(w.dir, "b.wav", 2.0);
    const std::string mp3 = testkit::audioFixtures().empty() ? "" : testkit::audioFixtures() + "\\cbr44.mp3";
    if (mp3.empty())
        w.Add({a, b});
    else
        w.Add({a, mp3, b});
    ::DeleteFileA(b.c_str());
    testkit::UiAnswers ui;
    EXPECT_FALSE(w.page->RunBurnJob());
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find(b)) << ui.prompts()[0].text;
    // What was checked before the missing file is marked; nothing after it.
    EXPECT_EQ(1, w.Entry(0).bPrepared);
    EXPECT_EQ(0, w.Entry(w.entries.GetCount() - 1).bPrepared);

    // Without tracks the preparation does not start.
    AudioPageWorld empty(AUDIO_DISC_CD);
    AUDIO_PREP_REQUEST request = {sizeof(AUDIO_PREP_REQUEST), 0, empty.page, S_OK, nullptr};
    gfnPrepareAudioTracksThreadProc(&request);
    EXPECT_EQ(E_FAIL, request.hrResult);
}

TEST(AudioBurn, PreviewPlaysPausesAndStops) {
    AudioPageWorld w(AUDIO_DISC_CD);
    const std::string a = WriteWav(w.dir, "a.wav", 6.0);
    w.Add({a});
    w.Select({0});
    w.page->Play();
    ASSERT_TRUE(w.app.IsPreviewPlaying());
    EXPECT_FALSE(w.page->m_btnPlay.IsWindowVisible());
    EXPECT_TRUE(w.page->m_btnPause.IsWindowVisible());
    EXPECT_TRUE(w.page->CanStop());
    ::Sleep(300);
    w.page->Pause();
    EXPECT_TRUE(w.app.IsPreviewPaused());
    const int kept = w.app.m_nPausePos;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 6 * 44100);
    EXPECT_TRUE(w.page->CanPlay());
    EXPECT_TRUE(w.page->m_btnPlay.IsWindowVisible());
    ::Sleep(100);
    EXPECT_EQ(kept, w.app.m_nPausePos);  // a pause holds still
    w.page->Play();                       // resumes
    EXPECT_FALSE(w.app.IsPreviewPaused());
    EXPECT_TRUE(w.app.IsPreviewPlaying());
    w.page->Stop();
    EXPECT_FALSE(w.app.IsPreviewPlaying());
    EXPECT_EQ(0, w.app.m_nPausePos);
    EXPECT_EQ(nullptr, w.app.m_hPreviewWnd);

    // A file that is gone is named in the message and nothing plays.
    testkit::UiAnswers ui;
    w.app.PlayFilePreview(w.dir.file("gone.wav").c_str());
    EXPECT_FALSE(w.app.IsPreviewPlaying());
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("gone.wav")) << ui.prompts()[0].text;
}

TEST(AudioBurn, PageAndDialogsAsAUserSeesThem) {
    AudioPageWorld w(AUDIO_DISC_CD);
    const char* names[] = {"Overture",       "Morning Light", "The Long Road Home", "Interlude",
                           "Rain on the Roof", "Night Train",  "Blue Hour",          "Harbour Lights",
                           "Closing Time",   "Encore - Live at the Old Theatre"};
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) paths.push_back(WriteWav(w.dir, std::string(names[i]) + ".wav", 5.0 + i * 0.7, 8000));
    w.Add(paths);
    EXPECT_EQ(10, w.list().GetItemCount());
    w.Select({2});
    w.page->UpdateControls();
    Pump();
    testkit::SaveDialogScreenshot(w.main.m_hWnd, "audio_page_ten_tracks");

    testkit::UiAnswers ui;
    int seen = 0;
    ui.onDialog(0, [&seen](CDialog* dlg) {
        ++seen;
        for (const std::string& fault : testkit::DialogLayoutFaults(dlg->m_hWnd)) ADD_FAILURE() << dlg->GetTemplateID() << ": " << fault;
        testkit::SaveDialogScreenshot(dlg->m_hWnd, dlg->GetTemplateID() == IDD_DISC_TEXT ? "disc_text" : "track_text");
        testkit::UiAnswers::click(dlg, IDCANCEL);
    });
    w.list().EditDiscText();
    w.list().m_nCurrent = 2;
    w.list().EditTrackText();
    EXPECT_EQ(2, seen);
}
