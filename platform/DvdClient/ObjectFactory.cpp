// The factory: finds a service class's module in the registry, loads it
// by its full path, keeps the objects it made so that only those are
// freed.

#include "DvdClient.h"
#include "comserver/ClassKeys.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_lock;
std::set<void*> g_live;                    // under g_lock
std::map<std::string, HMODULE> g_modules;  // by the lower-case path, under g_lock

// A GUID of this module that stays valid (detail identifiers are kept by
// pointer).
const GUID* keptClassId(const GUID& clsid) {
    static std::map<std::string, GUID> copies;  // under g_lock by the callers
    const std::string key = comserver::GuidText(clsid);
    auto it = copies.find(key);
    if (it == copies.end()) it = copies.emplace(key, clsid).first;
    return &it->second;
}

void fail(CafErrorInfo* error, DWORD code, const GUID* detail, DWORD value1 = 0, DWORD value2 = 0) {
    if (!error) return;
    error->pCategory = &AFCAT_DVDCLIENT;
    error->dwCode = code;
    error->dwSeverity = AF_SEVERITY_FAILED;
    error->pDetail = detail;
    error->dwValue1 = value1;
    error->dwValue2 = value2;
}

bool isFullPath(const std::string& p) {
    return p.size() > 3 && std::isalpha((unsigned char)p[0]) && p[1] == ':' && (p[2] == '\\' || p[2] == '/');
}

// The module of a service class, loaded; NULL with the failure's code.
HMODULE moduleOf(const GUID& clsid, DWORD* code, DWORD* system) {
    const std::string key = "CLSID\\" + comserver::GuidText(clsid);
    HKEY h;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (key + "\\" AF_SERVICE_KEY).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) {
        *code = AF_E_CLASS_UNKNOWN;
        return nullptr;
    }
    RegCloseKey(h);
    char path[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH, type = 0;
    LONG rc = ERROR_FILE_NOT_FOUND;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (key + "\\InProcServer32").c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
        rc = RegQueryValueExA(h, nullptr, nullptr, &type, (BYTE*)path, &size);
        RegCloseKey(h);
    }
    if (rc != ERROR_SUCCESS || type != REG_SZ) {
        *code = AF_E_CLASS_UNKNOWN;
        return nullptr;
    }
    path[MAX_PATH] = 0;
    std::string p = path;
    if (!isFullPath(p)) {
        *code = AF_E_MODULE_REFUSED;
        return nullptr;
    }
    std::string lower = p;
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    auto it = g_modules.find(lower);
    if (it != g_modules.end()) return it->second;
    // Its own folder first for the libraries it needs.
    HMODULE m = LoadLibraryExA(p.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m) {
        *system = GetLastError();
        *code = AF_E_MODULE_REFUSED;
        return nullptr;
    }
    g_modules[lower] = m;  // kept: its objects' identifiers must stay valid
    return m;
}

}  // namespace

BOOL CafObjectFactory::afCreateObject(const GUID& clsid, void** object, CafErrorInfo* error) {
    std::lock_guard<std::mutex> hold(g_lock);
    const GUID* detail = keptClassId(clsid);
    if (!object) {
        fail(error, AF_E_NO_OBJECT_POINTER, detail);
        return FALSE;
    }
    *object = nullptr;
    DWORD code = 0, system = 0;
    HMODULE m = moduleOf(clsid, &code, &system);
    if (!m) {
        fail(error, code, detail, system);
        return FALSE;
    }
    AF_PROVIDE_OBJECT provide = (AF_PROVIDE_OBJECT)(void*)GetProcAddress(m, AF_PROVIDE_OBJECT_NAME);
    if (!provide) {
        fail(error, AF_E_NOT_A_PROVIDER, detail);
        return FALSE;
    }
    CafErrorInfo own = {};
    IafServiceObject* made = nullptr;
    if (!provide(&clsid, &made, &own) || !made) {
        if (made) made->afDestroy();
        if (error) {
            if (own.pCategory && own.dwSeverity == AF_SEVERITY_FAILED)
                *error = own;
            else
                fail(error, AF_E_CREATE_FAILED, detail);
        }
        return FALSE;
    }
    g_live.insert(made);
    *object = made;
    return TRUE;
}

BOOL CafObjectFactory::afFreeObject(void** object, CafErrorInfo* error) {
    IafServiceObject* target = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        void* p = object ? *object : nullptr;
        if (!p || g_live.erase(p) == 0) {
            fail(error, AF_E_UNKNOWN_OBJECT, nullptr, (DWORD)(UINT_PTR)p);
            return FALSE;
        }
        target = static_cast<IafServiceObject*>(p);
        *object = nullptr;
    }
    target->afDestroy();  // outside the lock: an object may free others it holds
    return TRUE;
}

int CafObjectFactory::afLiveObjectCount() {
    std::lock_guard<std::mutex> hold(g_lock);
    return (int)g_live.size();
}
