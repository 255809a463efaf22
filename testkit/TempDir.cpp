/*
 * Gives a test a fresh folder under the system's temporary path and offers the file helpers that
 * fill, read, list and delete it. The constructor creates the folder, writeFile and makeDir build
 * paths with file() and create parents through makeDirs, and the destructor hands the tree to
 * removeTree. The TempDir methods report failure by throwing, while the free functions return
 * false or an empty result.
 */
#include "TempDir.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace testkit {

namespace {

std::string toBackslashes(std::string s) {
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

}  // namespace

TempDir::TempDir() {
    // Shared by all objects in the process, so two made within the same clock tick still get
    // different names.
    static std::atomic<unsigned> counter{0};
    char base[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, base);
    // When the buffer is too small, GetTempPathA returns the size it needs, so a result of
    // MAX_PATH or more means base holds no path.
    if (n == 0 || n >= MAX_PATH) throw std::runtime_error("no temporary folder");
    std::string root(base, n);
    if (!root.empty() && root.back() == '\\') root.pop_back();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "\\tk%lx_%lx_%u", GetCurrentProcessId(),
                      GetTickCount(), counter++);
        std::string candidate = root + name;
        // Creation fails when the name already exists, so success means the folder is new and
        // belongs to this object; otherwise the next counter value is tried.
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() { removeTree(m_path); }

std::string TempDir::file(const std::string& relative) const {
    return m_path + "\\" + toBackslashes(relative);
}

std::string TempDir::writeFile(const std::string& relative, const std::string& content) const {
    std::string full = file(relative);
    std::string::size_type slash = full.rfind('\\');
    // The result is not looked at here, because a missing folder makes CreateFileA below fail and
    // throw.
    makeDirs(full.substr(0, slash));
    HANDLE h = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + full);
    DWORD written = 0;
    BOOL ok = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
    if (!ok || written != content.size()) throw std::runtime_error("short write to " + full);
    return full;
}

std::string TempDir::makeDir(const std::string& relative) const {
    std::string full = file(relative);
    if (!makeDirs(full)) throw std::runtime_error("cannot create " + full);
    return full;
}

std::string readFile(const std::string& path) {
    // Sharing for writing lets a file be read while another handle still has it open for writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string data;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
    CloseHandle(h);
    return data;
}

bool fileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool dirExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeDirs(const std::string& path) {
    if (path.empty() || dirExists(path)) return true;
    std::string::size_type slash = path.rfind('\\');
    // Parents are made first, from the top down. For C:\a\b the recursion makes C:\a, whose last
    // backslash is at index 2, so it stops there and does not try to create the drive.
    if (slash != std::string::npos && slash > 2 && !makeDirs(path.substr(0, slash)))
        return false;
    // The second test accepts a folder that somebody else created between the check above and this
    // call.
    return CreateDirectoryA(path.c_str(), nullptr) || dirExists(path);
}

bool removeTree(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return true;
    // Windows refuses to delete read-only entries, so the attribute is cleared first.
    if (a & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(path.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // A child's result is not needed: anything left behind makes RemoveDirectoryA fail,
            // since it only removes empty folders.
            if (name != "." && name != "..") removeTree(path + "\\" + name);
        } while (FindNextFileA(h, &fd));
        // Closed before the removal, because an open search handle can keep the folder from going
        // away.
        FindClose(h);
    }
    return RemoveDirectoryA(path.c_str()) != 0;
}

namespace {

void collectFiles(const std::string& folder, const std::string& prefix, std::set<std::string>* out) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            collectFiles(folder + "\\" + name, prefix + name + "\\", out);
        else
            out->insert(prefix + name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

}  // namespace

std::set<std::string> filesBelow(const std::string& folder) {
    std::set<std::string> files;
    collectFiles(folder, "", &files);
    return files;
}

}  // namespace testkit
