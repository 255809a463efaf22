// Jobs of the authoring face beyond a plain build: motion menus through the
// frame callback, cancelling, the cache questions, erasing, and a
// recording that fails half-way.
#include "AuthoringBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

namespace bttest {
namespace {

// Tests declare it ahead of their Job, so the recorder's set-up is written before the builder
// makes its engine objects.
struct World {
    testkit::EngineWorld world;
    explicit World(testkit::RecorderSetup recorder = testkit::EngineWorld::dvdWriter('E')) {
        world.add(recorder).write();
    }
};

// A builder for PAL DVD with no output switched on; a test adds what it wants through Folder,
// Image or the option set. The temporary folder is declared first, so it is destroyed last, after
// the builder that works in it.
struct Job {
    testkit::TempDir work;
    AuthoringBuilder builder;
    JobWindow window{true};
    Job() {
        builder.working = work.path();
        Options* o = builder.options();
        o->SetDiscFormat(DISC_DVD);
        o->SetOutputType(IBurnOutGrpUIParam::OUT_DVD);
        o->SetDiscLabel("BT_JOB");
        o->SetRecordToDisc(FALSE);
        o->SetBuildVOBFolder(FALSE);
        o->SetBuildImage(FALSE);
        gfnOutAdvFace(o)->SetWorkingFolder(work.path().c_str());
        // Has to follow the working folder and the disc format, because SetProfile reads both.
        builder.SetProfile(true);
        builder.m_pBurnCallBack->SetTargetWindow(window.hwnd());
        builder.m_pBurnCallBack->Reset();
    }
    void Folder(const std::string& root) {
        builder.options()->SetBuildVOBFolder(TRUE);
        builder.options()->SetVOBFolderPath(root.c_str());
    }
    void Image(const std::string& path) {
        builder.options()->SetBuildImage(TRUE);
        builder.options()->SetImagePath(path.c_str());
    }
    // Drops the texts and keeps the order of the calls, so a test can compare the whole sequence
    // at once.
    std::vector<unsigned> CacheTypes() const {
        std::vector<unsigned> types;
        for (const auto& c : builder.cacheCalls) types.push_back(c.first);
        return types;
    }
};

// ------------------------------------------------------------ motion menus

struct MotionLog {
    // The type of each callback call, in the order the calls came.
    std::vector<int> types;
    std::vector<int> doneAtStart;  // m_nMenuPageDone when each page starts
    // Left at -1 no frame of these short pages matches, and the job runs to its end.
    int cancelAtFrame = -1;
    AuthoringBuilder* builder = nullptr;
    // Holds the picture handed to the engine. It lives here and not in the callback because the
    // engine reads it after the callback has returned; the next frame overwrites it.
    std::vector<uint8_t> dib;
};
// The way from the plain callback function to the running test's log. MotionProject sets it, and
// the log must outlive the build.
MotionLog* g_motion = nullptr;

// Plays the host's part for motion menus: it notes the call, draws a picture when a frame is asked
// for, and can cancel once a chosen frame is done.
long MotionCB(int type, int, int, unsigned long frame, BITMAPINFOHEADER** image, void* builder) {
    MotionLog& log = *g_motion;
    EXPECT_EQ(log.builder, builder);
    log.types.push_back(type);
    // Sampled at the start of a page, the counter shows how many pages were finished before it.
    if (type == BURNTHREAD_MOTION_PAGE_START) log.doneAtStart.push_back(log.builder->m_nMenuPageDone);
    if (type == BURNTHREAD_MOTION_FRAME) {
        // A row takes 720 * 3 = 2160 bytes, already a multiple of 4 as a DIB needs, so no padding
        // is added.
        const int w = 720, h = 576, stride = w * 3;
        log.dib.assign(sizeof(BITMAPINFOHEADER) + (size_t)stride * h, 0);
        BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(log.dib.data());
        header->biSize = sizeof *header;
        header->biWidth = w;
        header->biHeight = h;
        header->biPlanes = 1;
        header->biBitCount = 24;
        uint8_t* bits = log.dib.data() + sizeof *header;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = bits + (size_t)y * stride + 3 * x;
                // The first byte moves on by 8 with each frame and wraps at 256, so successive
                // pictures differ.
                p[0] = (uint8_t)(x + frame * 8), p[1] = (uint8_t)y, p[2] = 128;
            }
        *image = header;
    }
    // The cancel is given when the frame is reported done, not when it is asked for, so the chosen
    // frame has been delivered by then.
    if (type == BURNTHREAD_MOTION_FRAME_DONE && (int)frame == log.cancelAtFrame) return E_ABORT;
    return 0;
}

// Sets up two titles and two motion pages of the main menu. The callback and its log are in place
// before CreateDVD is called, and passing false for still gives each page a motion length of 1.
void MotionProject(Job& job, MotionLog& log) {
    log.builder = &job.builder;
    g_motion = &log;
    job.builder.m_pfnMotionMenuFrameCB = MotionCB;
    job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 50, {0}, false);
    job.builder.AddMenuPage(0, 0, {1, 3}, false);
    job.builder.AddMenuPage(0, 1, {1, 2}, false);
}

TEST(AuthoringJobs, MotionPagesAskTheFrameCallbackInOrder) {
    World world;
    Job job;
    MotionLog log;
    MotionProject(job, log);
    const std::string out = OutputFolder("motion");
    job.Folder(out + "\\folder");
    ASSERT_EQ(S_OK, job.builder.CreateDVD(nullptr, 0, 0));
    job.window.Pump();
    // One second of PAL: 25 frames a page.
    std::vector<int> page = {9};
    // With the start and end calls this makes 1 + 25 * 2 + 1 = 52 calls a page, 104 for the two
    // pages.
    for (int f = 0; f < 25; ++f) page.push_back(1), page.push_back(7);
    page.push_back(10);
    std::vector<int> expected = page;
    expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(expected, log.types);
    EXPECT_EQ((std::vector<int>{0, 1}), log.doneAtStart) << "each finished page counts";
    EXPECT_EQ(2, job.builder.m_nMenuPageDone);
    EXPECT_TRUE(testkit::fileExists(out + "\\folder\\VIDEO_TS\\VIDEO_TS.VOB"));
}

TEST(AuthoringJobs, CancelAtAMotionFrameLeavesNoFolder) {
    World world;
    Job job;
    MotionLog log;
    log.cancelAtFrame = 10;
    MotionProject(job, log);
    const std::string root = job.work.file("cancelled");
    job.Folder(root);
    EXPECT_EQ(E_ABORT, job.builder.CreateDVD(nullptr, 0, 0));
    job.window.Pump();
    ASSERT_FALSE(log.types.empty());
    // This 10 is the callback type that closes a page, as in the test above, and not the frame
    // number chosen for the cancel.
    EXPECT_EQ(10, log.types.back()) << "the page is ended after the cancel";
    EXPECT_FALSE(testkit::fileExists(root + "\\VIDEO_TS\\VIDEO_TS.IFO"));
    // The closing {5, 3} comes after a cancel too, but the {11, 0} of a finished job is missing.
    const std::vector<std::pair<int, long>> expected = {{5, 1}, {4, 2}, {5, 3}};
    EXPECT_EQ(expected, job.window.Frame());
    // The cache is told of completed outputs, so a cancelled job must leave this list empty.
    EXPECT_TRUE(job.builder.cacheCalls.empty());
}

// A user who presses Stop during the build: E_ABORT and no output that
// looks complete.
TEST(AuthoringJobs, CancelDuringTheBuildLeavesNoOutput) {
    World world;
    Job job;
    job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    job.builder.AddVideo(Source("clip.avi"), 0, 0, {0}, false);
    // Wraps the builder's own callback: everything is passed on, so the window still gets its
    // records, and a stop is requested from 40 percent on.
    struct StopAt : public IBurnCallBack {
        CBurnEngineCallBack* inner;
        long STDMETHODCALLTYPE Progress(long percent, long* cancel) override {
            inner->Progress(percent, cancel);
            // Set after the inner call, so that whatever the inner callback stores in cancel
            // cannot undo the stop. The request travels through this flag, while the return value
            // stays S_OK.
            if (percent >= 40) *cancel = 1;
            return S_OK;
        }
        long STDMETHODCALLTYPE Function(long s) override { return inner->Function(s); }
        void STDMETHODCALLTYPE SetTargetWindow(HWND w) override { inner->SetTargetWindow(w); }
        HWND STDMETHODCALLTYPE GetTargetWindow() override { return inner->GetTargetWindow(); }
    } stop;
    // Must be set before the build, since each method goes through it. The pointer is borrowed;
    // the builder's callback is used in place.
    stop.inner = job.builder.m_pBurnCallBack;
    const std::string root = job.work.file("stopped");
    job.Folder(root);
    job.Image(job.work.file("stopped.iso"));
    EXPECT_EQ(E_ABORT, job.builder.CreateDVD(&stop, 0, 0));
    job.window.Pump();
    EXPECT_FALSE(testkit::fileExists(root + "\\VIDEO_TS\\VIDEO_TS.IFO"));
    EXPECT_FALSE(testkit::fileExists(job.work.file("stopped.iso")));
    EXPECT_TRUE(job.builder.cacheCalls.empty());
}

// ------------------------------------------------- titles without a file

// Frames the builder renders itself (a slide show): a colour ramp that
// moves, 2 s of PAL.
class RampSource : public IBurnFrameSource {
public:
    // 50 frames at 25 a second, the rate being given in thousandths: 25000 / 1000 = 25.
    HRESULT GetInfo(DWORD* frames, DWORD* rate) override {
        *frames = 50;
        *rate = 25000;
        return S_OK;
    }
    HRESULT GetFrame(DWORD index, const BITMAPINFOHEADER** frame) override {
        // Lets the test check that the build asks for exactly as many frames as GetInfo promised.
        ++asked;
        const int w = 320, h = 240, stride = w * 3;
        // The source owns the picture; the pointer it hands out holds until the next GetFrame
        // call, which fills the same buffer again.
        m_dib.assign(sizeof(BITMAPINFOHEADER) + (size_t)stride * h, 0);
        BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(m_dib.data());
        header->biSize = sizeof *header;
        header->biWidth = w;
        header->biHeight = h;
        header->biPlanes = 1;
        header->biBitCount = 24;
        uint8_t* bits = m_dib.data() + sizeof *header;
        // Only the middle byte of a pixel is written, the rest stay 0 from the assign. The ramp
        // moves 4 a frame and wraps at 256: column 252 of frame 1 gives 0.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bits[(size_t)y * stride + 3 * x + 1] = (uint8_t)(x + index * 4);
        *frame = header;
        return S_OK;
    }
    HRESULT GetSoundFile(char* path, int size) override {
        // Copies at most size - 1 characters and ends the text with a null, so a long path is cut
        // and does not run over the buffer.
        lstrcpynA(path, Source("music.wav").c_str(), size);
        return S_OK;
    }
    int asked = 0;

private:
    std::vector<uint8_t> m_dib;
};

TEST(AuthoringJobs, TitlesWithoutAFileComeFromRegisteredFrameSources) {
    World world;
    Job job;
    // The same value as in the "GUID:" text given to AddVideo below; the two must agree for the
    // registered source to be found.
    const GUID show = {0x305244E7, 0x9A6F, 0x4C3B, {0x89, 0x69, 0x45, 0x6C, 0x63, 0xAD, 0x83, 0x55}};
    const GUID slides = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
    RampSource rendered, slideShow;
    // A title rendered from the host's project ("GUID:" source) and a slide
    // show (an image list with the engine GUID).
    CVideoPlayList* video = job.builder.AddVideo("GUID:{305244E7-9A6F-4C3B-8969-456C63AD8355}", 0, 0, {}, false);
    ASSERT_NE(nullptr, video);
    // Made by hand because AddImages has no way to give the list a GUID. Its title index is 1, as
    // the video before it took 0.
    CImgPlayList* images = new CImgPlayList(0, 1, 2, "");
    images->m_fnSetEngineGUID(slides);
    images->fnAddToPlayList(job.builder.m_pTitlePlayList);
    const std::string root = job.work.file("rendered");
    job.Folder(root);
    EXPECT_EQ(E_NOINTERFACE, job.builder.CreateDVD(nullptr, 0, 0)) << "nothing registered yet";
    EXPECT_EQ(S_OK, job.builder.RegisterFrameSource(show, &rendered));
    EXPECT_EQ(S_OK, job.builder.RegisterFrameSource(slides, &slideShow));
    EXPECT_EQ(E_INVALIDARG, job.builder.RegisterFrameSource(GUID_NULL, &slideShow));
    // Drops the records of the refused build, so the texts shown on a failure come from the second
    // one.
    job.window.posted.clear();
    ASSERT_EQ(S_OK, job.builder.CreateDVD(nullptr, 0, 0)) << job.window.Texts();
    // One request for each of the 50 frames; the refused build before the registration must not
    // have asked for one.
    EXPECT_EQ(50, rendered.asked);
    EXPECT_EQ(50, slideShow.asked);
    EXPECT_TRUE(testkit::fileExists(root + "\\VIDEO_TS\\VTS_02_1.VOB"));
}

// A title made of several stretches of its sources is coded anew, its
// chapters on its own time line.
TEST(AuthoringJobs, TitleOfSeveralSectionsIsCodedAnew) {
    World world;
    Job job;
    // The three stretches of 25 frames make a title of 75. The chapter at 60 lies past the first
    // two, 10 frames into the stretch from clip.avi.
    CVideoPlayList* title = job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 25, {0, 60}, false);
    title->fnAddElement(Source("dvd-pal.mpg").c_str(), 0, 0, 50, 75, "");
    title->fnAddElement(Source("clip.avi").c_str(), 0, 0, 0, 25, "");
    EXPECT_TRUE(job.builder.fnIsTitleNeedConvert(title, 0));
    const std::string root = job.work.file("sections");
    job.Folder(root);
    ASSERT_EQ(S_OK, job.builder.CreateDVD(nullptr, 0, 0)) << job.window.Texts();
    EXPECT_TRUE(testkit::fileExists(root + "\\VIDEO_TS\\VTS_01_1.VOB"));
    EXPECT_NE(std::string::npos,
              testkit::readFile(job.work.file("BurnThread.log")).find("A title of 3 sections is coded anew"));
}

// What the coming build writes and takes room for.
TEST(AuthoringJobs, BuildTypeTellsTheOutputsAndTheirRoom) {
    World world;
    Job job;
    job.builder.AddVideo(Source("clip.avi"), 0, 0, {0}, false);
    job.Folder(job.work.file("f"));
    // Starting from -1 shows that GetBuildType fills both values, since 0 is one of the expected
    // answers.
    int folder = -1, image = -1;
    job.builder.GetBuildType(folder, image);
    EXPECT_EQ(1, folder);
    EXPECT_EQ(0, image);
    EXPECT_EQ(1, job.builder.m_bCountConvertSpace) << "the AVI is converted into the working folder";
    EXPECT_EQ(0, job.builder.m_bCountExtraData);
    EXPECT_EQ(1, job.builder.GetAllNeedConvertFileNo(0));
    job.builder.options()->SetRecordToDisc(TRUE);
    job.builder.GetBuildType(folder, image);
    EXPECT_EQ(1, job.builder.m_bCountExtraData);
    // A DVD without an image gets 2 from UpdateBuildType; with an image as well as recording it
    // would be 3.
    EXPECT_EQ(2, job.builder.m_nBuildType);
}

// Burn records the last build's image again.
TEST(AuthoringJobs, BurnRecordsTheImageOfTheLastBuild) {
    World world;
    Job job;
    job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    const std::string image = job.work.file("last.iso");
    job.Image(image);
    ASSERT_EQ(S_OK, job.builder.CreateDVD(nullptr, 0, 0));
    job.window.Pump();
    // Clears the build's records, so that Frame below holds those of Burn alone.
    job.window.posted.clear();
    ASSERT_EQ(S_OK, job.builder.Burn(DISC_DVD, 0));
    job.window.Pump();
    const std::vector<std::pair<int, long>> expected = {{5, 1}, {4, 5}, {4, 6}, {11, 0}, {5, 3}};
    EXPECT_EQ(expected, job.window.Frame());
    // The disc must match the image byte for byte.
    EXPECT_EQ(testkit::readFile(image), testkit::readFile(world.world.folder() + "\\disc-E.img"));
}

// ------------------------------------------------------------------ reuse

TEST(AuthoringJobs, CacheAnswersDecideWhatIsBuiltAgain) {
    World world;
    Job first;
    first.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0, 25}, false);
    // Both paths lie in the first job's temporary folder, and the second and third job use them,
    // so the first job has to stay alive to the end of the test.
    const std::string root = first.work.file("cached"), image = first.work.file("cached.iso");
    first.Folder(root);
    ASSERT_EQ(S_OK, first.builder.CreateDVD(nullptr, 0, 0));
    EXPECT_EQ((std::vector<unsigned>{4}), first.CacheTypes());

    // The folder serves (0 and 2 answer TRUE): only the image is made, from it.
    Job second;
    // The source does not exist, so the build could not succeed if it tried to read the title.
    second.builder.AddVideo(Source("missing.mpg"), 0, 0, {0}, false);  // never read
    second.Folder(root);
    second.Image(image);
    second.builder.cacheAnswer[0] = second.builder.cacheAnswer[2] = 1;
    ASSERT_EQ(S_OK, second.builder.CreateDVD(nullptr, 0, 1));
    // 0 and 2 are answered with 1, so the folder is kept. 1 is answered with 0, so 3 is not asked
    // and the image is made; 6 then reports it.
    EXPECT_EQ((std::vector<unsigned>{0, 2, 1, 6}), second.CacheTypes());
    EXPECT_TRUE(testkit::fileExists(image));
    EXPECT_EQ(std::string::npos, testkit::readFile(second.work.file("BurnThread.log")).find("Write DVD folder"));

    // The image serves as well (1 and 3): it is recorded as it is.
    Job third;
    // This job gets no titles at all: what it records can only come from the outputs already
    // there.
    third.Folder(root);
    third.Image(image);
    third.builder.options()->SetRecordToDisc(TRUE);
    for (int& a : third.builder.cacheAnswer) a = 1;
    ASSERT_EQ(S_OK, third.builder.CreateDVD(nullptr, 1, 1));
    // No 4 or 6 follows the questions, because neither a folder nor an image was made.
    EXPECT_EQ((std::vector<unsigned>{0, 2, 1, 3}), third.CacheTypes());
    EXPECT_EQ(testkit::readFile(image), testkit::readFile(world.world.folder() + "\\disc-E.img"));

    // Without the reuse argument nothing is asked and all is built anew.
    Job fourth;
    fourth.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    fourth.Folder(fourth.work.file("again"));
    // The answers would allow reuse, so the 4 below shows that the last argument of CreateDVD
    // decides whether they are asked for.
    for (int& a : fourth.builder.cacheAnswer) a = 1;
    ASSERT_EQ(S_OK, fourth.builder.CreateDVD(nullptr, 0, 0));
    EXPECT_EQ((std::vector<unsigned>{4}), fourth.CacheTypes());
}

// ------------------------------------------------------------- recording

// burn 0 records nothing: the disc's image is kept (cache type 7) and Burn
// records it later.
TEST(AuthoringJobs, BurnArgumentZeroKeepsTheDiscForBurn) {
    World world;
    Job job;
    job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    job.builder.options()->SetRecordToDisc(TRUE);
    ASSERT_EQ(S_OK, job.builder.CreateDVD(nullptr, 0, 0)) << job.window.Texts();
    job.window.Pump();
    // The disc is still blank after a successful build, which shows that nothing was recorded.
    EXPECT_EQ("blank", world.world.key('E', "State"));
    const std::vector<std::pair<int, long>> built = {{5, 1}, {4, 2}, {4, 3}, {11, 0}, {5, 3}};
    EXPECT_EQ(built, job.window.Frame());
    ASSERT_EQ((std::vector<unsigned>{7}), job.CacheTypes());
    // The text that came with type 7 is the path of the kept image; the test has no other way to
    // learn it.
    const std::string kept = job.builder.cacheCalls[0].second;
    ASSERT_TRUE(testkit::fileExists(kept));
    ASSERT_EQ(S_OK, job.builder.Burn(DISC_DVD, 0));
    EXPECT_EQ(testkit::readFile(kept), testkit::readFile(world.world.folder() + "\\disc-E.img"));
}

// Two copies: after the first the tray opens and a record asks for a blank
// disc; the next one inserted is recorded the same, and the tray opens at
// the end as the option set says.  A user who stops at the prompt ends the
// job with E_ABORT.
TEST(AuthoringJobs, CopiesWaitForTheNextBlankDisc) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped at the prompt" : "two copies");
        // Made anew in each pass, so the second starts with a blank disc and not with what the
        // first one left.
        World world;
        Job job;
        job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
        const std::string image = job.work.file("copies.iso");
        job.Image(image);
        Options* o = job.builder.options();
        o->SetRecordToDisc(TRUE);
        gfnRecorderFace(o)->SetCopies(2);
        gfnEjectFace(o)->SetEjectAfterRecording(TRUE);
        // On a worker, as the host runs it.
        struct Run {
            // CreateDVD waits at the prompt for the next disc, so it runs on a thread of its own
            // while the test's thread pumps the window and changes the disc.
            AuthoringBuilder* builder;
            HRESULT hr;
            static DWORD WINAPI Worker(void* p) {
                Run* r = static_cast<Run*>(p);
                // COM is set up for each thread separately, and CoUninitialize may only balance a
                // call that succeeded.
                const HRESULT co = CoInitialize(nullptr);
                r->hr = r->builder->CreateDVD(nullptr, 1, 0);
                if (SUCCEEDED(co)) CoUninitialize();
                return 0;
            }
        } run = {&job.builder, E_PENDING};
        // The worker writes into run on this stack, so the pass must not end before the thread
        // does.
        HANDLE thread = CreateThread(nullptr, 0, Run::Worker, &run, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        const std::string disc = world.world.folder() + "\\disc-E.img";
        const bool prompted = job.window.PumpUntil(
            [&] { return job.window.Texts().find("Insert a blank disc") != std::string::npos; });
        EXPECT_TRUE(prompted);
        EXPECT_EQ("open", world.world.key('E', "Tray"));
        // Read now, because the change of disc below deletes this file.
        const std::string first = testkit::readFile(disc);
        if (stop) {
            job.builder.m_pBurnCallBack->SetUserAbort(1);
        } else {
            // Puts in a new blank disc: the recorded content goes and the keys return to an empty
            // state. The tray is closed last, so the job cannot meet a closed tray that still
            // shows the old disc's state.
            DeleteFileA(disc.c_str());
            for (const char* key : {"Used", "Sessions", "Tracks"}) world.world.setKeyWhileRunning('E', key, "0");
            world.world.setKeyWhileRunning('E', "TrackTable", "");
            world.world.setKeyWhileRunning('E', "FileSystem", "none");
            world.world.setKeyWhileRunning('E', "State", "blank");
            world.world.setKeyWhileRunning('E', "Tray", "closed");
        }
        // Keeps handling messages while the worker finishes; the wait of 0 ms just looks whether
        // the thread has ended.
        EXPECT_TRUE(job.window.PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }));
        // PumpUntil may give up before the thread ends; this wait makes sure that run and job are
        // no longer in use.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        job.window.Pump();
        const std::string written = testkit::readFile(image);
        EXPECT_EQ(written, first) << "the first copy";
        if (stop) {
            EXPECT_EQ(E_ABORT, run.hr);
            // A stopped job has no second copy to compare, so the remaining checks belong to the
            // other pass.
            continue;
        }
        ASSERT_EQ(S_OK, run.hr) << job.window.Texts();
        EXPECT_EQ(written, testkit::readFile(disc)) << "the second copy";
        EXPECT_EQ("open", world.world.key('E', "Tray")) << "ejected at the end";
        EXPECT_NE(std::string::npos, testkit::readFile(job.work.file("BurnThread.log")).find("Copy 2 of 2 recorded"));
    }
}

// ------------------------------------------------------ erase and failures

TEST(AuthoringJobs, EraseOnAWorkerAndOnTheCallersThread) {
    testkit::RecorderSetup rw = testkit::EngineWorld::dvdWriter('E');
    rw.medium = "DVD-RW";
    rw.state = "appendable";
    rw.fileSystem = "iso9660";
    rw.content = "data";
    World world(rw);
    {
        // The block ends the first job, with its window and records, before the second one starts
        // on the same recorder.
        Job job;
        ASSERT_EQ(S_OK, job.builder.StartEraseTrd(1));
        // The erase runs on a worker, so the test pumps until the record of kind 2 arrives, which
        // is the last one expected.
        ASSERT_TRUE(job.window.PumpUntil([&] {
            for (const Posted& p : job.window.posted)
                if (p.kind == 2) return true;
            return false;
        }));
        const std::vector<std::pair<int, long>> expected = {{5, 1}, {4, 5}, {4, 6}, {11, 0}, {5, 3}, {2, 1}};
        EXPECT_EQ(expected, job.window.Frame());
        EXPECT_EQ("blank", world.world.key('E', "State"));
    }
    // Makes the disc used again, or the second erase would find it blank already.
    world.world.setKey('E', "State", "appendable");
    Job job;
    gfnEjectFace(job.builder.options())->SetEjectAfterErasing(TRUE);
    EXPECT_EQ(S_OK, job.builder.StartEraseTrdEx(0));
    job.window.Pump();
    // The same records without the closing {2, 1}, which belongs to the worker form. A single Pump
    // is enough, as the erase is over when the call returns.
    const std::vector<std::pair<int, long>> expected = {{5, 1}, {4, 5}, {4, 6}, {11, 0}, {5, 3}};
    EXPECT_EQ(expected, job.window.Frame());
    EXPECT_EQ("open", world.world.key('E', "Tray")) << "ejected after erasing, as the option set says";
}

// The engine fails the recording half-way: the build reports its HRESULT,
// sends no end-of-job record and the disc stays blank.
TEST(AuthoringJobs, RecordingThatFailsHalfWay) {
    World world;
    const unsigned long failure = 0x80041389;
    world.world.addFault({"BurnImage", 'E', failure, 50, 1});
    Job job;
    job.builder.AddVideo(Source("dvd-pal.mpg"), 0, 0, {0}, false);
    job.builder.options()->SetRecordToDisc(TRUE);
    EXPECT_EQ((HRESULT)failure, job.builder.CreateDVD(nullptr, 1, 0));
    job.window.Pump();
    const auto frame = job.window.Frame();
    // Without this check back() below would be called on an empty list.
    ASSERT_FALSE(frame.empty());
    // As after a cancel, the closing {5, 3} is still sent when the job fails.
    EXPECT_EQ(std::make_pair(5, 3L), frame.back());
    for (const auto& r : frame) EXPECT_NE(11, r.first) << "no finished record after a failure";
    EXPECT_EQ("blank", world.world.key('E', "State"));
    EXPECT_NE(std::string::npos, testkit::readFile(job.work.file("BurnThread.log")).find("0x80041389"));
}

}  // namespace
}  // namespace bttest
