/*
 * Opens a recorder, derives the write flags of an audio request and runs its copies.
 * gfnWriteAudioCopies needs a recorder that is already open, since it uses the client unchecked.
 * For each copy it checks the disc, then calls the write callback once, or twice with bTestWrite,
 * with HandOver between simulation and real write. CAudioRecorder owns its interface references
 * and notes a held lock in locked, so its destructor can give back both.
 */
#include "AudioWorkerParts.h"

#include "AudioDVDConfig.h"

#include "DiscReadyChecks.h"
#include "ProgressSink.h"
#include "TrackRecords.h"
#include "WorkerAppState.h"
#include "audioburn_ids.h"
#include "data_ids.h"

#include <kvs/TxDevMgr.h>

DWORD gfnAudioWriteFlags(const AUDIO_BURN_REQUEST* request, BOOL disc) {
    // Option B and track mode B count inverted: their bits are set when they are off. With A and C
    // on, B and track mode B off and a real disc write, the result is 0x81D.
    DWORD flags = 0;
    if (request->bOptionA) flags |= 0x1;
    if (!request->bOptionB) flags |= 0x8;
    if (request->bOptionC) flags |= 0x10;
    if (!request->bTrackModeB) flags |= 0x800;
    if (disc && !request->bTestWrite) flags |= 0x4;
    return flags;
}

int gfnAudioDvdTvSystem() { return theAudioDVDConfig.m_byTVSystem == 1 ? 1 : 0; }

int gfnAudioCopyCount(const AUDIO_BURN_REQUEST* request) {
    int copies = request->nCopies;
    if (copies < 1) copies = 1;
    if (copies > 99) copies = 99;
    return copies;
}

HRESULT CAudioRecorder::Open(int drive, BOOL withDiscInfo) {
    IUnknown* bound = nullptr;
    if (FAILED(kvsGetDeviceClient(drive, &bound)) || !bound) return E_FAIL;
    HRESULT hr = bound->QueryInterface(IID_IEngineRecorderClient, (void**)&client);
    if (SUCCEEDED(hr)) hr = bound->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr) && withDiscInfo) hr = bound->QueryInterface(IID_IEngineDiscInfo, (void**)&info);
    bound->Release();
    if (SUCCEEDED(hr)) client->Open(0, 0);
    return hr;
}

void CAudioRecorder::Release() {
    // The unlock needs control, so it comes before the releases. Nulling the pointers lets the
    // destructor run this again after an explicit call.
    if (locked && control) control->Unlock();
    locked = FALSE;
    if (info) info->Release();
    if (control) control->Release();
    if (client) client->Release();
    info = nullptr;
    control = nullptr;
    client = nullptr;
}

HRESULT CAudioRecorder::HandOver() {
    if (!control || control->IsBusy()) return E_FAIL;
    HRESULT hr = control->Lock();
    if (FAILED(hr)) {
        AfxMessageBox(IDS_RECORDER_NOT_READY, MB_OK);
        ::Sleep(300);
        if (control->IsBusy()) return E_FAIL;
        hr = control->Lock();
        if (FAILED(hr)) return hr;
    }
    // Noted before the wait, so that a failed SetTimeout leaves the unlock to Release.
    locked = TRUE;
    if (control->SetTimeout(30) != 1) return E_FAIL;
    control->Unlock();
    locked = FALSE;
    client->SetTestWrite(0);
    return S_OK;
}

HRESULT gfnWriteAudioCopies(const AUDIO_BURN_REQUEST* request, CAudioRecorder& recorder, CProgressSink& job,
                            BOOL checkCancel, const AUDIO_COPY_WRITE& write, HRESULT result) {
    const int drive = request->nDrive;
    const int copies = gfnAudioCopyCount(request);
    DWORD flags = gfnAudioWriteFlags(request, TRUE);
    for (int c = 0; c < copies; ++c) {
        if (!gfnCheckWritableDisc(drive, TRUE, FALSE)) {
            // The check has told the user why; the job did not get done.
            return S_FALSE;
        }
        if (job.Step(-1) && checkCancel) return E_ABORT;
        recorder.client->SetTestWrite(request->bTestWrite ? 1 : 0);
        // Starting from 0x1, the simulation runs with 0x85 and the real write with 0x5; the next
        // copy sets 0x80 again here.
        if (request->bTestWrite) flags |= 0x84;
        CProgressSink copy(nullptr, 100, FALSE);
        result = write(copy.GetProgressEvents2(), flags);
        if (FAILED(result)) return result;
        if (request->bTestWrite) {
            job.Step(-1);
            result = recorder.HandOver();
            if (FAILED(result)) return result;
            flags = (flags & ~0x80u) | 0x4;
            result = write(copy.GetProgressEvents2(), flags);
            if (FAILED(result)) return result;
        }
        job.Step(-1);
        // Three copies ask twice: nothing is asked after the last one.
        if (c + 1 < copies && !gfnAskNextDisc(drive)) return E_ABORT;
    }
    return result;
}
