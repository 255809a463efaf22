#include "FileDeleter.h"

#include "RecorderClient.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE FileDeleter::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineRecorderClient>(this, riid, IID_IEngineRecorderClient, ppv);
}

HRESULT STDMETHODCALLTYPE FileDeleter::RemoveFile(const char* path) { return removeFileFor(m_world.get(), path); }

}  // namespace txengine
