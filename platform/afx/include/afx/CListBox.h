/*
 * Declares the window class for the list-box control, whose items are addressed by zero-based
 * index. The calls fall into selection, content, per-item data and geometry, while the virtual
 * methods let a derived class draw, measure, compare and clean up owner-drawn items.
 */
#pragma once
// List boxes.

#include "afx/CString.h"
#include "afx/CWnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    // For single-selection boxes; SetSel and SelItemRange are for multiple selection. An index of
    // -1 clears the selection.
    int SetCurSel(int nSelect);
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    // Later items move down by one, so delete several from the highest index: for 1 and 3, remove
    // 3 first, or the old item 3 is already at 2.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszItem);
    // Takes no buffer size, so the caller must provide GetTextLen characters plus one for the
    // terminating null.
    int GetText(int nIndex, LPTSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetItemRect(int nIndex, LPRECT lpRect) const;
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetHorizontalExtent() const;
    void SetHorizontalExtent(int cxExtent);
    // Index of the item nearest the point (client coordinates); bOutside
    // tells whether the point lies outside every item.
    UINT ItemFromPoint(POINT pt, BOOL& bOutside) const;

    // Owner-drawn list boxes (reflected WM_DRAWITEM and companions).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // With LBS_OWNERDRAWFIXED Windows asks only once, while the control is being created.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Gives the sort order of two items as a negative, zero or positive value.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
