#pragma once
// Big-endian bit packing for MPEG streams.

#include <cstdint>
#include <vector>

namespace mpegcodec {

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    ~BitWriter() { flush(); }
    // Writes the low `bits` bits of value (bits <= 32).
    void put(uint32_t value, int bits) {
        if (bits > 24) {
            put(value >> 16, bits - 16);
            put(value & 0xFFFF, 16);
            return;
        }
        m_acc = (m_acc << bits) | (value & ((1u << bits) - 1));
        m_n += bits;
        while (m_n >= 8) {
            m_n -= 8;
            m_out.push_back((uint8_t)(m_acc >> m_n));
        }
    }
    // Pads with zero bits to the next byte.
    void align() {
        if (m_n) put(0, 8 - m_n);
    }
    void startCode(uint8_t code) {
        align();
        m_out.push_back(0);
        m_out.push_back(0);
        m_out.push_back(1);
        m_out.push_back(code);
    }
    // Bits written so far, the ones not yet in whole bytes included.
    size_t bitCount() const { return m_out.size() * 8 + m_n; }
    void flush() { align(); }

private:
    std::vector<uint8_t>& m_out;
    uint32_t m_acc = 0;
    int m_n = 0;
};

}  // namespace mpegcodec
