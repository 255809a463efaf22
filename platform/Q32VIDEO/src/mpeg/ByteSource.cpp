/*
 * Joins several files into one range of offsets. open() gives each file the sum of the sizes
 * before it as its start, and fileAt() searches these starts to turn an offset back into a file.
 * read() serves small requests from one 256 KB window, refilled at the offset that missed, and
 * hands large ones to readDirect(), which crosses file borders. Reading moves the window, so two
 * threads must not read through one object at the same time.
 */
#include "ByteSource.h"

#include <string.h>

#include <algorithm>

namespace q32video {

namespace {
const size_t kWindow = 256 * 1024;
}

ByteSource::~ByteSource() { close(); }

bool ByteSource::open(const std::vector<std::string>& paths) {
    close();
    for (const std::string& p : paths) {
        HANDLE h = CreateFileA(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            close();
            return false;
        }
        LARGE_INTEGER size;
        if (!GetFileSizeEx(h, &size)) {
            CloseHandle(h);
            close();
            return false;
        }
        m_files.push_back({p, h, m_size, (unsigned long long)size.QuadPart});
        m_size += (unsigned long long)size.QuadPart;
    }
    return !m_files.empty();
}

void ByteSource::close() {
    for (File& f : m_files) CloseHandle(f.handle);
    m_files.clear();
    m_size = 0;
    // Without this a later open() could answer reads with bytes of the files just closed.
    m_windowBytes = 0;
}

// The file before the first one that starts beyond the offset holds the byte. With starts 0, 100
// and 100 (the second file empty), offset 100 gives the third file, so an empty file in between is
// passed over.
size_t ByteSource::fileAt(unsigned long long offset) const {
    const auto after = std::upper_bound(m_files.begin(), m_files.end(), offset,
                                        [](unsigned long long o, const File& f) { return o < f.start; });
    return after == m_files.begin() ? 0 : (size_t)(after - m_files.begin()) - 1;
}

bool ByteSource::readDirect(unsigned long long offset, BYTE* out, size_t bytes, size_t* got) {
    *got = 0;
    while (bytes > 0 && offset < m_size) {
        const File& f = m_files[fileAt(offset)];
        const unsigned long long inFile = offset - f.start;
        if (inFile >= f.size) break;  // an empty last file
        const unsigned long long left = f.size - inFile;
        const DWORD want = (DWORD)(bytes < left ? bytes : left);
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)inFile;
        DWORD n = 0;
        if (!SetFilePointerEx(f.handle, at, nullptr, FILE_BEGIN) || !ReadFile(f.handle, out, want, &n, nullptr))
            return false;
        if (n == 0) break;
        out += n;
        bytes -= n;
        offset += n;
        *got += n;
    }
    return true;
}

bool ByteSource::read(unsigned long long offset, void* out, size_t bytes, size_t* got) {
    *got = 0;
    BYTE* to = (BYTE*)out;
    // Large reads go straight to the caller's buffer.
    if (bytes >= kWindow / 2) return readDirect(offset, to, bytes, got);
    while (bytes > 0) {
        if (offset >= m_windowStart && offset < m_windowStart + m_windowBytes) {
            const size_t at = (size_t)(offset - m_windowStart);
            const size_t n = m_windowBytes - at < bytes ? m_windowBytes - at : bytes;
            memcpy(to, m_window.data() + at, n);
            to += n;
            bytes -= n;
            offset += n;
            *got += n;
            continue;
        }
        if (offset >= m_size) break;
        m_window.resize(kWindow);
        m_windowStart = offset;
        if (!readDirect(offset, m_window.data(), kWindow, &m_windowBytes)) {
            // The start has already moved, so a window left with its old length would pass off
            // wrong bytes as data from there.
            m_windowBytes = 0;
            return false;
        }
        if (m_windowBytes == 0) break;
    }
    return true;
}

bool ByteSource::readExact(unsigned long long offset, void* out, size_t bytes) {
    size_t got = 0;
    return read(offset, out, bytes, &got) && got == bytes;
}

}  // namespace q32video
