/*
 * Decides whether the disc in a recorder qualifies for the engine's scan, then runs the scan or
 * explains the refusal. The check reads the disc flags first and analyses the disc only when they
 * fit. Its flags and message id then choose the text shown when no scan runs.
 */
#include "DiscScan.h"

#include "DeviceHelpers.h"
#include "DiscReadyChecks.h"
#include "ResultMessages.h"
#include "media_ids.h"
#include "progress_ids.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

BOOL gfnCanScanDisc(int letter, DWORD* discFlags, int* messageId) {
    DWORD flags = 0;
    BOOL qualifies = FALSE;
    // An unknown letter has no index, and TXDEVMGR hands indexes to the
    // engine unchecked.
    const int index = kvsGetDeviceIndex(letter);
    HRESULT hr = index >= 0 ? kvsGetDiscInfoEx(index, &flags) : E_INVALIDARG;
    // Bit 0x10 must come with 0x400 or 0x8000: flags 0x410 go on to the analysis, 0x400 alone does
    // not.
    if (SUCCEEDED(hr) && (flags & 0x10) && (flags & (0x400 | 0x8000))) {
        IUnknown* device = nullptr;
        hr = gfnGetDeviceInterface(letter, &device);
        if (SUCCEEDED(hr) && device) {
            DWORD analysis = 0;
            hr = gfnAnalyseDeviceDisc(device, &analysis);
            qualifies = SUCCEEDED(hr) && (analysis & 0xF0000) && (analysis & ENGINE_ANALYSIS_CONTINUABLE);
            device->Release();
        }
    }
    if (discFlags) *discFlags = flags;
    // hr comes from the last step that ran, so 0x80041454 gives 0x1454, while flags that do not
    // fit leave 0 after S_OK.
    if (messageId) *messageId = (int)(hr & 0xFFFF);
    return qualifies;
}

HRESULT gfnScanDisc(int letter, CWnd* parent) {
    if (!gfnIsDeviceAvailable(letter)) {
        AfxMessageBox(IDS_RECORDER_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return ENGINE_E_BUSY;
    }
    DWORD flags = 0;
    int messageId = 0;
    if (gfnCanScanDisc(letter, &flags, &messageId)) {
        IEngineDiscScan* scan = nullptr;
        HRESULT hr = CoCreateInstance(CLSID_EngineDiscScan, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDiscScan,
                                      (void**)&scan);
        if (FAILED(hr)) return hr;
        hr = scan->Scan(parent ? parent->GetSafeHwnd() : nullptr, letter, 9);
        scan->Release();
        return hr;
    }
    // A failed step is reported before the flags are looked at, since flags also stay 0 when their
    // query failed.
    if (messageId != 0) {
        gfnShowMessage((UINT)messageId, MB_OK);
    } else if (flags == 0) {
        AfxMessageBox(IDS_NO_DISC_INFO, MB_OK);
    } else if (flags & (0x40000 | 0x80000)) {
        CString text, more;
        text.LoadString(IDS_SCAN_NOT_WRITABLE_HERE);
        more.LoadString(IDS_SCAN_NOT_POSSIBLE);
        AfxMessageBox(text + more, MB_OK);
    } else {
        AfxMessageBox(IDS_WRONG_DISC, MB_OK);
    }
    return S_FALSE;
}
