/*
 * Runs tray, erase, mount and wait operations on a recorder chosen by letter. Each one looks the
 * device up afresh through the device manager and releases what it obtained before returning, so
 * nothing is kept between calls. Eject first probes with BusyTest and then finds the device again.
 * WaitForReady polls UnitState and, when that does not settle the matter, MechanismState. Between
 * polls it dispatches the caller's messages, so the caller's window procedures can run inside it.
 */
#include "DriveControl.h"

#include "CommandBuffer.h"

#include <string.h>
#include <time.h>

#include "DeviceManager.h"

namespace {

// Unit states of the wait.
const int kUnitReady = 0;
const int kUnitNoMedium = 7;
const int kUnitNotReady = 8;
// Mechanism states of the wait.
const int kMechReady = 0;
// 4 and 5 lie outside the 0 to 3 that the two changer bits in MechanismState can give.
const int kMechDoorOpen = 4;
const int kMechUnknown = 5;

// Pause between two polls of the wait; ended early by any input for the
// caller's windows.
const DWORD kPollPauseMs = 100;

HRESULT QueryControl(IUnknown* device, IEngineDeviceControl** control) {
    *control = nullptr;
    HRESULT hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)control);
    if (FAILED(hr)) *control = nullptr;
    return hr;
}

int UnitState(IEngineDeviceControl* control) {
    int state = kUnitNotReady;
    if (SUCCEEDED(control->Lock())) {
        if (control->TestUnitReady() == 1) {
            state = kUnitReady;
        } else {
            int senseKey = control->GetSenseKey();
            int asc = control->GetAsc();
            control->GetAscq();
            // NOT READY / MEDIUM NOT PRESENT
            if (senseKey == 2 && asc == 0x3A) state = kUnitNoMedium;
        }
    }
    control->Unlock();
    return state;
}

int MechanismState(IEngineDeviceControl* control) {
    int state = kMechUnknown;
    if (SUCCEEDED(control->Lock())) {
        // MECHANISM STATUS with an allocation length of 128 bytes.
        BYTE* buffer = CommandBufferFor(control, 128);
        // Bytes 8 and 9 hold 0x0080 = 128, which has to match the buffer size asked for above and
        // passed below.
        BYTE cdb[12] = {0xBD, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0};
        if (buffer && control->ExecuteCommand(8, buffer, 128, 12, cdb) == 1) {
            // A first byte of 0x40 gives changer state 2. The door bit outranks this value, and a
            // 0 here does not prove that the disc is usable, so the unit is tested again.
            int changer = (buffer[0] >> 5) & 0x3;
            if (buffer[1] & 0x10)
                state = kMechDoorOpen;
            else if (changer != 0)
                state = changer;
            else
                state = control->TestUnitReady() == 1 ? kMechReady : kMechUnknown;
        }
    }
    control->Unlock();
    return state;
}

}  // namespace

HRESULT CDriveControl::FindDevice(int letter, IUnknown** device) const {
    *device = nullptr;
    HRESULT hr = m_manager.GetDeviceInterface(letter, device);
    if (SUCCEEDED(hr) && !*device) hr = E_FAIL;
    return hr;
}

// Takes the lock and gives it back at once, so the answer holds only for that moment. A device
// without a lock interface is reported as busy.
HRESULT CDriveControl::BusyTest(int letter) const {
    IUnknown* device = nullptr;
    HRESULT hr = FindDevice(letter, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceLock* lock = nullptr;
    if (FAILED(device->QueryInterface(IID_IEngineDeviceLock, (void**)&lock)) || !lock) {
        device->Release();
        return KVS_E_DEVICE_BUSY;
    }
    hr = lock->Lock();
    if (SUCCEEDED(hr)) lock->Unlock();
    lock->Release();
    device->Release();
    return hr;
}

HRESULT CDriveControl::Eject(int letter, int mode) const {
    if (BusyTest(letter) != S_OK) return E_FAIL;
    IUnknown* device = nullptr;
    HRESULT hr = FindDevice(letter, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceControl* control = nullptr;
    hr = QueryControl(device, &control);
    // The control interface holds its own COM reference, so the device can be released already.
    device->Release();
    if (FAILED(hr)) return hr;
    if (!control) return E_FAIL;

    // A tray that did not move is reported with the drive's reason, not as
    // success: no command when the lock fails, or a refused tray command.
    HRESULT lockResult = control->Lock();
    hr = lockResult;
    if (SUCCEEDED(lockResult)) {
        control->SetMediumRemoval(0);
        // Times the tray command for mode 2: after 120 ms the tray is closed again, after 1800 ms
        // it stays open. The unsigned difference stays right when the tick count wraps: 0xFFFFFF00
        // to 0x64 gives 356 ms.
        DWORD before = GetTickCount();
        HRESULT tray = control->SetTray(mode == 0 ? 0 : 1);
        DWORD after = GetTickCount();
        // Automatic mode: a tray that opened at once was open already, so
        // close it again.
        if (mode == 2 && after - before < 500) control->SetTray(0);
        if (lockResult == S_OK) control->Unlock();
        // The first tray command decides the result, not the closing one of mode 2; its success
        // codes all become S_OK.
        hr = FAILED(tray) ? tray : S_OK;
    }
    control->Release();
    return hr;
}

HRESULT CDriveControl::Erase(int letter, int arg1, int arg2) const {
    if ((letter & 0xFF) == 0) return E_INVALIDARG;
    IUnknown* device = nullptr;
    HRESULT hr = FindDevice(letter, &device);
    if (FAILED(hr)) return hr;
    hr = static_cast<IEngineDevice*>(device)->Erase(arg1, (IUnknown*)(INT_PTR)arg2);
    device->Release();
    return hr;
}

HRESULT CDriveControl::MountUDF(int letter, BOOL flag) const {
    IUnknown* device = nullptr;
    HRESULT hr = FindDevice(letter, &device);
    if (FAILED(hr)) return hr;
    IEngineUdfMount* mount = nullptr;
    if (FAILED(device->QueryInterface(IID_IEngineUdfMount, (void**)&mount)) || !mount) {
        device->Release();
        return E_FAIL;
    }
    // Only the low byte of `flag` counts: 1 mounts, 0 and 0x100 unmount.
    hr = (flag & 0xFF) ? mount->Mount() : mount->Unmount();
    mount->Release();
    device->Release();
    return hr;
}

// 0 seconds returns FALSE without a poll. Otherwise a drive that is found and not busy is polled
// at least once, as the deadline is checked after polling. With `strict` set, a missing medium or
// an open door does not end the wait, so a disc can still be inserted until the deadline.
BOOL CDriveControl::WaitForReady(int letter, int seconds, BOOL strict) const {
    if (seconds == 0) return FALSE;
    IUnknown* device = nullptr;
    if (m_manager.GetDeviceInterface(letter, &device) != S_OK || !device) {
        if (device) device->Release();
        return FALSE;
    }
    IEngineDeviceControl* control = nullptr;
    HRESULT hr = QueryControl(device, &control);
    device->Release();
    if (hr != S_OK || !control) {
        if (control) control->Release();
        return FALSE;
    }
    if (control->IsBusy()) {
        control->Release();
        return FALSE;
    }

    time_t deadline = time(nullptr) + seconds;
    BOOL result = FALSE;
    for (;;) {
        int unit = UnitState(control);
        if (!strict && unit == kUnitNoMedium) break;
        if (unit == kUnitReady) {
            result = TRUE;
            break;
        }
        int mech = MechanismState(control);
        if (!strict && (mech == kMechDoorOpen || mech == 2)) break;
        if (mech == kMechReady) {
            result = TRUE;
            break;
        }
        // Keep the caller's windows alive while waiting.  A quit request
        // ends the wait and goes back into the queue for the caller's own
        // message loop.
        MSG msg;
        bool quit = false;
        // The queue is emptied because MsgWaitForMultipleObjects below wakes for new input only
        // and would sleep over messages already seen but left in place.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);
                quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (quit) break;
        if (time(nullptr) >= deadline) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollPauseMs, QS_ALLINPUT);
    }
    control->Release();
    return result;
}
