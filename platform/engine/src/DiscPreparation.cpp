/*
 * Estimates how many blocks a layout takes as a whole disc in one of three UDF formats.
 * EstimateBlocks clears its outputs, checks the format code and folder, then has the folder's
 * document measure itself. The disc status is asked last and is optional: if it fails, the call
 * still succeeds with second left at 0.
 */
#include "DiscPreparation.h"

#include "LayoutFolder.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE DiscPreparation::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDiscPreparation>(this, riid, IID_IEngineDiscPreparation, ppv);
}

HRESULT STDMETHODCALLTYPE DiscPreparation::EstimateBlocks(IUnknown* discStatus, int formatCode, DWORD,
                                                          IUnknown* rootFolder, DWORD* blocks, DWORD* second) {
    if (blocks) *blocks = 0;
    if (second) *second = 0;
    if (!blocks) return E_POINTER;
    static const DWORD kCodes[] = {ENGINE_FS_UDF150, ENGINE_FS_UDF200, ENGINE_FS_UDF201};
    // Keeps the table index in range: code 2 reads kCodes[0], code 4 reads kCodes[2].
    if (formatCode < 2 || formatCode > 4) return E_INVALIDARG;
    LayoutFolder* folder = LayoutFolder::from(rootFolder);
    if (!folder || !folder->node()) return E_INVALIDARG;
    const std::shared_ptr<LayoutDocument>& doc = folder->document();
    uint64_t n = 0;
    // Measured as a whole disc of that format; the layout's own option
    // flags stay as they are.
    HRESULT hr = doc->sessionBlocks(0, kCodes[formatCode - 2], &n);
    // The result leaves as a DWORD, so a larger count must fail here instead of being cut.
    if (SUCCEEDED(hr) && n > 0xFFFFFFFFull) hr = ENGINE_E_DISC_FULL;
    if (FAILED(hr)) return hr;
    *blocks = (DWORD)n;
    IEngineDiscStatus* status = nullptr;
    if (second && discStatus &&
        SUCCEEDED(discStatus->QueryInterface(IID_IEngineDiscStatus, (void**)&status))) {
        DWORD flags = 0, free = 0, capacity = 0, recorded = 0;
        if (SUCCEEDED(status->GetDiscStatus(&flags, &free, &capacity, &recorded))) *second = free;
        status->Release();
    }
    return S_OK;
}

}  // namespace txengine
