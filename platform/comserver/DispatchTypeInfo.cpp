/*
 * Answers the type-information half of IDispatch by delegating to an ITypeInfo. Each request
 * passes through load, which fetches the pointer once and caches it until the destructor releases
 * it.
 */
#include "DispatchTypeInfo.h"

#include "ServerModule.h"
#include "TypeLibrary.h"

namespace comserver {

DispatchTypeInfo::~DispatchTypeInfo() {
    if (m_info) m_info->Release();
}

HRESULT DispatchTypeInfo::load() {
    if (m_info) return S_OK;
    return loadTypeInfo(serverModule().path(), m_iid, &m_info);
}

HRESULT DispatchTypeInfo::get(UINT index, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // There is a single type info, so only index 0 is valid.
    if (index != 0) return DISP_E_BADINDEX;
    HRESULT hr = load();
    if (FAILED(hr)) return hr;
    // The caller gets a reference of its own, separate from the cached one.
    m_info->AddRef();
    *info = m_info;
    return S_OK;
}

HRESULT DispatchTypeInfo::idsOfNames(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    HRESULT hr = load();
    if (FAILED(hr)) return hr;
    return m_info->GetIDsOfNames(names, count, ids);
}

HRESULT DispatchTypeInfo::invoke(void* object, DISPID id, REFIID iid, WORD flags,
                                 DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                 UINT* argError) {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    HRESULT hr = load();
    if (FAILED(hr)) return hr;
    // object must be the interface that the type info describes, since the call goes through its
    // vtable.
    return m_info->Invoke(object, id, flags, params, result, exception, argError);
}

}  // namespace comserver
