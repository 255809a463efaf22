#pragma once
// Another interface of an engine object, with a reference for the caller;
// nullptr when the object has none (or is nullptr itself).

#include <objbase.h>

template <class I>
I* gfnQueryEngine(IUnknown* object, REFIID iid) {
    void* out = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(iid, &out))) return static_cast<I*>(out);
    return nullptr;
}
