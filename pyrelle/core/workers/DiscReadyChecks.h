#pragma once
// Checks every disc operation makes before it touches a disc (recorder
// free, suitable disc inserted, written over only after erasing), the tray
// control, the job-result flag, the temporary folder and a unit helper.

#include "afx/Afx.h"

struct IUnknown;

// How the checks reach the recorders and the device list; tests install
// fakes.  Null members keep the defaults: the device and the mapped disc
// flags through the device list, its cached flags for a busy recorder, and
// TXDEVMGR's busy test.
struct DISC_READY_HOOKS {
    HRESULT (*GetDeviceInterface)(int drive, IUnknown** device);
    // Disc-state flags of the drive, fresh from the recorder.
    HRESULT (*QueryDiscState)(int drive, DWORD* flags);
    // The device list's last known flags (0 when none).
    DWORD (*GetCachedDiscState)(int drive);
    BOOL (*IsDeviceBusy)(int drive);
};
void gfnSetDiscReadyHooks(const DISC_READY_HOOKS* hooks);

// The accepted mask that asks for a disc that can be written or continued.
#define DISC_ACCEPT_WRITABLE_OR_APPENDABLE 5161

// The recorder's device object through the hooks (released by the caller).
HRESULT gfnGetRecorderDevice(int drive, IUnknown** device);
BOOL gfnIsRecorderBusy(int drive);

// Blanks the disc as a nested job (the caller's progress window stays as it
// is), on a worker or on the calling thread; TRUE only when the erase
// reported S_OK.  The erase workers' procedures serve unless others are
// set (null restores them).
struct ERASE_REQUEST;
typedef HRESULT (*PFN_BLANK_DISC_NOW)(ERASE_REQUEST* request);
void gfnSetBlankDiscProcs(AFX_THREADPROC threadProc, PFN_BLANK_DISC_NOW nowProc);
BOOL gfnBlankDisc(int drive, int mode, BOOL onWorker);

// Existing-disc projects: whether the disc in the recorder can be continued,
// offering to erase a rewritable disc that cannot.  The layout session, the
// rewrite erase worker and the engine's disc analysis serve for members
// left null.
struct REWRITE_ERASE_REQUEST;
struct TARGET_DISC_HOOKS {
    // Opens the drive's disc layout (bound, strict, no error display) and
    // closes it again; with readImageFlags also reads the image flags
    // (*flagsRead FALSE when that fails).  Returns the open's result.
    HRESULT (*ProbeLayout)(int drive, BOOL readImageFlags, DWORD* imageFlags, BOOL* flagsRead);
    HRESULT (*AnalyseDisc)(int drive, DWORD* discFlags, DWORD* result);
    AFX_THREADPROC RewriteEraseThreadProc;  // runs on a REWRITE_ERASE_REQUEST
};
void gfnSetTargetDiscHooks(const TARGET_DISC_HOOKS* hooks);
BOOL gfnCheckTargetDisc(int drive, BOOL existingDisc, int family, CWnd* parent);

int gfnGetWorkTempPath(int size, char* buffer);
void gfnSetJobResult(HRESULT hr);
double gfnBlocksToUnits(unsigned count, int blockSize, int unit, int power);

// What a recorder holds: a disc (or it cannot tell), nothing behind a
// closed tray, or an open tray.
enum { RECORDER_HOLDS_DISC = 0, RECORDER_EMPTY = 1, RECORDER_TRAY_OPEN = 2 };
int gfnGetTrayState(int drive);
// Asks for a disc with OK and Cancel: the text of id (a "%s" format takes
// kind when one is given).  An open tray is named, and OK closes it as a
// drive's own load does.  FALSE on Cancel and without prompt.
BOOL gfnAskForDisc(int drive, BOOL prompt, UINT id, const char* kind = nullptr);
// Between two copies: the disc comes out with the auto-eject preference,
// the next one is asked for, and a tray left open is closed on OK.
BOOL gfnAskNextDisc(int drive);

BOOL gfnCheckDiscReady(int drive, DWORD accepted, BOOL prompt, int* retries, DWORD allowed);
BOOL gfnCheckWritableDisc(int drive, BOOL prompt, BOOL eraseOnWorker);
BOOL gfnLoadEjectDisc(int drive, BOOL eject);
BOOL gfnHasFreeBlocks(IUnknown* device);
BOOL gfnIsDeviceAvailable(int drive);
