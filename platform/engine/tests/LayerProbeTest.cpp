// The dual-layer test of the burn pages, step by step as they take it: the
// probe made in process, initialised with the host's options and modules,
// its device manager choosing the recorder by the list value's words, and
// the layer record of slot 65, which the device controller answers alike.

#include <cstring>
#include <string>

#include "SlotCaller.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::RecorderSetup;

struct LayerRecord {
    int format, layers, bookType;
};

// The list value of a recorder: its second address number in the high word,
// its first in the low word.
DWORD listValue(char letter, int hostAdapter) { return ((DWORD)hostAdapter << 16) | (BYTE)letter; }

// The burn pages' test: TRUE for a DVD-R DL in a double-layer recorder.
bool isDvdMinusRDoubleLayer(DWORD value) {
    Ptr<IUnknown> probe;
    if (CoCreateInstance(guidOf(kLayerProbeClass), nullptr, CLSCTX_INPROC_SERVER, guidOf(kLayerProbe),
                         (void**)probe.out()) != S_OK)
        return false;
    // The host's two libraries; either may be missing.
    HMODULE first = GetModuleHandleA("kernel32.dll"), second = nullptr;
    EXPECT_EQ(S_OK, slot<HRESULT>(probe.get(), 3, 0, 1, 0, 1, 1, first, second));
    Ptr<IUnknown> manager;
    if (FAILED(slot<HRESULT>(probe.get(), 5, manager.out())) || !manager) return false;
    slot<HRESULT>(manager.get(), 7, (int)(value & 0xFFFF), (int)(value >> 16));
    auto info = faceOf(manager.get(), kDiscInfo);
    if (!info) return false;
    LayerRecord record = {1, 1, 2};
    slot<HRESULT>(info.get(), 65, (DWORD*)nullptr, &record, (DWORD*)nullptr, (DWORD*)nullptr);
    return slot<BOOL>(manager.get(), 32) != 0 && record.format == 2;
}

TEST(LayerProbe, TellsADvdMinusRDoubleLayerDiscInADoubleLayerRecorder) {
    struct Case {
        const char* medium;
        unsigned long caps;
        bool dual;
    };
    const unsigned long kDoubleLayerWriter = 0xFF046018, kSingleLayerWriter = 0xBF046018;
    const Case cases[] = {
        {"DVD-R DL", kDoubleLayerWriter, true},   {"DVD-R DL", kSingleLayerWriter, false},
        {"DVD+R DL", kDoubleLayerWriter, false},  {"DVD-R", kDoubleLayerWriter, false},
        {"DVD-ROM", kDoubleLayerWriter, false},   {"CD-R", kDoubleLayerWriter, false},
        {"none", kDoubleLayerWriter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.medium) + (c.caps == kDoubleLayerWriter ? " in a double-layer writer" : ""));
        EngineWorld world;
        RecorderSetup r = EngineWorld::dvdWriter('E');
        r.medium = c.medium;
        r.caps = c.caps;
        world.add(EngineWorld::cdWriter('F')).add(r).write();
        EXPECT_EQ(c.dual, isDvdMinusRDoubleLayer(listValue('E', 1)));
    }
}

TEST(LayerProbe, HandsOutItsDeviceManagerOnlyOnceInitialised) {
    EngineWorld world;
    RecorderSetup r = EngineWorld::dvdWriter('E');
    r.medium = "DVD-R DL";
    world.add(r).write();
    auto probe = makeObject(kLayerProbeClass, kLayerProbe);
    Ptr<IUnknown> manager;
    EXPECT_EQ(E_UNEXPECTED, slot<HRESULT>(probe.get(), 5, manager.out()));
    EXPECT_FALSE(manager);
    ASSERT_EQ(S_OK, slot<HRESULT>(probe.get(), 3, 0, 1, 0, 1, 1, (HMODULE) nullptr, (HMODULE) nullptr));
    ASSERT_EQ(S_OK, slot<HRESULT>(probe.get(), 5, manager.out()));
    // No recorder chosen, or a list value that names none: the record is
    // cleared, not left as the caller preset it.
    auto info = faceOf(manager.get(), kDiscInfo);
    LayerRecord record = {1, 1, 2};
    EXPECT_EQ((HRESULT)0x8004145B, slot<HRESULT>(info.get(), 65, (DWORD*)nullptr, &record, (DWORD*)nullptr,
                                                 (DWORD*)nullptr));
    EXPECT_EQ(0, record.format);
    EXPECT_EQ(E_INVALIDARG, slot<HRESULT>(manager.get(), 7, (int)'E', 7));
    EXPECT_FALSE(slot<BOOL>(manager.get(), 32));
}

// The record and room of slot 65 (and slot 66) are the same through the
// device controller as through the probe's device manager.
TEST(LayerProbe, DiscInformationIsAlikeThroughBothObjects) {
    struct Case {
        const char* medium;
        const char* state;
        LayerRecord layers;
        DWORD usable, capacity;
    };
    const Case cases[] = {
        {"DVD-R DL", "blank", {2, 2, 2}, 4171712, 4171712},
        {"DVD+R DL", "blank", {1, 2, 14}, 4173824, 4173824},
        {"DVD+RW", "appendable", {1, 1, 9}, 2294104, 2295104},
        {"DVD-ROM", "closed", {1, 1, 0}, 0, 2000000},
        {"CD-RW", "appendable", {1, 1, -1}, 358846, 359846},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medium);
        EngineWorld world;
        RecorderSetup r = EngineWorld::dvdWriter('E');
        r.medium = c.medium;
        r.state = c.state;
        world.add(r).write();
        auto ctrl = makeObject(kDeviceCtrlClass, kDeviceCtrl);
        auto probe = makeObject(kLayerProbeClass, kLayerProbe);
        ASSERT_EQ(S_OK, slot<HRESULT>(probe.get(), 3, 0, 1, 0, 1, 1, (HMODULE) nullptr, (HMODULE) nullptr));
        Ptr<IUnknown> manager;
        ASSERT_EQ(S_OK, slot<HRESULT>(probe.get(), 5, manager.out()));
        ASSERT_EQ(S_OK, slot<HRESULT>(manager.get(), 7, (int)'E', 1));
        std::string answers[2];
        int i = 0;
        for (IUnknown* object : {ctrl.get(), manager.get()}) {
            auto info = faceOf(object, kDiscInfo);
            ASSERT_TRUE(info);
            DWORD flags = 0, usable = 0, capacity = 0, cdFlags = 0, cdUsable = 0;
            LayerRecord record = {1, 1, 2};
            ASSERT_EQ(S_OK, slot<HRESULT>(info.get(), 65, &flags, &record, &usable, &capacity));
            ASSERT_EQ(S_OK, slot<HRESULT>(info.get(), 66, &cdFlags, &cdUsable));
            EXPECT_EQ(c.layers.format, record.format);
            EXPECT_EQ(c.layers.layers, record.layers);
            EXPECT_EQ(c.layers.bookType, record.bookType);
            EXPECT_EQ(c.usable, usable);
            EXPECT_EQ(c.capacity, capacity);
            EXPECT_EQ(flags, cdFlags);
            EXPECT_EQ(usable, cdUsable);
            answers[i++] = std::to_string(flags) + " " + std::to_string(usable);
            // Every out may be NULL.
            EXPECT_EQ(S_OK, slot<HRESULT>(info.get(), 65, (DWORD*)nullptr, (LayerRecord*)nullptr, (DWORD*)nullptr,
                                          (DWORD*)nullptr));
        }
        EXPECT_EQ(answers[0], answers[1]);
    }
}

}  // namespace
}  // namespace enginetest
