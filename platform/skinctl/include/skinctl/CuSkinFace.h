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
    // Blends the cx by cy part at (sx, sy) over the DC at (x, y).
    BOOL Draw(HDC dc, int x, int y, int cx, int cy, int sx, int sy) const;
    // Fills the window's DC with what its parent shows behind it.
    static void DrawParentBackground(HWND hWnd, HDC dc);

private:
    std::unique_ptr<skin::CSkinImage> m_image;
    std::string m_strImage, m_strMask;
};
