/*
 * Answers questions about one active recorder, whose letter each object keeps in m_letter, and
 * carries out tray, lock and busy requests. A typical method copies the letter, reads the
 * recorder's state through Drive, asks whether a fault is set for the call, computes its answer
 * and logs the result. The yes/no questions share test(), and the tray and lock calls share
 * trayOrLock(). SetActiveDevice moves the letter and also stores it in the world, where new
 * objects find it. Sessions are closed before callbacks or a window run.
 */
#include "hostapi/BurnDeviceCtrl.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "AboutBox.h"
#include "ProcessStamp.h"
#include "hostapi/ActiveRecorder.h"
#include "hostapi/MediaKinds.h"

namespace txengine {

namespace {

// Masks are tested for any common bit, so a recorder that writes just one of these kinds already
// counts as a DVD writer.
const DWORD kDvdWriting = ENGINE_CAP_WRITE_DVDR | ENGINE_CAP_WRITE_DVDRW | ENGINE_CAP_WRITE_DVDPLUSR |
                          ENGINE_CAP_WRITE_DVDPLUSRW | ENGINE_CAP_WRITE_DVDRAM;
const DWORD kCdWriting = ENGINE_CAP_WRITE_CDR | ENGINE_CAP_WRITE_CDRW;
// Writes that can leave a DVD open for another session.
const DWORD kAppendableDvdWriting = ENGINE_CAP_WRITE_DVDR | ENGINE_CAP_WRITE_DVDRW | ENGINE_CAP_WRITE_DVDPLUSR;

// The operation name counts only while the process that recorded it still runs, so a name left
// behind by an ended process does not report a burn.
bool runningOperationIs(const RecorderState& r, std::initializer_list<const char*> names) {
    if (!processRunning(r.opPid, r.opStart)) return false;
    for (const char* name : names)
        if (r.opName == name) return true;
    return false;
}

// "16x" or "2.4x": the speed as a factor of 1x, to a tenth.
void speedText(DWORD kbps, DWORD perX, char* text, size_t size) {
    // Adding half of perX rounds to the nearest tenth. With perX 1385, 3324 gives (33240 + 692) /
    // 1385 = 24, shown as "2.4x", and 22160 gives 160, shown as "16x". perX must not be 0.
    DWORD tenths = (kbps * 10 + perX / 2) / perX;
    if (tenths % 10 == 0) std::snprintf(text, size, "%lux", (unsigned long)(tenths / 10));
    else std::snprintf(text, size, "%lu.%lux", (unsigned long)(tenths / 10), (unsigned long)(tenths % 10));
}

}  // namespace

// The starting recorder is chosen once. A later change of the last used recorder by another object
// does not move this one.
BurnDeviceCtrl::BurnDeviceCtrl(std::shared_ptr<World> world) : m_world(std::move(world)) {
    WorldSession session(*m_world);
    m_letter = startingLetter(session);
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through the IBurnDeviceCtrl base, because several bases carry it and
    // COM identity needs the same pointer on every query.
    if (answerInterface<IBurnDeviceCtrl>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IBurnDeviceCtrl>(riid, IID_IBurnDeviceCtrl, this, ppv) ||
        answerInterface<IBurnDiscInfo>(riid, IID_IBurnDiscInfo, this, ppv) ||
        answerInterface<IBurnDeviceBusy>(riid, IID_IBurnDeviceBusy, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// Works in two steps: the matching records are copied under a session, then handed to the callback
// after the session has closed. The record pointer refers to a local copy, so a callback that
// wants to keep the data must copy it.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::EnumDevice(BURN_ENUM_DEVICE_PROC callback, int kind, int* count,
                                                     long context) {
    if (count) *count = 0;
    if (!callback) return E_POINTER;
    if (kind != BURN_RECORDERS_DVD && kind != BURN_RECORDERS_CD) return E_INVALIDARG;
    const DWORD writing = kind == BURN_RECORDERS_DVD ? kDvdWriting : kCdWriting;
    std::vector<_deviceinfotag> records;
    HRESULT hr = S_OK;
    {
        WorldSession session(*m_world);
        Fault f;
        // The fault is asked for with letter 0, as the call concerns no single recorder. A failing
        // fault leaves the list empty, so the callback is not called.
        if (session.takeFault("EnumDevice", 0, &f)) hr = f.hr;
        else
            for (const RecorderState& r : session.recorders())
                if (r.present && (r.caps & writing)) records.push_back(recordOf(r));
    }
    // The callback may call the engine: the world is not held meanwhile.
    int passed = 0;
    if (SUCCEEDED(hr))
        for (const _deviceinfotag& record : records) {
            // Counting comes before the call, so the record at which the callback stops is
            // included. If it returns 0 for the second of three records, it has seen indexes 0 and
            // 1 and count is 2.
            ++passed;
            if (!callback(&record, passed - 1, context)) break;
        }
    if (count) *count = passed;
    m_world->log(0, "EnumDevice", std::to_string(passed), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::EnumDeviceSpeed(BURN_ENUM_SPEED_PROC callback, int, int* count,
                                                          long context) {
    if (count) *count = 0;
    if (!callback) return E_POINTER;
    // One copy of the letter serves the whole call, so a SetActiveDevice on another thread cannot
    // switch recorders halfway.
    char letter = (char)m_letter;
    if (!letter) return ENGINE_E_NOT_BOUND;
    Drive drive(m_world, letter);
    RecorderState r;
    HRESULT hr = drive.read(&r);
    if (SUCCEEDED(hr)) hr = drive.fault("EnumDeviceSpeed");
    std::vector<_devicespeedinfotag> records;
    // A failed unit state, such as an empty drive, or a disc the recorder cannot write is not put
    // into hr: the call succeeds with a count of 0.
    if (SUCCEEDED(hr) && SUCCEEDED(Drive::unitState(r, nullptr)) && Drive::canWrite(r)) {
        const DWORD perX = Drive::perX(r);
        _devicespeedinfotag max;
        std::memset(&max, 0, sizeof max);
        std::snprintf(max.szText, sizeof max.szText, "Maximum");
        // The maximum entry comes first and leaves dwSpeed at 0. Callers recognise it by bMaximum,
        // and the real speeds follow from index 1.
        max.bMaximum = TRUE;
        max.dwPerX = perX;
        records.push_back(max);
        for (DWORD kbps : Drive::writeSpeeds(r)) {
            _devicespeedinfotag s;
            std::memset(&s, 0, sizeof s);
            speedText(kbps, perX, s.szText, sizeof s.szText);
            s.dwPerX = perX;
            s.dwSpeed = kbps;
            records.push_back(s);
        }
    }
    int passed = 0;
    for (const _devicespeedinfotag& record : records) {
        ++passed;
        if (!callback(&record, passed - 1, context)) break;
    }
    if (count) *count = passed;
    drive.log("EnumDeviceSpeed", std::to_string(passed), hr);
    return hr;
}

// Finds the recorder, checks it and stores the choice in one session, so no other process can
// change the world between the check and the write.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::SetActiveDevice(int address1, int address2) {
    char letter = 0;
    HRESULT hr = S_OK;
    {
        WorldSession session(*m_world);
        letter = letterForAddress(session, address1, address2);
        RecorderState r;
        Fault f;
        // letterForAddress also matches recorders that are not present, so findPresent has to
        // follow. Its empty branch just keeps the failure in hr. The fault is asked for last, when
        // the call would otherwise succeed.
        if (!letter) hr = E_INVALIDARG;
        else if (FAILED(hr = Drive(m_world, letter).findPresent(session, &r))) {
        } else if (session.takeFault("SetActiveDevice", letter, &f)) {
            hr = f.hr;
        } else {
            setLastUsed(session, letter);
        }
    }
    // The member follows only after the world has taken the choice; on failure the former recorder
    // stays active.
    if (SUCCEEDED(hr)) InterlockedExchange(&m_letter, letter);
    char detail[32];
    std::snprintf(detail, sizeof detail, "%d,%d", address1, address2);
    m_world->log(letter, "SetActiveDevice", detail, hr);
    return hr;
}

// Reports the choice stored in the world, which can differ from this object's m_letter once
// another object has selected a recorder. With none stored the result is ENGINE_E_NOT_BOUND.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::GetLastUsedDriveRecord(int* address1, int* address2, long* target,
                                                                 long* lun, long* caps) {
    RecorderState r;
    char letter = 0;
    HRESULT hr = S_OK;
    {
        WorldSession session(*m_world);
        letter = lastUsedLetter(session);
        hr = letter ? Drive(m_world, letter).findPresent(session, &r) : ENGINE_E_NOT_BOUND;
    }
    // Each pointer may be null, and on failure the caller's variables keep their former values
    // instead of being zeroed.
    if (SUCCEEDED(hr)) {
        RecorderNumbers n = numbersOf(r);
        if (address1) *address1 = n.address1;
        if (address2) *address2 = n.address2;
        if (target) *target = n.target;
        if (lun) *lun = n.lun;
        if (caps) *caps = n.caps;
    }
    m_world->log(letter, "GetLastUsedDriveRecord", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::GetDeviceStatus(int* status) {
    if (!status) return E_POINTER;
    *status = 0;
    char letter = (char)m_letter;
    if (!letter) return ENGINE_E_NOT_BOUND;
    Drive drive(m_world, letter);
    RecorderState r;
    HRESULT hr = drive.readDisc(&r);
    // A fault is asked for only once the disc has been read, so a real failure of the drive takes
    // precedence and the status stays 0.
    if (SUCCEEDED(hr)) hr = drive.fault("GetDeviceStatus");
    if (SUCCEEDED(hr)) *status = (int)Drive::rawFlags(r);
    drive.log("GetDeviceStatus", std::to_string(*status), hr);
    return hr;
}

// Changes nothing in this object: it reads the recorder again and reports whether the unit is
// usable.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::Refresh() {
    char letter = (char)m_letter;
    if (!letter) return ENGINE_E_NOT_BOUND;
    Drive drive(m_world, letter);
    RecorderState r;
    HRESULT hr = drive.read(&r);
    if (SUCCEEDED(hr)) hr = drive.fault("Refresh");
    if (SUCCEEDED(hr)) hr = Drive::unitState(r, nullptr);
    // An empty drive is a state the caller reads next, not a failure.
    if (hr == ENGINE_E_NO_MEDIUM) hr = S_OK;
    drive.log("Refresh", "", hr);
    return hr;
}

// The recorders are counted in a scope of their own, so the world is released before the box is
// shown.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::ShowAbout(HWND owner) {
    int recorders = 0;
    {
        WorldSession session(*m_world);
        for (const RecorderState& r : session.recorders())
            if (r.present) ++recorders;
    }
    HRESULT hr = showAboutBox(owner, recorders);
    m_world->log(0, "ShowAbout", "", hr);
    return hr;
}

// Sets the letter on every path, 0 on failure, so callers may log it without a check. A text that
// names no drive is refused rather than replaced by the active recorder. Whether a recorder with
// that letter exists is not checked here.
HRESULT BurnDeviceCtrl::driveFor(const char* text, char* letter) {
    *letter = 0;
    if (text && *text) {
        *letter = letterOfDriveText(text);
        return *letter ? S_OK : E_INVALIDARG;
    }
    *letter = (char)m_letter;
    return *letter ? S_OK : ENGINE_E_NOT_BOUND;
}

// Common path of the lock, load and eject calls. act receives a Drive that lives only for this
// call, and a text that cannot be resolved is logged without act being run.
HRESULT BurnDeviceCtrl::trayOrLock(const char* op, const char* text, const std::function<HRESULT(Drive&)>& act) {
    char letter;
    HRESULT hr = driveFor(text, &letter);
    if (SUCCEEDED(hr)) {
        Drive drive(m_world, letter);
        hr = act(drive);
    }
    m_world->log(letter, op, text ? text : "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::LockDevice(const char* drive, DWORD release, DWORD) {
    // A nonzero release unlocks the drive and 0 locks it.
    return trayOrLock("LockDevice", drive, [release](Drive& d) { return release ? d.unlock() : d.lock(); });
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::LoadDevice(const char* drive, DWORD, DWORD) {
    return trayOrLock("LoadDevice", drive, [](Drive& d) { return d.setTray(false); });
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::EjectDevice(const char* drive, DWORD, DWORD) {
    return trayOrLock("EjectDevice", drive, [](Drive& d) { return d.setTray(true); });
}

// FALSE covers three cases: the condition does not hold, the recorder could not be read, or none
// is active. Only the log entry, which carries hr, tells them apart. Unlike the status and
// capacity calls, no fault is asked for by name.
BOOL BurnDeviceCtrl::test(const char* op, const std::function<bool(const RecorderState&)>& holds) {
    char letter = (char)m_letter;
    BOOL answer = FALSE;
    HRESULT hr = ENGINE_E_NOT_BOUND;
    if (letter) {
        RecorderState r;
        hr = Drive(m_world, letter).read(&r);
        if (SUCCEEDED(hr)) answer = holds(r) ? TRUE : FALSE;
    }
    m_world->log(letter, op, answer ? "1" : "0", hr);
    return answer;
}

BOOL BurnDeviceCtrl::kindTest(const char* op, char kind) {
    return test(op, [kind](const RecorderState& r) { return isMediaKind(r, kind); });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsDiscPresent() {
    return test("IsDiscPresent", [](const RecorderState& r) { return r.hasDisc(); });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsDVDMedia() {
    // hasDisc comes first so that medium is read only with a disc loaded. The other tests that use
    // medium keep the same order.
    return test("IsDVDMedia", [](const RecorderState& r) { return r.hasDisc() && r.medium->dvd; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsSupportFormatDVDPlusRW() {
    // Asks about the loaded disc and the recorder together: a recorder able to write DVD+RW still
    // answers FALSE while another kind of disc is in it.
    return test("IsSupportFormatDVDPlusRW", [](const RecorderState& r) {
        return r.hasDisc() && (r.medium->kindFlags & ENGINE_DISC_DVDPLUSRW) && Drive::canWrite(r);
    });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsBlankDisc() {
    return test("IsBlankDisc", [](const RecorderState& r) {
        // A read-only medium is not reported as blank, whatever its condition says.
        return r.hasDisc() && !r.medium->rom && r.condition == DiscCondition::Blank;
    });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsConfirmNeeded() {
    return test("IsConfirmNeeded",
                [](const RecorderState& r) { return (Drive::rawFlags(r) & ENGINE_DISC_HOLDS_DATA) != 0; });
}

// Takes the public method's name so that a fault set for that method applies. It does not log;
// both callers do so under their own names. On failure the count is 0.
HRESULT BurnDeviceCtrl::freeBlocks(const char* op, DWORD* blocks) {
    *blocks = 0;
    char letter = (char)m_letter;
    if (!letter) return ENGINE_E_NOT_BOUND;
    Drive drive(m_world, letter);
    RecorderState r;
    HRESULT hr = drive.readDisc(&r);
    if (SUCCEEDED(hr)) hr = drive.fault(op);
    if (SUCCEEDED(hr)) *blocks = Drive::freeBlocks(r);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::GetCapacitySectors(DWORD* sectors) {
    if (!sectors) return E_POINTER;
    HRESULT hr = freeBlocks("GetCapacitySectors", sectors);
    m_world->log((char)m_letter, "GetCapacitySectors", std::to_string(*sectors), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::GetFreeSpaceMB(DWORD* megabytes) {
    if (!megabytes) return E_POINTER;
    DWORD blocks = 0;
    // Blocks are 2048 bytes. The product is formed in 64 bits because a DWORD would overflow from
    // 2097152 blocks on. The shift drops the fraction: 2295104 blocks are 4482.6 MB and give 4482.
    HRESULT hr = freeBlocks("GetFreeSpaceMB", &blocks);
    *megabytes = (DWORD)(((ULONGLONG)blocks * 2048) >> 20);
    m_world->log((char)m_letter, "GetFreeSpaceMB", std::to_string(*megabytes), hr);
    return hr;
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsSupportBurnProof() {
    // This and the other tests on caps alone describe the recorder, so they need no disc.
    return test("IsSupportBurnProof", [](const RecorderState& r) { return (r.caps & ENGINE_CAP_BURN_PROOF) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsSupportWriteTest() {
    return test("IsSupportWriteTest", [](const RecorderState& r) { return (r.caps & ENGINE_CAP_TEST_WRITE) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsSupportAppendableDVD() {
    return test("IsSupportAppendableDVD",
                [](const RecorderState& r) { return (r.caps & kAppendableDvdWriting) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsSupportAppendableCD() {
    // Uses the same mask as IsCDWriter, so both give the same answer for a recorder.
    return test("IsSupportAppendableCD", [](const RecorderState& r) { return (r.caps & kCdWriting) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsErasable() {
    return test("IsErasable", [](const RecorderState& r) {
        // Either way of reusing the disc is enough, but the recorder must also be able to write
        // it.
        return r.hasDisc() && (r.medium->blankable || r.medium->overwritable) && Drive::canWrite(r);
    });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsDVDWriter() {
    return test("IsDVDWriter", [](const RecorderState& r) { return (r.caps & kDvdWriting) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsCDWriter() {
    return test("IsCDWriter", [](const RecorderState& r) { return (r.caps & kCdWriting) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsSupportQuickEject() {
    // No capability bit of its own is read: the DVD+RW writing bit decides.
    return test("IsSupportQuickEject",
                [](const RecorderState& r) { return (r.caps & ENGINE_CAP_WRITE_DVDPLUSRW) != 0; });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsBurning() {
    // The operation is read from the world's state, so one run by another process counts too. The
    // names are compared exactly and must match those stored in opName.
    return test("IsBurning", [](const RecorderState& r) {
        return runningOperationIs(r, {"Write", "BurnImage", "Format", "Finish"});
    });
}

BOOL STDMETHODCALLTYPE BurnDeviceCtrl::IsErasing() {
    return test("IsErasing", [](const RecorderState& r) { return runningOperationIs(r, {"Erase", "EraseDisc"}); });
}

// Claims the recorder for the calling process, not for this object. A second call from the same
// process therefore also gets ENGINE_E_BUSY until ClearBusy.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::TestAndSetBusy() {
    char letter = (char)m_letter;
    HRESULT hr = ENGINE_E_NOT_BOUND;
    if (letter) {
        // One world session: the test and the set are one step for every
        // process.
        WorldSession session(*m_world);
        RecorderState r;
        Fault f;
        if (FAILED(hr = Drive(m_world, letter).findPresent(session, &r))) {
        } else if (Drive::busy(r) || processRunning(r.jobPid, r.jobStart)) {
            hr = ENGINE_E_BUSY;
        } else if (session.takeFault("TestAndSetBusy", letter, &f)) {
            hr = f.hr;
        } else {
            r.jobPid = GetCurrentProcessId();
            // The start time is stored with the process id because Windows reuses ids; together
            // they identify the claimant.
            r.jobStart = ownStartTime();
            // r is a local copy, so the claim becomes visible to others only through this save.
            session.save(r);
        }
    }
    m_world->log(letter, "TestAndSetBusy", "", hr);
    return hr;
}

// Any object in the claiming process can give the claim back. The result is S_OK when it was
// released, ENGINE_E_BUSY when another process holds it and S_FALSE when there was nothing to
// release.
HRESULT STDMETHODCALLTYPE BurnDeviceCtrl::ClearBusy() {
    char letter = (char)m_letter;
    HRESULT hr = ENGINE_E_NOT_BOUND;
    if (letter) {
        WorldSession session(*m_world);
        RecorderState r;
        if (FAILED(hr = Drive(m_world, letter).findPresent(session, &r))) {
        } else if (r.jobPid != 0 && isOwnProcess(r.jobPid, r.jobStart)) {
            r.jobPid = 0;
            r.jobStart = 0;
            session.save(r);
        } else {
            hr = Drive::jobOfOtherProcess(r) ? ENGINE_E_BUSY : S_FALSE;
        }
    }
    m_world->log(letter, "ClearBusy", "", hr);
    return hr;
}

}  // namespace txengine
