/*
 * Formats class ids and writes or removes registry keys, reporting failure as false.
 */
#include "ClassKeys.h"

#include <shlwapi.h>

#include <cstdio>

namespace comserver {

std::string GuidText(REFGUID g) {
    // The text takes 38 characters and a terminating null, which fits in 40.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned long)g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return buf;
}

bool SetKeyText(HKEY root, const std::string& key, const char* name, const std::string& text) {
    HKEY h;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes the terminating null, so "abc" is stored as 4 bytes.
    LONG rc = RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

bool DeleteKeyTree(HKEY root, const std::string& key) {
    DWORD rc = SHDeleteKeyA(root, key.c_str());
    // A missing key counts as success, so removal can be repeated.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND;
}

}  // namespace comserver
