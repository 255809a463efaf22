/*
 * Keeps one run of 2048-byte sectors in one or more files, addressed by a single running number.
 * After open succeeds, write appends and starts another file when the current one is full, while
 * patch looks up the file holding a sector in m_partStart. The files stay open until close, so
 * earlier sectors remain patchable.
 */
#include "VobFiles.h"

namespace dvdvideo {

namespace {
HRESULT lastError() {
    DWORD e = GetLastError();
    // HRESULT_FROM_WIN32(0) would be S_OK, hence E_FAIL.
    return e ? HRESULT_FROM_WIN32(e) : E_FAIL;
}
}  // namespace

VobFiles::~VobFiles() {
    for (FILE* f : m_parts)
        if (f) fclose(f);
}

HRESULT VobFiles::open(const std::wstring& firstPath, const std::wstring& pattern, bool split) {
    m_first = firstPath;
    m_pattern = pattern;
    m_split = split;
    return nextPart();
}

HRESULT VobFiles::nextPart() {
    std::wstring path = m_first;
    if (!m_parts.empty()) {
        if (!m_split || m_parts.size() >= 9) return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        wchar_t name[16];
        swprintf(name, 16, L"%u.VOB", (unsigned)m_parts.size() + 1);
        path = m_pattern + name;
    }
    FILE* f = _wfopen(path.c_str(), L"w+b");
    if (!f) return lastError();
    setvbuf(f, nullptr, _IOFBF, 1 << 20);
    m_parts.push_back(f);
    // Ascending starts are what patch's backward search relies on.
    m_partStart.push_back(m_total);
    m_inPart = 0;
    return S_OK;
}

HRESULT VobFiles::write(const uint8_t* data, uint32_t count) {
    while (count) {
        if (m_inPart == kSectorsPerVob) {
            HRESULT hr = nextPart();
            if (FAILED(hr)) return hr;
        }
        // With 10 sectors to write and 4 left in this part, n is 4 and the next pass opens a part
        // for the other 6.
        uint32_t n = count < kSectorsPerVob - m_inPart ? count : kSectorsPerVob - m_inPart;
        if (fwrite(data, 2048, n, m_parts.back()) != n) return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
        data += (size_t)n * 2048;
        count -= n;
        m_inPart += n;
        m_total += n;
    }
    return S_OK;
}

HRESULT VobFiles::patch(uint32_t sector, uint32_t offset, const void* data, uint32_t len) {
    size_t i = m_parts.size();
    while (i > 0 && m_partStart[i - 1] > sector) --i;
    if (i == 0 || sector >= m_total) return E_INVALIDARG;
    FILE* f = m_parts[i - 1];
    long long at = (long long)(sector - m_partStart[i - 1]) * 2048 + offset;
    if (_fseeki64(f, at, SEEK_SET) || fwrite(data, 1, len, f) != len) return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    // write appends at the file position, so it must return to the end.
    if (_fseeki64(f, 0, SEEK_END)) return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    return S_OK;
}

HRESULT VobFiles::close() {
    HRESULT hr = S_OK;
    for (FILE*& f : m_parts) {
        if (f && fclose(f) != 0) hr = HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
        // Keeps the destructor from closing it again.
        f = nullptr;
    }
    return hr;
}

}  // namespace dvdvideo
