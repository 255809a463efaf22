#pragma once
// The kit's tool-tip control.  Tools are child windows identified by
// handle; their text is a string of a module or is asked from the parent
// through TTN_NEEDTEXT.
//
// Callers refresh a shown tip (after a click) by raising both public flags,
// changing the reshow delay, activating and updating or popping the tip,
// and lowering the flags again.  While m_bRefreshing is raised relayed
// mouse messages are ignored; while m_bHideTip is raised the tip window
// does not show.

#include "afx/CToolTipCtrl.h"

class CuToolTip : public CToolTipCtrl {
    DECLARE_DYNAMIC(CuToolTip)
public:
    CuToolTip();

    BOOL m_bRefreshing;
    BOOL m_bHideTip;

    // Creates the tip window for the parent and activates it.
    BOOL fnCreate(CWnd* pParent);
    // The tool's text is string nIDString of hModule.
    BOOL fnAddTool(CWnd* pTool, HINSTANCE hModule, UINT nIDString);
    BOOL fnAddTool(HWND hTool, HINSTANCE hModule, UINT nIDString);
    // The parent gives the tool's text through TTN_NEEDTEXT.
    BOOL fnAddTool(CWnd* pParent, CWnd* pChild);
    BOOL fnAddTool(HWND hParent, HWND hChild);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
