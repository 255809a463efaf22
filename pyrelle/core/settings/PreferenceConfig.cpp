/*
 * Reads the user's preferences into plain fields and writes them back, forcing the undo and MRU
 * counts into range on the way in. The working folder goes through the configuration library
 * instead of the profile, with the system's temp folder as the substitute. Load should run before
 * Save, since the constructor leaves the working folder empty and Save passes it on as it is.
 */
#include "PreferenceConfig.h"
#include "q32Cfg.h"

IMPLEMENT_DYNAMIC(CPreferenceConfig, CConfig)

CPreferenceConfig thePreferenceConfig;

namespace {
const char kPreference[] = "Preference";

// 0..limit is kept (0 raised to 1); anything else gives `limit`.
int clampLevel(int value, int limit)
{
    // With limit 9, 0 gives 1, 5 stays 5, and both 12 and -3 give 9, so a negative value goes to
    // the top, not to 1.
    if (value < 0 || value > limit)
        return limit;
    return value == 0 ? 1 : value;
}
}  // namespace

CPreferenceConfig::CPreferenceConfig()
    : m_bUndo(TRUE), m_nUndoLevel(99), m_bAutoEject(TRUE), m_bDirectBurn(TRUE), m_nMRU(9), m_nDVDSizeType(1)
{
}

BOOL CPreferenceConfig::Load(const char* name)
{
    CConfig::Load(name);
    m_bUndo = GetProfileInt(kPreference, "Undo", 1);
    m_nUndoLevel = clampLevel(GetProfileInt(kPreference, "UndoLevel", 99), 99);
    m_bAutoEject = GetProfileInt(kPreference, "AutoEject", 1);
    m_bDirectBurn = GetProfileInt(kPreference, "DirectBurn", 1);
    m_nMRU = clampLevel(GetProfileInt(kPreference, "MRU", 9), 9);

    char folder[MAX_PATH] = {};
    BOOL fromLibrary = qlcGetCommonWorkingFolder(folder, MAX_PATH);
    if (!fromLibrary)
        folder[0] = 0;
    if (folder[0] == 0) {
        DWORD len = GetTempPathA(MAX_PATH, folder);
        if (len == 0 || len >= MAX_PATH)
            folder[0] = 0;
    }
    m_strWorkingFolder = folder;
    // The temp folder is handed to the library only if its call failed; when it succeeded with an
    // empty name, the substitute stays in this object.
    if (!fromLibrary && folder[0])
        qlcSetCommonWorkingFolder(folder);

    GetProfileString(kPreference, "Browser", &m_strBrowser, "");
    GetProfileString(kPreference, "BrowseVideoFolder", &m_strBrowseVideoFolder, "");
    m_nDVDSizeType = GetProfileInt(kPreference, "DVDSizeType", 1);
    return TRUE;
}

BOOL CPreferenceConfig::Save()
{
    if (!WriteProfileInt(kPreference, "Undo", m_bUndo) || !WriteProfileInt(kPreference, "UndoLevel", m_nUndoLevel) ||
        !WriteProfileInt(kPreference, "AutoEject", m_bAutoEject) ||
        !WriteProfileInt(kPreference, "DirectBurn", m_bDirectBurn) || !WriteProfileInt(kPreference, "MRU", m_nMRU))
        return FALSE;
    // Runs only once the five writes above have succeeded. Its result isn't checked, so Save
    // reports on profile writes alone.
    qlcSetCommonWorkingFolder(m_strWorkingFolder);
    return WriteProfileString(kPreference, "Browser", m_strBrowser) &&
           WriteProfileString(kPreference, "BrowseVideoFolder", m_strBrowseVideoFolder) &&
           WriteProfileInt(kPreference, "DVDSizeType", m_nDVDSizeType);
}
