/*
 * Gives one recorder object many COM interfaces, so a caller can move between them with
 * QueryInterface and still work on the same drive. The lock pair and the one-argument GetBuffer go
 * straight to the DriveCommands base; the other methods are only declared here. The private
 * helpers take an operation name, and both they and the interface methods report their outcome as
 * an HRESULT.
 */
#pragma once
// The device object of one recorder: disc flags, capabilities, erase, the
// drive commands and the query faces a caller asks of it.

#include "DriveCommands.h"

namespace txengine {

// Each interface base has its own vtable pointer, so a pointer to one interface must be converted,
// not reinterpreted, before it is used as another.
class EngineDevice : public DriveCommands,
                     public IEngineDevice,
                     public IEngineDeviceLock,
                     public IEngineDiscStatus,
                     public IEngineAppendCheck,
                     public IEngineUdfMount,
                     public IEngineTrackReader,
                     public IEngineDiscRoom,
                     public IEngineDiscQuery,
                     public IEngineDriveFeatures,
                     public IEngineSpeed,
                     public IEngineWriteSpeeds,
                     public IEngineRewritableErase {
public:
    EngineDevice(std::shared_ptr<World> world, char letter);
    ~EngineDevice() override;

    // COM identity requires that a request for IUnknown gives the same pointer whichever interface
    // it is made through. With this many bases a plain cast to IUnknown is ambiguous, so one base
    // has to be picked and kept.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    // IEngineDevice
    HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags, DWORD* second) override;
    // Overloaded with the four-argument form further down; the argument list alone decides which
    // interface's method is overridden.
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* caps) override;
    HRESULT STDMETHODCALLTYPE SetBurnProof(int on) override;
    HRESULT STDMETHODCALLTYPE Erase(int mode, IUnknown* progress) override;
    // IEngineDeviceLock and IEngineDeviceControl share the recorder lock.
    HRESULT STDMETHODCALLTYPE Lock() override { return DriveCommands::Lock(); }
    // The qualified name matters here and in Lock: an unqualified call would reach this override
    // again and recurse without end.
    HRESULT STDMETHODCALLTYPE Unlock() override { return DriveCommands::Unlock(); }
    // IEngineDiscStatus
    HRESULT STDMETHODCALLTYPE GetDiscStatus(DWORD* status, DWORD* free, DWORD* capacity,
                                            DWORD* recordedCapacity) override;
    // IEngineAppendCheck
    HRESULT STDMETHODCALLTYPE GetClosed(int* closed) override;
    // IEngineUdfMount
    HRESULT STDMETHODCALLTYPE Unmount() override;
    HRESULT STDMETHODCALLTYPE Mount() override;
    // IEngineTrackReader
    HRESULT STDMETHODCALLTYPE GetBuffer(int reserved, void** buffer, int* size) override;
    // Returns the pointer itself instead of an HRESULT. It must be redeclared because the
    // three-argument GetBuffer in this class hides the base's overload by name.
    BYTE* STDMETHODCALLTYPE GetBuffer(int* size) override { return DriveCommands::GetBuffer(size); }
    HRESULT STDMETHODCALLTYPE GetSessionInfo(ENGINE_SESSION_RECORD* session) override;
    HRESULT STDMETHODCALLTYPE GetDiscInfo(ENGINE_DISC_RECORD* disc) override;
    HRESULT STDMETHODCALLTYPE GetTrackInfo(int reserved, int track, ENGINE_TRACK_RECORD* info) override;
    // Takes no destination pointer; GetBuffer is the method that hands a buffer out.
    HRESULT STDMETHODCALLTYPE ReadSectors(DWORD sector, int count, int* read) override;
    HRESULT STDMETHODCALLTYPE ReadRawSectors(int reserved, DWORD sector, int count, int* read) override;
    HRESULT STDMETHODCALLTYPE ReleaseReader() override;
    // IEngineDiscRoom
    HRESULT STDMETHODCALLTYPE GetRoom(DWORD* flags, DWORD* used, DWORD* free, DWORD* capacity) override;
    // IEngineDiscQuery
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* caps, DWORD* doubleLayer, int, int) override;
    // IEngineDriveFeatures
    HRESULT STDMETHODCALLTYPE GetFeatures(DWORD* features) override;
    // IEngineSpeed
    HRESULT STDMETHODCALLTYPE SelectMaxSpeed(int minusOne) override;
    HRESULT STDMETHODCALLTYPE SelectSpeed(int kbps) override;
    // IEngineWriteSpeeds
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSpeed(int index, ENGINE_WRITE_SPEED* entry) override;
    // IEngineRewritableErase
    HRESULT STDMETHODCALLTYPE EraseDisc(DWORD flags, int reserved, IUnknown* progress, int* speedTarget) override;

private:
    HRESULT query(const char* op, RecorderState* r, bool needDisc);
    // Takes a result and returns one, so a method can finish with a single return statement;
    // detail may be left out.
    HRESULT done(const char* op, HRESULT hr, const char* detail = "");
    // Blanks (CD-RW, DVD-RW) or, with overwritableToo, erases DVD+RW and
    // DVD-RAM discs as a long operation.
    HRESULT blank(const char* op, bool full, bool overwritableToo, IUnknown* progress);
    // A raw pointer has no clean-up of its own, so whatever it owns must be released explicitly.
    BYTE* m_sectors = nullptr;
};

// Empties the disc as a blank or erase leaves it, and removes its content.
void blankDisc(const Drive& drive, RecorderState& r);

}  // namespace txengine
