/*
 * Removes files and counts image entries by passing the path and the object's world to shared
 * helpers, whose results go back to the caller unchanged.
 */
#include "FileDeleter.h"

#include "RecorderClient.h"
#include "hostapi/ImageEntries.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE FileDeleter::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineRecorderClient>(this, riid, IID_IEngineRecorderClient, ppv);
}

// The helper only borrows the world; m_world keeps it alive during the call.
HRESULT STDMETHODCALLTYPE FileDeleter::RemoveFile(const char* path) { return removeFileFor(m_world.get(), path); }

HRESULT STDMETHODCALLTYPE FileDeleter::GetImageEntryCount(const char* path, int* count) {
    return countImageEntries(m_world.get(), path, count);
}

}  // namespace txengine
