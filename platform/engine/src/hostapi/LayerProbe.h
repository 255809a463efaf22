#pragma once
// The dual-layer probe: made in process by the burn pages, initialised with
// the host's options and two of its modules, it hands out a device manager
// on which one recorder is chosen by its address numbers and asked whether
// it writes double-layer discs and what layers its disc has.

#include <engine/BurnEngineInterfaces.h>

#include <memory>

#include "ComBase.h"
#include "World.h"
#include "hostapi/DiscCapacity.h"

namespace txengine {

class LayerProbe : public ObjectBase, public IEngineLayerProbe {
public:
    explicit LayerProbe(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Initialize(int option1, int option2, int option3, int option4, int option5,
                                         HMODULE module1, HMODULE module2) override;
    HRESULT STDMETHODCALLTYPE GetDeviceManager(IUnknown** manager) override;

private:
    std::shared_ptr<World> m_world;
    volatile LONG m_initialised = 0;
    int m_options[5] = {};
    HMODULE m_modules[2] = {};
};

class LayerDevices : public ObjectBase, public IEngineLayerDevices, public DiscCapacityFace {
public:
    explicit LayerDevices(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE SelectDevice(int address1, int address2) override;
    BOOL STDMETHODCALLTYPE IsDoubleLayerWriter() override;

protected:
    const std::shared_ptr<World>& faceWorld() const override { return m_world; }
    char faceLetter() const override { return (char)m_letter; }

private:
    std::shared_ptr<World> m_world;
    volatile LONG m_letter = 0;
};

}  // namespace txengine
