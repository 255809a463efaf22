// The engine's picture-disc objects driven as the picture-disc plug-in
// drives them, over streams ffmpeg made (PICDISC_SOURCES) and a counting
// image source; the discs are left in PICDISC_OUT for picturedisc.sh, which
// reads them with the field's tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "CountingImageSource.h"
#include "PictureDiscClient.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

using testkit::EngineWorld;

namespace {

// Falls back to the current folder when the variable is not set, as out() does for the results.
std::string sources(const std::string& name) {
    const char* dir = getenv("PICDISC_SOURCES");
    return std::string(dir ? dir : ".") + "\\" + name;
}

std::string out(const std::string& name) {
    const char* dir = getenv("PICDISC_OUT");
    return std::string(dir ? dir : ".") + "\\" + name;
}

// The cast matters: an HRESULT is signed, and failures are negative. Both ends belong to the
// range; their low words are 0x1389 and 0x1517, that is codes 5001 to 5399.
bool inNamedRange(HRESULT hr) { return (DWORD)hr >= 0x80041389u && (DWORD)hr <= 0x80041517u; }

// The records as the table the note shows: code, value (a text's own words).
void keepRecords(const DiscRun& run, const std::string& name) {
    // Tests call this before they assert the result, so the table is on disk for a failed build
    // too.
    std::ofstream f(out(name));
    // The value of a text record is an index into texts and is turned back into its words here;
    // other values are written as numbers.
    for (const auto& r : run.records)
        f << r.first << '\t' << (r.first == PICDISC_CODE_TEXT ? run.texts[r.second] : std::to_string(r.second)) << '\n';
    f << "result\t0x" << std::hex << (unsigned long)run.result << '\n';
}

// Every percent rises, from 0 to 100; the first record says what the
// build does first.
void expectWholeProgress(const DiscRun& run, long first = PICDISC_STATUS_CHECKING) {
    ASSERT_FALSE(run.records.empty());
    EXPECT_EQ(std::make_pair((UINT)PICDISC_CODE_STATUS, first), run.records.front());
    const std::vector<long> p = run.percents();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(0, p.front());
    EXPECT_EQ(100, p.back());
    // Equal neighbours are accepted: 0, 50, 50, 100 passes, while 0, 60, 50, 100 does not.
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
}

bool fileExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Item i takes colour i modulo 4, so a fifth picture would be red like the first; the list must
// not be empty.
const std::vector<uint32_t> kColours = {0xC03020, 0x20A040, 0x3040C0, 0xD0C020};

// counts has to be declared before source: members are built in that order, and the source's
// constructor already writes to counts. The source is not deleted here, since its last Release
// does that, while counts stays behind to be read afterwards.
struct Stills {
    SourceCounts counts;
    CountingImageSource* source;
    explicit Stills(std::vector<long> seconds) : source(new CountingImageSource(&counts, seconds, kColours)) {}
};

// The stills' references are all given back, the source is gone, and the
// engine drew every picture on one thread only and asked for no other
// interface.
void expectSourceDone(const Stills& s) {
    // A count of 0 is also where the source starts, so it proves nothing alone; together with
    // destroyed it shows that references were taken and given back.
    EXPECT_EQ(0, s.counts.references);
    EXPECT_TRUE(s.counts.destroyed);
    EXPECT_EQ(1u, s.counts.threads.size());
    EXPECT_EQ(0, s.counts.otherInterfaces);
    // At least once, not exactly once: the engine may draw a picture again.
    for (int n : s.counts.rendersOf) EXPECT_GE(n, 1);
}

// Declared first in each test, so that the world with a DVD writer at E and a CD writer at F is
// written before any engine object is created and outlasts the run.
struct Recorders {
    EngineWorld world;
    Recorders() {
        world.add(EngineWorld::dvdWriter('E'));
        world.add(EngineWorld::cdWriter('F'));
        world.write();
    }
    // The file in the world folder that holds what was burned, for example disc-E.img for the DVD
    // writer.
    std::string content(char letter) const { return world.folder() + "\\disc-" + std::string(1, letter) + ".img"; }
};

// Burns an image with the burn manager (the plug-in's 10-word record).
long burn(const std::string& image, char letter) {
    CBurnDevUIParam options;
    options.SetCopies(1);
    CBurnCallback callback;
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    callback.Init(window);
    CBurningDeviceMgr recorders;
    if (FAILED(recorders.SetActiveDevice(0, (DWORD)letter))) return -1;
    CXBurnFactory factory;
    factory.InitReg("SNVBurnDiscImgCommonModule", "1.0");
    CDiscImageSource source;
    source.Reset();
    if (FAILED(source.SetFilename(image.c_str()))) return -2;
    // Points to locals of this function, which the burn goes on using after Burn has returned;
    // hence the loop below that waits for the thread's last message.
    _burndiscinfo_tag info = {&source, &options, &callback, &recorders, {0, 0, 0, 0, 0, 0}};
    if (FAILED(factory.Burn(&info))) return -3;
    long result = 0;
    // Polls for at most two minutes, sleeping 10 ms whenever no progress message is waiting. The
    // unsigned difference stays right if the tick count wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 120000;) {
        MSG msg;
        if (PeekMessageA(&msg, window, BURN_WM_PROGRESS, BURN_WM_PROGRESS, PM_REMOVE)) {
            // The result and the end of the thread are separate messages, so the result is kept
            // and the loop goes on until the thread message with 0.
            if (msg.wParam == BURN_CODE_RESULT) result = (long)msg.lParam;
            if (msg.wParam == BURN_CODE_THREAD && msg.lParam == 0) break;
        } else {
            Sleep(10);
        }
    }
    DestroyWindow(window);
    return result;
}

// The DVD folder as the plug-in's work set makes it: lower-case sub-folders.
std::string dvdFolder(const std::string& name) {
    const std::string dir = out(name);
    testkit::makeDirs(dir + "\\audio_ts");
    testkit::makeDirs(dir + "\\video_ts");
    // The closing backslash is part of the value: tests append "VIDEO_TS\\VIDEO_TS.IFO" to it
    // directly. The case differs from the folder made here, but Windows file names are compared
    // without regard to case.
    return dir + "\\";
}

}  // namespace

// The plain path through the DVD builder: one video, one extra file and one extra folder, ending
// in both a DVD folder and an image.
TEST(PictureDiscDvd, VideoTrackBecomesTheTitleBesideTheHooksFiles) {
    Recorders r;
    DiscOrder o;
    o.video = sources("dvd-pal.mpg");
    o.rootFiles = {sources("extras\\readme.txt")};
    o.folders = {sources("extras\\Photos")};
    o.label = "SLIDES";
    o.dvdFolder = dvdFolder("dvd-video");
    o.image = out("dvd-video.iso");
    const DiscRun run = RunPictureDisc(o);
    keepRecords(run, "dvd-video.records");
    ASSERT_EQ(S_OK, run.result);
    EXPECT_EQ(1, run.hookCalls);
    expectWholeProgress(run);
    const std::vector<long> s = run.statuses();
    // Both stages must have been reported at some point; their order and any other statuses are
    // left open.
    EXPECT_NE(s.end(), std::find(s.begin(), s.end(), PICDISC_STATUS_DVD_FOLDER));
    EXPECT_NE(s.end(), std::find(s.begin(), s.end(), PICDISC_STATUS_IMAGE));
    EXPECT_TRUE(fileExists(o.dvdFolder + "VIDEO_TS\\VIDEO_TS.IFO"));
    EXPECT_TRUE(fileExists(o.image));
}

TEST(PictureDiscDvd, StillsWithSoundBurnedToADvdR) {
    Recorders r;
    Stills stills({2, 1, 3});
    DiscOrder o;
    o.stills = stills.source;
    o.sound = sources("sound48.mpa");
    o.rootFiles = {sources("extras\\readme.txt")};
    o.dvdFolder = dvdFolder("dvd-stills");
    o.image = out("dvd-stills.iso");
    const DiscRun run = RunPictureDisc(o);
    keepRecords(run, "dvd-stills.records");
    ASSERT_EQ(S_OK, run.result);
    expectWholeProgress(run);
    expectSourceDone(stills);
    // The test calls RunPictureDisc on its own thread, so a different id shows that the hook was
    // called from the thread doing the build.
    EXPECT_NE(GetCurrentThreadId(), run.hookThread);  // the build's own thread

    ASSERT_EQ(BURN_RESULT_SUCCESS, burn(o.image, 'E'));
    const std::string image = testkit::readFile(o.image);
    // Only as many bytes as the image has are compared, so the recorder's file may be longer than
    // the image.
    EXPECT_EQ(image, testkit::readFile(r.content('E')).substr(0, image.size()));
    EXPECT_EQ("closed", r.world.key('E', "State"));
}

TEST(PictureDiscDvd, StopAtHalfLeavesNothingThatLooksComplete) {
    Recorders r;
    Stills stills({3, 3});
    DiscOrder o;
    o.stills = stills.source;
    o.sound = sources("sound48.mpa");
    // The callback sets the stop at the first percent of 50 or more, and the build must answer
    // with E_ABORT rather than finish.
    o.cancelAt = 50;
    o.dvdFolder = dvdFolder("dvd-stopped");
    o.image = out("dvd-stopped.iso");
    const DiscRun run = RunPictureDisc(o);
    EXPECT_EQ(E_ABORT, run.result);
    EXPECT_FALSE(fileExists(o.image));
    // The video_ts folder itself was made by dvdFolder() before the build, so its presence says
    // nothing; the IFO file inside is what would make the disc look complete.
    EXPECT_FALSE(fileExists(o.dvdFolder + "VIDEO_TS\\VIDEO_TS.IFO"));
    EXPECT_LT(run.percents().back(), 100);
    // A stopped build owes the same clean-up as a finished one. The check also asks that both
    // pictures had been drawn at least once before the stop.
    expectSourceDone(stills);
}

// A stream of another disc's kind is refused with its name, not put on the
// disc as something else; the result is one the page names.
TEST(PictureDiscDvd, FileOfAnotherKindIsRefusedByName) {
    Recorders r;
    DiscOrder o;
    o.video = sources("vcd-pal.mpg");
    o.dvdFolder = dvdFolder("dvd-refused");
    o.image = out("dvd-refused.iso");
    const DiscRun run = RunPictureDisc(o);
    EXPECT_EQ(PICDISC_E_NOT_COMPLIANT, run.result);
    EXPECT_TRUE(inNamedRange(run.result));
    ASSERT_FALSE(run.texts.empty());
    // The last text sent to the page must contain the file's name, so that the user can tell which
    // file was refused.
    EXPECT_NE(std::string::npos, run.texts.back().find("vcd-pal.mpg")) << run.texts.back();
    EXPECT_FALSE(fileExists(o.image));
    EXPECT_FALSE(fileExists(o.dvdFolder + "VIDEO_TS\\VIDEO_TS.IFO"));
}

// The fullest Video CD order: the clip, three stills with sound, an extra file, an extra folder
// and Joliet names. The intro takes effect because the kind is Vcd and stills are given.
TEST(PictureDiscVcd, IntroductionClipThenStillsWithSound) {
    Recorders r;
    Stills stills({2, 2, 1});
    DiscOrder o;
    o.kind = DiscOrder::Kind::Vcd;
    o.stills = stills.source;
    o.sound = sources("sound44.mpa");
    o.intro = sources("vcd-pal.mpg");
    o.rootFiles = {sources("extras\\readme.txt")};
    o.folders = {sources("extras\\Photos")};
    o.joliet = true;
    o.image = out("vcd-stills.ixa");
    const DiscRun run = RunPictureDisc(o);
    keepRecords(run, "vcd-stills.records");
    ASSERT_EQ(S_OK, run.result);
    expectWholeProgress(run);
    expectSourceDone(stills);
    EXPECT_TRUE(fileExists(o.image));
}

TEST(PictureDiscVcd, VideoTrackIsCarriedAsItIs) {
    Recorders r;
    DiscOrder o;
    o.kind = DiscOrder::Kind::Vcd;
    o.video = sources("vcd-pal.mpg");
    o.image = out("vcd-video.ixa");
    const DiscRun run = RunPictureDisc(o);
    ASSERT_EQ(S_OK, run.result);
    expectWholeProgress(run);
    EXPECT_TRUE(fileExists(o.image));
}

TEST(PictureDiscSvcd, NtscVideoTrackKeepsItsTvSystem) {
    Recorders r;
    DiscOrder o;
    o.kind = DiscOrder::Kind::Svcd;
    // Nothing in the order sets the TV system of a video track: pal is applied to still tracks
    // alone, so here the stream has to speak for itself.
    o.video = sources("svcd-ntsc.mpg");
    o.rootFiles = {sources("extras\\readme.txt")};
    o.image = out("svcd-video.ixa");
    const DiscRun run = RunPictureDisc(o);
    keepRecords(run, "svcd-video.records");
    ASSERT_EQ(S_OK, run.result);
    expectWholeProgress(run);
    EXPECT_TRUE(fileExists(o.image));
}

// With sound left empty, the client never calls SetSound, and pal = false makes this the NTSC
// still track among these tests.
TEST(PictureDiscSvcd, StillsWithoutSound) {
    Recorders r;
    Stills stills({1, 2});
    DiscOrder o;
    o.kind = DiscOrder::Kind::Svcd;
    o.pal = false;
    o.stills = stills.source;
    o.image = out("svcd-stills.ixa");
    const DiscRun run = RunPictureDisc(o);
    ASSERT_EQ(S_OK, run.result);
    expectSourceDone(stills);
}

// The PC disc for a CD and for a DVD, burned to a CD-R and a DVD-R.
TEST(PictureDiscData, ImagesForCdAndDvdBurnedAndReadBack) {
    // Pairs each image kind with the recorder that takes it: the CD image goes to F and the DVD
    // image to E.
    const struct {
        DiscOrder::Kind kind;
        const char* name;
        char letter;
    } rows[] = {{DiscOrder::Kind::DataCd, "data-cd", 'F'}, {DiscOrder::Kind::DataDvd, "data-dvd", 'E'}};
    for (const auto& row : rows) {
        // Made anew in each pass, so the second burn does not meet a world the first one has
        // changed.
        Recorders r;
        DiscOrder o;
        o.kind = row.kind;
        o.rootFiles = {sources("extras\\readme.txt")};
        o.folders = {sources("extras\\Photos"), sources("extras\\Talix")};
        o.label = "Holiday pictures";
        o.image = out(std::string(row.name) + ".ixa");
        const DiscRun run = RunPictureDisc(o);
        keepRecords(run, std::string(row.name) + ".records");
        ASSERT_EQ(S_OK, run.result) << row.name;
        EXPECT_EQ(1, run.hookCalls);
        // A data write has no tracks to check, so its first record is the files status instead of
        // the default checking status.
        expectWholeProgress(run, PICDISC_STATUS_FILES);
        ASSERT_EQ(BURN_RESULT_SUCCESS, burn(o.image, row.letter)) << row.name;
        // FALSE lets the copy replace one left by an earlier run.
        ASSERT_TRUE(CopyFileA(r.content(row.letter).c_str(), out(std::string(row.name) + ".disc").c_str(), FALSE));
    }
}

// The same stop as for the DVD, but through the data writer, which has no project and no image
// source; the extra folder is its whole content.
TEST(PictureDiscData, StopAtHalfLeavesNoImage) {
    Recorders r;
    DiscOrder o;
    o.kind = DiscOrder::Kind::DataCd;
    o.folders = {sources("extras\\Talix")};
    o.cancelAt = 50;
    o.image = out("data-stopped.ixa");
    const DiscRun run = RunPictureDisc(o);
    EXPECT_EQ(E_ABORT, run.result);
    EXPECT_FALSE(fileExists(o.image));
}

// A folder the hook cannot add stops the build with a result the page
// names, and no image is left.
TEST(PictureDiscData, HookFailureStopsTheWrite) {
    Recorders r;
    DiscOrder o;
    o.kind = DiscOrder::Kind::DataDvd;
    // AddDiskFolder fails for this path, the hook returns that error, and the writer has to pass
    // on a failure from the range the page can name.
    o.folders = {sources("extras\\no such folder")};
    o.image = out("data-failed.ixa");
    const DiscRun run = RunPictureDisc(o);
    EXPECT_TRUE(FAILED(run.result));
    EXPECT_TRUE(inNamedRange(run.result)) << std::hex << run.result;
    EXPECT_FALSE(fileExists(o.image));
}

TEST(PictureDiscProject, StateTellsWhatCannotBeBuilt) {
    Recorders r;
    // Neither stills nor a video, so the client adds no track and the project has nothing to
    // build.
    DiscOrder empty;
    empty.image = out("never.iso");
    empty.dvdFolder = dvdFolder("never");
    DiscRun run = RunPictureDisc(empty);
    EXPECT_EQ(PICDISC_E_EMPTY, run.state);
    // A failed state keeps the worker from being started, so no builder is created at all.
    EXPECT_FALSE(run.built);

    // Copies the order above to keep its output paths; the video name is the one difference, which
    // moves the answer from empty to no source.
    DiscOrder missing = empty;
    missing.video = sources("no such video.mpg");
    run = RunPictureDisc(missing);
    EXPECT_EQ(PICDISC_E_NO_SOURCE, run.state);
    EXPECT_TRUE(inNamedRange(run.state));
}

// Calls the objects directly instead of through RunPictureDisc, because that client would never
// pass a wrong center or look at reference counts.
TEST(PictureDiscProject, BuildersTakeOnlyTheEnginesContentCenter) {
    Recorders r;
    IPictureDvdBuilder* dvd = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_PictureDvdBuilder, NULL, CLSCTX_INPROC_SERVER, IID_IPictureDvdBuilder,
                                     (void**)&dvd));
    IPictureDiscProject* project = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_PictureDiscProject, NULL, CLSCTX_INPROC_SERVER, IID_IPictureDiscProject,
                                     (void**)&project));
    // The project itself is no content center.
    EXPECT_EQ(PICDISC_E_NOT_OURS, dvd->Build(reinterpret_cast<IPictureContentCenter*>(project), nullptr, 0, "X",
                                             out("x").c_str(), out("x.iso").c_str(), nullptr, 1, 0, 0));
    // The clip is one per project; a track's set-up face counts on the track.
    IPictureDiscTrack *clip = nullptr, *again = nullptr;
    ASSERT_EQ(S_OK, project->GetIntroClip(&clip, 0));
    ASSERT_EQ(S_OK, project->GetIntroClip(&again, 0));
    // The same pointer both times shows that the second call returned the existing clip, with one
    // more reference on it.
    EXPECT_EQ(clip, again);
    void* setup = nullptr;
    ASSERT_EQ(S_OK, clip->QueryInterface(IID_IPictureTrackSetup, &setup));
    EXPECT_EQ(S_OK, static_cast<IPictureTrackSetup*>(setup)->Clear(0));
    EXPECT_EQ(E_INVALIDARG, clip->SetTvSystem(2));
    EXPECT_EQ(5u, clip->AddRef());  // the project's, two Gets', the query's, this one
    // Gives back four of the five: three through clip and one through again, which is the same
    // object. The last one is the project's and goes when the project is released.
    clip->Release();
    clip->Release();
    clip->Release();
    again->Release();
    project->Release();
    dvd->Release();
}
