/*
 * Builds the product's registry path from names held by the module, then reads or writes text
 * values below it under HKEY_CURRENT_USER. The drive letter is one such value, written through the
 * general text writer. Each call opens and closes its own key.
 */
#include "ProductRegistry.h"
#include "q32Cfg.h"

#include <ctype.h>
#include <stdio.h>

// The caller's buffer must hold MAX_PATH characters; a path that would not fit gives FALSE.
BOOL gfnGetProductRegistryKey(HINSTANCE hInst, char* out)
{
    if (!out)
        return FALSE;
    char keyName[MAX_PATH], version[MAX_PATH];
    if (!qlcProductKeyName(hInst, keyName, MAX_PATH) || !qlcProductVersion(hInst, version, MAX_PATH))
        return FALSE;
    return snprintf(out, MAX_PATH, "SOFTWARE\\Talix Systems\\%s\\%s", keyName, version) < MAX_PATH;
}

BOOL gfnWriteModuleRegistryText(HINSTANCE hInst, LPCSTR valueName, LPCSTR text)
{
    char product[MAX_PATH], subKey[MAX_PATH], key[2 * MAX_PATH];
    if (!gfnGetProductRegistryKey(hInst, product))
        return FALSE;
    if (!qlcGetModuleSubKeyName(hInst, 2, subKey, MAX_PATH))
        lstrcpyA(subKey, "COMMON");
    snprintf(key, sizeof(key), "%s\\%s", product, subKey);
    HKEY hKey;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size counts the terminating zero, as REG_SZ data should include it.
    LONG rc = RegSetValueExA(hKey, valueName, 0, REG_SZ, (const BYTE*)text, lstrlenA(text) + 1);
    RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

void gfnWriteDefaultDriveLetter(HINSTANCE hInst, int drive)
{
    // The drive is a character code, not an index: 'E' is stored as "E" and 0 as "0".
    char value[2] = {drive == 0 ? '0' : (char)drive, 0};
    gfnWriteModuleRegistryText(hInst, "DefaultDriveLetter", value);
}

int gfnReadModuleDriveValue(HINSTANCE hInst, LPCSTR valueName, int current)
{
    char product[MAX_PATH], subKey[MAX_PATH], key[2 * MAX_PATH];
    if (!gfnGetProductRegistryKey(hInst, product) || !qlcGetModuleSubKeyName(hInst, 2, subKey, MAX_PATH))
        return 0;
    snprintf(key, sizeof(key), "%s\\%s", product, subKey);
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return current;
    // One byte more than the query may fill, so the text stays terminated. Data over 20 bytes
    // makes the query fail, which keeps the current drive.
    char value[21] = {};
    DWORD size = 20;
    int result = current;
    // An empty value names no drive and keeps the current one; drive
    // letters are upper case in the device list.
    if (RegQueryValueExA(hKey, valueName, nullptr, nullptr, (BYTE*)value, &size) == ERROR_SUCCESS && size > 0 &&
        value[0] != '\0')
        result = value[0] == '0' ? 0 : toupper((BYTE)value[0]);
    RegCloseKey(hKey);
    return result;
}
