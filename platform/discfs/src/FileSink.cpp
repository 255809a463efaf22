// Buffered writing of image blocks to a file.
#include "FileSink.h"

namespace discfs {

FileSink::FileSink(HANDLE file) : m_file(file)
{
    m_buffer.reserve(kBufferSize);
    m_writing.reserve(kBufferSize);
    m_thread = std::thread([this] { work(); });
}

FileSink::~FileSink()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void FileSink::work()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_busy || m_stop; });
        if (!m_busy) return;
        hold.unlock();
        HRESULT hr = S_OK;
        size_t done = 0;
        while (done < m_writing.size()) {
            DWORD written = 0;
            if (!WriteFile(m_file, m_writing.data() + done, DWORD(m_writing.size() - done), &written, NULL) ||
                !written) {
                DWORD err = GetLastError();
                hr = err ? HRESULT_FROM_WIN32(err) : E_FAIL;
                break;
            }
            done += written;
        }
        m_writing.clear();
        hold.lock();
        if (FAILED(hr) && SUCCEEDED(m_error)) m_error = hr;
        m_busy = false;
        m_changed.notify_all();
    }
}

HRESULT FileSink::waitIdle()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return !m_busy; });
    return m_error;
}

HRESULT FileSink::handOff()
{
    HRESULT hr = waitIdle();
    if (FAILED(hr)) return hr;
    m_writing.swap(m_buffer);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_busy = true;
    }
    m_changed.notify_all();
    return S_OK;
}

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
            HRESULT hr = handOff();
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

HRESULT FileSink::flush()
{
    HRESULT hr = m_buffer.empty() ? S_OK : handOff();
    return SUCCEEDED(hr) ? waitIdle() : hr;
}

HRESULT WriteFileAtomically(const std::wstring& path, const std::function<HRESULT(FileSink& sink)>& write)
{
    if (path.empty()) return E_INVALIDARG;
    wchar_t suffix[40];
    wsprintfW(suffix, L".%lx%lx.part", GetCurrentProcessId(), GetTickCount());
    std::wstring temp = path + suffix;
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT hr;
    {
        FileSink sink(h);
        hr = write(sink);
        if (SUCCEEDED(hr)) hr = sink.flush();
    }
    CloseHandle(h);
    if (SUCCEEDED(hr) && !MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        hr = HRESULT_FROM_WIN32(GetLastError());
    if (FAILED(hr)) DeleteFileW(temp.c_str());
    return hr;
}

}  // namespace discfs
