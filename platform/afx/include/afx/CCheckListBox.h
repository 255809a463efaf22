#pragma once
// A list box that draws a check box before every item.  The list box must
// be owner-drawn with fixed height and strings (LBS_OWNERDRAWFIXED |
// LBS_HASSTRINGS); Create adds those styles.  Item data stays free for the
// caller: the check states are kept beside it.  A click on an item's box,
// or the space bar on the caret item, toggles it and tells the parent with
// CLBN_CHKCHANGE.

#include <vector>

#include "afx/CListBox.h"

#ifndef CLBN_CHKCHANGE
#define CLBN_CHKCHANGE 40
#endif

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BS_CHECKBOX, BS_AUTOCHECKBOX (the default), BS_AUTO3STATE or BS_3STATE.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle() const;
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ItemState {
        int check = 0;
        BOOL enabled = TRUE;
    };
    ItemState* State(int nIndex);
    const ItemState* State(int nIndex) const;
    int CheckBoxSize() const;
    void Toggle(int nIndex);
    void InvalidateItem(int nIndex);

    UINT m_nStyle;
    std::vector<ItemState> m_states;
};
