/*
 * Loads the type library embedded in a module and registers it, unregisters it or hands out one of
 * its type descriptions. Each function loads the library afresh from the module's path and
 * releases it before returning, so no state is kept between calls.
 */
#include "TypeLibrary.h"

#include <oleauto.h>

#include <vector>

namespace comserver {

namespace {

// With length -1 the count n includes the terminating zero, so the buffer holds a complete string.
// A failed conversion gives an empty string.
std::wstring widen(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::vector<wchar_t> buffer(n);
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, buffer.data(), n);
    return std::wstring(buffer.data());
}

// Loads without registering: registration is the caller's decision.
HRESULT load(const std::wstring& path, ITypeLib** lib) {
    return LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib);
}

}  // namespace

HRESULT registerTypeLib(const std::string& modulePath) {
    std::wstring path = widen(modulePath);
    ITypeLib* lib = nullptr;
    HRESULT hr = load(path, &lib);
    if (FAILED(hr)) return hr;
    hr = RegisterTypeLib(lib, const_cast<LPOLESTR>(path.c_str()), nullptr);
    lib->Release();
    return hr;
}

HRESULT unregisterTypeLib(const std::string& modulePath) {
    ITypeLib* lib = nullptr;
    HRESULT hr = load(widen(modulePath), &lib);
    if (FAILED(hr)) return hr;
    TLIBATTR* attr = nullptr;
    hr = lib->GetLibAttr(&attr);
    if (SUCCEEDED(hr)) {
        // A library that is not registered is already where unregistering
        // leads.
        BSTR registered = nullptr;
        // When the query fails, hr keeps the success of GetLibAttr, so a second unregistration
        // returns S_OK.
        if (SUCCEEDED(QueryPathOfRegTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum,
                                            attr->lcid, &registered))) {
            SysFreeString(registered);
            hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum,
                                   attr->lcid, attr->syskind);
        }
        // The attributes belong to the library and have to be given back before it is released.
        lib->ReleaseTLibAttr(attr);
    }
    lib->Release();
    return hr;
}

HRESULT loadTypeInfo(const std::string& modulePath, REFGUID id, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    ITypeLib* lib = nullptr;
    HRESULT hr = load(widen(modulePath), &lib);
    if (FAILED(hr)) return hr;
    hr = lib->GetTypeInfoOfGuid(id, info);
    // Drops only this function's reference; the caller owns the one in info.
    lib->Release();
    return hr;
}

}  // namespace comserver
