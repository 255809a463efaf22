// The device controller of the burn libraries, reached as they reach it:
// its class and interface ids and its slots by number.  Its answers follow
// the world: the recorders, the disc in each, trays, locks and operations.

#include <cstring>
#include <string>
#include <vector>

#include "SlotCaller.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::RecorderSetup;

const HRESULT kNotBound = (HRESULT)0x8004145B, kNoMedium = (HRESULT)0x80041455, kInUse = (HRESULT)0x80041454,
              kGone = (HRESULT)0x8004145A;

Ptr<IUnknown> controller() { return makeObject(kDeviceCtrlClass, kDeviceCtrl); }

// The BOOL tests of the inserted disc and of the recorder, by slot.
const std::vector<std::pair<int, const char*>> kDiscTests = {
    {13, "IsDiscPresent"}, {14, "IsDVDMedia"},  {15, "IsSupportFormatDVDPlusRW"},
    {16, "IsMediaKind5"},  {17, "IsMediaKind4"}, {18, "IsMediaKind8"},
    {19, "IsMediaKind7"},  {20, "IsMediaKindA"}, {21, "IsMediaKindB"},
    {22, "IsBlankDisc"},   {23, "IsMediaKind3"}, {24, "IsConfirmNeeded"},
    {31, "IsErasable"},    {35, "IsBurning"},    {36, "IsErasing"},
};
// Order matters here and in kDiscTests: trueTests joins names in list order, and the expected
// strings are compared whole, so one TRUE too many fails a case as surely as a missing one.
const std::vector<std::pair<int, const char*>> kRecorderTests = {
    {27, "IsSupportBurnProof"}, {28, "IsSupportWriteTest"}, {29, "IsSupportAppendableDVD"},
    {30, "IsSupportAppendableCD"}, {32, "IsDVDWriter"},     {33, "IsCDWriter"},
    {34, "IsSupportQuickEject"},
};

// The names of the tests that answer TRUE, in slot order.
std::string trueTests(IUnknown* ctrl, const std::vector<std::pair<int, const char*>>& tests) {
    std::string names;
    for (const auto& t : tests)
        if (slot<BOOL>(ctrl, t.first)) names += std::string(names.empty() ? "" : " ") + t.second;
    return names;
}

// Records passed to an enumeration callback, as raw bytes.
struct Collected {
    // Must be set before the enumeration starts, as collect copies this many bytes from each
    // record; enumDevices and enumSpeeds see to it.
    size_t size;
    int stopAfter = 0;  // 0: take all
    std::vector<std::string> records;
    std::vector<long> indexes;
};
// context carries the Collected pointer in a long. On Windows a long has 32 bits, so the round
// trip needs 32-bit pointers.
BOOL CALLBACK collect(const BYTE* record, long index, long context) {
    auto* c = reinterpret_cast<Collected*>(context);
    // The length is given, so zero bytes inside the record are kept and the whole layout can be
    // compared.
    c->records.emplace_back(reinterpret_cast<const char*>(record), c->size);
    c->indexes.push_back(index);
    // With stopAfter 1 the first record makes this 1 < 1, so FALSE goes back after one record has
    // been kept.
    return c->stopAfter == 0 || (int)c->records.size() < c->stopAfter;
}
using EnumProc = BOOL(CALLBACK*)(const BYTE*, long, long);

HRESULT enumDevices(IUnknown* ctrl, int kind, Collected* out, int* count) {
    // The last number sits at 536 and takes 4 bytes, so a record ends at 540.
    out->size = 540;
    return slot<HRESULT>(ctrl, 3, (EnumProc)collect, kind, count, (long)out);
}

HRESULT enumSpeeds(IUnknown* ctrl, Collected* out, int* count) {
    out->size = 56;
    return slot<HRESULT>(ctrl, 4, (EnumProc)collect, 0, count, (long)out);
}

// Bytes as a record lays them out: texts, then 32-bit little-endian numbers
// at their offsets.
class Bytes {
public:
    // Zero filling gives texts their terminator and the gaps between fields their expected value.
    explicit Bytes(size_t size) : m_bytes(size, '\0') {}
    // Copies no terminator; at plus the text's length must stay within the size given to the
    // constructor.
    Bytes& text(size_t at, const char* s) {
        std::memcpy(&m_bytes[at], s, std::strlen(s));
        return *this;
    }
    Bytes& number(size_t at, unsigned long v) {
        // Low byte first, whatever the machine's order: 1385 is 0x569 and becomes 69 05 00 00.
        for (int i = 0; i < 4; ++i) m_bytes[at + i] = (char)((v >> (8 * i)) & 0xFF);
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Each case builds its own world with one recorder E, makes a controller on it and asks the same
// slots, so the rows show how medium, tray, operation and removal change the answers.
TEST(DeviceController, AnswersForTheDiscInTheRecorder) {
    struct Case {
        const char* name;
        RecorderSetup recorder;
        std::vector<std::pair<std::string, std::string>> keys;  // further keys of the world
        std::vector<std::pair<std::string, std::string>> later;  // changed once the controller is made
        const char* trueTests;
        HRESULT status;   // GetDeviceStatus and the room queries
        HRESULT refresh;
        // Blocks of 2048 bytes; 0 also where the query fails or nothing more can be written.
        DWORD roomBlocks;
    };
    auto writer = [](const char* medium, const char* state = "blank") {
        RecorderSetup r = EngineWorld::dvdWriter('E');
        r.medium = medium;
        r.state = state;
        return r;
    };
    RecorderSetup trayOpen = writer("DVD-R");
    // The DVD-R stays named as the medium, yet an open tray has to read as no disc: no test
    // answers TRUE and the status is kNoMedium.
    trayOpen.trayOpen = true;
    RecorderSetup recorded = writer("DVD+RW", "appendable");
    recorded.content = "vr";
    recorded.vrTitles = 3;
    // Same medium as the recorded row, but in a drive that cannot write: IsErasable and
    // IsSupportFormatDVDPlusRW fall away and the room is 0.
    RecorderSetup readerWithPlusRw = EngineWorld::dvdReader('E');
    readerWithPlusRw.medium = "DVD+RW";
    readerWithPlusRw.state = "appendable";
    RecorderSetup busy = writer("DVD-R");
    busy.busy = true;
    // The writing and erasing rows name this process as the one at work, and it still gets kInUse:
    // the state belongs to the recorder, not to the asker.
    const std::string self = std::to_string(GetCurrentProcessId());
    // Disc tests and status are separate answers: a drive at work or held elsewhere still
    // describes its disc while status, refresh and room fail with kInUse. An empty drive differs
    // again, failing the status with kNoMedium but refreshing with S_OK.
    const Case cases[] = {
        {"empty drive", writer("none"), {}, {}, "", kNoMedium, S_OK, 0},
        {"tray open", trayOpen, {}, {}, "", kNoMedium, S_OK, 0},
        {"blank CD-R", writer("CD-R"), {}, {}, "IsDiscPresent IsBlankDisc", S_OK, S_OK, 359846},
        {"CD-RW with data", writer("CD-RW", "appendable"), {}, {},
         "IsDiscPresent IsMediaKind3 IsConfirmNeeded IsErasable", S_OK, S_OK, 358846},
        {"closed CD-R", writer("CD-R", "closed"), {}, {}, "IsDiscPresent IsConfirmNeeded", S_OK, S_OK, 0},
        {"pressed DVD", writer("DVD-ROM"), {}, {}, "IsDiscPresent IsDVDMedia IsMediaKind4 IsConfirmNeeded", S_OK,
         S_OK, 0},
        {"blank DVD-R", writer("DVD-R"), {}, {}, "IsDiscPresent IsDVDMedia IsMediaKind7 IsBlankDisc", S_OK, S_OK,
         2298496},
        {"blank DVD-R DL", writer("DVD-R DL"), {}, {}, "IsDiscPresent IsDVDMedia IsMediaKind7 IsBlankDisc", S_OK,
         S_OK, 4171712},
        {"DVD-RW with data", writer("DVD-RW", "appendable"), {}, {},
         "IsDiscPresent IsDVDMedia IsMediaKindA IsConfirmNeeded IsErasable", S_OK, S_OK, 2296888},
        {"blank DVD+R", writer("DVD+R"), {}, {}, "IsDiscPresent IsDVDMedia IsMediaKind8 IsBlankDisc", S_OK, S_OK,
         2295104},
        {"blank DVD+R DL", writer("DVD+R DL"), {}, {}, "IsDiscPresent IsDVDMedia IsMediaKindB IsBlankDisc", S_OK,
         S_OK, 4173824},
        {"DVD+RW with recorded titles", recorded, {}, {},
         "IsDiscPresent IsDVDMedia IsSupportFormatDVDPlusRW IsConfirmNeeded IsErasable", S_OK, S_OK, 2294104},
        {"DVD+RW in a reader", readerWithPlusRw, {}, {}, "IsDiscPresent IsDVDMedia IsConfirmNeeded", S_OK, S_OK, 0},
        {"blank DVD-RAM", writer("DVD-RAM"), {}, {}, "IsDiscPresent IsDVDMedia IsMediaKind5 IsBlankDisc IsErasable",
         S_OK, S_OK, 2236704},
        {"writing", writer("DVD-R", "appendable"), {{"OpPid", self}, {"OpName", "Write"}}, {},
         "IsDiscPresent IsDVDMedia IsMediaKind7 IsConfirmNeeded IsBurning", kInUse, kInUse, 0},
        {"erasing", writer("CD-RW", "appendable"), {{"OpPid", self}, {"OpName", "EraseDisc"}}, {},
         "IsDiscPresent IsMediaKind3 IsConfirmNeeded IsErasable IsErasing", kInUse, kInUse, 0},
        {"held by another program", busy, {}, {}, "IsDiscPresent IsDVDMedia IsMediaKind7 IsBlankDisc", kInUse, kInUse,
         0},
        {"removed", writer("DVD-R"), {}, {{"Present", "0"}}, "", kGone, kGone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        RecorderSetup r = c.recorder;
        r.extra = c.keys;
        world.add(r).write();
        auto ctrl = controller();
        ASSERT_TRUE(ctrl);
        // Written after the controller exists, so the removed row shows that answers come from the
        // world as it is now and not from what was read at creation.
        for (const auto& k : c.later) world.setKey('E', k.first, k.second);
        EXPECT_EQ(c.trueTests, trueTests(ctrl.get(), kDiscTests));
        int status = -1;
        EXPECT_EQ(c.status, slot<HRESULT>(ctrl.get(), 7, &status));
        EXPECT_EQ(c.refresh, slot<HRESULT>(ctrl.get(), 8));
        // Both start at 1, so the expected 0 proves that the call stored it, also when it returns
        // a failure.
        DWORD blocks = 1, megabytes = 1;
        EXPECT_EQ(c.status, slot<HRESULT>(ctrl.get(), 25, &blocks));
        EXPECT_EQ(c.status, slot<HRESULT>(ctrl.get(), 26, &megabytes));
        EXPECT_EQ(c.roomBlocks, blocks);
        // The product needs 64 bits: 2298496 * 2048 is 4707319808, past the 32-bit limit. The
        // shift then drops the remainder, leaving 4489 megabytes; a blank CD-R's 359846 blocks
        // give 702.
        EXPECT_EQ((DWORD)((ULONGLONG)c.roomBlocks * 2048 >> 20), megabytes);
    }
}

// These answers belong to the drive: a DVD writer says yes to all seven tests, a CD writer to
// four, a reader to none.
TEST(DeviceController, AnswersForWhatTheRecorderWrites) {
    const struct {
        RecorderSetup recorder;
        const char* trueTests;
    } cases[] = {
        {EngineWorld::dvdWriter('E'),
         "IsSupportBurnProof IsSupportWriteTest IsSupportAppendableDVD IsSupportAppendableCD IsDVDWriter IsCDWriter "
         "IsSupportQuickEject"},
        {EngineWorld::cdWriter('E'), "IsSupportBurnProof IsSupportWriteTest IsSupportAppendableCD IsCDWriter"},
        {EngineWorld::dvdReader('E'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorder.model);
        EngineWorld world;
        world.add(c.recorder).write();
        EXPECT_EQ(c.trueTests, trueTests(controller().get(), kRecorderTests));
    }
}

// Having no recorder is no error for the BOOL tests or the device list, which answer FALSE and an
// empty list; the calls below that need a recorder return kNotBound.
TEST(DeviceController, WithoutRecordersAnswersNothing) {
    EngineWorld world;
    world.write();
    auto ctrl = controller();
    EXPECT_EQ("", trueTests(ctrl.get(), kDiscTests));
    EXPECT_EQ("", trueTests(ctrl.get(), kRecorderTests));
    Collected devices, speeds;
    int count = -1;
    EXPECT_EQ(S_OK, enumDevices(ctrl.get(), 1, &devices, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(kNotBound, enumSpeeds(ctrl.get(), &speeds, &count));
    int status = 0;
    EXPECT_EQ(kNotBound, slot<HRESULT>(ctrl.get(), 7, &status));
    EXPECT_EQ(kNotBound, slot<HRESULT>(ctrl.get(), 8));
    // The last-used record leaves the caller's values as they were.
    int a = -1, b = -1;
    long target = 0, lun = -1, caps = 0;
    EXPECT_EQ(kNotBound, slot<HRESULT>(ctrl.get(), 6, &a, &b, &target, &lun, &caps));
    EXPECT_EQ(-1, a);
    EXPECT_EQ(-1, lun);
}

// Three recorders: a DVD writer, a CD writer and a DVD reader.
class ThreeRecorders : public ::testing::Test {
protected:
    // World order matters: E comes first and is the default recorder. E holds a DVD-R and F a
    // CD-RW, so slot 19 or slot 23 answering TRUE tells which one a controller is on.
    void SetUp() override {
        RecorderSetup cd = EngineWorld::cdWriter('F');
        cd.medium = "CD-RW";
        cd.state = "appendable";
        world.add(EngineWorld::dvdWriter('E')).add(cd).add(EngineWorld::dvdReader('G')).write();
    }
    EngineWorld world;
};

// Kind 1 finds E alone; kind 2 finds E and F, as the DVD writer also writes CDs. The reader G is
// in neither list.
TEST_F(ThreeRecorders, ListsTheWritersOfEachKindInWorldOrder) {
    auto ctrl = controller();
    Collected dvd, cd;
    int count = 0;
    ASSERT_EQ(S_OK, enumDevices(ctrl.get(), 1, &dvd, &count));
    EXPECT_EQ(1, count);
    ASSERT_EQ(S_OK, enumDevices(ctrl.get(), 2, &cd, &count));
    ASSERT_EQ(2, count);
    EXPECT_EQ((std::vector<long>{0, 1}), cd.indexes);
    // The record byte by byte: description, device name, five numbers.
    const std::string e = Bytes(540)
                              .text(0, "(E:) TALIX DVDRW TEST 1.00 <E:>")
                              .text(260, "<E: TALIX DVDRW TEST 1.00")
                              .number(520, 'E')
                              .number(524, 1)
                              .number(528, 0)
                              .number(532, 0)
                              .number(536, 0xFF046018)
                              .str();
    EXPECT_EQ(e, dvd.records[0]);
    EXPECT_EQ(e, cd.records[0]);
    EXPECT_EQ(std::string("(F:) TALIX CDRW TEST 1.00 <F:>"), cd.records[1].c_str());
    EXPECT_EQ(1, (int)(unsigned char)cd.records[1][528]);  // target
    // A callback that answers FALSE ends the enumeration.
    Collected first;
    first.stopAfter = 1;
    ASSERT_EQ(S_OK, enumDevices(ctrl.get(), 2, &first, &count));
    // The count covers the records handed over, 1 of 2, and the early stop is still S_OK.
    EXPECT_EQ(1, count);
    EXPECT_EQ(E_INVALIDARG, enumDevices(ctrl.get(), 3, &first, &count));
}

TEST_F(ThreeRecorders, TheRecorderChosenLastIsKeptInTheWorld) {
    auto ctrl = controller();
    // A first controller answers for the first recorder.
    EXPECT_TRUE(slot<BOOL>(ctrl.get(), 19));  // IsMediaKind7: E's DVD-R
    // A letter the world has never listed is an invalid argument, unlike F at the end of the test,
    // which was listed and is now kGone.
    EXPECT_EQ(E_INVALIDARG, slot<HRESULT>(ctrl.get(), 5, (int)'X', 1));
    ASSERT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 5, (int)'F', 1));
    EXPECT_TRUE(slot<BOOL>(ctrl.get(), 23));  // IsMediaKind3: F's CD-RW
    int a = 0, b = 0;
    long target = 0, lun = -1, caps = 0;
    ASSERT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 6, &a, &b, &target, &lun, &caps));
    EXPECT_EQ('F', a);
    EXPECT_EQ(1, b);
    EXPECT_EQ(1, target);
    EXPECT_EQ(0, lun);
    EXPECT_EQ(0x03002018, caps);
    // Another controller, of this process or another, starts on it.
    EXPECT_TRUE(slot<BOOL>(controller().get(), 23));
    // Once it is gone, a new controller answers for the first recorder left,
    // and the record says the recorder is gone.
    world.setKey('F', "Present", "0");
    auto later = controller();
    EXPECT_TRUE(slot<BOOL>(later.get(), 19));
    // Falling back to E must not replace the remembered F, or slot 6 would answer S_OK for E here.
    EXPECT_EQ(kGone, slot<HRESULT>(later.get(), 6, &a, &b, &target, &lun, &caps));
    EXPECT_EQ(kGone, slot<HRESULT>(later.get(), 5, (int)'F', 1));
}

TEST_F(ThreeRecorders, ListsTheSpeedsOfTheDiscInTheActiveRecorder) {
    auto ctrl = controller();
    Collected dvd;
    int count = 0;
    ASSERT_EQ(S_OK, enumSpeeds(ctrl.get(), &dvd, &count));
    ASSERT_EQ(5, count);
    EXPECT_EQ(Bytes(56).text(0, "Maximum").number(44, 1).number(48, 1385).number(52, 0).str(), dvd.records[0]);
    // The last number is the speed times the one before it: 16 * 1385 is 22160. The Maximum record
    // has 0 there.
    EXPECT_EQ(Bytes(56).text(0, "16x").number(44, 0).number(48, 1385).number(52, 22160).str(), dvd.records[1]);
    EXPECT_EQ(std::string("4x"), dvd.records[4].c_str());
    ASSERT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 5, (int)'F', 1));
    Collected cd;
    ASSERT_EQ(S_OK, enumSpeeds(ctrl.get(), &cd, &count));
    ASSERT_EQ(5, count);
    EXPECT_EQ(std::string("48x"), cd.records[1].c_str());
    EXPECT_EQ(std::string("24x"), cd.records[4].c_str());
    // A reader lists none.
    ASSERT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 5, (int)'G', 1));
    Collected none;
    // A bound reader with no speeds is S_OK and 0, not the kNotBound of a world without recorders.
    EXPECT_EQ(S_OK, enumSpeeds(ctrl.get(), &none, &count));
    EXPECT_EQ(0, count);
}

TEST_F(ThreeRecorders, TraysAndLocksAreTheWorlds) {
    auto ctrl = controller();
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 12, "F:", 0ul, 0ul));  // EjectDevice
    EXPECT_EQ("open", world.key('F', "Tray"));
    // The letter alone, in lower case and without a colon, names the same recorder as the form
    // above.
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 11, "f", 0ul, 0ul));  // LoadDevice
    EXPECT_EQ("closed", world.key('F', "Tray"));
    // NULL names the active recorder.
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 12, (const char*)nullptr, 0ul, 0ul));
    EXPECT_EQ("open", world.key('E', "Tray"));
    // E's disc is still in the world but cannot be seen through an open tray.
    EXPECT_FALSE(slot<BOOL>(ctrl.get(), 13));
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 11, "", 0ul, 0ul));
    // The first number after the letter chooses: 0 locks and stores this process's id as LockPid,
    // 1 unlocks and sets it back to 0.
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 10, "E:", 0ul, 0ul));  // LockDevice
    EXPECT_EQ(std::to_string(GetCurrentProcessId()), world.key('E', "LockPid"));
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 10, "E:", 1ul, 0ul));
    EXPECT_EQ("0", world.key('E', "LockPid"));
    // A character that is no letter is refused as an argument, while Q: is well formed and merely
    // names no recorder, hence kGone below.
    EXPECT_EQ(E_INVALIDARG, slot<HRESULT>(ctrl.get(), 12, "?:", 0ul, 0ul));
    EXPECT_EQ(kGone, slot<HRESULT>(ctrl.get(), 12, "Q:", 0ul, 0ul));
}

TEST(DeviceController, InjectedFaultsReachTheCaller) {
    const HRESULT kInjected = (HRESULT)0x80041467;
    const struct {
        const char* operation;
        HRESULT (*call)(IUnknown* ctrl);
    } cases[] = {
        {"EnumDevice", [](IUnknown* c) { Collected out; int n; return enumDevices(c, 1, &out, &n); }},
        {"EnumDeviceSpeed", [](IUnknown* c) { Collected out; int n; return enumSpeeds(c, &out, &n); }},
        {"SetActiveDevice", [](IUnknown* c) { return slot<HRESULT>(c, 5, (int)'E', 1); }},
        {"GetDeviceStatus", [](IUnknown* c) { int status; return slot<HRESULT>(c, 7, &status); }},
        {"Refresh", [](IUnknown* c) { return slot<HRESULT>(c, 8); }},
        {"GetCapacitySectors", [](IUnknown* c) { DWORD n; return slot<HRESULT>(c, 25, &n); }},
        {"QueryDVDCapacity",
         [](IUnknown* c) {
             return slot<HRESULT>(faceOf(c, kDiscInfo).get(), 65, (DWORD*)nullptr, (void*)nullptr, (DWORD*)nullptr,
                                  (DWORD*)nullptr);
         }},
        {"TestAndSetBusy", [](IUnknown* c) { return slot<HRESULT>(faceOf(c, kBusy).get(), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // A new world for each case, so neither a fault nor the job taken by TestAndSetBusy
        // reaches the next.
        EngineWorld world;
        world.add(EngineWorld::dvdWriter('E')).fault({c.operation, 0, (unsigned long)kInjected}).write();
        auto ctrl = controller();
        EXPECT_EQ(kInjected, c.call(ctrl.get()));
        // For TestAndSetBusy this also proves that the failed call took nothing: had it, the
        // second would answer kInUse.
        EXPECT_EQ(S_OK, c.call(ctrl.get()));  // the fault is spent
    }
}

TEST(DeviceController, AJobHoldsTheRecorderAcrossProcesses) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    auto ctrl = controller();
    auto busy = faceOf(ctrl.get(), kBusy);
    ASSERT_TRUE(busy);
    ASSERT_EQ(S_OK, slot<HRESULT>(busy.get(), 3));  // TestAndSetBusy
    // Taken means taken, for this process too.
    EXPECT_EQ(kInUse, slot<HRESULT>(busy.get(), 3));
    // Another process can neither take it nor open its tray.
    EXPECT_EQ((DWORD)kInUse, runProbe("busy E"));
    EXPECT_EQ((DWORD)kInUse, runProbe("eject E"));
    // Our own job still drives the recorder.
    EXPECT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 12, "E:", 0ul, 0ul));
    EXPECT_EQ(S_OK, slot<HRESULT>(busy.get(), 4));  // ClearBusy
    // Clearing what is already free gives S_FALSE, a success code and not an error.
    EXPECT_EQ(S_FALSE, slot<HRESULT>(busy.get(), 4));
    // The other process takes it and ends: a job of a process that has
    // ended holds nothing.
    EXPECT_EQ((DWORD)S_OK, runProbe("busy E"));
    // The ended process has left its id behind, so the next take cannot go by a nonzero JobPid; it
    // has to find that the process is gone and put its own id there.
    EXPECT_NE("0", world.key('E', "JobPid"));
    EXPECT_EQ(S_OK, slot<HRESULT>(busy.get(), 3));
    EXPECT_EQ(std::to_string(GetCurrentProcessId()), world.key('E', "JobPid"));
    // Freed first, so that the refusal below can come only from the Busy key.
    EXPECT_EQ(S_OK, slot<HRESULT>(busy.get(), 4));
    // A recorder another program holds cannot be taken.
    world.setKey('E', "Busy", "1");
    EXPECT_EQ(kInUse, slot<HRESULT>(busy.get(), 3));
}

}  // namespace
}  // namespace enginetest
