/*
 * Starts the program that the shared INI assigns to a menu command, with the command number in
 * decimal as the key, such as 60007.
 */
#include "q32Cfg.h"
#include "q32Comm.h"

#include <shellapi.h>
#include <cstdio>

BOOL qlcPalsExec(HINSTANCE, UINT nCommand)
{
    if (nCommand < 60000 || nCommand > 60050)
        return FALSE;
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    // FALSE here means a mere lookup does not create the folder.
    if (!q32GetAppDataFolder(folder, MAX_PATH, 1, FALSE) || !q32GetAppIni(name, MAX_PATH))
        return FALSE;
    char ini[2 * MAX_PATH];
    snprintf(ini, sizeof ini, "%s%s", folder, name);
    char key[16];
    snprintf(key, sizeof key, "%u", nCommand);
    char program[MAX_PATH] = "";
    GetPrivateProfileStringA("Pals", key, "", program, MAX_PATH, ini);
    // Only a full path to an existing program is started.
    const DWORD attributes = program[0] ? GetFileAttributesA(program) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    // ShellExecuteA reports success with a value above 32; smaller ones are error codes.
    return (INT_PTR)ShellExecuteA(nullptr, "open", program, nullptr, nullptr, SW_SHOWNORMAL) > 32;
}
