#pragma once
// Maps layout names to what each file system can hold, and keeps the mapped
// names of one folder unique.

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace discfs {

// ISO 9660 (level 2): d-characters in upper case; files "STEM.EXT" (the dot
// always present, at most 30 characters besides it), folders at most 31
// characters without dots.  The version ";1" is not part of the result.
std::wstring IsoName(const std::wstring& name, bool folder);
// Joliet: at most 64 UCS-2 characters; * / : ; ? \ and control characters
// become '_'.
std::wstring JolietName(const std::wstring& name);
// UDF: at most 127 characters (fits a 255-byte identifier in 16-bit form);
// NUL and '/' become '_'.
std::wstring UdfName(const std::wstring& name);

// Hands out names unique within one folder: a wanted name already taken
// gets "~N" before its extension, shortened to stay within maxLength.
class UniqueNames {
public:
    UniqueNames(size_t maxLength, bool file) : m_max(maxLength), m_file(file) {}
    std::wstring make(const std::wstring& wanted);
    // Marks a name as taken (names shared by files and folders).
    void reserve(const std::wstring& name);

private:
    bool taken(const std::wstring& name) const;
    size_t m_max;
    bool m_file;
    std::set<std::wstring> m_taken;               // folded names
    std::map<std::wstring, unsigned> m_counters;  // folded wanted name -> last N tried
};

// Case fold used for uniqueness (what Windows treats as the same name).
std::wstring FoldName(const std::wstring& name);

// Order of ISO 9660 / Joliet directory records: the name part compared
// with blank padding, then the extension.
bool IsoIdentLess(const std::u16string& a, const std::u16string& b);

}  // namespace discfs
