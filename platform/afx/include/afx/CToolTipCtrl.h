#pragma once
// Tool-tip controls.

#include "afx/CWnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    // A tool-tip window owned by pParentWnd; TTS_ styles in dwStyle.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // A tool for a window (nIDTool 0: the window itself, identified by
    // handle) or for a rectangle of it.  The text is given, or a string id
    // of the resource module, or LPSTR_TEXTCALLBACK (the window gets
    // TTN_NEEDTEXT).
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL,
                 UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;
    // The tool's text into buf (at least 80 characters).
    void GetText(LPTSTR buf, CWnd* pWnd, UINT_PTR nIDTool = 0) const;

    void Activate(BOOL bActivate);
    void RelayEvent(LPMSG lpMsg);
    void Update();
    void Pop();
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    int SetMaxTipWidth(int iWidth);
    void SetTipBkColor(COLORREF clr);
    void SetTipTextColor(COLORREF clr);

protected:
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
