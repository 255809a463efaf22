// Raw Mode 2 sectors: every field as ECMA-130 computes it, and the check
// that finds a damaged one.

#include <discfs/CdSectors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace discfs;

namespace {

uint32_t Fnv(const uint8_t* p, size_t len) {
    uint32_t h = 0x811C9DC5u;
    for (size_t i = 0; i < len; ++i) h = (h ^ p[i]) * 0x01000193u;
    return h;
}

}  // namespace

// Sectors of zero data as a Video CD writer of the field (vcdimager) lays
// them out: their 2352 bytes hash to the same values.
TEST(CdSectors, EmptySectorsEqualTheFieldsOwn) {
    struct Case {
        uint32_t lba;
        XaSubheader sub;
        uint32_t hash;
    };
    const Case cases[] = {
        {0, {0, 0, kSubData, 0}, 0x04F1A1D3u},                                 // Form 1, system area
        {226, {1, 0, kSubRealTime | kSubForm2, 0}, 0x96EA013Au},               // empty sector of an item
        {810, {0, 0, kSubForm2, 0}, 0x6C0FC1BFu},                              // pregap
    };
    for (const Case& c : cases) {
        uint8_t raw[kRawSectorBytes];
        MakeMode2Sector(c.lba, c.sub, nullptr, raw);
        EXPECT_EQ(c.hash, Fnv(raw, sizeof raw)) << c.lba;
        EXPECT_EQ(SectorCheck::Good, CheckMode2Sector(raw, c.lba)) << c.lba;
    }
}

TEST(CdSectors, HeaderAndAddressesInBcd) {
    uint8_t raw[kRawSectorBytes];
    MakeMode2Sector(4500 - 150 + 74, {1, 1, kSubRealTime | kSubForm2 | kSubVideo, 0x0F}, nullptr, raw);
    // 00:02:00 is block 0: block 4424 is 01:00:74.
    EXPECT_EQ(0x01, raw[12]);
    EXPECT_EQ(0x00, raw[13]);
    EXPECT_EQ(0x74, raw[14]);
    EXPECT_EQ(2, raw[15]);
    const uint8_t sub[8] = {1, 1, 0x62, 0x0F, 1, 1, 0x62, 0x0F};
    EXPECT_EQ(0, memcmp(raw + 16, sub, 8));
    BcdMsf msf = MsfOfBlock(449850 - 150);
    EXPECT_EQ(0x99, msf.minute);
    EXPECT_EQ(0x58, msf.second);
    EXPECT_EQ(0x00, msf.frame);
}

TEST(CdSectors, DataOfBothFormsIsKeptAndDamageIsFound) {
    std::vector<uint8_t> data(kForm2Bytes);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + 3);
    for (bool form2 : {false, true}) {
        SCOPED_TRACE(form2 ? "Form 2" : "Form 1");
        XaSubheader sub{1, 0, uint8_t(form2 ? kSubForm2 | kSubRealTime : kSubData), 0};
        uint8_t raw[kRawSectorBytes];
        MakeMode2Sector(1234, sub, data.data(), raw);
        EXPECT_EQ(form2, IsForm2(raw));
        EXPECT_EQ(0, memcmp(UserData(raw), data.data(), form2 ? kForm2Bytes : kForm1Bytes));
        EXPECT_EQ(SectorCheck::Good, CheckMode2Sector(raw, 1234));
        EXPECT_EQ(SectorCheck::BadHeader, CheckMode2Sector(raw, 1235));

        uint8_t damaged[kRawSectorBytes];
        memcpy(damaged, raw, sizeof raw);
        damaged[100] ^= 0x10;
        EXPECT_EQ(SectorCheck::BadEdc, CheckMode2Sector(damaged, 1234));
        memcpy(damaged, raw, sizeof raw);
        damaged[5] = 0;
        EXPECT_EQ(SectorCheck::BadSync, CheckMode2Sector(damaged, 1234));
        memcpy(damaged, raw, sizeof raw);
        damaged[20] ^= 1;  // the sub-header's copies differ
        EXPECT_EQ(SectorCheck::BadHeader, CheckMode2Sector(damaged, 1234));
        if (!form2) {
            memcpy(damaged, raw, sizeof raw);
            damaged[2300] ^= 0x80;  // Q parity
            EXPECT_EQ(SectorCheck::BadEcc, CheckMode2Sector(damaged, 1234));
        }
    }
}
