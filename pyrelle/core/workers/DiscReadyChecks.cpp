/*
 * Decides whether a recorder and its disc suit an operation, and lets the user put things right.
 * The two disc checks are loops: read the disc flags, ask through gfnAskForDisc if they do not
 * fit, and read again, until the disc passes or the user cancels; without prompt the first misfit
 * ends them. gfnCheckWritableDisc can also hand a rewritable disc to gfnBlankDisc. Device objects
 * come from gfnGetRecorderDevice, which g_hooks can redirect, and each caller releases what it
 * gets. The temporary folder and the job flag stand apart from this.
 */
#include "DiscReadyChecks.h"

#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "ResultMessages.h"
#include "WorkerAppState.h"
#include "afx/Afx.h"
#include "engine/EngineInterfaces.h"
#include "kvs/TxDevMgr.h"
#include "data_ids.h"
#include "progress_ids.h"

namespace {
DISC_READY_HOOKS g_hooks = {};
}  // namespace

HRESULT gfnGetRecorderDevice(int drive, IUnknown** device) {
    *device = nullptr;
    const HRESULT hr = g_hooks.GetDeviceInterface ? g_hooks.GetDeviceInterface(drive, device)
                                                  : gfnGetDeviceInterface(drive, device);
    // Success without an object becomes a failure, so callers may use the pointer after testing
    // the result alone.
    if (SUCCEEDED(hr) && !*device) return E_FAIL;
    return hr;
}

BOOL gfnIsRecorderBusy(int drive) { return g_hooks.IsDeviceBusy ? g_hooks.IsDeviceBusy(drive) : kvsIsDeviceBusy(drive); }

namespace {
const int kSpinUpWaitSeconds = 10;

HRESULT QueryDiscState(int drive, DWORD* flags) {
    *flags = 0;
    // A hook's answer is final: the wait for spin-up below applies to the real device only.
    if (g_hooks.QueryDiscState) return g_hooks.QueryDiscState(drive, flags);
    IUnknown* device = nullptr;
    HRESULT hr = gfnGetRecorderDevice(drive, &device);
    if (FAILED(hr)) return hr;
    // The device list's query maps the engine's raw word to the disc flags.
    hr = theDeviceList.QueryDiscState(device, flags, nullptr, nullptr, nullptr, FALSE, nullptr);
    // A disc just loaded spins up for a moment: it is waited for, not
    // reported as missing or failed.
    if (hr == ENGINE_E_NOT_READY && kvsWaitForReady(drive, kSpinUpWaitSeconds, FALSE))
        hr = theDeviceList.QueryDiscState(device, flags, nullptr, nullptr, nullptr, FALSE, nullptr);
    device->Release();
    return hr;
}

DWORD CachedDiscState(int drive) {
    if (g_hooks.GetCachedDiscState) return g_hooks.GetCachedDiscState(drive);
    DWORD flags = 0;
    return SUCCEEDED(theDeviceList.GetCachedDiscState(drive, &flags, nullptr, nullptr)) ? flags : 0;
}

void ShowFailure(HRESULT hr) {
    // Busy has its own text and is tested first. Other engine results use their low word as the
    // string id when such a text exists; the rest get a composed text.
    if (hr == ENGINE_E_BUSY) {
        AfxMessageBox(IDS_RECORDER_BUSY, MB_OK | MB_ICONEXCLAMATION);
    } else if (gfnIsEngineResult(hr) && gfnHasMessageText(LOWORD(hr))) {
        AfxMessageBox(LOWORD(hr), MB_OK | MB_ICONEXCLAMATION);
    } else {
        AfxMessageBox(gfnResultMessageText(hr), MB_OK | MB_ICONEXCLAMATION);
    }
}


// The device's capability word, 0 when it cannot be read.
DWORD Capabilities(IUnknown* unknown) {
    IEngineDevice* device = nullptr;
    DWORD caps = 0;
    if (SUCCEEDED(unknown->QueryInterface(IID_IEngineDevice, (void**)&device)) && device) {
        device->GetCapabilities(&caps);
        device->Release();
    }
    return caps;
}
}  // namespace

void gfnSetDiscReadyHooks(const DISC_READY_HOOKS* hooks) { g_hooks = hooks ? *hooks : DISC_READY_HOOKS{}; }

int gfnGetWorkTempPath(int size, char* buffer) {
    if (!buffer || size <= 1) return 0;
    buffer[0] = 0;
    gfnAppWorkingFolder(buffer, size);
    const BOOL usable = buffer[0] && [&] {
        // The folder is used only when a file can be made in it.
        char probe[MAX_PATH];
        // With 0 as its number, GetTempFileNameA creates the file, which proves the folder can be
        // written to; the probe is then deleted.
        if (!GetTempFileNameA(buffer, "pyw", 0, probe)) return FALSE;
        DeleteFileA(probe);
        return TRUE;
    }();
    if (!usable) {
        buffer[0] = 0;
        DWORD n = GetTempPathA((DWORD)size, buffer);
        // When the buffer is too small, GetTempPathA returns the size it needs, which is at least
        // size; that counts as no folder.
        if (n == 0 || n >= (DWORD)size) buffer[0] = 0;
    }
    int length = lstrlenA(buffer);
    if (length > size - 1) length = size - 1;
    // No folder at all: a lone backslash would name the root of the current
    // drive.
    if (length == 0) return 0;
    if (buffer[length - 1] != '\\') {
        if (length < size - 1) {
            buffer[length] = '\\';
            buffer[length + 1] = 0;
        } else {
            buffer[length - 1] = '\\';
        }
    }
    return length;
}

// S_FALSE and other success codes clear the flag as errors do, and an open launcher keeps it clear
// even after S_OK.
void gfnSetJobResult(HRESULT hr) { gfnAppSetJobDone(hr == S_OK && !gfnAppLauncherOpen()); }

double gfnBlocksToUnits(unsigned count, int blockSize, int unit, int power) {
    double divisor = 1.0;
    // 333000 blocks of 2048 bytes with unit 1024 and power 2 are divided by 1048576, giving about
    // 650.4. Power 0 leaves bytes.
    for (int i = 0; i < power; ++i) divisor *= unit;
    return (double)count * blockSize / divisor;
}

BOOL gfnHasFreeBlocks(IUnknown* device) {
    IEngineDiscRoom* room = nullptr;
    if (!device || FAILED(device->QueryInterface(IID_IEngineDiscRoom, (void**)&room)) || !room) return FALSE;
    DWORD flags = 0, a = 0, third = 0, b = 0;
    const HRESULT hr = room->GetRoom(&flags, &a, &third, &b);
    room->Release();
    // The test a < b comes before the unsigned subtraction, which would otherwise wrap to a huge
    // number. With a at 1000, b must be at least 1257.
    return SUCCEEDED(hr) && (flags & 0xc000) && (flags & 0x10) && a < b && b - a > 256;
}

BOOL gfnIsDeviceAvailable(int drive) {
    IUnknown* device = nullptr;
    if (FAILED(gfnGetRecorderDevice(drive, &device))) return FALSE;
    // A device without the lock interface counts as available. The lock is only tried and given
    // back, so the answer holds for this moment and reserves nothing.
    BOOL available = TRUE;
    IEngineDeviceLock* lock = nullptr;
    if (SUCCEEDED(device->QueryInterface(IID_IEngineDeviceLock, (void**)&lock)) && lock) {
        available = SUCCEEDED(lock->Lock());
        if (available) lock->Unlock();
        lock->Release();
    }
    device->Release();
    return available;
}

BOOL gfnLoadEjectDisc(int drive, BOOL eject) {
    IUnknown* device = nullptr;
    if (FAILED(gfnGetRecorderDevice(drive, &device))) return FALSE;
    IEngineDeviceControl* control = nullptr;
    device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    // control holds its own reference, so the device can go now.
    device->Release();
    // Without drive control the tray did not move: not a success.
    if (!control) return FALSE;
    HRESULT hr = E_FAIL;
    if (!control->IsBusy()) {
        hr = control->Lock();
        if (SUCCEEDED(hr)) {
            // The lock is given back even if the tray did not move, and the tray's failure then
            // takes precedence over the result of the unlock.
            const HRESULT tray = control->SetTray(eject ? 1 : 0);
            control->SetTimeout(30);
            hr = control->Unlock();
            if (FAILED(tray)) hr = tray;
        }
    }
    control->Release();
    return SUCCEEDED(hr);
}

int gfnGetTrayState(int drive) {
    IUnknown* device = nullptr;
    if (FAILED(gfnGetRecorderDevice(drive, &device))) return RECORDER_HOLDS_DISC;
    IEngineDeviceControl* control = nullptr;
    if (FAILED(device->QueryInterface(IID_IEngineDeviceControl, (void**)&control))) control = nullptr;
    device->Release();
    // Without drive control the state is unknown, and unknown is reported as holding a disc, so
    // nobody is told of an open tray.
    if (!control) return RECORDER_HOLDS_DISC;
    int state = RECORDER_HOLDS_DISC;
    // "Medium not present" (2/3A), with the tray open (qualifier 2) or not.
    if (!control->TestUnitReady() && control->GetSenseKey() == 2 && control->GetAsc() == 0x3A)
        state = control->GetAscq() == 2 ? RECORDER_TRAY_OPEN : RECORDER_EMPTY;
    control->Release();
    return state;
}

BOOL gfnAskForDisc(int drive, BOOL prompt, UINT id, const char* kind) {
    if (!prompt) return FALSE;
    const BOOL open = gfnGetTrayState(drive) == RECORDER_TRAY_OPEN;
    int answer;
    // The plain message can go by its id; a disc kind or the note on the open tray needs the text
    // put together first.
    if (!open && !kind) {
        answer = AfxMessageBox(id, MB_OKCANCEL);
    } else {
        CString text;
        if (kind)
            text.Format(id, kind);
        else
            text.LoadString(id);
        if (open) {
            CString tray;
            tray.LoadString(IDS_TRAY_OPEN);
            text += "\n" + tray;
        }
        answer = AfxMessageBox(text, MB_OKCANCEL);
    }
    if (answer != IDOK) return FALSE;
    // The user may have opened the tray to change the disc meanwhile.
    if (gfnGetTrayState(drive) == RECORDER_TRAY_OPEN) gfnLoadEjectDisc(drive, FALSE);
    return TRUE;
}

BOOL gfnAskNextDisc(int drive) {
    // Ejecting comes first, so that the question below already finds the tray open and says so.
    if (gfnAppAutoEject()) gfnLoadEjectDisc(drive, TRUE);
    if (!gfnAskForDisc(drive, TRUE, IDS_NEXT_DISC)) return FALSE;
    ::Sleep(300);
    return TRUE;
}

BOOL gfnCheckDiscReady(int drive, DWORD accepted, BOOL prompt, int* retries, DWORD allowed) {
    if (retries) *retries = 0;
    // With no drive or nothing demanded there is nothing to check, and the answer is yes.
    if (drive == 0 || accepted == 0) return TRUE;
    // Asking for 0x80 also admits 0x10: a mask of 0x81 becomes 0x91.
    if (accepted & 0x80) accepted |= 0x10;
    IUnknown* device = nullptr;
    const HRESULT found = gfnGetRecorderDevice(drive, &device);
    if (FAILED(found)) {
        // A recorder that is gone is no silent "not ready".
        if (prompt) ShowFailure(found);
        return FALSE;
    }
    const DWORD caps = Capabilities(device);

    BOOL ready = FALSE;
    for (;;) {
        DWORD flags = 0;
        HRESULT hr = QueryDiscState(drive, &flags);
        // For a busy recorder the last known flags stand in. If there are none, the busy result
        // stays and ends the check.
        if (hr == ENGINE_E_BUSY && (flags = CachedDiscState(drive)) != 0) hr = S_OK;
        if (FAILED(hr)) {
            if (prompt) ShowFailure(hr);
            break;
        }
        if (flags == 0) {
            if (!gfnAskForDisc(drive, prompt, accepted == DISC_ACCEPT_WRITABLE_OR_APPENDABLE ? IDS_INSERT_WRITABLE : IDS_INSERT_DISC))
                break;
            if (retries) ++*retries;
            continue;
        }
        // Such a disc loses the bits 0x16b3 before the tests below: 0xc0011 becomes 0xc0000. Of
        // the mask 5161 (0x1429) only 0x8 can then still match.
        if (flags & 0xc0000) flags &= ~0x16b3u;
        if (accepted == DISC_ACCEPT_WRITABLE_OR_APPENDABLE && (flags & 0x10) && gfnHasFreeBlocks(device) &&
            !(caps & 0x40000)) {
            if (!gfnAskForDisc(drive, prompt, IDS_DISC_NO_ROOM)) break;
            if (retries) ++*retries;
            continue;
        }
        // Each mask needs a bit in common with the flags, though not the same one: flags 0x21 pass
        // with allowed 0x20 and accepted 0x1.
        if (!(flags & allowed) || !(flags & accepted)) {
            if (!gfnAskForDisc(drive, prompt, IDS_WRONG_DISC)) break;
            if (retries) ++*retries;
            continue;
        }
        ready = TRUE;
        break;
    }
    device->Release();
    return ready;
}

BOOL gfnCheckWritableDisc(int drive, BOOL prompt, BOOL eraseOnWorker) {
    if (drive <= 0) return TRUE;
    // Tested before the loop, so a recorder in use is reported without asking for a disc.
    if (!gfnIsDeviceAvailable(drive)) {
        if (prompt) AfxMessageBox(IDS_RECORDER_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (;;) {
        DWORD flags = 0;
        const HRESULT hr = QueryDiscState(drive, &flags);
        if (FAILED(hr) || flags == 0) {
            // Another disc would not help a busy recorder, so this ends the check; other failures
            // are treated like an empty drive and ask for a disc.
            if (hr == ENGINE_E_BUSY) {
                if (prompt) AfxMessageBox(IDS_RECORDER_BUSY, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            if (gfnAskForDisc(drive, prompt, IDS_INSERT_DISC)) continue;
            return FALSE;
        }
        const BOOL cdProject = gfnAppDiscKind() == 0;
        // Comes before the writable test, so in a CD project a disc without these bits is turned
        // down even when 0x1 is set.
        if (cdProject && !(flags & 0xc000)) {
            if (gfnAskForDisc(drive, prompt, IDS_INSERT_KIND, "CD-R/RW")) continue;
            return FALSE;
        }
        // 0x1 wins over 0x2: a disc with both is accepted without an erase.
        if (flags & 0x1) return TRUE;
        if (flags & 0x2) {
            // A rewritable disc holding data is erased only when the user
            // agrees, and the job goes on only when the erase worked.
            if (!prompt || AfxMessageBox(IDS_ERASE_REWRITABLE, MB_OKCANCEL) != IDOK) return FALSE;
            // The erase result is the final answer; the disc is not examined again.
            return gfnBlankDisc(drive, 0, eraseOnWorker);
        }
        if (gfnAskForDisc(drive, prompt, IDS_INSERT_KIND, cdProject ? "CD-R/RW" : "DVD-R/-RW/+R/+RW")) continue;
        return FALSE;
    }
}
