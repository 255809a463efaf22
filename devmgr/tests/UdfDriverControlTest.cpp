// The UDF reader switch over a stand-in driver: device names, control
// codes, input layouts and the status decoding, on both OS families.

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "UdfDriverControl.h"
#include "UdfDriverProtocol.h"
#include "UdfSystem.h"

namespace {

struct Request {
    HANDLE device;
    DWORD code;
    // A copy of the bytes, so that a test can compare them after the caller's buffer is gone.
    std::vector<BYTE> input;
};

// A driver that keeps the state word and answers the status request.
class FakeDriver : public CUdfSystem {
public:
    bool is9x = false;
    bool devicesPresent = true;
    bool failQuery = false;
    // Makes every control request fail, while failQuery fails only the query for the state word.
    bool failCodes = false;
    DWORD state = 0;
    BYTE status[128] = {};
    DWORD statusBytes = 128;
    std::vector<std::string> opened;
    std::vector<Request> requests;
    std::vector<std::string> events;  // opens, closes, waits and trays in order
    // Rises with each successful open and falls with each close, so 0 at the end of a test means
    // that no handle leaked.
    int openHandles = 0;

    // The default reply carries the right signature, so a test has to damage it to get a foreign
    // one.
    FakeDriver() { memcpy(status, udf::kStatusSignature, 16); }

    // Made-up handle values that let a test tell which device a request went to.
    static HANDLE HandleFor(const std::string& name) {
        if (name == udf::kHelperDevice9x) return (HANDLE)0x100;
        return (HANDLE)0x200;  // driver (9x) or drive (NT)
    }

    bool Is9xFamily() override { return is9x; }
    HANDLE OpenDevice(const char* name, DWORD, DWORD, DWORD, DWORD) override {
        // Recorded before the presence check, so failed attempts to open count too.
        opened.push_back(name);
        events.push_back(std::string("open ") + name);
        if (!devicesPresent) return INVALID_HANDLE_VALUE;
        ++openHandles;
        return HandleFor(name);
    }
    BOOL Control(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                 DWORD* returned) override {
        Request r{device, code, std::vector<BYTE>((BYTE*)in, (BYTE*)in + inSize)};
        requests.push_back(r);
        *returned = 0;
        // The request is already recorded at this point, so tests can count the ones that fail.
        if (failCodes) return FALSE;
        // On NT the size is checked as well: a query carries a 16-byte operation id alone, a set
        // the same id and a 4-byte state word, 20 bytes in all.
        bool isQuery = is9x ? code == udf::kQuery9x
                            : (code == udf::kQueryNT && inSize == 16);
        bool isSet = is9x ? code == udf::kSet9x : (code == udf::kSetNT && inSize == 20);
        bool isStatus = code == (is9x ? udf::kStatus9x : udf::kStatusNT);
        if (isQuery) {
            if (failQuery) return FALSE;
            memcpy(out, &state, 4);
            *returned = 4;
        } else if (isSet) {
            // The new state is the last 4 bytes in both layouts: offset 4 after the drive number
            // on 9x, offset 16 after the operation id on NT.
            memcpy(&state, (BYTE*)in + inSize - 4, 4);
        } else if (isStatus) {
            // The reply is cut to the caller's buffer or to statusBytes, whichever is smaller,
            // which lets a test send a short one.
            DWORD n = statusBytes < outSize ? statusBytes : outSize;
            memcpy(out, status, n);
            *returned = n;
        }
        // Codes not matched above, such as the commit and enable steps, succeed and return no
        // data.
        return TRUE;
    }
    void CloseDevice(HANDLE) override {
        --openHandles;
        events.push_back("close");
    }
    // Only records the wait, so the waits of 1000 and 3000 ms in Enable cost the tests no time.
    void Wait(DWORD ms) override { events.push_back("wait " + std::to_string(ms)); }
    HRESULT Eject(int letter, int mode) override {
        // Letter and mode are joined, so Eject('e', 1) becomes "tray e1".
        events.push_back("tray " + std::string(1, (char)letter) + std::to_string(mode));
        return S_OK;
    }

    std::vector<DWORD> Codes() const {
        std::vector<DWORD> codes;
        for (const Request& r : requests) codes.push_back(r.code);
        return codes;
    }
    int Trays() const {
        int n = 0;
        // The search is pinned to position 0, so it matches only events that begin with "tray",
        // and each match adds 1.
        for (const std::string& e : events) n += e.rfind("tray", 0) == 0;
        return n;
    }
};

// Builds the input expected on NT: the 16-byte id of the operation, then the state word if extra
// is given.
std::vector<BYTE> OperationInput(udf::Operation op, const DWORD* extra = nullptr) {
    std::vector<BYTE> v((const BYTE*)&udf::kOperationIds[op],
                        (const BYTE*)&udf::kOperationIds[op] + 16);
    if (extra) v.insert(v.end(), (const BYTE*)extra, (const BYTE*)extra + 4);
    return v;
}

// Builds the input expected on 9x: the 4-byte drive number, then the state word if extra is given.
std::vector<BYTE> DriveInput(DWORD drive, const DWORD* extra = nullptr) {
    std::vector<BYTE> v((const BYTE*)&drive, (const BYTE*)&drive + 4);
    if (extra) v.insert(v.end(), (const BYTE*)extra, (const BYTE*)extra + 4);
    return v;
}

TEST(UdfDriverControl, DisableOnNTSwitchesOffCommitsAndCyclesTheTray) {
    FakeDriver driver;
    driver.state = 0x6;  // other bits must survive
    CUdfDriverControl control(driver);
    EXPECT_TRUE(control.Disable('e'));
    ASSERT_EQ(driver.opened, std::vector<std::string>{"\\\\.\\e:"});
    EXPECT_EQ(driver.Codes(), (std::vector<DWORD>{udf::kQueryNT, udf::kSetNT, udf::kCommitNT}));
    // Disable sets bit 0 in the state it has queried: 0x6 becomes 0x7. Writing a plain 1 would
    // lose the other bits.
    DWORD expectedState = 0x7;
    EXPECT_EQ(driver.requests[0].input, OperationInput(udf::OpQuery));
    EXPECT_EQ(driver.requests[1].input, OperationInput(udf::OpSet, &expectedState));
    EXPECT_EQ(driver.requests[2].input, OperationInput(udf::OpCommit));
    EXPECT_EQ(driver.state, 0x7u);
    // The tray opens, then closes, so that Windows mounts the disc again.
    std::vector<std::string> trays;
    for (const std::string& e : driver.events)
        if (e.rfind("tray", 0) == 0) trays.push_back(e);
    EXPECT_EQ(trays, (std::vector<std::string>{"tray e1", "tray e0"}));
    EXPECT_EQ(driver.openHandles, 0);
}

// With bit 0 already set, Disable returns FALSE after the query, with no set, no commit and no
// tray movement, but still closes what it opened.
TEST(UdfDriverControl, DisableWhenAlreadyOffSendsNothingMore) {
    for (bool is9x : {false, true}) {
        FakeDriver driver;
        driver.is9x = is9x;
        driver.state = udf::kStateReaderOff;
        CUdfDriverControl control(driver);
        EXPECT_FALSE(control.Disable('E'));
        EXPECT_EQ(driver.requests.size(), 1u);  // the query only
        EXPECT_EQ(driver.Trays(), 0);
        EXPECT_EQ(driver.openHandles, 0);
    }
}

TEST(UdfDriverControl, DisableOn9xUsesTheDriverWithTheDriveNumber) {
    FakeDriver driver;
    driver.is9x = true;
    CUdfDriverControl control(driver);
    EXPECT_TRUE(control.Disable('F'));
    // Both devices are opened, the helper first, although all three requests of Disable go to the
    // driver.
    EXPECT_EQ(driver.opened, (std::vector<std::string>{udf::kHelperDevice9x, udf::kDriverDevice9x}));
    EXPECT_EQ(driver.Codes(), (std::vector<DWORD>{udf::kQuery9x, udf::kSet9x, udf::kCommit9x}));
    DWORD off = 1;
    // The drive number counts from A as 0, so F is 5.
    EXPECT_EQ(driver.requests[0].input, DriveInput(5));
    EXPECT_EQ(driver.requests[1].input, DriveInput(5, &off));
    EXPECT_EQ(driver.requests[2].input, DriveInput(5));
    for (const Request& r : driver.requests) EXPECT_EQ(r.device, (HANDLE)0x200);
    EXPECT_EQ(driver.openHandles, 0);
}

TEST(UdfDriverControl, EnableRunsBothStepsAroundAReopen) {
    {
        FakeDriver driver;
        // Bit 2 is set along with bit 0 to show that Enable writes 0 to the whole word, whereas
        // Disable keeps the other bits.
        driver.state = 0x5;
        CUdfDriverControl control(driver);
        EXPECT_TRUE(control.Enable('E'));
        // Both enable steps use the same code on NT, and only the operation id in the input tells
        // them apart.
        EXPECT_EQ(driver.Codes(), (std::vector<DWORD>{udf::kEnableNT, udf::kQueryNT, udf::kSetNT,
                                                      udf::kEnableNT}));
        DWORD zero = 0;
        EXPECT_EQ(driver.requests[0].input, OperationInput(udf::OpEnable1));
        EXPECT_EQ(driver.requests[2].input, OperationInput(udf::OpSet, &zero));
        EXPECT_EQ(driver.requests[3].input, OperationInput(udf::OpEnable2));
        EXPECT_EQ(driver.state, 0u);
        // The first step has its own handle, which is closed before the 1000 ms wait. Query, set
        // and second step share the reopened one, which stays open through the 3000 ms wait.
        EXPECT_EQ(driver.events, (std::vector<std::string>{"open \\\\.\\E:", "close", "wait 1000",
                                                           "open \\\\.\\E:", "wait 3000",
                                                           "close"}));
    }
    {
        FakeDriver driver;
        driver.is9x = true;
        CUdfDriverControl control(driver);
        EXPECT_TRUE(control.Enable('C'));
        EXPECT_EQ(driver.Codes(), (std::vector<DWORD>{udf::kEnable1_9x, udf::kQuery9x,
                                                      udf::kSet9x, udf::kEnable2_9x}));
        // The enable steps go to the helper device.
        EXPECT_EQ(driver.requests[0].device, (HANDLE)0x100);
        EXPECT_EQ(driver.requests[3].device, (HANDLE)0x100);
        EXPECT_EQ(driver.requests[0].input, DriveInput(2));
        EXPECT_EQ(driver.openHandles, 0);
    }
}

// A failed first step ends Enable at once: no query or set follows, and the handle is still
// closed.
TEST(UdfDriverControl, EnableFailsWhenTheFirstStepFails) {
    FakeDriver driver;
    driver.failCodes = true;
    CUdfDriverControl control(driver);
    EXPECT_FALSE(control.Enable('E'));
    EXPECT_EQ(driver.requests.size(), 1u);
    EXPECT_EQ(driver.openHandles, 0);
}

TEST(UdfDriverControl, IsEnabledReadsBitZeroOfTheStateWord) {
    FakeDriver driver;
    CUdfDriverControl control(driver);
    EXPECT_TRUE(control.IsEnabled('E'));
    driver.state = 1;
    EXPECT_FALSE(control.IsEnabled('E'));
    // A failed query reads as state 0.
    driver.failQuery = true;
    EXPECT_TRUE(control.IsEnabled('E'));
    // A device that does not open reads as disabled, unlike a failed query on an open device.
    driver.devicesPresent = false;
    EXPECT_FALSE(control.IsEnabled('E'));
}

// The low two bits of the state byte give the result, with 0 reported as 4; higher bits are
// ignored, so 0xFC | 2 gives 2. Counter A adds 0x8 from 1 to 49 and counter B adds 0x10 from 1 to
// 9, but neither does at 0 or at its limit of 50 or 10. The last case gives 4 + 0x8 + 0x10 = 0x1C.
TEST(UdfDriverControl, StatusDecoding) {
    struct Case {
        BYTE state;
        DWORD counterA, counterB;
        DWORD expected;
    } cases[] = {
        {0, 0, 0, 4},          {1, 0, 0, 1},          {2, 0, 0, 2},
        {3, 0, 0, 3},          {0xFC | 2, 0, 0, 2},   {1, 1, 0, 1 | 0x8},
        {1, 49, 0, 1 | 0x8},   {1, 50, 0, 1},         {1, 0, 1, 1 | 0x10},
        {1, 0, 9, 1 | 0x10},   {1, 0, 10, 1},         {0, 7, 3, 4 | 0x8 | 0x10},
    };
    for (bool is9x : {false, true}) {
        for (const Case& c : cases) {
            FakeDriver driver;
            driver.is9x = is9x;
            // The state byte is at offset 64 of the reply, counter A at 28 and counter B at 68.
            driver.status[64] = c.state;
            memcpy(driver.status + 28, &c.counterA, 4);
            memcpy(driver.status + 68, &c.counterB, 4);
            CUdfDriverControl control(driver);
            EXPECT_EQ(control.GetStatus('D'), c.expected)
                << "state " << (int)c.state << " counters " << c.counterA << "," << c.counterB;
            ASSERT_EQ(driver.requests.size(), 1u);
            EXPECT_EQ(driver.requests[0].code, is9x ? udf::kStatus9x : udf::kStatusNT);
            // NT sends no input with the status request; 9x the drive number.
            EXPECT_EQ(driver.requests[0].input, is9x ? DriveInput(3) : std::vector<BYTE>());
        }
    }
}

TEST(UdfDriverControl, ShortOrForeignStatusReplyGivesZero) {
    FakeDriver shortReply;
    shortReply.status[64] = 1;
    // One byte short of the full 128, with a valid signature and state, so only the length can
    // cause the 0.
    shortReply.statusBytes = 127;
    EXPECT_EQ(CUdfDriverControl(shortReply).GetStatus('D'), 0u);

    FakeDriver foreign;
    foreign.status[64] = 1;
    // Flipping one signature byte is enough to have a full-length reply refused.
    foreign.status[0] ^= 0xFF;
    EXPECT_EQ(CUdfDriverControl(foreign).GetStatus('D'), 0u);
}

TEST(UdfDriverControl, LettersThatNameNoDriveOpenNothing) {
    // 9x: only upper-case letters; NT: only letters, in either case.
    struct Case {
        bool is9x;
        int letter;
        // '@' comes just before 'A' and would give drive number -1. The low byte of 0x145 is 'E',
        // so the letter must be checked before it is narrowed to a char.
        bool opens;
    } cases[] = {{true, 'e', false}, {true, '@', false}, {true, 'Z', true},
                 {false, 'e', true}, {false, '\\', false}, {false, 0x145, false},
                 {false, 0, false}};
    for (const Case& c : cases) {
        FakeDriver driver;
        driver.is9x = c.is9x;
        CUdfDriverControl control(driver);
        // The fake's state is 0, which reads as enabled, so the answer is TRUE exactly when the
        // device was opened.
        BOOL enabled = control.IsEnabled(c.letter);
        EXPECT_EQ(!driver.opened.empty(), c.opens) << c.letter;
        EXPECT_EQ(enabled, c.opens ? TRUE : FALSE) << c.letter;
        if (!c.opens) {
            EXPECT_FALSE(control.Disable(c.letter));
            EXPECT_FALSE(control.Enable(c.letter));
            EXPECT_EQ(control.GetStatus(c.letter), 0u);
            // Checked after all four calls, so none of them sent a request for a bad letter.
            EXPECT_TRUE(driver.requests.empty());
        }
    }
}

}  // namespace
