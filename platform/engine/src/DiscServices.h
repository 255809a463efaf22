/*
 * Declares four COM objects that work on the disc in a drive. The used-block and analysis queries
 * take their device with each call, and the scan takes a drive letter. The formatter alone keeps a
 * binding between calls, made by SetDevice and used by Format and Finish. analysisOf is static so
 * that the scan can judge a disc without an analysis object.
 */
#pragma once
// The engine's disc services created by class id: disc content (used
// blocks), disc analysis (file systems found), the DVD formatter and the
// disc scan.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include "Drive.h"

namespace txengine {

class DiscContent : public ObjectBase, public IEngineDiscContent {
public:
    explicit DiscContent(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT
    HRESULT STDMETHODCALLTYPE GetUsedBlocks(IUnknown* device, DWORD* used) override;

private:
    std::shared_ptr<World> m_world;
};

class DiscAnalysis : public ObjectBase, public IEngineDiscAnalysis {
public:
    explicit DiscAnalysis(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT
    HRESULT STDMETHODCALLTYPE Analyse(IUnknown* source, DWORD* flags) override;

    // ENGINE_ANALYSIS_* word of a recorder's disc.
    static DWORD analysisOf(const RecorderState& r);

private:
    std::shared_ptr<World> m_world;
};

// m_device holds a reference and m_drive points into what that reference keeps alive, so the two
// must change together. Both are null until SetDevice succeeds, and until then Format and Finish
// return ENGINE_E_NOT_BOUND.
class DvdFormatter : public ObjectBase, public IEngineDvdFormatter, public IEngineFormatterDevice {
public:
    explicit DvdFormatter(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    ~DvdFormatter() override;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT
    HRESULT STDMETHODCALLTYPE Format(DWORD kindAndOptions, IUnknown* progress) override;
    HRESULT STDMETHODCALLTYPE Finish(int reserved, IUnknown* progress) override;
    HRESULT STDMETHODCALLTYPE SetDevice(IUnknown* device) override;

private:
    std::shared_ptr<World> m_world;
    IUnknown* m_device = nullptr;  // held while bound
    Drive* m_drive = nullptr;      // belongs to m_device
};

class DiscScan : public ObjectBase, public IEngineDiscScan {
public:
    explicit DiscScan(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT
    HRESULT STDMETHODCALLTYPE Scan(HWND parent, int letter, int flags) override;

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
