/*
 * Sets an edit control's font, the shared one unless the caller passes its own, and equal side
 * margins when nMargin is positive.
 */
#include "skinctl/CuEditEx.h"

#include "afx/CGdiObject.h"
#include "skinctl/CuFont.h"

IMPLEMENT_DYNAMIC(CuEditEx, CEdit)

CuEditEx::CuEditEx(int nStyle) : m_nStyle(nStyle) {}

void CuEditEx::fnInit(int nStyle, int nMargin, CFont* pFont) {
    m_nStyle = nStyle;
    if (!m_hWnd) return;
    HFONT font = pFont ? (HFONT)pFont->GetSafeHandle() : CuFont::fnGetSharedFont();
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)font, TRUE);
    if (nMargin > 0) SetMargins(nMargin, nMargin);
}
