#pragma once
// A window that reports the pointer moving over it and leaving it: after
// fnStartEvent, OnPointerOver is called on every move over the window (the
// position, in client coordinates, is in m_ptMouse) and OnPointerLeave once
// the pointer has left.

#include "afx/CWnd.h"

class CuMouseHoverWnd : public CWnd {
    DECLARE_DYNAMIC(CuMouseHoverWnd)
public:
    CuMouseHoverWnd();

    void fnStartEvent();

    virtual void OnPointerOver();
    virtual void OnPointerLeave();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPoint m_ptMouse;   // last pointer position over the window
    BOOL m_bTracking;   // fnStartEvent was called
    BOOL m_bOver;       // the pointer is over the window
};
