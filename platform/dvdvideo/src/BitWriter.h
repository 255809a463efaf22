#pragma once
// Big-endian bit packing for the video stream.

#include <cstdint>
#include <vector>

namespace dvdvideo {

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            m_acc = (uint8_t)((m_acc << 1) | ((value >> i) & 1));
            if (++m_n == 8) {
                m_out.push_back(m_acc);
                m_acc = 0;
                m_n = 0;
            }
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

private:
    std::vector<uint8_t>& m_out;
    uint8_t m_acc = 0;
    int m_n = 0;
};

}  // namespace dvdvideo
