#pragma once
// What the re-quantiser and the picture re-coder write MPEG video slices
// with: a bit writer and the code of each value of the video code tables.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace shrinkengine {

// One run and level of a block's coefficients.
struct Coefficient {
    int run;
    int level;
};

class BitWriter {
public:
    // Appends to out; out holds the bits written only after flush() (before
    // it, its size is the writer's room).
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out), m_start(out.size()), m_size(out.size())
    {
        grow(256);
    }
    // Up to 24 bits; whole 32-bit words go out at once.
    void put(uint32_t value, int bits)
    {
        value &= (1u << bits) - 1;
        if (bits < m_free) {
            m_acc = (m_acc << bits) | value;
            m_free -= bits;
            return;
        }
        bits -= m_free;  // m_free is below 25 here: the shift is defined
        const uint32_t word = (m_acc << m_free) | (value >> bits);
        if (m_size + 4 > m_room)
            grow(4);
        uint8_t* p = m_out.data() + m_size;
        p[0] = (uint8_t)(word >> 24);
        p[1] = (uint8_t)(word >> 16);
        p[2] = (uint8_t)(word >> 8);
        p[3] = (uint8_t)word;
        m_size += 4;
        m_acc = value;
        m_free = 32 - bits;
    }
    // A block's coefficients after its DC term (intra) or from its first
    // (non-intra), then the end of block, with table one when tableOne and
    // MPEG-1's escapes when mpeg1 (levels up to 255 then).
    void coefficients(const Coefficient* ac, int count, bool intra, bool tableOne, bool mpeg1);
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
        if (m_free & 7)
            put(0, m_free & 7);
        m_out.resize(m_size);
        for (int bits = 32 - m_free; bits >= 8; bits -= 8)
            m_out.push_back((uint8_t)(m_acc >> (bits - 8)));
        m_size = m_out.size();
        m_room = m_size;
        m_free = 32;
    }
    // Bits written so far.
    size_t count() const { return (m_size - m_start) * 8 + (size_t)(32 - m_free); }
    // The bits written so far, padded, with room for copy() to read past them.
    const uint8_t* bytes()
    {
        m_padded.assign(m_out.begin() + (ptrdiff_t)m_start, m_out.begin() + (ptrdiff_t)m_size);
        int bits = 32 - m_free;
        for (; bits >= 8; bits -= 8)
            m_padded.push_back((uint8_t)(m_acc >> (bits - 8)));
        if (bits)
            m_padded.push_back((uint8_t)(m_acc << (8 - bits)));
        m_padded.resize(m_padded.size() + 4, 0);
        return m_padded.data();
    }
    void clear()
    {
        m_size = m_start;
        m_acc = 0;
        m_free = 32;
    }

private:
    void grow(size_t bytes)
    {
        m_room = std::max(m_out.size() * 2, m_size + bytes + 1024);
        m_out.resize(m_room);
    }

    std::vector<uint8_t>& m_out;
    std::vector<uint8_t> m_padded;
    size_t m_start, m_size, m_room = 0;
    uint32_t m_acc = 0;
    int m_free = 32;  // bits left in m_acc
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
    // Table zero or one; run; level: the code with a zero sign bit after
    // it, shifted left 5, or'ed with its length (sign included); 0 when
    // the pair has no code of its own.
    uint32_t dct[2][32][41] = {};
    Code endOfBlock[2];

    Codes();
};

// The codes, made once.
const Codes& WriterCodes();

}  // namespace shrinkengine
