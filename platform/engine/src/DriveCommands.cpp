/*
 * Passes drive commands on to the Drive held in m_drive, which writes its reply into the caller's
 * buffer and its sense into a local Sense. For those that answer 1 or 0, finish then stores the
 * sense, logs the outcome and returns the answer. The sense getters read what was stored last, so
 * a caller must fetch the sense before it sends another command. Lock and Unlock count the locks
 * taken through this object, and the destructor gives back what is left. driveOf is the way from a
 * bare interface pointer to the Drive inside.
 */
#include "DriveCommands.h"

#include <cstdio>

namespace txengine {

Drive* driveOf(IUnknown* obj) {
    if (!obj) return nullptr;
    IEngineDriveAccess* access = nullptr;
    if (FAILED(obj->QueryInterface(IID_IEngineDriveAccess, (void**)&access)) || !access) return nullptr;
    // The pointer is not counted: it leads into the object behind obj and dies with that object.
    Drive* d = access->drive();
    access->Release();  // the caller's reference keeps the object alive
    return d;
}

DriveCommands::DriveCommands(std::shared_ptr<World> world, char letter)
    : m_drive(std::move(world), letter), m_buffer(new BYTE[ENGINE_BUFFER_BYTES]()) {}

DriveCommands::~DriveCommands() {
    // Locks this object still holds go with it.
    while (m_locks > 0) {
        m_drive.unlock();
        --m_locks;
    }
    delete[] m_buffer;
}

// IUnknown is not answered here. The derived class must do that itself, so that the object has one
// IUnknown pointer.
bool DriveCommands::answerCommandInterfaces(REFIID riid, void** ppv) {
    return answerInterface<IEngineDeviceControl>(riid, IID_IEngineDeviceControl, this, ppv) ||
           answerInterface<IEngineDriveAccess>(riid, IID_IEngineDriveAccess, this, ppv);
}

// A refused command is logged as S_FALSE with its sense, for example "sense 2/3A/00".
int DriveCommands::finish(const char* op, int ok, const Sense& sense) {
    m_sense = sense;
    char detail[32];
    std::snprintf(detail, sizeof detail, "sense %X/%02X/%02X", sense.key, sense.asc, sense.ascq);
    m_drive.log(op, detail, ok ? S_OK : S_FALSE);
    return ok;
}

int STDMETHODCALLTYPE DriveCommands::GetSenseKey() { return m_sense.key; }
int STDMETHODCALLTYPE DriveCommands::GetAsc() { return m_sense.asc; }
int STDMETHODCALLTYPE DriveCommands::GetAscq() { return m_sense.ascq; }

int STDMETHODCALLTYPE DriveCommands::ModeSense(BYTE* buffer, int length, int pageControl, int pageCode) {
    Sense s;
    int ok = m_drive.modeSense(buffer, length, pageControl, pageCode, &s);
    return finish("ModeSense", ok, s);
}

int STDMETHODCALLTYPE DriveCommands::ReadDiscInformation(BYTE* buffer, int length) {
    Sense s;
    int ok = m_drive.readDiscInformation(buffer, length, &s);
    return finish("ReadDiscInformation", ok, s);
}

int STDMETHODCALLTYPE DriveCommands::ReadDvdStructure(BYTE* buffer, int length, int, int, int format) {
    Sense s;
    int ok = m_drive.readDvdStructure(buffer, length, format, &s);
    return finish("ReadDvdStructure", ok, s);
}

int STDMETHODCALLTYPE DriveCommands::GetConfiguration(BYTE* buffer, int length, int, int) {
    Sense s;
    int ok = m_drive.getConfiguration(buffer, length, &s);
    return finish("GetConfiguration", ok, s);
}

int STDMETHODCALLTYPE DriveCommands::GetPerformance(BYTE* buffer, int length, int type, int, int) {
    Sense s;
    int ok = m_drive.getPerformance(buffer, length, type, &s);
    return finish("GetPerformance", ok, s);
}

int STDMETHODCALLTYPE DriveCommands::SetSpeed(int speed, int) {
    Sense s;
    // setSpeed gives an HRESULT and no sense, so the stored sense becomes 0/00/00 whether it
    // worked or not.
    int ok = SUCCEEDED(m_drive.setSpeed((DWORD)speed)) ? 1 : 0;
    return finish("SetSpeed", ok, s);
}

HRESULT STDMETHODCALLTYPE DriveCommands::SetTray(int open) {
    HRESULT hr = m_drive.setTray(open != 0);
    RecorderState r;
    // The state is read again after the move, so the sense describes the tray as it now stands,
    // even when the move failed.
    if (SUCCEEDED(m_drive.read(&r))) Drive::unitState(r, &m_sense);
    m_drive.log("SetTray", open ? "open" : "close", hr);
    return hr;
}

int STDMETHODCALLTYPE DriveCommands::TestUnitReady() {
    Sense s;
    int ok = m_drive.testUnitReady(&s);
    return finish("TestUnitReady", ok, s);
}

HRESULT STDMETHODCALLTYPE DriveCommands::SetMediumRemoval(int prevent) {
    RecorderState r;
    HRESULT hr = m_drive.read(&r);
    m_drive.log("SetMediumRemoval", prevent ? "prevent" : "allow", hr);
    return hr;
}

BYTE* STDMETHODCALLTYPE DriveCommands::GetBuffer(int* size) {
    if (size) *size = ENGINE_BUFFER_BYTES;
    return m_buffer;
}

HRESULT STDMETHODCALLTYPE DriveCommands::Lock() {
    HRESULT hr = m_drive.lock();
    // Counted on success alone, or the destructor would give back a lock that was not taken.
    if (SUCCEEDED(hr)) InterlockedIncrement(&m_locks);
    m_drive.log("Lock", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DriveCommands::Unlock() {
    HRESULT hr = S_OK;
    // Decrementing first makes test and take one atomic step. With no lock held the count goes
    // from 0 to -1, is put back to 0, and the call returns S_OK.
    if (InterlockedDecrement(&m_locks) >= 0) hr = m_drive.unlock();
    else InterlockedIncrement(&m_locks);  // nothing held: nothing to give back
    m_drive.log("Unlock", "", hr);
    return hr;
}

BYTE STDMETHODCALLTYPE DriveCommands::IsBusy() {
    RecorderState r;
    // A recorder that cannot be read counts as busy.
    BYTE busy = FAILED(m_drive.read(&r)) || Drive::busy(r) ? 1 : 0;
    m_drive.log("IsBusy", busy ? "busy" : "free", S_OK);
    return busy;
}

int STDMETHODCALLTYPE DriveCommands::SetTimeout(int seconds) {
    // Polls until the drive answers ready or the time is up.
    DWORD deadline = GetTickCount() + (DWORD)(seconds > 0 ? seconds : 0) * 1000;
    Sense s;
    int ok;
    for (;;) {
        ok = m_drive.testUnitReady(&s);
        // The signed difference stays right when the tick count wraps: with a deadline of 0x10 and
        // a clock at 0xFFFFFFF0 it is -32, so polling goes on. The drive is asked before the clock
        // is, so 0 or negative seconds still give one test.
        if (ok || (LONG)(GetTickCount() - deadline) >= 0) break;
        // A missing disc does not appear by waiting.
        if (s.key == 2 && s.asc == 0x3A) break;
        Sleep(50);
    }
    // The polls in between are neither logged nor stored; the last sense is what counts.
    return finish("SetTimeout", ok, s);
}

int STDMETHODCALLTYPE DriveCommands::ExecuteCommand(int, BYTE* buffer, int bufferLength, int commandLength,
                                                   const BYTE* command) {
    Sense s;
    int ok = m_drive.executeCommand(buffer, bufferLength, commandLength, command, &s);
    char op[32];
    std::snprintf(op, sizeof op, "ExecuteCommand %02X", command ? command[0] : 0);
    return finish(op, ok, s);
}

}  // namespace txengine
