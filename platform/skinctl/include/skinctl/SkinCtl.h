#pragma once
// The skinned-control kit: controls drawn from PNG skin images with their
// "-M" masks, each with a plain look when its image is missing, and the
// bitmap helpers they are built on.

#include "skinctl/CCuProgBar.h"
#include "skinctl/CDiscUsage.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuCheckBox.h"
#include "skinctl/CuDiskType.h"
#include "skinctl/CuComboBoxEx.h"
#include "skinctl/CuDrawDIB.h"
#include "skinctl/CuEditEx.h"
#include "skinctl/CuFont.h"
#include "skinctl/CuGroupBox.h"
#include "skinctl/CuMouseHoverWnd.h"
#include "skinctl/CuOptionPage.h"
#include "skinctl/CToggleInfoDialog.h"
#include "skinctl/CuRadioButton.h"
#include "skinctl/CuSpinEx.h"
#include "skinctl/CuStaticEx.h"
#include "skinctl/CuToolTip.h"
#include "skinctl/SkinBitmap.h"
