/*
 * Runs the two information dialogs modally, each after a check that there is something to show.
 */
#include "InfoDialogs.h"

#include "DeviceHelpers.h"
#include "DeviceInfoDlg.h"
#include "DiscInfoDlg.h"
#include "media_ids.h"

BOOL gfnShowDeviceInfo(int drive, CWnd* pParent, int mode) {
    CWaitCursor wait;
    if (drive == 0 && mode != 1) return FALSE;
    CDeviceInfoDlg dlg(pParent, drive, mode);
    dlg.SetDeviceObject(nullptr);
    dlg.DoModal();
    return TRUE;
}

BOOL gfnShowDiscInfo(int drive, CWnd* pParent) {
    CWaitCursor wait;
    DWORD flags = 0;
    // Drive 0 is rejected before any query is made; a successful query that leaves the flags at
    // zero also counts as no disc.
    if (drive == 0 || FAILED(gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, TRUE, nullptr)) || !flags) {
        AfxMessageBox(IDS_NO_DISC_INFO, MB_OK);
        return FALSE;
    }
    CDiscInfoDlg dlg(pParent, drive);
    dlg.SetDeviceObject(nullptr);
    dlg.DoModal();
    return TRUE;
}
