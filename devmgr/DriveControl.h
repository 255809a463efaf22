#pragma once
// Drive control on a recorder found by drive letter: busy test, tray,
// erase, wait for ready and UDF mount.

#include <windows.h>
#include <objbase.h>

class CDeviceManager;

class CDriveControl {
public:
    explicit CDriveControl(const CDeviceManager& manager) : m_manager(manager) {}

    // 0 when nobody else holds the recorder; otherwise why it counts as busy
    // (an unknown letter counts as busy).
    HRESULT BusyTest(int letter) const;
    HRESULT Eject(int letter, int mode) const;
    HRESULT Erase(int letter, int arg1, int arg2) const;
    BOOL WaitForReady(int letter, int seconds, BOOL strict) const;
    HRESULT MountUDF(int letter, BOOL flag) const;

private:
    // The recorder by letter; E_FAIL when the lookup gives no device.
    HRESULT FindDevice(int letter, IUnknown** device) const;

    const CDeviceManager& m_manager;
};
