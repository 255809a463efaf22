/*
 * Creates fonts, filling in defaults for zero or empty arguments, and keeps one font for the
 * controls to share.
 */
#include "skinctl/CuFont.h"

#include <mutex>

HFONT CuFont::m_hFont = NULL;

HFONT CuFont::fnCreateFont(int nHeight, int nWidth, int nWeight, BYTE nCharSet, LPCTSTR lpszFace) {
    return CreateFontA(nHeight ? nHeight : -11, nWidth, 0, 0, nWeight ? nWeight : FW_NORMAL, FALSE, FALSE, FALSE,
                       nCharSet ? nCharSet : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, (lpszFace && *lpszFace) ? lpszFace : "Tahoma");
}

HFONT CuFont::fnGetSharedFont() {
    static std::once_flag once;
    // Callers on several threads still create one font. They all get the same handle, so none may
    // delete it.
    std::call_once(once, [] { m_hFont = fnCreateFont(0, 0, 0, DEFAULT_CHARSET, NULL); });
    return m_hFont;
}
