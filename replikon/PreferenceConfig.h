#pragma once
// Replikon's preferences: section "Preference" of the program's profile,
// and the working folder the maker's programs share (kept by q32Cfg).

#include "Config.h"

class CPreferenceConfig : public CConfig {
    DECLARE_DYNAMIC(CPreferenceConfig)
public:
    CPreferenceConfig();
    ~CPreferenceConfig() override;

    BOOL Load(const char* name) override;
    // TRUE only when every value was written; the first failure stops.
    BOOL Save() override;

    int m_nAutoEject;
    char m_szWorkFolder[MAX_PATH];
    CString m_strBrowseVideoFolder;
    // Decimal megabytes (1,000,000 bytes).
    int m_nShrinkSize;
    CString m_strTargetFolder;
};

extern CPreferenceConfig thePreferenceConfig;
