// Totals of a meter group.

#include "CSpaceGroup.h"

// Adds up a drive's items on each call, so totals follow size changes; no items give 0.
ULONGLONG CSpaceGroup::Required() const {
    ULONGLONG total = 0;
    for (const CSpaceItem& item : items) total += item.qwRequired;
    return total;
}

ULONGLONG CSpaceGroup::NormalisedRequired() const {
    ULONGLONG total = 0;
    for (const CSpaceItem& item : items) total += item.qwNormalised;
    return total;
}
