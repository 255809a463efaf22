// The application's side of the device list: rebuilding it and keeping or
// re-picking the current recorder.
#include "KVSApp.h"

#include "DeviceHelpers.h"
#include "DeviceList.h"

// Recorders that can write anything, and the "no recorder" entry.
static const DWORD kRecorderMask = 0x8fff0000;

void CKVSApp::RefreshDevices()
{
    if (m_dwDriveSearchWritten)
        WriteBackDriveSearch();
    ReadDriveSearch();
    gfnBuildDeviceList();
    if (theDeviceList.GetCount() <= 0)
        return;
    if (m_nRecorder == 0)
        return;
    int index = -1;
    if (m_nRecorder > 0 && SUCCEEDED(theDeviceList.GetDeviceIndex(m_nRecorder, &index)) && index >= 0)
        return;
    m_nRecorder = theDeviceList.FindFirstByCaps(kRecorderMask);
}

int CKVSApp::FindRecorderByAddress(int n1, int n2, int n3)
{
    return theDeviceList.FindByAddress(n1, n2, n3);
}
