#include "skinctl/CuSkinFace.h"

#include "SkinImage.h"
#include "skinctl/SkinBitmap.h"

CuSkinFace::CuSkinFace() : m_image(new skin::CSkinImage) {}
CuSkinFace::~CuSkinFace() {}

BOOL CuSkinFace::Load(LPCTSTR lpszImage, LPCTSTR lpszMask) {
    std::string image = lpszImage ? lpszImage : "", mask = lpszMask ? lpszMask : "";
    if (m_image->IsLoaded() && image == m_strImage && mask == m_strMask) return TRUE;
    m_strImage = image;
    m_strMask = mask;
    if (!m_image->Load(NULL, image.c_str(), mask.c_str())) {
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

void CuSkinFace::DrawParentBackground(HWND hWnd, HDC dc) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    HBITMAP back = gfnGetWindowBkBitmap(GetParent(hWnd), hWnd);
    if (!back || !gfnBitblt(dc, 0, 0, rc.right, rc.bottom, back, 0, 0, SRCCOPY))
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
}
