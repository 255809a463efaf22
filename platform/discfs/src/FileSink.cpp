// Buffered writing of image blocks to a file.
#include "FileSink.h"

#include <cstring>

namespace discfs {

// Queues image bytes on the caller's thread and writes them to the file handle on a second one.
// Bytes come in through write() or reserve() and commit(), which fill a ring slot, or through
// lend(), which keeps just a pointer and an owner; either way handOff() or handOffLent() publishes
// a block by raising m_handed, and work() answers by raising m_written. Switching between the two
// ways first hands over what the other has pending, so the bytes reach the file in call order. A
// write error stays in m_error, which later calls and flush() return.
FileSink::FileSink(HANDLE file) : m_file(file), m_ring(kSlots * kSlotSize)
{
    m_thread = std::thread([this] { work(); });
}

FileSink::~FileSink()
{
    // The flag is set before the bell so that the woken thread finds it; the ring must not go away
    // before join() returns.
    m_stop = true;
    m_workBell.ring();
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
    // WriteFile may succeed with zero bytes written and leave no error code; HRESULT_FROM_WIN32(0)
    // would be S_OK, so E_FAIL takes its place.
    DWORD err = GetLastError();
    return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
}

}  // namespace

// Writes the bytes at the file pointer.  Whole units of zero bytes are
// passed over instead, so the file system may leave them unallocated; reading
// them gives zeros all the same, and flush() sets the end of the file.
HRESULT FileSink::writeOut(const uint8_t* p, size_t len)
{
    // For a 128 KiB block whose second half is zero, the first pass writes 64 KiB and the second
    // moves the file pointer on by 64 KiB. A tail shorter than a unit is written even when it is
    // zero.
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
    for (uint32_t n = 0;; ++n) {
        m_workBell.wait([&] { return m_handed.load() != n || m_stop.load(); });
        if (m_stop) return;
        // After an error, blocks are still taken and released, just not written; otherwise the
        // caller would wait for room forever.
        if (SUCCEEDED(m_error.load())) {
            HRESULT hr = writeOut(m_data[n % kSlots], m_length[n % kSlots]);
            if (FAILED(hr)) m_error = hr;
        }
        // The owner must go before m_written rises, because from then on the caller may fill this
        // slot's entries again.
        m_owner[n % kSlots].reset();
        m_written = n + 1;
        m_roomBell.ring();
    }
}

HRESULT FileSink::room()
{
    uint32_t n = m_handed.load();
    // The unsigned difference holds across the wrap: with m_handed at 2 and m_written at
    // 0xFFFFFFF8, ten blocks are outstanding.
    m_roomBell.wait([&] { return n - m_written.load() < kSlots; });
    return m_error;
}

HRESULT FileSink::handOff()
{
    // No wait is needed here: reserve() called room() when it began this block, and m_handed has
    // not moved since.
    uint32_t n = m_handed.load();
    m_data[n % kSlots] = slot(n);
    m_length[n % kSlots] = m_fill;
    m_fill = 0;
    m_handed = n + 1;
    m_workBell.ring();
    return m_error;
}

HRESULT FileSink::handOffLent()
{
    // A lent run has claimed no slot so far, so its entries in the arrays may still belong to an
    // unwritten block.
    HRESULT hr = room();
    if (FAILED(hr)) return hr;
    uint32_t n = m_handed.load();
    m_data[n % kSlots] = m_lent;
    m_length[n % kSlots] = m_lentLength;
    m_owner[n % kSlots] = std::move(m_lentOwner);
    m_lentOwner.reset();
    m_lent = nullptr;
    m_lentLength = 0;
    m_handed = n + 1;
    m_workBell.ring();
    return m_error;
}

HRESULT FileSink::lend(const std::shared_ptr<const void>& owner, const uint8_t* data, size_t len)
{
    if (!len) return S_OK;
    HRESULT hr = S_OK;
    if (m_fill) hr = handOff();
    if (FAILED(hr)) return hr;
    if (m_lentLength && (owner != m_lentOwner || data != m_lent + m_lentLength || m_lentLength + len > kSlotSize)) {
        hr = handOffLent();
        if (FAILED(hr)) return hr;
    }
    if (!m_lentLength) {
        m_lentOwner = owner;
        m_lent = data;
    }
    m_lentLength += len;
    return m_lentLength >= kSlotSize ? handOffLent() : S_OK;
}

HRESULT FileSink::write(const void* data, size_t len)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (len) {
        uint8_t* to = nullptr;
        size_t n = 0;
        HRESULT hr = reserve(len, &to, &n);
        if (FAILED(hr)) return hr;
        memcpy(to, p, n);
        p += n;
        len -= n;
        hr = commit(n);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT FileSink::reserve(size_t want, uint8_t** room, size_t* got)
{
    if (m_lentLength) {
        HRESULT hr = handOffLent();
        if (FAILED(hr)) return hr;
    }
    if (m_fill == 0) {
        HRESULT hr = this->room();
        if (FAILED(hr)) return hr;
    }
    // The grant may be smaller than the request, which is why write() loops.
    size_t free = kSlotSize - m_fill;
    *room = slot(m_handed.load()) + m_fill;
    *got = want < free ? want : free;
    return S_OK;
}

HRESULT FileSink::commit(size_t len)
{
    m_fill += len;
    return m_fill == kSlotSize ? handOff() : S_OK;
}

HRESULT FileSink::flush()
{
    if (m_lentLength) handOffLent();
    if (m_fill) handOff();
    uint32_t n = m_handed.load();
    // Once m_written has caught up the thread no longer touches m_skipped or the file pointer, so
    // both can be used here.
    m_roomBell.wait([&] { return m_written.load() == n; });
    HRESULT hr = m_error;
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
        // The inner scope joins the writer thread before the handle is closed, and the handle,
        // opened without sharing, must be closed before the rename.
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
