#pragma once
// The settings base: a named set of profile values read and written through
// the running application's profile functions (its INI file).

#include "afx/Afx.h"

class CConfig : public CObject {
    DECLARE_DYNAMIC(CConfig)
public:
    CConfig();
    ~CConfig() override;

    // Stores the name; derived classes read their sections.
    virtual BOOL Load(const char* name);
    virtual BOOL Save();

    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    // Writes the value to *out when out is given; always TRUE.
    BOOL GetProfileString(CString section, CString entry, CString* out, CString defaultValue);
    int GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);

protected:
    CString m_strName;
};
