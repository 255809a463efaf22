// Buffered writing of image blocks to a file.
#include "FileSink.h"

#include <cstring>

namespace discfs {

FileSink::FileSink(HANDLE file) : m_file(file), m_buffer(kBufferSize), m_writing(kBufferSize)
{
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

namespace {

const size_t kHoleUnit = 64 * 1024;  // zero runs shorter than this are written

bool AllZero(const uint8_t* p, size_t n)
{
    // Word-wise over whole units, which start at multiples of the unit in a
    // heap buffer and so are aligned.
    typedef uint64_t __attribute__((__may_alias__)) Word;
    const Word* w = reinterpret_cast<const Word*>(p);
    for (size_t i = 0; i < n / sizeof(Word); ++i)
        if (w[i]) return false;
    return true;
}

HRESULT LastError()
{
    DWORD err = GetLastError();
    return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

}  // namespace

// Writes the bytes at the file pointer.  Whole units of zero bytes are
// passed over instead, so the file system may leave them unallocated; reading
// them gives zeros all the same, and flush() sets the end of the file.
HRESULT FileSink::writeOut(const uint8_t* p, size_t len)
{
    while (len) {
        size_t n = len < kHoleUnit ? len : kHoleUnit;
        if (n == kHoleUnit && AllZero(p, n)) {
            LARGE_INTEGER by;
            by.QuadPart = int64_t(n);
            if (!SetFilePointerEx(m_file, by, NULL, FILE_CURRENT)) return LastError();
            m_skipped = true;
        } else {
            // Gather the bytes up to the next unit of zeros into one write.
            while (n < len) {
                size_t more = len - n < kHoleUnit ? len - n : kHoleUnit;
                if (more == kHoleUnit && AllZero(p + n, more)) break;
                n += more;
            }
            size_t done = 0;
            while (done < n) {
                DWORD written = 0;
                if (!WriteFile(m_file, p + done, DWORD(n - done), &written, NULL) || !written) return LastError();
                done += written;
            }
            m_skipped = false;
        }
        p += n;
        len -= n;
    }
    return S_OK;
}

void FileSink::work()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_changed.wait(hold, [this] { return m_busy || m_stop; });
        if (!m_busy) return;
        hold.unlock();
        HRESULT hr = writeOut(m_writing.data(), m_writeLen);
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
    m_writeLen = m_fill;
    m_fill = 0;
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
        size_t room = kBufferSize - m_fill;
        size_t n = len < room ? len : room;
        memcpy(m_buffer.data() + m_fill, p, n);
        p += n;
        len -= n;
        HRESULT hr = commit(n);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT FileSink::reserve(size_t want, uint8_t** room, size_t* got)
{
    if (m_fill == kBufferSize) {
        HRESULT hr = handOff();
        if (FAILED(hr)) return hr;
    }
    size_t free = kBufferSize - m_fill;
    *room = m_buffer.data() + m_fill;
    *got = want < free ? want : free;
    return S_OK;
}

HRESULT FileSink::commit(size_t len)
{
    m_fill += len;
    return m_fill == kBufferSize ? handOff() : S_OK;
}

HRESULT FileSink::flush()
{
    HRESULT hr = m_fill ? handOff() : S_OK;
    if (SUCCEEDED(hr)) hr = waitIdle();
    if (SUCCEEDED(hr) && m_skipped) {
        // Zeros passed over at the end: the file must still reach this far.
        // Only ever lengthens it, as everything before was written or skipped.
        LARGE_INTEGER at, size;
        LARGE_INTEGER zero = {};
        if (!SetFilePointerEx(m_file, zero, &at, FILE_CURRENT) || !GetFileSizeEx(m_file, &size)) hr = LastError();
        else if (at.QuadPart > size.QuadPart && !SetEndOfFile(m_file)) hr = LastError();
        if (SUCCEEDED(hr)) m_skipped = false;
    }
    return hr;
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
