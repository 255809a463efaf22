#pragma once
// The device-client class: binds a device's command interface to a new
// recorder client.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include <memory>

#include "World.h"

namespace txengine {

class DeviceClient : public ObjectBase, public IEngineDeviceClient {
public:
    explicit DeviceClient(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Bind(IUnknown* deviceControl, IUnknown** bound) override;

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
