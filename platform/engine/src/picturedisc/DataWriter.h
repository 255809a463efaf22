#pragma once
// The PC-disc data writer: an ISO 9660 + Joliet image of the files the
// caller's hook adds, for a CD or a DVD.

#include <engine/PictureDiscInterfaces.h>

#include <memory>

#include "../ComBase.h"
#include "../World.h"

namespace txengine {

class DataWriter : public ObjectBase, public IPcDiscDataWriter {
public:
    explicit DataWriter(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Write(DWORD discKind, const char* volumeLabel, const char* imagePath,
                                    IExtraContentHook* hook, IPictureDiscCallBack* callback) override;

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
