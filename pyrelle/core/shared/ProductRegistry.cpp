#include "ProductRegistry.h"
#include "q32Cfg.h"

#include <stdio.h>

BOOL gfnGetProductRegistryKey(HINSTANCE hInst, char* out)
{
    if (!out)
        return FALSE;
    char keyName[MAX_PATH], version[MAX_PATH];
    if (!qlcProductKeyName(hInst, keyName, MAX_PATH) || !qlcProductVersion(hInst, version, MAX_PATH))
        return FALSE;
    return snprintf(out, MAX_PATH, "SOFTWARE\\Talix Systems\\%s\\%s", keyName, version) < MAX_PATH;
}

void gfnWriteDefaultDriveLetter(HINSTANCE hInst, int drive)
{
    char product[MAX_PATH], subKey[MAX_PATH], key[2 * MAX_PATH];
    if (!gfnGetProductRegistryKey(hInst, product))
        return;
    if (!qlcGetModuleSubKeyName(hInst, 2, subKey, MAX_PATH))
        lstrcpyA(subKey, "COMMON");
    snprintf(key, sizeof(key), "%s\\%s", product, subKey);
    HKEY hKey;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return;
    char value[2] = {drive == 0 ? '0' : (char)drive, 0};
    RegSetValueExA(hKey, "DefaultDriveLetter", 0, REG_SZ, (const BYTE*)value, 2);
    RegCloseKey(hKey);
}
