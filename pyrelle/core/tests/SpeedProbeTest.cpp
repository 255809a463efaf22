#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SpeedConversion.h"
#include "SpeedProbe.h"
#include "engine/EngineInterfaces.h"

namespace {
void PutBE16(BYTE* p, DWORD v) {
    p[0] = (BYTE)(v >> 8);
    p[1] = (BYTE)v;
}
void PutBE32(BYTE* p, DWORD v) {
    PutBE16(p, v >> 16);
    PutBE16(p + 2, v);
}

// A recorder that answers the capabilities page and performance queries
// from a list of supported write speeds (highest first); the current speed
// is the highest supported one not above the last SET CD SPEED.
class FakeDrive : public IEngineDevice, public IEngineDeviceControl, public IEngineWriteSpeeds {
public:
    std::vector<DWORD> supported;
    std::vector<DWORD> descriptors;   // GET PERFORMANCE type 3 answers
    std::vector<ENGINE_WRITE_SPEED> list;
    DWORD discFlags = ENGINE_DISC_CDR | ENGINE_DISC_WRITABLE;
    WORD blockDescriptorLength = 8;
    DWORD top = 0;
    BOOL busy = FALSE;
    int locks = 0;
    int setSpeedCalls = 0;
    BOOL offerList = TRUE;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IEngineDevice) *out = static_cast<IEngineDevice*>(this);
        else if (iid == IID_IEngineDeviceControl) *out = static_cast<IEngineDeviceControl*>(this);
        else if (iid == IID_IEngineWriteSpeeds && offerList) *out = static_cast<IEngineWriteSpeeds*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IEngineDevice
    HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags, DWORD*) override {
        *flags = discFlags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* caps) override {
        *caps = 0;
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
        PutBE16(buffer + 6, blockDescriptorLength);
        const int page = 8 + blockDescriptorLength;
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
        current_ = supported.empty() ? 0 : supported.back();
        for (DWORD s : supported)
            if (s <= (DWORD)speed) {
                current_ = s;
                break;
            }
        return 1;
    }
    HRESULT STDMETHODCALLTYPE SetTray(int) override { return S_OK; }
    int STDMETHODCALLTYPE TestUnitReady() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetMediumRemoval(int) override { return S_OK; }
    BYTE* STDMETHODCALLTYPE GetBuffer(int* size) override {
        *size = sizeof(buffer_);
        return buffer_;
    }
    HRESULT STDMETHODCALLTYPE Lock() override {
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

private:
    DWORD current_ = 0;
    BYTE buffer_[ENGINE_BUFFER_BYTES] = {};
};

std::vector<DWORD> Probe(FakeDrive& drive, BOOL isDVD, int capacity = 100) {
    std::vector<DWORD> speeds(capacity);
    int count = gfnProbeDriveSpeeds(&drive, isDVD, speeds.data(), capacity);
    speeds.resize(count);
    return speeds;
}

TEST(SpeedProbe, CdSpeedsFromTheCapabilitiesPageHighestFirst) {
    FakeDrive drive;
    drive.top = 7056;
    drive.supported = {7056, 4234, 1411, 5645, 2822};
    std::sort(drive.supported.rbegin(), drive.supported.rend());
    EXPECT_EQ((std::vector<DWORD>{7056, 5645, 4234, 2822, 1411}), Probe(drive, FALSE));
    EXPECT_EQ(0, drive.locks) << "the drive is unlocked again";
}

TEST(SpeedProbe, DvdAddsPerformanceDescriptors) {
    FakeDrive drive;
    drive.discFlags = ENGINE_DISC_DVD | ENGINE_DISC_WRITABLE;
    drive.top = 11080;
    drive.supported = {11080, 8310, 5540};
    drive.descriptors = {11080, 5540, 2770};
    EXPECT_EQ((std::vector<DWORD>{11080, 8310, 5540, 2770}), Probe(drive, TRUE));
}

TEST(SpeedProbe, BadAnswersAndBusyDrivesGiveNoSpeeds) {
    FakeDrive drive;
    drive.top = 7056;
    drive.supported = {7056};
    drive.blockDescriptorLength = 0xFFF0;  // points far outside the answer
    EXPECT_TRUE(Probe(drive, FALSE).empty());
    EXPECT_EQ(0, drive.locks);

    drive.blockDescriptorLength = 8;
    drive.busy = TRUE;
    EXPECT_TRUE(Probe(drive, FALSE).empty());
    EXPECT_EQ(0, drive.setSpeedCalls);
    EXPECT_EQ(0, gfnProbeDriveSpeeds(nullptr, FALSE, nullptr, 0));
}

TEST(SpeedProbe, ListNeverOverflowsItsCapacity) {
    FakeDrive drive;
    drive.top = 52 * 176;
    for (DWORD x = 52; x >= 1; --x) drive.supported.push_back(x * 176);
    std::vector<DWORD> speeds = Probe(drive, FALSE, 4);
    EXPECT_EQ(4u, speeds.size());
}

TEST(SpeedProbe, HighestSpeedSkipsTheMaximumEntry) {
    FakeDrive drive;
    drive.discFlags = ENGINE_DISC_DVD;
    drive.list = {{0, 0xFFFF, 1, 11080}, {0, 80, 10, 11080}, {0, 40, 10, 5540}};
    DWORD kbps = 0, perX = 0;
    EXPECT_TRUE(gfnGetMaxWriteSpeed(static_cast<IEngineDevice*>(&drive), &kbps, &perX));
    EXPECT_EQ(11080u, kbps);
    EXPECT_EQ(1385u, perX);

    drive.list = {{0, 0xFFFF, 1, 11080}};
    EXPECT_FALSE(gfnGetMaxWriteSpeed(static_cast<IEngineDevice*>(&drive), &kbps, &perX));
    EXPECT_EQ(0u, kbps);
    EXPECT_EQ(1u, perX);

    drive.discFlags = ENGINE_DISC_CDR;
    drive.top = 8467;
    drive.supported = {8467, 7056};
    EXPECT_TRUE(gfnGetDriveMaxWriteSpeed(static_cast<IEngineDevice*>(&drive), &kbps, &perX));
    EXPECT_EQ(8467u, kbps);
    EXPECT_EQ(176u, perX);
}
}  // namespace
