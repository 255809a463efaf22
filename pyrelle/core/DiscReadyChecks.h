#pragma once
// Checks every disc operation makes before it touches a disc (recorder
// free, suitable disc inserted, written over only after erasing), the tray
// control, the job-result flag, the temporary folder and a unit helper.

#include <windows.h>

struct IUnknown;

// How the checks reach the recorders and the device list; the application
// installs these at start-up (tests install fakes).  Null members keep the
// defaults: the device from TXDEVMGR, the raw disc flags of the device, no
// cached state, no blanking.
struct DISC_READY_HOOKS {
    HRESULT (*GetDeviceInterface)(int drive, IUnknown** device);
    // Disc-state flags of the drive, fresh from the recorder.
    HRESULT (*QueryDiscState)(int drive, DWORD* flags);
    // The device list's last known flags (0 when none).
    DWORD (*GetCachedDiscState)(int drive);
    // Blanks the disc (mode 0 = quick); TRUE when the blanking succeeded.
    BOOL (*BlankDisc)(int drive, int mode, BOOL onWorker);
    BOOL (*IsDeviceBusy)(int drive);
};
void gfnSetDiscReadyHooks(const DISC_READY_HOOKS* hooks);

// The accepted mask that asks for a disc that can be written or continued.
#define DISC_ACCEPT_WRITABLE_OR_APPENDABLE 5161

// The recorder's device object through the hooks (released by the caller).
HRESULT gfnGetRecorderDevice(int drive, IUnknown** device);
BOOL gfnIsRecorderBusy(int drive);

int gfnGetWorkTempPath(int size, char* buffer);
void gfnSetJobResult(HRESULT hr);
double gfnBlocksToUnits(unsigned count, int blockSize, int unit, int power);

BOOL gfnCheckDiscReady(int drive, DWORD accepted, BOOL prompt, int* retries, DWORD allowed);
BOOL gfnCheckWritableDisc(int drive, BOOL prompt, BOOL eraseOnWorker);
BOOL gfnLoadEjectDisc(int drive, BOOL eject);
BOOL gfnHasFreeBlocks(IUnknown* device);
BOOL gfnIsDeviceAvailable(int drive);
