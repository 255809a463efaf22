// The application's registry values: the recorder last used, and the
// engine's "DriveSearch" and "GetActualSpeed".
#include "KVSApp.h"
#include "FileHelpers.h"
#include "ProductRegistry.h"
#include "q32Cfg.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

BOOL CKVSApp::GetProductRegistryKey(char* out)
{
    return gfnGetProductRegistryKey(m_hInstance, out);
}

int CKVSApp::ReadDefaultDriveLetter()
{
    return gfnReadModuleDriveValue(m_hInstance, "DefaultDriveLetter", m_nRecorder);
}

void CKVSApp::WriteDefaultDriveLetter(int drive)
{
    gfnWriteDefaultDriveLetter(m_hInstance, drive);
}

// Does more than read: a non-zero value already in the registry is left alone, otherwise a mask of
// the drives to search is written. With only drive D unchecked the mask is 0x8 and the value
// written is 0xfffffff7.
BOOL CKVSApp::ReadDriveSearch()
{
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        DWORD value = 0, size = sizeof(value);
        LONG rc = RegQueryValueExA(hKey, "DriveSearch", nullptr, nullptr, (BYTE*)&value, &size);
        RegCloseKey(hKey);
        if (rc == ERROR_SUCCESS && size == sizeof(value) && value != 0)
            return TRUE;
    }
    DWORD value = 0xffffffff & ~GetUncheckedDriveMask();
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    RegSetValueExA(hKey, "DriveSearch", 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    RegCloseKey(hKey);
    // Remembers that the value is this program's own. RefreshDevices resets it through
    // WriteBackDriveSearch before reading again, otherwise the old mask would pass for a foreign
    // setting and changes in the ini file would have no effect.
    m_dwDriveSearchWritten = value;
    return TRUE;
}

BOOL CKVSApp::WriteBackDriveSearch()
{
    if (m_dwDriveSearchWritten == 0)
        return TRUE;
    // Cleared before the key is opened, so each written value gets one attempt at being reset; a
    // further call returns TRUE without touching the registry.
    m_dwDriveSearchWritten = 0;
    HKEY hKey;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    DWORD zero = 0;
    RegSetValueExA(hKey, "DriveSearch", 0, REG_DWORD, (const BYTE*)&zero, sizeof(zero));
    RegCloseKey(hKey);
    return TRUE;
}

// Bit 0 stands for A and bit 25 for Z. Only a value that reads as 1 sets a bit, so a missing entry
// or a missing ini path leaves the drive searched.
DWORD CKVSApp::GetUncheckedDriveMask()
{
    char ini[MAX_PATH];
    if (!gfnGetSharedIniPath(ini))
        return 0;
    DWORD mask = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        char key[32], value[MAX_PATH];
        snprintf(key, sizeof(key), "NotCHKDriver_%c", letter);
        GetPrivateProfileStringA("DVDVR", key, "0", value, MAX_PATH, ini);
        if (strtol(value, nullptr, 10) == 1)
            mask |= 1u << (letter - 'A');
    }
    return mask;
}

// TRUE says only that the key could be opened. A missing value or one of another size leaves
// m_bGetActualSpeed as it was.
BOOL CKVSApp::ReadGetActualSpeed()
{
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    DWORD value = 0, size = sizeof(value);
    if (RegQueryValueExA(hKey, "GetActualSpeed", nullptr, nullptr, (BYTE*)&value, &size) == ERROR_SUCCESS &&
        size == sizeof(value))
        m_bGetActualSpeed = value != 0;
    RegCloseKey(hKey);
    return TRUE;
}
