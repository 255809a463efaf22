#pragma once
// One drive of the meter: the space available on it and the items that
// need space there, in the order they came.

#include <vector>

#include "CSpaceItem.h"

class CSpaceGroup {
public:
    ULONGLONG qwAvailable = 0;
    CString strAvailable = "0.00 MB";
    ULONGLONG qwNormAvailable = 0;
    CString strNormAvailable = "0.00 MB";
    CString strDrive = "C:";  // the key, compared ignoring case
    BOOL bVisible = TRUE;
    BOOL bDisc = FALSE;   // holds the disc item
    int nDiscClass = 0;   // 0 CD, 1 rewritable CD, 2 DVD
    std::vector<CSpaceItem> items;

    ULONGLONG Required() const;
    ULONGLONG NormalisedRequired() const;
    // More is required than is available (equal is not short).
    BOOL IsShort() const { return Required() > qwAvailable; }
};
