/*
 * Reads and writes named values, going to an INI file when one is named and to the registry
 * otherwise. Registry calls build a path from the company, product and section, open it level by
 * level, do one operation and close the key, so no handle is kept between calls. Reads fall back
 * to the caller's default, while writes report success as a BOOL.
 */
#include "SettingsStore.h"

#include <vector>

#include "ProductInfo.h"

namespace {

// Limits how much memory a stored text can make GetString allocate.
const DWORD kMaxTextBytes = 32768;

HKEY HiveOf(int nHive) { return nHive == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The levels of a key path, split at its backslashes.
std::vector<CString> Levels(const CString& strPath) {
    std::vector<CString> levels;
    int nStart = 0;
    while (nStart <= strPath.GetLength()) {
        int nEnd = strPath.Find('\\', nStart);
        if (nEnd < 0) nEnd = strPath.GetLength();
        // Empty levels are dropped, so doubled, leading or trailing backslashes do no harm:
        // "a\\b\" gives "a" and "b".
        if (nEnd > nStart) levels.push_back(strPath.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return levels;
}

const REGSAM kWriteAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

// Opens the levels one by one from the root; with bCreate the missing ones
// are made (write access), else a missing level gives no key.
HKEY OpenLevels(HKEY hRoot, const std::vector<CString>& levels, REGSAM access, BOOL bCreate) {
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hRoot, levels.front(), 0, access, &hKey) != ERROR_SUCCESS) return nullptr;
    for (size_t i = 1; i < levels.size(); ++i) {
        HKEY hNext = nullptr;
        LONG lResult = bCreate ? ::RegCreateKeyExA(hKey, levels[i], 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                   nullptr, &hNext, nullptr)
                               : ::RegOpenKeyExA(hKey, levels[i], 0, access, &hNext);
        ::RegCloseKey(hKey);
        if (lResult != ERROR_SUCCESS) return nullptr;
        hKey = hNext;
    }
    return hKey;
}

}  // namespace

// The "::" is needed because the member GetProductKey hides the global function. The key is fixed
// here, so with NULL the product information must be set before the store is constructed.
CSettingsStore::CSettingsStore(LPCSTR lpszProductKey)
    : m_strCompanyKey("Talix Systems"), m_strProductKey(lpszProductKey ? CString(lpszProductKey) : ::GetProductKey()) {}

HKEY CSettingsStore::OpenProductKey(int nHive) const {
    std::vector<CString> levels = Levels("Software\\" + m_strCompanyKey + "\\" + m_strProductKey);
    return OpenLevels(HiveOf(nHive), levels, kWriteAccess, FALSE);
}

HKEY CSettingsStore::OpenSectionKey(LPCSTR lpszSection, int nHive, SectionAccess access) const {
    CString strPath = "Software\\" + m_strCompanyKey + "\\" + m_strProductKey;
    // Without a section the values lie directly in the product key.
    if (lpszSection && *lpszSection) strPath += CString("\\") + lpszSection;
    return OpenLevels(HiveOf(nHive), Levels(strPath), access == SectionAccess::Read ? KEY_READ : kWriteAccess,
                      access == SectionAccess::Create);
}

int CSettingsStore::GetInt(LPCSTR lpszSection, LPCSTR lpszName, int nDefault, LPCSTR lpszIniFile, int nHive) const {
    if (lpszIniFile) return (int)::GetPrivateProfileIntA(lpszSection, lpszName, nDefault, lpszIniFile);
    HKEY hKey = OpenSectionKey(lpszSection, nHive, SectionAccess::Read);
    if (!hKey) return nDefault;
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD cbValue = sizeof dwValue;
    LONG lResult = ::RegQueryValueExA(hKey, lpszName, nullptr, &dwType, (BYTE*)&dwValue, &cbValue);
    ::RegCloseKey(hKey);
    // A value of another type or size gives the default. A negative number survives the trip:
    // WriteInt stores -1 as 0xFFFFFFFF and the cast turns it back into -1.
    if (lResult != ERROR_SUCCESS || dwType != REG_DWORD || cbValue != sizeof dwValue) return nDefault;
    return (int)dwValue;
}

CString CSettingsStore::GetString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszDefault, LPCSTR lpszIniFile,
                                  int nHive) const {
    if (lpszIniFile) {
        char szValue[281] = "";
        ::GetPrivateProfileStringA(lpszSection, lpszName, lpszDefault ? lpszDefault : "", szValue, sizeof szValue,
                                   lpszIniFile);
        return szValue;
    }
    CString strDefault = lpszDefault ? lpszDefault : "";
    HKEY hKey = OpenSectionKey(lpszSection, nHive, SectionAccess::Read);
    if (!hKey) return strDefault;
    DWORD dwType = 0;
    DWORD cbValue = 0;
    CString strValue = strDefault;
    // The first query asks for type and size only, so the buffer can be made to fit. The second
    // repeats the checks, because the value may change between the two calls.
    if (::RegQueryValueExA(hKey, lpszName, nullptr, &dwType, nullptr, &cbValue) == ERROR_SUCCESS &&
        (dwType == REG_SZ || dwType == REG_EXPAND_SZ) && cbValue <= kMaxTextBytes) {
        // The extra byte keeps the buffer from being empty when the size is 0. The text "abc"
        // takes 4 bytes, and its NUL is looked for at index 3. REG_EXPAND_SZ texts come back with
        // their variables unexpanded.
        std::vector<char> buffer(cbValue + 1, 0);
        DWORD cbRead = cbValue;
        // A text must end in its NUL within its size.
        if (::RegQueryValueExA(hKey, lpszName, nullptr, &dwType, (BYTE*)buffer.data(), &cbRead) == ERROR_SUCCESS &&
            (dwType == REG_SZ || dwType == REG_EXPAND_SZ) && cbRead > 0 && cbRead <= cbValue &&
            buffer[cbRead - 1] == 0) {
            strValue = buffer.data();
        }
    }
    ::RegCloseKey(hKey);
    return strValue;
}

BOOL CSettingsStore::WriteInt(LPCSTR lpszSection, LPCSTR lpszName, int nValue, LPCSTR lpszIniFile,
                              int nHive) const {
    if (lpszIniFile) {
        CString strValue;
        strValue.Format("%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszName, strValue, lpszIniFile);
    }
    HKEY hKey = OpenSectionKey(lpszSection, nHive, SectionAccess::Create);
    if (!hKey) return FALSE;
    DWORD dwValue = (DWORD)nValue;
    LONG lResult = ::RegSetValueExA(hKey, lpszName, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof dwValue);
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

// A NULL name is tested before a NULL text, so it deletes the section whatever the text is. The
// INI function gives NULL the same two meanings, so that branch passes the arguments straight on.
BOOL CSettingsStore::WriteString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszValue, LPCSTR lpszIniFile,
                                 int nHive) const {
    if (lpszIniFile) return ::WritePrivateProfileStringA(lpszSection, lpszName, lpszValue, lpszIniFile);
    if (!lpszName) {
        HKEY hProduct = OpenProductKey(nHive);
        if (!hProduct) return FALSE;
        // RegDeleteKeyA refuses a key that has sub-keys, so a section with nested sections stays
        // and FALSE is returned.
        LONG lResult = ::RegDeleteKeyA(hProduct, lpszSection);
        ::RegCloseKey(hProduct);
        return lResult == ERROR_SUCCESS;
    }
    if (!lpszValue) {
        // Change access does not make a missing section just to delete from it; a missing section
        // or value gives FALSE.
        HKEY hSection = OpenSectionKey(lpszSection, nHive, SectionAccess::Change);
        if (!hSection) return FALSE;
        LONG lResult = ::RegDeleteValueA(hSection, lpszName);
        ::RegCloseKey(hSection);
        return lResult == ERROR_SUCCESS;
    }
    HKEY hKey = OpenSectionKey(lpszSection, nHive, SectionAccess::Create);
    if (!hKey) return FALSE;
    // The size includes the closing NUL, without which GetString would reject the text and return
    // its default.
    LONG lResult = ::RegSetValueExA(hKey, lpszName, 0, REG_SZ, (const BYTE*)lpszValue, lstrlenA(lpszValue) + 1);
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}
