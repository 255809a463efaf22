#pragma once
// The explanation box of a launcher page: white, with m_strText word-wrapped
// in the kit's font.  The page sets m_strText and repaints the control.

#include "afx/Afx.h"

class CDescriptionStatic : public CStatic {
public:
    CString m_strText;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
