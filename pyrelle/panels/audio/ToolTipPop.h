#pragma once
// A click hides a skinned tool tip at once, rather than after its delay.

#include "skinctl/CuToolTip.h"

// On a left button press or release the tip is popped (its flags raised
// while the reshow delay is briefly 1 ms); other messages pass untouched.
void gfnPopToolTipOnClick(CuToolTip* tip, const MSG* msg);
