#pragma once
// What the job services share: error information, COM on the caller's
// thread, text helpers, and the base of their objects.

#include <windows.h>

#include <engine/DiscJobServices.h>

#include <string>

namespace jobs {

// Fills error (when given) with a failure of AFCAT_ENGINE_JOB.
void SetError(CafErrorInfo* error, int code, const GUID* detail, DWORD value1 = 0, DWORD value2 = 0);
// The job error code of an engine result (fallback for the others).
int CodeOfResult(HRESULT hr, int fallback);
// SetError for an engine result: its code, the result as value 1.
void SetResultError(CafErrorInfo* error, HRESULT hr, int fallback, const GUID* detail, DWORD slot);

// COM for the duration of a call on a thread that may not have it.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_uninit = false;
};

// A service object: destroyed by DvdClient through slot 1.
class ServiceObject : public IafServiceObject {
public:
    virtual ~ServiceObject() {}
    void STDMETHODCALLTYPE afDestroy() override { delete this; }
};

// Answers a query: out receives p when iid matches.
template <class T>
bool Answer(REFIID iid, const GUID& want, T* p, void** out) {
    if (!IsEqualGUID(iid, want)) return false;
    *out = p;
    return true;
}

// Files and folders.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Makes the folder and its parents; false when it cannot.
bool MakeFolders(const std::string& path);
// Deletes a folder with everything in it; the bytes freed are added.
void DeleteTree(const std::string& path, ULONGLONG* freed = nullptr);
ULONGLONG FileSize(const std::string& path);
std::string WithSlash(const std::string& path);
std::string Lower(std::string s);
std::wstring Wide(const std::string& s);

}  // namespace jobs
