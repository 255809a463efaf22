/*
 * Lets the erase go ahead at once unless the disc passes the ready check for 0x1; then bit 0 of
 * the mode picks question or refusal.
 */
#include "EraseConfirm.h"

#include "DiscReadyChecks.h"
#include "frame_ids.h"

BOOL gfnConfirmErase(int drive, DWORD mode) {
    if (!gfnCheckDiscReady(drive, 0x1, FALSE, nullptr, 0xFFFFFFFF)) return TRUE;
    CString text;
    text.LoadString(IDS_DISC_STILL_WRITABLE);
    if (!(mode & 1)) {
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CString question;
    question.LoadString(IDS_ERASE_ANYWAY);
    return AfxMessageBox(text + "\n" + question, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
