// Device functions by drive letter: disc information with its analysis,
// the lock test, the busy fallback and the recorder's option values.

#include "DeviceListWorld.h"

#include <engine/EngineInterfaces.h>

#include "DeviceHelpers.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

// Runs the drive-letter functions against virtual recorders. Each test describes its recorders,
// has World() write them and rebuild theDeviceList, and then calls the gfn functions, which answer
// from the recorder or from the list's disc cache. Changing a key with setKey afterwards alters
// the recorder beneath the list without a rebuild. The two parameterised suites turn tables of
// media and features into expected flag words.
class DeviceHelpersTest : public DeviceListWorld {};

struct AnalysisCase {
    const char* name;
    const char* medium;
    const char* state;
    const char* fileSystem;
    bool formatted;
    DWORD flags;
    DWORD kind;
    BOOL continuable;
};

class DiscAnalysisTest : public DeviceListWorld, public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(DiscAnalysisTest, ReadDiscInfoMapsTheAnalysis) {
    const AnalysisCase& c = GetParam();
    RecorderSetup r = Drive(EngineWorld::dvdWriter('E'), c.medium, c.state, c.fileSystem);
    r.formatted = c.formatted;
    ASSERT_EQ(S_OK, World({r}));
    // The start values match no expected result (2 is neither TRUE nor FALSE), so an output left
    // unwritten fails the test.
    DWORD kind = 0xdead, flags = 0xdead;
    BOOL continuable = 2;
    ASSERT_EQ(S_OK, gfnReadDiscInfo('E', &kind, &flags, &continuable));
    EXPECT_EQ(c.flags, flags);
    EXPECT_EQ(c.kind, kind);
    EXPECT_EQ(c.continuable, continuable);
    EXPECT_EQ(c.continuable, gfnGetDiscAnalysisFlag('E'));
}

// The low bits of kind name the file systems and the high word the UDF revision: Bridge150 has ISO
// 9660 (0x1) and UDF (0x4) at 1.50 (0x20000), giving 0x20005. In the flags a closed DVD-R reads
// 0x2000 | 0x10 | 0x4 = 0x2014, a blank one 0x2000 | 0x4 | 0x1 = 0x2005.
INSTANTIATE_TEST_SUITE_P(
    Discs, DiscAnalysisTest,
    ::testing::Values(AnalysisCase{"BlankIsNotAnalysed", "DVD-R", "blank", "", false, 0x2005, 0, FALSE},
                      AnalysisCase{"DvdRomIso", "DVD-ROM", "closed", "iso9660", false, 0x20014, 0x1, FALSE},
                      AnalysisCase{"Udf102", "DVD+R", "closed", "udf102", false, 0x114, 0x4 | 0x10000, FALSE},
                      AnalysisCase{"Bridge150", "DVD-R", "closed", "iso9660+udf150", false, 0x2014,
                                   0x1 | 0x4 | 0x20000, FALSE},
                      AnalysisCase{"FormattedUdf200", "DVD-RW", "closed", "udf200", true, 0x414, 0x4 | 0x30000, TRUE},
                      AnalysisCase{"AudioCd", "CD-R", "closed", "none", false, 0x4010, 0, FALSE}),
    [](const ::testing::TestParamInfo<AnalysisCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceHelpersTest, ReadDiscInfoReportsARecorderLockedElsewhere) {
    RecorderSetup r = Drive(EngineWorld::dvdWriter('E'), "DVD-ROM", "closed", "iso9660");
    ASSERT_EQ(S_OK, World({r}, {Fault("Lock", 'E', ENGINE_E_BUSY)}));
    DWORD kind = 0, flags = 0;
    EXPECT_EQ(ENGINE_E_BUSY, gfnReadDiscInfo('E', &kind, &flags, nullptr));
    EXPECT_EQ(0x20014u, flags) << "the flags were read before the lock test";
    EXPECT_EQ(0x1u, kind);
    // Fault() counts once by default, so the lock fault is used up by the first call. Each output
    // may be null.
    EXPECT_EQ(S_OK, gfnReadDiscInfo('E', nullptr, nullptr, nullptr));
}

TEST_F(DeviceHelpersTest, BusyRecorderAnswersFromTheCache) {
    RecorderSetup r = Drive(EngineWorld::dvdWriter('E'), "DVD-RW", "closed", "udf200");
    r.formatted = true;
    ASSERT_EQ(S_OK, World({r}));
    CurrentWorld().setKey('E', "Busy", "1");
    DWORD kind = 0, flags = 0;
    EXPECT_EQ(ENGINE_E_BUSY, gfnReadDiscInfo('E', &kind, &flags, nullptr));
    // This function has no error code: FALSE also covers a busy recorder about which nothing is
    // cached.
    EXPECT_FALSE(gfnGetDiscAnalysisFlag('E'));

    CurrentWorld().setKey('E', "Busy", "0");
    // The recorder must be free here, because a first refresh of a busy one fails and would leave
    // nothing to answer from.
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    CurrentWorld().setKey('E', "Busy", "1");
    BOOL continuable = FALSE;
    EXPECT_EQ(S_OK, gfnReadDiscInfo('E', &kind, &flags, &continuable));
    EXPECT_EQ(0x414u, flags);
    EXPECT_EQ(0x4u | 0x30000, kind);
    EXPECT_TRUE(continuable);
    EXPECT_TRUE(gfnGetDiscAnalysisFlag('E'));
    EXPECT_FALSE(gfnGetDiscAnalysisFlag(0));
}

TEST_F(DeviceHelpersTest, DeviceByIndexAndLetter) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}));
    IUnknown* device = nullptr;
    // Index 0 exists, so the null output alone causes the E_FAIL.
    EXPECT_EQ(E_FAIL, gfnGetDeviceInterfaceByIndex(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, gfnGetDeviceInterfaceByIndex(5, &device));
    ASSERT_EQ(S_OK, gfnGetDeviceInterfaceByIndex(1, &device));
    ASSERT_NE(nullptr, device);
    // The caller owns a reference to the returned interface and must release it.
    device->Release();
    device = nullptr;
    EXPECT_EQ(E_FAIL, gfnGetDeviceInterface('E', nullptr));
    ASSERT_EQ(S_OK, gfnGetDeviceInterface('f', &device));
    device->Release();
    int index = -1;
    EXPECT_EQ(S_OK, gfnGetDeviceIndex('F', &index));
    EXPECT_EQ(1, index);
}

struct RecorderFlagsCase {
    const char* name;
    const char* features;
    const char* medium;
    DWORD a, b, c;
};

class RecorderFlagsTest : public DeviceListWorld, public ::testing::WithParamInterface<RecorderFlagsCase> {};

TEST_P(RecorderFlagsTest, OptionValues) {
    const RecorderFlagsCase& c = GetParam();
    RecorderSetup r = Drive(EngineWorld::cdWriter('F'), c.medium);
    // The feature numbers drive the outputs: 29 sets the first, 30 the second and 25 the CD-Text
    // value.
    r.extra.push_back({"Features", c.features});
    ASSERT_EQ(S_OK, World({r}));
    DWORD a = 9, b = 9, cdText = 9;
    gfnGetRecorderFlags('F', &a, &b, &cdText);
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.c, cdText);
}

// Feature 25 is missing in the last three cases, yet only the one with a CD loaded reads 0 for
// CD-Text. A 1 is therefore no proof of support unless a CD is in the recorder.
INSTANTIATE_TEST_SUITE_P(
    Recorders, RecorderFlagsTest,
    ::testing::Values(RecorderFlagsCase{"AllWithCd", "25,29,30", "CD-R", 1, 1, 1},
                      RecorderFlagsCase{"NoCdTextWithCd", "29", "CD-RW", 1, 0, 0},
                      // Without a CD in the recorder the CD-Text value reads 1.
                      RecorderFlagsCase{"NoCdTextWithDvd", "30", "DVD-R", 0, 1, 1},
                      RecorderFlagsCase{"NoCdTextNoDisc", "", "none", 0, 0, 1}),
    [](const ::testing::TestParamInfo<RecorderFlagsCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceHelpersTest, RecorderFlagsNeedTheThirdOutputAndARecorder) {
    ASSERT_EQ(S_OK, World({EngineWorld::cdWriter('F')}));
    DWORD a = 9, b = 9, c = 9;
    // The first two outputs are set to 0 even though the call fails for the missing third.
    EXPECT_EQ(E_POINTER, gfnGetRecorderFlags('F', &a, &b, nullptr));
    EXPECT_EQ(0u, a);
    EXPECT_EQ(0u, b);
    EXPECT_EQ(S_OK, gfnGetRecorderFlags('F', nullptr, nullptr, &c));
    EXPECT_TRUE(FAILED(gfnGetRecorderFlags('X', &a, &b, &c)));
    EXPECT_EQ(0u, c);
}
