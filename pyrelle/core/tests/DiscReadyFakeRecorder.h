/*
 * Stands in for a recorder in memory, without hardware. Tests set the public members, and the
 * interface methods answer from them and count some of the calls. Disc states come from two
 * separate places: GetDiscFlags returns a fixed value, while NextState walks through a script for
 * the hooks of the readiness checks. SetSpeed chooses the current speed, which ModeSense and
 * GetPerformance then report at the byte positions their callers read.
 */
#pragma once
// A fake recorder for the speed and disc-readiness tests.

#include <windows.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "engine/EngineInterfaces.h"

namespace testfake {
// Writes the low 16 bits, high byte first, and drops the rest: 0x1234 becomes 0x12, 0x34.
inline void PutBE16(BYTE* p, DWORD v) {
    p[0] = (BYTE)(v >> 8);
    p[1] = (BYTE)v;
}
// The upper half goes first. The second call may pass v whole, since PutBE16 ignores its upper
// bits.
inline void PutBE32(BYTE* p, DWORD v) {
    PutBE16(p, v >> 16);
    PutBE16(p + 2, v);
}

// A recorder that answers the capabilities page and performance queries
// from a list of supported write speeds (highest first); the current speed
// is the highest supported one not above the last SET CD SPEED.  Its disc
// states for the readiness checks come from a script, the last answer
// repeating.
class FakeDrive : public IEngineDevice, public IEngineDeviceControl, public IEngineWriteSpeeds,
                  public IEngineDeviceLock {
public:
    // Pairs of result and disc flags, taken from the front by NextState.
    std::deque<std::pair<HRESULT, DWORD>> states;
    DWORD cached = 0;
    DWORD caps = 0;
    HRESULT trayResult = S_OK;
    HRESULT lockResult = S_OK;
    int trayCalls = 0;
    int blanks = 0;
    // Read by the tests' erase procedure. It also takes -1, for an erase that reports nothing, so
    // it is more than a yes or no.
    BOOL blankResult = TRUE;
    // Must be sorted from high to low: SetSpeed takes the first entry that fits and uses the last
    // one as the slowest.
    std::vector<DWORD> supported;
    std::vector<DWORD> descriptors;   // GET PERFORMANCE type 3 answers
    std::vector<ENGINE_WRITE_SPEED> list;
    DWORD discFlags = ENGINE_DISC_CDR | ENGINE_DISC_WRITABLE;
    // Moves the start of the capabilities page in ModeSense; a large value pushes the page out of
    // the buffer.
    WORD blockDescriptorLength = 8;
    DWORD top = 0;
    // Reported by IsBusy alone. Lock does not look at it and fails just by lockResult.
    BOOL busy = FALSE;
    // Locks minus unlocks, so balanced use brings it back to 0.
    int locks = 0;
    int setSpeedCalls = 0;
    // FALSE makes QueryInterface refuse IEngineWriteSpeeds, as a recorder without that list would.
    BOOL offerList = TRUE;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Every base has its own part of the object, so the cast has to name the interface asked
        // for; a bare this in a void pointer would call through the wrong table.
        if (iid == IID_IUnknown || iid == IID_IEngineDevice) *out = static_cast<IEngineDevice*>(this);
        else if (iid == IID_IEngineDeviceControl) *out = static_cast<IEngineDeviceControl*>(this);
        else if (iid == IID_IEngineWriteSpeeds && offerList) *out = static_cast<IEngineWriteSpeeds*>(this);
        else if (iid == IID_IEngineDeviceLock) *out = static_cast<IEngineDeviceLock*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // The counts are constants and Release deletes nothing, because the test owns the object, as a
    // fixture member for instance.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IEngineDevice
    HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags, DWORD*) override {
        *flags = discFlags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* out) override {
        *out = caps;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBurnProof(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Erase(int, IUnknown*) override { return E_NOTIMPL; }

    // IEngineDeviceControl
    int STDMETHODCALLTYPE GetSenseKey() override { return 0; }
    int STDMETHODCALLTYPE GetAsc() override { return 0; }
    int STDMETHODCALLTYPE GetAscq() override { return 0; }
    int STDMETHODCALLTYPE ModeSense(BYTE* buffer, int length, int, int pageCode) override {
        if (pageCode != 0x2A) return 0;
        std::fill(buffer, buffer + length, 0);
        // The first 8 bytes are the mode header, and its bytes 6 and 7 hold the length of the
        // block descriptor.
        PutBE16(buffer + 6, blockDescriptorLength);
        // With the default length of 8 the page starts at byte 16, so the caller's buffer needs 48
        // bytes.
        const int page = 8 + blockDescriptorLength;
        // The call still reports success, with the odd length in the header and no page, so the
        // caller has to check the length itself.
        if (page + 32 > length) return 1;  // a drive answering nonsense
        buffer[page] = 0x2A;
        PutBE16(buffer + page + 8, top);
        PutBE16(buffer + page + 14, current_);
        return 1;
    }
    int STDMETHODCALLTYPE ReadDiscInformation(BYTE*, int) override { return 0; }
    int STDMETHODCALLTYPE ReadDvdStructure(BYTE*, int, int, int, int) override { return 0; }
    int STDMETHODCALLTYPE GetConfiguration(BYTE*, int, int, int) override { return 0; }
    int STDMETHODCALLTYPE GetPerformance(BYTE* buffer, int length, int type, int, int) override {
        std::fill(buffer, buffer + length, 0);
        if (type == 3) {
            // Two descriptors give a length of 36 and put their speeds at bytes 16 and 32. The
            // caller's buffer must hold at least 4 + 16 times the number of descriptors.
            PutBE32(buffer, 4 + 16 * (DWORD)descriptors.size());
            for (size_t k = 0; k < descriptors.size(); ++k) PutBE32(buffer + 16 + 16 * k, descriptors[k]);
            return 1;
        }
        PutBE32(buffer + 4, current_);
        PutBE32(buffer + 12, current_);
        return 1;
    }
    int STDMETHODCALLTYPE SetSpeed(int speed, int) override {
        ++setSpeedCalls;
        // The slowest speed is the fallback for a request below all of them. With 2800, 1400 and
        // 700, a request for 2000 gives 1400 and one for 500 gives 700; an empty list gives 0.
        current_ = supported.empty() ? 0 : supported.back();
        for (DWORD s : supported)
            if (s <= (DWORD)speed) {
                current_ = s;
                break;
            }
        return 1;
    }
    HRESULT STDMETHODCALLTYPE SetTray(int) override {
        ++trayCalls;
        return trayResult;
    }
    int STDMETHODCALLTYPE TestUnitReady() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetMediumRemoval(int) override { return S_OK; }
    BYTE* STDMETHODCALLTYPE GetBuffer(int* size) override {
        *size = sizeof(buffer_);
        return buffer_;
    }
    HRESULT STDMETHODCALLTYPE Lock() override {
        // A refused lock is not counted, so the caller must not unlock after it.
        if (FAILED(lockResult)) return lockResult;
        ++locks;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override {
        --locks;
        return S_OK;
    }
    BYTE STDMETHODCALLTYPE IsBusy() override { return busy ? 1 : 0; }
    int STDMETHODCALLTYPE SetTimeout(int) override { return 1; }
    int STDMETHODCALLTYPE ExecuteCommand(int, BYTE*, int, int, const BYTE*) override { return 0; }

    // IEngineWriteSpeeds
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override {
        *count = (int)list.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSpeed(int index, ENGINE_WRITE_SPEED* entry) override {
        if (index < 0 || index >= (int)list.size()) return E_INVALIDARG;
        *entry = list[index];
        return S_OK;
    }

    // The next scripted disc state.
    HRESULT NextState(DWORD* flags) {
        // Without a script the query succeeds with no flags, which the readiness check takes as an
        // empty recorder.
        if (states.empty()) {
            *flags = 0;
            return S_OK;
        }
        // A copy, since pop_front destroys the entry. The last entry is never removed and so keeps
        // answering.
        auto state = states.front();
        if (states.size() > 1) states.pop_front();
        *flags = state.second;
        return state.first;
    }

private:
    // Stays 0 until the first SetSpeed, whatever the supported list holds.
    DWORD current_ = 0;
    BYTE buffer_[ENGINE_BUFFER_BYTES] = {};
};
}  // namespace testfake
