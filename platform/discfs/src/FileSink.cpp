// Buffered writing of image blocks to a file.
#include "FileSink.h"

namespace discfs {

HRESULT FileSink::write(const void* data, size_t len)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (len) {
        size_t room = kBufferSize - m_buffer.size();
        size_t n = len < room ? len : room;
        m_buffer.insert(m_buffer.end(), p, p + n);
        p += n;
        len -= n;
        if (m_buffer.size() == kBufferSize) {
            HRESULT hr = flush();
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

HRESULT FileSink::flush()
{
    size_t done = 0;
    while (done < m_buffer.size()) {
        DWORD written = 0;
        if (!WriteFile(m_file, m_buffer.data() + done, DWORD(m_buffer.size() - done), &written, NULL) || !written) {
            DWORD err = GetLastError();
            return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
        }
        done += written;
    }
    m_buffer.clear();
    return S_OK;
}

HRESULT WriteFileAtomically(const std::wstring& path, const std::function<HRESULT(FileSink& sink)>& write)
{
    if (path.empty()) return E_INVALIDARG;
    wchar_t suffix[40];
    wsprintfW(suffix, L".%lx%lx.part", GetCurrentProcessId(), GetTickCount());
    std::wstring temp = path + suffix;
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    FileSink sink(h);
    HRESULT hr = write(sink);
    if (SUCCEEDED(hr)) hr = sink.flush();
    CloseHandle(h);
    if (SUCCEEDED(hr) && !MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        hr = HRESULT_FROM_WIN32(GetLastError());
    if (FAILED(hr)) DeleteFileW(temp.c_str());
    return hr;
}

}  // namespace discfs
