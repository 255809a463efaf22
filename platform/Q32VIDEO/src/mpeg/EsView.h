#pragma once
// One elementary stream of a file as a run of bytes of its own: the
// payloads of its packets, one after the other.

#include <windows.h>

#include <vector>

#include "ByteSource.h"

namespace q32video {

class EsView {
public:
    struct Chunk {
        unsigned long long fileOffset;
        unsigned long long esOffset;
        DWORD bytes;
    };

    void append(unsigned long long fileOffset, DWORD bytes);
    unsigned long long size() const { return m_size; }
    const std::vector<Chunk>& chunks() const { return m_chunks; }
    // The chunk holding the stream byte at `esOffset`.
    size_t chunkAt(unsigned long long esOffset) const;
    // Up to `bytes` stream bytes from `esOffset`; *got is short at the end.
    bool read(ByteSource& source, unsigned long long esOffset, BYTE* out, size_t bytes, size_t* got) const;

private:
    std::vector<Chunk> m_chunks;
    unsigned long long m_size = 0;
};

}  // namespace q32video
