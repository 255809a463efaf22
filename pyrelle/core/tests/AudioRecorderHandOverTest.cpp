// The recorder's hand-over between a simulation and the real write: taken
// from the engine's pass (once more after telling the user), waited for,
// and given back; what a recorder that cannot be taken ends the job with.
#include <gtest/gtest.h>

#include "AudioWorkerParts.h"
#include "audioburn_ids.h"

#include <testkit/UiAnswers.h>

#include <deque>

namespace {

// A recorder's drive control and client with scripted answers.
struct ScriptedRecorder : public IEngineDeviceControl, public IEngineRecorderClient {
    // Each call takes the front entry, so {0, 1} means free at the first question, busy at the
    // second and free from then on.
    std::deque<BYTE> busy;      // IsBusy answers in turn (then 0)
    std::deque<HRESULT> locks;  // Lock answers in turn (then S_OK)
    int ready = 1;              // SetTimeout's answer
    // held counts granted locks minus those given back, so 0 at the end shows a balanced
    // hand-over. testWrite keeps the last value passed to SetTestWrite.
    int held = 0, unlocks = 0, testWrite = -1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The reference count is a constant because the recorder is a local of the test and must not
    // be freed through its interface.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    int STDMETHODCALLTYPE GetSenseKey() override { return 0; }
    int STDMETHODCALLTYPE GetAsc() override { return 0; }
    int STDMETHODCALLTYPE GetAscq() override { return 0; }
    int STDMETHODCALLTYPE ModeSense(BYTE*, int, int, int) override { return 0; }
    int STDMETHODCALLTYPE ReadDiscInformation(BYTE*, int) override { return 0; }
    int STDMETHODCALLTYPE ReadDvdStructure(BYTE*, int, int, int, int) override { return 0; }
    int STDMETHODCALLTYPE GetConfiguration(BYTE*, int, int, int) override { return 0; }
    int STDMETHODCALLTYPE GetPerformance(BYTE*, int, int, int, int) override { return 0; }
    int STDMETHODCALLTYPE SetSpeed(int, int) override { return 0; }
    HRESULT STDMETHODCALLTYPE SetTray(int) override { return S_OK; }
    int STDMETHODCALLTYPE TestUnitReady() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetMediumRemoval(int) override { return S_OK; }
    BYTE* STDMETHODCALLTYPE GetBuffer(int*) override { return nullptr; }
    // Scripted answers are used up front to back. With {kHeld} the first call is refused and the
    // second succeeds, as the list is empty by then.
    HRESULT STDMETHODCALLTYPE Lock() override {
        HRESULT hr = S_OK;
        if (!locks.empty()) {
            hr = locks.front();
            locks.pop_front();
        }
        // A refused lock leaves held as it was, so the "never taken" case ends at 0 without any
        // Unlock.
        if (SUCCEEDED(hr)) ++held;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override {
        ++unlocks;
        --held;
        return S_OK;
    }
    BYTE STDMETHODCALLTYPE IsBusy() override {
        if (busy.empty()) return 0;
        const BYTE b = busy.front();
        busy.pop_front();
        return b;
    }
    // The scripted answer is given for 30 seconds only. A hand-over that asks with another value
    // gets 0, and the cases expecting S_OK then fail.
    int STDMETHODCALLTYPE SetTimeout(int seconds) override { return seconds == 30 ? ready : 0; }
    int STDMETHODCALLTYPE ExecuteCommand(int, BYTE*, int, int, const BYTE*) override { return 0; }
    HRESULT STDMETHODCALLTYPE RemoveFile(const char*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetImageEntryCount(const char*, int*) override { return E_NOTIMPL; }
    const char* STDMETHODCALLTYPE GetDescription() override { return ""; }
    HRESULT STDMETHODCALLTYPE Open(int, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMaxSpeeds(DWORD*, DWORD*, DWORD*, DWORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTestWrite(int on) override {
        testWrite = on;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetRecorderOption(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetWriteSpeed(int) override { return S_OK; }
};

TEST(AudioRecorderHandOver, TakesWaitsAndGivesBackWithOneRetry) {
    // The high bit makes this a failure code. "never taken" expects this very code back from
    // HandOver, while the busy and never-ready cases expect E_FAIL.
    const HRESULT kHeld = (HRESULT)0x80041454;
    struct Case {
        const char* name;
        std::deque<BYTE> busy;
        std::deque<HRESULT> locks;
        int ready;
        HRESULT expected;
        int prompts;      // 61448 shown
        int stillLocked;  // what the end of the job must give back
    } const cases[] = {
        {"taken at once", {}, {}, 1, S_OK, 0, 0},
        {"taken at the second try", {0, 0}, {kHeld}, 1, S_OK, 1, 0},
        {"never taken", {0, 0}, {kHeld, kHeld}, 1, kHeld, 1, 0},
        {"busy before", {1}, {}, 1, E_FAIL, 0, 0},
        {"busy at the retry", {0, 1}, {kHeld}, 1, E_FAIL, 1, 0},
        {"never ready", {}, {}, 0, E_FAIL, 0, 1},
    };
    for (const Case& c : cases) {
        testkit::UiAnswers ui;
        ScriptedRecorder recorder;
        recorder.busy = c.busy;
        recorder.locks = c.locks;
        recorder.ready = c.ready;
        // Starts as a simulation, so a 0 found afterwards can only come from a SetTestWrite call
        // made during the hand-over.
        recorder.testWrite = 1;
        CAudioRecorder handOver;
        handOver.control = &recorder;
        handOver.client = &recorder;
        EXPECT_EQ(c.expected, handOver.HandOver()) << c.name;
        EXPECT_EQ((size_t)c.prompts, ui.prompts().size()) << c.name;
        // The check for a prompt also keeps the index off an empty list.
        if (c.prompts) EXPECT_EQ((UINT)IDS_RECORDER_NOT_READY, ui.prompts()[0].promptId) << c.name;
        EXPECT_EQ(c.stillLocked, recorder.held) << c.name;
        // The recorder's own count and the hand-over's flag must agree. In "never ready" the lock
        // is granted and the wait then fails, so HandOver returns E_FAIL with held at 1 and locked
        // still set.
        EXPECT_EQ(c.stillLocked != 0, handOver.locked != 0) << c.name;
        if (c.expected == S_OK) EXPECT_EQ(0, recorder.testWrite) << c.name << ": the real write does not simulate";
        handOver.Release();  // gives a lock still held back; the scripted objects are not released
        // Release has to give back exactly what is still held: "never ready" goes from 1 to 0. In
        // the other cases the count is 0 already, and a needless Unlock would show as -1.
        EXPECT_EQ(0, recorder.held) << c.name;
    }
}

}  // namespace
