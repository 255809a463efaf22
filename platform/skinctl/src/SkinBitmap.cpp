/*
 * Loads bitmaps from files or resources, paints them plain, stretched or cut into nine cells,
 * merges an image onto a background, and measures text. The painting functions mostly pass their
 * arguments on to namespace skin, which checks handles and ranges. Bitmaps that are loaded or
 * merged belong to the caller, who deletes them. The one from gfnGetWindowBkBitmap instead stays
 * in a map shared by all callers under a lock.
 */
#include "skinctl/SkinBitmap.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "SkinImage.h"

void gfnSetSkinFolder(LPCTSTR folder) { skin::SetSkinFolder(folder); }

LPTSTR gfnGetSkinFolder(LPTSTR buf, int size) {
    // lstrcpynA copies at most size - 1 characters and always ends the text, so a long folder is
    // cut rather than overrun.
    if (buf && size > 0) lstrcpynA(buf, skin::SkinFolder().c_str(), size);
    return buf;
}

HBITMAP gfnLoadBitmap(LPCTSTR base, LPCTSTR path) {
    return skin::DecodeFile(skin::ResolvePath(base, path));
}

HBITMAP gfnLoadBitmap(HINSTANCE module, UINT id) {
    return static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

BOOL gfnGetBitmapSize(HBITMAP bitmap, SIZE& size) {
    BITMAP bm;
    if (!bitmap || GetObject(bitmap, sizeof(bm), &bm) != sizeof(bm)) return FALSE;
    size.cx = bm.bmWidth;
    size.cy = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    return TRUE;
}

BOOL gfnFillRectWithBitmap(HDC dc, LPCRECT rect, HBITMAP bitmap, DWORD rop,
                           int sx, int sy, int cx, int cy) {
    return rect && skin::Stretch(dc, *rect, bitmap, sx, sy, cx, cy, rop);
}

BOOL gfnFillRectWith9CellsBitmap(HDC dc, LPCRECT rect, HBITMAP bitmap, DWORD rop,
                                 int left, int top, int right, int bottom) {
    return rect && skin::FillNineCells(dc, *rect, bitmap, rop, left, top, right, bottom);
}

// The centre takes what the two outer thirds leave: a 10 x 10 image gives the cell at (3, 3) with
// size 10 - 2 * 3 = 4. An image under 3 pixels on a side has no centre cell and is stretched
// whole. The resource is loaded and deleted again on every call.
BOOL gfnFillRectWithCenterCell(HDC dc, LPCRECT rect, HINSTANCE module, UINT id, DWORD rop) {
    HBITMAP bitmap = gfnLoadBitmap(module, id);
    SIZE size = {};
    BOOL ok = FALSE;
    if (rect && gfnGetBitmapSize(bitmap, size) && size.cx >= 3 && size.cy >= 3)
        ok = skin::Stretch(dc, *rect, bitmap, size.cx / 3, size.cy / 3, size.cx - 2 * (size.cx / 3),
                           size.cy - 2 * (size.cy / 3), rop);
    else if (rect && bitmap)
        ok = skin::Stretch(dc, *rect, bitmap, 0, 0, 0, 0, rop);
    if (bitmap) DeleteObject(bitmap);
    return ok;
}

namespace {
std::mutex g_backLock;
std::map<HWND, HBITMAP> g_backBitmaps;  // last background per child window
}  // namespace

// The result is only borrowed: a later call for the same child deletes it and puts a new one in
// its place.
HBITMAP gfnGetWindowBkBitmap(HWND parent, HWND child) {
    if (!IsWindow(parent) || !IsWindow(child)) return NULL;
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&rc), 2);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    HBITMAP bitmap = skin::CreateDib32(cx, cy, NULL);
    if (!bitmap) return NULL;
    HDC screen = GetDC(parent);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(parent, screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The parent draws into a DC whose origin sits at the child's place.
    POINT oldOrg;
    // For a child at (40, 30) the origin becomes (-40, -30), so what the parent paints at (40, 30)
    // lands on the bitmap's first pixel.
    SetViewportOrgEx(mem, -rc.left, -rc.top, &oldOrg);
    SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    SendMessage(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    SetViewportOrgEx(mem, oldOrg.x, oldOrg.y, NULL);
    // The bitmap has to leave this DC before the caller can select it into another one.
    SelectObject(mem, old);
    DeleteDC(mem);

    // The lock is taken only after the messages have been sent. The mutex is not recursive, so a
    // parent that came back here while painting would otherwise block itself.
    std::lock_guard<std::mutex> lock(g_backLock);
    HBITMAP& slot = g_backBitmaps[child];
    if (slot) DeleteObject(slot);
    slot = bitmap;
    // Forget children that are gone, so the cache does not grow.
    for (auto it = g_backBitmaps.begin(); it != g_backBitmaps.end();) {
        if (!IsWindow(it->first)) {
            DeleteObject(it->second);
            it = g_backBitmaps.erase(it);
        } else {
            ++it;
        }
    }
    return bitmap;
}

BOOL gfnBitblt(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sx, int sy, DWORD rop) {
    return skin::Blt(dc, x, y, cx, cy, bitmap, sx, sy, rop);
}

BOOL gfnCreateMergedBitmapByFile(HBITMAP* out, LPCTSTR base, LPCTSTR background,
                                 LPCTSTR image, LPCTSTR mask, int x, int y, int cx, int cy) {
    if (!out) return FALSE;
    *out = NULL;
    HBITMAP back = gfnLoadBitmap(base, background);
    skin::CSkinImage front;
    front.Load(base, image, mask);
    // One missing picture is tolerated: without the image the result is the plain background,
    // without the background the image lies on white. Only when both are missing does the call
    // fail.
    if (!back && !front.IsLoaded()) return FALSE;
    if (cx <= 0 || cy <= 0) {
        cx = front.Width();
        cy = front.Height();
    }
    // Without a background the canvas just reaches the image's far corner: a 4 x 2 image at (10,
    // 10) gives 14 x 12. With one, the background's size replaces this.
    SIZE size = {x + cx, y + cy};
    if (back) gfnGetBitmapSize(back, size);
    HBITMAP merged = skin::CreateDib32(size.cx, size.cy, NULL);
    if (merged) {
        HDC screen = GetDC(NULL);
        HDC mem = CreateCompatibleDC(screen);
        ReleaseDC(NULL, screen);
        HGDIOBJ old = SelectObject(mem, merged);
        RECT all = {0, 0, size.cx, size.cy};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (back) skin::Blt(mem, 0, 0, size.cx, size.cy, back, 0, 0, SRCCOPY);
        front.Draw(mem, x, y, cx, cy, 0, 0);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    if (back) DeleteObject(back);
    *out = merged;
    return merged != NULL;
}

// DT_CALCRECT makes DrawTextA change the rectangle and draw nothing. With DT_WORDBREAK the width
// passed in is the wrapping width, so the caller must set it first.
BOOL gfnGetTextRect(HWND window, LPRECT rect, LPCTSTR text, HFONT font, UINT format) {
    if (!rect || !text) return FALSE;
    HDC dc = GetDC(window);
    if (!dc) return FALSE;
    if (!font && window) font = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : NULL;
    int height = DrawTextA(dc, text, -1, rect, format | DT_CALCRECT);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    // A height of 0 is a failure only when there was text to measure.
    return height != 0 || !*text;
}

void gfnToolTipRelayEvent(HWND toolTip, const MSG* msg) {
    if (!toolTip || !msg) return;
    if ((msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
        (msg->message >= WM_NCMOUSEMOVE && msg->message <= WM_NCMBUTTONDBLCLK)) {
        // The message parameter is not const, so a copy is sent; SendMessage returns only after
        // handling, so the local lives long enough.
        MSG copy = *msg;
        SendMessage(toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
    }
}
