/*
 * Takes a snapshot of a folder's direct entries and later deletes what is not in it. Remember must
 * run first and stores the path, whether the folder existed and its upper-case names; Clean
 * compares the present entries with them. The comparison is by name only, so changes inside a
 * subfolder that was already there stay.
 */
#include "FolderCleanup.h"
#include "FolderHelpers.h"

#include <ctype.h>

#include <vector>

namespace {

// Names are compared in upper case because Windows treats "Out.txt" and "OUT.TXT" as the same
// entry.
std::string upper(const char* name)
{
    std::string s = name;
    for (char& c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

std::string withoutSlash(const char* folder)
{
    std::string s = folder ? folder : "";
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return s;
}

bool isFolder(const std::string& path)
{
    DWORD attrs = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // count as a folder.
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

// The entries of a folder with their attributes, "." and ".." left out.
std::vector<WIN32_FIND_DATAA> entries(const std::string& folder)
{
    std::vector<WIN32_FIND_DATAA> out;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return out;
    do {
        if (lstrcmpA(fd.cFileName, ".") != 0 && lstrcmpA(fd.cFileName, "..") != 0)
            out.push_back(fd);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return out;
}

}  // namespace

CFolderCleanup::CFolderCleanup() : m_bRemembered(FALSE), m_bExisted(FALSE) {}

void CFolderCleanup::Remember(const char* folder)
{
    std::string path = withoutSlash(folder);
    m_strFolder = path.c_str();
    m_entries.clear();
    m_bExisted = isFolder(path);
    // An empty path leaves Clean switched off.
    m_bRemembered = !path.empty();
    if (m_bExisted) {
        for (const WIN32_FIND_DATAA& fd : entries(path))
            m_entries.insert(upper(fd.cFileName));
    }
}

void CFolderCleanup::Clean()
{
    if (!m_bRemembered)
        return;
    std::string path = (const char*)m_strFolder;
    if (!isFolder(path))
        return;
    if (!m_bExisted) {
        gfnDeleteFolderTree(path.c_str());
        return;
    }
    // entries returns a finished list, so the deletions below do not disturb a running search.
    for (const WIN32_FIND_DATAA& fd : entries(path)) {
        if (m_entries.count(upper(fd.cFileName)))
            continue;
        std::string entry = path + "\\" + fd.cFileName;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            gfnDeleteFolderTree(entry.c_str());
        } else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveDirectoryA(entry.c_str());  // a link: removed, never followed
        } else {
            // DeleteFileA refuses read-only files, so the attribute goes first.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesA(entry.c_str(), fd.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            DeleteFileA(entry.c_str());
        }
    }
}
