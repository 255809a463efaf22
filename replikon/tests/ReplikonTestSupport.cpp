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

void writeFile(const std::string& path, const std::string& content)
{
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }
}
}  // namespace

SharedIniGuard::SharedIniGuard() : m_path(sharedIniPath()), m_had(testkit::fileExists(m_path))
{
    if (m_had)
        m_saved = testkit::readFile(m_path);
    DeleteFileA(m_path.c_str());
}

SharedIniGuard::~SharedIniGuard()
{
    DeleteFileA(m_path.c_str());
    if (m_had)
        writeFile(m_path, m_saved);
}

ProgramStateGuard::ProgramStateGuard()
{
    char appData[MAX_PATH] = {};
    q32GetAppDataFolder(appData, MAX_PATH, 0, TRUE);
    profile = std::string(appData) + "Replikon.INI";
    m_savedProfile = profile + ".saved";
    DeleteFileA(m_savedProfile.c_str());
    MoveFileA(profile.c_str(), m_savedProfile.c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
}

ProgramStateGuard::~ProgramStateGuard()
{
    DeleteFileA(profile.c_str());
    MoveFileA(m_savedProfile.c_str(), profile.c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
}

std::string ProgramStateGuard::ReadValue(const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    char value[32] = {};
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
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(key);
}

std::string ReplikonExe()
{
    return testkit::BinFolder() + "Replikon.exe";
}

}  // namespace replikon_test
