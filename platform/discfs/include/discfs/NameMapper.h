#pragma once
// Maps layout names to what each file system can hold, and keeps the mapped
// names of one folder unique.

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace discfs {

// ISO 9660: d-characters in upper case; files "STEM.EXT" with the dot always
// present; level 1: 8.3 names and folders of 8 characters; level 2 and 3:
// at most 30 characters besides the dot, folders at most 31, without dots.
// The version ";1" is not part of the result.
std::wstring IsoName(const std::wstring& name, bool folder, int level);
// Joliet: at most 64 UCS-2 characters; * / : ; ? \ and control characters
// become '_'.
std::wstring JolietName(const std::wstring& name);
// UDF: a file identifier holds 255 bytes: 254 characters of 8 bits, or 127
// when a character needs 16 bits; NUL and '/' become '_'.
std::wstring UdfName(const std::wstring& name);
size_t UdfNameLimit(const std::wstring& name);

// Hands out names unique within one folder: a wanted name already taken
// gets "~N" before its extension, shortened to stay within maxLength (and
// the part before the extension within maxStem).
class UniqueNames {
public:
    UniqueNames(size_t maxLength, bool file, size_t maxStem = 255)
        : m_max(maxLength), m_maxStem(maxStem), m_file(file) {}
    // maxLength 0: the limit given to the constructor.
    std::wstring make(const std::wstring& wanted, size_t maxLength = 0);
    // Marks a name as taken (names shared by files and folders).
    void reserve(const std::wstring& name);

private:
    bool taken(const std::wstring& name) const;
    size_t m_max, m_maxStem;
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
