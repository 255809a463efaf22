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
            if (c.value != q32video::kDctEscape && run < 32 && level >= 1 && level <= 40)
                dct[t][run][level] = Code{c.bits, c.length};
        }
    }
}

const Codes& WriterCodes()
{
    static const Codes codes;
    return codes;
}

void WriteCoefficients(BitWriter& w, const Coefficient* ac, int count, bool intra, bool tableOne, bool mpeg1)
{
    const Codes& codes = WriterCodes();
    const int t = intra && tableOne ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        const Coefficient& c = ac[i];
        const int magnitude = std::abs(c.level);
        if (!intra && i == 0 && c.run == 0 && magnitude == 1) {
            w.put(c.level < 0 ? 3 : 2, 2);  // the first coefficient's short code
            continue;
        }
        const Code* code = c.run < 32 && magnitude <= 40 ? &codes.dct[t][c.run][magnitude] : nullptr;
        if (code && code->length) {
            w.put(code->bits << 1 | (c.level < 0 ? 1 : 0), code->length + 1);
        } else {
            w.put(1, 6);
            w.put((uint32_t)c.run, 6);
            if (!mpeg1)
                w.put((uint32_t)c.level & 0xFFF, 12);
            else if (magnitude < 128)
                w.put((uint32_t)c.level & 0xFF, 8);
            else if (c.level > 0)
                w.put((uint32_t)c.level, 16);
            else
                w.put(0x8000u | (uint32_t)(c.level + 256), 16);
        }
    }
    w.put(codes.endOfBlock[t].bits, codes.endOfBlock[t].length);
}

}  // namespace shrinkengine
