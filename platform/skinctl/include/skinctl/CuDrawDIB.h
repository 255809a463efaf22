#pragma once
// An image held as a device-independent bitmap, for drawing parts of it or
// filling rectangles with it as a nine-cell image.

#include <windows.h>

class CDC;

class CuDrawDIB {
public:
    CuDrawDIB();
    ~CuDrawDIB();
    CuDrawDIB(const CuDrawDIB&) = delete;
    CuDrawDIB& operator=(const CuDrawDIB&) = delete;

    // Loads an image file under the folder (NULL: the skin folder).
    BOOL fnSetDibBufFromDIB(LPCTSTR lpszFolder, LPCTSTR lpszFile);
    // Copies a bitmap; the caller keeps it.
    BOOL fnSetDibBufFromDDB(HBITMAP hBitmap);
    void fnFree();

    // Draws the cx by cy part at (sx, sy) at (x, y).
    BOOL fnDrawDib(CDC* pDC, int x, int y, int cx, int cy, int sx, int sy) const;
    BOOL fnDrawDib(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const;
    // Fills the rectangle: corners kept, edges and centre stretched.
    BOOL fnDrawDibFillRectWith9Cells(CDC* pDC, LPCRECT lpRect) const;
    BOOL fnDrawDibFillRectWith9Cells(HDC dc, LPCRECT lpRect) const;

    BOOL fnHasImage() const { return m_hDib != NULL; }
    int fnGetWidth() const { return m_nWidth; }
    int fnGetHeight() const { return m_nHeight; }

private:
    void Take(HBITMAP hDib);

    HBITMAP m_hDib;
    int m_nWidth;
    int m_nHeight;
};
