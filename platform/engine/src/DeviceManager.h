#pragma once
// The recorder list: the world's recorders present when the manager was
// made, in the world's order.

#include <engine/EngineInterfaces.h>

#include <memory>
#include <string>
#include <vector>

#include "ComBase.h"
#include "World.h"

namespace txengine {

class DeviceManager : public ObjectBase, public IEngineDeviceManager {
public:
    explicit DeviceManager(std::shared_ptr<World> world);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetDeviceCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetDeviceName(int index, char** name) override;
    HRESULT STDMETHODCALLTYPE GetDeviceAddress(int index, int* a1, int* a2, int* a3) override;
    HRESULT STDMETHODCALLTYPE GetDevice(int index, IUnknown** device) override;
    HRESULT STDMETHODCALLTYPE ShowAboutBox(HWND parent) override;

private:
    struct Entry {
        char letter;
        std::string name;
        int address[3];
    };
    // The entry when index is valid and its recorder is still attached.
    HRESULT entry(int index, const Entry** out, const char* op);
    std::shared_ptr<World> m_world;
    std::vector<Entry> m_entries;
};

}  // namespace txengine
