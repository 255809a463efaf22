/*
 * Loads a skin image with its mask and paints part of it as the face of a window. LoadCell works
 * out the source rectangle, which the caller keeps and later passes to PaintWindow. There the
 * background, image and optional text are put together in a memory bitmap and copied to the window
 * in one step.
 */
#include "skinctl/CuSkinFace.h"

#include "SkinImage.h"
#include "skinctl/SkinBitmap.h"

CuSkinFace::CuSkinFace() : m_image(new skin::CSkinImage) {}
CuSkinFace::~CuSkinFace() {}

BOOL CuSkinFace::Load(LPCTSTR lpszImage, LPCTSTR lpszMask) {
    std::string image = lpszImage ? lpszImage : "", mask = lpszMask ? lpszMask : "";
    // Asking again for the same pair of paths keeps the image already held.
    if (m_image->IsLoaded() && image == m_strImage && mask == m_strMask) return TRUE;
    m_strImage = image;
    m_strMask = mask;
    if (!m_image->Load(NULL, image.c_str(), mask.c_str())) {
        // With the names forgotten, the next call for the same paths tries the load again.
        m_strImage.clear();
        m_strMask.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CuSkinFace::IsLoaded() const { return m_image->IsLoaded(); }
int CuSkinFace::Width() const { return m_image->Width(); }
int CuSkinFace::Height() const { return m_image->Height(); }

BOOL CuSkinFace::Draw(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const {
    return m_image->Draw(dc, x, y, cx, cy, sx, sy);
}

BOOL CuSkinFace::LoadCell(LPCTSTR lpszImage, LPCTSTR lpszMask, int x, int y, int cx, int cy, RECT* pCell) {
    BOOL loaded = Load(lpszImage, lpszMask);
    // One size that is not positive replaces both: from (10, 0) in a 100 by 40 image the cell
    // becomes 90 by 40.
    if (loaded && (cx <= 0 || cy <= 0)) {
        cx = Width() - x;
        cy = Height() - y;
    }
    // The cell is written even when loading failed, so the result has to be checked.
    SetRect(pCell, x, y, x + cx, y + cy);
    return loaded;
}

void CuSkinFace::PaintWindow(HWND hWnd, HDC dc, const RECT& source, bool bText) const {
    RECT client;
    GetClientRect(hWnd, &client);
    // Drawn off screen first, so that the background never flashes through.
    HDC mem = CreateCompatibleDC(dc);
    // Made from the window's DC, because a new memory DC would give a monochrome bitmap.
    HBITMAP bmp = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBITMAP back = gfnGetWindowBkBitmap(GetParent(hWnd), hWnd);
    if (!back || !gfnBitblt(mem, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY))
        FillRect(mem, &client, GetSysColorBrush(COLOR_BTNFACE));
    Draw(mem, 0, 0, source.right - source.left, source.bottom - source.top, source.left, source.top);

    char text[256] = "";
    if (bText && GetWindowTextA(hWnd, text, sizeof(text)) > 0) {
        HGDIOBJ oldFont = SelectObject(mem, (HGDIOBJ)SendMessage(hWnd, WM_GETFONT, 0, 0));
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, GetSysColor(IsWindowEnabled(hWnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextA(mem, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(mem, oldFont);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    // A bitmap must not be deleted while it is selected into a DC.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}
