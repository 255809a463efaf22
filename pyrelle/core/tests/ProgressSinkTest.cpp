/*
 * Builds chains of CProgressSink scopes on the stack, feeds them steps, engine percentages and
 * statuses, and checks the counts they keep and the messages that reach a progress dialog. A scope
 * made with a null dialog while another is alive joins it as the inner one: its progress is folded
 * into the outer scope's overall percent, and its cancel rule holds until it closes. The tests
 * rely on block ends to close inner scopes first. The dialog gets its events through the message
 * queue, so the window tests pump it before they read or clear what was recorded.
 */
#include <gtest/gtest.h>

#include "ProgressSink.h"
#include "ProgressTestSupport.h"
#include "WorkerAppState.h"

namespace {
// Multi-pass arithmetic needs no window.
TEST(ProgressSink, EnginePercentBecomesStepsOverPasses) {
    struct Case {
        int passes;
        int total;
        std::vector<int> percents;
        int done;
    } const cases[] = {
        {1, 10, {35}, 3},
        {2, 10, {100, 50}, 7},       // (100 + 50) x 10 / 200
        {2, 10, {100, 100, 3}, 5},   // a repeated 100 adds no pass
        {2, 10, {40, 101}, 2},       // above 100: 0 steps, the count stays
        {3, 30, {100, 20, 100, 10}, 21},
    };
    for (const Case& c : cases) {
        CProgressSink scope(nullptr, c.total, TRUE);
        scope.SetPhase(5907, c.passes);
        // In the last case two passes have ended and the third stands at 10, so (100 + 100 + 10) x
        // 30 / 300 = 21. The division rounds down: 35 x 10 / 100 gives 3.
        for (int p : c.percents) scope.GetProgressEvents2()->OnProgress(p, nullptr);
        EXPECT_EQ(c.done, scope.m_nDone) << c.passes << " passes, last " << c.percents.back();
    }
}

TEST(ProgressSink, FacesAnswerTheirInterfaces) {
    CProgressSink scope(nullptr, 1, TRUE);
    void* out = nullptr;
    EXPECT_EQ(S_OK, scope.GetProgressEvents2()->QueryInterface(IID_IEngineProgressEvents, &out));
    EXPECT_EQ(static_cast<void*>(scope.GetProgressEvents()), out);
    // COM identifies an object by its IUnknown pointer, so one face has to stand for both; it is
    // the one GetProgressEvents returns.
    EXPECT_EQ(S_OK, scope.GetProgressEvents()->QueryInterface(IID_IUnknown, &out));
    EXPECT_EQ(static_cast<void*>(scope.GetProgressEvents()), out);
    EXPECT_EQ(S_OK, scope.GetProgressEvents()->QueryInterface(IID_IEngineProgressEvents2, &out));
    EXPECT_EQ(static_cast<void*>(scope.GetProgressEvents2()), out);
    EXPECT_EQ(E_NOINTERFACE, scope.GetProgressEvents()->QueryInterface(IID_IDispatch, &out));
    EXPECT_EQ(nullptr, out);
    // Three successful queries have gone by without a Release and the count still reads 1: a scope
    // lives as long as its C++ object, whatever references are held.
    EXPECT_EQ(1u, scope.GetProgressEvents()->AddRef());
    EXPECT_EQ(1u, scope.GetProgressEvents()->Release());
}

class ProgressSinkTest : public ::testing::Test, public ProgressDialogFixture {
protected:
    void SetUp() override { ASSERT_TRUE(created); }
    // Hooks are not tied to a test, so fast progress would otherwise carry over into the next one.
    void TearDown() override { gfnSetWorkerAppHooks(nullptr); }
    void ClearEvents() {
        // Messages still queued would otherwise be recorded after the clear and turn up in the
        // next check.
        PumpPending();
        dlg.events.clear();
    }
    std::vector<LPARAM> Values(int code) {
        PumpPending();
        std::vector<LPARAM> values;
        for (const ProgressEvent& e : dlg.events)
            if (e.code == code) values.push_back(e.value);
        return values;
    }
};

TEST_F(ProgressSinkTest, OverallPercentOverNestedScopesNeverFalls) {
    CProgressSink job(&dlg, 4, TRUE);  // four copies
    {
        CProgressSink copy(nullptr, 2, TRUE);  // two phases
        // -1 moves one step on from the current count; 0 or more sets the count itself.
        copy.Step(-1);                          // (50 + 0) / 4 = 12
        CProgressSink phase(nullptr, 10, TRUE);
        phase.Step(5);                          // ((50 + 100) / 2 + 0) / 4 = 18
        phase.Step(10);                         // ((100 + 100) / 2 + 0) / 4 = 25
        EXPECT_EQ(25, job.GetPercent());
    }
    job.Step(2);                                // 50
    {
        CProgressSink copy(nullptr, 2, TRUE);
        copy.Step(0);                           // still 50
    }
    job.Step(4);
    // The leading 0 is posted before the first step. The second 50 comes from copy.Step(0): an
    // unchanged percent is posted again.
    EXPECT_EQ((std::vector<LPARAM>{0, 12, 18, 25, 50, 50, 100}), Values(PROGRESS_OVERALL));

    ClearEvents();
    CProgressSink copy(nullptr, 2, TRUE);
    job.m_nDone = 1;  // a later copy restarting low
    // This works out at (100 + 0) / 4 = 25, but 100 has been shown already, so 100 is posted
    // again.
    copy.Step(0);
    EXPECT_EQ((std::vector<LPARAM>{100}), Values(PROGRESS_OVERALL));
}

TEST_F(ProgressSinkTest, StatusRouting) {
    CProgressSink job(&dlg, 1, TRUE);
    job.SetDVD(TRUE);
    ClearEvents();
    job.OnStatus(5955);
    job.OnStatus(5956);
    job.OnStatus(5907);
    job.OnStatus(5999);
    job.OnStatus(20068);
    PumpPending();
    EXPECT_EQ((std::vector<ProgressEvent>{{PROGRESS_STATUS, 5907}, {PROGRESS_STATUS_HIGH, 5999},
                                          {PROGRESS_STATUS_HIGH, 20068}}),
              dlg.events);
    EXPECT_TRUE(dlg.m_bDVD);
}

TEST_F(ProgressSinkTest, PhaseStatusWithOnePassStopsTheEngineAdvancing) {
    CProgressSink job(&dlg, 10, TRUE);
    job.SetPhase(5907, 1);
    // The status equals that of the one-pass phase, so the next percent leaves the count alone.
    // Status 5908 differs from it, and 50 then gives 50 x 10 / 100 = 5.
    job.OnStatus(5907);
    job.OnProgress(50, nullptr);
    EXPECT_EQ(0, job.m_nDone);
    job.OnStatus(5908);
    job.OnProgress(50, nullptr);
    EXPECT_EQ(5, job.m_nDone);
}

TEST_F(ProgressSinkTest, FastProgressShowsTheRawPercentOnly) {
    WORKER_APP_HOOKS hooks = {};
    hooks.IsFastProgress = [] { return TRUE; };
    gfnSetWorkerAppHooks(&hooks);
    CProgressSink job(&dlg, 10, TRUE);
    ClearEvents();
    job.OnProgress(60, nullptr);
    EXPECT_EQ(0, job.m_nDone);
    EXPECT_EQ((std::vector<LPARAM>{60}), Values(PROGRESS_PERCENT));
    EXPECT_TRUE(Values(PROGRESS_OVERALL).empty());
}

TEST_F(ProgressSinkTest, CancelFollowsTheInnermostScope) {
    MessageBoxAnswers boxes;
    CProgressSink job(&dlg, 2, TRUE);
    job.ShowProgressWindow(TRUE);
    EXPECT_TRUE(dlg.CancelEnabled());
    {
        CProgressSink writing(nullptr, 1, FALSE);
        EXPECT_FALSE(writing.IsCancellable());
        EXPECT_FALSE(dlg.CancelEnabled()) << "no cancel while a disc is written";
        job.ShowProgressWindow(TRUE);
        EXPECT_FALSE(dlg.CancelEnabled()) << "showing the window again keeps it so";
        CProgressSink inner(nullptr, 1, TRUE);
        EXPECT_FALSE(inner.IsCancellable()) << "an inner scope of a writing scope cannot cancel either";
        dlg.m_bCancel = TRUE;  // however the flag got set, the engine is not told
        // Starts as TRUE to prove that OnProgress writes FALSE here and does not just leave the
        // variable untouched.
        BOOL cancel = TRUE;
        writing.GetProgressEvents2()->OnProgress(10, &cancel);
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(inner.Step(-1));
        // Cleared so that the cancel seen further down can come from the click alone.
        dlg.m_bCancel = FALSE;
    }
    EXPECT_TRUE(dlg.CancelEnabled());

    dlg.ClickCancel();
    BOOL cancel = FALSE;
    job.GetProgressEvents2()->OnProgress(10, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(job.Step(-1));
    EXPECT_TRUE(job.GetCancelFlag());
}

TEST_F(ProgressSinkTest, ClosingTheOutermostScopeHidesTheWindow) {
    {
        CProgressSink job(&dlg, 1, TRUE);
        job.ShowProgressWindow(TRUE);
        EXPECT_TRUE(dlg.IsWindowVisible());
        { CProgressSink inner(nullptr, 1, TRUE); }
        EXPECT_TRUE(dlg.IsWindowVisible());
    }
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindowEnabled(parentHwnd));

    // A chain without a window posts nothing and never fails.
    CProgressSink lone(nullptr, 1, TRUE);
    // Drops what the closed job left behind, so an empty list speaks for the lone scope.
    ClearEvents();
    lone.OnStatus(5907);
    lone.OnProgress(50, nullptr);
    lone.SendResult(E_FAIL);
    lone.ShowProgressWindow(TRUE);
    EXPECT_FALSE(lone.Step(-1));
    PumpPending();
    EXPECT_TRUE(dlg.events.empty());
}
}  // namespace
