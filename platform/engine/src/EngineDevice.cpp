/*
 * Answers queries about a virtual recorder and its disc, reads sectors and erases discs. A typical
 * query clears its outputs, lets query load a fresh RecorderState and check it, fills the outputs
 * on success and ends in done, which logs and returns the result. GetDiscFlags and GetDiscStatus
 * answer zeros with S_OK when there is no disc, while queries that need one fail. Erase and
 * EraseDisc share blank, which runs the timed operation and has blankDisc reset the recorder at
 * its end. The sector readers leave their data in m_sectors, which GetBuffer lends to the caller.
 */
#include "EngineDevice.h"

#include "TrackTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace txengine {

namespace {

// Nominal times of the long operations, before the world's time scale.
const DWORD kQuickBlankMs = 60000;
const DWORD kFullBlankCdMs = 600000;
const DWORD kFullBlankDvdMs = 1800000;

std::string hex(DWORD v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", (unsigned long)v);
    return buf;
}

// Whether a further track waits to be written after the recorded ones. Overwritable, formatted,
// closed and ROM discs have none.
bool openTrack(const RecorderState& r) {
    return !r.medium->overwritable && !r.formatted && r.condition != DiscCondition::Closed && !r.medium->rom;
}

// A blank disc answers 1, its one empty track. Three recorded tracks give 4 on a disc with an open
// track and 3 on a closed one; a track count of 0 on a disc that is not blank is taken as 1.
int lastTrack(const RecorderState& r) {
    if (r.condition == DiscCondition::Blank && !r.medium->rom) return 1;
    return std::max(r.tracks, 1) + (openTrack(r) ? 1 : 0);
}

// The state queries answer S_OK with no flags for no disc and an open tray;
// a disc still spinning up is not ready, as every other query of the disc
// says.  *readable: the disc can be described now.
HRESULT discState(const RecorderState& r, bool* readable) {
    HRESULT hr = Drive::unitState(r, nullptr);
    *readable = SUCCEEDED(hr);
    // Callers must test *readable as well as the result, since a missing disc ends here as S_OK.
    return hr == ENGINE_E_NOT_READY ? hr : S_OK;
}

}  // namespace

void blankDisc(const Drive& drive, RecorderState& r) {
    r.condition = DiscCondition::Blank;
    r.used = 0;
    r.sessions = 0;
    r.tracks = 0;
    r.trackTable.clear();
    r.fileSystem = "none";
    r.vrTitles = 0;
    // An overwritable disc keeps its formatted mark. Another disc loses it, which lets openTrack
    // see a writable track again.
    if (!r.medium->overwritable) r.formatted = false;
    // contentFile keeps its name, so the path can still be built here and for the kept images
    // below. The result is ignored, as a disc that was not written may have no file.
    DeleteFileA(drive.contentPath(r).c_str());
    drive.deleteKeptImages(r);
}

// m_sectors is separate from the command buffer of the base class, so a command reply written
// there does not overwrite sectors already read.
EngineDevice::EngineDevice(std::shared_ptr<World> world, char letter)
    : DriveCommands(std::move(world), letter), m_sectors(new BYTE[ENGINE_BUFFER_BYTES]()) {}

EngineDevice::~EngineDevice() { delete[] m_sectors; }

HRESULT STDMETHODCALLTYPE EngineDevice::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown goes through IEngineDevice whichever interface the caller asks from, because COM
    // compares objects by that one pointer. An interface added to the class must be added to this
    // chain too.
    if (answerInterface<IEngineDevice>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineDevice>(riid, IID_IEngineDevice, this, ppv) || answerCommandInterfaces(riid, ppv) ||
        answerInterface<IEngineDeviceLock>(riid, IID_IEngineDeviceLock, this, ppv) ||
        answerInterface<IEngineDiscStatus>(riid, IID_IEngineDiscStatus, this, ppv) ||
        answerInterface<IEngineAppendCheck>(riid, IID_IEngineAppendCheck, this, ppv) ||
        answerInterface<IEngineUdfMount>(riid, IID_IEngineUdfMount, this, ppv) ||
        answerInterface<IEngineTrackReader>(riid, IID_IEngineTrackReader, this, ppv) ||
        answerInterface<IEngineDiscRoom>(riid, IID_IEngineDiscRoom, this, ppv) ||
        answerInterface<IEngineDiscQuery>(riid, IID_IEngineDiscQuery, this, ppv) ||
        answerInterface<IEngineDriveFeatures>(riid, IID_IEngineDriveFeatures, this, ppv) ||
        answerInterface<IEngineSpeed>(riid, IID_IEngineSpeed, this, ppv) ||
        answerInterface<IEngineWriteSpeeds>(riid, IID_IEngineWriteSpeeds, this, ppv) ||
        answerInterface<IEngineRewritableErase>(riid, IID_IEngineRewritableErase, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// readDisc already refuses a busy drive but read does not, hence the extra check when no disc is
// needed. The injected fault comes last, so real errors win over it.
HRESULT EngineDevice::query(const char* op, RecorderState* r, bool needDisc) {
    HRESULT hr = needDisc ? m_drive.readDisc(r) : m_drive.read(r);
    if (SUCCEEDED(hr) && !needDisc && Drive::busy(*r)) hr = ENGINE_E_BUSY;
    if (SUCCEEDED(hr)) hr = m_drive.fault(op);
    return hr;
}

HRESULT EngineDevice::done(const char* op, HRESULT hr, const char* detail) {
    m_drive.log(op, detail, hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetDiscFlags(DWORD* flags, DWORD* second) {
    if (!flags) return E_POINTER;
    *flags = 0;
    if (second) *second = 0;
    RecorderState r;
    HRESULT hr = query("GetDiscFlags", &r, false);
    bool readable = false;
    if (SUCCEEDED(hr)) hr = discState(r, &readable);
    if (SUCCEEDED(hr) && readable) {
        *flags = Drive::rawFlags(r);
        if (second) *second = Drive::freeBlocks(r);
    }
    return done("GetDiscFlags", hr, hex(*flags).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetCapabilities(DWORD* caps) {
    if (!caps) return E_POINTER;
    *caps = 0;
    RecorderState r;
    // Uses read instead of query, so a busy recorder still tells its capabilities.
    HRESULT hr = m_drive.read(&r);
    if (SUCCEEDED(hr)) hr = m_drive.fault("GetCapabilities");
    if (SUCCEEDED(hr)) *caps = r.caps;
    return done("GetCapabilities", hr, hex(*caps).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::SetBurnProof(int on) {
    RecorderState r;
    HRESULT hr = query("SetBurnProof", &r, false);
    // Switching on needs the capability bit; switching off is accepted without it.
    if (SUCCEEDED(hr) && on && !(r.caps & ENGINE_CAP_BURN_PROOF)) hr = E_INVALIDARG;
    return done("SetBurnProof", hr, on ? "on" : "off");
}

HRESULT STDMETHODCALLTYPE EngineDevice::Erase(int mode, IUnknown* progress) {
    // A DVD+RW or DVD-RAM is emptied too, as a drive's quick erase leaves it.
    return blank("Erase", (mode & ENGINE_ERASE_FULL) != 0, true, progress);
}

HRESULT EngineDevice::blank(const char* op, bool full, bool overwritableToo, IUnknown* progress) {
    Drive& drive = m_drive;
    DWORD nominal = kQuickBlankMs;
    RecorderState now;
    // This read serves to choose the time. If it fails, the quick time stands and runOperation
    // reports the error from its own check. A full erase takes a nominal 600000 ms for a CD and
    // 1800000 ms for a DVD.
    if (full && SUCCEEDED(m_drive.read(&now)) && now.medium)
        nominal = now.medium->dvd ? kFullBlankDvdMs : kFullBlankCdMs;
    HRESULT hr = m_drive.runOperation(
        op, progress, nominal,
        [overwritableToo](const RecorderState& r) -> HRESULT {
            // Tested before canWrite, so a disc that cannot be erased is reported as such even in
            // a drive that could not write it.
            if (!r.medium->blankable && !(overwritableToo && r.medium->overwritable)) return ENGINE_E_NOT_ERASABLE;
            if (!Drive::canWrite(r)) return ENGINE_E_WRONG_MEDIUM;
            return S_OK;
        },
        [&drive](RecorderState& r) { blankDisc(drive, r); });
    return done(op, hr, full ? "full" : "quick");
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetDiscStatus(DWORD* status, DWORD* free, DWORD* capacity,
                                                      DWORD* recordedCapacity) {
    // All four outputs are optional, and those given read 0 after a failure or without a readable
    // disc.
    DWORD* outs[] = {status, free, capacity, recordedCapacity};
    for (DWORD* p : outs)
        if (p) *p = 0;
    RecorderState r;
    HRESULT hr = query("GetDiscStatus", &r, false);
    bool readable = false;
    if (SUCCEEDED(hr)) hr = discState(r, &readable);
    if (SUCCEEDED(hr) && readable) {
        if (status) *status = Drive::rawFlags(r);
        if (free) *free = Drive::freeBlocks(r);
        if (capacity) *capacity = r.capacity;
        if (recordedCapacity) *recordedCapacity = r.capacity;
    }
    return done("GetDiscStatus", hr, hex(status ? *status : 0).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetClosed(int* closed) {
    if (!closed) return E_POINTER;
    RecorderState r;
    HRESULT hr = query("GetClosed", &r, true);
    // A ROM disc counts as closed whatever its condition says. *closed is written on success
    // alone.
    if (SUCCEEDED(hr)) *closed = (r.medium->rom || r.condition == DiscCondition::Closed) ? 1 : 0;
    return done("GetClosed", hr);
}

HRESULT STDMETHODCALLTYPE EngineDevice::Unmount() {
    RecorderState r;
    // Holds no mount state to undo; the call checks that the recorder is there and free.
    return done("Unmount", query("Unmount", &r, false));
}

HRESULT STDMETHODCALLTYPE EngineDevice::Mount() {
    RecorderState r;
    HRESULT hr = query("Mount", &r, true);
    // A substring test, so a file system name that combines udf with another one counts as
    // mountable.
    if (hr == S_OK && r.fileSystem.find("udf") == std::string::npos) hr = S_FALSE;  // nothing to mount
    return done("Mount", hr);
}

// The buffer belongs to the device, and the next sector read overwrites it.
HRESULT STDMETHODCALLTYPE EngineDevice::GetBuffer(int, void** buffer, int* size) {
    if (!buffer) return E_POINTER;
    *buffer = m_sectors;
    if (size) *size = ENGINE_BUFFER_BYTES;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetSessionInfo(ENGINE_SESSION_RECORD* session) {
    if (!session) return E_POINTER;
    std::memset(session, 0, sizeof *session);
    RecorderState r;
    HRESULT hr = query("GetSessionInfo", &r, true);
    // A blank disc has no session to describe and is reported as no medium. A ROM disc is exempt
    // whatever its condition.
    if (SUCCEEDED(hr) && r.condition == DiscCondition::Blank && !r.medium->rom) hr = ENGINE_E_NO_MEDIUM;
    if (SUCCEEDED(hr)) lastSessionRecord(r, session);
    return done("GetSessionInfo", hr);
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetDiscInfo(ENGINE_DISC_RECORD* disc) {
    if (!disc) return E_POINTER;
    std::memset(disc, 0, sizeof *disc);
    RecorderState r;
    HRESULT hr = query("GetDiscInfo", &r, true);
    if (SUCCEEDED(hr)) {
        disc->bDiscType = 0x00;
        // The numeric value of condition goes straight into the record, so renumbering
        // DiscCondition would change what callers see.
        disc->bDiscStatus = r.medium->rom ? 2 : (BYTE)r.condition;
        disc->bErasable = (r.medium->blankable || r.medium->overwritable) ? 1 : 0;
        // The open session is counted too: two recorded sessions on a disc with an open track give
        // 3. A blank disc gives 0 here although its last track is 1.
        disc->nSessionCount = r.condition == DiscCondition::Blank && !r.medium->rom
                                  ? 0
                                  : std::max(r.sessions, 1) + (openTrack(r) ? 1 : 0);
        disc->nFirstTrack = 1;
        disc->nLastTrack = lastTrack(r);
        disc->dwCapacity = r.capacity;
        disc->dwUsed = r.used;
    }
    return done("GetDiscInfo", hr);
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetTrackInfo(int, int track, ENGINE_TRACK_RECORD* info) {
    if (!info) return E_POINTER;
    std::memset(info, 0, sizeof *info);
    RecorderState r;
    HRESULT hr = query("GetTrackInfo", &r, true);
    if (SUCCEEDED(hr) && !trackRecord(r, track, info)) hr = E_INVALIDARG;
    return done("GetTrackInfo", hr, std::to_string(track).c_str());
}

// The data goes to m_sectors, not to the caller. *read becomes count when the whole read worked
// and stays 0 otherwise.
HRESULT STDMETHODCALLTYPE EngineDevice::ReadSectors(DWORD sector, int count, int* read) {
    if (read) *read = 0;
    RecorderState r;
    HRESULT hr = query("ReadSectors", &r, true);
    if (SUCCEEDED(hr) && (count < 0 || count * 2048 > ENGINE_BUFFER_BYTES)) hr = E_INVALIDARG;
    if (SUCCEEDED(hr) && !m_drive.readSectors(sector, count, m_sectors)) hr = E_INVALIDARG;
    if (SUCCEEDED(hr) && read) *read = count;
    return done("ReadSectors", hr, std::to_string(sector).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::ReadRawSectors(int, DWORD sector, int count, int* read) {
    if (read) *read = 0;
    RecorderState r;
    HRESULT hr = query("ReadRawSectors", &r, true);
    if (SUCCEEDED(hr) && (count < 0 || count * 2352 > ENGINE_BUFFER_BYTES)) hr = E_INVALIDARG;
    // Sectors arrive 2048 bytes apart but are handed out 2352 apart, so they are read here first.
    // The vector is built even after a failed check, so a negative count is raised to 0 before it
    // becomes a size.
    std::vector<BYTE> user((size_t)std::max(count, 0) * 2048);
    if (SUCCEEDED(hr) && !m_drive.readSectors(sector, count, user.data())) hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        // Mode 1 sectors: sync, header with the address, user data; no EDC/ECC.
        for (int i = 0; i < count; ++i) {
            BYTE* p = m_sectors + (size_t)i * 2352;
            std::memset(p, 0, 2352);
            // Ten FF bytes between the zero bytes 0 and 11 form the 12-byte sync pattern.
            std::memset(p + 1, 0xFF, 10);
            // Disc addresses start two seconds in, at 75 sectors a second, hence 150. Sector 16
            // becomes 166, which is minute 0, second 2, frame 16.
            DWORD lba = sector + (DWORD)i + 150;
            // Packs two decimal digits into one byte, so 16 becomes 0x16.
            auto bcd = [](DWORD v) { return (BYTE)((v / 10) << 4 | (v % 10)); };
            p[12] = bcd(lba / 4500);
            p[13] = bcd(lba / 75 % 60);
            p[14] = bcd(lba % 75);
            p[15] = 1;
            // User data fills bytes 16 to 2063; the 288 bytes after it stay zero from the memset.
            std::memcpy(p + 16, user.data() + (size_t)i * 2048, 2048);
        }
        if (read) *read = count;
    }
    return done("ReadRawSectors", hr, std::to_string(sector).c_str());
}

// No reader is kept open between calls, so there is nothing to give back.
HRESULT STDMETHODCALLTYPE EngineDevice::ReleaseReader() { return done("ReleaseReader", S_OK); }

HRESULT STDMETHODCALLTYPE EngineDevice::GetRoom(DWORD* flags, DWORD* used, DWORD* free, DWORD* capacity) {
    DWORD* outs[] = {flags, used, free, capacity};
    for (DWORD* p : outs)
        if (p) *p = 0;
    RecorderState r;
    // Needs a disc, unlike GetDiscStatus, so an empty drive fails here instead of answering zeros.
    HRESULT hr = query("GetRoom", &r, true);
    if (SUCCEEDED(hr)) {
        if (flags) *flags = Drive::rawFlags(r);
        if (used) *used = r.used;
        if (free) *free = Drive::freeBlocks(r);
        if (capacity) *capacity = r.capacity;
    }
    return done("GetRoom", hr);
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetCapabilities(DWORD* caps, DWORD* doubleLayer, int, int) {
    if (caps) *caps = 0;
    if (doubleLayer) *doubleLayer = 0;
    RecorderState r;
    HRESULT hr = m_drive.read(&r);
    // Shares its fault name with the shorter GetCapabilities, so a fault set for that name applies
    // to both.
    if (SUCCEEDED(hr)) hr = m_drive.fault("GetCapabilities");
    if (SUCCEEDED(hr)) {
        if (caps) *caps = r.caps;
        if (doubleLayer) *doubleLayer = r.doubleLayer;
    }
    return done("GetCapabilities", hr, hex(caps ? *caps : 0).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetFeatures(DWORD* features) {
    if (!features) return E_POINTER;
    *features = 0;
    RecorderState r;
    HRESULT hr = m_drive.read(&r);
    if (SUCCEEDED(hr)) *features = r.featureWord;
    return done("GetFeatures", hr, hex(*features).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::SelectMaxSpeed(int) {
    return done("SelectMaxSpeed", m_drive.setSpeed(0));
}

HRESULT STDMETHODCALLTYPE EngineDevice::SelectSpeed(int kbps) {
    // setSpeed takes 0 as the highest speed, so 0 is refused here instead of being passed on.
    HRESULT hr = kbps > 0 ? m_drive.setSpeed((DWORD)kbps) : E_INVALIDARG;
    return done("SelectSpeed", hr, std::to_string(kbps).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetCount(int* count) {
    if (!count) return E_POINTER;
    *count = 0;
    RecorderState r;
    HRESULT hr = query("GetCount", &r, false);
    if (SUCCEEDED(hr) && SUCCEEDED(Drive::unitState(r, nullptr)) && Drive::canWrite(r)) {
        // One more than the list holds, because GetSpeed uses index 0 for the highest speed: three
        // speeds give 4, for indexes 0 to 3.
        size_t n = Drive::writeSpeeds(r).size();
        *count = n ? (int)n + 1 : 0;
    }
    return done("GetCount", hr, std::to_string(*count).c_str());
}

HRESULT STDMETHODCALLTYPE EngineDevice::GetSpeed(int index, ENGINE_WRITE_SPEED* entry) {
    if (!entry) return E_POINTER;
    std::memset(entry, 0, sizeof *entry);
    RecorderState r;
    HRESULT hr = query("GetSpeed", &r, true);
    std::vector<DWORD> speeds;
    if (SUCCEEDED(hr) && Drive::canWrite(r)) speeds = Drive::writeSpeeds(r);
    // The empty list is refused for index 0 as well, since front() below needs an element.
    if (SUCCEEDED(hr) && (index < 0 || index > (int)speeds.size() || speeds.empty())) hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        bool dvd = r.medium->dvd;
        entry->wDivisor = dvd ? 10 : 1;
        if (index == 0) {
            // 0xFFFF is the value that setSpeed takes for the highest speed; dwKBps carries the
            // real figure, as the list runs from the highest down.
            entry->wSpeed = 0xFFFF;
            entry->dwKBps = speeds.front();
        } else {
            DWORD kbps = speeds[(size_t)index - 1];
            entry->dwKBps = kbps;
            // Adding half the divisor rounds to the nearest step. DVD speeds are in tenths: 3324
            // gives (33240 + 692) / 1385 = 24, which is 2.4x with wDivisor 10. For a CD, 7056
            // gives (7056 + 88) / 176 = 40.
            entry->wSpeed = (WORD)(dvd ? (kbps * 10 + 692) / 1385 : (kbps + 88) / 176);
        }
    }
    return done("GetSpeed", hr, std::to_string(index).c_str());
}

// Does the same work as Erase, but has its own flag for a full erase and runs and logs under its
// own name.
HRESULT STDMETHODCALLTYPE EngineDevice::EraseDisc(DWORD flags, int, IUnknown* progress, int*) {
    return blank("EraseDisc", (flags & ENGINE_REWRITE_ERASE_FULL) != 0, true, progress);
}

}  // namespace txengine
