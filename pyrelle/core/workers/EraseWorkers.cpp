/*
 * Blanks, erases or formats the disc in a recorder on worker threads. The three thread procedures
 * share RunEraseJob, which checks the disc, calls the job's work function, stores its result in
 * the request and lets Finish deal with the progress window. The work functions get the device,
 * open a progress sink and hand that sink's events to the engine call. gfnBlankDiscNow and
 * gfnRunFormatRequest read the disc flags first to decide whether or how to proceed;
 * gfnEraseRewritableDisc selects a write speed instead.
 */
#include "EraseWorkers.h"

#include "DeviceHelpers.h"
#include "DiscReadyChecks.h"
#include "PowerGuard.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "SpeedProbe.h"

#include <engine/EngineInterfaces.h>

namespace {

const int kStatusFormatting = 5937;
// A disc the format command takes: one holding data, or a DVD+RW or DVD-RW
// (blank ones included).
const DWORD kFormattableDisc = 0x80 | 0x10 | 0x8 | 0x200 | 0x400;

// Releases what it holds when it goes.
template <class I>
struct Held {
    // Starts null so its address can serve as an out-parameter, and an interface that was not
    // obtained is not released.
    I* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
};

// The recorder's device, free of other programs (its lock taken and given
// back at once), and its disc flags; 0x80041454 when no flags can be read.
HRESULT ReadDisc(int drive, Held<IEngineDevice>* device, DWORD* flags) {
    *flags = 0;
    Held<IUnknown> unknown;
    HRESULT hr = gfnGetDeviceInterface(drive, &unknown.p);
    // A success without an interface counts as a failure, so the steps below can use the pointer.
    if (SUCCEEDED(hr) && !unknown.p) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = gfnTestDeviceLock(unknown.p);
    if (SUCCEEDED(hr)) hr = unknown.p->QueryInterface(IID_IEngineDevice, (void**)&device->p);
    if (SUCCEEDED(hr)) {
        hr = device->p->GetDiscFlags(flags, nullptr);
        // Zero flags override even a successful GetDiscFlags; device->p may still be set then,
        // which is why callers test the flags as well as the pointer.
        if (*flags == 0) hr = ENGINE_E_BUSY;
    }
    return hr;
}

// The rewrite erase sends its result before hiding the window (sendFirst), the blank and format
// jobs after.
void Finish(int type, CProgressSink& scope, HRESULT result, BOOL sendFirst) {
    if (type == 3) return;
    if (sendFirst) {
        scope.SendResult(result);
        scope.HideProgressWindow();
    } else {
        scope.HideProgressWindow();
        scope.SendResult(result);
    }
}

// The frame of the three erase jobs: the disc is checked first (the check
// tells the user why it is not ready), the outcome goes into the request
// on every path and, unless the job is nested, to the progress window.
template <class Request>
UINT RunEraseJob(Request* request, DWORD accepted, BOOL prompt, BOOL cancellable, HRESULT notReady, BOOL sendFirst,
                 HRESULT (*work)(Request*)) {
    CPowerGuard guard(0xFFFF);
    if (!request) return 1;
    // S_FALSE from CoInitialize is also a success and needs its own CoUninitialize; a failed call
    // must not be balanced.
    const HRESULT init = CoInitialize(nullptr);
    {
        // The inner block destroys the sink before COM is uninitialised.
        CProgressSink scope(nullptr, 1, cancellable);
        HRESULT result = notReady;
        if (gfnCheckDiscReady(request->nDrive, accepted, prompt, nullptr, 0xFFFFFFFF)) result = work(request);
        request->hrResult = result;
        Finish(request->nType, scope, result, sendFirst);
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

HRESULT RewriteErase(REWRITE_ERASE_REQUEST* request) {
    return gfnEraseRewritableDisc(request->nDrive, request->bOption2, request->bQuick);
}

}  // namespace

HRESULT gfnBlankDiscNow(ERASE_REQUEST* request) {
    if (!request) return E_POINTER;
    if (request->nDrive <= 0) return request->hrResult = E_FAIL;
    Held<IEngineDevice> device;
    DWORD flags = 0;
    request->hrResult = ReadDisc(request->nDrive, &device, &flags);
    CProgressSink scope(nullptr, 100, TRUE);
    // hrResult already holds the reason from ReadDisc, so it is returned as it is.
    if (!device.p || flags == 0) return request->hrResult;
    if (flags & kRewritableDiscFlags) {
        request->hrResult = device.p->Erase((int)request->dwMode, scope.GetProgressEvents2());
    } else if (SUCCEEDED(request->hrResult)) {
        // A disc that cannot be blanked was not blanked.
        request->hrResult = ENGINE_E_NOT_ERASABLE;
    }
    return request->hrResult;
}

UINT gfnBlankDiscThreadProc(LPVOID param) {
    ERASE_REQUEST* request = static_cast<ERASE_REQUEST*>(param);
    // Clears bit 0x2 for the threaded job, so dwMode 0x3 arrives as 0x1; direct calls of
    // gfnBlankDiscNow keep the bit.
    if (request) request->dwMode &= ~0x2u;
    return RunEraseJob(request, kRewritableDiscFlags, TRUE, TRUE, 1, FALSE, &gfnBlankDiscNow);
}

HRESULT gfnEraseOrFormatDisc(int drive, DWORD kindBits, DWORD options, BOOL finish, BOOL secondStep) {
    int kind = 1;
    // Only bits 16 to 19 choose the kind: 0x20000 gives 3, and values not listed, such as 0 or
    // 0x40000, give 1, the plain erase.
    switch (kindBits & 0xF0000) {
    case 0x10000: kind = 2; break;
    case 0x20000: kind = 3; break;
    case 0x30000: kind = 4; break;
    default: break;
    }
    if (kind == 1) {
        options = 0;
        secondStep = FALSE;
    }
    CProgressSink outer(nullptr, kind == 1 ? 1 : secondStep ? 2 : 1, TRUE);
    Held<IUnknown> unknown;
    HRESULT hr = gfnGetDeviceInterface(drive, &unknown.p);
    if (SUCCEEDED(hr) && !unknown.p) hr = E_FAIL;
    if (FAILED(hr)) return hr;
    if (kind == 1) {
        Held<IEngineDevice> device;
        hr = unknown.p->QueryInterface(IID_IEngineDevice, (void**)&device.p);
        if (FAILED(hr)) return hr;
        CProgressSink inner(nullptr, 100, TRUE);
        return device.p->Erase(0, inner.GetProgressEvents2());
    }
    Held<IEngineDvdFormatter> formatter;
    hr = CoCreateInstance(CLSID_EngineDvdFormatter, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDvdFormatter,
                          (void**)&formatter.p);
    if (FAILED(hr)) return hr;
    if (!formatter.p) return E_NOINTERFACE;
    {
        CProgressSink scope(nullptr, 100, TRUE);
        scope.OnStatus(kStatusFormatting);
        Held<IEngineFormatterDevice> binding;
        if (FAILED(formatter.p->QueryInterface(IID_IEngineFormatterDevice, (void**)&binding.p)) || !binding.p)
            return E_NOINTERFACE;
        // The formatter is bound to the recorder before Format runs on it.
        hr = binding.p->SetDevice(unknown.p);
        if (FAILED(hr)) return hr;
        // The kind fills the low bits: kind 3 with option 0x40000000 is sent as 0x40000003.
        hr = formatter.p->Format((DWORD)kind | options, scope.GetProgressEvents2());
        if (FAILED(hr)) return hr;
        BOOL cancel = FALSE;
        scope.OnProgress(100, &cancel);
    }
    outer.Step(-1);
    if (secondStep || finish) {
        CProgressSink scope(nullptr, 100, TRUE);
        hr = formatter.p->Finish(0, scope.GetProgressEvents2());
        if (FAILED(hr)) return hr;
        BOOL cancel = FALSE;
        scope.OnProgress(100, &cancel);
    }
    return hr;
}

HRESULT gfnRunFormatRequest(FORMAT_REQUEST* request) {
    if (!request) return E_POINTER;
    if (request->nDrive <= 0) return request->hrResult = E_FAIL;
    Held<IEngineDevice> device;
    DWORD flags = 0;
    request->hrResult = ReadDisc(request->nDrive, &device, &flags);
    if (!device.p || flags == 0) return request->hrResult;
    DWORD options = request->dwOptions;
    // Flags 0x8200 with options 0 give 0xC0000000; with 0x1000000 already in the options only
    // 0x40000000 is added, giving 0x41000000.
    if ((flags & 0x8000) && !(flags & 0x10) && !(options & 0x1000000)) options |= 0x80000000;
    if (flags & 0x200) options |= 0x40000000;
    request->hrResult = gfnEraseOrFormatDisc(request->nDrive, request->dwKind, options, request->bFinishStep, TRUE);
    return request->hrResult;
}

UINT gfnFormatDiscThreadProc(LPVOID param) {
    return RunEraseJob(static_cast<FORMAT_REQUEST*>(param), kFormattableDisc, TRUE, TRUE, 1, FALSE,
                       &gfnRunFormatRequest);
}

HRESULT gfnEraseRewritableDisc(int drive, BOOL option2, BOOL quick) {
    if (drive == 0) return E_INVALIDARG;
    Held<IUnknown> unknown;
    HRESULT hr = gfnGetDeviceInterface(drive, &unknown.p);
    if (SUCCEEDED(hr) && !unknown.p) hr = E_FAIL;
    if (FAILED(hr)) return hr;
    Held<IEngineRewritableErase> erase;
    if (FAILED(unknown.p->QueryInterface(IID_IEngineRewritableErase, (void**)&erase.p)) || !erase.p)
        return E_NOINTERFACE;
    DWORD flags = 0;
    if (option2) flags |= 0x2;
    if (!quick) flags |= ENGINE_REWRITE_ERASE_FULL;
    CProgressSink scope(nullptr, 100, FALSE);
    CBurnProgressDlg* window = gfnGetProgressWindow();
    // Without a window EraseDisc gets a null speed target, otherwise the address of the window's
    // m_nSpeed.
    int* speedTarget = window ? const_cast<int*>(&window->m_nSpeed) : nullptr;
    DWORD kbps = 0, perX = 1;
    const BOOL found = gfnGetMaxWriteSpeed(unknown.p, &kbps, &perX);
    // perX is the divisor, so zero is skipped. For example, kbps 1800 with perX 150 stores 12, or
    // 108 when the sink's m_bDVD is set.
    if (window && perX) window->m_nSpeed = (int)((double)kbps / perX * (scope.m_bDVD ? 9 : 1));
    // Choosing a speed is optional: a device without IEngineSpeed, or a failed selection, does not
    // stop the erase.
    Held<IEngineSpeed> speed;
    if (SUCCEEDED(unknown.p->QueryInterface(IID_IEngineSpeed, (void**)&speed.p)) && speed.p) {
        if (found)
            speed.p->SelectSpeed((int)kbps);
        else
            speed.p->SelectMaxSpeed(-1);
    }
    return erase.p->EraseDisc(flags, 0, scope.GetProgressEvents2(), speedTarget);
}

UINT gfnRewriteEraseThreadProc(LPVOID param) {
    // Not ready: 0, and the caller's own check of the disc speaks.
    return RunEraseJob(static_cast<REWRITE_ERASE_REQUEST*>(param), DISC_ACCEPT_WRITABLE_OR_APPENDABLE, FALSE, FALSE, 0,
                       TRUE, &RewriteErase);
}
