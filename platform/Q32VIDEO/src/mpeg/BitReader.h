#pragma once
// Reads a bit string most significant bit first.  The buffer must be
// followed by at least 8 readable bytes (zeros): a read past the end then
// yields zeros and overrun() tells.

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

namespace q32video {

class BitReader {
public:
    BitReader() = default;
    BitReader(const BYTE* data, size_t bytes) : m_data(data), m_bits(bytes * 8) {}

    // The next n bits (1 to 25) without consuming them.
    uint32_t peek(int n) const {
        const BYTE* p = m_data + (m_pos >> 3);
        const uint32_t v = ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
        return (v << (m_pos & 7)) >> (32 - n);
    }
    void skip(int n) { m_pos += (size_t)n; }
    uint32_t get(int n) {
        const uint32_t v = peek(n);
        m_pos += (size_t)n;
        return v;
    }
    // Up to 32 bits.
    uint32_t getLong(int n) { return n <= 16 ? get(n) : (get(n - 16) << 16) | get(16); }
    bool get1() { return get(1) != 0; }
    void alignToByte() { m_pos = (m_pos + 7) & ~(size_t)7; }
    size_t position() const { return m_pos; }
    size_t bitsLeft() const { return m_pos < m_bits ? m_bits - m_pos : 0; }
    bool overrun() const { return m_pos > m_bits; }
    // Moves to the next byte-aligned start code prefix (0x000001) from here;
    // false when none follows.
    bool nextStartCode();

private:
    const BYTE* m_data = nullptr;
    size_t m_bits = 0;
    size_t m_pos = 0;
};

}  // namespace q32video
