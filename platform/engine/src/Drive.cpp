/*
 * Plays the part of an optical drive whose state is kept in a World under its drive letter.
 * Methods load a RecorderState through a WorldSession, and those that change it save it before the
 * session ends. unitState turns the state into an error and a sense code for most of the others.
 * The command methods build SCSI replies from the same state, and executeCommand sends raw command
 * blocks to them. Long jobs go through runTask, which marks the drive busy around the work, while
 * TaskProgress brings in progress, cancels and faults.
 */
#include "Drive.h"

#include <engine/EngineInterfaces.h>
#include <engine/WorldErrors.h>

#include <algorithm>
#include <cstring>

#include "LayoutDocument.h"
#include "ProcessStamp.h"
#include "TrackTable.h"
#include "WorldCheck.h"

namespace txengine {

namespace {

// Sense codes as real drives report them.
const Sense kReady{0, 0, 0};
// Sense key, additional code and qualifier. Key 2 means not ready, key 5 an illegal request.
const Sense kNoMediumTrayClosed{2, 0x3A, 0x01};
const Sense kNoMediumTrayOpen{2, 0x3A, 0x02};
const Sense kBecomingReady{2, 0x04, 0x01};
const Sense kFormatInProgress{2, 0x04, 0x04};
const Sense kOperationInProgress{2, 0x04, 0x07};
const Sense kLongWriteInProgress{2, 0x04, 0x08};
const Sense kNotReportable{2, 0x04, 0x00};
const Sense kInvalidCommand{5, 0x20, 0x00};
const Sense kInvalidField{5, 0x24, 0x00};
const Sense kIncompatibleMedium{5, 0x30, 0x02};

// Copies as much as fits, so a caller may ask for the header alone; the length fields inside still
// tell the full size. A missing buffer counts as a failed command.
int copyReply(const std::vector<BYTE>& reply, BYTE* buffer, int length) {
    if (!buffer || length <= 0) return 0;
    size_t n = std::min(reply.size(), (size_t)length);
    std::memcpy(buffer, reply.data(), n);
    return 1;
}

bool isOperationBusy(const RecorderState& r) { return processRunning(r.opPid, r.opStart); }

// The lock is this process's own: its id, and its start time when the
// world keeps one (another process that had this id has ended).
bool ownsLock(const RecorderState& r) { return isOwnProcess(r.lockPid, r.lockStart); }

}  // namespace

void putBE16(BYTE* p, unsigned v) {
    p[0] = (BYTE)(v >> 8);
    p[1] = (BYTE)v;
}

void putBE32(BYTE* p, unsigned long v) {
    p[0] = (BYTE)(v >> 24);
    p[1] = (BYTE)(v >> 16);
    p[2] = (BYTE)(v >> 8);
    p[3] = (BYTE)v;
}

// An unknown letter and an absent recorder give the same error. The caller owns the session, so it
// can change the state and save it within the same one.
HRESULT Drive::findPresent(WorldSession& session, RecorderState* out) const {
    if (!session.findRecorder(m_letter, out) || !out->present) return ENGINE_E_DEVICE_GONE;
    if (out->problem.empty()) return S_OK;
    m_world->noteOnce(m_letter, out->problem, ENGINE_E_BAD_WORLD);
    return ENGINE_E_BAD_WORLD;
}

HRESULT Drive::read(RecorderState* out) const {
    WorldSession session(*m_world);
    return findPresent(session, out);
}

// A lock or job counts only if another running process holds it, so the holder itself can go on. A
// running operation counts even when it is this process's own.
bool Drive::busy(const RecorderState& r) {
    if (r.busy || isOperationBusy(r)) return true;
    if (jobOfOtherProcess(r)) return true;
    return r.lockPid != 0 && !ownsLock(r) && processRunning(r.lockPid, r.lockStart);
}

bool Drive::jobOfOtherProcess(const RecorderState& r) {
    return r.jobPid != 0 && !isOwnProcess(r.jobPid, r.jobStart) && processRunning(r.jobPid, r.jobStart);
}

// The order of the tests decides the answer: a running operation outranks an open tray, and a
// missing medium comes before the spin-up wait. S_OK therefore implies that r.medium is set, and
// callers read it without a test.
HRESULT Drive::unitState(const RecorderState& r, Sense* sense) {
    Sense s = kReady;
    HRESULT hr = S_OK;
    if (!r.present) {
        s = kNotReportable;
        hr = ENGINE_E_DEVICE_GONE;
    } else if (isOperationBusy(r)) {
        s = r.opName == "Format" ? kFormatInProgress : kOperationInProgress;
        hr = ENGINE_E_BUSY;
    } else if (busy(r)) {
        s = kLongWriteInProgress;
        hr = ENGINE_E_BUSY;
    } else if (r.trayOpen) {
        s = kNoMediumTrayOpen;
        hr = ENGINE_E_NO_MEDIUM;
    } else if (!r.medium) {
        s = kNoMediumTrayClosed;
        hr = ENGINE_E_NO_MEDIUM;
    } else if (worldTimeMs() < r.readyAt) {
        s = kBecomingReady;
        hr = ENGINE_E_NOT_READY;
    }
    if (sense) *sense = s;
    return hr;
}

// The drive needs every capability bit the medium asks for. If it asks for 3 and the drive has 1,
// the masked value is 1 and the answer is false.
bool Drive::canWrite(const RecorderState& r) {
    return r.medium && !r.medium->rom && (r.caps & r.medium->writeCaps) == r.medium->writeCaps;
}

DWORD Drive::rawFlags(const RecorderState& r) {
    if (!r.hasDisc()) return 0;
    DWORD f = r.medium->kindFlags;
    // Formatting turns a sequential DVD-RW into a restricted overwrite one, so one flag replaces
    // the other.
    if ((f & ENGINE_DISC_DVDRW_SEQ) && r.formatted) f = (f & ~ENGINE_DISC_DVDRW_SEQ) | ENGINE_DISC_DVDRW_RO;
    if (r.medium->rom) return f | ENGINE_DISC_HOLDS_DATA;
    switch (r.condition) {
    case DiscCondition::Blank: f |= ENGINE_DISC_WRITABLE; break;
    case DiscCondition::Appendable: f |= ENGINE_DISC_HOLDS_DATA | ENGINE_DISC_WRITABLE; break;
    case DiscCondition::Closed: f |= ENGINE_DISC_HOLDS_DATA; break;
    }
    // Must follow the switch, because it takes back the writable flag set there.
    if (!canWrite(r)) f = (f & ~ENGINE_DISC_WRITABLE) | ENGINE_DISC_NOT_WRITABLE_HERE;
    return f;
}

DWORD Drive::freeBlocks(const RecorderState& r) {
    if (!r.hasDisc() || !canWrite(r) || r.condition == DiscCondition::Closed) return 0;
    // The test keeps the unsigned difference from wrapping. Capacity 1000 with 400 used gives 600.
    return r.capacity > r.used ? r.capacity - r.used : 0;
}

// The speeds of the disc the drive sees: behind an open tray it sees none.
std::vector<DWORD> Drive::writeSpeeds(const RecorderState& r) {
    // Without a visible disc the CD speeds apply. Callers rely on the falling order: front() is
    // the top speed and back() the lowest.
    std::vector<DWORD> v = (r.hasDisc() && r.medium->dvd) ? r.writeSpeedsDvd : r.writeSpeedsCd;
    std::sort(v.begin(), v.end(), [](DWORD a, DWORD b) { return a > b; });
    return v;
}

std::vector<DWORD> Drive::readSpeeds(const RecorderState& r) {
    std::vector<DWORD> v = (r.hasDisc() && r.medium->dvd) ? r.readSpeedsDvd : r.readSpeedsCd;
    std::sort(v.begin(), v.end(), [](DWORD a, DWORD b) { return a > b; });
    return v;
}

HRESULT Drive::readDisc(RecorderState* out) const {
    HRESULT hr = read(out);
    if (FAILED(hr)) return hr;
    return unitState(*out, nullptr);
}

HRESULT Drive::lock() {
    WorldSession session(*m_world);
    RecorderState r;
    HRESULT present = findPresent(session, &r);
    if (FAILED(present)) return present;
    if (busy(r)) return ENGINE_E_BUSY;
    Fault f;
    if (session.takeFault("Lock", m_letter, &f)) return f.hr;
    // A count left by another holder must not carry over. Within this process locks nest, so two
    // calls of lock() need two of unlock().
    if (!ownsLock(r)) r.lockCount = 0;
    r.lockPid = GetCurrentProcessId();
    r.lockStart = ownStartTime();
    r.lockCount++;
    session.save(r);
    return S_OK;
}

HRESULT Drive::unlock() {
    WorldSession session(*m_world);
    RecorderState r;
    HRESULT present = findPresent(session, &r);
    if (FAILED(present)) return present;
    if (ownsLock(r)) {
        // A count of 2 drops to 1 and keeps the lock; 1 drops to 0 and frees it by clearing the
        // pid. A lock held by another process is left alone.
        if (--r.lockCount <= 0) {
            r.lockCount = 0;
            r.lockPid = 0;
        }
        session.save(r);
    }
    return S_OK;
}

HRESULT Drive::setTray(bool open) {
    WorldSession session(*m_world);
    RecorderState r;
    HRESULT present = findPresent(session, &r);
    if (FAILED(present)) return present;
    if (busy(r)) return ENGINE_E_BUSY;
    Fault f;
    // Taken before the comparison below, so a fault is met even if the tray is already where it
    // should be.
    if (session.takeFault(open ? "Eject" : "Load", m_letter, &f)) return f.hr;
    if (r.trayOpen == open) return S_OK;
    r.trayOpen = open;
    // A closed tray with a disc spins up before the drive is ready.
    r.readyAt = (!open && r.medium) ? worldTimeMs() + (ULONGLONG)(kSpinUpMs * m_world->timeScale()) : 0;
    session.save(r);
    return S_OK;
}

HRESULT Drive::setSpeed(DWORD kbps) {
    WorldSession session(*m_world);
    RecorderState r;
    HRESULT present = findPresent(session, &r);
    if (FAILED(present)) return present;
    std::vector<DWORD> speeds = writeSpeeds(r);
    DWORD chosen = 0;
    // 0 and 0xFFFF choose no speed. The stored 0 is later read as the top speed by modeSense and
    // getPerformance.
    if (kbps != 0 && kbps != 0xFFFF && !speeds.empty()) {
        chosen = speeds.back();  // below the lowest: the lowest
        // Finds the fastest speed not above the request. With 8467, 5645 and 2822, a request for
        // 6000 gives 5645, and one for 1000 keeps 2822.
        for (DWORD s : speeds)
            if (s <= kbps) { chosen = s; break; }
    }
    r.currentSpeed = chosen;
    session.save(r);
    return S_OK;
}

HRESULT Drive::fault(const char* operation) const {
    WorldSession session(*m_world);
    Fault f;
    return session.takeFault(operation, m_letter, &f) ? f.hr : S_OK;
}

HRESULT Drive::runOperation(const char* name, IUnknown* progress, DWORD nominalMs,
                            const std::function<HRESULT(const RecorderState&)>& check,
                            const std::function<void(RecorderState&)>& finish) {
    // The time of one percent: 30000 ms at time scale 1 gives steps of 300 ms.
    DWORD stepMs = (DWORD)(nominalMs * m_world->timeScale() / 100.0);
    return runTask(name, progress, check, [stepMs](TaskProgress& task) { return task.runPercents(stepMs); }, finish);
}

// Works in three phases: one session checks the drive and marks it busy, the work runs with no
// session open here, and a second session clears the mark and, if the work succeeded, applies
// finish. A failure in the first phase returns before anything is saved.
HRESULT Drive::runTask(const char* name, IUnknown* progress,
                       const std::function<HRESULT(const RecorderState&)>& check,
                       const std::function<HRESULT(TaskProgress&)>& work,
                       const std::function<void(RecorderState&)>& finish) {
    Fault fault;
    bool faulted = false;
    {
        WorldSession session(*m_world);
        RecorderState r;
        HRESULT hr = findPresent(session, &r);
        if (FAILED(hr)) return hr;
        hr = unitState(r, nullptr);
        if (FAILED(hr)) return hr;
        hr = check(r);
        if (FAILED(hr)) return hr;
        // A fault at 0 percent or below fails the task before it starts. A later one goes to
        // TaskProgress, which stops the work at that percent.
        faulted = session.takeFault(name, m_letter, &fault);
        if (faulted && fault.atPercent <= 0) return fault.hr;
        // Saved before the work begins, so that other calls find the drive busy while it runs.
        r.opPid = GetCurrentProcessId();
        r.opStart = ownStartTime();
        r.opName = name;
        session.save(r);
    }
    HRESULT result;
    {
        TaskProgress task(progress, faulted ? &fault : nullptr);
        result = work(task);
    }
    WorldSession session(*m_world);
    // Loaded afresh, since saving the earlier copy would undo changes made during the work;
    // setSpeed, for one, does not wait for a busy drive.
    RecorderState r;
    if (!session.findRecorder(m_letter, &r)) return ENGINE_E_DEVICE_GONE;
    // Cleared after a failure too, or the drive would stay busy for as long as this process runs.
    r.opPid = 0;
    r.opName.clear();
    if (SUCCEEDED(result)) finish(r);
    session.save(r);
    return result;
}

int Drive::testUnitReady(Sense* sense) const {
    RecorderState r;
    if (FAILED(read(&r))) {
        *sense = kNotReportable;
        return 0;
    }
    return SUCCEEDED(unitState(r, sense)) ? 1 : 0;
}

int Drive::readDiscInformation(BYTE* buffer, int length, Sense* sense) const {
    RecorderState r;
    HRESULT hr = read(&r);
    if (SUCCEEDED(hr)) hr = unitState(r, sense);
    else *sense = kNotReportable;
    if (FAILED(hr)) return 0;
    // The length field does not count its own two bytes, hence 32 of 34.
    std::vector<BYTE> d(34, 0);
    putBE16(&d[0], 32);
    BYTE status = r.medium->rom ? 2 : (BYTE)r.condition;  // blank 0, appendable 1, closed 2
    // Session state: 0 empty, 1 incomplete, 3 complete. An appendable, erasable disc gives 0x10 |
    // 1 << 2 | 1, which is 0x15.
    BYTE lastSession = status == 0 ? 0 : (status == 1 ? 1 : 3);
    bool erasable = r.medium->blankable || r.medium->overwritable;
    d[2] = (BYTE)((erasable ? 0x10 : 0) | (lastSession << 2) | status);
    d[3] = 1;
    // The last session as the track table has it; on an appendable disc the
    // open session after it, whose one track is the blank one.
    ENGINE_SESSION_RECORD last;
    lastSessionRecord(r, &last);
    int sessions = 1, firstTrack = 1, lastTrack = 1;
    if (last.nSessionNumber > 0) {
        // If session 2 with track 2 is the last recorded one, an appendable disc reports 3
        // sessions and track 3 as the first and last track of the open one. A closed disc reports
        // 2 sessions and track 2.
        const bool open = status == 1;
        sessions = last.nSessionNumber + (open ? 1 : 0);
        firstTrack = open ? last.nLastTrack + 1 : last.nFirstTrack;
        lastTrack = last.nLastTrack + (open ? 1 : 0);
    }
    d[4] = (BYTE)sessions;
    d[5] = (BYTE)firstTrack;  // first track of the last session
    d[6] = (BYTE)lastTrack;
    d[7] = 0x20;  // unrestricted use
    d[8] = 0x00;  // CD-DA or CD-ROM
    putBE32(&d[20], r.capacity);
    return copyReply(d, buffer, length);
}

int Drive::readDvdStructure(BYTE* buffer, int length, int format, Sense* sense) const {
    RecorderState r;
    HRESULT hr = read(&r);
    if (SUCCEEDED(hr)) hr = unitState(r, sense);
    else *sense = kNotReportable;
    if (FAILED(hr)) return 0;
    if (!r.medium->dvd || !(r.caps & ENGINE_CAP_READ_DVD)) {
        *sense = kIncompatibleMedium;
        return 0;
    }
    if (format != 0) {
        *sense = kInvalidField;
        return 0;
    }
    std::vector<BYTE> d(4 + 2048, 0);
    // The 2048 bytes of the descriptor and the two header bytes after the length field.
    putBE16(&d[0], 2050);
    d[4] = (BYTE)(r.medium->bookType << 4);
    d[5] = 0x0F;  // 120 mm disc, no maximum rate given
    // Layer type is 1 for read-only, 2 for recordable and 4 for rewritable. The layer count is
    // stored less one, so a two-layer recordable disc gives 1 << 5 | 2, or 0x22.
    BYTE layerType = r.medium->rom ? 1 : (r.medium->blankable || r.medium->overwritable ? 4 : 2);
    d[6] = (BYTE)(((r.medium->layers - 1) & 3) << 5 | layerType);
    putBE32(&d[8], 0x30000);
    // The last sector, not the count: data starts at 0x30000, so a capacity of 100 ends at
    // 0x30063.
    putBE32(&d[12], 0x30000 + r.capacity - 1);
    return copyReply(d, buffer, length);
}

int Drive::getConfiguration(BYTE* buffer, int length, Sense* sense) const {
    RecorderState r;
    if (FAILED(read(&r))) {
        *sense = kNotReportable;
        return 0;
    }
    // An empty drive still gets an answer, with profile 0, so unitState is used just to give the
    // busy sense.
    if (busy(r)) {
        unitState(r, sense);
        return 0;
    }
    *sense = kReady;
    WORD profile = r.hasDisc() ? r.medium->profile : 0;
    if (profile == 0x14 && r.formatted) profile = 0x13;  // DVD-RW restricted overwrite
    std::vector<BYTE> d(16, 0);
    // Counts the bytes after this field: 4 more of header and 8 of the profile list feature.
    putBE32(&d[0], 12);
    putBE16(&d[6], profile);
    d[10] = 0x03;  // profile list: persistent, current
    d[11] = 4;
    putBE16(&d[12], profile);
    d[14] = profile ? 1 : 0;
    return copyReply(d, buffer, length);
}

int Drive::modeSense(BYTE* buffer, int length, int pageControl, int pageCode, Sense* sense) const {
    RecorderState r;
    if (FAILED(read(&r))) {
        *sense = kNotReportable;
        return 0;
    }
    // Serves page 0x2A with its current values; page control 0 asks for those.
    if (pageCode != 0x2A || pageControl != 0) {
        *sense = kInvalidField;
        return 0;
    }
    *sense = kReady;
    std::vector<DWORD> speeds = writeSpeeds(r);
    DWORD top = speeds.empty() ? 0 : speeds.front();
    DWORD current = r.currentSpeed ? r.currentSpeed : top;
    std::vector<BYTE> d(8 + 32, 0);
    // Neither length counts the bytes up to its own end: 40 gives 38 here, and the 32-byte page
    // gives 30 below.
    putBE16(&d[0], (unsigned)(d.size() - 2));
    BYTE* p = &d[8];
    p[0] = 0x2A;
    p[1] = 30;
    p[2] = 0x3F;  // reads CD-R, CD-RW, DVD kinds
    p[3] = (BYTE)(((r.caps & ENGINE_CAP_WRITE_CDR) ? 0x01 : 0) | ((r.caps & ENGINE_CAP_WRITE_CDRW) ? 0x02 : 0) |
                  ((r.caps & ENGINE_CAP_TEST_WRITE) ? 0x04 : 0) | ((r.caps & ENGINE_CAP_WRITE_DVDR) ? 0x10 : 0) |
                  ((r.caps & ENGINE_CAP_WRITE_DVDRAM) ? 0x20 : 0));
    putBE16(p + 8, top);
    putBE16(p + 12, (unsigned)r.bufferKB);
    putBE16(p + 14, current);
    putBE16(p + 18, top);
    putBE16(p + 20, current);
    putBE16(p + 28, current);
    putBE16(p + 30, top);
    return copyReply(d, buffer, length);
}

int Drive::getPerformance(BYTE* buffer, int length, int type, Sense* sense) const {
    RecorderState r;
    if (FAILED(read(&r))) {
        *sense = kNotReportable;
        return 0;
    }
    *sense = kReady;
    std::vector<DWORD> speeds = writeSpeeds(r);
    std::vector<BYTE> d;
    if (type == 3) {
        // Write speed descriptors, one per speed of the inserted disc.
        d.assign(8 + 16 * speeds.size(), 0);
        // The header bytes after this field plus the descriptors: three speeds give 52 in a reply
        // of 56 bytes.
        putBE32(&d[0], (unsigned long)(4 + 16 * speeds.size()));
        for (size_t k = 0; k < speeds.size(); ++k) {
            BYTE* p = &d[8 + 16 * k];
            putBE32(p + 4, r.capacity);
            putBE32(p + 8, speeds[k]);
            putBE32(p + 12, speeds[k]);
        }
    } else if (type == 0) {
        // Performance at the start and end of the disc at the current speed.
        DWORD current = r.currentSpeed ? r.currentSpeed : (speeds.empty() ? 0 : speeds.front());
        d.assign(8 + 16, 0);
        putBE32(&d[0], 4 + 16);
        putBE32(&d[4], current);
        putBE32(&d[12], current);
        putBE32(&d[16], r.capacity);
        putBE32(&d[20], current);
    } else {
        *sense = kInvalidField;
        return 0;
    }
    return copyReply(d, buffer, length);
}

int Drive::executeCommand(BYTE* buffer, int length, int commandLength, const BYTE* cdb, Sense* sense) {
    // Six bytes are enough for the cases that read up to cdb[5]; those that read further test
    // commandLength themselves.
    if (!cdb || commandLength < 6) {
        *sense = kInvalidCommand;
        return 0;
    }
    RecorderState r;
    if (FAILED(read(&r))) {
        *sense = kNotReportable;
        return 0;
    }
    switch (cdb[0]) {
    case 0x00:  // TEST UNIT READY
        return testUnitReady(sense);
    case 0x12: {  // INQUIRY
        // Filled with spaces because the text fields are padded, not terminated. Longer names are
        // cut to 8, 16 and 4 characters.
        std::vector<BYTE> d(36, ' ');
        d[0] = 0x05;
        d[1] = 0x80;
        d[2] = 0x05;
        d[3] = 0x32;
        d[4] = 31;
        d[5] = d[6] = d[7] = 0;
        std::memcpy(&d[8], r.vendor.c_str(), std::min<size_t>(8, r.vendor.size()));
        std::memcpy(&d[16], r.model.c_str(), std::min<size_t>(16, r.model.size()));
        std::memcpy(&d[32], r.revision.c_str(), std::min<size_t>(4, r.revision.size()));
        *sense = kReady;
        return copyReply(d, buffer, length);
    }
    case 0x1B: {  // START STOP UNIT
        // With the load bit set, start tells the direction: 0x03 closes the tray and 0x02 opens
        // it. Without that bit nothing moves and the command succeeds.
        bool loadEject = (cdb[4] & 0x02) != 0, start = (cdb[4] & 0x01) != 0;
        if (loadEject && FAILED(setTray(!start))) {
            unitState(r, sense);
            return 0;
        }
        *sense = kReady;
        return 1;
    }
    case 0x1E:  // PREVENT ALLOW MEDIUM REMOVAL
        *sense = kReady;
        return 1;
    case 0x25: {  // READ CAPACITY
        if (FAILED(unitState(r, sense))) return 0;
        std::vector<BYTE> d(8, 0);
        // The reply holds the address of the last block, so 500 used blocks give 499. A disc with
        // none gives 0.
        putBE32(&d[0], r.used ? r.used - 1 : 0);
        putBE32(&d[4], 2048);
        return copyReply(d, buffer, length);
    }
    case 0x46:
        return getConfiguration(buffer, length, sense);
    case 0x51:
        return readDiscInformation(buffer, length, sense);
    case 0x5A:
        // One byte carries both values: the top two bits are the page control, the lower six the
        // page code.
        return modeSense(buffer, length, cdb[2] >> 6, cdb[2] & 0x3F, sense);
    case 0xAC:
        return commandLength >= 11 ? getPerformance(buffer, length, cdb[10], sense) : 0;
    case 0xAD:
        return commandLength >= 8 ? readDvdStructure(buffer, length, cdb[7], sense) : 0;
    case 0xBB:  // SET CD SPEED
        *sense = kReady;
        return SUCCEEDED(setSpeed((DWORD)(cdb[4] << 8 | cdb[5]))) ? 1 : 0;
    case 0xBD: {  // MECHANISM STATUS
        std::vector<BYTE> d(8, 0);
        d[0] = 0;  // changer ready, no changer
        d[1] = (BYTE)((isOperationBusy(r) ? 3 << 5 : 0) | (r.trayOpen ? 0x10 : 0));
        *sense = kReady;
        return copyReply(d, buffer, length);
    }
    default:
        *sense = kInvalidCommand;
        return 0;
    }
}

bool Drive::readSectors(DWORD sector, int count, BYTE* out) const {
    RecorderState r;
    if (FAILED(readDisc(&r))) return false;
    // Added in 64 bits so the sum cannot wrap. The limit is the capacity, not the used blocks, so
    // sectors not yet written can be read as zeros.
    if (count < 0 || (ULONGLONG)sector + (ULONGLONG)count > r.capacity) return false;
    std::memset(out, 0, (size_t)count * 2048);
    HANDLE h = CreateFileA(contentPath(r).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;  // nothing written yet
    LARGE_INTEGER pos;
    pos.QuadPart = (LONGLONG)sector * 2048;
    DWORD n = 0;
    if (SetFilePointerEx(h, pos, nullptr, FILE_BEGIN)) ReadFile(h, out, (DWORD)count * 2048, &n, nullptr);
    CloseHandle(h);
    return true;
}

// Asks for the newer interface first. With neither one m_face stays null, and report() lets the
// work go on without telling anyone.
ProgressReporter::ProgressReporter(IUnknown* progress) {
    if (!progress) return;
    if (FAILED(progress->QueryInterface(IID_IEngineProgressEvents2, (void**)&m_face)))
        if (FAILED(progress->QueryInterface(IID_IEngineProgressEvents, (void**)&m_face))) m_face = nullptr;
}

ProgressReporter::~ProgressReporter() {
    if (m_face) m_face->Release();
}

TaskProgress::TaskProgress(IUnknown* progress, const Fault* fault) : m_reporter(progress) {
    if (fault) m_fault = *fault, m_faulted = true;
}

// A fault is tested before the caller is told of the percent. The reason is kept in m_stop, as
// false says just that the work must end.
bool TaskProgress::report(int percent) {
    if (m_faulted && percent >= m_fault.atPercent) {
        m_stop = m_fault.hr;
        return false;
    }
    if (!m_reporter.report(percent)) {
        m_stop = E_ABORT;
        return false;
    }
    return true;
}

HRESULT TaskProgress::runPercents(DWORD stepMs) {
    for (int percent = 1; percent <= 100; ++percent) {
        if (stepMs) Sleep(stepMs);
        if (!report(percent)) return m_stop;
    }
    return S_OK;
}

bool TaskProgress::reportBytes(uint64_t done, uint64_t total) {
    int percent = total ? (int)(done * 100 / total) : 100;
    // No new percent to report; after a stop the answer stays false. Otherwise a step from 3 to 7
    // reports 4, 5, 6 and 7.
    if (percent <= m_last) return m_stop == S_OK;
    // Every percent passed is reported, so a fault set at a percent meets it.
    for (int p = m_last + 1; p <= percent; ++p)
        if (!report(p)) return false;
    m_last = percent;
    return true;
}

// An error of the worker's own outranks the stop. E_ABORT, or success in spite of a stop, gives
// way to m_stop, so a fault comes out with its own code.
HRESULT TaskProgress::result(HRESULT hr) const {
    // A stop asked through progress surfaces as E_ABORT from the worker.
    return (m_stop != S_OK && (hr == E_ABORT || SUCCEEDED(hr))) ? m_stop : hr;
}

bool ProgressReporter::report(int percent) {
    if (!m_face) return true;
    BOOL cancel = FALSE;
    // Both faces share one layout: OnStatus, then OnProgress.
    static_cast<IEngineProgressEvents*>(m_face)->OnProgress(percent, &cancel);
    return !cancel;
}

// Tries the content path with each extension added and returns the first file found, .ixb before
// .ixa. An empty result makes ReadDisc treat the disc as data sessions.
std::wstring Drive::keptImage(const RecorderState& r) const {
    for (const char* ext : {".ixb", ".ixa"}) {
        std::wstring path = toWide((contentPath(r) + ext).c_str());
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return std::wstring();
}

void Drive::deleteKeptImages(const RecorderState& r) const {
    // Both go, because keptImage would take either one left over for the image of the disc now in
    // the drive.
    for (const char* ext : {".ixb", ".ixa"}) DeleteFileA((contentPath(r) + ext).c_str());
}

}  // namespace txengine
