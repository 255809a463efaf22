/*
 * Sets up replacements for the settings a test would otherwise share with the user: profile,
 * shared INI and registry roots. The constructors put them in place, so each object must live as
 * long as the code under test uses them.
 */
#include "TestSupport.h"
#include "FileHelpers.h"
#include "q32Comm.h"

#include <shlwapi.h>

#include <stdio.h>
#include <stdlib.h>

namespace pyrelle_test {

AppFixture::AppFixture() : profile(dir.file("Pyrelle.INI"))
{
    app.m_hInstance = GetModuleHandleA(nullptr);
    // MFC frees this string with free in the CWinApp destructor, so the new path has to come from
    // malloc as well, as _strdup provides.
    free((void*)app.m_pszProfileName);
    app.m_pszProfileName = _strdup(profile.c_str());
}

std::string SharedIniPath()
{
    char path[MAX_PATH] = {};
    gfnGetSharedIniPath(path);
    return path;
}

SharedIniGuard::SharedIniGuard() : testkit::FileAside(SharedIniPath()) {}

void SharedIniGuard::Write(const std::string& content)
{
    FILE* f = fopen(path().c_str(), "wb");
    if (f) {
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }
}

namespace {
const char kScratch[] = "Software\\PyrelleCoreTests";
}

ScratchRegistry::ScratchRegistry() : m_user(nullptr), m_machine(nullptr)
{
    SHDeleteKeyA(HKEY_CURRENT_USER, kScratch);
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PyrelleCoreTests\\User", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &m_user, nullptr);
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PyrelleCoreTests\\Machine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &m_machine, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine);
    RegOverridePredefKey(HKEY_CURRENT_USER, m_user);
}

ScratchRegistry::~ScratchRegistry()
{
    // The real root must be back before the delete below, or the path would be looked up inside
    // the scratch key.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(m_user);
    RegCloseKey(m_machine);
    SHDeleteKeyA(HKEY_CURRENT_USER, kScratch);
}

}  // namespace pyrelle_test
