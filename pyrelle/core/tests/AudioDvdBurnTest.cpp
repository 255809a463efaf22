// Audio DVDs end to end: an audio project built as a DVD-Video folder (with
// and without a menu) and written to virtual DVD-Rs and image files; the
// discs are read back with standard tools by tests/audio_readback.sh.
#include "AudioBurnWorld.h"

#include "AudioBurnWorkers.h"
#include "AudioDVDConfig.h"
#include "AudioDvdRecords.h"
#include "AudioSourceHelpers.h"
#include "Q32VIDEO.h"
#include "WavComposerStream.h"
#include "data_ids.h"

#include <testkit/AudioFiles.h>

#include <algorithm>

using namespace audioburn;

namespace {

const HRESULT kWriteFault = (HRESULT)0x8004146E;

class AudioDvdBurnTest : public AudioBurnWorld {
protected:
    void SetUp() override {
        AudioBurnWorld::SetUp();
        discKind = 1;
    }
    // Three tracks: CD format, another rate and width, and an MP3 when the
    // fixtures are there.
    std::vector<std::string> Tracks() {
        std::vector<std::string> files = {Tone("one.wav", 44100, 2, 16, 60000, 440),
                                          Tone("two.wav", 48000, 1, 24, 50000, 660)};
        AddTrack(files[0], "First Light");
        AddTrack(files[1], "Second Wind");
        const std::string mp3 = Mp3Fixture("cbr44.mp3");
        if (!mp3.empty()) {
            AddTrack(mp3, "Morning Tone");
            files.push_back(mp3);
        }
        return files;
    }
    int PromptCount(UINT id) const {
        const std::vector<UINT> ids = PromptIds();
        return (int)std::count(ids.begin(), ids.end(), id);
    }
};

namespace {

// Serves PCM held in memory to the video library's save.
struct Ac3Source {
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
    std::string pcm;
    size_t at = 0;
    static int CALLBACK Read(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data, void* out) {
        Ac3Source* s = static_cast<Ac3Source*>(context);
        UVIDEO_SAVE_DATA* result = static_cast<UVIDEO_SAVE_DATA*>(out);
        if (message == 2 || message == 13) {
            result->pFormat = &s->format;
            result->cbData = 0;
        }
        if (message == 13) {
            const size_t n = std::min<size_t>((size_t)count * 4, s->pcm.size() - s->at);
            *data = n ? &s->pcm[s->at] : nullptr;
            result->cbData = (DWORD)n;
            s->at += n;
        }
        return 1;
    }
};

}  // namespace

// AC3 output: the page's block conversion leaves one AC3 file per title of
// 99 tracks (each padded to its slot of whole frames); the menu disc carries
// it as the title's sound, one chapter per track.
TEST_F(AudioDvdBurnTest, Ac3TitlesReachTheDiscAsTheyAre) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string one = Tone("one.wav", 48000, 2, 16, 96000, 440);
    const std::string two = Tone("two.wav", 48000, 2, 16, 144000, 660);
    AddTrack(one, "First Light");
    AddTrack(two, "Second Wind");
    // 2 s and 3 s: slots of 64 and 95 frames of 1536 samples.
    Ac3Source source;
    source.pcm = Decoded(one, 48000) + std::string((64 * 1536 - 96000) * 4, '\0') + Decoded(two, 48000) +
                 std::string((95 * 1536 - 144000) * 4, '\0');
    const std::string ac3 = dir.file("~temp~0.AC3");
    MEDIA_SAVE_INFO save = {};
    save.cbSize = MEDIA_SAVE_INFO_SIZE;
    AC3_ENCODE_PARAMS params = {};
    params.dwFormatIndex = (DWORD)uVideoGetFormatIndex(0x800);
    params.wChannels = 2;
    params.wBitRate = 224;
    params.dwSampleRate = 48000;
    save.dwFormatIndex = params.dwFormatIndex;
    ASSERT_EQ(1, uVideoEscape(params.dwFormatIndex, 2, &params, &save, 0));
    save.dwSampleCount = (DWORD)(source.pcm.size() / 4);
    lstrcpynA(save.szPath, ac3.c_str(), sizeof save.szPath);
    save.pContext = &source;
    ASSERT_EQ(1, uVideoSaveAudio(nullptr, &save, &Ac3Source::Read)) << uVideoGetLastError();

    CStringArray prepared;
    prepared.Add(ac3.c_str());
    pcmDecoding = FALSE;
    AUDIO_BURN_REQUEST& r = Request('E');
    r.pPreparedFiles = &prepared;
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioDVDMenuThreadProc, &r));
    EXPECT_TRUE(jobDone.back());
    EXPECT_TRUE(ui.prompts().empty());
    EXPECT_TRUE(TempDvdFolders().empty());
    ExpectDvd("dvd-ac3", ContentPath('E'), true, {2}, "EVENING_TONES", {}, {ac3});
}

TEST_F(AudioDvdBurnTest, DiscsWithAndWithoutMenuHoldTheTracks) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::vector<std::string> files = Tracks();
    const int n = (int)files.size();
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioDVDThreadProc, &Request('E')));
    EXPECT_TRUE(jobDone.back());
    EXPECT_EQ("closed", Key('E', "State"));
    EXPECT_EQ("iso9660+udf102", Key('E', "FileSystem"));
    EXPECT_TRUE(TempDvdFolders().empty());
    // The track list's audio is resampled to 48 kHz by the engine.
    ExpectDvd("dvd-plain", ContentPath('E'), false, {n}, "EVENING_TONES", {});

    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioDVDMenuThreadProc, &Request('E')));
    EXPECT_TRUE(jobDone.back());
    EXPECT_TRUE(ui.prompts().empty());
    EXPECT_TRUE(TempDvdFolders().empty());
    // With a menu each title is one composed stream, on the disc exactly.
    ExpectDvd("dvd-menu", ContentPath('E'), true, {n}, "EVENING_TONES", {ComposedPcm(files)});
}

// Without a menu too the TV system is the settings' (a 4:3 picture, which
// no player pans or letterboxes), and a source at the DVD's own rate is
// not converted at all: its samples, a 21 kHz tone, reach the disc as they
// are.
TEST_F(AudioDvdBurnTest, WithoutAMenuTheSettingsTvSystemAndTheSourcesOwnRate) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string wav = Tone("forty-eight.wav", 48000, 2, 16, 96000, 21000);
    AddTrack(wav, "Forty-Eight");
    const BYTE tv = theAudioDVDConfig.m_byTVSystem;
    for (BYTE system : {1, 0}) {
        SCOPED_TRACE(system ? "PAL" : "NTSC");
        theAudioDVDConfig.m_byTVSystem = system;
        ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
        EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioDVDThreadProc, &Request('E')));
        const std::string image = dir.file(system ? "pal.iso" : "ntsc.iso");
        lstrcpynA(Request(0).szImagePath, image.c_str(), sizeof request.szImagePath);
        EXPECT_EQ(S_OK, RunJob(&gfnMakeAudioDVDImageThreadProc, &request));
        for (const std::string& dvd : {ContentPath('E'), image}) {
            const std::string ifo = DvdFile(dvd, L"VTS_01_0.IFO");
            ASSERT_GT(ifo.size(), 0x200u) << dvd;
            EXPECT_EQ(system, (ifo[0x200] >> 4) & 3) << dvd << ": the title set's TV system";
            EXPECT_EQ(3, ifo[0x200] & 3) << dvd << ": display modes of a 4:3 picture";
        }
    }
    theAudioDVDConfig.m_byTVSystem = tv;
    ExpectDvd("dvd-48k", ContentPath('E'), false, {1}, "EVENING_TONES", {Decoded(wav, 48000)});
}

TEST_F(AudioDvdBurnTest, ImagesOfBothKindsAreWrittenAndBurned) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::vector<std::string> files = Tracks();
    const int n = (int)files.size();
    // The volume label is the disc title, with or without CD-Text (as the
    // ISO 9660 volume descriptor has it).
    Request(0).bCdText = 0;
    const std::string plain = dir.file("plain.iso");
    lstrcpynA(request.szImagePath, plain.c_str(), sizeof request.szImagePath);
    EXPECT_EQ(S_OK, RunJob(&gfnMakeAudioDVDImageThreadProc, &request));
    EXPECT_TRUE(jobDone.back());
    ExpectDvd("image-plain", plain, false, {n}, "EVENING_TONES", {});

    const std::string menu = dir.file("~AudioDisc.ixb");
    Request('E').bImageFirst = 1;
    lstrcpynA(request.szImagePath, menu.c_str(), sizeof request.szImagePath);
    EXPECT_EQ(kNoResult, RunJob(&gfnMakeAudioDVDMenuImageThreadProc, &request));
    ASSERT_TRUE(testkit::fileExists(menu));
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioImageThreadProc, &request));
    EXPECT_TRUE(jobDone.back());
    EXPECT_EQ("closed", Key('E', "State"));
    ExpectDvd("image-menu-burned", ContentPath('E'), true, {n}, "EVENING_TONES", {ComposedPcm(files)});
}

TEST_F(AudioDvdBurnTest, EveryCopyIsTriedAndAFailedOneIsReported) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    Tracks();
    int asked = 0;
    ui.onBox([this, &asked](const testkit::UiAnswers::Prompt& p) {
        if (p.promptId != IDS_NEXT_DISC) return;
        for (const char* key : {"Used", "Sessions", "Tracks"}) CurrentWorld().setKey('E', key, "0");
        CurrentWorld().setKey('E', "State", "blank");
        CurrentWorld().setKey('E', "FileSystem", "none");
        ::DeleteFileA(ContentPath('E').c_str());
        if (++asked == 1) CurrentWorld().addFault({"Write", 'E', (unsigned long)kWriteFault, 30, 1});
    });
    EXPECT_EQ(kWriteFault, RunJob(&gfnBurnAudioDVDThreadProc, &Request('E', 3)));
    EXPECT_EQ(2, PromptCount(IDS_NEXT_DISC)) << "the third disc is still written";
    EXPECT_EQ("closed", Key('E', "State"));
    EXPECT_FALSE(jobDone.back()) << "a failed copy is not hidden by the next one";
    EXPECT_TRUE(TempDvdFolders().empty());
}

TEST_F(AudioDvdBurnTest, CancelFailureAndStaleFoldersLeaveNoFolderBehind) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::vector<std::string> files = Tracks();
    // A folder of that name already there is neither burned nor deleted.
    const std::string stale = dir.writeFile("work\\TempDVDFolder\\VIDEO_TS\\mine.txt", "keep");
    // Cancelled while the folder is built, for both kinds.
    for (AFX_THREADPROC proc : {&gfnBurnAudioDVDThreadProc, &gfnBurnAudioDVDMenuThreadProc}) {
        window().cancelAt = -1;
        EXPECT_EQ(E_ABORT, RunJob(proc, &Request('E', 2), TRUE));
        window().cancelAt = 0;
        EXPECT_EQ("blank", Key('E', "State"));
        EXPECT_EQ(std::vector<std::string>{"TempDVDFolder"}, TempDvdFolders());
    }
    // Cancelled at the next-disc prompt: the first disc is written.
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(E_ABORT, RunJob(&gfnBurnAudioDVDMenuThreadProc, &Request('E', 2), TRUE));
    EXPECT_EQ("closed", Key('E', "State"));
    EXPECT_FALSE(jobDone.back());
    EXPECT_EQ(std::vector<std::string>{"TempDVDFolder"}, TempDvdFolders());
    EXPECT_EQ("keep", testkit::readFile(stale));
    // A folder build that fails, and a track file gone before the menu is
    // made (named in the message).
    CurrentWorld().addFault({"WriteDvdFolder", 0, (unsigned long)kWriteFault, 0, 1});
    EXPECT_EQ(kWriteFault, RunJob(&gfnBurnAudioDVDThreadProc, &Request('E')));
    ::DeleteFileA(files[1].c_str());
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, RunJob(&gfnBurnAudioDVDMenuThreadProc, &Request('E')));
    EXPECT_EQ(1, PromptsWith("Cannot read " + files[1] + "."));
    EXPECT_EQ(std::vector<std::string>{"TempDVDFolder"}, TempDvdFolders());
    // A project without tracks.
    records.RemoveAll();
    entries.RemoveAll();
    EXPECT_EQ(E_FAIL, RunJob(&gfnBurnAudioDVDMenuThreadProc, &Request('E')));
    EXPECT_EQ(std::vector<std::string>{"TempDVDFolder"}, TempDvdFolders());
}

TEST_F(AudioDvdBurnTest, MenuRecordsSplitTitlesAndCarryTheTemplate) {
    std::vector<std::string> files;
    for (int i = 0; i < 100; ++i) {
        // Lengths just over whole seconds: each is rounded up.
        files.push_back(Tone("t" + std::to_string(i) + ".wav", 8000, 1, 8, 8000 + 80 * (i % 3), 300 + i));
        AddTrack(files.back(), ("Track " + std::to_string(i + 1)).c_str());
    }
    CAudioDVDConfig config;
    config.m_nDiscType = 7;
    config.m_bShowPageIndex = false;
    const BYTE colour[3] = {0x11, 0x22, 0x33};
    memcpy(config.m_textForegroundHighlightColor, colour, 3);
    CAudioDvdMenuRecords records100;
    ASSERT_EQ(S_OK, records100.Build(&Request('E'), 100, config));
    const AUDIO_DVD_MENU* menu = records100.Menu();
    ASSERT_EQ(2u, menu->nTitles);
    EXPECT_EQ(99u, menu->pTitles[0].nTracks);
    EXPECT_EQ(1u, menu->pTitles[1].nTracks);
    EXPECT_STREQ("Track 100", menu->pTitles[1].pTracks[0].szTitle);
    EXPECT_EQ(1u, menu->pTitles[0].pTracks[0].dwSeconds);
    EXPECT_EQ(2u, menu->pTitles[0].pTracks[1].dwSeconds);
    EXPECT_NE(nullptr, menu->pTitles[0].pStream);
    EXPECT_EQ(0u, menu->nDiscType) << "a disc type beyond 4 is sent as 0";
    EXPECT_EQ(nullptr, menu->pPageIndex);
    EXPECT_EQ(0x332211u, menu->crTextForeHighlight);
    EXPECT_EQ(config.m_nFontSize, (int)menu->nFontSize);

    CAudioDvdMenuRecords records99;
    config.m_bShowPageIndex = true;
    ASSERT_EQ(S_OK, records99.Build(&request, 99, config));
    EXPECT_EQ(1u, records99.Menu()->nTitles);
    ASSERT_NE(nullptr, records99.Menu()->pPageIndex);
    EXPECT_EQ((DWORD)config.m_nPageIndexAlignment, records99.Menu()->pPageIndex->nAlignment);

    // Without decoding: the prepared file of each title, and no empty
    // track for one that was not prepared.
    pcmDecoding = FALSE;
    TRACK_ENTRY entry;
    entries.GetAt(&entry, 1);
    entry.bPrepared = 0;
    entries.InsertAt(1, entry);
    entries.RemoveAt(2);
    CStringArray prepared;
    prepared.Add("C:\\prepared\\title1.wav");
    request.pPreparedFiles = &prepared;
    CAudioDvdMenuRecords unprepared;
    ASSERT_EQ(S_OK, unprepared.Build(&request, 3, config));
    ASSERT_EQ(2u, unprepared.Menu()->pTitles[0].nTracks);
    EXPECT_STREQ("Track 3", unprepared.Menu()->pTitles[0].pTracks[1].szTitle);
    EXPECT_EQ(nullptr, unprepared.Menu()->pTitles[0].pStream);
    EXPECT_STREQ("C:\\prepared\\title1.wav", unprepared.Menu()->pTitles[0].szPath);

    CAudioDvdMenuRecords none;
    EXPECT_EQ(E_FAIL, none.Build(&request, 0, config));
}

TEST_F(AudioDvdBurnTest, FolderIsCheckedBeforeTheRecorder) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string whole = dir.makeDir("whole\\VIDEO_TS");
    dir.makeDir("whole\\AUDIO_TS");
    dir.makeDir("half\\VIDEO_TS");
    struct Case {
        const char* folder;
        int drive;
        HRESULT expected;
    } const cases[] = {
        {"half", 'E', (HRESULT)0x8004145D},
        {"missing", 'E', (HRESULT)0x8004145D},
        {"whole", 0, (HRESULT)0x80041454},
        {"whole", 'Q', (HRESULT)0x80041454},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, gfnBurnDVDFolder(c.drive, "LABEL", dir.file(c.folder).c_str(), -1, TRUE, FALSE, TRUE))
            << c.folder << " " << c.drive;
    EXPECT_EQ("blank", Key('E', "State"));
}

}  // namespace
