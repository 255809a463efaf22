/*
 * Switches the UDF reader driver for one drive and reports its state. Each public method opens its
 * own Devices, works through them and closes them before returning, so no handle outlives a call.
 * Open decides between the 9x and NT routes, and Query, Send and Status follow that choice when
 * they pick the control code and build the input. System access goes through CUdfSystem, including
 * the waits and tray moves.
 */
#include "UdfDriverControl.h"

#include <string.h>

#include "UdfDriverProtocol.h"
#include "UdfSystem.h"

using namespace udf;

// Starts from a fresh Devices, so the caller must close the old handles before reusing one. A
// letter that is refused leaves both handles invalid, which callers detect with Valid.
void CUdfDriverControl::Open(int letter, Devices& d) {
    d = Devices();
    d.is9x = m_system.Is9xFamily();
    d.letter = letter;
    char ch = (char)(letter & 0xFF);
    if (d.is9x) {
        // The 9x driver numbers drives from "A"; only upper-case letters name one.
        if (letter < 'A' || letter > 'Z') return;
        // These names carry no drive, so every 9x request must bring the drive number in its
        // input.
        d.helper = m_system.OpenDevice(kHelperDevice9x, 0, 0, 0, 0);
        d.driver = m_system.OpenDevice(kDriverDevice9x, 0, 0, 0, 0);
    } else {
        // The letter becomes part of a device path: only a drive letter may.
        bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
        if (!isLetter) return;
        char path[] = "\\\\.\\X:";
        // Index 4 is the X placeholder, after two backslashes, a dot and a backslash.
        path[4] = ch;
        d.driver = m_system.OpenDevice(path, GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL);
    }
}

void CUdfDriverControl::Close(Devices& d) {
    if (Valid(d.helper)) m_system.CloseDevice(d.helper);
    if (Valid(d.driver)) m_system.CloseDevice(d.driver);
    d.helper = d.driver = INVALID_HANDLE_VALUE;
}

// Returns 0 on failure, the same value as a state word with no bits set, so callers test the
// driver handle first where it matters.
DWORD CUdfDriverControl::Query(const Devices& d) {
    DWORD state = 0, returned = 0;
    if (!Valid(d.driver)) return 0;
    if (d.is9x) {
        if (d.letter < 'A') return 0;
        // Drives count from zero: 'E' gives 4.
        DWORD drive = DriveNumber(d);
        if (!m_system.Control(d.driver, kQuery9x, &drive, sizeof(drive), &state, sizeof(state),
                              &returned))
            return 0;
    } else {
        // A local copy is needed because Control takes a non-const input pointer and the table is
        // const.
        GUID id = kOperationIds[OpQuery];
        if (!m_system.Control(d.driver, kQueryNT, &id, sizeof(id), &state, sizeof(state),
                              &returned))
            return 0;
    }
    return state;
}

HRESULT CUdfDriverControl::Send(const Devices& d, HANDLE target, DWORD code9x, DWORD codeNT,
                                int op, const DWORD* extra) {
    if (!Valid(target)) return E_FAIL;
    // Room for the largest input: a 16-byte identifier plus 4 extra bytes on NT. A 9x input takes
    // at most 8.
    BYTE in[20];
    DWORD size = 0, returned = 0;
    if (d.is9x) {
        if (d.letter < 'A') return E_FAIL;
        DWORD drive = DriveNumber(d);
        memcpy(in, &drive, 4);
        size = 4;
    } else {
        memcpy(in, &kOperationIds[op], 16);
        size = 16;
    }
    if (extra) {
        memcpy(in + size, extra, 4);
        size += 4;
    }
    // The byte count is passed although there is no output, since DeviceIoControl requires it for
    // a call without an OVERLAPPED structure.
    BOOL ok = m_system.Control(target, d.is9x ? code9x : codeNT, in, size, nullptr, 0, &returned);
    return ok ? S_OK : E_FAIL;
}

HRESULT CUdfDriverControl::SetState(const Devices& d, DWORD state) {
    return Send(d, d.driver, kSet9x, kSetNT, OpSet, &state);
}

HRESULT CUdfDriverControl::Commit(const Devices& d) {
    return Send(d, d.driver, kCommit9x, kCommitNT, OpCommit, nullptr);
}

HRESULT CUdfDriverControl::EnableStep(const Devices& d, int step) {
    // On the 9x family the enable steps go to the helper device.
    HANDLE target = d.is9x ? d.helper : d.driver;
    // On NT both steps share one control code and only the operation identifier tells them apart;
    // on 9x the codes differ.
    if (step == 1) return Send(d, target, kEnable1_9x, kEnableNT, OpEnable1, nullptr);
    return Send(d, target, kEnable2_9x, kEnableNT, OpEnable2, nullptr);
}

HRESULT CUdfDriverControl::Status(const Devices& d, BYTE (&reply)[128]) {
    memset(reply, 0, sizeof(reply));
    if (!Valid(d.driver)) return E_FAIL;
    DWORD returned = 0;
    BOOL ok;
    if (d.is9x) {
        if (d.letter < 'A') return E_FAIL;
        DWORD drive = DriveNumber(d);
        ok = m_system.Control(d.driver, kStatus9x, &drive, sizeof(drive), reply, sizeof(reply),
                              &returned);
    } else {
        ok = m_system.Control(d.driver, kStatusNT, nullptr, 0, reply, sizeof(reply), &returned);
    }
    // Success from the driver is not enough: GetStatus reads at fixed offsets, so a short reply or
    // one without the signature is refused.
    if (!ok || returned < kStatusReplySize) return E_FAIL;
    if (memcmp(reply, kStatusSignature, sizeof(kStatusSignature)) != 0) return E_FAIL;
    return S_OK;
}

// TRUE means that this call turned the reader off; a drive whose reader was already off gives
// FALSE and its tray is not moved.
BOOL CUdfDriverControl::Disable(int letter) {
    Devices d;
    Open(letter, d);
    BOOL result = FALSE;
    if (Valid(d.driver)) {
        DWORD state = Query(d);
        if (!(state & kStateReaderOff)) {
            // The bit is added to the state just read so that the others survive: 0x6 is sent as
            // 0x7. Commit runs only after the state was accepted.
            if (SUCCEEDED(SetState(d, state | kStateReaderOff)) && SUCCEEDED(Commit(d))) {
                // Open and close the tray so that Windows mounts the disc again.
                m_system.Eject(letter, 1);
                m_system.Eject(letter, 0);
                result = TRUE;
            }
        }
    }
    Close(d);
    return result;
}

// Works in two halves with separate handles: step 1, close, pause, reopen, pause, then clear the
// state and run step 2. A failure in the second half does not undo step 1.
BOOL CUdfDriverControl::Enable(int letter) {
    Devices d;
    Open(letter, d);
    if (!Valid(d.driver) || (d.is9x && !Valid(d.helper)) || FAILED(EnableStep(d, 1))) {
        Close(d);
        return FALSE;
    }
    Close(d);
    m_system.Wait(1000);
    Open(letter, d);
    if (!Valid(d.driver)) {
        Close(d);
        return FALSE;
    }
    m_system.Wait(3000);
    Query(d);
    HRESULT last = SetState(d, 0);
    // The reopened 9x helper has not been tested above; Send does that and fails on an invalid
    // target.
    if (SUCCEEDED(last)) last = EnableStep(d, 2);
    Close(d);
    return SUCCEEDED(last) ? TRUE : FALSE;
}

BOOL CUdfDriverControl::IsEnabled(int letter) {
    Devices d;
    Open(letter, d);
    BOOL result = FALSE;
    if (Valid(d.driver)) result = (Query(d) & kStateReaderOff) ? FALSE : TRUE;
    Close(d);
    return result;
}

// Returns 0 only when no valid reply was obtained, because a valid one sets at least one of the
// low three bits.
DWORD CUdfDriverControl::GetStatus(int letter) {
    Devices d;
    Open(letter, d);
    BYTE reply[128];
    DWORD flags = 0;
    if (SUCCEEDED(Status(d, reply))) {
        DWORD counterA, counterB;
        memcpy(&counterA, reply + 28, 4);
        memcpy(&counterB, reply + 68, 4);
        DWORD state = reply[64] & 0x3;
        // With low bits 2, counterA 10 and counterB 0 the result is 0x2 | 0x8 = 0xA. Low bits of 0
        // are reported as 4.
        flags = state ? state : 4;
        if (counterA >= 1 && counterA <= 49) flags |= 0x8;
        if (counterB >= 1 && counterB <= 9) flags |= 0x10;
    }
    Close(d);
    return flags;
}
