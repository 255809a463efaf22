/*
 * Wraps the engine object that removes a file: Create stores the path and obtains the object,
 * Delete uses both.
 */
#include "EngineFileDeleter.h"

#include <engine/EngineInterfaces.h>

CEngineFileDeleter::CEngineFileDeleter() : m_pDeleter(nullptr) { m_szPath[0] = 0; }

CEngineFileDeleter::~CEngineFileDeleter() {
    if (m_pDeleter) m_pDeleter->Release();
}

HRESULT CEngineFileDeleter::Create(const char* path) {
    if (!path) return E_INVALIDARG;
    lstrcpynA(m_szPath, path, sizeof m_szPath);
    // A repeated Create only replaces the path and keeps the engine object it already has.
    if (m_pDeleter) return S_OK;
    return CoCreateInstance(CLSID_EngineFileDeleter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER |
                            CLSCTX_LOCAL_SERVER, IID_IEngineRecorderClient, (void**)&m_pDeleter);
}

HRESULT CEngineFileDeleter::Delete() { return m_pDeleter ? m_pDeleter->RemoveFile(m_szPath) : E_FAIL; }
