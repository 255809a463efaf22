#pragma once
// An owner-drawn drop-down list (the recorder list): its dropped list is
// made wide enough for its widest entry, and the selection field shows a
// caption in bold while nothing is selected.

#include <afx/Afx.h>

class COwnerDrawCombo : public CComboBox {
public:
    void SetCaption(LPCSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
    const CString& GetCaption() const { return m_strCaption; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    afx_msg void OnDropDown();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strCaption;
};
