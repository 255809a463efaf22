// The bitmap helpers for callers that hold class-library objects.

#include "afx/CDC.h"
#include "afx/CWnd.h"
#include "skinctl/SkinBitmap.h"

// The HDC argument picks the handle overload, so this forwards instead of calling itself. The
// other wrappers below work the same way.
BOOL gfnFillRectWithBitmap(CDC* pDC, LPCRECT rect, HBITMAP bitmap, DWORD rop, int sx, int sy, int cx, int cy) {
    return gfnFillRectWithBitmap(pDC->GetSafeHdc(), rect, bitmap, rop, sx, sy, cx, cy);
}

BOOL gfnFillRectWith9CellsBitmap(CDC* pDC, LPCRECT rect, HBITMAP bitmap, DWORD rop, int left, int top, int right,
                                 int bottom) {
    return gfnFillRectWith9CellsBitmap(pDC->GetSafeHdc(), rect, bitmap, rop, left, top, right, bottom);
}

BOOL gfnFillRectWithCenterCell(CDC* pDC, LPCRECT rect, HINSTANCE module, UINT id, DWORD rop) {
    return gfnFillRectWithCenterCell(pDC->GetSafeHdc(), rect, module, id, rop);
}

// The bitmap stays in the handle version's map, so the caller must not delete it, nor keep it past
// the next call for the same child.
HBITMAP gfnGetWindowBkBitmap(CWnd* pParent, CWnd* pChild) {
    return gfnGetWindowBkBitmap(pParent->GetSafeHwnd(), pChild->GetSafeHwnd());
}

BOOL gfnBitblt(CDC* pDC, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, int sy, DWORD rop) {
    return gfnBitblt(pDC->GetSafeHdc(), x, y, cx, cy, bitmap, sx, sy, rop);
}

// When font is NULL, the handle version asks the window for its own font through WM_GETFONT.
BOOL gfnGetTextRect(CWnd* pWnd, LPRECT rect, LPCTSTR text, HFONT font, UINT format) {
    return gfnGetTextRect(pWnd->GetSafeHwnd(), rect, text, font, format);
}

void gfnToolTipRelayEvent(CWnd* pToolTip, const MSG* msg) { gfnToolTipRelayEvent(pToolTip->GetSafeHwnd(), msg); }
