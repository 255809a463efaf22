#pragma once
// The volume-label edit of the data burn settings: it turns what the user
// typed into the label the file system can hold (mode 1: ISO 9660; any
// other mode: the wide label of Joliet and UDF), at most 16 characters.

#include "afx/Afx.h"

class CVolumeLabelEdit : public CEdit {
public:
    CVolumeLabelEdit() : m_nLabelMode(0) {}
    void SetLabelMode(int mode) { m_nLabelMode = mode; }
    int GetLabelMode() const { return m_nLabelMode; }
    // typed: the window's text; result: the label as it will be written;
    // setText: the window shows the result.  Either output may be NULL.
    void NormalizeLabel(CString* typed, CString* result, BOOL setText);
    // The label a text becomes in a mode.
    static CString Normalized(const char* text, int mode);

private:
    int m_nLabelMode;
};
