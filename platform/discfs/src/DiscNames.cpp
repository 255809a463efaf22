/*
 * Makes names read from a disc usable as Windows file names and checks that a path stays below a
 * folder. SafeName returns a good name unchanged and otherwise repairs it step by step, using the
 * same character and device tests as IsSafeName. PathIsInside compares full paths as text and does
 * not need either to exist.
 */
#include <discfs/DiscNames.h>

#include <windows.h>

#include <cwchar>
#include <vector>

namespace discfs {

namespace {

bool Unusable(wchar_t c)
{
    return c < 32 || c == 0x7F || wcschr(L"\\/:*?\"<>|", c) != nullptr;
}

wchar_t Upper(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c;
}

// The names the system takes for devices in any folder, also with an
// extension ("AUX.EXE") or blanks before it.
bool IsDeviceName(const std::wstring& name)
{
    // The first dot counts, so "aux.tar.gz" is tested as "AUX".
    size_t end = name.find(L'.');
    if (end == std::wstring::npos) end = name.size();
    while (end > 0 && name[end - 1] == L' ') --end;
    std::wstring base;
    for (size_t i = 0; i < end; ++i) base += Upper(name[i]);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"})
        if (base == device) return true;
    if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
        const wchar_t d = base[3];
        // The superscript digits one, two and three also form device names.
        return (d >= L'0' && d <= L'9') || d == 0x00B9 || d == 0x00B2 || d == 0x00B3;
    }
    return false;
}

std::wstring FullPath(const std::wstring& path)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int tries = 0; tries < 3; ++tries) {
        DWORD n = GetFullPathNameW(path.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
        if (n == 0) return std::wstring();
        // On success the count excludes the terminating zero; when the buffer is too small it is
        // the size needed, so the loop tries again.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
    return std::wstring();
}

}  // namespace

bool IsSafeName(const std::wstring& name)
{
    if (name.empty() || name.size() > kMaxNameChars) return false;
    for (wchar_t c : name)
        if (Unusable(c)) return false;
    // "." and ".." end in a dot as well.
    if (name.back() == L'.' || name.back() == L' ') return false;
    return !IsDeviceName(name);
}

std::wstring SafeName(const std::wstring& name)
{
    if (IsSafeName(name)) return name;
    // Cut first, because cutting can leave a dot or blank at the end, which is mended below.
    std::wstring safe = name.substr(0, kMaxNameChars);
    for (wchar_t& c : safe)
        if (Unusable(c)) c = L'_';
    if (safe.empty()) safe = L"_";
    if (safe.back() == L'.' || safe.back() == L' ') safe.back() = L'_';
    // "con.txt" becomes "_con.txt"; dropping a character keeps the length within the limit.
    // Different names can end up equal, so uniqueness is left to the caller.
    if (IsDeviceName(safe)) safe = L"_" + safe.substr(0, kMaxNameChars - 1);
    return safe;
}

bool PathIsInside(const std::wstring& folder, const std::wstring& path)
{
    std::wstring base = FullPath(folder), full = FullPath(path);
    if (base.empty() || full.empty()) return false;
    // The closing backslash keeps "C:\outside" from passing as inside "C:\out". The folder itself
    // does not count as inside.
    if (base.back() != L'\\') base += L'\\';
    if (full.size() <= base.size()) return false;
    for (size_t i = 0; i < base.size(); ++i)
        if (Upper(base[i]) != Upper(full[i])) return false;
    return true;
}

}  // namespace discfs
