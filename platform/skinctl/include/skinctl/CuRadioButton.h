#pragma once
// A radio button of the kit: sized and drawn like the kit's check box.

#include "skinctl/CuCheckBox.h"

class CuRadioButton : public CuCheckBox {
    DECLARE_DYNAMIC(CuRadioButton)
public:
    CuRadioButton();
};
