// A job's life beyond its first run: a build kept and taken again while
// nothing changed and made anew after an edit; a cancel in each step; a
// write and an erase that fail, with their error information read on
// another thread; the erase; the space dump and the cleaner.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "JobTestSupport.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

using jobtest::Client;
using jobtest::JobResult;
using jobtest::JobRun;
using jobtest::JobSetup;
using jobtest::Obj;
using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// Runs whole disc jobs against a simulated engine and checks results, error information, reported
// events and the files left behind. Each test describes its recorders and faults in an EngineWorld
// and writes it out before making the service objects. A project is then filled with the fixture's
// two small shows and a JobRun takes it through writers, build, image or burn. The Client collects
// what the job reports, and can call back into a test in the middle of a part, which is how the
// cancels are placed.
ULONGLONG writeTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d);
    return ((ULONGLONG)d.ftLastWriteTime.dwHighDateTime << 32) | d.ftLastWriteTime.dwLowDateTime;
}

// The test framework makes a new fixture for every test, so no build or record in the work folder
// carries over from one test to the next.
class DiscJobFlow : public testing::Test {
protected:
    void SetUp() override {
        m_shows.push_back(jobtest::MakeShow(m_media.path(), "one", 2, 1.0, 30, false));
        m_shows.push_back(jobtest::MakeShow(m_media.path(), "two", 2, 1.0, 200, true));
    }
    // Gives just the level and the work folder; each test switches on the image, the burn or the
    // reuse it needs.
    JobSetup setup(int level) {
        JobSetup s;
        s.level = level;
        s.workPath = m_work.path();
        return s;
    }
    testkit::TempDir m_media, m_work, m_out;
    std::vector<std::string> m_shows;
};

TEST_F(DiscJobFlow, TakesTheBuildAgainUntilASourceChanges) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    Obj service(CLSID_DiscJobService), project(CLSID_SlideShowProject);
    jobtest::FillProject(project.get(), m_shows, JOB_KIND_VCD, "REUSE");
    Client client;
    JobRun run(service.get(), &client, m_work.path());
    JobSetup s = setup(JOB_LEVEL_VCD);
    s.makeImage = true;
    s.imagePath = m_out.file("first.ixb");
    s.reuse = true;  // the controller allows it: the disc job says there is nothing yet
    JobResult first = run.run(project.get(), s);
    ASSERT_TRUE(first.written) << first.failedSlot << " " << first.error.dwCode;
    EXPECT_FALSE(first.reused);
    const std::string stream = m_work.file("SlideJob\\show01.mpg");
    const ULONGLONG rendered = writeTime(stream);
    // writeTime gives 0 for a missing file, because its structure stays zeroed. Without this
    // check, two missing streams would pass as unchanged further down.
    ASSERT_NE(rendered, 0u);

    // Nothing changed: the writers do not run, the image is made from the build.
    client.clear();
    s.imagePath = m_out.file("second.ixb");
    JobResult second = run.run(project.get(), s);
    ASSERT_TRUE(second.written);
    EXPECT_TRUE(second.reused);
    EXPECT_EQ(second.parts, 2);  // the build taken again and the image
    // An untouched write time shows that the stream was not rendered again, even to the same
    // bytes.
    EXPECT_EQ(writeTime(stream), rendered);
    EXPECT_EQ(testkit::readFile(s.imagePath), testkit::readFile(m_out.file("first.ixb")));
    for (const std::string& part : client.parts()) EXPECT_EQ(part.find("Rendering"), std::string::npos) << part;

    // Another engine record or another level: not taken.
    BYTE ok = 1;
    // This record differs from the one the build was made with while the level is the same; the
    // second call turns that round. Each check so has one reason to refuse.
    JOB_ENGINE_RECORD other = {1, {0, 0, 0}};
    ASSERT_TRUE(run.job->IsReusable(&ok, &other, JOB_LEVEL_VCD, 0, nullptr));
    EXPECT_EQ(ok, 0);
    ASSERT_TRUE(run.job->IsReusable(&ok, &s.record, JOB_LEVEL_SVCD, 0, nullptr));
    EXPECT_EQ(ok, 0);

    // A photo edited: the build is made anew.
    Sleep(20);
    // The photo belongs to the second show, so an edit behind a show document must count as well
    // as one to the document. The stream is a temporary that closes at the end of the statement,
    // so the byte is on disk before the next question. The pause before it keeps the new write
    // times apart from the old ones.
    std::ofstream(m_media.file("two_1.bmp"), std::ios::binary | std::ios::app) << '\0';
    ASSERT_TRUE(run.job->IsReusable(&ok, &s.record, JOB_LEVEL_VCD, 0, nullptr));
    EXPECT_EQ(ok, 0);
    JobResult third = run.run(project.get(), s);
    ASSERT_TRUE(third.written);
    EXPECT_FALSE(third.reused);
    // The first show was not edited, yet its stream is new too: the whole build is remade, not
    // just the changed part.
    EXPECT_NE(writeTime(stream), rendered);
}

TEST_F(DiscJobFlow, ACancelInEachStepStopsItAndLeavesNothingHalfMade) {
    struct Case {
        const char* at;  // the part that is stopped when it begins
        int slot;        // the call that fails
        bool controller; // cancelled as the page's controller does (writers and the job), else the job alone
    } cases[] = {
        {"Rendering slide show 2", 1, true},
        {"Drawing the menu", 2, true},
        {"Building the disc", 3, true},
        {"Writing the disc", 10, false},
    };
    // World, work folder and objects are made anew for each case, so a build left by one cancel
    // cannot help or spoil the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EngineWorld world;
        world.timeScale(0.02);
        RecorderSetup r = EngineWorld::dvdWriter('E');
        world.add(r).write();
        testkit::TempDir work;
        Obj service(CLSID_DiscJobService), project(CLSID_SlideShowProject);
        jobtest::FillProject(project.get(), m_shows, JOB_KIND_DVD, "CANCEL");
        Client client;
        JobRun run(service.get(), &client, work.path());
        ASSERT_TRUE(run.recorder->SetMediaClass(1, 0));
        client.onPartText = c.at;
        // Runs inside the job's own report of the part that begins, so the cancel falls in that
        // step on every run and does not depend on timing.
        client.onPart = [&] {
            // The two writers are objects of their own and are cancelled separately; for the write
            // to disc the job's own cancel is enough.
            if (c.controller) {
                run.w1->Cancel(0);
                run.w2->Cancel(0);
            }
            run.job->Cancel(1, 0, 0);
        };
        JobSetup s = setup(JOB_LEVEL_DVD);
        s.workPath = work.path();
        s.burn = true;
        s.contentMode = 1;
        const JobResult result = run.run(project.get(), s);
        EXPECT_EQ(result.failedSlot, c.slot);
        EXPECT_EQ(result.error.dwCode, (DWORD)JOBERR_CANCELLED);
        EXPECT_EQ(result.error.dwSeverity, (DWORD)AF_SEVERITY_FAILED);
        // Nothing the job would take again, and the disc as it was.
        BYTE ok = 1;
        ASSERT_TRUE(run.job->IsReusable(&ok, &s.record, JOB_LEVEL_DVD, 0, nullptr));
        // Up to slot 3 the build was not finished, so there is nothing to take again. In the last
        // case the build was complete before the write began, so its answer is left open.
        if (c.slot < 10) EXPECT_EQ(ok, 0);
        // The show writer deletes the stream it was rendering when the cancel came. The first
        // show's stream was finished by then and is not looked at.
        if (c.slot == 1) EXPECT_FALSE(testkit::fileExists(work.file("SlideJob\\show02.mpg")));
        if (c.slot == 2) EXPECT_FALSE(testkit::fileExists(work.file("SlideJob\\menu.bmp")));
        if (c.slot == 3) EXPECT_FALSE(testkit::dirExists(work.file("SlideJob\\DVD\\VIDEO_TS")));
        // Holds for the cancelled write as well: the disc still counts as blank.
        EXPECT_EQ(world.key('E', "State"), "blank");
        EXPECT_FALSE(testkit::fileExists(work.file("SlideJob\\disc.iso")));
    }
}

TEST_F(DiscJobFlow, AFailingWriteAndEraseGiveErrorInfoReadOnAnotherThread) {
    EngineWorld world;
    RecorderSetup r = EngineWorld::cdWriter('F');
    r.medium = "CD-RW";
    // A rewritable disc with data on it gives the erase something to do, and a failed erase
    // something to leave alone.
    r.state = "appendable";
    world.add(r);
    // Both faults strike once. The first erase and the first write fail, and the second erase
    // further down goes through on the same recorder.
    world.fault({"Erase", 'F', 0x80041457, 0, 1});
    world.fault({"BurnImage", 'F', 0x80041455, 40, 1});
    world.write();
    Obj service(CLSID_DiscJobService), project(CLSID_SlideShowProject);
    jobtest::FillProject(project.get(), m_shows, JOB_KIND_VCD, "FAULTS");
    Client client;
    JobRun run(service.get(), &client, m_work.path());
    ASSERT_TRUE(run.recorder->SetMediaClass(2, 0));
    BYTE supported = 0;
    ASSERT_TRUE(run.options->IsSupported(&supported, JOB_OPT_ERASE, 0));
    EXPECT_EQ(supported, 1);

    // The erase fails on a worker, which keeps its error as the process's
    // last error; this thread reads it after the worker has gone.
    CafGlobalErrorManager::afClearErrorInfo();
    // Starts at 1, so the 0 expected after the join must come from the worker.
    BYTE erased = 1;
    std::thread([&] {
        CafErrorInfo e = {};
        erased = run.job->Erase(0, 0, &e);
        // The structure lives on the worker's stack and is gone when this thread reads the error,
        // so the reading below depends on what the manager itself has kept.
        if (!erased) CafGlobalErrorManager::afSetErrorInfo(&e);
    }).join();
    EXPECT_EQ(erased, 0);
    CafErrorInfo got = {};
    ASSERT_TRUE(CafGlobalErrorManager::afGetErrorInfo(&got));
    EXPECT_TRUE(IsEqualGUID(*got.pCategory, AFCAT_ENGINE_JOB));
    EXPECT_EQ(got.dwCode, (DWORD)JOBERR_NOT_ERASABLE);
    // The engine's own code travels along as the first value, beside the job's code that names the
    // problem.
    EXPECT_EQ(got.dwValue1, 0x80041457u);
    EXPECT_EQ(got.dwValue2, 4u);
    ASSERT_NE(got.pDetail, nullptr);
    EXPECT_TRUE(IsEqualGUID(*got.pDetail, AFDETAIL_RECORDER));
    bool failedReported = false;
    // One result call with 0 among all the calls is enough, wherever it stands.
    for (const Client::Call& c : client.calls()) failedReported |= c.code == JOB_PROGRESS_RESULT && c.a == 0;
    EXPECT_TRUE(failedReported);
    EXPECT_EQ(world.key('F', "State"), "appendable");

    // The fault is used up: the erase goes through, the disc is blank.
    client.clear();
    ASSERT_TRUE(run.job->Erase(0, 0, nullptr));
    EXPECT_EQ(world.key('F', "State"), "blank");
    // The client was cleared before this erase, so its first call and last event belong to the
    // second erase and not to the failed one.
    EXPECT_EQ(client.events().back(), std::make_pair(JOB_EVENT_ERASED, 1));
    EXPECT_EQ(client.calls().front().code, JOB_PROGRESS_STARTED);

    // The write fails at 40 percent: its error from the write thread.
    JobSetup s = setup(JOB_LEVEL_VCD);
    s.burn = true;
    JobResult result;
    // The whole run happens on the worker, and the join makes result ready to be read here without
    // a lock.
    std::thread([&] {
        result = run.run(project.get(), s);
        if (!result.written) CafGlobalErrorManager::afSetErrorInfo(&result.error);
    }).join();
    EXPECT_EQ(result.failedSlot, 10);
    ASSERT_TRUE(CafGlobalErrorManager::afGetErrorInfo(&got));
    EXPECT_EQ(got.dwCode, (DWORD)JOBERR_NO_DISC);  // the engine's "no disc" of the fault
    // Not the code of the erase fault, so this is the error of the write and not one left over
    // from before.
    EXPECT_EQ(got.dwValue1, 0x80041455u);
    EXPECT_EQ(got.dwValue2, 10u);
    EXPECT_TRUE(IsEqualGUID(*got.pDetail, AFDETAIL_DISC_JOB));
    EXPECT_EQ(world.key('F', "State"), "blank");
    // The last event carries 0 for a failed job, against the 1 that came with the finished erase.
    EXPECT_EQ(client.events().back(), std::make_pair(JOB_EVENT_JOB_ENDED, 0));
}

TEST_F(DiscJobFlow, TheDumpWritesTheSpaceLayoutAndTheCleanerFreesTheBuild) {
    EngineWorld world;
    world.write();
    Obj project(CLSID_SlideShowProject), dump(CLSID_DiscSpaceDump), cleaner(CLSID_WorkSpaceCleaner);
    jobtest::FillProject(project.get(), m_shows, JOB_KIND_SVCD, "DUMPED");
    IDiscSpaceDump* d = dump.as<IDiscSpaceDump>(IID_IDiscSpaceDump);
    const std::string path = m_out.file("space.txt");
    ASSERT_TRUE(d->Dump(project.get(), path.c_str(), 0));
    const std::string text = testkit::readFile(path);
    // A Super Video CD has no folder output, and Estimate sets that size to 0, hence the exact
    // last line. The other sizes are checked by their labels alone.
    for (const char* line : {"Kind: Super Video CD (PAL)", "Name: DUMPED", "Shows: 2", "Show 1: ", "Show 2: ",
                             "Disc: ", "Work folder: ", "Image: ", "Folder: 0 bytes"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Opening a file for writing does not create missing folders, so the dump fails before it
    // writes anything.
    EXPECT_FALSE(d->Dump(project.get(), m_out.file("no\\such\\folder\\x.txt").c_str(), 0));
    EXPECT_FALSE(d->Dump(nullptr, path.c_str(), 0));
    EXPECT_FALSE(d->Dump(project.get(), nullptr, 0));

    // A build in an idle job's work folder is freed; another folder is not touched.
    Obj service(CLSID_DiscJobService);
    Client client;
    JobRun run(service.get(), &client, m_work.path());
    JobSetup s = setup(JOB_LEVEL_SVCD);
    ASSERT_TRUE(run.run(project.get(), s, 3).built);
    // It lies in a folder of the same name as the build, but under a path where no job was set up.
    // A cleaner going by name alone would delete it.
    const std::string other = m_out.writeFile("SlideJob\\keep.txt", "kept");
    IWorkSpaceCleaner* c = cleaner.as<IWorkSpaceCleaner>(IID_IWorkSpaceCleaner);
    int freed = 0;
    ASSERT_TRUE(c->Clean(0, &freed, 0, 0));
    // Rendered streams take far more than this, so a count of a few small files would not pass.
    EXPECT_GT(freed, 100000);
    EXPECT_FALSE(testkit::dirExists(m_work.file("SlideJob")));
    EXPECT_TRUE(testkit::fileExists(other));
    BYTE ok = 1;
    // With the build gone, its answer must be no. The call's own result is not checked, just the
    // flag, which starts at 1.
    run.job->IsReusable(&ok, &s.record, JOB_LEVEL_SVCD, 0, nullptr);
    EXPECT_EQ(ok, 0);
    ASSERT_TRUE(c->Clean(0, &freed, 0, 0));
    // The folder no longer exists, so nothing is added up, and the old count in freed is
    // overwritten with 0.
    EXPECT_EQ(freed, 0);
}

TEST_F(DiscJobFlow, CallsOutOfOrderOrWithBadArgumentsAreRefusedWithErrorInfo) {
    EngineWorld world;
    world.write();
    Obj service(CLSID_DiscJobService), project(CLSID_SlideShowProject), writer(CLSID_ShowWriter);
    jobtest::FillProject(project.get(), m_shows, JOB_KIND_DVD, "ORDER");
    IDiscJob* job = service.as<IDiscJob>(IID_IDiscJob);
    IDiscJobOptions* options = service.as<IDiscJobOptions>(IID_IDiscJobOptions);
    IContentWriter* w = writer.as<IContentWriter>(IID_IContentWriter);
    JOB_ENGINE_RECORD record = {};
    CafErrorInfo e = {};
    // Everything here happens before Init, which alone explains the refusal, as the project is a
    // good one.
    EXPECT_FALSE(job->Build(0, project.get(), 0, &record, 0, 0, &e));
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_NOT_INITIALISED);
    EXPECT_FALSE(w->Run(project.get(), nullptr, &e));
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_PREPARE_MISSING);
    // Prepare comes first so that the next Run gets past that check and reaches the one for the
    // project.
    ASSERT_TRUE(w->Prepare(m_work.path().c_str(), nullptr));
    // The disc job service is a real service object, so it is ProjectOf's question for the private
    // id that turns it down, not a null test.
    EXPECT_FALSE(w->Run(service.get(), nullptr, &e));  // not a project
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_NO_PROJECT);
    Client client;
    ASSERT_TRUE(job->Init(m_work.path().c_str(), client.sink(), client.callback(), 1, 0, 0));
    // The 1 asks for the kept build, and this work folder has none. The next call passes 0 and
    // asks for a new build, which then lacks the writers' streams.
    EXPECT_FALSE(job->Build(0, project.get(), 1, &record, 0, 0, &e));
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_REUSE_MISSING);
    EXPECT_FALSE(job->Build(0, project.get(), 0, &record, 0, 0, &e));
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_RENDER_FAILED);  // the writers did not run
    // The failed builds above left nothing that could be written.
    EXPECT_FALSE(job->Write(0, &e));
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_NO_BUILD);
    // The values are named variables because SetOption takes them by address. For the copies, 0
    // and 101 are one too few and one too many for a range of 1 to 100.
    const int badLevel = 2, noCopies = 0, tooMany = 101;
    struct Case {
        int flag;
        const void* value;
        int option;
        DWORD code;
    } cases[] = {{0, &badLevel, JOB_OPT_LEVEL, JOBERR_LEVEL},
                 {1, nullptr, JOB_OPT_LEVEL, JOBERR_BAD_ARGUMENT},
                 {1, &noCopies, JOB_OPT_COPIES, JOBERR_BAD_ARGUMENT},
                 {1, &tooMany, JOB_OPT_COPIES, JOBERR_BAD_ARGUMENT},
                 {1, "THIRTY-THREE CHARACTERS LONG NAME", JOB_OPT_VOLUME_NAME, JOBERR_NAME_REFUSED},
                 {1, nullptr, 24, JOBERR_OPTION_UNKNOWN}};
    for (const Case& c : cases) {
        // Cleared each time, so a code left by the case before cannot make this one pass.
        e = {};
        EXPECT_FALSE(options->SetOption(c.flag, c.value, c.option, &e)) << c.option;
        EXPECT_EQ(e.dwCode, c.code) << c.option;
    }
    // A level that is not the project's.
    const int vcd = JOB_LEVEL_VCD;
    // The option itself is accepted, since Video CD is a valid level. The clash with the DVD
    // project shows when Build compares the two.
    ASSERT_TRUE(options->SetOption(0, &vcd, JOB_OPT_LEVEL, nullptr));
    EXPECT_FALSE(job->Build(0, project.get(), 0, &record, 0, 0, &e));
    EXPECT_EQ(e.dwCode, (DWORD)JOBERR_LEVEL);
    job->Uninit(0, 0);
}

}  // namespace
