/*
 * Tests gfnRunWorkerThread, which runs a job on a worker thread while the calling UI thread keeps
 * handling messages until the job ends. The progress jobs talk to the dialog through nested
 * CProgressSink scopes; the tests then compare the recorded events, the message boxes and the
 * fields the job filled in its request. The request belongs to the test and is read after the run
 * returns. Further tests cover what has to wait for the job's end: a device list rebuild, a quit
 * message and a window close.
 */
#include <gtest/gtest.h>

#include "DeviceList.h"
#include "ProgressSink.h"
#include "ProgressTestSupport.h"
#include "WorkerRunner.h"
#include "kvs/TxDevMgr.h"
#include "testkit/EngineWorld.h"

namespace {
// hrResult is input to WriteJob, which sends it as its result, but output of CancelledJob, which
// sets it from what its loop saw.
struct JobRequest {
    int cbSize;
    HRESULT hrResult;
    CRecordingProgressDlg* dlg;
    BOOL ran;
    int answer;             // what the worker's question got
    BOOL engineCancelled;   // the engine callback was told to stop
    BOOL loopCancelled;     // the worker's own loop saw the cancel
    BOOL cancelWhileWriting;
};

// A write job: opens its scopes, reports a phase, asks a question, hides the
// window and sends its result.
UINT WriteJob(LPVOID param) {
    JobRequest* req = static_cast<JobRequest*>(param);
    req->ran = TRUE;
    CProgressSink job(req->dlg, 1, TRUE);
    job.ShowProgressWindow(TRUE);
    req->answer = AfxMessageBox(IDS_ERASE_REWRITABLE, MB_OKCANCEL);
    {
        // A scope opened with a null dialog reports to the dialog of the enclosing one, as the
        // event list in the first test shows.
        CProgressSink phase(nullptr, 10, FALSE);
        IEngineProgressEvents2* engine = phase.GetProgressEvents2();
        engine->OnStatus(5907);
        engine->OnProgress(50, nullptr);
        engine->OnProgress(100, nullptr);
        engine->OnStatus(20068);
    }
    job.Step(-1);
    job.HideProgressWindow();
    job.SendResult(req->hrResult);
    return 0;
}

// A job that the user cancels: the click reaches the dialog on the UI
// thread while the worker waits for it, during a writing scope and after.
UINT CancelledJob(LPVOID param) {
    JobRequest* req = static_cast<JobRequest*>(param);
    CProgressSink job(req->dlg, 100, TRUE);
    job.ShowProgressWindow(TRUE);
    BOOL cancel = FALSE;
    {
        CProgressSink writing(nullptr, 1, FALSE);
        // Two signs are collected in one flag: it stays FALSE if Cancel is disabled while this
        // scope is open and the engine callback is not told to stop after a click.
        req->cancelWhileWriting = req->dlg->CancelEnabled();
        req->dlg->ClickCancel();
        writing.GetProgressEvents2()->OnProgress(10, &cancel);
        req->cancelWhileWriting |= cancel;
    }
    req->dlg->ClickCancel();
    CProgressSink verify(nullptr, 10, TRUE);
    verify.GetProgressEvents2()->OnProgress(20, &cancel);
    req->engineCancelled = cancel;
    // The loop ends at the first Step that reports the cancel; the limit of 100 keeps a lost
    // cancel from hanging the test.
    for (int i = 0; i < 100 && !req->loopCancelled; ++i) req->loopCancelled = job.Step(-1);
    req->hrResult = req->loopCancelled ? E_ABORT : S_OK;
    job.HideProgressWindow();
    job.SendResult(req->hrResult);
    return 0;
}

// Posts to the UI thread by its id, because PostQuitMessage would put the quit into the worker's
// own queue. The 7 is the exit code the test looks for afterwards.
UINT QuitDuringJob(LPVOID param) {
    ::PostThreadMessage(*static_cast<DWORD*>(param), WM_QUIT, 7, 0);
    return 0;
}

UINT NeverRuns(LPVOID param) {
    static_cast<JobRequest*>(param)->ran = TRUE;
    return 0;
}

CWinThread* FailingStarter(AFX_THREADPROC, LPVOID, int, UINT, DWORD, LPSECURITY_ATTRIBUTES) { return nullptr; }

class WorkerRunnerTest : public ::testing::Test, public ProgressDialogFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(created);
        // Messages left from creating the dialog are handled first and their events dropped, so
        // the list a test compares starts with its own job.
        PumpPending();
        dlg.events.clear();
        req.dlg = &dlg;
    }
    void TearDown() override { gfnSetWorkerThreadStarter(nullptr); }
    JobRequest req = {sizeof(JobRequest)};
};

TEST_F(WorkerRunnerTest, JobReportsToTheDialogInOrderAndGetsItsAnswer) {
    MessageBoxAnswers boxes;
    req.hrResult = S_OK;
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&WriteJob, &req));
    EXPECT_EQ(IDOK, req.answer);
    ASSERT_EQ(1u, boxes.texts.size()) << "the question only; a success shows no message";
    EXPECT_EQ(LoadText(IDS_ERASE_REWRITABLE), boxes.texts[0]);
    // The job has one step, so the phase's 50 and 100 percent are the overall 50 and 100 too.
    // Step(-1) then reports the finished step, which gives the second overall 100.
    EXPECT_EQ((std::vector<ProgressEvent>{{PROGRESS_OVERALL, 0},
                                          {PROGRESS_STATUS, 5907},
                                          {PROGRESS_PERCENT, 50},
                                          {PROGRESS_OVERALL, 50},
                                          {PROGRESS_PERCENT, 100},
                                          {PROGRESS_OVERALL, 100},
                                          {PROGRESS_STATUS_HIGH, 20068},
                                          {PROGRESS_OVERALL, 100},
                                          {PROGRESS_RESULT, S_OK}}),
              dlg.events);
    EXPECT_EQ(100, dlg.BarPos(IDC_PROGRESS_CURRENT));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindowEnabled(parentHwnd));
}

TEST_F(WorkerRunnerTest, CancelReachesEngineAndLoopButNeverAWrite) {
    MessageBoxAnswers boxes;
    // S_OK says that the worker ran; the job's own failure is found in the request's hrResult.
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&CancelledJob, &req));
    EXPECT_FALSE(req.cancelWhileWriting);
    EXPECT_TRUE(req.engineCancelled);
    EXPECT_TRUE(req.loopCancelled);
    EXPECT_EQ(E_ABORT, req.hrResult);
    // Two clicks but one question: the click during the writing scope asks nothing.
    ASSERT_EQ(2u, boxes.texts.size()) << "one cancel question, one result";
    EXPECT_EQ(LoadText(IDS_CONFIRM_CANCEL), boxes.texts[0]);
    EXPECT_EQ(LoadText(IDS_ERR_ABORT), boxes.texts[1]);
}

TEST_F(WorkerRunnerTest, FailedJobShowsItsResult) {
    MessageBoxAnswers boxes;
    req.hrResult = E_FAIL;
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&WriteJob, &req));
    EXPECT_EQ(E_FAIL, req.hrResult);
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_EQ(LoadText(IDS_ERR_FAIL), boxes.texts[1]);
    EXPECT_EQ(PROGRESS_RESULT, dlg.events.back().code);
    EXPECT_EQ(E_FAIL, (HRESULT)dlg.events.back().value);
}

TEST_F(WorkerRunnerTest, WorkerThatCannotStartIsAFailure) {
    gfnSetWorkerThreadStarter(&FailingStarter);
    EXPECT_TRUE(FAILED(gfnRunWorkerThread(&NeverRuns, &req)));
    EXPECT_FALSE(req.ran);
}

struct DeviceChangeJob {
    testkit::EngineWorld* world;
    HRESULT rebuild;
    int countDuringJob;
};

// A recorder appears while the worker runs and the device change asks for a
// rebuild of the list.
UINT RecorderAddedDuringJob(LPVOID param) {
    DeviceChangeJob* job = static_cast<DeviceChangeJob*>(param);
    job->world->add(testkit::EngineWorld::cdWriter('F')).write();
    job->rebuild = theDeviceList.Rebuild();
    job->countDuringJob = theDeviceList.GetCount();
    return 0;
}

TEST_F(WorkerRunnerTest, DeviceListIsRebuiltOnlyAfterTheJob) {
    testkit::EngineWorld world;
    world.add(testkit::EngineWorld::dvdWriter('E')).write();
    ASSERT_EQ(S_OK, theDeviceList.Rebuild());
    ASSERT_EQ(1, theDeviceList.GetCount());
    // The start values differ from the expected S_FALSE and 1, so a job that did not run fails the
    // checks.
    DeviceChangeJob job = {&world, E_FAIL, -1};
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&RecorderAddedDuringJob, &job));
    EXPECT_EQ(S_FALSE, job.rebuild) << "put off while the worker may hold engine objects";
    EXPECT_EQ(1, job.countDuringJob);
    EXPECT_EQ(2, theDeviceList.GetCount());
    // The list is global and would outlive the world, so it is released while the world still
    // exists.
    theDeviceList.Release();
}

TEST_F(WorkerRunnerTest, QuitDuringAJobIsKeptForTheCaller) {
    DWORD uiThread = ::GetCurrentThreadId();
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&QuitDuringJob, &uiThread));
    MSG msg;
    // Taking the quit out of the queue also keeps it from ending message loops of later tests.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

struct EraseJob {
    CRecordingProgressDlg* dlg;
    HRESULT first;
    HRESULT second;
};

// Erases a rewritable CD twice through the engine; the user cancels before
// the second erase, which the engine learns from its progress callback.
UINT EraseTwice(LPVOID param) {
    EraseJob* job = static_cast<EraseJob*>(param);
    // A failure in the set-up below leaves both results at E_UNEXPECTED; the S_OK the test starts
    // with would pass for a successful first erase.
    job->first = job->second = E_UNEXPECTED;
    CoInitialize(nullptr);
    IUnknown* unknown = nullptr;
    IEngineDevice* device = nullptr;
    if (SUCCEEDED(kvsInitDevice()) && SUCCEEDED(kvsGetDeviceInterface('F', &unknown)) &&
        SUCCEEDED(unknown->QueryInterface(IID_IEngineDevice, (void**)&device))) {
        CProgressSink scope(job->dlg, 2, TRUE);
        scope.ShowProgressWindow(TRUE);
        {
            CProgressSink erase(nullptr, 100, TRUE);
            job->first = device->Erase(0, erase.GetProgressEvents2());
        }
        scope.Step(-1);
        // No scope that forbids cancelling is open here, so the click takes effect and the second
        // erase learns of it at its first progress call.
        job->dlg->ClickCancel();
        {
            CProgressSink erase(nullptr, 100, TRUE);
            job->second = device->Erase(0, erase.GetProgressEvents2());
        }
        scope.HideProgressWindow();
        scope.SendResult(job->second);
    }
    // The interfaces go before kvsReleaseDevice, and CoUninitialize comes last because COM must
    // stay initialised while its objects are released.
    if (device) device->Release();
    if (unknown) unknown->Release();
    kvsReleaseDevice();
    CoUninitialize();
    return 0;
}

TEST_F(WorkerRunnerTest, CancelReachesTheEngineThroughItsProgressCallback) {
    testkit::EngineWorld world;
    testkit::RecorderSetup cd = testkit::EngineWorld::cdWriter('F');
    cd.medium = "CD-RW";
    cd.state = "appendable";
    world.add(cd).write();
    MessageBoxAnswers boxes;
    EraseJob job = {&dlg, S_OK, S_OK};
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&EraseTwice, &job));
    EXPECT_EQ(S_OK, job.first);
    EXPECT_EQ(E_ABORT, job.second);
    int percents = 0;
    for (const ProgressEvent& e : dlg.events) percents += e.code == PROGRESS_PERCENT;
    // 100 calls from the first erase and one from the second make 101; a cancel noticed later
    // would give a higher count.
    EXPECT_EQ(101, percents) << "every percent of the first erase, the first of the second";
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_EQ(LoadText(IDS_ERR_ABORT), boxes.texts[1]);
}
}  // namespace

// A window that closes as the main frame does: put off while a worker runs.
struct ClosingWindow {
    HWND hwnd = nullptr;
    int putOff = 0, closed = 0;
    ClosingWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "WorkerRunnerTestCloser";
        ::RegisterClassA(&wc);
        hwnd = ::CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                               nullptr);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~ClosingWindow() { ::DestroyWindow(hwnd); }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = (ClosingWindow*)::GetWindowLongPtrA(hwnd, GWLP_USERDATA);
        // Messages sent during CreateWindow arrive before the user data is set, so self is still
        // null and the default handling applies.
        if (message != WM_CLOSE || !self) return ::DefWindowProcA(hwnd, message, wParam, lParam);
        if (gfnIsWorkerRunning()) {
            ++self->putOff;
            gfnCloseAfterWorkers(hwnd);
        } else {
            ++self->closed;
        }
        // Returning without DefWindowProc keeps the window alive; the default for WM_CLOSE would
        // destroy it before the repeated close arrives.
        return 0;
    }
};

struct StopJob {
    HWND window;
    // Set through the pointer given to gfnRunWorkerThread while the worker polls it, hence
    // volatile: each pass has to read it again.
    volatile BOOL stop;
    BOOL sawStop;
};

// Asks the window to close, then works until it is told to stop (two
// seconds at most).
UINT CloseThenWaitForStop(LPVOID param) {
    auto* job = static_cast<StopJob*>(param);
    ::PostMessageA(job->window, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && !job->stop; ++i) ::Sleep(10);
    job->sawStop = job->stop;
    return 0;
}

TEST_F(WorkerRunnerTest, ACloseDuringAJobStopsItAndComesAfterIt) {
    ClosingWindow window;
    StopJob job = {window.hwnd, FALSE, FALSE};
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&CloseThenWaitForStop, &job, &job.stop));
    EXPECT_TRUE(job.sawStop) << "the job was asked to stop";
    EXPECT_EQ(1, window.putOff);
    EXPECT_EQ(0, window.closed) << "not while the job ran";
    EXPECT_FALSE(gfnIsWorkerRunning());
    // The repeated close is a queued message, so it is handled once this thread pumps again.
    PumpPending();
    EXPECT_EQ(1, window.closed) << "the close comes again once the job has ended";
}
