/*
 * Gives settings classes a common Load and Save and passes their profile access to the application
 * object, which must exist by then. Reads ask CProfileKeyCache first and return the default
 * without touching the profile when it rules the key out.
 */
#include "Config.h"

#include "ProfileKeyCache.h"

IMPLEMENT_DYNAMIC(CConfig, CObject)

CConfig::CConfig() {}

CConfig::~CConfig() {}

BOOL CConfig::Load(const char* name)
{
    m_strName = name ? name : "";
    return TRUE;
}

BOOL CConfig::Save()
{
    return TRUE;
}

BOOL CConfig::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    return AfxGetApp()->WriteProfileString(section, entry, value);
}

BOOL CConfig::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    return AfxGetApp()->WriteProfileInt(section, entry, value);
}

// A null out is accepted, and the result is TRUE in either case, so it doesn't tell whether the
// key was found.
BOOL CConfig::GetProfileString(CString section, CString entry, CString* out, CString defaultValue)
{
    CString value = CProfileKeyCache::MayHold(NULL, section, entry)
                        ? AfxGetApp()->GetProfileString(section, entry, defaultValue)
                        : defaultValue;
    if (out)
        *out = value;
    return TRUE;
}

int CConfig::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (!CProfileKeyCache::MayHold(NULL, section, entry)) return defaultValue;
    return (int)AfxGetApp()->GetProfileInt(section, entry, defaultValue);
}
