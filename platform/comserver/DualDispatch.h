#pragma once
// IDispatch of a dual interface Iface, served by the interface's type
// information in the module's own type library (ITypeInfo::Invoke calls the
// vtable slots).  The object deriving from it supplies IUnknown.

#include <windows.h>
#include <oaidl.h>

#include "DispatchTypeInfo.h"

namespace comserver {

template <class Iface>
class DualDispatch : public Iface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        return m_typeInfo.get(index, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                               DISPID* ids) override {
        return m_typeInfo.idsOfNames(iid, names, count, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
        return m_typeInfo.invoke(static_cast<Iface*>(this), id, iid, flags, params, result,
                                 exception, argError);
    }

protected:
    explicit DualDispatch(REFIID iid) : m_typeInfo(iid) {}

private:
    DispatchTypeInfo m_typeInfo;
};

}  // namespace comserver
