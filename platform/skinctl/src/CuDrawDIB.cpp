/*
 * Owns one bitmap and draws it, either as a plain block or spread over a rectangle in nine cells.
 * Both setters make a new bitmap and pass it to Take, which swaps it in and reads its size; fnFree
 * and the destructor release it.
 */
#include "skinctl/CuDrawDIB.h"

#include "SkinImage.h"
#include "afx/CDC.h"

CuDrawDIB::CuDrawDIB() : m_hDib(NULL), m_nWidth(0), m_nHeight(0) {}

CuDrawDIB::~CuDrawDIB() { fnFree(); }

void CuDrawDIB::fnFree() {
    if (m_hDib) DeleteObject(m_hDib);
    m_hDib = NULL;
    m_nWidth = m_nHeight = 0;
}

// Ownership of hDib passes here on each path: a bitmap that DibBits refuses is deleted. The
// previous image is gone by then, so a failed load leaves the object empty.
void CuDrawDIB::Take(HBITMAP hDib) {
    fnFree();
    if (skin::DibBits(hDib, &m_nWidth, &m_nHeight)) {
        m_hDib = hDib;
    } else {
        if (hDib) DeleteObject(hDib);
        m_nWidth = m_nHeight = 0;
    }
}

BOOL CuDrawDIB::fnSetDibBufFromDIB(LPCTSTR lpszFolder, LPCTSTR lpszFile) {
    Take(skin::DecodeFile(skin::ResolvePath(lpszFolder, lpszFile)));
    return fnHasImage();
}

BOOL CuDrawDIB::fnSetDibBufFromDDB(HBITMAP hBitmap) {
    Take(skin::CopyToDib32(hBitmap));
    return fnHasImage();
}

BOOL CuDrawDIB::fnDrawDib(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const {
    return skin::Blt(dc, x, y, cx, cy, m_hDib, sx, sy, SRCCOPY);
}

BOOL CuDrawDIB::fnDrawDib(CDC* pDC, int x, int y, int cx, int cy, int sx, int sy) const {
    return fnDrawDib(pDC->GetSafeHdc(), x, y, cx, cy, sx, sy);
}

BOOL CuDrawDIB::fnDrawDibFillRectWith9Cells(HDC dc, LPCRECT lpRect) const {
    return lpRect && skin::FillNineCells(dc, *lpRect, m_hDib, SRCCOPY, 0, 0, 0, 0);
}

BOOL CuDrawDIB::fnDrawDibFillRectWith9Cells(CDC* pDC, LPCRECT lpRect) const {
    return fnDrawDibFillRectWith9Cells(pDC->GetSafeHdc(), lpRect);
}
