// Every query before the first table build, when the library holds no
// engine object: empty answers, never a crash.

#include <gtest/gtest.h>

#include <kvs/TxDevMgr.h>

// Relies on no earlier table build in the same process, since the manager is a global shared by
// all exports. The first check is an ASSERT, so the rest is skipped if that does not hold.
TEST(BeforeInit, QueriesAnswerEmpty) {
    ASSERT_EQ(kvsGetTotalDevice(), 0);
    EXPECT_EQ(kvsGetDriveLetter(0), 0);
    EXPECT_EQ(kvsGetDeviceIndex('E'), -1);
    EXPECT_EQ(kvsGetDeviceCap(0), 0u);
    EXPECT_EQ(kvsGetDeviceNum(0xFF000000), 0);
    EXPECT_EQ(kvsGetDeviceNum(0x8FFF0000), 0);
    IUnknown* device = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(kvsGetDeviceInterface('E', &device), E_FAIL);
    IUnknown* client = nullptr;
    EXPECT_EQ(kvsGetDeviceClient('E', &client), E_INVALIDARG);
    // Filled beforehand so that the empty string proves the call wrote a terminator.
    char name[8] = "xxxxxxx";
    EXPECT_FALSE(kvsGetDeviceName(0, name, sizeof(name)));
    EXPECT_STREQ(name, "");
    int a = 7;
    EXPECT_FALSE(kvsGetDeviceAddr(0, &a, nullptr, nullptr, nullptr));
    EXPECT_EQ(a, 7);

    EXPECT_EQ(kvsGetDiscInfo(0), 0u);
    DWORD flags = 5, book = 5;
    EXPECT_EQ(kvsGetDiscInfoEx(0, &flags), E_FAIL);
    EXPECT_EQ(flags, 0u);
    flags = 5;
    EXPECT_EQ(kvsGetDiscInfoWithBookType(0, &flags, &book), E_FAIL);
    EXPECT_EQ(flags, 5u);  // neither output written
    EXPECT_EQ(book, 5u);
    // Nonzero presets show that the failing call still writes its outputs: zeros for the counts
    // and 2048 for the block size.
    DWORD capacity = 1, freeBlocks = 1, used = 1, blockSize = 1;
    EXPECT_FALSE(kvsGetDiscSpaceInfo(0, &capacity, &freeBlocks, &used, &blockSize));
    EXPECT_EQ(capacity, 0u);
    EXPECT_EQ(freeBlocks, 0u);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(blockSize, 2048u);

    EXPECT_EQ(kvsShowEngineAboutBox(nullptr), E_NOINTERFACE);
    EXPECT_EQ(kvsEject('E', KVS_TRAY_OPEN), E_FAIL);
    // Busy here because a letter without a device counts as busy.
    EXPECT_TRUE(kvsIsDeviceBusy('E'));
    EXPECT_EQ(kvsEraseDisc('E', 0, 0), E_FAIL);
    EXPECT_FALSE(kvsWaitForReady('E', 1, TRUE));
}
