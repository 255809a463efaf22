#pragma once
// The table of classes the engine serves: class id, name and how an
// instance is made.  Registration and the class factory both go by it.

#include <windows.h>

#include <memory>

namespace txengine {

class World;

struct EngineClass {
    const CLSID* clsid;
    const char* name;
    // Makes an object in world and asks it for riid.
    HRESULT (*create)(const std::shared_ptr<World>& world, REFIID riid, void** ppv);
};

const EngineClass* engineClasses(int* count);
const EngineClass* findEngineClass(REFCLSID clsid);

}  // namespace txengine
