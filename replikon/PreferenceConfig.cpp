/*
 * Loads and saves the preferences, taking most from the profile but the working folder from a
 * store shared through q32Cfg. One global object holds them; its constructor sets the same
 * defaults that Load falls back to.
 */
#include "PreferenceConfig.h"
#include "q32Cfg.h"

IMPLEMENT_DYNAMIC(CPreferenceConfig, CConfig)

CPreferenceConfig thePreferenceConfig;

namespace {
const char kSection[] = "Preference";
}

CPreferenceConfig::CPreferenceConfig() : m_nAutoEject(1), m_szWorkFolder{}, m_nShrinkSize(4700) {}

CPreferenceConfig::~CPreferenceConfig() {}

BOOL CPreferenceConfig::Load(const char* name)
{
    CConfig::Load(name);
    m_nAutoEject = GetProfileInt(kSection, "AutoEject", 1);
    char folder[MAX_PATH] = {};
    BOOL known = qlcGetCommonWorkingFolder(folder, MAX_PATH);
    // An unknown folder is replaced by the system's temp folder, which is also stored as the
    // shared one. A folder that is known but empty gets the temp folder in memory only, until Save
    // writes it.
    if (!known || !folder[0]) {
        folder[0] = 0;
        GetTempPathA(MAX_PATH, folder);
        if (!known)
            qlcSetCommonWorkingFolder(folder);
    }
    lstrcpynA(m_szWorkFolder, folder, MAX_PATH);
    GetProfileString(kSection, "BrowseVideoFolder", &m_strBrowseVideoFolder, "");
    m_nShrinkSize = GetProfileInt(kSection, "ShrinkSize", 4700);
    GetProfileString(kSection, "TargetFolder", &m_strTargetFolder, "");
    return TRUE;
}

BOOL CPreferenceConfig::Save()
{
    if (!WriteProfileInt(kSection, "AutoEject", m_nAutoEject))
        return FALSE;
    qlcSetCommonWorkingFolder(m_szWorkFolder);
    return WriteProfileString(kSection, "BrowseVideoFolder", m_strBrowseVideoFolder) &&
           WriteProfileInt(kSection, "ShrinkSize", m_nShrinkSize) &&
           WriteProfileString(kSection, "TargetFolder", m_strTargetFolder);
}
