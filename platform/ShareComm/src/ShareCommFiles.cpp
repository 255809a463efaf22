// File, folder and permission helpers.

#include "ShareComm.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Deletes folder trees, tests files and write access, and judges whether a path's text is usable.
// Deletion runs its guards first, on the trimmed path, and only then lets RemoveTree loose; write
// access is found by really creating a file, while the path check never touches the disk. The
// functions share no state beyond the table of reserved names. Trimming of final slashes stops at
// three characters, so "C:\" stays the root and does not become "C:", which means the drive's
// current folder.
std::string WithoutSlash(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

// "C:" and "C:\" both count as roots. In "\\server\share\" the second search finds the final
// backslash at 14 of 15 characters, so nothing follows the share and it is a root; in
// "\\server\share\out" three characters follow, so it is not.
bool IsDriveRoot(const std::string& path) {
    if (path.size() <= 3 && path.size() >= 2 && isalpha((unsigned char)path[0]) && path[1] == ':') return true;
    // "\\server\share" with nothing after it
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        size_t server = path.find('\\', 2);
        if (server == std::string::npos) return true;
        size_t share = path.find('\\', server + 1);
        return share == std::string::npos || share + 1 >= path.size();
    }
    return false;
}

// The slash after the colon is required, because "C:name" is relative to the drive's current
// folder.
bool IsFull(const std::string& path) {
    return (path.size() >= 3 && isalpha((unsigned char)path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
           (path.size() > 2 && path[0] == '\\' && path[1] == '\\');
}

// Works depth first, since Windows removes only empty folders. An entry that cannot be deleted
// does not stop the others; it keeps its parent folders from going, and so the final removal
// fails.
bool RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // Following ".." would carry the deletion into the parent folder.
            if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")) continue;
            const std::string path = folder + "\\" + found.cFileName;
            // DeleteFileA refuses read-only files, so the attribute is cleared beforehand.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesA(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A link to a folder goes, what it points to stays.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    ::RemoveDirectoryA(path.c_str());
                else
                    RemoveTree(path);
            } else {
                ::DeleteFileA(path.c_str());
            }
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    return ::RemoveDirectoryA(folder.c_str()) != 0;
}

const char* const kReserved[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                 "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",
                                 "LPT8", "LPT9", "CLOCK$"};

bool ValidName(const std::string& name) {
    if (name.empty()) return true;  // a doubled or final backslash
    // Windows drops a final blank or dot from a name, so such a name would reach a different file;
    // "." and ".." keep their usual meaning.
    if (name.back() == ' ' || name.back() == '.') return name == "." || name == "..";
    // A device name stays reserved with an extension: "nul.txt" is cut to "nul", raised to "NUL"
    // and refused, while "console" matches no entry as a whole.
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem) c = (char)toupper((unsigned char)c);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (const char* reserved : kReserved)
        if (stem == reserved) return false;
    return true;
}

}  // namespace

BOOL gfnDeleteFolder(LPCTSTR lpszFolder) {
    if (!lpszFolder || !*lpszFolder) return FALSE;
    const std::string folder = WithoutSlash(lpszFolder);
    if (!IsFull(folder) || IsDriveRoot(folder)) return FALSE;
    const DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return TRUE;  // nothing to delete
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    // The folder is itself a link: only the link is removed, and the target's contents stay.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return ::RemoveDirectoryA(folder.c_str()) != 0;
    RemoveTree(folder);
    // RemoveTree's own answer is not used; what counts is whether the folder is still there.
    return ::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

BOOL IsFileExist(LPCTSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return FALSE;
    const DWORD attributes = ::GetFileAttributesA(lpszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The return value tells whether a folder could be tested, *pbWrite what the test found, so TRUE
// can come with *pbWrite FALSE.
BOOL gfnGetPermissionForFolder(LPCTSTR lpszPath, BOOL* pbWrite) {
    if (!lpszPath || !*lpszPath || !pbWrite) return FALSE;
    std::string folder = WithoutSlash(lpszPath);
    DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // A file's path: the folder that holds it.
        const size_t cut = folder.find_last_of("\\/");
        if (cut == std::string::npos) return FALSE;
        // Keeping the separator matters at a root: "C:\new.iso" gives "C:\" and not "C:".
        folder = WithoutSlash(folder.substr(0, cut + 1));
        attributes = ::GetFileAttributesA(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    }
    char probe[MAX_PATH] = "";
    std::string base = folder;
    if (base.back() != '\\') base += '\\';
    // The probe's name takes 12 characters and a terminator; wsprintfA does not know the buffer's
    // size, so the room is checked here.
    if (base.size() + 16 >= MAX_PATH) return FALSE;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The step of 7919 gives each attempt another number even within one tick: 23456 is
        // followed by 31375. The remainder keeps it to five digits.
        wsprintfA(probe, "%s~wr%05lu.tmp", base.c_str(), (::GetTickCount() + attempt * 7919) % 100000);
        // CREATE_NEW never opens an existing file, and the delete-on-close flag makes closing the
        // handle remove the probe.
        HANDLE file = ::CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            *pbWrite = TRUE;
            return TRUE;
        }
        // Only a name already taken is worth another try; any other error counts as no write
        // access.
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    *pbWrite = FALSE;
    return TRUE;
}

BOOL gfnCheckPathValied(LPCTSTR lpszPath) {
    if (!lpszPath) return FALSE;
    const std::string path = lpszPath;
    if (path.empty() || path.size() >= MAX_PATH || !IsFull(path)) return FALSE;
    size_t start = 0;
    if (path[0] == '\\') {
        // "\\server\share": both names needed
        const size_t server = path.find('\\', 2);
        if (server == std::string::npos || server == 2) return FALSE;
        const size_t share = path.find('\\', server + 1);
        // For "\\server\" the share name would start at 9, which is also the path's length, so it
        // is empty and refused.
        if ((share == std::string::npos ? path.size() : share) == server + 1) return FALSE;
        start = 2;
    } else {
        start = 3;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = (unsigned char)path[i];
        // The control character test comes first and also keeps a zero from reaching strchr, which
        // would match its terminator. A colon may stand only at index 1, after the drive letter.
        if (c < 32 || strchr("<>\"|?*", c) || (c == ':' && i != 1)) return FALSE;
    }
    std::string name;
    // Runs one step past the last character so that the final name, which has no separator after
    // it, is checked too.
    for (size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (!ValidName(name)) return FALSE;
            name.clear();
        } else {
            name += path[i];
        }
    }
    return TRUE;
}
