/*
 * Writes a data request to disc, copy by copy, on a worker thread. Both thread procedures run
 * BurnData, which checks the request, loops over the copies and reports the result; for each copy
 * it goes through WriteCopy, which sets up the recorder and has the device image write itself. A
 * request with a layout image gets its device image from the session for each copy, between
 * PrepareWrite and EndWrite; other requests must bring their own. Both functions work on the
 * caller's request, and BurnData changes it, so it has to stay alive until the thread ends.
 */
#include "DataDiscWorkers.h"

#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "DiscLayoutSession.h"
#include "DiscReadyChecks.h"
#include "PowerGuard.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "SpeedConversion.h"
#include "WorkerAppState.h"
#include "data_ids.h"

#include <engine/EngineInterfaces.h>

namespace {

const int kStatusWriting = 5907;
const DWORD kWriteDirect = 0x20000001;
const DWORD kWriteImageFirst = 0x20000000;

DWORD WriteFlags(const BURN_REQUEST* request) {
    DWORD flags = ENGINE_WRITE_ALWAYS;
    if (request->bTestWrite) flags |= ENGINE_WRITE_TEST;
    if (request->bOverwrite) flags |= ENGINE_WRITE_OVERWRITE;
    // Inverted on purpose of the flag: leaving the disc open is what has to be asked for.
    if (!request->bCloseDisc) flags |= ENGINE_WRITE_KEEP_OPEN;
    return flags;
}

HRESULT WriteCopy(BURN_REQUEST* request, BOOL direct) {
    if (!request) return E_INVALIDARG;
    char temp[260] = "";
    gfnGetWorkTempPath(sizeof temp, temp);
    CProgressSink scope(nullptr, 100, FALSE);
    const BOOL dvd = scope.m_bDVD;

    CBurnProgressDlg* window = gfnGetProgressWindow();
    if (window && request->nSpeed > 0) {
        const DWORD perX = gfnGetKBpsPerX(dvd, (DWORD)request->nSpeed);
        // A perX of 0 would divide by zero, so the window then keeps its old speed. For a CD, 7200
        // with a perX of 150 gives 48; for a DVD, 11080 with a perX of 1385 gives 72, nine for
        // each X.
        if (perX) window->m_nSpeed = dvd ? (int)(request->nSpeed * 9.0 / perX) : request->nSpeed / (int)perX;
    }
    int ownSpeed = 0;
    // The image write gets a valid pointer either way: the window's own speed field when the
    // application setting is on and a window exists, else a local that is dropped.
    int* speedTarget = (gfnAppGetActualSpeed() && window) ? const_cast<int*>(&window->m_nSpeed) : &ownSpeed;

    const int drive = request->nDrive & 0xFF;
    IUnknown* unknown = nullptr;
    IEngineDevice* device = nullptr;
    if (SUCCEEDED(gfnGetDeviceInterface(drive, &unknown)) && unknown &&
        SUCCEEDED(unknown->QueryInterface(IID_IEngineDevice, (void**)&device)) && device) {
        IEngineSpeed* speed = nullptr;
        if (FAILED(unknown->QueryInterface(IID_IEngineSpeed, (void**)&speed))) speed = nullptr;
        DWORD caps = 0;
        const HRESULT read = device->GetCapabilities(&caps);
        // In a direct write a busy recorder may refuse the query; the device list's cached word
        // then decides whether burn proof gets set.
        if (direct && read == ENGINE_E_BUSY && caps == 0) theDeviceList.GetCachedDeviceCaps(drive, &caps);
        if (caps & ENGINE_CAP_BURN_PROOF) {
            const HRESULT hr = device->SetBurnProof(request->bBurnProof);
            // A refused burn-proof setting ends the copy before anything is written. A recorder
            // that yields no device object merely skips this setup, and the write below still goes
            // ahead.
            if (FAILED(hr)) {
                if (speed) speed->Release();
                device->Release();
                unknown->Release();
                return hr;
            }
        }
        if (speed) {
            if (request->nSpeed == -1)
                speed->SelectMaxSpeed(-1);
            else
                speed->SelectSpeed(request->nSpeed);
            speed->Release();
        }
    }

    if (direct) {
        if (request->bTestWrite) scope.SetPhase(kStatusWriting, 2);
    } else {
        // Building the image first adds one to the direct figure: 2 without a test write and 3
        // with one, against 2 for a direct test write. A plain direct write sets no phase.
        scope.SetPhase(kStatusWriting, request->bTestWrite ? 3 : 2);
    }
    IDeviceDiscImage* image = nullptr;
    // Stays the result when the request has no device image.
    HRESULT hr = E_POINTER;
    if (request->pDeviceImage &&
        SUCCEEDED(hr = request->pDeviceImage->QueryInterface(IID_IDeviceDiscImage, (void**)&image)) && image) {
        hr = image->Write(temp, direct ? kWriteDirect : kWriteImageFirst, 0, WriteFlags(request),
                          scope.GetProgressEvents2(), speedTarget);
        image->Release();
    }
    scope.SetPhase(0, 1);
    if (device) device->Release();
    if (unknown) unknown->Release();
    return hr;
}

UINT BurnData(BURN_REQUEST* request, BOOL direct) {
    CPowerGuard guard(0xFFFF);
    if (!request || (!request->pDeviceImage && !request->pLayoutImage)) {
        gfnSetJobResult(S_FALSE);  // nothing was written: the job is not done
        return 1;
    }
    const HRESULT init = CoInitialize(nullptr);
    // The page keeps the count to 1..100; a record filled elsewhere is held
    // to the same range, so a job never ends "done" without a copy.
    int copies = request->nCopies;
    if (copies < 1) copies = 1;
    if (copies > 100) copies = 100;
    const BOOL layout = request->pLayoutImage != nullptr;
    const int drive = request->nDrive & 0xFF;
    HRESULT result = 0;
    {
        // A layout job steps twice per copy, once after preparing and once after writing, so 3
        // copies make 6 steps. The enclosing block ends the job scope before COM is closed.
        CProgressSink job(nullptr, layout ? copies * 2 : copies, FALSE);
        for (int i = 0; i < copies; ++i) {
            result = 0;
            if (layout) {
                if (!request->pSession || FAILED(request->pSession->PrepareWrite(request, nullptr, TRUE, TRUE))) {
                    // 1 is S_FALSE: no error to FAILED, yet gfnSetJobResult accepts S_OK alone, so
                    // the job does not count as done.
                    result = 1;
                    break;
                }
                job.Step(-1);
                request->pDeviceImage = request->pSession->GetDeviceImage();
            } else if (!request->bCloseDisc) {
                // The answer belongs to the disc now in the drive, so an earlier copy's choice is
                // cleared before asking.
                request->bOverwrite = 0;
                DWORD flags = 0;
                gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, FALSE, nullptr);
                // The question comes last in the condition: the user sees it only when both the
                // disc flags and the file system call for it.
                if ((flags & 0x6100) && (request->dwFileSystem & 0xF0000) &&
                    AfxMessageBox(IDS_UDF_ON_WRITE_ONCE, MB_YESNO) == IDYES) {
                    request->bOverwrite = 1;
                    if ((flags & 0x800000) && (flags & 0x2000)) request->bCloseDisc = 1;
                }
            }
            // Read again for each copy, as another disc may have been inserted since the last one.
            DWORD flags = 0;
            gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, FALSE, nullptr);
            job.SetDVD((flags & 0x4) ? TRUE : FALSE);
            result = direct ? gfnWriteDataCopyDirect(request) : gfnWriteDataCopy(request);
            job.Step(-1);
            if (layout) {
                // Comes before the failure test below, so a failed write also closes what
                // PrepareWrite began. The image pointer is cleared because the next copy fetches a
                // new one.
                request->pSession->EndWrite(drive);
                request->pDeviceImage = nullptr;
            }
            if (FAILED(result)) break;
            if (i + 1 < copies && !gfnAskNextDisc(drive)) {
                result = E_ABORT;
                break;
            }
        }
        job.HideProgressWindow();
        job.SendResult(result);
        gfnSetJobResult(result);
    }
    // A CoInitialize that returned S_FALSE still has to be balanced, while a failed one must not
    // be; SUCCEEDED tells the two apart.
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

}  // namespace

HRESULT gfnWriteDataCopyDirect(BURN_REQUEST* request) { return WriteCopy(request, TRUE); }

HRESULT gfnWriteDataCopy(BURN_REQUEST* request) { return WriteCopy(request, FALSE); }

UINT gfnBurnDataDirectThreadProc(LPVOID request) { return BurnData(static_cast<BURN_REQUEST*>(request), TRUE); }

UINT gfnBurnDataThreadProc(LPVOID request) { return BurnData(static_cast<BURN_REQUEST*>(request), FALSE); }
