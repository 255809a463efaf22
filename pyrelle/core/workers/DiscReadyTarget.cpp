/*
 * Decides whether an existing-disc project can go on with the disc in a recorder, and offers an
 * erase when it cannot. gfnCheckTargetDisc moves from simple checks of the drive and disc to a
 * probe that opens the layout; one particular probe failure leads on to the engine's analysis and
 * the erase question. The probe, the analysis and the erase thread procedure can be replaced
 * through g_hooks. After an erase the disc is checked again before it is accepted.
 */
#include "DiscLayoutSession.h"
#include "DiscReadyChecks.h"
#include "EraseWorkers.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "WorkerRunner.h"
#include "engine/EngineInterfaces.h"
#include "progress_ids.h"

namespace {
// Opens the drive's disc layout as an existing-disc project would (bound,
// strict, no error display) and closes it again.
HRESULT ProbeWithSession(int drive, BOOL readImageFlags, DWORD* imageFlags, BOOL* flagsRead) {
    CDiscLayoutSession session;
    const HRESULT hr = session.Create(drive, FALSE, FALSE, TRUE, FALSE);
    // flagsRead is written only when the flags were asked for and the session opened; otherwise
    // the caller's initial value stands.
    if (SUCCEEDED(hr) && readImageFlags) *flagsRead = SUCCEEDED(session.GetImageFlags(imageFlags));
    return hr;
}

const TARGET_DISC_HOOKS kDefaultHooks = {&ProbeWithSession, nullptr, &gfnRewriteEraseThreadProc};
TARGET_DISC_HOOKS g_hooks = kDefaultHooks;

const int kFamilyMp3 = 2;
const HRESULT kCannotContinue = (HRESULT)0x800415EC;
const HRESULT kNoSession = (HRESULT)0x800415E1;

// The engine's verdict on the disc: flags of the device and the analysis
// of its tracks.
HRESULT AnalyseWithEngine(int drive, DWORD* discFlags, DWORD* result) {
    IEngineDiscAnalysis* analysis = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDiscAnalysis, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDiscAnalysis,
                                  (void**)&analysis);
    if (FAILED(hr)) return hr;
    IUnknown* unknown = nullptr;
    IEngineDevice* device = nullptr;
    IEngineTrackReader* reader = nullptr;
    // Each step runs only while hr is a success, so a failure leaves the later pointers null and
    // the releases below skip them.
    hr = gfnGetRecorderDevice(drive, &unknown);
    if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_IEngineDevice, (void**)&device);
    if (SUCCEEDED(hr)) hr = device->GetDiscFlags(discFlags, nullptr);
    if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_IEngineTrackReader, (void**)&reader);
    if (SUCCEEDED(hr)) hr = analysis->Analyse(reader, result);
    if (reader) reader->Release();
    if (device) device->Release();
    if (unknown) unknown->Release();
    analysis->Release();
    return hr;
}

BOOL Refuse(UINT id) {
    AfxMessageBox(id, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Erases the rewritable disc under a short-lived progress window; TRUE when
// the erase did not fail.
BOOL RewriteErase(int drive, DWORD discFlags, CWnd* parent) {
    if (!g_hooks.RewriteEraseThreadProc) return FALSE;
    CBurnProgressDlg window(parent);
    if (!window.Create(parent)) return FALSE;
    // bQuick and bOption2 stay 0, so gfnEraseRewritableDisc passes only ENGINE_REWRITE_ERASE_FULL.
    REWRITE_ERASE_REQUEST request = {};
    request.cbSize = sizeof request;
    request.nType = 2;
    request.nDrive = drive;
    request.hrResult = E_FAIL;  // a worker that never ran erased nothing
    HRESULT ran;
    {
        // The inner block ends the sink before the window it was given is destroyed.
        CProgressSink scope(&window, 1, FALSE);
        scope.SetDVD((discFlags & ENGINE_DISC_DVD) ? TRUE : FALSE);
        scope.ShowProgressWindow(TRUE);
        ran = gfnRunWorkerThread(g_hooks.RewriteEraseThreadProc, &request);
    }
    window.DestroyWindow();
    // ran says whether the worker could be run, hrResult how the erase went; both must succeed.
    return SUCCEEDED(ran) && SUCCEEDED(request.hrResult);
}
}  // namespace

void gfnSetTargetDiscHooks(const TARGET_DISC_HOOKS* hooks) {
    g_hooks = hooks ? *hooks : kDefaultHooks;
    // Null members fall back one by one; a null AnalyseDisc stays null and makes
    // gfnCheckTargetDisc use AnalyseWithEngine.
    if (!g_hooks.ProbeLayout) g_hooks.ProbeLayout = kDefaultHooks.ProbeLayout;
    if (!g_hooks.RewriteEraseThreadProc) g_hooks.RewriteEraseThreadProc = kDefaultHooks.RewriteEraseThreadProc;
}

BOOL gfnCheckTargetDisc(int drive, BOOL existingDisc, int family, CWnd* parent) {
    if (existingDisc != 1) return TRUE;
    if (!gfnIsDeviceAvailable(drive)) return Refuse(IDS_RECORDER_BUSY);
    gfnLoadEjectDisc(drive, FALSE);
    if (!gfnCheckDiscReady(drive, DISC_ACCEPT_WRITABLE_OR_APPENDABLE, TRUE, nullptr, 0xFFFFFFFF)) return FALSE;
    if (drive == 0) return TRUE;
    if (!g_hooks.ProbeLayout) return Refuse(IDS_ERR_FAIL);

    DWORD imageFlags = 0;
    BOOL flagsRead = TRUE;
    HRESULT hr;
    {
        CWaitCursor wait;
        hr = g_hooks.ProbeLayout(drive, family == kFamilyMp3, &imageFlags, &flagsRead);
    }
    if (SUCCEEDED(hr)) {
        if (family != kFamilyMp3) return TRUE;
        if (!flagsRead) return Refuse(IDS_ERR_FAIL);
        if (imageFlags & 0x4) return Refuse(IDS_MP3_CANNOT_CONTINUE);
        return TRUE;
    }
    // Only kCannotContinue goes on to the analysis; 0x800415E1 refuses with IDS_CANNOT_CONTINUE,
    // other failures with IDS_DISC_NOT_USABLE.
    if (hr != kCannotContinue) return Refuse(hr == kNoSession ? IDS_CANNOT_CONTINUE : IDS_DISC_NOT_USABLE);

    DWORD discFlags = 0, result = 0;
    const HRESULT analysed = g_hooks.AnalyseDisc ? g_hooks.AnalyseDisc(drive, &discFlags, &result)
                                                 : AnalyseWithEngine(drive, &discFlags, &result);
    if (FAILED(analysed)) return Refuse(IDS_ERR_FAIL);
    if (family == kFamilyMp3 && (result & 0x2)) return Refuse(IDS_MP3_CANNOT_CONTINUE);
    // A result of 0x4 is accepted without an erase, while 0, 0x1 or 0x10000 goes on to the
    // question.
    if (result != 0 && !(result & 0x10001)) return TRUE;
    if (AfxMessageBox(IDS_ERASE_TO_CONTINUE, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return FALSE;
    if (!RewriteErase(drive, discFlags, parent)) return FALSE;
    // The default erase worker also reports success when it found the disc not ready, so this
    // second check decides; Refuse gives the message.
    if (gfnCheckDiscReady(drive, DISC_ACCEPT_WRITABLE_OR_APPENDABLE, FALSE, nullptr, 0xFFFFFFFF)) return TRUE;
    return Refuse(IDS_ERASE_FAILED_DISC);
}
