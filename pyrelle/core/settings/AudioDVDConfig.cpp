/*
 * Keeps the audio DVD menu template as one table that ties each key to a field, its type and a
 * fallback, and lets that table drive the work on the settings. The constructor fills the fields
 * from the fallbacks, Load replaces them with stored values and Save writes them out, each by
 * walking the entries GetEntries returns. In Load the profile wins, and the shared application INI
 * only supplies the default for a key the profile lacks. A new setting needs a field, a table row
 * and a higher kEntryCount, but no change to the loops.
 */
#include "AudioDVDConfig.h"
#include "FileHelpers.h"
#include "ProfileKeyCache.h"

IMPLEMENT_DYNAMIC(CAudioDVDConfig, CConfig)

CAudioDVDConfig theAudioDVDConfig;

namespace {
const char kSection[] = "AudioDVDTemplate";
// Serves as the fallback of string entries, because Entry::fallback is an int; the 0 in their
// table rows is never read.
const char kDefaultFont[] = "Verdana";

// Path of the shared application INI when that file exists.
BOOL sharedIniPath(char* path)
{
    return gfnGetSharedIniPath(path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}
}  // namespace

CAudioDVDConfig::CAudioDVDConfig()
{
    Entry entries[kEntryCount];
    int count = GetEntries(entries, kEntryCount);
    // The scalar fields have no initialisers of their own, so this loop gives them their first
    // values. The CString members are already constructed when the body runs, which makes
    // assigning through the void pointer valid.
    for (int i = 0; i < count; ++i) {
        switch (entries[i].kind) {
        case kInt: *(int*)entries[i].field = entries[i].fallback; break;
        case kByte: *(BYTE*)entries[i].field = (BYTE)entries[i].fallback; break;
        case kBool: *(bool*)entries[i].field = entries[i].fallback != 0; break;
        case kString: *(CString*)entries[i].field = kDefaultFont; break;
        }
    }
}

int CAudioDVDConfig::GetEntries(Entry* e, int maxEntries)
{
    // The table can't be static, since it holds addresses of this object's own members. Callers
    // cast field according to kind, so the two must match: kInt on a BYTE field would write four
    // bytes and overwrite its neighbours, and kBool is for a one-byte bool, not a BOOL.
    const Entry all[kEntryCount] = {
        {"AntiAliasFilterType", kInt, 1, &m_nAntiAliasFilterType},
        {"SafeAreaPercentage", kInt, 0, &m_nSafeAreaPercentage},
        {"DiscType", kInt, 0, &m_nDiscType},
        {"BackgroundType", kInt, 1, &m_nBackgroundType},
        {"LoopDiscPlaying", kBool, 1, &m_bLoopDiscPlaying},
        {"BackgroundSolidColorRed", kByte, 0, &m_backgroundSolidColor[0]},
        {"BackgroundSolidColorGreen", kByte, 0, &m_backgroundSolidColor[1]},
        {"BackgroundSolidColorBlue", kByte, 0, &m_backgroundSolidColor[2]},
        {"TVSystem", kByte, 0, &m_byTVSystem},
        {"FontName", kString, 0, &m_strFontName},
        {"FontSize", kInt, 40, &m_nFontSize},
        {"TextAlignment", kInt, 0, &m_nTextAlignment},
        {"TextBackgroundNormalColorRed", kByte, 0, &m_textBackgroundNormalColor[0]},
        {"TextBackgroundNormalColorGreen", kByte, 0, &m_textBackgroundNormalColor[1]},
        {"TextBackgroundNormalColorBlue", kByte, 0, &m_textBackgroundNormalColor[2]},
        {"TextBackgroundHighlightColorRed", kByte, 128, &m_textBackgroundHighlightColor[0]},
        {"TextBackgroundHighlightColorGreen", kByte, 128, &m_textBackgroundHighlightColor[1]},
        {"TextBackgroundHighlightColorBlue", kByte, 128, &m_textBackgroundHighlightColor[2]},
        {"TextForegroundNormalColorRed", kByte, 255, &m_textForegroundNormalColor[0]},
        {"TextForegroundNormalColorGreen", kByte, 255, &m_textForegroundNormalColor[1]},
        {"TextForegroundNormalColorBlue", kByte, 255, &m_textForegroundNormalColor[2]},
        {"TextForegroundHighlightColorRed", kByte, 0, &m_textForegroundHighlightColor[0]},
        {"TextForegroundHighlightColorGreen", kByte, 255, &m_textForegroundHighlightColor[1]},
        {"TextForegroundHighlightColorBlue", kByte, 0, &m_textForegroundHighlightColor[2]},
        {"TextBorderNormalColorRed", kByte, 0, &m_textBorderNormalColor[0]},
        {"TextBorderNormalColorGreen", kByte, 0, &m_textBorderNormalColor[1]},
        {"TextBorderNormalColorBlue", kByte, 0, &m_textBorderNormalColor[2]},
        {"TextBorderHighlightColorRed", kByte, 0, &m_textBorderHighlightColor[0]},
        {"TextBorderHighlightColorGreen", kByte, 0, &m_textBorderHighlightColor[1]},
        {"TextBorderHighlightColorBlue", kByte, 0, &m_textBorderHighlightColor[2]},
        {"TextBorderNormalOffsetX", kInt, 2, &m_nTextBorderNormalOffsetX},
        {"TextBorderNormalOffsetY", kInt, 2, &m_nTextBorderNormalOffsetY},
        {"TextBorderHighlightOffsetX", kInt, 0, &m_nTextBorderHighlightOffsetX},
        {"TextBorderHighlightOffsetY", kInt, 0, &m_nTextBorderHighlightOffsetY},
        {"TextNormalStyle", kInt, 0, &m_nTextNormalStyle},
        {"TextHighlightStyle", kInt, 1, &m_nTextHighlightStyle},
        {"TextNormalEffect", kInt, 1, &m_nTextNormalEffect},
        {"TextHighlightEffect", kInt, 0, &m_nTextHighlightEffect},
        {"CharSet", kByte, 1, &m_byCharSet},
        {"ShowPageIndex", kBool, 1, &m_bShowPageIndex},
        {"PageIndexFontName", kString, 0, &m_strPageIndexFontName},
        {"PageIndexFontSize", kInt, 20, &m_nPageIndexFontSize},
        {"PageIndexBackgroundColorRed", kByte, 0, &m_pageIndexBackgroundColor[0]},
        {"PageIndexBackgroundColorGreen", kByte, 0, &m_pageIndexBackgroundColor[1]},
        {"PageIndexBackgroundColorBlue", kByte, 0, &m_pageIndexBackgroundColor[2]},
        {"PageIndexForegroundColorRed", kByte, 0, &m_pageIndexForegroundColor[0]},
        {"PageIndexForegroundColorGreen", kByte, 255, &m_pageIndexForegroundColor[1]},
        {"PageIndexForegroundColorBlue", kByte, 255, &m_pageIndexForegroundColor[2]},
        {"PageIndexBorderColorRed", kByte, 0, &m_pageIndexBorderColor[0]},
        {"PageIndexBorderColorGreen", kByte, 0, &m_pageIndexBorderColor[1]},
        {"PageIndexBorderColorBlue", kByte, 0, &m_pageIndexBorderColor[2]},
        {"PageIndexStyle", kInt, 0, &m_nPageIndexStyle},
        {"PageIndexEffect", kInt, 1, &m_nPageIndexEffect},
        {"PageIndexBorderSizeX", kInt, 2, &m_nPageIndexBorderSizeX},
        {"PageIndexBorderSizeY", kInt, 2, &m_nPageIndexBorderSizeY},
        {"PageIndexCharSet", kByte, 1, &m_byPageIndexCharSet},
        {"PageIndexAlignment", kInt, 2, &m_nPageIndexAlignment},
    };
    int count = 0;
    for (const Entry& entry : all) {
        // With fewer rows than kEntryCount the rest of the array is zeroed, and the null key ends
        // the copy there; more rows would not compile. A small maxEntries cuts the list short, so
        // callers go by the returned count.
        if (!entry.key || count >= maxEntries)
            break;
        e[count++] = entry;
    }
    return count;
}

BOOL CAudioDVDConfig::Load(const char* name)
{
    CConfig::Load(name);
    char ini[MAX_PATH];
    BOOL haveIni = sharedIniPath(ini);
    Entry entries[kEntryCount];
    int count = GetEntries(entries, kEntryCount);
    for (int i = 0; i < count; ++i) {
        const Entry& entry = entries[i];
        if (entry.kind == kString) {
            char fallback[MAX_PATH + 1];
            // When MayHold says no, the INI read is skipped and the default is used directly. A
            // font name from the INI is cut at MAX_PATH characters, the extra byte being for the
            // NUL.
            if (haveIni && CProfileKeyCache::MayHold(ini, kSection, entry.key))
                GetPrivateProfileStringA(kSection, entry.key, kDefaultFont, fallback, MAX_PATH + 1, ini);
            else
                lstrcpyA(fallback, kDefaultFont);
            GetProfileString(kSection, entry.key, (CString*)entry.field, fallback);
            continue;
        }
        // Without a shared INI the default is 0, with an INI that lacks the key it is the table's
        // fallback, and otherwise it is the INI's number. For a FontSize absent from the profile
        // that means 0, 40 or, with FontSize=32 in the INI, 32.
        int defaultValue = !haveIni ? 0
                           : CProfileKeyCache::MayHold(ini, kSection, entry.key)
                               ? (int)GetPrivateProfileIntA(kSection, entry.key, entry.fallback, ini)
                               : entry.fallback;
        int value = GetProfileInt(kSection, entry.key, defaultValue);
        // A byte keeps only the low eight bits, so a stored 300 becomes 44; any nonzero number
        // makes a bool true.
        if (entry.kind == kInt)
            *(int*)entry.field = value;
        else if (entry.kind == kByte)
            *(BYTE*)entry.field = (BYTE)value;
        else
            *(bool*)entry.field = value != 0;
    }
    return TRUE;
}

BOOL CAudioDVDConfig::Save()
{
    Entry entries[kEntryCount];
    int count = GetEntries(entries, kEntryCount);
    // A failed write ends the loop but leaves the earlier keys written. After a full save the
    // profile has its own value for each key, including those that came from the shared INI, so
    // later changes there no longer show through.
    for (int i = 0; i < count; ++i) {
        const Entry& entry = entries[i];
        BOOL ok;
        switch (entry.kind) {
        case kInt: ok = WriteProfileInt(kSection, entry.key, *(int*)entry.field); break;
        case kByte: ok = WriteProfileInt(kSection, entry.key, *(BYTE*)entry.field); break;
        case kBool: ok = WriteProfileInt(kSection, entry.key, *(bool*)entry.field ? 1 : 0); break;
        default: ok = WriteProfileString(kSection, entry.key, *(CString*)entry.field); break;
        }
        if (!ok)
            return FALSE;
    }
    return TRUE;
}
