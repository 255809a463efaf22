#pragma once
// GuiCore: the skinned dialog base of the host programs' pages and its
// controls, over the class library and SkinCtl (host run time).
//
//  - CGDialog: a dialog made from a template of a given resource library,
//    modeless as a child of a window (fnCreate), with a background image
//    drawn under its controls (fnSetBGBitmap) and tool tips by string id
//    (fnAddTool).
//  - CuDialog: CGDialog whose labels, check boxes and group boxes show the
//    background through (transparent), the look of a skinned page.
//  - Cu3In1Ctrl: a number box (an edit of the template with arrows beside
//    it) with a range; the parent hears EN_CHANGE from the edit's id when
//    the value changes.

#include "afx/Afx.h"

#ifdef GUICORE_BUILD
#define GUICORE_API __declspec(dllexport)
#else
#define GUICORE_API __declspec(dllimport)
#endif

// Style arguments of CGDialog.
enum {
    GDLG_STYLE_TEMPLATE = 0,  // as the template says
    GDLG_STYLE_POPUP = 1,     // a captioned pop-up
    GDLG_STYLE_CHILD = 2,     // a borderless child page (WS_CHILD, no caption, clips its children)
};

class GUICORE_API CGDialog : public CDialog {
public:
    CGDialog(UINT nIDTemplate, CWnd* pParent, int nStyle);
    ~CGDialog() override;

    // Makes the dialog window from template m_nIDTemplate of hResource (the
    // class library's resource chain when NULL), modeless, with pParent as
    // its parent (a child with style 2).  FALSE when the template is
    // missing or the window cannot be made.
    BOOL fnCreate(CWnd* pParent, HINSTANCE hResource);
    // The background image, relative to the skin folder (IGNITA\ beside the
    // program) or a full path; it is stretched over the client area.  FALSE
    // (no background) when it cannot be read.  May be called before fnCreate.
    BOOL fnSetBGBitmap(LPCTSTR lpszImage);
    // A tool tip for a control: string nStringId of the dialog's resource
    // library.  FALSE when the string or the control is missing.
    BOOL fnAddTool(CWnd* pControl, UINT nStringId);
    HINSTANCE fnGetResourceInstance() const { return m_hResource; }
    int fnGetStyle() const { return m_nStyle; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints the background (image or the face colour) into dc.
    void fnPaintBackground(HDC dc);
    // A brush of the background as it lies over the client area (NULL
    // without an image); the dialog keeps it.
    HBRUSH fnGetBackgroundBrush();

    int m_nStyle;
    UINT m_nIDTemplate;
    HINSTANCE m_hResource;
    HBITMAP m_hBackground;
    HBRUSH m_hBackgroundBrush;
    CToolTipCtrl* m_pToolTip;
};

class GUICORE_API CuDialog : public CGDialog {
public:
    CuDialog(UINT nIDTemplate, int nStyle, CWnd* pParent = nullptr);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class GUICORE_API Cu3In1Ctrl {
public:
    Cu3In1Ctrl();
    ~Cu3In1Ctrl();
    // Takes the edit nID of pParent and puts the arrows at its right.
    BOOL fnInit(CWnd* pParent, UINT nID);
    void fnSetRange(int nMin, int nMax);
    // Clamped into the range.
    void fnSetValue(int nValue);
    // The edit's number clamped into the range (the lower bound when it
    // holds none).
    int fnGetValue() const;
    void fnEnable(BOOL bEnable);
    HWND fnGetEdit() const { return m_hEdit; }
    HWND fnGetArrows() const { return m_hArrows; }

private:
    HWND m_hEdit;
    HWND m_hArrows;
    int m_nMin, m_nMax;
};
