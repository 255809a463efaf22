/*
 * Implements the recorder client on top of the drive commands it inherits. Queries read the
 * drive's state anew on each call, while the Set methods keep their values in the object for the
 * writers of a job to fetch. Methods that return an HRESULT log their outcome; the plain yes/no
 * and number queries do not log here.
 */
#include "RecorderClient.h"

#include <cstdio>

#include "hostapi/ImageEntries.h"

namespace txengine {

// world may be null, in which case nothing is logged.
HRESULT removeFileFor(const World* world, const char* path) {
    HRESULT hr = S_OK;
    if (!path || !*path) hr = E_INVALIDARG;
    else if (!DeleteFileA(path) && GetLastError() != ERROR_FILE_NOT_FOUND) hr = HRESULT_FROM_WIN32(GetLastError());
    if (world) world->log(0, "RemoveFile", path ? path : "", hr);
    return hr;
}

RecorderClient::RecorderClient(std::shared_ptr<World> world, char letter) : DriveCommands(std::move(world), letter) {
    InitializeCriticalSection(&m_guard);
}

RecorderClient::~RecorderClient() { DeleteCriticalSection(&m_guard); }

HRESULT STDMETHODCALLTYPE RecorderClient::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown goes through IEngineRecorderClient, so that every query for it gives the same
    // pointer. The interfaces of the DriveCommands base are tried last.
    if (answerInterface<IEngineRecorderClient>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineRecorderClient>(riid, IID_IEngineRecorderClient, this, ppv) ||
        answerInterface<IEngineDiscInfo>(riid, IID_IEngineDiscInfo, this, ppv) || answerCommandInterfaces(riid, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// Returns a copy, so a method that needs several values should take one state and use it
// throughout. The result of the read is dropped.
RecorderState RecorderClient::state() {
    RecorderState r;
    m_drive.read(&r);
    return r;
}

// One common bit is enough for TRUE, so pass a single capability; a mask of two would not test for
// both.
BOOL RecorderClient::reads(DWORD cap) { return (state().caps & cap) ? TRUE : FALSE; }
BOOL RecorderClient::writes(DWORD cap) { return (state().caps & cap) ? TRUE : FALSE; }
// slot is a bit position counted from 0. The header uses slots up to 36, so the features field has
// to be wider than 32 bits.
BOOL RecorderClient::feature(int slot) { return (state().features >> slot) & 1 ? TRUE : FALSE; }

HRESULT STDMETHODCALLTYPE RecorderClient::RemoveFile(const char* path) {
    return removeFileFor(m_drive.world().get(), path);
}

HRESULT STDMETHODCALLTYPE RecorderClient::GetImageEntryCount(const char* path, int* count) {
    return countImageEntries(m_drive.world().get(), path, count);
}

const char* STDMETHODCALLTYPE RecorderClient::GetDescription() {
    RecorderState r = state();
    // The drive is read before the lock is taken, so the lock covers only the shared text.
    EnterCriticalSection(&m_guard);
    // The text stays valid while the client lives; it only changes when the
    // world names another recorder model.
    std::string text = r.vendor + " " + r.model + " " + r.revision;
    // Comparing first leaves the buffer alone while the text is the same, so pointers handed out
    // earlier keep pointing at it.
    if (text != m_description) m_description = text;
    const char* p = m_description.c_str();
    LeaveCriticalSection(&m_guard);
    return p;
}

// Keeps nothing in the client; it only reports whether the drive can be read and has no fault set
// for "Open".
HRESULT STDMETHODCALLTYPE RecorderClient::Open(int, int) {
    RecorderState r;
    HRESULT hr = m_drive.read(&r);
    if (SUCCEEDED(hr)) hr = m_drive.fault("Open");
    m_drive.log("Open", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE RecorderClient::GetMaxSpeeds(DWORD* readKBps, DWORD* readPerX, DWORD* writeKBps,
                                                       DWORD* writePerX) {
    RecorderState r;
    HRESULT hr = m_drive.read(&r);
    std::vector<DWORD> reads, writes;
    if (SUCCEEDED(hr)) {
        reads = Drive::readSpeeds(r);
        writes = Drive::writeSpeeds(r);
    }
    // The first entry serves as the maximum, which relies on Drive listing the fastest speed
    // first. An empty list, as after a failed read, gives 0.
    if (readKBps) *readKBps = reads.empty() ? 0 : reads.front();
    if (writeKBps) *writeKBps = writes.empty() ? 0 : writes.front();
    if (readPerX) *readPerX = SUCCEEDED(hr) ? Drive::perX(r) : 0;
    if (writePerX) *writePerX = SUCCEEDED(hr) ? Drive::perX(r) : 0;
    m_drive.log("GetMaxSpeeds", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE RecorderClient::SetTestWrite(int on) {
    HRESULT hr = S_OK;
    // Only switching on needs the capability. A refusal leaves the previous setting in place, and
    // switching off is always accepted.
    if (on && !(state().caps & ENGINE_CAP_TEST_WRITE)) hr = E_INVALIDARG;
    else InterlockedExchange(&m_testWrite, on ? 1 : 0);
    m_drive.log("SetTestWrite", on ? "on" : "off", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE RecorderClient::SetRecorderOption(int on) {
    InterlockedExchange(&m_recorderOption, on ? 1 : 0);
    m_drive.log("SetRecorderOption", on ? "on" : "off", S_OK);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecorderClient::SetWriteSpeed(int kbps) {
    // The value is kept as given, even when the drive then refuses it. The drive itself gets 0 for
    // anything not positive, so -1 is stored as -1 but sent as 0.
    InterlockedExchange(&m_writeSpeed, kbps);
    HRESULT hr = m_drive.setSpeed(kbps <= 0 ? 0 : (DWORD)kbps);
    m_drive.log("SetWriteSpeed", std::to_string(kbps), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE RecorderClient::GetDiscSpace(DWORD* status, DWORD* free, DWORD* capacity, DWORD* used,
                                                       DWORD* blockSize, int, int) {
    DWORD* outs[] = {status, free, capacity, used};
    for (DWORD* p : outs)
        if (p) *p = 0;
    // The block size falls back to 2048, not 0, so it is still usable as a divisor after a
    // failure.
    if (blockSize) *blockSize = 2048;
    RecorderState r;
    HRESULT hr = m_drive.readDisc(&r);
    if (SUCCEEDED(hr)) hr = m_drive.fault("GetDiscSpace");
    if (SUCCEEDED(hr)) {
        // Filled only after both the read and the fault check have passed, so a failing call never
        // leaves a mix of zeros and real numbers.
        if (status) *status = Drive::rawFlags(r);
        if (free) *free = Drive::freeBlocks(r);
        if (capacity) *capacity = r.capacity;
        if (used) *used = r.used;
        if (blockSize) *blockSize = r.blockSize;
    }
    m_drive.log("GetDiscSpace", "", hr);
    return hr;
}

// Unlike GetDiscSpace, this asks for no fault, so only the disc read can fail it.
HRESULT STDMETHODCALLTYPE RecorderClient::GetCounts(int* sessions, int* tracks) {
    if (sessions) *sessions = 0;
    if (tracks) *tracks = 0;
    RecorderState r;
    HRESULT hr = m_drive.readDisc(&r);
    if (SUCCEEDED(hr)) {
        if (sessions) *sessions = r.sessions;
        if (tracks) *tracks = r.tracks;
    }
    m_drive.log("GetCounts", "", hr);
    return hr;
}

int STDMETHODCALLTYPE RecorderClient::GetBufferSize() { return state().bufferKB; }

}  // namespace txengine
