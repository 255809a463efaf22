#pragma once
// One requirement of the meter: the work space, the DVD folder, the image
// file or the disc, with its size and the drive it lies on.

#include "afx/Afx.h"

enum SpaceItemId {
    SPACE_ITEM_WORK = 0,
    SPACE_ITEM_FOLDER = 1,
    SPACE_ITEM_IMAGE = 2,
    SPACE_ITEM_DISC = 3,
};

struct CSpaceItem {
    ULONGLONG qwRequired = 0;
    CString strRequired;
    ULONGLONG qwNormalised = 0;  // the size as disc makers count it
    CString strNormalised;
    CString strDrive;
    BOOL bVisible = TRUE;
    int nId = 0;
};
