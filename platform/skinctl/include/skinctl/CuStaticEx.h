#pragma once
// A static control in the kit's font that can show a skin image (with its
// mask) instead of its plain look.

#include "afx/CStatic.h"
#include "skinctl/CuSkinFace.h"

class CuStaticEx : public CStatic {
    DECLARE_DYNAMIC(CuStaticEx)
public:
    CuStaticEx();

    // Prepares the control (kit font); nFlags is 0.
    void fnInit(int nFlags);
    // Image and mask relative to the skin folder; the part shown is the cx
    // by cy cell at (x, y), all 0 for the whole image.  The last two
    // numbers are reserved (0).  FALSE when the image is missing.
    BOOL fnSetImageFile(LPCTSTR lpszImage, LPCTSTR lpszMask, int x, int y, int cx, int cy, int nReserved1,
                        int nReserved2);
    // Sizes the window to the image part, or to its text without one.
    void fnSetRealSize();

    BOOL fnIsSkinned() const { return m_face.IsLoaded(); }

    // The text's colour; the control then paints its text itself.
    void fnSetTextColor(COLORREF color);
    COLORREF fnGetTextColor() const { return m_textColor; }
    // A transparent control shows its parent's background under its text.
    void fnSetTransparent(BOOL bTransparent);
    BOOL fnIsTransparent() const { return m_bTransparent; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
    void PaintText(HDC dc);

    CuSkinFace m_face;
    RECT m_rcPart;
    COLORREF m_textColor;
    BOOL m_bOwnColor;
    BOOL m_bTransparent;
};
