#include "SizePresets.h"

#include "AppFolders.h"
#include "ReplikonApp.h"

#include <stdio.h>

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
    if (folder.Right(1) != "\\")
        folder += "\\";
    return folder + REPLIKON_CUSTOM_PRESETS;
}

std::vector<SizePreset> ReadSizePresets(LPCSTR path, BOOL textRequired)
{
    std::vector<SizePreset> presets;
    const int count = (int)GetPrivateProfileIntA("TargetSize", "ItemCount", 0, path);
    for (int i = 0; i < count; ++i) {
        char section[32], text[100];
        snprintf(section, sizeof(section), "%s%d", "TargetSize_", i);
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
