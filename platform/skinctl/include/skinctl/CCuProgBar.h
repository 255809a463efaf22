#pragma once
// A progress bar of the kit: after fnInit it is used as a standard
// progress bar (range, position, step).

#include "afx/CProgressCtrl.h"

class CCuProgBar : public CProgressCtrl {
    DECLARE_DYNAMIC(CCuProgBar)
public:
    CCuProgBar();
    // Range 0 to 100, position 0.
    void fnInit();
};
