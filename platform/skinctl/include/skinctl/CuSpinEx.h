#pragma once
// An up-down control of the kit: arrows that follow their buddy edit.

#include "afx/CSpinButtonCtrl.h"

class CuSpinEx : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CuSpinEx)
public:
    CuSpinEx();
    // Places the arrows against the buddy window, if there is one.
    void fnInit();
};
