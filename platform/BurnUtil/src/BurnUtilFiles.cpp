// File and folder services: tests, size, deletion, copies and moves.

#include "BurnUtil.h"

#include <string>

#include "q32Comm.h"

namespace {

// A null folder becomes an empty string, and an empty one stays empty instead of turning into a
// lone backslash, so callers can still test for it.
std::string withSlash(LPCSTR folder) {
    std::string s = folder ? folder : "";
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

// Trailing backslashes go only while more than three characters are left: "C:\Film\" gives
// "C:\Film", but "C:\" keeps its slash, since "C:" alone means the current folder of that drive.
std::string withoutSlash(LPCSTR folder) {
    std::string s = folder ? folder : "";
    while (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

bool isFolder(const std::string& path) {
    const DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// To be called right after the failed function, before another API call replaces the code. A code
// of 0 would convert to S_OK, so it becomes E_FAIL.
HRESULT lastError() {
    const DWORD e = ::GetLastError();
    return e ? HRESULT_FROM_WIN32(e) : E_FAIL;
}

bool isDots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// f cannot stop the walk; returning from it only skips one entry. A folder that is missing or
// cannot be listed gives no calls and no error.
template <class F> void forEachEntry(const std::string& folder, F f) {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((withSlash(folder.c_str()) + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!isDots(fd.cFileName)) f(fd);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
}

// Sizes arrive as two 32-bit halves: high 1 and low 0 add 4,294,967,296 bytes.
ULONGLONG folderSize(const std::string& folder) {
    ULONGLONG total = 0;
    forEachEntry(folder, [&](const WIN32_FIND_DATAA& fd) {
        const std::string path = withSlash(folder.c_str()) + fd.cFileName;
        // A link back to a parent folder would make the recursion endless, and files behind a link
        // lie elsewhere.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) total += folderSize(path);
        else total += ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
    });
    return total;
}

// Works from the leaves up, because RemoveDirectoryA takes only empty folders. A failure does not
// end the walk: the siblings are still deleted, and the folder itself is then left standing with
// the error returned.
HRESULT deleteTree(const std::string& folder) {
    HRESULT hr = S_OK;
    forEachEntry(folder, [&](const WIN32_FIND_DATAA& fd) {
        const std::string path = withSlash(folder.c_str()) + fd.cFileName;
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        BOOL ok;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A junction goes as the link: what it points at stays.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && FAILED(deleteTree(path))) {
                hr = E_FAIL;
                return;
            }
            ok = ::RemoveDirectoryA(path.c_str());
            // A link to a folder may go only as a file on some systems.
            if (!ok && (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ok = ::DeleteFileA(path.c_str());
        } else {
            ok = ::DeleteFileA(path.c_str());
        }
        if (!ok && SUCCEEDED(hr)) hr = lastError();
    });
    if (SUCCEEDED(hr)) {
        ::SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!::RemoveDirectoryA(folder.c_str())) hr = lastError();
    }
    return hr;
}

// Files already in `to` are overwritten and links are left out. After the first error the
// remaining entries are passed over, and what was copied so far stays for the caller to delete.
// CopyFileA carries the attributes along, so a read-only mark is cleared on each copy.
HRESULT copyTree(const std::string& from, const std::string& to) {
    if (!ufdCreateDir(to.c_str())) return lastError();
    HRESULT hr = S_OK;
    forEachEntry(from, [&](const WIN32_FIND_DATAA& fd) {
        if (FAILED(hr) || (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return;
        const std::string a = withSlash(from.c_str()) + fd.cFileName, b = withSlash(to.c_str()) + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) hr = copyTree(a, b);
        else if (!::CopyFileA(a.c_str(), b.c_str(), FALSE)) hr = lastError();
        else ::SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_NORMAL);
    });
    return hr;
}

// Compares absolute spellings without regard to case, so "C:\Film\" equals "c:\x\..\film". Nothing
// is opened, so it serves for file paths too.
bool sameFolder(LPCSTR a, LPCSTR b) {
    char fa[MAX_PATH], fb[MAX_PATH];
    if (!::GetFullPathNameA(withoutSlash(a).c_str(), MAX_PATH, fa, nullptr) ||
        !::GetFullPathNameA(withoutSlash(b).c_str(), MAX_PATH, fb, nullptr))
        return false;
    return lstrcmpiA(fa, fb) == 0;
}

const char* const kDvdFolders[] = {"VIDEO_TS", "AUDIO_TS"};

// Copies the DVD folder's two folders beside the target's under temporary
// names, then puts them in place.
HRESULT copyDvdFolder(LPCSTR source, LPCSTR target) {
    const std::string from = withSlash(source), to = withSlash(target);
    if (!isFolder(from + "VIDEO_TS") || to.empty() || sameFolder(source, target)) return E_INVALIDARG;
    if (!ufdCreateDir(to.c_str())) return lastError();
    HRESULT hr = S_OK;
    // This pass writes only ".part" folders, so the target's own folders are untouched while a
    // copy can still fail. A folder the source lacks gets no part, and the target's folder of that
    // name then stays.
    for (const char* name : kDvdFolders) {
        if (!isFolder(from + name)) continue;
        const std::string part = to + name + ".part";
        // Files of a leftover part would otherwise mix with the new copy.
        if (exists(part)) deleteTree(part);
        hr = copyTree(from + name, part);
        if (FAILED(hr)) {
            deleteTree(part);
            break;
        }
    }
    // Puts the parts in place if every copy succeeded, else deletes them: when AUDIO_TS fails
    // after VIDEO_TS was copied, the finished VIDEO_TS.part goes too.
    for (const char* name : kDvdFolders) {
        const std::string part = to + name + ".part";
        if (!exists(part)) continue;
        if (SUCCEEDED(hr)) {
            // MoveFileA does not replace an existing folder, so the old one has to go first.
            if (exists(to + name)) hr = deleteTree(to + name);
            if (SUCCEEDED(hr) && !::MoveFileA(part.c_str(), (to + name).c_str())) hr = lastError();
        }
        if (FAILED(hr)) deleteTree(part);
    }
    return hr;
}

}  // namespace

BOOL USCIsFileExist(LPCSTR path) {
    if (path == nullptr || *path == '\0') return FALSE;
    const DWORD a = ::GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL USCIsFolderWritable(LPCSTR folder) {
    if (folder == nullptr || !isFolder(withoutSlash(folder))) return FALSE;
    char name[MAX_PATH];
    // With the number 0 the system creates the file as well as naming it, which is the actual test
    // of writing.
    if (!::GetTempFileNameA(withoutSlash(folder).c_str(), "usc", 0, name)) return FALSE;
    ::DeleteFileA(name);
    return TRUE;
}

ULONGLONG USCGetFolderSize(LPCSTR folder) { return folder && isFolder(withoutSlash(folder)) ? folderSize(withoutSlash(folder)) : 0; }

HRESULT USCDeleteFolder(LPCSTR folder, HWND) {
    if (folder == nullptr || *folder == '\0') return E_INVALIDARG;
    const std::string path = withoutSlash(folder);
    // Comes before the folder test, so that a missing path is a success while a plain file is
    // refused.
    if (!exists(path)) return S_OK;
    if (!isFolder(path)) return E_INVALIDARG;
    return deleteTree(path);
}

HRESULT USCCopyVOBFolder(LPCSTR source, LPCSTR target, HWND) {
    if (source == nullptr || target == nullptr) return E_INVALIDARG;
    return copyDvdFolder(source, target);
}

HRESULT USCMoveVOBFolder(LPCSTR source, LPCSTR target, HWND) {
    if (source == nullptr || target == nullptr) return E_INVALIDARG;
    const std::string from = withSlash(source), to = withSlash(target);
    if (!isFolder(from + "VIDEO_TS") || to.empty() || sameFolder(source, target)) return E_INVALIDARG;
    if (!ufdCreateDir(to.c_str())) return lastError();
    // Renamed where the target has none of the two folders and the volume
    // is the same; otherwise copied, and the source goes only after that.
    bool renamed = !exists(to + "VIDEO_TS") && !exists(to + "AUDIO_TS");
    // MoveFileA cannot take a folder to another volume; that failure leads to the copy below.
    if (renamed && !::MoveFileA((from + "VIDEO_TS").c_str(), (to + "VIDEO_TS").c_str())) renamed = false;
    if (renamed) {
        if (isFolder(from + "AUDIO_TS") && !::MoveFileA((from + "AUDIO_TS").c_str(), (to + "AUDIO_TS").c_str())) {
            const HRESULT hr = copyTree(from + "AUDIO_TS", to + "AUDIO_TS");
            if (FAILED(hr)) return hr;
            deleteTree(from + "AUDIO_TS");
        }
        return S_OK;
    }
    const HRESULT hr = copyDvdFolder(source, target);
    if (FAILED(hr)) return hr;
    for (const char* name : kDvdFolders)
        if (isFolder(from + name)) deleteTree(from + name);
    return S_OK;
}

namespace {

// The gate of both image functions: the source must be an existing file, and copying or moving it
// onto itself is refused before anything is created.
HRESULT imageTarget(LPCSTR source, LPCSTR target) {
    if (source == nullptr || target == nullptr || !USCIsFileExist(source) || *target == '\0') return E_INVALIDARG;
    if (sameFolder(source, target)) return E_INVALIDARG;
    char folder[MAX_PATH] = "";
    if (ufdSplitPathname(target, folder, nullptr) && folder[0] && !ufdCreateDir(folder)) return lastError();
    return S_OK;
}

}  // namespace

HRESULT USCCopyDiscImage(LPCSTR source, LPCSTR target, HWND) {
    HRESULT hr = imageTarget(source, target);
    if (FAILED(hr)) return hr;
    return ::CopyFileA(source, target, FALSE) ? S_OK : lastError();
}

HRESULT USCMoveDiscImage(LPCSTR source, LPCSTR target, HWND) {
    HRESULT hr = imageTarget(source, target);
    if (FAILED(hr)) return hr;
    // The flags let the move cross volumes as a copy and delete, and hold the return until the
    // file is written to disk.
    return ::MoveFileExA(source, target, MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? S_OK
               : lastError();
}
