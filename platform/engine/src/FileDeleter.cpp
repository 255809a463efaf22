#include "FileDeleter.h"

#include "RecorderClient.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE FileDeleter::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<IEngineRecorderClient>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineRecorderClient>(riid, IID_IEngineRecorderClient, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE FileDeleter::RemoveFile(const char* path) { return removeFileFor(m_world.get(), path); }

}  // namespace txengine
