/*
 * Shows a label in a bold copy of the shared font, made on the first fnInit and kept in m_font.
 */
#include "skinctl/CuDiskType.h"

#include "skinctl/CuFont.h"

IMPLEMENT_DYNAMIC(CuDiskType, CStatic)

void CuDiskType::fnInit() {
    if (m_font.GetSafeHandle() == nullptr) {
        LOGFONTA lf = {};
        ::GetObjectA(CuFont::fnGetSharedFont(), sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        m_font.CreateFontIndirect(&lf);
    }
    if (m_hWnd) ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)(HFONT)m_font, TRUE);
}
