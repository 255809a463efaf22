/*
 * Asks the engine for recorders, discs, speeds and locks, and translates the engine's flags into
 * the masks the client classes test. No engine object is kept between calls: a query opens the
 * device manager, fetches the recorder by its index in the engine's list, asks it for one
 * interface and lets Ref release everything on return. An index is therefore only as good as the
 * engine's current list. Failures come back as an HRESULT, a null pointer or an empty list,
 * depending on the function.
 */
#include "RecorderCore.h"

#include <cstdio>

namespace burnmgr {

namespace {

IEngineDeviceManager* OpenManager() {
    return CreateEngineObject<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
}

// One bit of a mask: set when the source has any of anyOf and none of noneOf.
struct MaskRule {
    DWORD bit;
    DWORD anyOf;
    DWORD noneOf;
};

const DWORD kRewritable = ENGINE_DISC_CDRW | ENGINE_DISC_DVDRW_SEQ | ENGINE_DISC_DVDRW_RO |
                          ENGINE_DISC_DVDPLUSRW | ENGINE_DISC_DVDRAM;

// The disc-state mask keeps the engine's own flags above bit 11 (DVD-R,
// CD-R, CD-RW, pressed, not writable here, double layer) and gives the
// low bits the meaning the option tests read.
const MaskRule kDiscRules[] = {
    {0x1, ENGINE_DISC_WRITABLE, ENGINE_DISC_HOLDS_DATA | ENGINE_DISC_NOT_WRITABLE_HERE},  // blank
    {0x2, kRewritable, ENGINE_DISC_NOT_WRITABLE_HERE},                                    // erasable
    {0x4, ENGINE_DISC_DVD, 0},
    {0x8, ENGINE_DISC_DVDPLUSRW, 0},
    {0x10, ENGINE_DISC_DVDRW_RO | ENGINE_DISC_DVDRAM, 0},                                   // formatted
    {0x20, ENGINE_DISC_DVDPLUSRW | ENGINE_DISC_DVDRAM | ENGINE_DISC_DVDRW_RO, 0},           // random writable
    {0x40, ENGINE_DISC_DVDRAM, 0},
    {0x80, ENGINE_DISC_DVDRW_SEQ | ENGINE_DISC_DVDRW_RO | ENGINE_DISC_DVDPLUSRW | ENGINE_DISC_DVDRAM, 0},  // formatable
    {0x100, ENGINE_DISC_DVDPLUSR, 0},
    {0x200, ENGINE_DISC_DVDRW_SEQ, 0},
    {0x400, ENGINE_DISC_DVDRW_RO, 0},
    // 0x800 (CSS-protected): the virtual recorders hold no scrambled discs.
};
const DWORD kDiscPassThrough = ENGINE_DISC_DVDR | ENGINE_DISC_CDR | ENGINE_DISC_CDRW | ENGINE_DISC_ROM |
                               ENGINE_DISC_NOT_WRITABLE_HERE | ENGINE_DISC_DOUBLE_LAYER;

const DWORD kWritesCd = ENGINE_CAP_WRITE_CDR | ENGINE_CAP_WRITE_CDRW;
const DWORD kWritesDvd = ENGINE_CAP_WRITE_DVDR | ENGINE_CAP_WRITE_DVDRW | ENGINE_CAP_WRITE_DVDPLUSR |
                         ENGINE_CAP_WRITE_DVDPLUSRW | ENGINE_CAP_WRITE_DVDRAM;
const MaskRule kCapsRules[] = {
    {0x1, kWritesCd | kWritesDvd, 0},                                                      // ISO 2048
    {0x2, kWritesCd, 0},                                                                   // CD-XA 2352
    {0x4, ENGINE_CAP_WRITE_CDRW | ENGINE_CAP_WRITE_DVDRW | ENGINE_CAP_WRITE_DVDPLUSRW | ENGINE_CAP_WRITE_DVDRAM, 0},
    {0x8, ENGINE_CAP_TEST_WRITE, 0},
    {0x10, ENGINE_CAP_BURN_PROOF, 0},
    {0x40, kWritesDvd, 0},                                                                 // leave a DVD open
    {0x80, ENGINE_CAP_BURN_PROOF, 0},                                                      // links after an underrun
    {0x100, ENGINE_CAP_WRITE_CDR, 0},                                                      // leave a CD open
    {0x200, ENGINE_CAP_PACKET_WRITE, 0},
    {0x400, kWritesDvd, 0},
    {0x800, ENGINE_CAP_WRITE_DVDRW | ENGINE_CAP_WRITE_DVDPLUSRW | ENGINE_CAP_WRITE_DVDRAM, 0},
    {0x1000, ENGINE_CAP_WRITE_DVDPLUSRW, 0},                                               // quick eject
};

// The array reference lets the compiler count the rows, so a rule can be added to either table
// without a size to keep in step.
template <size_t N>
DWORD ApplyRules(const MaskRule (&rules)[N], DWORD source) {
    DWORD mask = 0;
    for (const MaskRule& rule : rules)
        if ((source & rule.anyOf) && !(source & rule.noneOf)) mask |= rule.bit;
    return mask;
}

}  // namespace

DWORD DiscStateMask(DWORD raw) {
    // The cut to bit 12 and up leaves bits 0 to 11 to the table alone. A writable-here DVD+RW flag
    // by itself gives 0x2 | 0x8 | 0x20 | 0x80 = 0xAA; the blank and DVD bits need their own flags.
    return ApplyRules(kDiscRules, raw) | (raw & (kDiscPassThrough & 0xFFFFF000u));
}

DWORD RecorderCapsMask(DWORD caps) { return ApplyRules(kCapsRules, caps); }

HRESULT ListRecorders(std::vector<RecorderInfo>* recorders) {
    recorders->clear();
    Ref<IEngineDeviceManager> manager(OpenManager());
    if (!manager) return REGDB_E_CLASSNOTREG;
    int count = 0;
    HRESULT hr = manager->GetDeviceCount(&count);
    if (FAILED(hr)) return hr;
    for (int i = 0; i < count; ++i) {
        RecorderInfo info;
        info.index = i;
        char* name = nullptr;
        // A skipped entry makes positions in the vector and in the engine's list differ, so a
        // recorder must be opened by info.index, not by its place in the vector.
        if (FAILED(manager->GetDeviceName(i, &name)) || !name || name[0] != '<') continue;
        info.letter = name[1];
        const char* rest = name + 2;
        if (*rest == ':') ++rest;
        while (*rest == ' ') ++rest;
        info.name = std::string("<") + info.letter + ":> " + rest;
        manager->GetDeviceAddress(i, &info.addr[0], &info.addr[1], &info.addr[2]);
        // Three ints of up to 11 characters, two colons and the terminator need 36 bytes, so the
        // text is not cut.
        char address[40];
        snprintf(address, sizeof address, "%d:%d:%d", info.addr[0], info.addr[1], info.addr[2]);
        info.address = address;
        // A recorder that can't be opened is still listed, with caps left at 0.
        Ref<IUnknown> deviceObject;
        if (SUCCEEDED(manager->GetDevice(i, deviceObject.out()))) {
            Ref<IEngineDevice> device(Query<IEngineDevice>(deviceObject.get(), IID_IEngineDevice));
            if (device) device->GetCapabilities(&info.caps);
        }
        recorders->push_back(info);
    }
    return S_OK;
}

IUnknown* OpenRecorder(int index) {
    if (index < 0) return nullptr;
    Ref<IEngineDeviceManager> manager(OpenManager());
    IUnknown* device = nullptr;
    if (!manager || FAILED(manager->GetDevice(index, &device))) return nullptr;
    // A raw pointer and not a Ref, because the reference passes to the caller.
    return device;
}

DiscInfo ReadDisc(int index) {
    DiscInfo disc;
    Ref<IUnknown> object(OpenRecorder(index));
    // Query accepts a null object, so a recorder that did not open and one without the interface
    // both end in the branch below.
    Ref<IEngineDiscStatus> status(Query<IEngineDiscStatus>(object.get(), IID_IEngineDiscStatus));
    if (!status) {
        disc.hr = ENGINE_E_DEVICE_GONE;
        return disc;
    }
    DWORD recorded = 0;
    disc.hr = status->GetDiscStatus(&disc.raw, &disc.freeBlocks, &disc.capacity, &recorded);
    // A failed query may have filled some fields; zeroing them keeps a caller that reads only raw
    // from seeing a disc.
    if (FAILED(disc.hr)) disc.raw = disc.freeBlocks = disc.capacity = 0;
    return disc;
}

// 16x on a DVD is 16 * 1385 = 22160 KB/s.
DWORD KBpsPerX(bool dvd) { return dvd ? 1385 : 176; }

std::vector<WriteSpeed> ReadWriteSpeeds(int index) {
    std::vector<WriteSpeed> speeds;
    Ref<IUnknown> object(OpenRecorder(index));
    Ref<IEngineWriteSpeeds> list(Query<IEngineWriteSpeeds>(object.get(), IID_IEngineWriteSpeeds));
    int count = 0;
    if (!list || FAILED(list->GetCount(&count))) return speeds;
    for (int i = 0; i < count; ++i) {
        ENGINE_WRITE_SPEED entry = {};
        // Entries without a usable speed or rate are dropped; the rest keep the engine's order, as
        // nothing here sorts them.
        if (FAILED(list->GetSpeed(i, &entry)) || entry.wSpeed == 0xFFFF || !entry.dwKBps) continue;
        char text[32];
        // A zero divisor counts as 1 to avoid dividing by zero. Speed 24 with divisor 10 gives
        // "2.4x", 16 with 1 gives "16x".
        const unsigned divisor = entry.wDivisor ? entry.wDivisor : 1;
        if (entry.wSpeed % divisor == 0)
            snprintf(text, sizeof text, "%ux", entry.wSpeed / divisor);
        else
            snprintf(text, sizeof text, "%.1fx", (double)entry.wSpeed / divisor);
        speeds.push_back({entry.dwKBps, text});
    }
    return speeds;
}

HRESULT LockRecorder(int index, bool lock) {
    Ref<IUnknown> object(OpenRecorder(index));
    Ref<IEngineDeviceLock> deviceLock(Query<IEngineDeviceLock>(object.get(), IID_IEngineDeviceLock));
    // Tells a recorder that is gone from one that has no lock interface.
    if (!deviceLock) return object ? E_NOINTERFACE : ENGINE_E_DEVICE_GONE;
    return lock ? deviceLock->Lock() : deviceLock->Unlock();
}

HRESULT ShowEngineAbout(HWND owner) {
    Ref<IEngineDeviceManager> manager(OpenManager());
    return manager ? manager->ShowAboutBox(owner) : REGDB_E_CLASSNOTREG;
}

}  // namespace burnmgr
