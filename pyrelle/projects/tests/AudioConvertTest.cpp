// Converting an audio project's tracks before the burn: one file per track
// or one per block of 99 tracks, WAV or AC3; a cancel or an unreadable
// track in the middle of a block; and files that must be converted when
// they are dropped onto the track list.
#include "AudioPageWorld.h"

#include "AudioPrepWorkers.h"
#include "DiscReadyChecks.h"
#include "FolderHelpers.h"
#include "PreferenceConfig.h"
#include "ProgressSimpleDialog.h"
#include "ShellBrowse/FileDrop.h"
#include "frame_ids.h"
#include "ProgressSink.h"
#include "WorkerRunner.h"
#include "testkit/DialogLook.h"
#include "testkit/DropFiles.h"
#include "testkit/UiAnswers.h"
#include "../../core/tests/ProgressTestSupport.h"

#include <math.h>

using namespace audio_test;

namespace {

std::string WorkTemp() {
    char temp[MAX_PATH] = "";
    gfnGetWorkTempPath(MAX_PATH, temp);
    return temp;
}

// Sync frames of an AC3 file at 224 kbit/s (896 bytes each); -1 when it is
// no such file.
int Ac3Frames(const std::string& path) {
    const std::string bytes = testkit::readFile(path);
    if (bytes.empty() || bytes.size() % 896) return -1;
    for (size_t at = 0; at < bytes.size(); at += 896)
        if ((unsigned char)bytes[at] != 0x0B || (unsigned char)bytes[at + 1] != 0x77) return -1;
    return (int)(bytes.size() / 896);
}

// A world whose tracks are converted for AC3 (format 1) or WAV (0).
void UseConversion(AudioPageWorld& w, int format) {
    w.app.m_nAudioFormat = format;
    w.app.m_bPcmDecoding = FALSE;
}

HRESULT RunWorker(AudioPageWorld& w, AFX_THREADPROC worker) {
    AUDIO_PREP_REQUEST request = {sizeof(AUDIO_PREP_REQUEST), 0, w.page, S_OK, nullptr};
    worker(&request);
    return request.hrResult;
}

}  // namespace

TEST(AudioConvert, OneFilePerTrackInTheOutputFormatUnlessTheSourceHasIt) {
    struct Case {
        int disc, format, sourceRate;
        bool asItIs;     // the source is used as it is
        int outputRate;  // of a WAV made
    } cases[] = {
        {AUDIO_DISC_DVD_MENU, 0, 48000, true, 0},
        {AUDIO_DISC_DVD_MENU, 0, 44100, false, 48000},
        {AUDIO_DISC_CD, 0, 48000, false, 44100},
        {AUDIO_DISC_DVD, 1, 44100, false, 0},
        {AUDIO_DISC_DVD_MENU, 1, 48000, false, 0},
    };
    const std::string temp = WorkTemp();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disc " << c.disc << " format " << c.format << " from " << c.sourceRate);
        std::string made;
        {
        AudioPageWorld w(c.disc);
        UseConversion(w, c.format);
        const std::string a = WriteWav(w.dir, "alpha.wav", 5.5, c.sourceRate);
        const std::string b = WriteWav(w.dir, "beta.wav", 6.0, c.sourceRate);
        w.Add({a, b});
        ASSERT_EQ(S_OK, RunWorker(w, gfnConvertAudioTracksThreadProc));
        const CStringArray& prepared = w.list().m_preparedFiles;
        ASSERT_EQ(2, prepared.GetSize());
        const char* ext = c.format == 1 ? ".AC3" : ".WAV";
        const std::string want[2] = {c.asItIs ? a : temp + "alpha~0" + ext, c.asItIs ? b : temp + "beta~1" + ext};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(want[i], std::string(prepared[i]));
            EXPECT_EQ(want[i], std::string(w.list().m_records[i].szPath));
            EXPECT_EQ(1, w.Entry(i).bPrepared);
            if (c.format == 1) {
                // 48 kHz, x 1.001 for the output's frame rate, whole frames.
                const double seconds = i ? 6.0 : 5.5;
                EXPECT_EQ((int)ceil(ceil(seconds * 30) * 48000 / 29.97 / 1536), Ac3Frames(want[i]));
            } else if (!c.asItIs) {
                int channels = 0, rate = 0;
                const size_t samples = testkit::wavSamples16(testkit::readFile(want[i]), &channels, &rate).size();
                EXPECT_EQ(c.outputRate, rate);
                EXPECT_EQ((size_t)((i ? 6.0 : 5.5) * c.outputRate) * 2, samples);
            }
        }
        // Made files go with the list; the sources stay.
        EXPECT_EQ(c.asItIs ? 0 : 2, w.list().m_tempFiles.GetSize());
        made = c.asItIs ? "" : want[0];
        }
        if (!made.empty()) EXPECT_FALSE(testkit::fileExists(made));
    }
}

// A track whose file the library knows but cannot convert (an AIFF file
// only pre-processing reads): message 61451 naming it; the answer skips it
// (the other tracks are prepared) or, with the stop button, ends the run.
TEST(AudioConvert, ATrackThatCannotBeConvertedIsAskedAbout) {
    struct Case {
        int answer;
        HRESULT result;
        int prepared;
    } cases[] = {{IDOK, S_OK, 1}, {IDCANCEL, E_FAIL, 0}};
    for (const Case& c : cases) {
        AudioPageWorld w(AUDIO_DISC_DVD);
        UseConversion(w, 1);
        std::vector<short> samples(44100 * 2, 1000);
        const std::string aiff = w.dir.writeFile("raw.aif", testkit::aiffFileBytes(2, 44100, samples));
        w.Add({WriteWav(w.dir, "fine.wav", 5.5)});
        TRACK_ENTRY e = w.Entry(0);
        ::MultiByteToWideChar(CP_ACP, 0, aiff.c_str(), -1, e.wszPath, 260);
        w.entries.InsertAt(0, e);
        w.list().m_records.InsertAt(0, w.list().m_records[0]);
        testkit::UiAnswers ui;
        std::vector<std::string> texts;
        ui.onDialog(IDD_MESSAGE, [&texts, &c](CDialog* dlg) {
            CString text;
            dlg->GetDlgItemText(IDC_MSG_TEXT, text);
            texts.push_back((LPCTSTR)text);
            testkit::UiAnswers::click(dlg, c.answer);
        });
        EXPECT_EQ(c.result, RunWorker(w, gfnConvertAudioTracksThreadProc));
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::string::npos, texts[0].find(aiff)) << texts[0];
        EXPECT_EQ(c.prepared, w.list().m_preparedFiles.GetSize());
        EXPECT_EQ(0, w.Entry(0).bPrepared);
    }
}

TEST(AudioConvert, OneFilePerBlockOf99TracksEachPaddedToItsSlot) {
    const std::string temp = WorkTemp();
    // 100 tracks of one second at 44.1 kHz: a block of 99 and one of 1.  A
    // second takes 48000 x 1.0009 samples, rounded to 1536-sample frames
    // plus two: 33 frames.
    {
        AudioPageWorld w(AUDIO_DISC_DVD_MENU);
        UseConversion(w, 1);
        const std::string one = WriteWav(w.dir, "one.wav", 1.0);
        w.Add({one});
        for (int i = 1; i < 100; ++i) {
            TRACK_ENTRY e = w.Entry(0);
            w.entries.Add(e);
            w.list().m_records.Add(w.list().m_records[0]);
        }
        ASSERT_EQ(S_OK, RunWorker(w, gfnConvertAudioBlocksThreadProc));
        ASSERT_EQ(2, w.list().m_preparedFiles.GetSize());
        EXPECT_EQ(temp + "~temp~0.AC3", std::string(w.list().m_preparedFiles[0]));
        EXPECT_EQ(temp + "~temp~1.AC3", std::string(w.list().m_preparedFiles[1]));
        EXPECT_EQ(99 * 33, Ac3Frames((LPCTSTR)w.list().m_preparedFiles[0]));
        EXPECT_EQ(33, Ac3Frames((LPCTSTR)w.list().m_preparedFiles[1]));
        for (int i : {0, 98, 99}) {
            EXPECT_EQ(1, w.Entry(i).bPrepared) << i;
            EXPECT_EQ(one, std::string(w.list().m_records[i].szPath)) << i;
        }
        // 99 tracks: one block.
        w.entries.RemoveAt(99);
        w.list().m_records.RemoveAt(99);
        ASSERT_EQ(S_OK, RunWorker(w, gfnConvertAudioBlocksThreadProc));
        EXPECT_EQ(1, w.list().m_preparedFiles.GetSize());
    }
    // A 48 kHz track of 61.2 s counts 62 whole seconds; its slot lies
    // between 1939 and 1940 frames and becomes 1941.  A WAV block of two
    // 48 kHz tracks is 44.1 kHz, each track padded to its whole seconds.
    {
        AudioPageWorld w(AUDIO_DISC_DVD_MENU);
        UseConversion(w, 1);
        w.Add({WriteWav(w.dir, "long.wav", 61.2, 48000)});
        ASSERT_EQ(S_OK, RunWorker(w, gfnConvertAudioBlocksThreadProc));
        EXPECT_EQ(1941, Ac3Frames((LPCTSTR)w.list().m_preparedFiles[0]));

        AudioPageWorld v(AUDIO_DISC_DVD_MENU);
        UseConversion(v, 0);
        v.Add({WriteWav(v.dir, "a.wav", 1.5, 48000), WriteWav(v.dir, "b.wav", 2.0, 48000)});
        ASSERT_EQ(S_OK, RunWorker(v, gfnConvertAudioBlocksThreadProc));
        ASSERT_EQ(1, v.list().m_preparedFiles.GetSize());
        EXPECT_EQ(temp + "~temp~0.WAV", std::string(v.list().m_preparedFiles[0]));
        int channels = 0, rate = 0;
        const std::vector<short> pcm = testkit::wavSamples16(testkit::readFile((LPCTSTR)v.list().m_preparedFiles[0]), &channels, &rate);
        EXPECT_EQ(44100, rate);
        ASSERT_EQ((size_t)4 * 44100 * 2, pcm.size());
        // The first track's half second of padding is silence, the second
        // track sounds right after it.
        double pad = 0, sound = 0;
        for (size_t i = (size_t)(1.6 * 44100) * 2; i < (size_t)(1.95 * 44100) * 2; ++i) pad += fabs(pcm[i]);
        for (size_t i = (size_t)(2.1 * 44100) * 2; i < (size_t)(2.4 * 44100) * 2; ++i) sound += fabs(pcm[i]);
        EXPECT_EQ(0, pad);
        EXPECT_GT(sound, 1000.0);
    }
}

namespace {

// A progress window that asks to cancel once the overall bar passes a mark.
class CancellingProgressDlg : public progresstest::CRecordingProgressDlg {
public:
    int cancelAt = 101;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PROGRESS_EVENT && wParam == PROGRESS_OVERALL && (int)lParam >= cancelAt) m_bCancel = TRUE;
        return CRecordingProgressDlg::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST(AudioConvert, ACancelOrAnUnreadableTrackLeavesNoBlockFile) {
    const std::string temp = WorkTemp();
    struct Case {
        bool cancel;
        HRESULT result, sent;
    } cases[] = {{true, E_ABORT, E_ABORT}, {false, E_FAIL, (HRESULT)0x800413A4L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel ? "cancel" : "unreadable");
        AudioPageWorld w(AUDIO_DISC_DVD_MENU);
        UseConversion(w, 1);
        const std::string gone = WriteWav(w.dir, "gone.wav", 3.0);
        w.Add({WriteWav(w.dir, "first.wav", 20.0), gone, WriteWav(w.dir, "third.wav", 3.0)});
        if (!c.cancel) ::DeleteFileA(gone.c_str());
        CancellingProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(&w.main));
        dialog.cancelAt = c.cancel ? 10 : 101;
        testkit::UiAnswers ui;
        HRESULT result = S_OK;
        {
            CProgressSink outer(&dialog, 1, TRUE);
            AUDIO_PREP_REQUEST request = {sizeof(AUDIO_PREP_REQUEST), 0, w.page, S_OK, nullptr};
            ASSERT_EQ(S_OK, gfnRunWorkerThread(gfnConvertAudioBlocksThreadProc, &request));
            result = request.hrResult;
        }
        progresstest::PumpPending();
        EXPECT_EQ(c.result, result);
        EXPECT_FALSE(testkit::fileExists(temp + "~temp~0.AC3")) << "a partial file looks complete";
        EXPECT_EQ(0, w.list().m_preparedFiles.GetSize());
        EXPECT_EQ(0, w.Entry(0).bPrepared);
        bool sent = false;
        for (const progresstest::ProgressEvent& e : dialog.events) sent |= e.code == PROGRESS_RESULT && (HRESULT)e.value == c.sent;
        EXPECT_TRUE(sent);
        if (!c.cancel) {
            // The engine text of the result, naming no file: the track is
            // the progress window's item.
            ASSERT_FALSE(ui.prompts().empty());
            EXPECT_EQ(progresstest::LoadText(5028), ui.prompts().back().text);
            EXPECT_EQ(gone, std::string((LPCTSTR)dialog.GetItemName()));
        }
        dialog.DestroyWindow();
    }
}

namespace {

// Notes the dialogs made while a drop is added (the pre-processing's
// progress dialog is made and gone within the drop).
struct DialogsMade {
    static HHOOK hook;
    static std::vector<HWND> dialogs;
    static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const CBT_CREATEWNDA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
            if (create->lpcs->lpszClass == MAKEINTATOM(32770)) dialogs.push_back((HWND)wParam);
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }
    DialogsMade() {
        dialogs.clear();
        hook = SetWindowsHookExA(WH_CBT, &Cbt, nullptr, GetCurrentThreadId());
    }
    ~DialogsMade() { UnhookWindowsHookEx(hook); }
};
HHOOK DialogsMade::hook = nullptr;
std::vector<HWND> DialogsMade::dialogs;

}  // namespace

TEST(AudioConvert, AFileThatNeedsConversionIsConvertedWhenDropped) {
    testkit::TempDir work;
    const CString savedWork = thePreferenceConfig.m_strWorkingFolder;
    thePreferenceConfig.m_strWorkingFolder = (work.path() + "\\Ignita").c_str();
    CString workFolder;
    gfnGetWorkingFolder(&workFolder);
    const std::string folder = std::string((LPCTSTR)workFolder) + "Talix CD-Wav file";
    std::string converted;
    {
        AudioPageWorld w(AUDIO_DISC_DVD_MENU);
        std::vector<short> samples;
        for (int i = 0; i < 44100 * 2 * 7 / 2; ++i) samples.push_back((short)(6000 * sin(i * 0.03)));
        const std::string aiff = w.dir.writeFile("studio take.aif", testkit::aiffFileBytes(2, 44100, samples));

        // Through the open dialog (no drop) it cannot be pre-processed.
        testkit::UiAnswers ui;
        std::vector<std::string> texts;
        ui.onDialog(IDD_MESSAGE, [&texts](CDialog* dlg) {
            CString text;
            dlg->GetDlgItemText(IDC_MSG_TEXT, text);
            texts.push_back((LPCTSTR)text);
            testkit::UiAnswers::click(dlg, IDOK);
        });
        w.Add({aiff});
        EXPECT_EQ(0, w.list().GetItemCount());
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::string::npos, texts[0].find(aiff)) << texts[0];

        // Dropped: converted into the conversion folder behind a progress
        // dialog, and added with the converted file's length (3.5 s; on a
        // DVD with a menu rounded up to 4 s).
        DialogsMade made;
        ::SendMessage(w.list().m_hWnd, WM_DROPFILES, (WPARAM)gfnMakeFileDropBlock({aiff}, POINT{5, 400}), 0);
        ASSERT_EQ(1, w.list().GetItemCount());
        EXPECT_EQ(1u, texts.size());
        EXPECT_FALSE(made.dialogs.empty()) << "the pre-processing's progress dialog";
        converted = folder + "\\studio take.wav";
        EXPECT_TRUE(testkit::fileExists(converted));
        char path[MAX_PATH] = "";
        ::WideCharToMultiByte(CP_ACP, 0, w.Entry(0).wszPath, -1, path, MAX_PATH, nullptr, nullptr);
        EXPECT_EQ(converted, std::string(path));
        EXPECT_EQ("studio take", w.Order());
        EXPECT_EQ(0, w.Entry(0).bMinutes);
        EXPECT_EQ(4, w.Entry(0).bSeconds);
        EXPECT_EQ(0, w.Entry(0).bFrames);

        // The pre-processing dialog as it shows a conversion under way.
        CSimpleProgressDlg look(&w.list());
        ASSERT_TRUE(look.Create(&w.list()));
        look.SetText(aiff.c_str());
        look.SetRange(100);
        look.SetPos(40);
        look.ShowWindow(SW_SHOW);
        look.UpdateWindow();
        for (const std::string& fault : testkit::DialogLayoutFaults(look.m_hWnd)) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(look.m_hWnd, "audio_preprocess");
        look.DestroyWindow();
    }
    // The page gone: its converted file and the folders it made with it.
    EXPECT_FALSE(testkit::fileExists(converted));
    EXPECT_FALSE(testkit::dirExists(folder));
    EXPECT_FALSE(testkit::dirExists(work.path() + "\\Ignita"));
    thePreferenceConfig.m_strWorkingFolder = savedWork;
}
