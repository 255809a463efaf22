// An engine whose command buffer is smaller than a drive reply: the library
// writes no reply past the size the engine reports and fails the query.

#include <gtest/gtest.h>

#include <string.h>

#include <engine/EngineInterfaces.h>

#include "DiscState.h"

namespace {

// A device with a 16-byte command buffer inside a guarded area.  Its drive
// commands answer success without writing, as a reply the caller sizes.
class SmallBufferDevice : public IEngineDevice, public IEngineDeviceControl {
public:
    // The whole area gets one known pattern, so a later write of any other value shows up.
    explicit SmallBufferDevice(DWORD raw) : m_raw(raw) { memset(m_area, 0xAA, sizeof m_area); }
    // Checks the 240 bytes behind the reported buffer. The first 16 are left out because the
    // library may write there.
    bool GuardIntact() const {
        for (size_t i = kBufferBytes; i < sizeof m_area; ++i)
            if (m_area[i] != 0xAA) return false;
        return true;
    }

    // The casts matter: the two interfaces are separate bases with their own vtables, so each
    // needs its own pointer. IUnknown is always answered through IEngineDevice, which keeps a
    // single COM identity.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IEngineDeviceControl)) *ppv = static_cast<IEngineDeviceControl*>(this);
        else if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngineDevice))
            *ppv = static_cast<IEngineDevice*>(this);
        else *ppv = nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    // The counts are constants because the object lives on the test's stack, so Release must never
    // delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // The value given to the constructor comes back as the disc flags, which lets one class play
    // both a DVD and a CD-R.
    HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags, DWORD* second) override {
        *flags = m_raw;
        if (second) *second = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* caps) override {
        *caps = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBurnProof(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Erase(int, IUnknown*) override { return E_NOTIMPL; }

    int STDMETHODCALLTYPE GetSenseKey() override { return 0; }
    int STDMETHODCALLTYPE GetAsc() override { return 0; }
    int STDMETHODCALLTYPE GetAscq() override { return 0; }
    // Here and in the commands below, 1 reports success while the reply buffer stays untouched, so
    // a query cannot fail merely because the drive refused.
    int STDMETHODCALLTYPE ModeSense(BYTE*, int, int, int) override { return 1; }
    int STDMETHODCALLTYPE ReadDiscInformation(BYTE*, int) override { return 1; }
    int STDMETHODCALLTYPE ReadDvdStructure(BYTE*, int, int, int, int) override { return 1; }
    int STDMETHODCALLTYPE GetConfiguration(BYTE*, int, int, int) override { return 1; }
    int STDMETHODCALLTYPE GetPerformance(BYTE*, int, int, int, int) override { return 1; }
    int STDMETHODCALLTYPE SetSpeed(int, int) override { return 1; }
    HRESULT STDMETHODCALLTYPE SetTray(int) override { return S_OK; }
    int STDMETHODCALLTYPE TestUnitReady() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetMediumRemoval(int) override { return S_OK; }
    // Reports 16 bytes although 256 lie behind the pointer, so a write past the limit lands in the
    // guard, where it is detected, and not in foreign memory.
    BYTE* STDMETHODCALLTYPE GetBuffer(int* size) override {
        *size = kBufferBytes;
        return m_area;
    }
    HRESULT STDMETHODCALLTYPE Lock() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unlock() override { return S_OK; }
    BYTE STDMETHODCALLTYPE IsBusy() override { return 0; }
    int STDMETHODCALLTYPE SetTimeout(int) override { return 1; }
    int STDMETHODCALLTYPE ExecuteCommand(int, BYTE*, int, int, const BYTE*) override { return 1; }

private:
    static const int kBufferBytes = 16;
    DWORD m_raw;
    BYTE m_area[256];
};

// Runs the query once per disc kind with a fresh device, so damage from the first round cannot
// show in the second.
TEST(CommandBuffer, RepliesLargerThanTheEngineBufferAreNotRead) {
    for (DWORD raw : {0x4u /* DVD */, 0x4000u /* CD-R */}) {
        SmallBufferDevice device(raw);
        // Preset to a nonzero value so that the check for 0 proves the output is cleared on
        // failure.
        DWORD book = 7;
        EXPECT_EQ(E_FAIL, ReadBookType(static_cast<IEngineDevice*>(&device), &book)) << raw;
        EXPECT_EQ(0u, book);
        EXPECT_TRUE(device.GuardIntact()) << raw;
    }
}

}  // namespace
