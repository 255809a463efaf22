#pragma once
// A push button (or check box) drawn from a cell of a skin image with its
// mask.  The image holds the button's looks in rows of the cell's height
// below the cell: normal, pointer over, pressed (or checked), disabled;
// rows the image lacks fall back to the normal one.  Without an image the
// button keeps the system's plain look.

#include "afx/CButton.h"
#include "skinctl/CuSkinFace.h"

class CuButtonEx : public CButton {
    DECLARE_DYNAMIC(CuButtonEx)
public:
    CuButtonEx();

    // Prepares the button for skinning (kit font); nFlags is 0.
    virtual void fnInit(int nFlags);
    // Image and mask (NULL for none) relative to the skin folder; the face
    // is the cx by cy cell at (x, y).  Called again to switch cells.  FALSE
    // when the image is missing: the button then has its plain look.
    BOOL fnSetMainBitmapFile(LPCTSTR lpszImage, LPCTSTR lpszMask, int x, int y, int cx, int cy, int nFlags);
    // Sizes the window to the cell.
    void fnSetRealSize();

    BOOL fnIsSkinned() const { return m_face.IsLoaded(); }
    // The source rectangle of the face the button shows now.
    RECT fnGetFaceRect() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
    int StateRow() const;

    CuSkinFace m_face;
    RECT m_rcCell;
    BOOL m_bHover;
};
