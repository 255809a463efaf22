/*
 * Reads and writes lists of target sizes as INI sections, and says where the fixed and the user's
 * own list are. ReadSizePresets first asks PresentSections which numbered sections really exist
 * and then reads only those, so a huge "ItemCount" costs no time. WriteSizePresets numbers its
 * sections from 0 without gaps, in the form PresentSections accepts.
 */
#include "SizePresets.h"

#include "AppFolders.h"
#include "ReplikonApp.h"

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

CString GetFixedPresetsPath()
{
    char folder[MAX_PATH];
    gfnGetModuleFolder(AfxGetInstanceHandle(), folder);
    return CString(folder) + REPLIKON_FIXED_PRESETS;
}

CString GetCustomPresetsPath()
{
    CReplikonApp* app = ReplikonGetApp();
    CString folder = app && app->GetUserDataFolder()[0] ? CString(app->GetUserDataFolder()) : CString();
    if (folder.IsEmpty()) {
        char exe[MAX_PATH];
        gfnGetModuleFolder(AfxGetInstanceHandle(), exe);
        folder = exe;
    }
    // The file name is appended directly, so a folder without a closing backslash gets one.
    if (folder.Right(1) != "\\")
        folder += "\\";
    return folder + REPLIKON_CUSTOM_PRESETS;
}

namespace {

// Indices i below `count` whose section "TargetSize_" + i the file holds,
// in order: a missing section names no preset, so "ItemCount" reaches no
// further than the sections there are.
std::vector<int> PresentSections(LPCSTR path, int count)
{
    std::vector<int> found;
    // Starts at 64 KB and doubles while the list is cut short, up to 8 MB.
    std::vector<char> names(64 * 1024);
    DWORD n;
    // A list cut short comes back two characters short of the buffer.
    while ((n = GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), path)) == names.size() - 2 &&
           names.size() < (8u << 20))
        names.resize(names.size() * 2);
    const char prefix[] = "TargetSize_";
    const size_t prefixLength = sizeof(prefix) - 1;
    // The names follow one another, each with its own terminator; an empty name ends the list.
    for (const char* name = names.data(); name < names.data() + n && *name; name += strlen(name) + 1) {
        if (_strnicmp(name, prefix, prefixLength) != 0)
            continue;
        // The decimal form "%d" writes: digits, no sign, no leading zero.
        const char* digits = name + prefixLength;
        const size_t length = strlen(digits);
        // Nine digits always fit an int. "07" is refused because the reader would build
        // "TargetSize_7" from it, which is another section.
        if (length == 0 || length > 9 || strspn(digits, "0123456789") != length || (digits[0] == '0' && length > 1))
            continue;
        const int index = atoi(digits);
        // With "ItemCount" 3 and sections 0, 2 and 7, the result is 0 and 2.
        if (index < count)
            found.push_back(index);
    }
    // Sorted as numbers, so 10 comes after 9 wherever the sections stand in the file; a repeated
    // section counts once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // Cutting after the sort keeps the lowest indices.
    if (found.size() > kMaxSizePresets)
        found.resize(kMaxSizePresets);
    return found;
}

}  // namespace

std::vector<SizePreset> ReadSizePresets(LPCSTR path, BOOL textRequired)
{
    std::vector<SizePreset> presets;
    const int count = (int)GetPrivateProfileIntA("TargetSize", "ItemCount", 0, path);
    for (int i : PresentSections(path, count)) {
        char section[32], text[100];
        snprintf(section, sizeof(section), "%s%d", "TargetSize_", i);
        // A missing "Desc" yields the section name, but one that is present and empty stays empty,
        // which is what textRequired filters out.
        GetPrivateProfileStringA(section, "Desc", section, text, sizeof(text), path);
        const int size = (int)GetPrivateProfileIntA(section, "Size", 0, path);
        if (size <= 0 || (textRequired && !text[0]))
            continue;
        presets.push_back(SizePreset{text, size});
    }
    return presets;
}

BOOL WriteSizePresets(LPCSTR path, const std::vector<SizePreset>& presets)
{
    char number[32];
    snprintf(number, sizeof(number), "%d", (int)presets.size());
    // Sections left from a longer list are not removed; the smaller count hides them. Going from 5
    // presets to 3 leaves sections 3 and 4 in the file, unread.
    if (!WritePrivateProfileStringA("TargetSize", "ItemCount", number, path))
        return FALSE;
    for (size_t i = 0; i < presets.size(); ++i) {
        char section[32];
        snprintf(section, sizeof(section), "%s%d", "TargetSize_", (int)i);
        snprintf(number, sizeof(number), "%d", presets[i].size);
        if (!WritePrivateProfileStringA(section, "Desc", presets[i].text, path) ||
            !WritePrivateProfileStringA(section, "Size", number, path))
            return FALSE;
    }
    return TRUE;
}
