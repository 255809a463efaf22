/*
 * Maps the bytes of one stream to their places in the source. append() takes payloads in stream
 * order, which keeps the chunks sorted and without gaps, as the binary search in chunkAt() needs;
 * read() walks on from the chunk found there.
 */
#include "EsView.h"

#include <algorithm>

namespace q32video {

void EsView::append(unsigned long long fileOffset, DWORD bytes) {
    if (!bytes) return;
    if (!m_chunks.empty()) {
        Chunk& last = m_chunks.back();
        // Two touching pieces of 0x20000000 bytes stay apart, as their sum is not below the limit.
        if (last.fileOffset + last.bytes == fileOffset && last.bytes + bytes < 0x40000000u) {  // one run
            last.bytes += bytes;
            m_size += bytes;
            return;
        }
    }
    m_chunks.push_back({fileOffset, m_size, bytes});
    m_size += bytes;
}

size_t EsView::chunkAt(unsigned long long esOffset) const {
    const auto after = std::upper_bound(m_chunks.begin(), m_chunks.end(), esOffset,
                                        [](unsigned long long o, const Chunk& c) { return o < c.esOffset; });
    return after == m_chunks.begin() ? 0 : (size_t)(after - m_chunks.begin()) - 1;
}

bool EsView::read(ByteSource& source, unsigned long long esOffset, BYTE* out, size_t bytes, size_t* got) const {
    *got = 0;
    if (m_chunks.empty() || esOffset >= m_size) return true;
    for (size_t c = chunkAt(esOffset); c < m_chunks.size() && bytes > 0; ++c) {
        const Chunk& k = m_chunks[c];
        const unsigned long long inChunk = esOffset - k.esOffset;
        const size_t n = (size_t)(k.bytes - inChunk < bytes ? k.bytes - inChunk : bytes);
        size_t read = 0;
        if (!source.read(k.fileOffset + inChunk, out, n, &read)) return false;
        *got += read;
        // Going on after a short read would put the next chunk's bytes at the wrong place in the
        // output.
        if (read != n) return true;
        out += n;
        bytes -= n;
        esOffset += n;
    }
    return true;
}

}  // namespace q32video
