// Audio CDs and audio CD images end to end: an audio project written by the
// audio workers to virtual CD-Rs and image files, read back track by track.
#include "AudioBurnWorld.h"

#include "AudioBurnWorkers.h"
#include "AudioSourceHelpers.h"
#include "audioburn_ids.h"
#include "data_ids.h"
#include "progress_ids.h"

#include <testkit/AudioFiles.h>

#include <algorithm>

using namespace audioburn;

namespace {

// Runs the audio CD workers against virtual recorders and image files, then judges each job by its
// return code, the `jobDone` entries, the prompts shown, the recorder's keys and the tracks read
// back. The tests share one order: set up the recorders, add tracks to the project, fill the
// fixture's one `request` through `Request`, then start the worker with `RunJob`. Callbacks given
// to `ui.onBox` run in the middle of a job, at a prompt, which is where a disc is swapped, a fault
// planted or a source deleted between two copies.
const HRESULT kBurnFault = (HRESULT)0x8004146E;

class AudioCdBurnTest : public AudioBurnWorld {
protected:
    // Two short WAV tracks of the CD format and another rate and width.
    std::vector<std::string> TwoTracks() {
        // The first tone is already 44.1 kHz 16-bit stereo, so it can be compared bit for bit. The
        // second must be resampled, widened from mono and reduced from 24 bits.
        std::vector<std::string> files = {Tone("one.wav", 44100, 2, 16, 30000, 440),
                                          Tone("two.wav", 48000, 1, 24, 20000, 997)};
        AddTrack(files[0], "First Light", "Anna", "USABC2600001");
        AddTrack(files[1], "Second Wind", "Ben", "USABC2600002");
        // The paths come back in track order, which is how `ExpectTracks` pairs them with titles.
        return files;
    }
    static int Count(const std::string& text, const std::string& word) {
        int n = 0;
        // The search resumes one character after a hit, so overlapping hits count too: "aa" in
        // "aaa" gives 2. A hit inside a longer word also counts.
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    }
};

TEST_F(AudioCdBurnTest, CdWithCdTextHoldsTheDecodedSourcesSampleForSample) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    std::vector<std::string> files = TwoTracks();
    std::vector<std::string> titles = {"First Light", "Second Wind"};
    const std::string mp3 = Mp3Fixture("cbr44.mp3");
    // Without the fixture the disc simply has two tracks, and the MP3 checks at the end are
    // skipped by the same test.
    if (!mp3.empty()) {
        AddTrack(mp3, "Morning Tone", "The Testers", "");
        files.push_back(mp3);
        titles.push_back("Morning Tone");
    }
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &Request('F')));
    EXPECT_TRUE(jobDone.back());
    EXPECT_TRUE(ui.prompts().empty());
    EXPECT_EQ("closed", Key('F', "State"));
    EXPECT_EQ("audio", Key('F', "Content"));
    ExpectTracks(DiscImage('F'), files, titles);

    discfs::ImageFileReader reader;
    const std::string image = DiscImage('F');
    // The path is widened byte by byte, which is right only for plain ASCII paths.
    ASSERT_EQ(S_OK, reader.open(std::wstring(image.begin(), image.end())));
    EXPECT_EQ("Evening Tones", reader.info().title);
    EXPECT_EQ("The Test Band", reader.info().performer);
    EXPECT_EQ("", reader.info().catalog) << "a disc written from a project carries no catalogue number";
    EXPECT_EQ("Anna", reader.info().tracks[0].performer);
    EXPECT_EQ("USABC2600002", reader.info().tracks[1].isrc);
    // The 44.1 kHz 16-bit file is on the disc exactly as it is on the hard disk.
    const std::vector<short> samples = testkit::wavSamples16(testkit::readFile(files[0]));
    std::string raw(samples.size() * 2, '\0');
    memcpy(&raw[0], samples.data(), raw.size());
    std::string first(raw.size(), '\0');
    // Only whole sectors of 2352 bytes are read. The tone's 30000 stereo frames make 120000 bytes,
    // so 51 sectors or 119952 bytes are compared and the last 48 bytes are left out, because they
    // share a sector with whatever follows them.
    ASSERT_EQ(S_OK, reader.readSectors(0, 0, (uint32_t)(raw.size() / 2352), &first[0]));
    EXPECT_TRUE(first.compare(0, raw.size() / 2352 * 2352, raw, 0, raw.size() / 2352 * 2352) == 0);
    if (!mp3.empty()) {
        // And the MP3 decodes as the distribution's decoder has it.
        const std::vector<short> ref = testkit::wavSamples16(testkit::readFile(Mp3Fixture("cbr44.ref.wav")));
        const std::string decoded = Decoded(mp3);
        // The sizes must agree before the loop, which indexes the decoded bytes by the reference's
        // sample count and would otherwise read past a shorter result.
        ASSERT_EQ(ref.size() * 2, decoded.size());
        int worst = 0;
        for (size_t i = 0; i < ref.size(); ++i)
            worst = std::max(worst, std::abs(ref[i] - ((const short*)decoded.data())[i]));
        // A difference of up to 2 steps of the 16-bit range is accepted, unlike the exact match
        // asked of the WAV file.
        EXPECT_LE(worst, 2);
    }
}

TEST_F(AudioCdBurnTest, CdTextOffStillGivesEachTrackItsIsrc) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::vector<std::string> files = TwoTracks();
    // `Request` returns the fixture's own `request`, so a field changed here is seen by the job
    // started with `&request`.
    Request('F').bCdText = 0;
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &request));
    ExpectTracks(DiscImage('F'), files, {"", ""});
    discfs::ImageFileReader reader;
    const std::string image = DiscImage('F');
    ASSERT_EQ(S_OK, reader.open(std::wstring(image.begin(), image.end())));
    EXPECT_EQ("", reader.info().title);
    // An ISRC is not part of CD-Text, so it must survive when titles and performers are left off.
    EXPECT_EQ("USABC2600001", reader.info().tracks[0].isrc);
    EXPECT_EQ("", reader.info().tracks[0].performer);
}

TEST_F(AudioCdBurnTest, EachCopySimulatesThenWrites) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::vector<std::string> files = TwoTracks();
    Request('F', 2).bTestWrite = 1;
    ui.onBox([this, &files](const testkit::UiAnswers::Prompt& p) {
        if (p.promptId == IDS_NEXT_DISC) {
            // The first disc has to be checked here, before the swap: afterwards the recorder
            // holds a blank one.
            ExpectTracks(DiscImage('F'), files, {"First Light", "Second Wind"});
            SwapDisc('F');
        }
    });
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &request));
    // Two copies need exactly one prompt: none before the first disc and none after the last.
    EXPECT_EQ(std::vector<UINT>{IDS_NEXT_DISC}, PromptIds());
    EXPECT_TRUE(jobDone.back());
    ExpectTracks(DiscImage('F'), files, {"First Light", "Second Wind"});
    // A simulation and a write per copy, the recorder taken in between.
    const std::string log = CurrentWorld().logText();
    // Two copies, each with one simulation and one real write, give 2 x 2 = 4 burns.
    EXPECT_EQ(4, Count(log, "BurnImage")) << log;
    EXPECT_LE(2, Count(log, "Lock")) << log;
    EXPECT_EQ(100, window().highestPercent);
}

TEST_F(AudioCdBurnTest, FailedSecondCopyEndsTheJobWithItsCode) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    TwoTracks();
    ui.onBox([this](const testkit::UiAnswers::Prompt& p) {
        if (p.promptId != IDS_NEXT_DISC) return;
        SwapDisc('F');
        // Planting the fault at the prompt lets the first copy succeed and hits the second.
        CurrentWorld().addFault({"BurnImage", 'F', (unsigned long)kBurnFault, 40, 1});
    });
    EXPECT_EQ(kBurnFault, RunJob(&gfnBurnAudioCDThreadProc, &Request('F', 3)));
    EXPECT_FALSE(jobDone.back());
    const std::vector<UINT> ids = PromptIds();
    // Three copies would ask twice if the job went on after the failure. Only this id is counted,
    // so other prompts do not matter here.
    EXPECT_EQ(1, (int)std::count(ids.begin(), ids.end(), (UINT)IDS_NEXT_DISC)) << "no third disc is asked for";
    EXPECT_EQ("blank", Key('F', "State"));
}

TEST_F(AudioCdBurnTest, SourceGoneBeforeTheNextCopyIsNamed) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::vector<std::string> files = TwoTracks();
    ui.onBox([this, &files](const testkit::UiAnswers::Prompt& p) {
        if (p.promptId != IDS_NEXT_DISC) return;
        SwapDisc('F');
        ::DeleteFileA(files[1].c_str());
    });
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, RunJob(&gfnBurnAudioCDThreadProc, &Request('F', 2)));
    EXPECT_FALSE(jobDone.back());
    // The progress window still names the file that failed, not the last one that worked.
    EXPECT_EQ(files[1], std::string(window().GetItemName()));
    EXPECT_EQ(1, PromptsWith("Cannot read " + files[1] + "."));
    // The swapped-in disc is untouched, so the lost source is noticed before anything is written
    // to it.
    EXPECT_EQ("blank", Key('F', "State"));
}

TEST_F(AudioCdBurnTest, CancelStopsTheJobWhereTheUserCan) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    TwoTracks();
    // Before the first copy.
    window().cancelAt = -1;
    EXPECT_EQ(E_ABORT, RunJob(&gfnBurnAudioCDThreadProc, &Request('F', 2), TRUE));
    // The window is shared by all jobs of the test, so the cancel must be withdrawn or it would
    // carry over to the next job.
    window().cancelAt = 0;
    EXPECT_EQ("blank", Key('F', "State"));
    EXPECT_FALSE(jobDone.back());
    // At the next-disc prompt: the first disc is written.
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(E_ABORT, RunJob(&gfnBurnAudioCDThreadProc, &Request('F', 2), TRUE));
    EXPECT_EQ("closed", Key('F', "State"));
    EXPECT_FALSE(jobDone.back());
    // While a disc is written the job cannot be stopped: the disc is finished.
    SwapDisc('F');
    window().cancelAt = 30;
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &Request('F', 1), TRUE));
    window().cancelAt = 0;
    EXPECT_EQ("closed", Key('F', "State"));
}

TEST_F(AudioCdBurnTest, BusyRecorderOrNoDiscIsNotADoneJob) {
    testkit::RecorderSetup busy = testkit::EngineWorld::cdWriter('F');
    busy.busy = true;
    testkit::RecorderSetup dvd = testkit::EngineWorld::dvdWriter('E');
    ASSERT_EQ(S_OK, World({busy, dvd}));
    TwoTracks();
    // The exact code is left open; what counts is that the job does not pass for a success and the
    // disc stays blank.
    EXPECT_NE(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &Request('F')));
    EXPECT_FALSE(jobDone.back());
    EXPECT_EQ("blank", Key('F', "State"));
    // A DVD in the recorder of an audio CD: the user gives up at the prompt.
    ui.answerNext(IDCANCEL);
    EXPECT_NE(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &Request('E')));
    EXPECT_FALSE(jobDone.back());
    EXPECT_EQ("blank", Key('E', "State"));
    // No request or no recorder: nothing starts.
    EXPECT_EQ(1u, gfnBurnAudioCDThreadProc(nullptr));
    EXPECT_EQ(1u, gfnBurnAudioCDThreadProc(&Request(0)));
}

TEST_F(AudioCdBurnTest, WithoutDecodingOnlyPreparedFilesAreWritten) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    pcmDecoding = FALSE;
    const std::string a = Tone("a.wav", 44100, 2, 16, 12000, 330);
    const std::string b = Tone("b.wav", 44100, 2, 16, 9000, 550);
    const std::string c = Tone("c.wav", 44100, 2, 16, 15000, 770);
    AddTrack(a, "Alpha");
    // The unprepared track sits in the middle on purpose. Were titles looked up by position on the
    // disc, track 2 would carry "Beta" over the sound of c.wav.
    AddTrack(b, "Beta", "", "", FALSE);
    AddTrack(c, "Gamma");
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioCDThreadProc, &Request('F')));
    // Each title stays with its own track.
    ExpectTracks(DiscImage('F'), {a, c}, {"Alpha", "Gamma"});
}

TEST_F(AudioCdBurnTest, ImagesAreWrittenAndBurned) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::vector<std::string> files = TwoTracks();
    const std::vector<std::string> titles = {"First Light", "Second Wind"};
    // An image file is the whole job: the maker reports it.
    for (const char* name : {"project.ixb", "project.ixa"}) {
        const std::string path = dir.file(name);
        Request(0);
        lstrcpynA(request.szImagePath, path.c_str(), sizeof request.szImagePath);
        EXPECT_EQ(S_OK, RunJob(&gfnMakeAudioCDImageThreadProc, &request)) << name;
        EXPECT_TRUE(jobDone.back());
        ExpectTracks(path, files, titles);
        discfs::ImageFileReader reader;
        ASSERT_EQ(S_OK, reader.open(std::wstring(path.begin(), path.end())));
        // The image carries the project's catalogue number, while a disc burned directly has none.
        EXPECT_EQ("1234567890123", reader.info().catalog);
        EXPECT_EQ("Evening Tones", reader.info().title);
    }
    // Image first: the maker is silent, the burner writes and reports.
    const std::string temp = dir.file("~AudioDisc.ixb");
    Request('F').bImageFirst = 1;
    lstrcpynA(request.szImagePath, temp.c_str(), sizeof request.szImagePath);
    // The count is kept because "silent" means that no entry is added, not even one for failure.
    const size_t done = jobDone.size();
    EXPECT_EQ(kNoResult, RunJob(&gfnMakeAudioCDImageThreadProc, &request));
    EXPECT_EQ(done, jobDone.size());
    ASSERT_TRUE(testkit::fileExists(temp));
    // The image maker has not touched the recorder, although the request names one.
    EXPECT_EQ("blank", Key('F', "State"));
    request.bTestWrite = 1;
    EXPECT_EQ(S_OK, RunJob(&gfnBurnAudioImageThreadProc, &request));
    EXPECT_TRUE(jobDone.back());
    ExpectTracks(DiscImage('F'), files, titles);
    // Byte equality shows that the burner copies the image and does not encode the tracks again.
    EXPECT_EQ(testkit::readFile(temp), testkit::readFile(DiscImage('F')));
    // The burner needs an image to burn and a recorder.
    request.bImageFirst = 0;
    EXPECT_EQ(1u, gfnBurnAudioImageThreadProc(&request));
    // The flag is restored so that the next refusal can come only from the empty path.
    request.bImageFirst = 1;
    request.szImagePath[0] = 0;
    EXPECT_EQ(1u, gfnBurnAudioImageThreadProc(&request));
}

TEST_F(AudioCdBurnTest, FailedOrCancelledImageLeavesNoImageToBurn) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::vector<std::string> files = TwoTracks();
    // An image an earlier run left behind must not be burned instead.
    const std::string temp = dir.writeFile("~AudioDisc.ixb", "left from an earlier run");
    Request('F').bImageFirst = 1;
    lstrcpynA(request.szImagePath, temp.c_str(), sizeof request.szImagePath);
    window().cancelAt = -1;
    // The cancel gives no result here because the burn step follows. The missing file is what
    // tells that step there is nothing to burn.
    EXPECT_EQ(kNoResult, RunJob(&gfnMakeAudioCDImageThreadProc, &request, TRUE));
    window().cancelAt = 0;
    EXPECT_FALSE(testkit::fileExists(temp));
    // An image-only job reports the cancel.
    const std::string path = dir.file("mine.ixb");
    Request(0);
    lstrcpynA(request.szImagePath, path.c_str(), sizeof request.szImagePath);
    window().cancelAt = -1;
    EXPECT_EQ(E_ABORT, RunJob(&gfnMakeAudioCDImageThreadProc, &request, TRUE));
    window().cancelAt = 0;
    EXPECT_FALSE(jobDone.back());
    EXPECT_FALSE(testkit::fileExists(path));
    // A source that cannot be read: named, and no image.
    ::DeleteFileA(files[0].c_str());
    // The request is still the image-only one from above, so the failure is reported by its code.
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, RunJob(&gfnMakeAudioCDImageThreadProc, &request));
    EXPECT_EQ(1, PromptsWith("Cannot read " + files[0] + "."));
    EXPECT_FALSE(testkit::fileExists(path));
}

}  // namespace
