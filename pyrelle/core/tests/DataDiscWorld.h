#pragma once
// Base of the data-disc road's tests: a world of virtual recorders with the
// program's device list over it, scripted answers to the workers' prompts,
// a progress window bound to the job, and small source trees.  When
// PYRELLE_READBACK_DIR names a folder, the tests leave their discs, images
// and sources there with a list of what standard tools must read back
// (tests/data_readback.sh).

#include "DeviceListWorld.h"
#include "DiscLayoutSession.h"
#include "ProgressTestSupport.h"
#include "Requests.h"
#include "WorkerAppState.h"
#include "WorkerRunner.h"

#include <testkit/TempDir.h>
#include <testkit/UiAnswers.h>

#include <string>
#include <vector>

namespace datadisc {

// A message shown by text rather than by id (a failure code's text).
const UINT kAnyMessage = 0xFFFFFFFF;

// The progress window of a job: it records the progress messages and, once
// the current percent reaches cancelAt, presses Cancel as a user would.
class CCancellingProgressDlg : public CRecordingProgressDlg {
public:
    using CRecordingProgressDlg::CRecordingProgressDlg;
    int cancelAt = 0;  // 0: never; -1: before the job's first step
    int highestPercent = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PROGRESS_EVENT && wParam == PROGRESS_PERCENT) {
            if ((int)lParam > highestPercent) highestPercent = (int)lParam;
            if (cancelAt && (int)lParam >= cancelAt) m_bCancel = TRUE;
        }
        return CRecordingProgressDlg::WindowProc(message, wParam, lParam);
    }
};

class DataDiscWorld : public DeviceListWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a worker inside a job scope bound to the progress window; the
    // final result it sent, or kNoResult.
    static constexpr HRESULT kNoResult = (HRESULT)0x7FFFFFFF;
    HRESULT RunJob(AFX_THREADPROC proc, void* request, BOOL cancellable = FALSE);

    // A source tree of a few files and folders (names with spaces and mixed
    // case, an empty file, some random bytes); returns its folder.
    std::string MakeTree(const std::string& name, int seed);
    // The DVD writer E with this disc.
    static testkit::RecorderSetup Writer(const char* medium, const char* state, const char* fileSystem) {
        return Drive(testkit::EngineWorld::dvdWriter('E'), medium, state, fileSystem);
    }
    // Adds each entry of the disk folder to the layout folder.
    static void AddTree(ILayoutFolder* folder, const std::string& tree);
    // A detached layout holding the tree's entries, with label and file
    // system, and a burn request for it.
    void MakeLayout(CDiscLayoutSession& session, BURN_REQUEST& request, int drive, const std::string& tree,
                    DWORD fileSystem, const char* label);
    // Prompt ids shown so far (message boxes by id).
    std::vector<UINT> PromptIds() const;
    std::string Key(char letter, const char* key) { return CurrentWorld().key(letter, key); }
    std::string ContentPath(char letter) const;
    std::string ContentBytes(char letter) const;

    // For the read-back: keeps a copy of the file and notes how to read it
    // (tool "xorriso" or "7z", the trees it must match, a session start).
    void Expect(const char* name, const std::string& file, const char* tool,
                const std::vector<std::string>& trees, unsigned sessionStart = 0);

    testkit::TempDir dir;
    testkit::UiAnswers ui;
    CCancellingProgressDlg& window() { return m_window; }
    BOOL autoEject = FALSE;
    int discKind = 1;  // the project's disc: 0 CD, else DVD
    std::vector<BOOL> jobDone;

private:
    HWND m_parentHwnd = nullptr;
    CWnd m_parent;
    CCancellingProgressDlg m_window;
    std::string m_readback;
};

}  // namespace datadisc
