#pragma once
// Images held in memory for the tests: a sink that keeps (or only counts)
// what a writer emits and a block source over the kept bytes.

#include <discfs/Errors.h>
#include <discfs/ImageReader.h>
#include <discfs/ImageWriter.h>

#include <cstring>
#include <string>
#include <vector>

namespace discfs_test {

class MemorySink : public discfs::BlockSink {
public:
    // keepBytes: how much of the start to keep; failAfter: bytes accepted
    // before every write fails with E_FAIL.
    explicit MemorySink(uint64_t keepBytes = ~0ull, uint64_t failAfter = ~0ull) : m_keep(keepBytes), m_fail(failAfter) {}
    HRESULT write(const void* data, size_t len) override
    {
        if (m_count + len > m_fail) return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        const uint8_t* p = static_cast<const uint8_t*>(data);
        if (m_count < m_keep) {
            size_t n = size_t(len < m_keep - m_count ? len : m_keep - m_count);
            bytes.insert(bytes.end(), p, p + n);
        }
        m_count += len;
        return S_OK;
    }
    uint64_t count() const { return m_count; }
    std::vector<uint8_t> bytes;

private:
    uint64_t m_keep, m_fail, m_count = 0;
};

// Blocks of a disc made of pieces written at their start blocks.
class MemorySource : public discfs::BlockSource {
public:
    void put(uint32_t lba, const std::vector<uint8_t>& data)
    {
        size_t at = size_t(lba) * 2048;
        if (disc.size() < at + data.size()) disc.resize(at + data.size(), 0);
        memcpy(disc.data() + at, data.data(), data.size());
    }
    HRESULT read(uint32_t lba, uint32_t count, void* buffer) override
    {
        uint64_t at = uint64_t(lba) * 2048, len = uint64_t(count) * 2048;
        if (at + len > disc.size()) return discfs::kErrCorruptImage;
        memcpy(buffer, disc.data() + at, size_t(len));
        return S_OK;
    }
    // An image file tells its size; a disc of which a test keeps only the
    // start does not.
    uint64_t size() const override { return knowsSize ? disc.size() : ~0ull; }
    std::vector<uint8_t> disc;
    bool knowsSize = false;
};

inline std::string Pattern(size_t size, unsigned seed)
{
    std::string s(size, '\0');
    uint32_t x = seed * 2654435761u + 7;
    for (auto& c : s) { x = x * 1103515245u + 12345u; c = char(x >> 16); }
    return s;
}

}  // namespace discfs_test
