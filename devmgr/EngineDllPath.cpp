#include "EngineDllPath.h"

#include <objbase.h>
#include <stdio.h>
#include <string.h>

HRESULT ReadEngineDllPath(const CLSID* clsid, char* path) {
    if (!path) return S_FALSE;
    memset(path, 0, 4);
    if (!clsid) return E_FAIL;
    char key[80];
    snprintf(key, sizeof(key),
             "CLSID\\{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\\InProcServer32",
             (unsigned long)clsid->Data1, clsid->Data2, clsid->Data3, clsid->Data4[0],
             clsid->Data4[1], clsid->Data4[2], clsid->Data4[3], clsid->Data4[4],
             clsid->Data4[5], clsid->Data4[6], clsid->Data4[7]);
    HKEY hkey = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return E_FAIL;
    // Read into a buffer of the caller's size with room for a terminator
    // the registry may not have stored, and take only string values.
    char value[MAX_PATH + 1];
    DWORD type = 0, size = MAX_PATH;
    LONG rc = RegQueryValueExA(hkey, nullptr, nullptr, &type, (BYTE*)value, &size);
    RegCloseKey(hkey);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return E_FAIL;
    value[size < MAX_PATH ? size : MAX_PATH - 1] = '\0';
    strcpy(path, value);
    return S_OK;
}
