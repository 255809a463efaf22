// The application's recorders: the device list rebuilt, the current
// recorder kept or picked again, a recorder found by its address.
#include "KVSApp.h"
#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "kvs/TxDevMgr.h"

namespace {
// Capability bits of the recorders offered as targets.
const DWORD kTargetCaps = 0x8fff0000;
}

void CKVSApp::RefreshDevices()
{
    if (m_dwDriveSearchWritten)
        WriteBackDriveSearch();
    ReadDriveSearch();
    gfnBuildDeviceList();
    if (theDeviceList.GetCount() <= 0)
        return;
    // No recorder (0) is picked again too: a start whose recorder matched
    // nothing must not leave every later start without one.
    if (!IsKnownRecorder(m_nRecorder))
        m_nRecorder = theDeviceList.FindFirstByCaps(kTargetCaps);
}

BOOL CKVSApp::IsKnownRecorder(int letter) const
{
    int index = -1;
    return letter > 0 && SUCCEEDED(theDeviceList.GetDeviceIndex(letter, &index)) && index >= 0;
}

void CKVSApp::ReleaseDevices()
{
    gfnReleaseDeviceList();
}

int CKVSApp::FindRecorderByAddress(int n1, int n2, int n3)
{
    return theDeviceList.FindByAddress(n1, n2, n3);
}

void CKVSApp::OnEngineAbout()
{
    kvsShowEngineAboutBox(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr);
}
