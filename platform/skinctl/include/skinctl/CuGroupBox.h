#pragma once
// A group box in the kit's font.

#include "afx/CButton.h"

class CuGroupBox : public CButton {
    DECLARE_DYNAMIC(CuGroupBox)
public:
    CuGroupBox();
    // nFlags is -1 (defaults).
    void fnInit(int nFlags);
};
