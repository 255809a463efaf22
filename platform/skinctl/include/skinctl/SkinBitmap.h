#pragma once
// Bitmap helpers of the skinned-control kit.  Skin image paths are relative
// to the skin folder unless a base folder is given; images are PNG (or any
// format GDI+ reads).  Bitmaps returned as "owned" are the caller's to
// delete with DeleteObject.

#include <windows.h>

class CDC;
class CWnd;

// The folder that relative skin paths start from.  By default it is the
// folder of the running program.  NULL or "" goes back to the default.
void gfnSetSkinFolder(LPCTSTR folder);
// The current skin folder, without a trailing backslash, into buf (size
// bytes); returns buf.
LPTSTR gfnGetSkinFolder(LPTSTR buf, int size);

// An image file (base folder, or the skin folder when base is NULL) as a
// 32-bit bitmap; NULL when missing or unreadable.  Owned by the caller.
HBITMAP gfnLoadBitmap(LPCTSTR base, LPCTSTR path);
// A bitmap resource of a module; NULL when missing.  Owned by the caller.
HBITMAP gfnLoadBitmap(HINSTANCE module, UINT id);

// Width and height of a bitmap; nonzero when the size was read.
BOOL gfnGetBitmapSize(HBITMAP bitmap, SIZE& size);
inline BOOL gfnGetBitmapSize(HBITMAP bitmap, SIZE* size) {
    return size ? gfnGetBitmapSize(bitmap, *size) : FALSE;
}

// Stretches the cx by cy part at (sx, sy) of the bitmap over the rectangle;
// cx or cy of 0 takes the whole image.
BOOL gfnFillRectWithBitmap(HDC dc, LPCRECT rect, HBITMAP bitmap, DWORD rop = SRCCOPY,
                           int sx = 0, int sy = 0, int cx = 0, int cy = 0);

// Fills the rectangle with the bitmap as a nine-cell image: the corners keep
// their size, edges and centre are stretched.  The four numbers are the
// left, top, right and bottom corner sizes; 0 takes a third of the image.
BOOL gfnFillRectWith9CellsBitmap(HDC dc, LPCRECT rect, HBITMAP bitmap, DWORD rop = SRCCOPY,
                                 int left = 0, int top = 0, int right = 0, int bottom = 0);

// Fills the rectangle with the centre cell (the middle of a three by three
// split) of a bitmap resource, stretched.
BOOL gfnFillRectWithCenterCell(HDC dc, LPCRECT rect, HINSTANCE module, UINT id,
                               DWORD rop = SRCCOPY);

// What the parent paints behind the child (its background erase and client
// painting), as a bitmap of the child's size.  The kit keeps the bitmap
// (the caller must not delete it) until the next call for the same child.
// NULL when either window is missing.
HBITMAP gfnGetWindowBkBitmap(HWND parent, HWND child);

// Copies the cx by cy part at (sx, sy) of the bitmap to (x, y).
BOOL gfnBitblt(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, int sy,
               DWORD rop = SRCCOPY);

// A new bitmap (owned by the caller, into *out): the background image with
// the image drawn through its mask at (x, y); cx or cy of 0 takes the whole
// image.  Without a background the image is put on white at the same place.
// FALSE, and *out NULL, when neither image loads.
BOOL gfnCreateMergedBitmapByFile(HBITMAP* out, LPCTSTR base, LPCTSTR background,
                                 LPCTSTR image, LPCTSTR mask, int x, int y, int cx, int cy);

// The rectangle the text needs in the window's font (or in font when not
// NULL) with the DrawText flags; rect gives the width for word breaks and
// receives the result.  Nonzero on success.
BOOL gfnGetTextRect(HWND window, LPRECT rect, LPCTSTR text, HFONT font, UINT format);

// Hands a mouse message to a tool-tip control; other messages are ignored.
void gfnToolTipRelayEvent(HWND toolTip, const MSG* msg);

// The same with the class library's device contexts and windows.
BOOL gfnFillRectWithBitmap(CDC* pDC, LPCRECT rect, HBITMAP bitmap, DWORD rop = SRCCOPY, int sx = 0,
                           int sy = 0, int cx = 0, int cy = 0);
BOOL gfnFillRectWith9CellsBitmap(CDC* pDC, LPCRECT rect, HBITMAP bitmap, DWORD rop = SRCCOPY, int left = 0,
                                 int top = 0, int right = 0, int bottom = 0);
BOOL gfnFillRectWithCenterCell(CDC* pDC, LPCRECT rect, HINSTANCE module, UINT id, DWORD rop = SRCCOPY);
HBITMAP gfnGetWindowBkBitmap(CWnd* pParent, CWnd* pChild);
BOOL gfnBitblt(CDC* pDC, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, int sy, DWORD rop = SRCCOPY);
BOOL gfnGetTextRect(CWnd* pWnd, LPRECT rect, LPCTSTR text, HFONT font, UINT format);
void gfnToolTipRelayEvent(CWnd* pToolTip, const MSG* msg);
