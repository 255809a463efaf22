#pragma once
// Named values of the plug-in: in the registry under
// Software\Talix Systems\<product key>\<section> of the current user
// (hive 0) or of the machine (any other hive), or, when a file is named,
// in that private INI file.

#include <afx/Afx.h>

class CSettingsStore {
public:
    // lpszProductKey: "name\version" (NULL: the plug-in's product key).
    explicit CSettingsStore(LPCSTR lpszProductKey = nullptr);

    // A 32-bit value; the default when it is missing or not a 32-bit value.
    int GetInt(LPCSTR lpszSection, LPCSTR lpszName, int nDefault, LPCSTR lpszIniFile = nullptr, int nHive = 0) const;
    // A text; the default when it is missing, or not a text ending in its
    // NUL within 32768 bytes.  From an INI file at most 280 characters.
    CString GetString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszDefault, LPCSTR lpszIniFile = nullptr,
                      int nHive = 0) const;
    BOOL WriteInt(LPCSTR lpszSection, LPCSTR lpszName, int nValue, LPCSTR lpszIniFile = nullptr, int nHive = 0) const;
    // A NULL text deletes the value, a NULL name the whole section.
    BOOL WriteString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszValue, LPCSTR lpszIniFile = nullptr,
                     int nHive = 0) const;

    const CString& GetCompanyKey() const { return m_strCompanyKey; }
    const CString& GetProductKey() const { return m_strProductKey; }

private:
    // The section's key, opened level by level: for reading or changing
    // (NULL when a level is missing; nothing is made), or made where
    // missing for writing.
    enum class SectionAccess { Read, Change, Create };
    HKEY OpenSectionKey(LPCSTR lpszSection, int nHive, SectionAccess access) const;
    // The key that holds the sections' keys (NULL when missing), for
    // deleting a section.
    HKEY OpenProductKey(int nHive) const;

    CString m_strCompanyKey;
    CString m_strProductKey;
};
