/*
 * Gives derived COM objects a Drive of their own and the command methods that work on it. A
 * command runs on m_drive and leaves its sense in m_sense, where the sense getters find it. A
 * derived class writes its own QueryInterface and calls answerCommandInterfaces from it for the
 * interfaces implemented here.
 */
#pragma once
// The drive-command interface, shared by the device object and the bound
// recorder client: sense data, command buffer and the recorder lock.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include "DriveAccess.h"

namespace txengine {

class DriveCommands : public ObjectBase, public IEngineDeviceControl, public IEngineDriveAccess {
public:
    DriveCommands(std::shared_ptr<World> world, char letter);
    ~DriveCommands() override;

    // Points into this object, so the caller must hold a reference for as long as it uses the
    // drive.
    Drive* STDMETHODCALLTYPE drive() override { return &m_drive; }

    int STDMETHODCALLTYPE GetSenseKey() override;
    int STDMETHODCALLTYPE GetAsc() override;
    int STDMETHODCALLTYPE GetAscq() override;
    int STDMETHODCALLTYPE ModeSense(BYTE* buffer, int length, int pageControl, int pageCode) override;
    int STDMETHODCALLTYPE ReadDiscInformation(BYTE* buffer, int length) override;
    int STDMETHODCALLTYPE ReadDvdStructure(BYTE* buffer, int length, int layer, int address, int format) override;
    int STDMETHODCALLTYPE GetConfiguration(BYTE* buffer, int length, int requestType, int startFeature) override;
    int STDMETHODCALLTYPE GetPerformance(BYTE* buffer, int length, int type, int dataType, int count) override;
    int STDMETHODCALLTYPE SetSpeed(int speed, int readSpeed) override;
    HRESULT STDMETHODCALLTYPE SetTray(int open) override;
    int STDMETHODCALLTYPE TestUnitReady() override;
    HRESULT STDMETHODCALLTYPE SetMediumRemoval(int prevent) override;
    BYTE* STDMETHODCALLTYPE GetBuffer(int* size) override;
    HRESULT STDMETHODCALLTYPE Lock() override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    BYTE STDMETHODCALLTYPE IsBusy() override;
    int STDMETHODCALLTYPE SetTimeout(int seconds) override;
    int STDMETHODCALLTYPE ExecuteCommand(int direction, BYTE* buffer, int bufferLength, int commandLength,
                                         const BYTE* command) override;

protected:
    // Answers the command interfaces; derived objects add their own.
    bool answerCommandInterfaces(REFIID riid, void** ppv);
    int finish(const char* op, int ok, const Sense& sense);
    Drive m_drive;

private:
    // Set by finish and by SetTray; all zero until then.
    Sense m_sense;
    // Locks taken through Lock and not yet returned. Changed by interlocked calls, and must not
    // stay below 0.
    LONG m_locks = 0;
    // ENGINE_BUFFER_BYTES long, zeroed at the start and owned here; GetBuffer lends it out, so
    // callers must not free it.
    BYTE* m_buffer = nullptr;
};

}  // namespace txengine
