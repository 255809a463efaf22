#pragma once
// The variable-length codes of MPEG video (ISO/IEC 13818-2 annex B) and a
// table-driven decoder for them.

#include <stdint.h>

#include <vector>

#include "BitReader.h"

namespace q32video {

struct VlcCode {
    uint16_t bits;    // the code, right-aligned
    uint8_t length;
    int16_t value;
};

class VlcTable {
public:
    static const int kInvalid = -32768;
    VlcTable(const std::vector<VlcCode>& codes, int primaryBits);

    // Decodes one code; kInvalid (consuming nothing) for a code the table
    // does not have.
    int decode(BitReader& r) const {
        const Entry& e = m_entries[r.peek(m_primary)];
        if (e.subBits == 0) {
            r.skip(e.length);
            return e.length ? e.value : kInvalid;
        }
        const Entry& s = m_entries[e.value + (r.peek(m_primary + e.subBits) & ((1u << e.subBits) - 1))];
        r.skip(s.length);
        return s.length ? s.value : kInvalid;
    }

private:
    struct Entry {
        int16_t value;    // or, with subBits, where the second-level table begins
        uint8_t length;
        uint8_t subBits;
    };
    std::vector<Entry> m_entries;
    int m_primary;
};

// Macroblock type flags.
enum MacroblockFlags {
    kMbQuant = 1,
    kMbForward = 2,
    kMbBackward = 4,
    kMbPattern = 8,
    kMbIntra = 16,
};
// Values of the address increment table beyond the increments 1 to 33.
const int kMbaEscape = 34, kMbaStuffing = 35;
// DCT coefficient codes give run | level << 8, or these.
const int kDctEndOfBlock = 0x7FFE, kDctEscape = 0x7FFF;

// The code lists of the tables, for a writer that codes values with them.
enum class VlcList {
    MacroblockAddress, MacroblockTypeI, MacroblockTypeP, MacroblockTypeB, CodedBlockPattern, DctZero, DctOne,
    DcSizeLuma, DcSizeChroma,  // values: the sizes
};
std::vector<VlcCode> VlcCodes(VlcList list);

struct VideoVlc {
    VlcTable macroblockAddress, typeI, typeP, typeB, codedBlockPattern, motionCode, dcLuma, dcChroma, dctZero, dctOne;
    static const VideoVlc& get();

private:
    VideoVlc();
};

}  // namespace q32video
