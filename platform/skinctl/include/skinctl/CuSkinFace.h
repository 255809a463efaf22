#pragma once
// A skin image with its mask as one kit control holds it: remembers the
// files it came from, so that switching cells of the same image does not
// read them again.

#include <windows.h>

#include <memory>
#include <string>

namespace skin {
class CSkinImage;
}

class CuSkinFace {
public:
    CuSkinFace();
    ~CuSkinFace();

    // Loads image and mask unless they are the ones held; FALSE (and empty)
    // when the image is missing.
    BOOL Load(LPCTSTR lpszImage, LPCTSTR lpszMask);
    BOOL IsLoaded() const;
    int Width() const;
    int Height() const;
    // Loads image and mask and gives the cx by cy cell at (x, y); a cx or
    // cy of 0 reaches to the image's right or bottom edge.
    BOOL LoadCell(LPCTSTR lpszImage, LPCTSTR lpszMask, int x, int y, int cx, int cy, RECT* pCell);
    // Blends the cx by cy part at (sx, sy) over the DC at (x, y).
    BOOL Draw(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const;
    // Paints a whole window: its parent's background, the source part of
    // the image at (0, 0) over it, and (when bText) the window's text.
    void PaintWindow(HWND hWnd, HDC dc, const RECT& source, bool bText) const;

private:
    std::unique_ptr<skin::CSkinImage> m_image;
    std::string m_strImage, m_strMask;
};
