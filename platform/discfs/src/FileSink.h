#pragma once
// A BlockSink over a Win32 file handle, with a large write buffer.

#include <discfs/ImageWriter.h>

#include <functional>
#include <string>
#include <vector>

namespace discfs {

class FileSink : public BlockSink {
public:
    explicit FileSink(HANDLE file) : m_file(file) { m_buffer.reserve(kBufferSize); }
    HRESULT write(const void* data, size_t len) override;
    HRESULT flush();

private:
    static const size_t kBufferSize = 4 << 20;
    HANDLE m_file;
    std::vector<uint8_t> m_buffer;
};

// Writes a file through a FileSink under a temporary name beside it and
// renames it to its name only when everything succeeded; on failure the
// temporary file is deleted, so no half-written file ever carries the name.
HRESULT WriteFileAtomically(const std::wstring& path, const std::function<HRESULT(FileSink& sink)>& write);

}  // namespace discfs
