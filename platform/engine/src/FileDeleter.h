#pragma once
// The file deleter (the burn libraries' clean-up object and image reader):
// answers the recorder-client interface id, of which it offers the file
// removal and the image entry count; every recorder slot reports that no
// recorder is bound.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include <memory>

#include "World.h"

namespace txengine {

class FileDeleter : public ObjectBase, public IEngineRecorderClient {
public:
    explicit FileDeleter(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE RemoveFile(const char* path) override;
    HRESULT STDMETHODCALLTYPE GetImageEntryCount(const char* path, int* count) override;
    const char* STDMETHODCALLTYPE GetDescription() override { return ""; }
    HRESULT STDMETHODCALLTYPE Open(int, int) override { return ENGINE_E_NOT_BOUND; }
    HRESULT STDMETHODCALLTYPE GetMaxSpeeds(DWORD*, DWORD*, DWORD*, DWORD*) override { return ENGINE_E_NOT_BOUND; }
    HRESULT STDMETHODCALLTYPE SetTestWrite(int) override { return ENGINE_E_NOT_BOUND; }
    HRESULT STDMETHODCALLTYPE SetRecorderOption(int) override { return ENGINE_E_NOT_BOUND; }
    HRESULT STDMETHODCALLTYPE SetWriteSpeed(int) override { return ENGINE_E_NOT_BOUND; }

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
