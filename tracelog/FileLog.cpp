#include "FileLog.h"

namespace tracelog {

FileLog::~FileLog() { Close(); }

HRESULT FileLog::open(const char* path, BOOL append, BOOL numbering, BOOL stamping, BOOL banner) {
    Close();
    if (!path) return E_FAIL;
    // Binary mode: records end in the "\r\n" written here, which text mode
    // would turn into "\r\r\n".
    m_file = std::fopen(path, append ? "a+b" : "w+b");
    if (!m_file) return E_FAIL;
    start(numbering, stamping);
    if (banner) writeBanner();
    return S_OK;
}

STDMETHODIMP FileLog::Close() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    return S_OK;
}

STDMETHODIMP FileLog::WriteRaw(const char* text, BOOL lineEnd) {
    if (!m_file || !text) return E_FAIL;
    std::fputs(text, m_file);
    if (lineEnd) std::fputs("\r\n", m_file);
    return S_OK;
}

void FileLog::echoFormatted(const char* text) { OutputDebugStringA(text); }

}  // namespace tracelog
