#pragma once
// The launcher's vertical bar of task items: an icon above a caption on the
// bar's nine-cell background; the item under the pointer and the selected
// item have backgrounds of their own.  A click on an unselected item asks
// the owner to select that task; the owner moves the selection.

#include "afx/Afx.h"
#include "skinctl/CuDrawDIB.h"
#include "skinctl/CuMouseHoverWnd.h"

class IKTRTaskMgr;

struct TASK_ITEM {
    UINT32 nTaskId;  // first: the owner receives the record as a pointer to its task id
    CString strCaption;
    CString strIconFile;  // a vertical strip of four frames of equal height
    CString strIconMaskFile;
    int nIconWidth;
    int nIconFrameHeight;
    BOOL bSelected;
    BOOL bHover;
    RECT rcItem;  // bar client coordinates
    RECT rcText;
    // Made at the first paint that needs them.
    CuDrawDIB normal, selected, hover;
};

class CuTaskBar : public CuMouseHoverWnd {
    DECLARE_DYNCREATE(CuTaskBar)
public:
    CuTaskBar();
    ~CuTaskBar() override;

    // A child window of the bar's own window class, which has no background
    // brush (the bar paints all of itself); hover tracking starts.
    BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
    void SetBackground(LPCTSTR lpszFile);
    void SetItemBackgrounds(LPCTSTR lpszSelected, LPCTSTR lpszHover);
    void SetItemSize(int width, int height);
    void AddItem(const TASK_ITEM& item);
    void SelectItem(int index);
    int HitTest(POINT pt) const;
    void Layout();
    void SetOwner(IKTRTaskMgr* pOwner) { m_pOwner = pOwner; }

    void OnPointerOver() override;
    void OnPointerLeave() override;

    int GetItemCount() const { return (int)m_items.GetSize(); }
    const TASK_ITEM* GetItem(int index) const { return (const TASK_ITEM*)m_items[index]; }
    int GetSelectedIndex() const { return m_nSelected; }
    int GetHoverIndex() const { return m_nHover; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    TASK_ITEM* Item(int index) const { return (TASK_ITEM*)m_items[index]; }
    void SetItemState(int index, BOOL TASK_ITEM::*state, BOOL on);
    void PaintItem(HDC dc, TASK_ITEM& item);

    CString m_strBackground;
    CString m_strSelectedBackground;
    CString m_strHoverBackground;
    CuDrawDIB m_background;
    int m_nSelected;
    int m_nHover;
    int m_nItemWidth;
    int m_nItemHeight;
    CPtrArray m_items;
    IKTRTaskMgr* m_pOwner;
    BOOL m_bCapturing;
    int m_nPressed;
};
