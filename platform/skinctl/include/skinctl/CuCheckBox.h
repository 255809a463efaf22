#pragma once
// A check box in the kit's font that can size itself to its box and text.

#include "afx/CButton.h"

class CuCheckBox : public CButton {
    DECLARE_DYNAMIC(CuCheckBox)
public:
    CuCheckBox();
    void fnInit();
    // Sizes the window to the box, a gap and the text.
    void fnSetRealSize();
};
