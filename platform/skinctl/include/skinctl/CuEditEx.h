#pragma once
// An edit control in the kit's font with inner margins.

#include "afx/CEdit.h"

class CFont;

class CuEditEx : public CEdit {
    DECLARE_DYNAMIC(CuEditEx)
public:
    explicit CuEditEx(int nStyle = 0);

    // nStyle is 0; nMargin the left and right inner margin in pixels; the
    // font, or NULL for the kit's font.
    void fnInit(int nStyle, int nMargin, CFont* pFont);

private:
    int m_nStyle;
};
