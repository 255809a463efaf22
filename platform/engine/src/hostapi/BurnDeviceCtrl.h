/*
 * Combines four bases in one reference-counted object whose whole own state is the shared world
 * and one recorder letter. Everything else is read from the world on demand, so answers can change
 * between two calls when another process alters it. DiscCapacityFace supplies the capacity queries
 * and reaches this object's world and letter through two protected overrides. Callers normally
 * enumerate, select a recorder by its address numbers, then ask about it.
 */
#pragma once
// The device controller of the burn libraries: the recorders, the active
// one and its disc, with the disc-information and busy faces.

#include <engine/BurnEngineInterfaces.h>

#include <functional>
#include <memory>

#include "ComBase.h"
#include "Drive.h"
#include "World.h"
#include "hostapi/DiscCapacity.h"

namespace txengine {

class BurnDeviceCtrl : public ObjectBase, public IBurnDeviceCtrl, public DiscCapacityFace, public IBurnDeviceBusy {
public:
    // Picks the starting recorder from the world at once; without a present recorder the object is
    // still usable for enumeration.
    explicit BurnDeviceCtrl(std::shared_ptr<World> world);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    // IBurnDeviceCtrl
    HRESULT STDMETHODCALLTYPE EnumDevice(BURN_ENUM_DEVICE_PROC callback, int kind, int* count, long context) override;
    HRESULT STDMETHODCALLTYPE EnumDeviceSpeed(BURN_ENUM_SPEED_PROC callback, int reserved, int* count,
                                              long context) override;
    // The numbers are those of an enumerated record: nAddress1 and nAddress2.
    HRESULT STDMETHODCALLTYPE SetActiveDevice(int address1, int address2) override;
    // Any of the pointers may be null.
    HRESULT STDMETHODCALLTYPE GetLastUsedDriveRecord(int* address1, int* address2, long* target, long* lun,
                                                     long* caps) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(int* status) override;
    HRESULT STDMETHODCALLTYPE Refresh() override;
    HRESULT STDMETHODCALLTYPE ShowAbout(HWND owner) override;
    // drive may be null or empty for the active recorder; the same holds for loading and ejecting.
    HRESULT STDMETHODCALLTYPE LockDevice(const char* drive, DWORD release, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE LoadDevice(const char* drive, DWORD reserved1, DWORD reserved2) override;
    HRESULT STDMETHODCALLTYPE EjectDevice(const char* drive, DWORD reserved1, DWORD reserved2) override;
    BOOL STDMETHODCALLTYPE IsDiscPresent() override;
    BOOL STDMETHODCALLTYPE IsDVDMedia() override;
    BOOL STDMETHODCALLTYPE IsSupportFormatDVDPlusRW() override;
    // The kind tests differ only in the character handed to isMediaKind; the name is passed along
    // for the log.
    BOOL STDMETHODCALLTYPE IsMediaKind5() override { return kindTest("IsMediaKind5", '5'); }
    BOOL STDMETHODCALLTYPE IsMediaKind4() override { return kindTest("IsMediaKind4", '4'); }
    BOOL STDMETHODCALLTYPE IsMediaKind8() override { return kindTest("IsMediaKind8", '8'); }
    BOOL STDMETHODCALLTYPE IsMediaKind7() override { return kindTest("IsMediaKind7", '7'); }
    BOOL STDMETHODCALLTYPE IsMediaKindA() override { return kindTest("IsMediaKindA", 'A'); }
    BOOL STDMETHODCALLTYPE IsMediaKindB() override { return kindTest("IsMediaKindB", 'B'); }
    BOOL STDMETHODCALLTYPE IsBlankDisc() override;
    BOOL STDMETHODCALLTYPE IsMediaKind3() override { return kindTest("IsMediaKind3", '3'); }
    BOOL STDMETHODCALLTYPE IsConfirmNeeded() override;
    HRESULT STDMETHODCALLTYPE GetCapacitySectors(DWORD* sectors) override;
    HRESULT STDMETHODCALLTYPE GetFreeSpaceMB(DWORD* megabytes) override;
    BOOL STDMETHODCALLTYPE IsSupportBurnProof() override;
    BOOL STDMETHODCALLTYPE IsSupportWriteTest() override;
    BOOL STDMETHODCALLTYPE IsSupportAppendableDVD() override;
    BOOL STDMETHODCALLTYPE IsSupportAppendableCD() override;
    BOOL STDMETHODCALLTYPE IsErasable() override;
    BOOL STDMETHODCALLTYPE IsDVDWriter() override;
    BOOL STDMETHODCALLTYPE IsCDWriter() override;
    BOOL STDMETHODCALLTYPE IsSupportQuickEject() override;
    BOOL STDMETHODCALLTYPE IsBurning() override;
    BOOL STDMETHODCALLTYPE IsErasing() override;

    // IBurnDeviceBusy
    HRESULT STDMETHODCALLTYPE TestAndSetBusy() override;
    // Must come from the process that made the claim.
    HRESULT STDMETHODCALLTYPE ClearBusy() override;

protected:
    const std::shared_ptr<World>& faceWorld() const override { return m_world; }
    // Read afresh on each call, so the capacity queries follow SetActiveDevice.
    char faceLetter() const override { return (char)m_letter; }

private:
    // A test of the active recorder as the world holds it; FALSE without one.
    BOOL test(const char* op, const std::function<bool(const RecorderState&)>& holds);
    // Runs through test(), so it too gives FALSE without an active recorder.
    BOOL kindTest(const char* op, char kind);
    // The room of the active recorder's disc in blocks.
    HRESULT freeBlocks(const char* op, DWORD* blocks);
    // The recorder a drive text names, the active one for NULL or "".
    HRESULT driveFor(const char* text, char* letter);
    // op is the name written to the log, text the caller's drive text and act the work to do on
    // the resolved drive.
    HRESULT trayOrLock(const char* op, const char* text, const std::function<HRESULT(Drive&)>& act);

    std::shared_ptr<World> m_world;
    // 0 while no recorder is active. It is a LONG because InterlockedExchange works on that type,
    // and it is narrowed to char on reading.
    volatile LONG m_letter = 0;
};

}  // namespace txengine
