// The recorder table, its counters and the queries by index and letter,
// over worlds of virtual recorders.

#include <string.h>

#include <vector>

#include <engine/EngineInterfaces.h>
#include <engine/WorldErrors.h>

#include "WorldTest.h"

namespace {

// The first group mixes one capability bit with three masks over the top byte; the last eight are
// the single bits of that byte. A recorder with several of these bits set therefore counts under
// several masks, but once under each.
const DWORD kClassMasks[] = {0x2000,     0xFF000000, 0x03000000, 0xFC000000,
                             0x01000000, 0x02000000, 0x04000000, 0x08000000,
                             0x10000000, 0x20000000, 0x80000000, 0x40000000};

// One row serves both as the input that sets up a virtual recorder and as the answer expected from
// the table.
struct Row {
    char letter;
    DWORD caps;
    int a1, a2, a3;
};

// Keeps the order of the rows, which the tests rely on when they expect row i at table index i.
std::vector<testkit::RecorderSetup> Describe(const std::vector<Row>& rows) {
    std::vector<testkit::RecorderSetup> setups;
    for (const Row& r : rows) {
        testkit::RecorderSetup setup;
        setup.letter = r.letter;
        setup.caps = r.caps;
        setup.address[0] = r.a1;
        setup.address[1] = r.a2;
        setup.address[2] = r.a3;
        setups.push_back(setup);
    }
    return setups;
}

// Independent count to hold against kvsGetDeviceNum: a row counts once if it shares at least one
// bit with the mask. For caps 0xFF046018, 0x03002018 and 0x00010000, mask 0x03000000 gives 2.
int Scan(const std::vector<Row>& rows, DWORD mask) {
    int n = 0;
    for (const Row& r : rows) n += (r.caps & mask) ? 1 : 0;
    return n;
}

class DeviceTable : public WorldTest {};

TEST_F(DeviceTable, TablesOfZeroOneAndThreeRecorders) {
    const std::vector<std::vector<Row>> worlds = {
        {},
        {{'E', 0x01002000, 1, 2, 3}},
        {{'E', 0xFF046018, 1, 0, 0}, {'F', 0x03002018, 1, 1, 0}, {'G', 0x00006000, 2, 0, 5}},
    };
    for (const auto& rows : worlds) {
        World(Describe(rows));
        ASSERT_EQ(kvsInitDevice(), S_OK) << rows.size();
        ASSERT_EQ(kvsGetTotalDevice(), (int)rows.size());
        for (int i = 0; i < (int)rows.size(); ++i) {
            const Row& r = rows[(size_t)i];
            EXPECT_EQ(kvsGetDriveLetter(i), r.letter);
            EXPECT_EQ(kvsGetDeviceCap(i), r.caps);
            EXPECT_EQ(kvsGetDeviceIndex(r.letter), i);
            // Seeded with -1 because 0 is a valid expected value: an output left unwritten would
            // show.
            int a1 = -1, a2 = -1, a3 = -1, a4 = -1;
            EXPECT_TRUE(kvsGetDeviceAddr(i, &a1, &a2, &a3, &a4));
            EXPECT_EQ(a1, r.a1);
            EXPECT_EQ(a2, r.a2);
            EXPECT_EQ(a3, r.a3);
            EXPECT_EQ(a4, 0);
            char name[64];
            EXPECT_TRUE(kvsGetDeviceName(i, name, sizeof(name)));
            EXPECT_EQ(name[0], '<');
            EXPECT_EQ(name[1], r.letter);
        }
        int n = (int)rows.size();
        // n is one past the last row, so with the empty world this is index 0.
        EXPECT_EQ(kvsGetDriveLetter(n), 0);
        EXPECT_EQ(kvsGetDriveLetter(-1), 0);
        EXPECT_EQ(kvsGetDeviceCap(n), 0u);
        EXPECT_FALSE(kvsGetDeviceAddr(n, nullptr, nullptr, nullptr, nullptr));
        char name[8];
        EXPECT_FALSE(kvsGetDeviceName(n, name, sizeof(name)));
        // In the three-recorder world E and F match through their top bytes, while G's 0x00006000
        // has no bit in the mask, so the answer is 2.
        EXPECT_EQ(kvsGetDeviceNum(0x8FFF0000), Scan(rows, 0x8FFF0000));
        // Release has to empty the counters as well as the table, hence a check on each
        // afterwards.
        kvsReleaseDevice();
        EXPECT_EQ(kvsGetTotalDevice(), 0);
        EXPECT_EQ(kvsGetDeviceNum(0xFF000000), 0);
    }
}

TEST_F(DeviceTable, UnobtainableDeviceAndNameWithoutBracket) {
    // F's device cannot be obtained; G's engine name lacks "<".
    testkit::RecorderSetup g = Drive('G');
    // The engine name is what the table takes the letter from: without "<" the row's letter stays
    // 0, though its caps and address are filled.
    g.extra.push_back({"Name", "TALIX VIRTUAL RECORDER G"});
    g.address[0] = 3;
    g.address[1] = 4;
    g.address[2] = 5;
    testkit::RecorderSetup f = Drive('F');
    f.address[0] = f.address[1] = f.address[2] = 7;
    // G becomes index 1 and F index 2. F comes last so that its failure is the one returned.
    World({Drive('E'), g, f}, {Fault("GetDevice", 'F', ENGINE_E_DEVICE_GONE)});
    // The last device's step decides the result.
    EXPECT_EQ(kvsInitDevice(), ENGINE_E_DEVICE_GONE);
    ASSERT_EQ(kvsGetTotalDevice(), 3);

    EXPECT_EQ(kvsGetDriveLetter(1), 0);
    EXPECT_EQ(kvsGetDeviceCap(1), 0xFF046018u);
    int a1 = 0, a2 = 0, a3 = 0;
    EXPECT_TRUE(kvsGetDeviceAddr(1, &a1, &a2, &a3, nullptr));
    // Folds the three parts into one number, 3, 4, 5 giving 345, so swapped parts fail as well as
    // wrong ones.
    EXPECT_EQ(a1 * 100 + a2 * 10 + a3, 345);
    EXPECT_EQ(kvsGetDeviceIndex('G'), -1);  // found by index only
    IUnknown* device = nullptr;
    EXPECT_EQ(kvsGetDeviceInterface('G', &device), E_INVALIDARG);

    // The unobtainable device keeps an all-zero row that still counts.
    EXPECT_EQ(kvsGetDriveLetter(2), 0);
    EXPECT_EQ(kvsGetDeviceCap(2), 0u);
    // The variables still hold 3, 4 and 5 from G, so a sum of 0 shows that the call wrote zeros
    // over them.
    EXPECT_TRUE(kvsGetDeviceAddr(2, &a1, &a2, &a3, nullptr));
    EXPECT_EQ(a1 + a2 + a3, 0);
    // E and G match with caps 0xFF046018; F's row has caps 0. The total of 3 and the class count
    // of 2 differ for that reason.
    EXPECT_EQ(kvsGetDeviceNum(0xFF000000), 2);
    EXPECT_EQ(kvsGetDeviceIndex('F'), -1);

    // A later success in the walk is the result.
    World({Drive('F'), Drive('E')}, {Fault("GetDevice", 'F', ENGINE_E_DEVICE_GONE)});
    EXPECT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsGetTotalDevice(), 2);
    // The failed F keeps index 0, so E is not moved up.
    EXPECT_EQ(kvsGetDeviceIndex('E'), 1);
}

TEST_F(DeviceTable, EngineFailuresPassThrough) {
    World({Drive('E')}, {Fault("GetDeviceCount", 0, ENGINE_E_BUSY)});
    EXPECT_EQ(kvsInitDevice(), ENGINE_E_BUSY);
    EXPECT_EQ(kvsGetTotalDevice(), 0);

    World({Drive('E')}, {Fault("GetCapabilities", 'E', E_UNEXPECTED)});
    EXPECT_EQ(kvsInitDevice(), E_UNEXPECTED);
    // Unlike a failed count, a failed capability query leaves the row in place with its letter;
    // only the caps stay 0.
    EXPECT_EQ(kvsGetTotalDevice(), 1);
    EXPECT_EQ(kvsGetDriveLetter(0), 'E');
    EXPECT_EQ(kvsGetDeviceCap(0), 0u);

    // A world the engine cannot use is no table at all, not another one.
    World({Drive('E'), Drive('E', "DVD-R")});
    EXPECT_EQ(kvsInitDevice(), ENGINE_E_BAD_WORLD);
    EXPECT_EQ(kvsGetTotalDevice(), 0);
}

TEST_F(DeviceTable, LettersInBothCasesAndValuesThatAreNoLetter) {
    World({Drive('E'), Drive('F')});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsGetDeviceIndex('e'), 0);
    EXPECT_EQ(kvsGetDeviceIndex('E'), 0);
    EXPECT_EQ(kvsGetDeviceIndex('f'), 1);
    // The whole int must be compared: 'E' + 0x100 is 0x145, whose low byte is 'E', and cutting it
    // to a char would wrongly find index 0.
    for (int value : {0, 49, 255, 61465, 21057, (int)'Q', (int)'q', 'E' + 0x100, -1})
        EXPECT_EQ(kvsGetDeviceIndex(value), -1) << value;

    IUnknown* device = nullptr;
    ASSERT_EQ(kvsGetDeviceInterface('f', &device), S_OK);
    ASSERT_NE(device, nullptr);
    IUnknown* control = nullptr;
    EXPECT_EQ(device->QueryInterface(IID_IEngineDeviceControl, (void**)&control), S_OK);
    // EXPECT lets the test go on after a failed query, so the pointer may still be null here.
    if (control) control->Release();
    device->Release();
    for (int value : {(int)'Q', 21057, 0})
        EXPECT_EQ(kvsGetDeviceInterface(value, &device), E_INVALIDARG) << value;
    // The missing output pointer has its own answer, E_FAIL, even though the letter is known.
    EXPECT_EQ(kvsGetDeviceInterface('E', nullptr), E_FAIL);
}

TEST_F(DeviceTable, LetterLookupAsksTheEngineAfresh) {
    testkit::EngineWorld& world = World({Drive('E'), Drive('F')});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    // F is removed after the build: the table keeps its row, the engine no
    // longer names it.
    world.setKey('F', "Present", "0");
    // The index comes from the stored table, while the interface and name queries below go to the
    // engine. A letter can thus have an index and yet no device.
    EXPECT_EQ(kvsGetDeviceIndex('F'), 1);
    IUnknown* device = nullptr;
    EXPECT_EQ(kvsGetDeviceInterface('F', &device), E_INVALIDARG);
    EXPECT_EQ(device, nullptr);
    char name[16];
    EXPECT_FALSE(kvsGetDeviceName(1, name, sizeof(name)));
    // The buffer was never initialised, so the empty string shows that the call terminates it even
    // when it answers FALSE.
    EXPECT_STREQ(name, "");
    ASSERT_EQ(kvsGetDeviceInterface('E', &device), S_OK);
    device->Release();
}

TEST_F(DeviceTable, DeviceClientIsTheBoundRecorderClient) {
    World({Drive('E')});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    IUnknown* client = nullptr;
    ASSERT_EQ(kvsGetDeviceClient('e', &client), S_OK);
    ASSERT_NE(client, nullptr);
    IUnknown* recorder = nullptr;
    EXPECT_EQ(client->QueryInterface(IID_IEngineRecorderClient, (void**)&recorder), S_OK);
    if (recorder) recorder->Release();
    // Release returns the remaining reference count. The pointer from QueryInterface had to be
    // released first, or it would still be counted here.
    EXPECT_EQ(client->Release(), 0u);  // every intermediate object was let go

    EXPECT_EQ(kvsGetDeviceClient('Q', &client), E_INVALIDARG);
    EXPECT_EQ(kvsGetDeviceClient('E', nullptr), E_FAIL);

    // A binding that fails still answers S_OK, with no client.
    World({Drive('E')}, {Fault("GetDevice", 'E', E_FAIL)});
    // A non-null marker that is never dereferenced; finding null afterwards proves that the call
    // cleared the output.
    client = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(kvsGetDeviceClient('E', &client), S_OK);
    EXPECT_EQ(client, nullptr);
}

TEST_F(DeviceTable, ClassCountersAreReplacedByARebuild) {
    const std::vector<Row> first = {{'E', 0xFF046018, 0, 0, 0},
                                    {'F', 0x03002018, 0, 0, 0},
                                    {'G', 0x00010000, 0, 0, 0}};
    const std::vector<Row> second = {{'H', 0x05002000, 0, 0, 0}, {'I', 0x80000000, 0, 0, 0}};
    // Going from three rows to two and back to three catches counters that add to the previous
    // build or keep its leftovers.
    for (const auto* rows : {&first, &second, &first}) {
        World(Describe(*rows));
        ASSERT_EQ(kvsInitDevice(), S_OK);
        for (DWORD mask : kClassMasks) EXPECT_EQ(kvsGetDeviceNum(mask), Scan(*rows, mask)) << mask;
        // A combined mask must not be answered by adding two counters. In the first table E and F
        // each have both bits: the sum would be 4, the right answer is 2.
        EXPECT_EQ(kvsGetDeviceNum(0x2000 | 0x01000000), Scan(*rows, 0x2000 | 0x01000000));
        EXPECT_EQ(kvsGetDeviceNum(0), 0);
    }
}

TEST_F(DeviceTable, NameBufferRules) {
    testkit::RecorderSetup e = Drive('E');
    e.extra.push_back({"Name", "<E: TALIX DVDRW"});
    World({e});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    char name[32];
    memset(name, 'x', sizeof(name));
    EXPECT_TRUE(kvsGetDeviceName(0, name, 1));
    EXPECT_EQ(name[0], '\0');
    memset(name, 'x', sizeof(name));
    // Size 5 leaves room for four characters and the terminator, so name[5] is the first byte that
    // must stay untouched.
    EXPECT_TRUE(kvsGetDeviceName(0, name, 5));
    EXPECT_STREQ(name, "<E: ");
    EXPECT_EQ(name[5], 'x');
    EXPECT_TRUE(kvsGetDeviceName(0, name, sizeof(name)));
    EXPECT_STREQ(name, "<E: TALIX DVDRW");
    EXPECT_FALSE(kvsGetDeviceName(0, nullptr, 10));
    name[0] = 'x';
    // With size 0 there is no room even for a terminator, so the call fails and writes nothing;
    // size 1 above succeeds with an empty string.
    EXPECT_FALSE(kvsGetDeviceName(0, name, 0));
    EXPECT_EQ(name[0], 'x');
    // With a valid index every output may be left out. The index decides the result, as the same
    // call past the end of the table answers FALSE.
    EXPECT_TRUE(kvsGetDeviceAddr(0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
