#pragma once
// Combo-box items by their item data.  Shared by Pyrelle and Replikon.

#include "afx/Afx.h"

// The index of the first item whose data is `data`; -1 for a negative
// value or when there is none.
int gfnFindComboItemData(CComboBox* combo, int data);
// The item data of the selection; -1 when nothing is selected (also for an
// empty list).
int gfnGetComboSelData(CComboBox* combo);
