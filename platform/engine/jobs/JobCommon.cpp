// Error information, COM scopes and file helpers of the job services.

#include "JobCommon.h"

#include <engine/EngineInterfaces.h>

#include <cctype>

namespace jobs {

// Gives the job services one way to report failures, to have COM during a call and to handle files
// and text. Engine results go through CodeOfResult to a job code and end here, where the caller's
// error record is filled. A null record is accepted, so callers need not test for it. The detail
// pointer is stored as given, so it has to point at a GUID that outlives the record.
void SetError(CafErrorInfo* error, int code, const GUID* detail, DWORD value1, DWORD value2) {
    if (!error) return;
    error->pCategory = &AFCAT_ENGINE_JOB;
    error->dwCode = (DWORD)code;
    error->dwSeverity = AF_SEVERITY_FAILED;
    error->pDetail = detail;
    error->dwValue1 = value1;
    error->dwValue2 = value2;
}

// Several engine results can share one job code. A result not listed, success codes included,
// gives the caller's fallback.
int CodeOfResult(HRESULT hr, int fallback) {
    switch (hr) {
    case E_OUTOFMEMORY: return JOBERR_OUT_OF_MEMORY;
    case E_ABORT: return JOBERR_CANCELLED;
    case ENGINE_E_NO_MEDIUM:
    case ENGINE_E_NOT_READY: return JOBERR_NO_DISC;
    case ENGINE_E_BUSY: return JOBERR_RECORDER_BUSY;
    case ENGINE_E_DEVICE_GONE: return JOBERR_RECORDER_GONE;
    case ENGINE_E_WRONG_MEDIUM:
    case ENGINE_E_NOT_APPENDABLE: return JOBERR_DISC_NOT_WRITABLE;
    case ENGINE_E_NOT_ERASABLE: return JOBERR_NOT_ERASABLE;
    case ENGINE_E_DISC_FULL: return JOBERR_DISC_TOO_SMALL;
    case ENGINE_E_NAME_REFUSED: return JOBERR_NAME_REFUSED;
    case HRESULT_FROM_WIN32(ERROR_DISK_FULL):
    case HRESULT_FROM_WIN32(ERROR_HANDLE_DISK_FULL): return JOBERR_DISK_FULL;
    default: return fallback;
    }
}

// The raw result is kept beside the translated code: E_ABORT gives JOBERR_CANCELLED with
// 0x80004004 as value 1, and slot becomes value 2.
void SetResultError(CafErrorInfo* error, HRESULT hr, int fallback, const GUID* detail, DWORD slot) {
    SetError(error, CodeOfResult(hr, fallback), detail, (DWORD)hr, slot);
}

ComScope::ComScope() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, meaning COM was already initialized in the same mode, also counts as success and
    // also has to be balanced by CoUninitialize.
    m_uninit = SUCCEEDED(hr);  // RPC_E_CHANGED_MODE: the thread has COM already
}

ComScope::~ComScope() {
    if (m_uninit) CoUninitialize();
}

bool FileExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolders(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    if (p.empty()) return false;
    if (FolderExists(p)) return true;
    // Ends the recursion, since a drive has no parent to make.
    if (p.size() <= 2) return false;  // a drive alone that is not there
    const size_t cut = p.find_last_of("\\/");
    // Parents come first: for "C:\a\b" the calls go down to "C:\a" and "C:", then the folders are
    // made on the way back up.
    if (cut != std::string::npos && cut > 0 && !MakeFolders(p.substr(0, cut))) return false;
    return CreateDirectoryA(p.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Works depth first, because RemoveDirectory takes only an empty folder. Failures are not
// reported; what cannot be deleted stays.
void DeleteTree(const std::string& path, ULONGLONG* freed) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteTree(child, freed);
            } else {
                // A read-only file would refuse DeleteFile.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (DeleteFileA(child.c_str()) && freed)
                    *freed += ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
            }
        } while (FindNextFileA(h, &fd));
        // The search handle has to be closed before the folder is removed, as it keeps the folder
        // in use.
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
}

ULONGLONG FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    // A file that cannot be queried gives 0, the same as an empty one.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return ((ULONGLONG)d.nFileSizeHigh << 32) | d.nFileSizeLow;
}

std::string WithSlash(const std::string& path) {
    // An empty path stays empty; a slash added to it would name the root of the current drive.
    if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
    return path + "\\";
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

std::wstring Wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // in n.
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), &w[0], n);
    return w;
}

}  // namespace jobs
