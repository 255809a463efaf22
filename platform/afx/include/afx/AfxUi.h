#pragma once
// The controls and menus of the class library.

#include "afx/CButton.h"
#include "afx/CCheckListBox.h"
#include "afx/CComboBox.h"
#include "afx/CEdit.h"
#include "afx/CImageList.h"
#include "afx/CListBox.h"
#include "afx/CListCtrl.h"
#include "afx/CMenu.h"
#include "afx/CProgressCtrl.h"
#include "afx/CSliderCtrl.h"
#include "afx/CSpinButtonCtrl.h"
#include "afx/CStatic.h"
#include "afx/CToolTipCtrl.h"
#include "afx/CTreeCtrl.h"
