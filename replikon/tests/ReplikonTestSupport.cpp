/*
 * Keeps tests apart from the user's settings. AppFixture points an application object at a profile
 * and data folder inside a temporary folder, while the guards cover state at its real place: the
 * shared INI, the program's profile and its registry key.
 */
#include "ReplikonTestSupport.h"
#include "FileHelpers.h"
#include "q32Comm.h"

#include <shlwapi.h>
#include <stdio.h>
#include <stdlib.h>

namespace replikon_test {

const char kProgramKey[] = "SOFTWARE\\Talix Systems\\Ignita\\3.5\\Replikon";

AppFixture::AppFixture() : profile(dir.file("Replikon.INI"))
{
    app.m_hInstance = GetModuleHandleA(nullptr);
    // MFC releases the profile name with free(), so the replacement must come from _strdup.
    free((void*)app.m_pszProfileName);
    app.m_pszProfileName = _strdup(profile.c_str());
    lstrcpyA(app.m_szUserDataFolder, (dir.path() + "\\").c_str());
    AfxSetResourceHandle(GetModuleHandleA(nullptr));
}

AppFixture::~AppFixture() {}

namespace {
std::string sharedIniPath()
{
    char path[MAX_PATH] = {};
    gfnGetSharedIniPath(path);
    return path;
}

}  // namespace

SharedIniGuard::SharedIniGuard() : testkit::FileAside(sharedIniPath()) {}

static std::string programProfile()
{
    char appData[MAX_PATH] = {};
    q32GetAppDataFolder(appData, MAX_PATH, 0, TRUE);
    return std::string(appData) + "Replikon.INI";
}

// The key is deleted here and again in the destructor, so a test starts without values and leaves
// none behind.
ProgramStateGuard::ProgramStateGuard() : profile(programProfile()), m_profile(profile)
{
    SHDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
}

ProgramStateGuard::~ProgramStateGuard()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
}

std::string ProgramStateGuard::ReadValue(const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    char value[32] = {};
    // One byte is held back so that the zeroed buffer stays terminated even if the stored string
    // has no null. A missing key or value reads as "".
    DWORD size = sizeof(value) - 1;
    RegQueryValueExA(key, name, nullptr, nullptr, (BYTE*)value, &size);
    RegCloseKey(key);
    return value;
}

void ProgramStateGuard::WriteValue(const char* name, const std::string& value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The length includes the null: "12" is stored as 3 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(key);
}

std::string ReplikonExe()
{
    return testkit::BinFolder() + "Replikon.exe";
}

}  // namespace replikon_test
