// The wizard host's settings.

#include "HostSettings.h"

#include <shlobj.h>

#include <algorithm>

#include "Project/ProjectNames.h"

namespace {

const char kSettingsKey[] = REG_KEY_PRJ_ROOT "\\Settings";

// The fallback stands in for a null key, a missing value, a type other than REG_SZ, and data over
// 260 bytes, for which the query fails.
CString readText(HKEY key, LPCTSTR name, const CString& fallback) {
    char buffer[MAX_PATH] = "";
    DWORD size = sizeof(buffer), type = 0;
    if (key && RegQueryValueExA(key, name, nullptr, &type, (BYTE*)buffer, &size) == ERROR_SUCCESS && type == REG_SZ)
        return CString(buffer);
    return fallback;
}

int readInt(HKEY key, LPCTSTR name, int fallback) {
    DWORD value = 0, size = sizeof(value), type = 0;
    if (key && RegQueryValueExA(key, name, nullptr, &type, (BYTE*)&value, &size) == ERROR_SUCCESS && type == REG_DWORD)
        return (int)value;
    return fallback;
}

// Builds the path without making the DVD Wizard folder. The backslash is added only when absent,
// since GetTempPathA ends its path with one: C:\Docs and "Work" give C:\Docs\DVD Wizard\Work.
CString documentsFolder(LPCTSTR sub) {
    char path[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE)) GetTempPathA(MAX_PATH, path);
    CString folder(path);
    if (folder.Right(1) != "\\") folder += "\\";
    return folder + "DVD Wizard\\" + sub;
}

}  // namespace

// Replaces every field except nBuildStage, which keeps the value it had in memory.
void HostSettings::Load() {
    HKEY key = nullptr;
    // A null key tells both readers to use their fallbacks, so a user with nothing stored gets the
    // full set of defaults.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) key = nullptr;
    strWorkingFolder = readText(key, "WorkingFolder", documentsFolder("Work"));
    strDvdFolder = readText(key, "DvdFolder", documentsFolder("DVD Folders"));
    strImageFolder = readText(key, "ImageFolder", documentsFolder("Disc Images"));
    nTimeBase = readInt(key, "TimeBase", 1) ? 1 : 0;
    nVcdCompliant = readInt(key, "KeepCompliant", 1);
    nAntiFlicker = readInt(key, "AntiFlicker", 0);
    nMpegAudio = readInt(key, "MpegAudio", 0);
    nStopTape = readInt(key, "StopTape", 0);
    nOkCapture = readInt(key, "OkCapture", 0);
    // Holds the mode within 0 to 3 whatever is stored: 7 becomes 3, -2 becomes 0.
    nOutputMode = std::min(3, std::max(0, readInt(key, "OutputMode", 0)));
    strPreferredRecorder = readText(key, "PreferredRecorder", "");
    if (key) RegCloseKey(key);
}

// Creates the key when it is missing and writes the whole set each time, not just what changed.
BOOL HostSettings::Save() const {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    BOOL ok = TRUE;
    auto text = [&](LPCTSTR name, const CString& value) {
        // The size counts the terminator, which REG_SZ data must include: "abc" is written as 4
        // bytes. One failure keeps ok FALSE to the end, yet the remaining values are still
        // written.
        ok &= RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)(LPCTSTR)value, value.GetLength() + 1) == ERROR_SUCCESS;
    };
    auto number = [&](LPCTSTR name, int value) {
        const DWORD v = (DWORD)value;
        ok &= RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE*)&v, sizeof(v)) == ERROR_SUCCESS;
    };
    text("WorkingFolder", strWorkingFolder);
    text("DvdFolder", strDvdFolder);
    text("ImageFolder", strImageFolder);
    number("TimeBase", nTimeBase);
    number("KeepCompliant", nVcdCompliant);
    number("AntiFlicker", nAntiFlicker);
    number("MpegAudio", nMpegAudio);
    number("StopTape", nStopTape);
    number("OkCapture", nOkCapture);
    number("OutputMode", nOutputMode);
    text("PreferredRecorder", strPreferredRecorder);
    RegCloseKey(key);
    return ok;
}
