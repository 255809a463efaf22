#pragma once
// What a title's menu shows of it beyond its clips: the scene texts of its
// chapters (and whether the user changed them), their colour, font, style
// and size.

#include <windows.h>

#include <vector>

#include "afx/CString.h"

class CExtTitleInfo {
public:
    CExtTitleInfo();

    // Chapter nIndex's scene text; with bCreate an empty entry is made when
    // the chapter has none yet.  NULL when there is none.
    const CString* GetChapterInfo(int nIndex, int bCreate);
    CString GetSceneText(int nIndex) const;
    void SetSceneText(int nIndex, LPCTSTR lpszText);
    // Whether the user changed any scene text (bFlag: and clears the mark).
    BOOL IsSceneTextModified(BOOL bClear = FALSE);
    int GetSceneTextCount() const { return (int)m_texts.size(); }

    // The texts' look: set by the user, else the menu template's.
    BOOL IsSceneStyleSet() const { return m_bStyleSet; }
    COLORREF GetSceneColor() const { return m_color; }
    void SetSceneColor(COLORREF color) { m_color = color; m_bStyleSet = TRUE; }
    const CString& GetSceneFontName() const { return m_strFont; }
    void SetSceneFontName(LPCTSTR lpszFont) { m_strFont = lpszFont; m_bStyleSet = TRUE; }
    int GetSceneTextStyle() const { return m_nStyle; }
    void SetSceneTextStyle(int nStyle) { m_nStyle = nStyle; m_bStyleSet = TRUE; }
    int GetSceneTextSize() const { return m_nSize; }
    void SetSceneTextSize(int nSize) { m_nSize = nSize; m_bStyleSet = TRUE; }

private:
    std::vector<CString> m_texts;
    BOOL m_bModified;
    BOOL m_bStyleSet;
    COLORREF m_color;
    CString m_strFont;
    int m_nStyle;
    int m_nSize;
};
