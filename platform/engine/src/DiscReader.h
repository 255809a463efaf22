/*
 * Declares the COM object that copies the disc in a drive to an image file and lists the drive's
 * read speeds. Both calls take the device as an argument, so nothing about a drive is kept from
 * one call to the next.
 */
#pragma once
// Reads a recorder's disc into an image file and tells its read speeds.

#include <engine/EngineDiscReader.h>

#include "ComBase.h"
#include "Drive.h"

namespace txengine {

class DiscReader : public ObjectBase, public IEngineDiscReader {
public:
    explicit DiscReader(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT
    HRESULT STDMETHODCALLTYPE ReadDisc(IUnknown* device, const char* imagePath, IUnknown* progress, DWORD flags,
                                       int reserved) override;
    HRESULT STDMETHODCALLTYPE GetReadSpeeds(IUnknown* device, DWORD* speeds, int capacity, int* count,
                                            DWORD* perX) override;

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
