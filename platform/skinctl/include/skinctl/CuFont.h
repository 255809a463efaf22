#pragma once
// Fonts of the kit.

#include <windows.h>

class CuFont {
public:
    // The kit's shared font, made when the first kit control initialises;
    // NULL until then.  Owned by the kit.
    static HFONT m_hFont;

    // A new font the caller deletes.  0 (or NULL) for any argument takes the
    // kit's default: 8-point Tahoma (height -11), normal weight.
    static HFONT fnCreateFont(int nHeight, int nWidth, int nWeight, BYTE nCharSet, LPCTSTR lpszFace);
    // The shared font, made on first use.
    static HFONT fnGetSharedFont();
};
