// Raw Mode 2 sectors: the error detection code (a 32-bit CRC) and the
// Reed-Solomon product code of ECMA-130 (P and Q parity over GF(2^8) with
// the polynomial x^8 + x^4 + x^3 + x^2 + 1).
#include <discfs/CdSectors.h>

#include <cstring>

namespace discfs {

namespace {

const uint8_t kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// Offsets inside a raw sector.
const size_t kHeaderAt = 12, kSubAt = 16, kDataAt = 24;
const size_t kForm1EdcAt = kDataAt + kForm1Bytes;   // 2072
const size_t kPParityAt = 2076, kQParityAt = 2248;
const size_t kForm2EdcAt = kDataAt + kForm2Bytes;   // 2348

struct Tables {
    uint32_t edc[256];
    uint8_t times2[256];   // multiplication by x (alpha) in GF(2^8)
    uint8_t divide3[256];  // division by (1 + alpha)
    Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0);
            edc[i] = crc;
            times2[i] = uint8_t((i << 1) ^ ((i & 0x80) ? 0x11D : 0));
        }
        for (uint32_t i = 0; i < 256; ++i) divide3[i ^ times2[i]] = uint8_t(i);
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

uint32_t Edc(const uint8_t* p, size_t len) {
    const Tables& t = T();
    uint32_t crc = 0;
    for (size_t i = 0; i < len; ++i) crc = t.edc[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void PutLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}
uint32_t GetLE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// One parity family: `vectors` code words of `length` bytes each, taken from
// the bytes from the header on (the two bytes of a 16-bit word belong to
// neighbouring vectors); each gets two parity bytes, the first of all
// vectors written before the second.
void Parity(const uint8_t* src, size_t vectors, size_t length, size_t startStep, size_t step, uint8_t* out) {
    const Tables& t = T();
    const size_t size = vectors * length;
    for (size_t v = 0; v < vectors; ++v) {
        size_t at = (v >> 1) * startStep + (v & 1);
        uint8_t a = 0, b = 0;
        for (size_t k = 0; k < length; ++k) {
            uint8_t byte = src[at];
            at += step;
            if (at >= size) at -= size;
            a = t.times2[a ^ byte];
            b ^= byte;
        }
        a = t.divide3[t.times2[a] ^ b];
        out[v] = a;
        out[v + vectors] = a ^ b;
    }
}

// P parity (86 vectors of 24 bytes), then Q (52 of 43), over the sector
// from its header on; Mode 2 counts the header as zeros, Mode 1 as it is.
void Ecc(uint8_t* raw, bool withHeader = false) {
    uint8_t header[4];
    memcpy(header, raw + kHeaderAt, 4);
    if (!withHeader) memset(raw + kHeaderAt, 0, 4);
    Parity(raw + kHeaderAt, 86, 24, 2, 86, raw + kPParityAt);
    Parity(raw + kHeaderAt, 52, 43, 86, 88, raw + kQParityAt);
    memcpy(raw + kHeaderAt, header, 4);
}

}  // namespace

uint8_t ToBcd(uint32_t value) { return uint8_t((value / 10 % 10) << 4 | value % 10); }

BcdMsf MsfOfBlock(uint32_t lba) {
    const uint32_t address = lba + kAddressOffset;
    BcdMsf m;
    m.minute = ToBcd(address / (60 * 75));
    m.second = ToBcd(address / 75 % 60);
    m.frame = ToBcd(address % 75);
    return m;
}

void MakeMode2Sector(uint32_t lba, const XaSubheader& sub, const void* data, uint8_t* raw) {
    memcpy(raw, kSync, sizeof kSync);
    const BcdMsf msf = MsfOfBlock(lba);
    raw[12] = msf.minute, raw[13] = msf.second, raw[14] = msf.frame, raw[15] = 2;
    const uint8_t s[4] = {sub.file, sub.channel, sub.submode, sub.coding};
    memcpy(raw + kSubAt, s, 4);
    memcpy(raw + kSubAt + 4, s, 4);
    const bool form2 = (sub.submode & kSubForm2) != 0;
    const size_t bytes = form2 ? kForm2Bytes : kForm1Bytes;
    if (data) memcpy(raw + kDataAt, data, bytes);
    else memset(raw + kDataAt, 0, bytes);
    if (form2) {
        PutLE32(raw + kForm2EdcAt, Edc(raw + kSubAt, kForm2EdcAt - kSubAt));
        return;
    }
    PutLE32(raw + kForm1EdcAt, Edc(raw + kSubAt, kForm1EdcAt - kSubAt));
    Ecc(raw);
}

void MakeMode1Sector(uint32_t lba, const void* data, uint8_t* raw) {
    memcpy(raw, kSync, sizeof kSync);
    const BcdMsf msf = MsfOfBlock(lba);
    raw[12] = msf.minute, raw[13] = msf.second, raw[14] = msf.frame, raw[15] = 1;
    if (data) memcpy(raw + 16, data, kForm1Bytes);
    else memset(raw + 16, 0, kForm1Bytes);
    PutLE32(raw + 16 + kForm1Bytes, Edc(raw, 16 + kForm1Bytes));
    memset(raw + 16 + kForm1Bytes + 4, 0, 8);
    Ecc(raw, true);
}

SectorCheck CheckMode2Sector(const uint8_t* raw, uint32_t lba) {
    if (memcmp(raw, kSync, sizeof kSync) != 0) return SectorCheck::BadSync;
    const BcdMsf msf = MsfOfBlock(lba);
    if (raw[12] != msf.minute || raw[13] != msf.second || raw[14] != msf.frame || raw[15] != 2 ||
        memcmp(raw + kSubAt, raw + kSubAt + 4, 4) != 0)
        return SectorCheck::BadHeader;
    if (IsForm2(raw)) {
        const uint32_t stored = GetLE32(raw + kForm2EdcAt);
        return stored == 0 || stored == Edc(raw + kSubAt, kForm2EdcAt - kSubAt) ? SectorCheck::Good
                                                                                 : SectorCheck::BadEdc;
    }
    if (GetLE32(raw + kForm1EdcAt) != Edc(raw + kSubAt, kForm1EdcAt - kSubAt)) return SectorCheck::BadEdc;
    uint8_t copy[kRawSectorBytes];
    memcpy(copy, raw, kRawSectorBytes);
    Ecc(copy);
    return memcmp(copy + kPParityAt, raw + kPParityAt, kRawSectorBytes - kPParityAt) == 0 ? SectorCheck::Good
                                                                                         : SectorCheck::BadEcc;
}

}  // namespace discfs
