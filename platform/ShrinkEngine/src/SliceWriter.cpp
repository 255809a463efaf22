/*
 * Turns the shared code lists into arrays indexed by the value to write, and writes a block's run
 * and level pairs with them. The arrays are built on the first call of WriterCodes and only read
 * afterwards. Coefficients go out through a local copy of the bit state, stored back at the end.
 */
#include "SliceWriter.h"

#include <cstdlib>

#include "Vlc.h"

namespace shrinkengine {

using q32video::VlcCode;
using q32video::VlcList;

Codes::Codes()
{
    for (const VlcCode& c : q32video::VlcCodes(VlcList::MacroblockAddress))
        if (c.value >= 1 && c.value <= 33)
            address[c.value] = Code{c.bits, c.length};
    const VlcList types[3] = {VlcList::MacroblockTypeI, VlcList::MacroblockTypeP, VlcList::MacroblockTypeB};
    for (int t = 0; t < 3; ++t)
        for (const VlcCode& c : q32video::VlcCodes(types[t]))
            type[t][c.value & 31] = Code{c.bits, c.length};
    for (const VlcCode& c : q32video::VlcCodes(VlcList::CodedBlockPattern))
        pattern[c.value & 63] = Code{c.bits, c.length};
    const VlcList dcts[2] = {VlcList::DctZero, VlcList::DctOne};
    for (int t = 0; t < 2; ++t) {
        for (const VlcCode& c : q32video::VlcCodes(dcts[t])) {
            if (c.value == q32video::kDctEndOfBlock) {
                endOfBlock[t] = Code{c.bits, c.length};
                continue;
            }
            const int run = c.value & 0xFF, level = (c.value >> 8) & 0x7F;
            // A 2-bit code 11 is kept as 3 << 6 | 3 = 195; coefficients() gets back 195 >> 5 = 6,
            // or 7 with the sign set, to write in 3 bits.
            if (c.value != q32video::kDctEscape && run < 32 && level >= 1 && level <= 40)
                dct[t][run][level] = (uint32_t)c.bits << 6 | (uint32_t)(c.length + 1);
        }
    }
}

const Codes& WriterCodes()
{
    static const Codes codes;
    return codes;
}

void BitWriter::coefficients(const Coefficient* ac, int count, bool intra, bool tableOne, bool mpeg1)
{
    const Codes& codes = WriterCodes();
    const int t = intra && tableOne ? 1 : 0;
    const uint32_t(*table)[41] = codes.dct[t];
    // The writer's state in locals while the codes go out.
    uint32_t acc = m_acc;
    int free = m_free;
    // Unlike the member put, this one does not mask: value must have nothing set above its lowest
    // bits.
    auto put = [&](uint32_t value, int bits) {
        if (bits < free) {
            acc = (acc << bits) | value;
            free -= bits;
            return;
        }
        bits -= free;
        const uint32_t word = (acc << free) | (value >> bits);
        if (m_size + 4 > m_room)
            grow(4);
        // Fetched after grow, which may move the buffer.
        uint8_t* p = m_out.data() + m_size;
        p[0] = (uint8_t)(word >> 24);
        p[1] = (uint8_t)(word >> 16);
        p[2] = (uint8_t)(word >> 8);
        p[3] = (uint8_t)word;
        m_size += 4;
        // Bits already sent stay on top of acc; later shifts push them out.
        acc = value;
        free = 32 - bits;
    };
    for (int i = 0; i < count; ++i) {
        const Coefficient c = ac[i];
        const uint32_t sign = c.level < 0 ? 1 : 0;
        const int magnitude = sign ? -c.level : c.level;
        // An end of block cannot come first in a non-intra block, so its prefix is free here for 1
        // and -1.
        if (!intra && i == 0 && c.run == 0 && magnitude == 1) {
            put(2 | sign, 2);  // the first coefficient's short code
            continue;
        }
        const uint32_t code = c.run < 32 && magnitude <= 40 ? table[c.run][magnitude] : 0;
        if (code) {
            put((code >> 5) | sign, (int)(code & 31));
        } else if (!mpeg1) {
            put(1u << 18 | (uint32_t)c.run << 12 | ((uint32_t)c.level & 0xFFF), 24);
        } else {
            put(1u << 6 | (uint32_t)c.run, 12);
            // Levels from 128 up take 16 bits, a first byte of 0x00 or 0x80 telling them from the
            // short form: 200 goes out as 0x00C8, -200 as 0x8038.
            if (magnitude < 128)
                put((uint32_t)c.level & 0xFF, 8);
            else if (c.level > 0)
                put((uint32_t)c.level, 16);
            else
                put(0x8000u | (uint32_t)(c.level + 256), 16);
        }
    }
    put(codes.endOfBlock[t].bits, codes.endOfBlock[t].length);
    m_acc = acc;
    m_free = free;
}

}  // namespace shrinkengine
