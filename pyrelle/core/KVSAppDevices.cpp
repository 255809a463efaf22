// The recorders as start-up needs them: the device-manager library's table
// rebuilt, the current recorder kept or picked again, a recorder found by
// its address.  The device list object takes this over when it exists.
#include "KVSApp.h"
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
    kvsReleaseDevice();
    if (FAILED(kvsInitDevice()))
        return;
    int count = kvsGetTotalDevice();
    if (count <= 0)
        return;
    if (m_nRecorder == 0)
        return;
    if (m_nRecorder > 0 && kvsGetDeviceIndex(m_nRecorder) >= 0)
        return;
    m_nRecorder = 0;
    for (int i = 0; i < count; ++i) {
        if (kvsGetDeviceCap(i) & kTargetCaps) {
            m_nRecorder = kvsGetDriveLetter(i);
            break;
        }
    }
}

void CKVSApp::ReleaseDevices()
{
    kvsReleaseDevice();
}

int CKVSApp::FindRecorderByAddress(int n1, int n2, int n3)
{
    int count = kvsGetTotalDevice();
    for (int i = 0; i < count; ++i) {
        int a1 = 0, a2 = 0, a3 = 0, a4 = 0;
        if (kvsGetDeviceAddr(i, &a1, &a2, &a3, &a4) && a1 == n1 && a2 == n2 && a3 == n3)
            return kvsGetDriveLetter(i);
    }
    return 0;
}

void CKVSApp::OnEngineAbout()
{
    kvsShowEngineAboutBox(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr);
}
