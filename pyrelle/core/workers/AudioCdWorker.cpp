// The audio CD worker: an audio project's tracks with their CD-Text written
// to one or more CDs, each after an optional simulation.

#include "AudioBurnWorkers.h"

#include "AudioWorkerParts.h"
#include "DiscReadyChecks.h"
#include "PowerGuard.h"
#include "ProgressSink.h"
#include "TrackRecords.h"

namespace {

// Each step runs only while hr holds a success, so a failure falls through to the releases at the
// end. Only a recorder that does not open returns early, before writer, holder and list exist.
HRESULT BurnAudioCd(AUDIO_BURN_REQUEST* request, CProgressSink& job) {
    CAudioRecorder recorder;
    HRESULT hr = recorder.Open(request->nDrive, TRUE);
    if (FAILED(hr)) return hr;
    recorder.client->SetRecorderOption(request->bRecorderOption ? 1 : 0);
    recorder.client->SetWriteSpeed(request->nSpeed);

    IEngineAudioCdWriter* writer = nullptr;
    IEngineTrackListHolder* holder = nullptr;
    IUnknown* list = nullptr;
    writer = gfnCreateEngineObject<IEngineAudioCdWriter>(IID_IEngineAudioCdWriter, &hr);
    if (SUCCEEDED(hr)) holder = gfnCreateEngineObject<IEngineTrackListHolder>(IID_IEngineTrackListHolder, &hr);
    if (SUCCEEDED(hr)) hr = holder->GetTrackList(&list);
    if (SUCCEEDED(hr) && list) {
        const int count = request->pRecords ? (int)request->pRecords->GetSize() : 0;
        hr = gfnBuildAudioTrackList(list, request, count, 44100, nullptr);
    }
    if (SUCCEEDED(hr)) {
        // The track list is built once and shared by the copies; the lambda adds just the write
        // call, with the progress object and flags it is handed.
        hr = gfnWriteAudioCopies(request, recorder, job, TRUE,
                                 [&](IUnknown* progress, DWORD flags) {
                                     return writer->Write(list, recorder.control, progress, flags, 0);
                                 },
                                 hr);
    }
    recorder.Release();
    if (list) list->Release();
    if (holder) holder->Release();
    if (writer) writer->Release();
    return hr;
}

}  // namespace

UINT gfnBurnAudioCDThreadProc(LPVOID param) {
    CPowerGuard guard(0xFFFF);
    AUDIO_BURN_REQUEST* request = static_cast<AUDIO_BURN_REQUEST*>(param);
    if (!request || request->nDrive <= 0) return 1;
    const int copies = gfnAudioCopyCount(request);
    // Two copies with a test write give 2 * 3 = 6 steps, without one 2 * 2 = 4.
    CProgressSink job(nullptr, copies * (request->bTestWrite ? 3 : 2), TRUE);
    const HRESULT init = CoInitialize(nullptr);
    // A failed CoInitialize becomes the job's result and is still reported below.
    HRESULT result = init;
    if (SUCCEEDED(init)) result = BurnAudioCd(request, job);
    job.SendResult(result);
    job.HideProgressWindow();
    gfnSetJobResult(result);
    // Balances a successful CoInitialize, S_FALSE for an already initialised thread included;
    // BurnAudioCd has released its engine objects by now.
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}
