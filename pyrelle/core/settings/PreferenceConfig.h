#pragma once
// The user's preferences, section "Preference" of the profile; the working
// folder is kept by the configuration library instead.

#include "Config.h"

class CPreferenceConfig : public CConfig {
    DECLARE_DYNAMIC(CPreferenceConfig)
public:
    CPreferenceConfig();

    BOOL Load(const char* name) override;
    // FALSE at the first failed profile write.
    BOOL Save() override;

    BOOL m_bUndo;
    int m_nUndoLevel;
    BOOL m_bAutoEject;
    BOOL m_bDirectBurn;
    int m_nMRU;
    CString m_strWorkingFolder;
    CString m_strBrowser;
    CString m_strBrowseVideoFolder;
    int m_nDVDSizeType;
};

extern CPreferenceConfig thePreferenceConfig;
