#pragma once
// Video-recording discs: a recorder is selected by its index in the
// recorder list, and its disc answers as a video-recording disc when the
// world says it holds recorded titles.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include "Drive.h"

namespace txengine {

class VRControl : public ObjectBase, public IEngineVRControl, public IEngineVRDisc {
public:
    explicit VRControl(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    // IEngineVRControl
    HRESULT STDMETHODCALLTYPE SelectDevice(int index) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE GetValue(int* value) override;
    HRESULT STDMETHODCALLTYPE GetState(int* state) override;
    // IEngineVRDisc
    HRESULT STDMETHODCALLTYPE GetFormat(int* format, int* reserved, int* mode) override;
    HRESULT STDMETHODCALLTYPE GetBlocks(DWORD* count, DWORD* blockSize) override;
    HRESULT STDMETHODCALLTYPE GetRecordedBytes(ULONGLONG* bytes) override;

    static bool isVR(const RecorderState& r) { return r.hasDisc() && (r.content == "vr" || r.vrTitles > 0); }

private:
    // The selected recorder's disc; fails without a selection or a VR disc.
    HRESULT vrDisc(RecorderState* r, const char* op);
    std::shared_ptr<World> m_world;
    volatile LONG m_letter = 0;
};

}  // namespace txengine
