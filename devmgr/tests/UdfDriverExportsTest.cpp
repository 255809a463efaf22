// Without the UDF reader driver (as under Wine) the exports fail as for a
// missing driver.

#include <gtest/gtest.h>

#include <kvs/TxDevMgr.h>

TEST(UdfDriverExports, FailWithoutTheDriver) {
    // No drive R: exists, so neither the driver nor the drive opens.
    for (int letter : {(int)'R', (int)'r', 0, 255}) {
        EXPECT_FALSE(kvsIsTXNUDEnable(letter)) << letter;
        EXPECT_EQ(kvsGetTXNUDFStatus(letter), 0u) << letter;
        EXPECT_FALSE(kvsDisableTXNUDF(letter)) << letter;
        EXPECT_FALSE(kvsEnableTXNUDF(letter)) << letter;
    }
}
