#pragma once
// What a menu shows of a title or of one of its chapters beyond its
// pictures: the button text and its colour, font, style, size and
// alignment, each with a mark of whether the user set it.  A value the user
// never set is left to the menu's template.

#include <windows.h>

#include "afx/CString.h"

// The attributes, as marks of IsSceneTextModified.
#define SCENE_TEXT_MOD_TEXT 1
#define SCENE_TEXT_MOD_COLOR 2
#define SCENE_TEXT_MOD_FONT 4
#define SCENE_TEXT_MOD_STYLE 8
#define SCENE_TEXT_MOD_SIZE 16
#define SCENE_TEXT_MOD_ALIGN 32
#define SCENE_TEXT_MOD_ALL 63

class CExtensionInfo {
public:
    CExtensionInfo();
    virtual ~CExtensionInfo() {}

    // Whether the user set the attributes of nFlags (SCENE_TEXT_MOD_*): TRUE
    // when any of them is set.
    BOOL IsSceneTextModified(DWORD nFlags) const { return (m_dwModified & nFlags) != 0; }
    DWORD GetModifiedFlags() const { return m_dwModified; }
    // Forgets the user's values of nFlags (the template's come back).
    void ResetSceneText(DWORD nFlags);

    const CString& GetSceneText() const { return m_strText; }
    void SetSceneText(LPCTSTR lpszText);
    COLORREF GetSceneColor() const { return m_color; }
    void SetSceneColor(COLORREF color);
    const CString& GetSceneFontName() const { return m_strFont; }
    void SetSceneFontName(LPCTSTR lpszFont);
    DWORD GetSceneTextStyle() const { return m_dwStyle; }
    void SetSceneTextStyle(DWORD dwStyle);
    DWORD GetSceneTextSize() const { return m_dwSize; }
    void SetSceneTextSize(DWORD dwSize);
    // 0 left, 1 centre, 2 right.
    DWORD GetSceneTextAlign() const { return m_dwAlign; }
    void SetSceneTextAlign(DWORD dwAlign);

private:
    CString m_strText;
    COLORREF m_color;
    CString m_strFont;
    DWORD m_dwStyle;
    DWORD m_dwSize;
    DWORD m_dwAlign;
    DWORD m_dwModified;
};
