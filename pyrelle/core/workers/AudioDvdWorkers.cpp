// Audio DVD workers: the engine builds the DVD-Video folder of an audio
// project (with or without a menu) in a temporary folder, which is then
// written to each disc as a data layout.

#include "AudioBurnWorkers.h"

#include "AudioDvdRecords.h"
#include "AudioWorkerParts.h"
#include "DataDiscWorkers.h"
#include "DeviceHelpers.h"
#include "DiscLayoutSession.h"
#include "DiscReadyChecks.h"
#include "FolderHelpers.h"
#include "PowerGuard.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "TrackEntryList.h"
#include "TrackRecords.h"
#include "WorkerAppState.h"
#include "data_ids.h"

#include <q32Comm.h>

#include <string>

namespace {

// gfnBurnDVDFolder returns these from its opening checks, before it creates a layout session.
const HRESULT kDvdFolderIncomplete = (HRESULT)0x8004145D;
const HRESULT kRecorderUnavailable = (HRESULT)0x80041454;
const HRESULT kDiscNotReady = (HRESULT)0x80041470;

// The job's DVD folder: made new in the work folder (never one that was
// already there, whose content would be burned and deleted) and deleted
// with everything in it when the job ends, whatever the outcome.
class CTempDvdFolder {
public:
    explicit CTempDvdFolder(const char* temp) {
        if (!temp[0]) return;  // no work folder: never one relative to wherever we are
        const std::string base = std::string(temp) + "TempDVDFolder";
        // Tries TempDVDFolder, then TempDVDFolder1 up to TempDVDFolder999, and stops at the first
        // one it can make.
        for (int i = 0; i < 1000 && m_path.empty(); ++i) {
            const std::string candidate = i ? base + std::to_string(i) : base;
            // Creating the folder is also the test for its name: the call fails if the name
            // exists, so a folder made here is new. Another error, such as a missing parent, would
            // meet the next name as well and ends the search with an empty path.
            if (::CreateDirectoryA(candidate.c_str(), nullptr)) m_path = candidate + "\\";
            else if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
        }
    }
    ~CTempDvdFolder() {
        // An empty path means no folder was made, so nothing may be deleted.
        if (!m_path.empty()) gfnDeleteFolderTree(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Writes the built folder to each disc.  Every copy is tried; the job's
// result is the first failed copy's, so that a later success does not
// hide it.
HRESULT WriteDvdCopies(const AUDIO_BURN_REQUEST* request, const std::string& folder, CProgressSink& job) {
    const int drive = request->nDrive;
    const int copies = gfnAudioCopyCount(request);
    const std::string label = request->pDiscText ? gfnFieldText(request->pDiscText->szTitle) : std::string();
    HRESULT failed = S_OK;
    HRESULT result = S_OK;
    for (int c = 0; c < copies; ++c) {
        // A disc that does not pass ends the job: with the earlier failure if there was one, else
        // with S_FALSE, which is not a failure code.
        if (!gfnCheckWritableDisc(drive, TRUE, FALSE)) return FAILED(failed) ? failed : S_FALSE;
        if (job.Step(-1)) return E_ABORT;
        // An image is written first only when the request asks for it, hence the negated
        // bImageFirst as the direct argument.
        result = gfnBurnDVDFolder(drive, label.c_str(), folder.c_str(), request->nSpeed, !request->bImageFirst,
                                  request->bTestWrite, request->bRecorderOption);
        if (FAILED(result) && SUCCEEDED(failed)) failed = result;
        job.Step(-1);
        // Asked only between copies, so three copies ask twice; a refusal ends the job with
        // E_ABORT.
        if (c + 1 < copies && !gfnAskNextDisc(drive)) return E_ABORT;
    }
    // Without a failed copy this is the last copy's own success code.
    return FAILED(failed) ? failed : result;
}

// Builds the DVD folder (through build) and writes the copies.
template <class Build>
HRESULT BurnAudioDvd(AUDIO_BURN_REQUEST* request, CProgressSink& job, Build build) {
    char temp[260] = "";
    gfnGetWorkTempPath(sizeof temp, temp);
    CTempDvdFolder folder(temp);
    // Without a folder of its own the job stops before the recorder is opened.
    // HRESULT_FROM_WIN32(0) would be S_OK, so a last error of 0 is replaced by ERROR_CANNOT_MAKE.
    if (folder.Path().empty()) return HRESULT_FROM_WIN32(::GetLastError() ? ::GetLastError() : ERROR_CANNOT_MAKE);
    CAudioRecorder recorder;
    // Opened before the build, so that a recorder that cannot be had ends the job before the DVD
    // folder is produced. The folder object is declared earlier and so is destroyed after the
    // recorder.
    HRESULT hr = recorder.Open(request->nDrive, TRUE);
    if (SUCCEEDED(hr)) hr = build(folder.Path().c_str(), temp);
    if (SUCCEEDED(hr) && job.Step(-1)) hr = E_ABORT;
    if (SUCCEEDED(hr)) hr = WriteDvdCopies(request, folder.Path(), job);
    return hr;
}

// Both audio DVD thread procedures run through here and differ only in the build step handed to
// BurnAudioDvd. Past the check on the request and drive, success and failure alike are reported
// and the thread returns 0.
UINT RunDvdJob(AUDIO_BURN_REQUEST* request, BOOL menu) {
    CPowerGuard guard(0xFFFF);
    if (!request || request->nDrive <= 0) return 1;
    // One step follows the build and two go with each copy, one before and one after its write:
    // three copies give 2 * 3 + 1 = 7.
    CProgressSink job(nullptr, 2 * gfnAudioCopyCount(request) + 1, TRUE);
    const HRESULT init = CoInitialize(nullptr);
    HRESULT result = init;
    if (SUCCEEDED(init) && !menu) {
        result = BurnAudioDvd(request, job, [&](const char* folder, const char* temp) {
            HRESULT hr;
            IEngineTrackListHolder* holder = nullptr;
            IUnknown* list = nullptr;
            IEngineAudioDvdWriter* writer = gfnCreateEngineObject<IEngineAudioDvdWriter>(IID_IEngineAudioDvdWriter, &hr);
            if (SUCCEEDED(hr)) holder = gfnCreateEngineObject<IEngineTrackListHolder>(IID_IEngineTrackListHolder, &hr);
            if (SUCCEEDED(hr)) hr = holder->GetTrackList(&list);
            // A call that succeeds but hands over no list is turned into a failure, so the builder
            // and the writer never get a null one.
            if (SUCCEEDED(hr) && !list) hr = E_FAIL;
            if (SUCCEEDED(hr)) {
                const int count = request->pRecords ? (int)request->pRecords->GetSize() : 0;
                hr = gfnBuildAudioTrackList(list, request, count, kDvdRate, nullptr);
            }
            if (SUCCEEDED(hr)) {
                // The folder build has a progress scope of its own, which ends with this block;
                // the job's steps count the build as one.
                CProgressSink scope(nullptr, 100, TRUE);
                hr = writer->WriteFolder(list, folder, temp, gfnAudioDvdTvSystem(), 0, scope.GetProgressEvents());
            }
            // Reached after a failure at any step above, so each pointer is tested before it is
            // released.
            if (list) list->Release();
            if (holder) holder->Release();
            if (writer) writer->Release();
            return hr;
        });
    } else if (SUCCEEDED(init)) {
        result = BurnAudioDvd(request, job, [&](const char* folder, const char* temp) {
            HRESULT hr;
            IEngineAudioDvdMenuWriter* writer =
                gfnCreateEngineObject<IEngineAudioDvdMenuWriter>(IID_IEngineAudioDvdMenuWriter, &hr);
            CAudioDvdMenuRecords records;
            // The menu counts entries where the plain DVD counts records. A request without
            // entries gives 0, which Build turns into E_FAIL.
            if (SUCCEEDED(hr)) hr = records.Build(request, request->pEntries ? request->pEntries->GetCount() : 0);
            if (SUCCEEDED(hr)) {
                CProgressSink scope(nullptr, 3, TRUE);
                // The writer reads memory owned by records, which is destroyed only when the
                // lambda returns, after the writer's release.
                hr = writer->WriteFolder(records.Menu(), folder, temp, 0, 0, scope.GetProgressEvents());
            }
            if (writer) writer->Release();
            return hr;
        });
    }
    job.SendResult(result);
    job.HideProgressWindow();
    gfnSetJobResult(result);
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

}  // namespace

HRESULT gfnBurnDVDFolder(int drive, const char* label, const char* folder, int speed, BOOL direct, BOOL testWrite,
                         BOOL burnProof) {
    // The limit leaves room for what is added below: the longest accepted folder has 249
    // characters, and a slash and "VIDEO_TS" make it 258, still under MAX_PATH.
    if (!folder || !ufdIsDir(folder) || lstrlenA(folder) >= MAX_PATH - 10) return kDvdFolderIncomplete;
    char base[MAX_PATH];
    lstrcpynA(base, folder, sizeof base);
    ufdAddSlash(base);
    const std::string videoTs = std::string(base) + "VIDEO_TS";
    const std::string audioTs = std::string(base) + "AUDIO_TS";
    // Both folders must exist, even if one is empty, before the drive is looked at.
    if (!ufdIsDir(videoTs.c_str()) || !ufdIsDir(audioTs.c_str())) return kDvdFolderIncomplete;
    if (drive <= 0 || !gfnIsDeviceAvailable(drive)) return kRecorderUnavailable;
    if (!gfnCheckDiscReady(drive, DISC_ACCEPT_WRITABLE_OR_APPENDABLE, TRUE, nullptr, (DWORD)-1)) return kDiscNotReady;

    CDiscLayoutSession session;
    CWaitCursor wait;
    HRESULT hr = session.Create(drive, FALSE, FALSE, TRUE, FALSE);
    ILayoutFolder* root = nullptr;
    // The layout gets its file system and label first and its content after; the same file system
    // and label go into the request below.
    if (SUCCEEDED(hr)) hr = session.SetImageFlags(ENGINE_FS_BRIDGE);
    if (SUCCEEDED(hr)) hr = session.SetVolumeLabel(label ? label : "");
    if (SUCCEEDED(hr)) hr = session.GetRootFolder(&root);
    if (SUCCEEDED(hr)) hr = root->AddDiskFolder(videoTs.c_str(), 0, 0, 0, 0, 0, 0);
    if (SUCCEEDED(hr)) hr = root->AddDiskFolder(audioTs.c_str(), 0, 0, 0, 0, 0, 0);
    // Only the session is needed from here on, so the root goes back whether or not the folders
    // were added.
    if (root) root->Release();
    if (SUCCEEDED(hr)) {
        BURN_REQUEST request = {};
        request.cbSize = sizeof request;
        request.nDrive = drive;
        request.nSpeed = speed;
        request.bBurnProof = burnProof;
        request.bTestWrite = testWrite;
        request.dwFileSystem = ENGINE_FS_BRIDGE;
        // One copy per call; WriteDvdCopies does the repeating and asks for the discs.
        request.nCopies = 1;
        request.nReserved = 1;
        request.bCloseDisc = 1;
        lstrcpynA(request.szVolumeLabel, label ? label : "", sizeof request.szVolumeLabel);
        // The request borrows the session and its images, so the session is reset only after the
        // write has returned.
        request.pDeviceImage = session.GetDeviceImage();
        request.pLayoutImage = session.GetLayoutImage();
        request.pSession = &session;
        CProgressSink scope(nullptr, session.GetLayoutImage() ? 2 : 1, FALSE);
        DWORD flags = 0;
        gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, FALSE, nullptr);
        scope.SetDVD((flags & 0x4) ? TRUE : FALSE);
        hr = direct ? gfnWriteDataCopyDirect(&request) : gfnWriteDataCopy(&request);
        scope.Step(-1);
    }
    session.Reset();
    return hr;
}

UINT gfnBurnAudioDVDThreadProc(LPVOID request) { return RunDvdJob(static_cast<AUDIO_BURN_REQUEST*>(request), FALSE); }

UINT gfnBurnAudioDVDMenuThreadProc(LPVOID request) {
    return RunDvdJob(static_cast<AUDIO_BURN_REQUEST*>(request), TRUE);
}
