#pragma once
// What the re-quantiser and the picture re-coder write MPEG video slices
// with: a bit writer and the code of each value of the video code tables.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace shrinkengine {

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    // Up to 24 bits; whole 32-bit words go out at once.
    void put(uint32_t value, int bits)
    {
        m_acc = (m_acc << bits) | (value & ((1u << bits) - 1));
        m_bits += bits;
        m_count += (size_t)bits;
        if (m_bits >= 32) {
            m_bits -= 32;
            const uint32_t word = (uint32_t)(m_acc >> m_bits);
            const size_t at = m_out.size();
            m_out.resize(at + 4);
            m_out[at] = (uint8_t)(word >> 24);
            m_out[at + 1] = (uint8_t)(word >> 16);
            m_out[at + 2] = (uint8_t)(word >> 8);
            m_out[at + 3] = (uint8_t)word;
        }
    }
    // Bits [from, to) of data, as they are.
    void copy(const uint8_t* data, size_t from, size_t to)
    {
        while (from < to) {
            const int n = (int)std::min<size_t>(16, to - from);
            const uint8_t* p = data + (from >> 3);
            const uint32_t v = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
            put((v << (from & 7)) >> (32 - n), n);
            from += n;
        }
    }
    // Pads the last byte with zeros and writes what is left.
    void flush()
    {
        if (m_bits & 7)
            put(0, 8 - (m_bits & 7));
        for (; m_bits >= 8; m_bits -= 8)
            m_out.push_back((uint8_t)(m_acc >> (m_bits - 8)));
    }
    size_t count() const { return m_count; }
    // The bits written so far, padded, with room for copy() to read past them.
    const uint8_t* bytes()
    {
        m_padded.assign(m_out.begin(), m_out.end());
        int bits = m_bits;
        for (; bits >= 8; bits -= 8)
            m_padded.push_back((uint8_t)(m_acc >> (bits - 8)));
        if (bits)
            m_padded.push_back((uint8_t)(m_acc << (8 - bits)));
        m_padded.resize(m_padded.size() + 4, 0);
        return m_padded.data();
    }
    void clear()
    {
        m_out.clear();
        m_acc = 0;
        m_bits = 0;
        m_count = 0;
    }

private:
    std::vector<uint8_t>& m_out;
    std::vector<uint8_t> m_padded;
    uint64_t m_acc = 0;
    int m_bits = 0;
    size_t m_count = 0;
};

struct Code {
    uint32_t bits = 0;
    int length = 0;
};

// The tables a writer needs: each value's code.
struct Codes {
    Code address[34];  // increments 1 to 33
    Code type[3][32];  // by picture type I, P, B; by macroblock flags
    Code pattern[64];
    Code dct[2][32][41];  // table zero or one; run; level
    Code endOfBlock[2];

    Codes();
};

// The codes, made once.
const Codes& WriterCodes();

// One run and level of a block's coefficients.
struct Coefficient {
    int run;
    int level;
};

// A block's coefficients after its DC term (intra) or from its first
// (non-intra), then the end of block, with table one when tableOne and
// MPEG-1's escapes when mpeg1 (levels up to 255 then).
void WriteCoefficients(BitWriter& w, const Coefficient* ac, int count, bool intra, bool tableOne, bool mpeg1);

}  // namespace shrinkengine
