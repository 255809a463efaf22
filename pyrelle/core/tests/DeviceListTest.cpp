// The device list over virtual recorders: building it, device changes, the
// disc cache and its refresh, write speeds per medium.

#include "DeviceListWorld.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include "DeviceHelpers.h"
#include "media_ids.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// Exercises theDeviceList over virtual recorders. Rebuild() turns the recorders present into
// entries, RefreshDiscInfo() fills an entry's disc cache, and the GetCached functions read only
// that cache. GetDiscState() asks the recorder itself and falls back on the cache when it is busy,
// so a refresh has to come first for that to work. Speed lists are handed out as pointers into
// arrays the list owns, and several tests pin how long those arrays live. A CDeviceListRebuildHold
// postpones rebuilding while a job runs.
RecorderSetup Reader(char letter) {
    RecorderSetup r = EngineWorld::dvdReader(letter);
    r.caps = 0x00002000;  // reads CDs only
    // Keeps the reader's address apart from the CD writer's (1, 1, 0).
    r.address[1] = 3;
    r.medium = "CD-ROM";
    return r;
}

// Copies the speeds for comparison. A null array gives an empty vector, and the closing 0 is not
// copied because nCount leaves it out.
std::vector<int> Speeds(const WRITE_SPEED_LIST& list) {
    std::vector<int> speeds;
    for (int i = 0; list.pSpeeds && i < list.nCount; ++i) speeds.push_back(list.pSpeeds[i]);
    return speeds;
}

}  // namespace

class DeviceListTest : public DeviceListWorld {};

TEST_F(DeviceListTest, BuildsEntriesInDeviceOrder) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F'), Reader('G')}));
    ASSERT_EQ(3, theDeviceList.GetCount());
    EXPECT_EQ("EFG", Letters());

    DWORD caps = 0;
    ASSERT_EQ(S_OK, theDeviceList.GetDeviceCaps(1, &caps));
    EXPECT_EQ(0x03002018u, caps);
    EXPECT_EQ('F', theDeviceList.FindByAddress(1, 1, 0));
    EXPECT_EQ(0, theDeviceList.FindByAddress(9, 9, 9));
    // One shared bit is enough for a match: E's word 0xFF046018 has only part of this mask. F
    // matches too, but E comes first in the list. 0x00100000 is set in no entry, and 0 then stands
    // for "not found".
    EXPECT_EQ('E', theDeviceList.FindFirstByCaps(0x0FFF0000));
    EXPECT_EQ(0, theDeviceList.FindFirstByCaps(0x00100000));

    int index = -1;
    EXPECT_EQ(S_OK, theDeviceList.GetDeviceIndex('G', &index));
    EXPECT_EQ(2, index);
    EXPECT_EQ(E_INVALIDARG, theDeviceList.GetDeviceIndex('X', &index));

    // The disc cache stays empty until a refresh.
    DWORD flags = 1;
    // S_OK only means that the letter has an entry, not that disc data was read. Starting flags at
    // 1 shows that the call writes the 0.
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscState('E', &flags, nullptr, nullptr));
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(E_INVALIDARG, theDeviceList.GetCachedDiscState('X', &flags, nullptr, nullptr));
}

TEST_F(DeviceListTest, CapabilityQueryChecksItsIndex) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    DWORD caps = 7;
    EXPECT_EQ(E_FAIL, theDeviceList.GetDeviceCaps(0, nullptr));
    EXPECT_EQ(E_INVALIDARG, theDeviceList.GetDeviceCaps(1, &caps));
    EXPECT_EQ(E_INVALIDARG, theDeviceList.GetDeviceCaps(-1, &caps));
    // The failed calls reset the output, which started at 7. With one recorder the only valid
    // index is 0.
    EXPECT_EQ(0u, caps);
}

TEST_F(DeviceListTest, DisplayNames) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    char name[300];
    ASSERT_EQ(S_OK, theDeviceList.GetDisplayName('e', name, sizeof name));
    // The engine's name without its "<": the letter first, as users read it.
    char engine[300];
    ASSERT_TRUE(kvsGetDeviceName(0, engine, sizeof engine));
    ASSERT_EQ('<', engine[0]);
    EXPECT_STREQ(engine + 1, name);
    EXPECT_EQ('E', name[0]);

    CString none;
    none.LoadString(IDS_NO_RECORDER);
    // Without this check a missing string resource would let two empty texts compare as equal.
    ASSERT_FALSE(none.IsEmpty());
    ASSERT_EQ(S_OK, theDeviceList.GetDisplayName(0, name, sizeof name));
    EXPECT_STREQ(none, name);

    EXPECT_EQ(E_FAIL, theDeviceList.GetDisplayName('X', name, sizeof name));
    // An unknown letter still empties the buffer, so the previous name does not linger there.
    EXPECT_STREQ("", name);
    EXPECT_EQ(E_FAIL, theDeviceList.GetDisplayName('E', nullptr, 10));
    EXPECT_EQ(E_FAIL, theDeviceList.GetDisplayName('E', name, 0));
}

TEST_F(DeviceListTest, NoRecordersIsAnEmptyListAndSuccess) {
    // An empty list is a success, so a caller has to look at GetCount() to learn that there is no
    // recorder.
    EXPECT_EQ(S_OK, World({}));
    EXPECT_EQ(0, theDeviceList.GetCount());
    EXPECT_EQ(0, theDeviceList.FindFirstByCaps(0xFFFFFFFF));
}

TEST_F(DeviceListTest, DeviceChangesShowAfterARebuild) {
    RecorderSetup e = EngineWorld::dvdWriter('E'), f = EngineWorld::cdWriter('F');
    ASSERT_EQ(S_OK, World({e, f}));
    ASSERT_EQ("EF", Letters());

    // A recorder plugged in.
    RecorderSetup h = EngineWorld::dvdWriter('H');
    // H comes from the same factory as E, so it needs an address of its own to be found by.
    h.address[1] = 5;
    CurrentWorld().add(h).write();
    EXPECT_EQ("EF", Letters()) << "nothing changes before the rebuild";
    ASSERT_EQ(S_OK, theDeviceList.Rebuild());
    EXPECT_EQ("EFH", Letters());
    EXPECT_EQ('H', theDeviceList.FindByAddress(1, 5, 0));

    // A recorder removed.
    CurrentWorld().setKey('F', "Present", "0");
    ASSERT_EQ(S_OK, theDeviceList.Rebuild());
    EXPECT_EQ("EH", Letters());
    EXPECT_EQ(0, theDeviceList.FindByAddress(1, 1, 0));

    // A medium changed: the cache shows the new disc after its refresh.
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    DWORD flags = 0;
    theDeviceList.GetCachedDiscState('E', &flags, nullptr, nullptr);
    EXPECT_EQ(0x2005u, flags);  // blank DVD-R
    // Only the disc changes here, not the set of recorders, so a refresh of E is enough and no
    // rebuild is needed.
    CurrentWorld().setKey('E', "Medium", "CD-RW");
    CurrentWorld().setKey('E', "State", "appendable");
    CurrentWorld().setKey('E', "FileSystem", "iso9660");
    theDeviceList.GetCachedDiscState('E', &flags, nullptr, nullptr);
    EXPECT_EQ(0x2005u, flags) << "the cache keeps the last refresh";
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    DWORD kind = 0;
    theDeviceList.GetCachedDiscState('E', &flags, &kind, nullptr);
    EXPECT_EQ(0x8000u | 0x10 | 0x1 | 0x20, flags);  // CD-RW holding data, appendable
    // The disc does carry ISO 9660, so a kind of 0 does not mean that it has no file system.
    EXPECT_EQ(0u, kind) << "a disc that can be written further is not analysed";
}

TEST_F(DeviceListTest, RebuildDuringAJobWaitsForItsEnd) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    WRITE_SPEED_LIST held = {};
    // held now points at the recorder's speed array; a rebuild during the job could pull that
    // array away.
    ASSERT_EQ(S_OK, theDeviceList.GetSpeedList('E', &held));
    RecorderSetup f = EngineWorld::cdWriter('F');
    CurrentWorld().add(f).write();
    {
        CDeviceListRebuildHold job;
        // S_FALSE says the rebuild was put off. It is a success code, so SUCCEEDED() does not tell
        // it from a finished rebuild.
        EXPECT_EQ(S_FALSE, gfnBuildDeviceList());
        EXPECT_TRUE(theDeviceList.IsRebuildPending());
        EXPECT_EQ("E", Letters());
        // What the job reads stays in place.
        EXPECT_EQ(22160, held.pSpeeds[0]);
        DWORD flags = 0;
        EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscState('E', &flags, nullptr, nullptr));
        EXPECT_EQ(0x2005u, flags);
    }
    // Leaving the block destroys the hold, which runs the pending rebuild: F appears without a
    // further call.
    EXPECT_FALSE(theDeviceList.IsRebuildPending());
    EXPECT_EQ("EF", Letters());
}

TEST_F(DeviceListTest, RefreshFillsTheCacheAndABusyRecorderAnswersFromIt) {
    RecorderSetup e = Drive(EngineWorld::dvdWriter('E'), "DVD+R", "appendable", "iso9660");
    e.used = 5000;
    ASSERT_EQ(S_OK, World({e}));

    // Before any refresh a busy recorder stays busy.
    CurrentWorld().setKey('E', "Busy", "1");
    DWORD flags = 0, capacity = 0, recorded = 0, used = 0;
    EXPECT_EQ(ENGINE_E_BUSY, theDeviceList.GetDiscState('E', &flags, nullptr, &capacity, &recorded, TRUE, &used));
    // Freed for the refresh, which has no earlier data to fall back on and would fail on a busy
    // recorder.
    CurrentWorld().setKey('E', "Busy", "0");

    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    DWORD kind = 0, cachedCapacity = 0, cachedRecorded = 0, cachedUsed = 0;
    BOOL continuable = TRUE;
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscState('E', &flags, &kind, &continuable));
    // DVD+R 0x100, DVD 0x4, holding data 0x10 and writable 0x1 add up to 0x115.
    EXPECT_EQ(0x100u | 0x4 | 0x10 | 0x1, flags);
    EXPECT_EQ(0u, kind);
    EXPECT_FALSE(continuable);
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscSpace('E', nullptr, &cachedCapacity, &cachedRecorded, &cachedUsed));
    EXPECT_EQ(2295104u, cachedCapacity);
    EXPECT_EQ(5000u, cachedUsed);
    DWORD caps = 0;
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDeviceCaps('E', &caps));
    EXPECT_EQ(0xFF046018u, caps);

    // The recorder is now in use: the cached values answer.
    CurrentWorld().setKey('E', "Busy", "1");
    // Zeroed first, so that the values checked below can only come from the call on the busy
    // recorder.
    flags = capacity = recorded = used = 0;
    EXPECT_EQ(S_OK, theDeviceList.GetDiscState('E', &flags, nullptr, &capacity, &recorded, TRUE, &used));
    EXPECT_EQ(0x105u | 0x10, flags);
    EXPECT_EQ(cachedCapacity, capacity);
    EXPECT_EQ(cachedRecorded, recorded);
    EXPECT_EQ(5000u, used);
    EXPECT_EQ(S_OK, gfnGetDiscState('E', &flags, nullptr, nullptr, nullptr, TRUE, nullptr));

    // Cleared: the flags are gone, the capability flags stay for the status.
    ASSERT_EQ(S_OK, theDeviceList.ClearDiscInfo('E'));
    // Clearing takes away the fallback, so the same query that succeeded a moment ago reports busy
    // again.
    EXPECT_EQ(ENGINE_E_BUSY, theDeviceList.GetDiscState('E', &flags, nullptr, nullptr, nullptr, TRUE, nullptr));
    WRITE_SPEED_LIST speeds = {};
    theDeviceList.GetSpeedList('E', &speeds);
    EXPECT_EQ(0, speeds.nCount);
    EXPECT_EQ(nullptr, speeds.pSpeeds);
    DWORD statusFlags = 1, statusCaps = 0;
    // Asked for the capabilities alone, the status succeeds although the recorder is busy. Asking
    // for the disc flags needs disc data, so the next call fails and sets them to 0.
    EXPECT_EQ(S_OK, theDeviceList.GetDeviceStatus('E', nullptr, &statusCaps, TRUE));
    EXPECT_EQ(0xFF046018u, statusCaps);
    EXPECT_EQ(ENGINE_E_BUSY, theDeviceList.GetDeviceStatus('E', &statusFlags, nullptr, TRUE));
    EXPECT_EQ(0u, statusFlags);
    EXPECT_EQ(E_FAIL, theDeviceList.GetDeviceStatus(0, &statusFlags, &statusCaps, TRUE));
    EXPECT_EQ(E_INVALIDARG, theDeviceList.ClearDiscInfo('X'));
}

TEST_F(DeviceListTest, AFailedStatusQueryIsNotMaskedByTheUsedSize) {
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), "DVD-R", "appendable", "iso9660")},
                          {Fault("GetDiscStatus", 'E', E_UNEXPECTED)}));
    DWORD flags = 0, capacity = 0, used = 0;
    // The used size is asked for as well, and a success there must not replace the failure of the
    // status query. The fault counts once, so the same call then succeeds.
    EXPECT_EQ(E_UNEXPECTED, theDeviceList.GetDiscState('E', &flags, nullptr, &capacity, nullptr, TRUE, &used));
    EXPECT_EQ(S_OK, theDeviceList.GetDiscState('E', &flags, nullptr, &capacity, nullptr, TRUE, &used));
    EXPECT_EQ(0x2015u, flags);
    EXPECT_EQ(1000u, used);
}

TEST_F(DeviceListTest, RefreshOfABusyRecorderFailsAndLeavesTheCacheInvalid) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    CurrentWorld().setKey('E', "Busy", "1");
    EXPECT_EQ(ENGINE_E_BUSY, theDeviceList.RefreshDiscInfo('E'));
    DWORD flags = 1;
    // Flags start at 1, so the 0 shows that the failed refresh left no half-filled data behind.
    theDeviceList.GetCachedDiscState('E', &flags, nullptr, nullptr);
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(E_INVALIDARG, theDeviceList.RefreshDiscInfo('X'));
}

TEST_F(DeviceListTest, ReadOnlyClearingOnlyWhenAsked) {
    // A CD-RW holding data in a drive that only reads it: the engine adds
    // 0x40000 to the raw word.
    RecorderSetup r = Drive(Reader('G'), "CD-RW", "appendable", "iso9660");
    ASSERT_EQ(S_OK, World({r}));
    IUnknown* device = nullptr;
    ASSERT_EQ(S_OK, theDeviceList.GetDeviceInterface('G', &device));
    DWORD kept = 0, cleared = 0;
    // The BOOL before the last output decides whether the 0x20 bit is cleared. Both calls read the
    // same disc: 0x48030 with FALSE and 0x48010 with TRUE, while 0x40000 stays in both.
    EXPECT_EQ(S_OK, theDeviceList.QueryDiscState(device, &kept, nullptr, nullptr, nullptr, FALSE, nullptr));
    EXPECT_EQ(S_OK, theDeviceList.QueryDiscState(device, &cleared, nullptr, nullptr, nullptr, TRUE, nullptr));
    device->Release();
    EXPECT_EQ(0x8000u | 0x10 | 0x40000 | 0x20, kept);
    EXPECT_EQ(0x8000u | 0x10 | 0x40000, cleared);
    EXPECT_EQ(E_FAIL, theDeviceList.QueryDiscState(nullptr, &kept, nullptr, nullptr, nullptr, TRUE, nullptr));
    // A null device fails and also resets the flags that the earlier query left in kept.
    EXPECT_EQ(0u, kept);
}

// One drive and medium with the speeds expected for them. recorder points at a factory of the
// testkit, so each row picks its kind of drive and the test supplies the letter. perX is the
// expected KB/s of single speed.
struct SpeedCase {
    const char* name;
    RecorderSetup (*recorder)(char);
    const char* medium;
    const char* state;
    std::vector<int> speeds;
    int perX;
};

class DeviceListSpeedTest : public DeviceListWorld, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DeviceListSpeedTest, SpeedListOfTheMedium) {
    const SpeedCase& c = GetParam();
    ASSERT_EQ(S_OK, World({Drive(c.recorder('E'), c.medium, c.state)}));
    // GetSpeedList() only hands out what a refresh has stored, so the refresh has to come first.
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    WRITE_SPEED_LIST list = {};
    ASSERT_EQ(S_OK, theDeviceList.GetSpeedList('E', &list));
    // The engine's highest-speed entry (marked 0xFFFF) is left out: each
    // speed appears once, from the highest down, and the array ends in 0.
    EXPECT_EQ(c.speeds, Speeds(list));
    EXPECT_EQ(c.perX, list.nKBpsPerX);
    // The array holds nCount + 1 values, so it can be walked by count or up to the 0. Without
    // speeds the pointer is null, and callers must test it before reading.
    if (list.pSpeeds) EXPECT_EQ(0, list.pSpeeds[list.nCount]);
    else EXPECT_EQ(0, list.nCount);
}

// Speeds are in KB/s: 22160 / 1385 is 16x and 5540 / 1385 is 4x for DVD, 8448 / 176 is 48x and
// 4224 / 176 is 24x for CD. The single speed follows the medium even when nothing can be written,
// as with a DVD-R in a CD writer. A CD without any speeds reports 1764 instead of 176.
INSTANTIATE_TEST_SUITE_P(
    Media, DeviceListSpeedTest,
    ::testing::Values(SpeedCase{"DvdR", &EngineWorld::dvdWriter, "DVD-R", "blank", {22160, 16620, 11080, 5540}, 1385},
                      SpeedCase{"DvdPlusRDL", &EngineWorld::dvdWriter, "DVD+R DL", "blank",
                                {22160, 16620, 11080, 5540}, 1385},
                      SpeedCase{"CdRInDvdWriter", &EngineWorld::dvdWriter, "CD-R", "blank",
                                {8448, 7040, 5632, 4224}, 176},
                      SpeedCase{"CdRw", &EngineWorld::cdWriter, "CD-RW", "appendable", {8448, 7040, 5632, 4224}, 176},
                      SpeedCase{"ClosedCdR", &EngineWorld::cdWriter, "CD-R", "closed", {8448, 7040, 5632, 4224}, 176},
                      SpeedCase{"DvdRInCdWriter", &EngineWorld::cdWriter, "DVD-R", "blank", {}, 1385},
                      SpeedCase{"DvdRom", &EngineWorld::dvdReader, "DVD-ROM", "closed", {}, 1385},
                      SpeedCase{"CdWithoutSpeeds", &EngineWorld::dvdReader, "CD-R", "blank", {}, 1764}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceListTest, SpeedEnumerationWithoutEnumeratorOrWithAFailure) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}, {Fault("GetSpeed", 'E', E_UNEXPECTED)}));
    IUnknown* device = nullptr;
    ASSERT_EQ(S_OK, theDeviceList.GetDeviceInterface('E', &device));
    WRITE_SPEED_LIST list = {};
    // The first read fails: nothing listed, the failure is the result.
    EXPECT_EQ(E_UNEXPECTED, theDeviceList.EnumWriteSpeeds(device, &list, TRUE));
    EXPECT_EQ(0, list.nCount);
    // The single speed is set even though the enumeration failed, so it says nothing about whether
    // speeds were found.
    EXPECT_EQ(1385, list.nKBpsPerX);
    EXPECT_EQ(S_OK, theDeviceList.EnumWriteSpeeds(device, &list, TRUE));
    EXPECT_EQ(4, list.nCount);
    device->Release();
    EXPECT_EQ(E_NOINTERFACE, theDeviceList.EnumWriteSpeeds(nullptr, &list, FALSE));
    // The list still held four speeds from the call before; a failing call resets it rather than
    // leaving them.
    EXPECT_EQ(0, list.nCount);
    EXPECT_EQ(1764, list.nKBpsPerX);
}

TEST_F(DeviceListTest, SpeedListCopyOutlivesARefresh) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    WRITE_SPEED_LIST copy = {};
    // The copy holds a pointer to the array, not the numbers themselves, so it stays readable only
    // as long as the list keeps that array.
    ASSERT_EQ(S_OK, theDeviceList.GetSpeedList('E', &copy));
    ASSERT_EQ(4, copy.nCount);

    // A new disc replaces the recorder's list; the copy still reads the
    // speeds it was handed.
    CurrentWorld().setKey('E', "Medium", "CD-R");
    // Refresh, clear and refresh again: each step may replace or drop the recorder's current
    // array, and none may free the one that copy points at.
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    ASSERT_EQ(S_OK, theDeviceList.ClearDiscInfo('E'));
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    WRITE_SPEED_LIST now = {};
    theDeviceList.GetSpeedList('E', &now);
    EXPECT_EQ((std::vector<int>{8448, 7040, 5632, 4224}), Speeds(now));
    EXPECT_EQ((std::vector<int>{22160, 16620, 11080, 5540}), Speeds(copy));
    EXPECT_EQ(E_FAIL, theDeviceList.GetSpeedList('E', nullptr));
    EXPECT_EQ(E_INVALIDARG, theDeviceList.GetSpeedList('X', &now));
}

TEST_F(DeviceListTest, RefreshWhileAJobHoldsTheRecorderKeepsTheLastRefresh) {
    RecorderSetup e = Drive(EngineWorld::dvdWriter('E'), "DVD+R", "appendable", "iso9660");
    e.used = 5000;
    ASSERT_EQ(S_OK, World({e}));
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    DWORD capacity = 0, used = 0, flags = 0;
    ASSERT_EQ(S_OK, theDeviceList.GetCachedDiscSpace('E', nullptr, &capacity, nullptr, &used));
    ASSERT_EQ(S_OK, theDeviceList.GetCachedDiscState('E', &flags, nullptr, nullptr));

    CurrentWorld().setKey('E', "Busy", "1");
    // With an earlier refresh in the cache a busy recorder gives S_OK and the old values stay.
    // S_OK is therefore no sign of fresh data. Without an earlier refresh the same call returns
    // ENGINE_E_BUSY.
    EXPECT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    DWORD nowCapacity = 0, nowUsed = 0, nowFlags = 0, caps = 0;
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscSpace('E', nullptr, &nowCapacity, nullptr, &nowUsed));
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscState('E', &nowFlags, nullptr, nullptr));
    EXPECT_EQ(capacity, nowCapacity);
    EXPECT_EQ(5000u, nowUsed);
    EXPECT_EQ(flags, nowFlags);
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDeviceCaps('E', &caps));
    EXPECT_EQ(0xFF046018u, caps);
    WRITE_SPEED_LIST speeds = {};
    ASSERT_EQ(S_OK, theDeviceList.GetSpeedList('E', &speeds));
    // The speeds survive as well, so a job's speed choice does not go empty while it holds the
    // recorder.
    EXPECT_EQ((std::vector<int>{22160, 16620, 11080, 5540}), Speeds(speeds));
    // Free space still reads from the cache.
    EXPECT_EQ(S_OK, theDeviceList.GetDiscState('E', &flags, nullptr, &capacity, nullptr, TRUE, &used));
    EXPECT_EQ(5000u, used);
}

TEST_F(DeviceListTest, RefreshesKeepNoArraysNobodyReads) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    WRITE_SPEED_LIST first = {};
    ASSERT_EQ(S_OK, theDeviceList.GetSpeedList('E', &first));
    // The same disc again: the list handed out stays the recorder's list.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    WRITE_SPEED_LIST again = {};
    theDeviceList.GetSpeedList('E', &again);
    // Compares the pointers, not the numbers: refreshing an unchanged disc must not swap the
    // array.
    EXPECT_EQ(first.pSpeeds, again.pSpeeds);
    EXPECT_EQ(0, theDeviceList.GetRetiredSpeedArrayCount());

    // Discs changing many times: only the array a copy points at is kept.
    for (int i = 0; i < 20; ++i) {
        // Starts with CD-R and ends with DVD-R, so the medium differs from the one before on each
        // pass and the speed list changes every time.
        CurrentWorld().setKey('E', "Medium", i % 2 ? "DVD-R" : "CD-R");
        ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    }
    // first and again share one array, the only one handed out before the changes. The arrays in
    // between were not given to a caller and are dropped, so the count does not grow with the
    // number of disc changes.
    EXPECT_EQ(1, theDeviceList.GetRetiredSpeedArrayCount());
    EXPECT_EQ((std::vector<int>{22160, 16620, 11080, 5540}), Speeds(first));
}

TEST_F(DeviceListTest, LowerCaseLettersFindTheirEntry) {
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), "DVD-R", "appendable", "iso9660")}));
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('e'));
    DWORD flags = 0, used = 0, caps = 0;
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscState('e', &flags, nullptr, nullptr));
    EXPECT_EQ(0x2015u, flags);
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDiscSpace('e', nullptr, nullptr, nullptr, &used));
    EXPECT_EQ(1000u, used);
    EXPECT_EQ(S_OK, theDeviceList.GetCachedDeviceCaps('e', &caps));
    WRITE_SPEED_LIST speeds = {};
    EXPECT_EQ(S_OK, theDeviceList.GetSpeedList('e', &speeds));
    EXPECT_EQ(4, speeds.nCount);
    // With the recorder busy, GetDiscState() has to find the cached entry by the lower-case letter
    // too.
    CurrentWorld().setKey('E', "Busy", "1");
    EXPECT_EQ(S_OK, theDeviceList.GetDiscState('e', &flags, nullptr, nullptr, nullptr, TRUE, &used));
    EXPECT_EQ(S_OK, theDeviceList.ClearDiscInfo('e'));
}
