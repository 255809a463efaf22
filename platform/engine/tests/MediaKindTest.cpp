// Every medium kind as the device, its drive commands, the media
// information and the write-speed list report it.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// One row is a disc put into a drive, followed by the answers expected for it. The same numbers
// are compared with several interfaces, so a row also checks that these agree with each other.
struct MediumCase {
    const char* medium;
    const char* state;
    int layers;
    bool writer;  // in the DVD writer, else in a DVD reader
    // Depends on the drive as well as the disc: a blank CD-R gives 0x00004001 in the writer and
    // 0x00044000 in the reader. The rows with two layers all carry 0x00800000.
    DWORD flags;
    DWORD capacity;
    // Sectors that can still be written in this drive. The appendable CD-R has 359846 - 1000 =
    // 358846 left; a blank disc in a reader has 0, while its capacity stays the same.
    DWORD free;
    // The current profile number of the MMC standard, as GET CONFIGURATION returns it.
    WORD profile;
    int bookType;  // -1: not a DVD
    bool erasable;
    // Tells the state as well as the medium: CD-RW is 0x408 when blank and 0x401 when closed. Two
    // layers add 0x8000, as in 0x803 and 0x8803 for DVD-ROM.
    DWORD kind;
};

const MediumCase kCases[] = {
    {"CD-ROM", "closed", 1, true, 0x00020010, 300000, 0, 0x08, -1, false, 0x101},
    {"CD-R", "blank", 1, true, 0x00004001, 359846, 359846, 0x09, -1, false, 0x208},
    {"CD-R", "appendable", 1, true, 0x00004011, 359846, 358846, 0x09, -1, false, 0x201},
    {"CD-R", "blank", 1, false, 0x00044000, 359846, 0, 0x09, -1, false, 0x208},
    {"CD-RW", "blank", 1, true, 0x00008001, 359846, 359846, 0x0A, -1, true, 0x408},
    {"CD-RW", "closed", 1, true, 0x00008010, 359846, 0, 0x0A, -1, true, 0x401},
    {"DVD-ROM", "closed", 1, true, 0x00020014, 2000000, 0, 0x10, 0, false, 0x803},
    {"DVD-ROM", "closed", 2, true, 0x00820014, 2000000, 0, 0x10, 0, false, 0x8803},
    {"DVD-R", "blank", 1, true, 0x00002005, 2298496, 2298496, 0x11, 2, false, 0x1008},
    {"DVD-R", "closed", 1, true, 0x00002014, 2298496, 0, 0x11, 2, false, 0x1003},
    {"DVD-RW", "blank", 1, true, 0x00000205, 2297888, 2297888, 0x14, 3, true, 0x2008},
    {"DVD+R", "blank", 1, true, 0x00000105, 2295104, 2295104, 0x1B, 10, false, 0x1008},
    {"DVD+RW", "blank", 1, true, 0x0000000D, 2295104, 2295104, 0x1A, 9, true, 0x2008},
    {"DVD+R DL", "blank", 2, true, 0x00800105, 4173824, 4173824, 0x2B, 14, false, 0x9008},
    {"DVD-R DL", "blank", 2, true, 0x00802005, 4171712, 4171712, 0x15, 2, false, 0x9008},
    {"DVD-RAM", "blank", 1, true, 0x00000045, 2236704, 2236704, 0x12, 1, true, 0x4008},
    {"DVD+R", "blank", 1, false, 0x00040104, 2295104, 0, 0x1B, 10, false, 0x1008},
};

TEST(EngineMediaKinds, EveryKindAnswersAsItsDisc) {
    for (const MediumCase& c : kCases) {
        SCOPED_TRACE(std::string(c.medium) + " " + c.state + (c.writer ? " in a writer" : " in a reader"));
        // A new world for each row, so that no disc or drive state carries over. The setup is
        // complete before write(), and the device is asked for only after it.
        EngineWorld world;
        testkit::RecorderSetup setup = c.writer ? EngineWorld::dvdWriter('E') : EngineWorld::dvdReader('E');
        setup.medium = c.medium;
        setup.state = c.state;
        setup.layers = c.layers;
        world.add(setup).write();
        auto device = deviceFor('E');
        ASSERT_TRUE(device);

        DWORD flags = 0, free = 0;
        ASSERT_EQ(S_OK, device->GetDiscFlags(&flags, &free));
        EXPECT_EQ(c.flags, flags);
        EXPECT_EQ(c.free, free);

        auto status = query<IEngineDiscStatus>(device.get(), IID_IEngineDiscStatus);
        DWORD st = 0, fr = 0, capA = 0, capB = 0;
        ASSERT_EQ(S_OK, status->GetDiscStatus(&st, &fr, &capA, &capB));
        EXPECT_EQ(c.flags, st);
        EXPECT_EQ(c.capacity, capA);
        EXPECT_EQ(c.capacity, capB);

        auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
        int size = 0;
        BYTE* buffer = control->GetBuffer(&size);
        // The largest answer to READ DVD STRUCTURE for the physical format is a 4-byte header and
        // 2048 bytes of data, 2052 in all.
        ASSERT_GE(size, 2052);
        // The drive commands return 1 on success and 0 on failure. They share one buffer here, so
        // each answer has to be checked before the next command is sent.
        ASSERT_EQ(1, control->ReadDiscInformation(buffer, 100));
        EXPECT_EQ(c.erasable, (buffer[2] & 0x10) != 0);
        ASSERT_EQ(1, control->GetConfiguration(buffer, 100, 0, 0));
        // The big-endian length does not count its own four bytes. The rest of the header takes 4,
        // so more than 4 means that at least one feature descriptor follows.
        EXPECT_GT((buffer[0] << 24 | buffer[1] << 16 | buffer[2] << 8 | buffer[3]), 4);
        EXPECT_EQ(c.profile, buffer[6] << 8 | buffer[7]);
        // A disc that is not a DVD must make the command fail with sense key 5, ILLEGAL REQUEST,
        // instead of returning an empty structure.
        int dvd = control->ReadDvdStructure(buffer, 100, 0, 0, 0);
        if (c.bookType < 0) {
            EXPECT_EQ(0, dvd);
            EXPECT_EQ(5, control->GetSenseKey());
        } else {
            ASSERT_EQ(1, dvd);
            EXPECT_GT(buffer[0] << 8 | buffer[1], 4);
            EXPECT_EQ(c.bookType, buffer[4] >> 4);
            // Bits 5 and 6 hold the number of layers less one, so a two-layer disc gives 1.
            EXPECT_EQ(c.layers - 1, (buffer[6] >> 5) & 3);
            EXPECT_EQ(0, buffer[5] >> 4);  // 120 mm
        }

        auto media = create<IEngineMediaInfo>(CLSID_EngineMediaInfo, IID_IEngineMediaInfo);
        ASSERT_EQ(S_OK, media->Open("E:", 0, 0));
        DWORD kind = 0;
        ASSERT_EQ(S_OK, media->GetKind(&kind));
        EXPECT_EQ(c.kind, kind);

        auto speeds = query<IEngineWriteSpeeds>(device.get(), IID_IEngineWriteSpeeds);
        int count = -1;
        ASSERT_EQ(S_OK, speeds->GetCount(&count));
        // Drive and medium decide this, not the space left: the condition does not look at c.free,
        // so a full disc that is not ROM still lists its speeds in a writer.
        bool writable = c.writer && !(c.flags & ENGINE_DISC_ROM);
        EXPECT_EQ(writable ? 5 : 0, count);
    }
}

TEST(EngineMediaKinds, WriteSpeedListStartsWithTheMaximumEntry) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('F')).write();
    struct Case {
        char letter;
        // The speed factor is wSpeed / wDivisor. For the DVD writer 160 / 10 = 16, and 16 * 1385 =
        // 22160 kB/s; for the CD writer 48 / 1 = 48, and 48 * 176 = 8448.
        WORD divisor;
        std::vector<std::pair<WORD, DWORD>> entries;
    };
    const Case cases[] = {
        {'E', 10, {{0xFFFF, 22160}, {160, 22160}, {120, 16620}, {80, 11080}, {40, 5540}}},
        {'F', 1, {{0xFFFF, 8448}, {48, 8448}, {40, 7040}, {32, 5632}, {24, 4224}}},
    };
    for (const Case& c : cases) {
        auto speeds = query<IEngineWriteSpeeds>(deviceFor(c.letter).get(), IID_IEngineWriteSpeeds);
        int count = 0;
        ASSERT_EQ(S_OK, speeds->GetCount(&count));
        // Stops the test on a mismatch, because the loop below indexes the expected entries by the
        // reported count.
        ASSERT_EQ((int)c.entries.size(), count);
        for (int i = 0; i < count; ++i) {
            ENGINE_WRITE_SPEED e{};
            ASSERT_EQ(S_OK, speeds->GetSpeed(i, &e));
            EXPECT_EQ(c.entries[(size_t)i].first, e.wSpeed) << c.letter << i;
            EXPECT_EQ(c.divisor, e.wDivisor);
            EXPECT_EQ(c.entries[(size_t)i].second, e.dwKBps);
        }
        // Valid indexes run from 0 to count - 1, so count itself is the first one refused.
        ENGINE_WRITE_SPEED e{};
        EXPECT_EQ(E_INVALIDARG, speeds->GetSpeed(count, &e));
    }
}

TEST(EngineMediaKinds, ModeSenseAndPerformanceFollowTheSelectedSpeed) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    auto device = deviceFor('E');
    auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
    auto speed = query<IEngineSpeed>(device.get(), IID_IEngineSpeed);
    BYTE* b = control->GetBuffer(nullptr);
    ASSERT_EQ(1, control->ModeSense(b, 1024, 0, 0x2A));
    // The page follows the 8-byte mode header and any block descriptors, whose length is in bytes
    // 6 and 7. With no descriptors it starts at offset 8.
    int page = 8 + (b[6] << 8 | b[7]);
    EXPECT_EQ(0x2A, b[page]);
    EXPECT_EQ(22160, b[page + 8] << 8 | b[page + 9]);   // top speed
    EXPECT_EQ(2048, b[page + 12] << 8 | b[page + 13]);  // buffer
    // A speed between two steps selects the lower one.
    ASSERT_EQ(1, control->SetSpeed(12000, 0xFFFF));
    // The buffer still holds the page from before the speed change, so it must be fetched again.
    ASSERT_EQ(1, control->ModeSense(b, 1024, 0, 0x2A));
    // 12000 lies between the steps 11080 (8x) and 16620 (12x), so 11080 is reported as the current
    // speed.
    EXPECT_EQ(11080, b[page + 14] << 8 | b[page + 15]);
    // Undoes the choice of 11080, so that the performance data below shows the top speed again.
    ASSERT_EQ(S_OK, speed->SelectMaxSpeed(-1));
    ASSERT_EQ(1, control->GetPerformance(b, 1024, 0, 0x10, 0x20));
    EXPECT_EQ(22160u, (DWORD)(b[12] << 24 | b[13] << 16 | b[14] << 8 | b[15]));
    ASSERT_EQ(1, control->GetPerformance(b, 1024, 3, 0, 0x20));
    DWORD len = (DWORD)(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    // The length leaves out its own four bytes but counts the other four of the header. Then come
    // four descriptors of 16 bytes, 4 + 64 = 68: one for each real speed step, without the 0xFFFF
    // entry of the write-speed list.
    EXPECT_EQ(4u + 16 * 4, len);
    // A page the drive does not have fails with a sense key, and is not answered with an empty
    // page.
    EXPECT_EQ(0, control->ModeSense(b, 1024, 0, 0x05));
    EXPECT_EQ(5, control->GetSenseKey());
}

}  // namespace
}  // namespace enginetest
