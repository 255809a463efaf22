/*
 * Expands short lists of prefix codes into flat lookup arrays, so that decoding a symbol takes one
 * or two indexed reads instead of a walk through the bits. The VlcTable constructor turns a list
 * into a first level indexed by the next bits of the stream, plus second-level blocks for longer
 * codes, all in one vector. The VideoVlc constructor builds ten such tables, and VideoVlc::get()
 * shares one constant set of them. VlcCodes hands a writer the same static lists, so coding and
 * decoding rest on the same rows.
 */
#include "Vlc.h"

#include <map>

namespace q32video {

// The list must be prefix-free: were one code the start of another, their index ranges would
// overlap and the later row would overwrite the earlier. Two passes are needed because a
// second-level block can be placed only when the longest code under its prefix is known. A larger
// primaryBits saves second lookups but doubles the first level with each bit.
VlcTable::VlcTable(const std::vector<VlcCode>& list, int primaryBits) : m_primary(primaryBits) {
    const VlcCode* codes = list.data();
    const size_t count = list.size();
    // Slots that no code claims keep length 0, which decode() reports as kInvalid without moving
    // the reader.
    m_entries.assign((size_t)1 << primaryBits, Entry{0, 0, 0});
    // Codes longer than the first level: one second-level table for each
    // first-level prefix, as wide as its longest code needs.
    std::map<unsigned, int> longest;
    for (size_t i = 0; i < count; ++i) {
        const VlcCode& c = codes[i];
        if (c.length <= primaryBits) continue;
        // The prefix is the leading primaryBits bits of the code. With 8 primary bits, code 0x17
        // of length 10 has prefix 0x17 >> 2 = 5 and 2 extra bits. A prefix seen for the first time
        // starts at 0 in the map, so the comparison below also serves for new ones.
        const unsigned prefix = c.bits >> (c.length - primaryBits);
        const int extra = c.length - primaryBits;
        if (longest[prefix] < extra) longest[prefix] = extra;
    }
    for (const auto& p : longest) {
        Entry& e = m_entries[p.first];
        // The block begins at the present end of the vector, so its start must be taken before the
        // resize. The resize may also move the storage, after which e no longer refers to
        // anything. The start is kept in 16 bits, so the whole table has to stay below 32768
        // entries.
        e.value = (int16_t)m_entries.size();
        e.subBits = (uint8_t)p.second;
        m_entries.resize(m_entries.size() + ((size_t)1 << p.second), Entry{0, 0, 0});
    }
    for (size_t i = 0; i < count; ++i) {
        const VlcCode& c = codes[i];
        if (c.length <= primaryBits) {
            // A short code owns every index that begins with it, whatever bits follow. With 8
            // primary bits, code 0x3 of length 3 leaves 5 spare bits and fills indexes 0x60 to
            // 0x7F. Its subBits of 0 tells decode() that the lookup ends here.
            const int spare = primaryBits - c.length;
            const unsigned first = (unsigned)c.bits << spare;
            for (unsigned k = 0; k < (1u << spare); ++k) m_entries[first + k] = Entry{c.value, c.length, 0};
        } else {
            const unsigned prefix = c.bits >> (c.length - primaryBits);
            // Holding a reference is fine in this pass, as the vector no longer grows.
            const Entry& head = m_entries[prefix];
            const int rest = c.length - primaryBits;
            // The same filling inside the block of this prefix. In the DCT tables prefix 0 has 8
            // sub-bits, so the 13-bit code 0x1a has rest 5, low 26 and spare 3, and fills slots
            // 208 to 215. The length stored is that of the whole code, since decode() only peeks
            // at the first level and then skips everything at once.
            const int spare = head.subBits - rest;
            const unsigned low = c.bits & ((1u << rest) - 1);
            for (unsigned k = 0; k < (1u << spare); ++k)
                m_entries[(size_t)head.value + ((low << spare) | k)] = Entry{c.value, (uint8_t)c.length, 0};
        }
    }
}

namespace {

// B.1 macroblock_address_increment (34: escape, 35: MPEG-1 stuffing).
const VlcCode kMacroblockAddress[] = {
    {0x1, 1, 1}, {0x3, 3, 2}, {0x2, 3, 3}, {0x3, 4, 4}, {0x2, 4, 5}, {0x3, 5, 6}, {0x2, 5, 7}, {0x7, 7, 8},
    {0x6, 7, 9}, {0xb, 8, 10}, {0xa, 8, 11}, {0x9, 8, 12}, {0x8, 8, 13}, {0x7, 8, 14}, {0x6, 8, 15},
    {0x17, 10, 16}, {0x16, 10, 17}, {0x15, 10, 18}, {0x14, 10, 19}, {0x13, 10, 20}, {0x12, 10, 21},
    {0x23, 11, 22}, {0x22, 11, 23}, {0x21, 11, 24}, {0x20, 11, 25}, {0x1f, 11, 26}, {0x1e, 11, 27},
    {0x1d, 11, 28}, {0x1c, 11, 29}, {0x1b, 11, 30}, {0x1a, 11, 31}, {0x19, 11, 32}, {0x18, 11, 33},
    {0x8, 11, 34}, {0xf, 11, 35},
};
// B.2 to B.4 macroblock_type of I, P and B pictures, as MacroblockFlags.
const VlcCode kMacroblockTypeI[] = {
    {0x1, 1, 16}, {0x1, 2, 17},
};
// Each value is a sum of flags: 10 is forward 2 plus pattern 8, 11 adds quant 1, and 17 is intra
// 16 plus quant 1. The value 8 is a coded pattern with no motion flag.
const VlcCode kMacroblockTypeP[] = {
    {0x1, 1, 10}, {0x1, 2, 8}, {0x1, 3, 2}, {0x3, 5, 16}, {0x2, 5, 11}, {0x1, 5, 9}, {0x1, 6, 17},
};
const VlcCode kMacroblockTypeB[] = {
    {0x2, 2, 6}, {0x3, 2, 14}, {0x2, 3, 4}, {0x3, 3, 12}, {0x2, 4, 2}, {0x3, 4, 10}, {0x3, 5, 16},
    {0x2, 5, 15}, {0x3, 6, 11}, {0x2, 6, 13}, {0x1, 6, 17},
};
// B.9 coded_block_pattern.
const VlcCode kCodedBlockPattern[] = {
    {0x7, 3, 60}, {0xd, 4, 4}, {0xc, 4, 8}, {0xb, 4, 16}, {0xa, 4, 32}, {0x13, 5, 12}, {0x12, 5, 48},
    {0x11, 5, 20}, {0x10, 5, 40}, {0xf, 5, 28}, {0xe, 5, 44}, {0xd, 5, 52}, {0xc, 5, 56}, {0xb, 5, 1},
    {0xa, 5, 61}, {0x9, 5, 2}, {0x8, 5, 62}, {0xf, 6, 24}, {0xe, 6, 36}, {0xd, 6, 3}, {0xc, 6, 63},
    {0x17, 7, 5}, {0x16, 7, 9}, {0x15, 7, 17}, {0x14, 7, 33}, {0x13, 7, 6}, {0x12, 7, 10}, {0x11, 7, 18},
    {0x10, 7, 34}, {0x1f, 8, 7}, {0x1e, 8, 11}, {0x1d, 8, 19}, {0x1c, 8, 35}, {0x1b, 8, 13}, {0x1a, 8, 49},
    {0x19, 8, 21}, {0x18, 8, 41}, {0x17, 8, 14}, {0x16, 8, 50}, {0x15, 8, 22}, {0x14, 8, 42}, {0x13, 8, 15},
    {0x12, 8, 51}, {0x11, 8, 23}, {0x10, 8, 43}, {0xf, 8, 25}, {0xe, 8, 37}, {0xd, 8, 26}, {0xc, 8, 38},
    {0xb, 8, 29}, {0xa, 8, 45}, {0x9, 8, 53}, {0x8, 8, 57}, {0x7, 8, 30}, {0x6, 8, 46}, {0x5, 8, 54},
    {0x4, 8, 58}, {0x7, 9, 31}, {0x6, 9, 47}, {0x5, 9, 55}, {0x4, 9, 59}, {0x3, 9, 27}, {0x2, 9, 39},
    {0x1, 9, 0},
};
// B.10 motion_code: the magnitude; a sign bit follows a code other than 0.
const VlcCode kMotionCode[] = {
    {0x1, 1, 0}, {0x1, 2, 1}, {0x1, 3, 2}, {0x1, 4, 3}, {0x3, 6, 4}, {0x5, 7, 5}, {0x4, 7, 6}, {0x3, 7, 7},
    {0xb, 9, 8}, {0xa, 9, 9}, {0x9, 9, 10}, {0x11, 10, 11}, {0x10, 10, 12}, {0xf, 10, 13}, {0xe, 10, 14},
    {0xd, 10, 15}, {0xc, 10, 16},
};
// B.12 and B.13 dct_dc_size of luminance and chrominance.
const VlcCode kDcSizeLuma[] = {
    {0x4, 3, 0}, {0x0, 2, 1}, {0x1, 2, 2}, {0x5, 3, 3}, {0x6, 3, 4}, {0xe, 4, 5}, {0x1e, 5, 6}, {0x3e, 6, 7},
    {0x7e, 7, 8}, {0xfe, 8, 9}, {0x1fe, 9, 10}, {0x1ff, 9, 11},
};
const VlcCode kDcSizeChroma[] = {
    {0x0, 2, 0}, {0x1, 2, 1}, {0x2, 2, 2}, {0x6, 3, 3}, {0xe, 4, 4}, {0x1e, 5, 5}, {0x3e, 6, 6}, {0x7e, 7, 7},
    {0xfe, 8, 8}, {0x1fe, 9, 9}, {0x3fe, 10, 10}, {0x3ff, 10, 11},
};
// B.14 and B.15 DCT coefficients, run | level << 8: the codes without the
// sign bit that follows them; first the codes of B.14 alone, then of B.15
// alone, then those the two tables share.
const VlcCode kDctTableZero[] = {
    {0x2, 2, kDctEndOfBlock}, {0x3, 2, 256}, {0x3, 3, 257}, {0x4, 4, 512}, {0x5, 4, 258}, {0x5, 5, 768},
    {0x6, 5, 260}, {0x6, 6, 513}, {0x5, 6, 262}, {0x4, 6, 263}, {0x6, 7, 1024}, {0x4, 7, 514}, {0x7, 7, 264},
    {0x5, 7, 265}, {0x26, 8, 1280}, {0x21, 8, 1536}, {0x25, 8, 769}, {0x24, 8, 515}, {0x27, 8, 266},
    {0x23, 8, 267}, {0x22, 8, 268}, {0x20, 8, 269}, {0xa, 10, 1792}, {0xc, 10, 1025}, {0xb, 10, 770},
    {0xf, 10, 516}, {0x9, 10, 517}, {0xe, 10, 270}, {0xd, 10, 271}, {0x8, 10, 272}, {0x1d, 12, 2048},
    {0x18, 12, 2304}, {0x13, 12, 2560}, {0x10, 12, 2816}, {0x1b, 12, 1281}, {0x14, 12, 1026}, {0x1a, 13, 3072},
    {0x19, 13, 3328}, {0x18, 13, 3584}, {0x17, 13, 3840},
};
// In a value such as 513, which is 2 << 8 | 1, the run is 1 and the level 2.
const VlcCode kDctTableOne[] = {
    {0x6, 4, kDctEndOfBlock}, {0x2, 2, 256}, {0x2, 3, 257}, {0x6, 3, 512}, {0x5, 5, 258}, {0x7, 4, 768},
    {0x6, 6, 260}, {0x6, 5, 513}, {0x6, 7, 262}, {0x4, 7, 263}, {0x1c, 5, 1024}, {0x7, 7, 514}, {0x5, 7, 264},
    {0x78, 7, 265}, {0x1d, 5, 1280}, {0x5, 6, 1536}, {0x79, 7, 769}, {0x26, 8, 515}, {0x7a, 7, 266},
    {0x21, 8, 267}, {0x25, 8, 268}, {0x24, 8, 269}, {0x4, 6, 1792}, {0x27, 8, 1025}, {0xfc, 8, 770},
    {0xfd, 8, 516}, {0x4, 9, 517}, {0x5, 9, 270}, {0x7, 9, 271}, {0xd, 10, 272}, {0x7b, 7, 2048},
    {0x7c, 7, 2304}, {0x23, 8, 2560}, {0x22, 8, 2816}, {0x20, 8, 1281}, {0xc, 10, 1026}, {0xfa, 8, 3072},
    {0xfb, 8, 3328}, {0xfe, 8, 3584}, {0xff, 8, 3840},
};
// These rows are joined to each of the two lists above, so a change here alters both tables and
// must stay prefix-free against both. The largest packed pair is 10240, level 40 with run 0, well
// below the end-of-block and escape markers.
const VlcCode kDctBoth[] = {
    {0x7, 5, 259}, {0x7, 6, 261}, {0x1, 6, kDctEscape}, {0x1c, 12, 771}, {0x12, 12, 772}, {0x1e, 12, 518},
    {0x15, 12, 519}, {0x11, 12, 520}, {0x1f, 12, 273}, {0x1a, 12, 274}, {0x19, 12, 275}, {0x17, 12, 276},
    {0x16, 12, 277}, {0x16, 13, 1537}, {0x15, 13, 1793}, {0x14, 13, 1282}, {0x13, 13, 1027}, {0x12, 13, 773},
    {0x11, 13, 521}, {0x10, 13, 522}, {0x1f, 13, 278}, {0x1e, 13, 279}, {0x1d, 13, 280}, {0x1c, 13, 281},
    {0x1b, 13, 282}, {0x1f, 14, 4096}, {0x1e, 14, 4352}, {0x1d, 14, 4608}, {0x1c, 14, 4864}, {0x1b, 14, 5120},
    {0x1a, 14, 5376}, {0x19, 14, 5632}, {0x18, 14, 5888}, {0x17, 14, 6144}, {0x16, 14, 6400}, {0x15, 14, 6656},
    {0x14, 14, 6912}, {0x13, 14, 7168}, {0x12, 14, 7424}, {0x11, 14, 7680}, {0x10, 14, 7936}, {0x18, 15, 8192},
    {0x17, 15, 8448}, {0x16, 15, 8704}, {0x15, 15, 8960}, {0x14, 15, 9216}, {0x13, 15, 9472}, {0x12, 15, 9728},
    {0x11, 15, 9984}, {0x10, 15, 10240}, {0x1f, 15, 2049}, {0x1e, 15, 2305}, {0x1d, 15, 2561},
    {0x1c, 15, 2817}, {0x1b, 15, 3073}, {0x1a, 15, 3329}, {0x19, 15, 3585}, {0x13, 16, 3841}, {0x12, 16, 4097},
    {0x11, 16, 4353}, {0x10, 16, 4609}, {0x14, 16, 774}, {0x1a, 16, 523}, {0x19, 16, 524}, {0x18, 16, 525},
    {0x17, 16, 526}, {0x16, 16, 527}, {0x15, 16, 528}, {0x1f, 16, 283}, {0x1e, 16, 284}, {0x1d, 16, 285},
    {0x1c, 16, 286}, {0x1b, 16, 287},
};

// The row count is deduced from the array type, so a row added to a list is picked up without a
// count to maintain.
template <size_t N>
std::vector<VlcCode> codes(const VlcCode (&table)[N]) {
    return std::vector<VlcCode>(table, table + N);
}

// Joins two lists into one. The order of the rows has no effect on the table built from them, as
// no code is the start of another.
template <size_t N, size_t M>
std::vector<VlcCode> codes(const VlcCode (&table)[N], const VlcCode (&more)[M]) {
    std::vector<VlcCode> all(table, table + N);
    all.insert(all.end(), more, more + M);
    return all;
}

}  // namespace

VideoVlc::VideoVlc()
    : macroblockAddress(codes(kMacroblockAddress), 8),
      typeI(codes(kMacroblockTypeI), 2),
      typeP(codes(kMacroblockTypeP), 6),
      typeB(codes(kMacroblockTypeB), 6),
      codedBlockPattern(codes(kCodedBlockPattern), 9),
      motionCode(codes(kMotionCode), 8),
      dcLuma(codes(kDcSizeLuma), 9),
      dcChroma(codes(kDcSizeChroma), 10),
      dctZero(codes(kDctTableZero, kDctBoth), 8),
      dctOne(codes(kDctTableOne, kDctBoth), 8) {}

// Returns a fresh copy that the caller may reorder or index by value. The DCT lists come already
// joined and include the end-of-block and escape rows, while the sign bit is left to the writer.
// VlcList has no entry for the motion codes.
std::vector<VlcCode> VlcCodes(VlcList list) {
    switch (list) {
    case VlcList::MacroblockAddress: return codes(kMacroblockAddress);
    case VlcList::MacroblockTypeI: return codes(kMacroblockTypeI);
    case VlcList::MacroblockTypeP: return codes(kMacroblockTypeP);
    case VlcList::MacroblockTypeB: return codes(kMacroblockTypeB);
    case VlcList::CodedBlockPattern: return codes(kCodedBlockPattern);
    case VlcList::DctZero: return codes(kDctTableZero, kDctBoth);
    case VlcList::DctOne: return codes(kDctTableOne, kDctBoth);
    case VlcList::DcSizeLuma: return codes(kDcSizeLuma);
    case VlcList::DcSizeChroma: return codes(kDcSizeChroma);
    }
    // Reached for a value outside the enumeration, which yields an empty list.
    return {};
}

// Built on the first call; threads that arrive together wait for the one construction. Afterwards
// the tables are constant and decode() changes nothing but the caller's reader, so they can be
// shared without a lock.
const VideoVlc& VideoVlc::get() {
    static const VideoVlc tables;
    return tables;
}

}  // namespace q32video
