// A menu button's text and look.

#include "kntMediaModel/CExtensionInfo.h"

// Keeps the text, font, color, style, size and alignment of a button beside a mask of the values
// that were set. Each setter stores its value and raises its flag in m_dwModified, so a color set
// to 0 or a text set to nothing still differs from one not set. ResetSceneText undoes both.
CExtensionInfo::CExtensionInfo() : m_color(0), m_dwStyle(0), m_dwSize(0), m_dwAlign(0), m_dwModified(0) {}

// Several flags may be combined; values whose flag is not passed keep both content and mark.
void CExtensionInfo::ResetSceneText(DWORD nFlags) {
    if (nFlags & SCENE_TEXT_MOD_TEXT) m_strText.Empty();
    if (nFlags & SCENE_TEXT_MOD_COLOR) m_color = 0;
    if (nFlags & SCENE_TEXT_MOD_FONT) m_strFont.Empty();
    if (nFlags & SCENE_TEXT_MOD_STYLE) m_dwStyle = 0;
    if (nFlags & SCENE_TEXT_MOD_SIZE) m_dwSize = 0;
    if (nFlags & SCENE_TEXT_MOD_ALIGN) m_dwAlign = 0;
    m_dwModified &= ~nFlags;
}

void CExtensionInfo::SetSceneText(LPCTSTR lpszText) {
    m_strText = lpszText ? lpszText : "";
    m_dwModified |= SCENE_TEXT_MOD_TEXT;
}

void CExtensionInfo::SetSceneColor(COLORREF color) {
    m_color = color;
    m_dwModified |= SCENE_TEXT_MOD_COLOR;
}

void CExtensionInfo::SetSceneFontName(LPCTSTR lpszFont) {
    m_strFont = lpszFont ? lpszFont : "";
    m_dwModified |= SCENE_TEXT_MOD_FONT;
}

void CExtensionInfo::SetSceneTextStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle;
    m_dwModified |= SCENE_TEXT_MOD_STYLE;
}

void CExtensionInfo::SetSceneTextSize(DWORD dwSize) {
    m_dwSize = dwSize;
    m_dwModified |= SCENE_TEXT_MOD_SIZE;
}

void CExtensionInfo::SetSceneTextAlign(DWORD dwAlign) {
    m_dwAlign = dwAlign;
    m_dwModified |= SCENE_TEXT_MOD_ALIGN;
}
