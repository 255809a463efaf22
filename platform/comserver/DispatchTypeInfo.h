#pragma once
// The type information behind one object's dual interface, loaded from the
// module's type library on first use and kept until the object goes.

#include <windows.h>
#include <oaidl.h>

namespace comserver {

class DispatchTypeInfo {
public:
    explicit DispatchTypeInfo(REFIID iid) : m_iid(iid) {}
    ~DispatchTypeInfo();
    DispatchTypeInfo(const DispatchTypeInfo&) = delete;
    DispatchTypeInfo& operator=(const DispatchTypeInfo&) = delete;

    // The IDispatch methods that need the type information.
    HRESULT get(UINT index, ITypeInfo** info);
    HRESULT idsOfNames(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids);
    HRESULT invoke(void* object, DISPID id, REFIID iid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError);

private:
    HRESULT load();

    IID m_iid;
    ITypeInfo* m_info = nullptr;
};

}  // namespace comserver
