#include "ClassFactory.h"

namespace comserver {

HRESULT getClassObject(const ClassEntry* classes, size_t count, REFCLSID clsid, REFIID iid,
                       void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (IsEqualCLSID(*classes[i].clsid, clsid)) return classes[i].getClassObject(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace comserver
