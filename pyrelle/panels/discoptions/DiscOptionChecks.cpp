/*
 * Finds the recorder and its disc flags for the option dialogs and makes the last check before an
 * erase or format starts.
 */
#include "DiscOptionChecks.h"

#include "DeviceHelpers.h"
#include "DiscReadyChecks.h"
#include "KVSApp.h"
#include "media_ids.h"
#include "progress_ids.h"

int gfnCurrentRecorder() {
    CKVSApp* app = KVSGetApp();
    return app && app->m_nRecorder > 0 ? app->m_nRecorder : 0;
}

BOOL gfnOptionDiscFlags(int drive, DWORD* flags) {
    *flags = 0;
    int index = -1;
    // A negative index counts as not found even when the lookup succeeds; the flags are already 0
    // by then.
    if (drive <= 0 || FAILED(gfnGetDeviceIndex(drive, &index)) || index < 0) return FALSE;
    gfnGetDiscState(drive, flags, nullptr, nullptr, nullptr, TRUE, nullptr);
    return TRUE;
}

BOOL gfnCheckOptionDisc(int drive, DWORD needed, UINT unsuitableMessage) {
    DWORD flags = 0;
    for (;;) {
        if (!gfnIsDeviceAvailable(drive) ||
            gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, FALSE, nullptr) == (HRESULT)0x80041454L) {
            AfxMessageBox(IDS_RECORDER_BUSY, MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Zero flags prompt for a disc and read the state again, until flags appear or the prompt
        // returns FALSE.
        if (flags != 0) break;
        // No disc at all (or an open tray): asked for, never called a disc
        // of the wrong kind.
        if (!gfnAskForDisc(drive, TRUE, IDS_INSERT_DISC)) return FALSE;
    }
    // One matching bit is enough: needed 0x90 accepts a disc with 0x10 or 0x80.
    if (!(flags & needed)) {
        AfxMessageBox(unsuitableMessage, MB_OK);
        return FALSE;
    }
    if (flags & 0xC0000) {
        AfxMessageBox(IDS_SCAN_NOT_WRITABLE_HERE, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
