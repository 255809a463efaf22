#pragma once
// The menu template of audio DVDs, section "AudioDVDTemplate" of the
// profile; missing values default to the maker's shared application INI.

#include "Config.h"

class CAudioDVDConfig : public CConfig {
    DECLARE_DYNAMIC(CAudioDVDConfig)
public:
    CAudioDVDConfig();

    BOOL Load(const char* name) override;
    // Writes every key back; FALSE at the first failed write.
    BOOL Save() override;

    int m_nAntiAliasFilterType;
    int m_nSafeAreaPercentage;
    int m_nDiscType;
    bool m_bLoopDiscPlaying;
    int m_nBackgroundType;
    BYTE m_backgroundSolidColor[3];  // red, green, blue
    BYTE m_byTVSystem;
    CString m_strFontName;
    int m_nFontSize;
    BYTE m_textBackgroundNormalColor[3];
    BYTE m_textBackgroundHighlightColor[3];
    BYTE m_textForegroundNormalColor[3];
    BYTE m_textForegroundHighlightColor[3];
    BYTE m_textBorderNormalColor[3];
    BYTE m_textBorderHighlightColor[3];
    int m_nTextAlignment;
    int m_nTextNormalStyle, m_nTextHighlightStyle;
    int m_nTextNormalEffect, m_nTextHighlightEffect;
    int m_nTextBorderNormalOffsetX, m_nTextBorderNormalOffsetY;
    int m_nTextBorderHighlightOffsetX, m_nTextBorderHighlightOffsetY;
    BYTE m_byCharSet;
    bool m_bShowPageIndex;
    CString m_strPageIndexFontName;
    int m_nPageIndexFontSize;
    BYTE m_pageIndexBackgroundColor[3];
    BYTE m_pageIndexForegroundColor[3];
    BYTE m_pageIndexBorderColor[3];
    int m_nPageIndexStyle, m_nPageIndexEffect;
    int m_nPageIndexBorderSizeX, m_nPageIndexBorderSizeY;
    BYTE m_byPageIndexCharSet;
    int m_nPageIndexAlignment;

    // One key of the template in reading and writing order.
    enum Kind { kInt, kByte, kBool, kString };
    struct Entry {
        const char* key;
        Kind kind;
        int fallback;  // default when the shared INI lacks the key (strings: "Verdana")
        void* field;
    };
    // The template's keys, in order, bound to this object's fields.
    int GetEntries(Entry* entries, int maxEntries);
    enum { kEntryCount = 57 };
};

extern CAudioDVDConfig theAudioDVDConfig;
