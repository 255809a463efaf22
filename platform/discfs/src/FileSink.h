#pragma once
// A BlockSink over a Win32 file handle, with a large write buffer.

#include <discfs/ImageWriter.h>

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

}  // namespace discfs
