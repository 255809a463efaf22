#include <gtest/gtest.h>

#include "SpeedConversion.h"

namespace {
struct PerXCase {
    BOOL isDVD;
    DWORD speed;
    DWORD perX;
};

TEST(SpeedConversion, KBpsPerXSnapsToDriveSteps) {
    const PerXCase cases[] = {
        {FALSE, 7056, 176},   // 40x
        {FALSE, 8467, 176},   // 48x
        {FALSE, 2117, 176},   // 12x
        {FALSE, 5280, 188},   // 30x counts as 28x
        {FALSE, 176, 176},    // 1x stays
        {FALSE, 50, 1764},    // below half an x
        {FALSE, 3 * 176, 132},   // 3x -> 4x
        {FALSE, 9 * 176, 158},   // 9x -> 10x
        {FALSE, 10 * 176, 176},  // 10x stays
        {FALSE, 11 * 176, 161},  // 11x -> 12x
        {FALSE, 23 * 176, 168},  // 23x -> 24x
        {FALSE, 22 * 176, 193},  // 22x -> 20x
        {FALSE, 176 + 89, 132},  // remainder above 88 rounds up to 2x
        {FALSE, 176 + 88, 264},  // remainder 88 stays 1x
        {TRUE, 3324, 1385},   // 2.4x
        {TRUE, 11080, 1385},  // 8x
        {TRUE, 100, 1385},    // below 1x
        {TRUE, 3186, 1327},   // 2.3x counts as 2.4x
        {TRUE, 3601, 1500},   // 2.6x counts as 2.4x
        {TRUE, 4155, 1385},   // 3x
        {TRUE, 6233, 1246},   // 4.5x rounds to 5x
        {TRUE, 0xFFFFu, 1394},  // 47.3x -> 47x
    };
    for (const PerXCase& c : cases)
        EXPECT_EQ(c.perX, gfnGetKBpsPerX(c.isDVD, c.speed)) << (c.isDVD ? "DVD " : "CD ") << c.speed;
}

TEST(SpeedConversion, BigEndianReaders) {
    const BYTE bytes[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(0x12345678u, gfnReadBE32(bytes));
    EXPECT_EQ(0x1234u, gfnReadBE16(bytes));
}

TEST(SpeedConversion, DistinctSpeedKeepsRangeAndCapacity) {
    DWORD speeds[3] = {};
    // top 1000, step 100: accepted from 51 to 1199.
    int count = gfnAddDistinctSpeed(50, speeds, 0, 1000, 100, 3);
    EXPECT_EQ(0, count);
    count = gfnAddDistinctSpeed(51, speeds, count, 1000, 100, 3);
    count = gfnAddDistinctSpeed(1200, speeds, count, 1000, 100, 3);
    count = gfnAddDistinctSpeed(1199, speeds, count, 1000, 100, 3);
    count = gfnAddDistinctSpeed(51, speeds, count, 1000, 100, 3);
    ASSERT_EQ(2, count);
    EXPECT_EQ(51u, speeds[0]);
    EXPECT_EQ(1199u, speeds[1]);
    count = gfnAddDistinctSpeed(700, speeds, count, 1000, 100, 3);
    count = gfnAddDistinctSpeed(800, speeds, count, 1000, 100, 3);
    EXPECT_EQ(3, count) << "a full list takes no more";
}
}  // namespace
