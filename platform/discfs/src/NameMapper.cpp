// Name mapping for ISO 9660, Joliet and UDF.
#include <discfs/NameMapper.h>

#include <windows.h>

namespace discfs {

namespace {

// Rewrites layout names to suit ISO 9660, Joliet and UDF, makes them unique within a folder and
// orders them for directory records. The mapping functions look at one name at a time, so
// different names can come out equal. UniqueNames settles such clashes, which works only if one
// object sees all the names that share a folder. Clashes are judged on upper-cased names, whereas
// IsoIdentLess compares the characters as they are.
wchar_t IsoChar(wchar_t c)
{
    if (c >= L'a' && c <= L'z') return wchar_t(c - L'a' + L'A');
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_') return c;
    return L'_';
}

std::wstring IsoChars(const std::wstring& s, size_t max)
{
    std::wstring out;
    for (wchar_t c : s) {
        if (out.size() >= max) break;
        out += IsoChar(c);
    }
    return out;
}

// The first n characters, one fewer when that would split a surrogate pair.
std::wstring Head(const std::wstring& s, size_t n)
{
    // A high surrogate as the last kept character would lose its partner, so the result can be one
    // shorter than asked.
    if (n < s.size() && n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

// Shortens a name to max characters, keeping a short extension.
std::wstring Shorten(const std::wstring& name, size_t max)
{
    if (name.size() <= max) return name;
    size_t dot = name.rfind(L'.');
    // The extension length counts its dot, and a name that merely starts with a dot has no
    // extension. With max 64, a 70-character name ending in ".jpeg" keeps 59 characters plus those
    // 5.
    if (dot != std::wstring::npos && dot > 0 && name.size() - dot <= 16 && name.size() - dot < max / 2) {
        std::wstring ext = name.substr(dot);
        return Head(name, max - ext.size()) + ext;
    }
    return Head(name, max);
}

}  // namespace

std::wstring FoldName(const std::wstring& name)
{
    std::wstring folded = name;
    if (!folded.empty()) CharUpperBuffW(&folded[0], (DWORD)folded.size());
    return folded;
}

std::wstring IsoName(const std::wstring& name, bool folder, int level)
{
    if (folder) {
        std::wstring out = IsoChars(name, level == 1 ? 8 : 31);
        return out.empty() ? L"_" : out;
    }
    // Only the last dot separates; earlier ones become '_', so "archive.tar.gz" gives
    // "ARCHIVE_TAR.GZ" at level 2.
    size_t dot = name.rfind(L'.');
    std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    std::wstring ext = dot == std::wstring::npos ? L"" : IsoChars(name.substr(dot + 1), level == 1 ? 3 : 8);
    stem = IsoChars(stem, level == 1 ? 8 : 30 - ext.size());
    if (stem.empty() && ext.empty()) stem = L"_";
    return stem + L"." + ext;
}

std::wstring JolietName(const std::wstring& name)
{
    std::wstring out = name;
    for (wchar_t& c : out)
        if (c < 0x20 || c == L'*' || c == L'/' || c == L':' || c == L';' || c == L'?' || c == L'\\') c = L'_';
    return Shorten(out, 64);
}

size_t UdfNameLimit(const std::wstring& name)
{
    // One leading byte plus 254 one-byte or 127 two-byte characters makes 255 bytes either way.
    for (wchar_t c : name)
        if (c > 0xFF) return 127;
    return 254;
}

std::wstring UdfName(const std::wstring& name)
{
    std::wstring out = name;
    for (wchar_t& c : out)
        if (c == 0 || c == L'/') c = L'_';
    return Shorten(out, UdfNameLimit(out));
}

bool UniqueNames::taken(const std::wstring& name) const
{
    return m_taken.count(FoldName(name)) != 0;
}

void UniqueNames::reserve(const std::wstring& name)
{
    m_taken.insert(FoldName(name));
}

std::wstring UniqueNames::make(const std::wstring& wanted, size_t maxLength)
{
    size_t max = maxLength ? maxLength : m_max;
    if (!taken(wanted)) {
        reserve(wanted);
        return wanted;
    }
    std::wstring stem = wanted, ext;
    size_t dot = m_file ? wanted.rfind(L'.') : std::wstring::npos;
    if (dot != std::wstring::npos && wanted.size() - dot <= max / 2) {
        stem = wanted.substr(0, dot);
        ext = wanted.substr(dot);
    }
    // The counter is kept per wanted name, so a further duplicate goes on from the last number
    // instead of trying them all again.
    unsigned& n = m_counters[FoldName(wanted)];
    for (;;) {
        std::wstring suffix = L"~" + std::to_wstring(++n);
        size_t room = 0;
        if (ext.size() + suffix.size() < max) room = max - ext.size() - suffix.size();
        // The suffix counts towards the stem limit as well as the total. With a total of 31 and a
        // stem limit of 8, a second "LONGNAME.TXT" keeps 6 stem characters and becomes
        // "LONGNA~1.TXT".
        if (suffix.size() >= m_maxStem) room = 0;
        else if (room > m_maxStem - suffix.size()) room = m_maxStem - suffix.size();
        std::wstring candidate = Head(stem, room) + suffix + ext;
        if (!taken(candidate)) {
            reserve(candidate);
            return candidate;
        }
    }
}

bool IsoIdentLess(const std::u16string& a, const std::u16string& b)
{
    // Split at the separator '.', compare name parts padded with blanks,
    // then the extensions (the version, when present, follows ';').
    auto cut = [](const std::u16string& s, std::u16string& name, std::u16string& rest) {
        size_t dot = s.find(u'.');
        if (dot == std::u16string::npos) { name = s; rest.clear(); }
        else { name = s.substr(0, dot); rest = s.substr(dot + 1); }
    };
    auto padLess = [](const std::u16string& x, const std::u16string& y, int& cmp) {
        size_t n = x.size() > y.size() ? x.size() : y.size();
        for (size_t i = 0; i < n; ++i) {
            // Padding puts "AB.TXT" before "AB-1.TXT", because a blank sorts below '-'; comparing
            // whole strings would reverse them, as '-' sorts below '.'.
            char16_t cx = i < x.size() ? x[i] : u' ', cy = i < y.size() ? y[i] : u' ';
            if (cx != cy) { cmp = cx < cy ? -1 : 1; return; }
        }
        cmp = 0;
    };
    std::u16string an, ar, bn, br;
    cut(a, an, ar);
    cut(b, bn, br);
    int cmp;
    padLess(an, bn, cmp);
    if (cmp) return cmp < 0;
    padLess(ar, br, cmp);
    if (cmp) return cmp < 0;
    // "README" and "README." are equal up to here; the length gives them a fixed order.
    return a.size() < b.size();
}

}  // namespace discfs
