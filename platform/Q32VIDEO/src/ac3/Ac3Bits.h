#pragma once
// Writing an A/52 frame: bits MSB first, and the mantissa groups of the
// three grouped quantizers, each written where its first mantissa falls.

#include <stdint.h>
#include <string.h>

#include <vector>

namespace q32video {
namespace ac3 {

class BitWriter {
public:
    explicit BitWriter(size_t capacityBits) : m_data((capacityBits + 7) / 8 + 8, 0) {}
    void put(uint32_t value, int bits) {
        if (bits <= 0) return;
        if ((m_bits + bits + 7) / 8 > m_data.size()) return;
        value &= bits == 32 ? 0xffffffffu : (1u << bits) - 1;
        // Up to 32 bits land in at most five bytes.
        size_t at = m_bits;
        int left = bits;
        while (left > 0) {
            const int room = 8 - (int)(at % 8);
            const int n = left < room ? left : room;
            const uint32_t part = (value >> (left - n)) & ((1u << n) - 1);
            m_data[at / 8] |= (uint8_t)(part << (room - n));
            at += n;
            left -= n;
        }
        m_bits = at;
    }
    // Overwrites bits already written (they were written as zeros).
    void patch(size_t at, uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i, ++at)
            if ((value >> i) & 1) m_data[at / 8] |= (uint8_t)(0x80 >> (at % 8));
    }
    size_t bits() const { return m_bits; }
    std::vector<uint8_t> bytes(size_t n) const {
        std::vector<uint8_t> out(n, 0);
        memcpy(out.data(), m_data.data(), n < m_data.size() ? n : m_data.size());
        return out;
    }

private:
    std::vector<uint8_t> m_data;
    size_t m_bits = 0;
};

// Pending groups of the 3-, 5- and 11-level quantizers within one block.
class GroupState {
public:
    void add(BitWriter& w, int bap, int q) {
        Group& g = group(bap);
        if (g.count == 0) {
            g.at = w.bits();
            w.put(0, g.bits);
        }
        g.q[g.count++] = q;
        if (g.count == g.size) close(w, g);
    }
    void flush(BitWriter& w) {
        for (Group* g : {&m_g1, &m_g2, &m_g4})
            if (g->count) close(w, *g);
    }

private:
    struct Group {
        int size, bits, levels;
        int count = 0;
        int q[3] = {0, 0, 0};
        size_t at = 0;
        Group(int s, int b, int l) : size(s), bits(b), levels(l) {}
    };
    Group& group(int bap) { return bap == 1 ? m_g1 : bap == 2 ? m_g2 : m_g4; }
    void close(BitWriter& w, Group& g) {
        for (int i = g.count; i < g.size; ++i) g.q[i] = 0;
        uint32_t code = 0;
        for (int i = 0; i < g.size; ++i) code = code * g.levels + g.q[i];
        w.patch(g.at, code, g.bits);
        g.count = 0;
    }
    Group m_g1{3, 5, 3}, m_g2{3, 7, 5}, m_g4{2, 7, 11};
};

}  // namespace ac3
}  // namespace q32video
