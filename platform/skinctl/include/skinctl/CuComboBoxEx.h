#pragma once
// A combo box in the kit's font whose drop-down list is made wide enough
// for its longest item each time it opens.

#include "afx/CComboBox.h"

class CuComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CuComboBoxEx)
public:
    CuComboBoxEx();

    // Prepares the control: kit font and item height of the font's height
    // plus nItemMargin pixels; nFlags is 0.
    virtual void fnInit(int nItemMargin, int nFlags);
    // Widens the drop-down list to the longest item (never narrower than
    // the control).
    void fnFitDroppedWidth();

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
