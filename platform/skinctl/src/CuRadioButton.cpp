/*
 * Takes its font and sizing code unchanged from CuCheckBox.
 */
#include "skinctl/CuRadioButton.h"

IMPLEMENT_DYNAMIC(CuRadioButton, CuCheckBox)

CuRadioButton::CuRadioButton() {}
