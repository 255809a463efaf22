/*
 * Finds a combo-box item by the number stored with it, or the number of the selected item; -1
 * means none in both directions.
 */
#include "RecorderComboData.h"

int gfnFindComboItemData(CComboBox* combo, int data) {
    if (!combo || data < 0) return -1;
    const int count = combo->GetCount();
    for (int i = 0; i < count; ++i)
        if ((int)combo->GetItemData(i) == data) return i;
    return -1;
}

int gfnGetComboSelData(CComboBox* combo) {
    if (!combo) return -1;
    const int selection = combo->GetCurSel();
    if (selection < 0) return -1;
    return (int)combo->GetItemData(selection);
}
