#pragma once
// The engine status object of the burn libraries: digests notification
// records, words and shows the engine's results, and takes the disc the
// pre-burn checks accept.

#include <engine/BurnEngineInterfaces.h>

#include <memory>

#include "ComBase.h"
#include "World.h"
#include "hostapi/RecordFilter.h"

namespace txengine {

class BurnEngine : public ObjectBase, public IBurnEngineStatus {
public:
    explicit BurnEngine(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    BOOL STDMETHODCALLTYPE NotifyFilter(_cbnotify_tag* record) override;
    HRESULT STDMETHODCALLTYPE ShowErrorCode(HWND owner, long code, const char* text) override;
    HRESULT STDMETHODCALLTYPE GetRCString(DWORD code, char* buffer) override;
    HRESULT STDMETHODCALLTYPE ResetLastDispTime() override;
    HRESULT STDMETHODCALLTYPE AcceptDisc(int reserved) override;

private:
    std::shared_ptr<World> m_world;
    RecordFilter m_filter;
};

// The text of the engine's error box for code, with the caller's text below.
std::string errorBoxText(long code, const char* text);

}  // namespace txengine
