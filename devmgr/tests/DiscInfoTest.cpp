// Disc-state and book-type flags, disc space and media information of the
// disc in a virtual recorder.

#include <string.h>

#include <string>

#include <engine/EngineInterfaces.h>

#include "WorldTest.h"

namespace {

class DiscInfo : public WorldTest {};

struct MediumCase {
    const char* medium;
    const char* state;
    unsigned long caps;
    DWORD discFlags;
    DWORD bookFlags;
};

TEST_F(DiscInfo, DiscFlagsAndBookTypesPerMediumKind) {
    const DWORD k120mm = 0x20000000;
    const MediumCase cases[] = {
        {"CD-R", "blank", 0xFF046018, 0x4001, 0x2},
        {"CD-R", "appendable", 0xFF046018, 0x4011, 0x2},
        {"CD-R", "closed", 0xFF046018, 0x4010, 0x2},
        {"CD-RW", "blank", 0xFF046018, 0x8001, 0x4},
        {"CD-RW", "appendable", 0xFF046018, 0x8031, 0x4},  // gains 0x20
        {"CD-ROM", "closed", 0xFF046018, 0x20010, 0x1},
        {"DVD-ROM", "closed", 0xFF046018, 0x20014, 0x10000 | k120mm},
        {"DVD-R", "blank", 0xFF046018, 0x2005, 0x40000 | k120mm},
        {"DVD-RW", "blank", 0xFF046018, 0x205, 0x80000 | k120mm},
        {"DVD+R", "appendable", 0xFF046018, 0x115, 0x100000 | k120mm},
        {"DVD+RW", "blank", 0xFF046018, 0x8F, 0x200000 | k120mm},
        {"DVD+RW", "appendable", 0xFF046018, 0x9F, 0x200000 | k120mm},
        // Holding data and closed: overwritable in place but not appendable.
        {"DVD+RW", "closed", 0xFF046018, 0x9E, 0x200000 | k120mm},
        {"DVD-RAM", "blank", 0xFF046018, 0x47, 0x20000 | k120mm},
        {"DVD+R DL", "blank", 0xFF046018, 0x800105, 0x400000 | 0x10000000 | k120mm},
        // A recorder that cannot write the disc: no 0x1, 0x2, 0x20, 0x80, 0x1000.
        {"DVD-RAM", "blank", 0x7F006018, 0x40044, 0x20000 | k120mm},
        {"DVD+RW", "appendable", 0xDF006018, 0x4001C, 0x200000 | k120mm},
    };
    for (const MediumCase& c : cases) {
        testkit::RecorderSetup e = Drive('E', c.medium, c.state);
        e.caps = c.caps;
        World({e});
        ASSERT_EQ(kvsInitDevice(), S_OK);
        SCOPED_TRACE(std::string(c.medium) + " " + c.state + " caps " + std::to_string(c.caps));
        EXPECT_EQ(kvsGetDiscInfo(0), c.discFlags);
        DWORD flags = 0;
        EXPECT_EQ(kvsGetDiscInfoEx(0, &flags), S_OK);
        EXPECT_EQ(flags, c.discFlags);
        DWORD disc = 0, book = 0;
        EXPECT_EQ(kvsGetDiscInfoWithBookType(0, &disc, &book), S_OK);
        EXPECT_EQ(disc, c.discFlags);
        EXPECT_EQ(book, c.bookFlags);
    }
}

TEST_F(DiscInfo, CdRwBookTypeNeedsNoConfigurationQuery) {
    World({Drive('E', "CD-RW", "appendable")});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DWORD disc = 0, book = 0;
    EXPECT_EQ(kvsGetDiscInfoWithBookType(0, &disc, &book), S_OK);
    EXPECT_EQ(book, 0x4u);
    EXPECT_EQ(LoggedCalls("ReadDiscInformation"), 1);
    EXPECT_EQ(LoggedCalls("GetConfiguration"), 0);
}

TEST_F(DiscInfo, NoDiscBusyDriveAndUnknownIndex) {
    testkit::RecorderSetup busy = Drive('F');
    busy.busy = true;
    World({Drive('E', "none"), busy});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsGetDiscInfo(0), 0u);
    DWORD disc = 1, book = 1;
    EXPECT_EQ(kvsGetDiscInfoWithBookType(0, &disc, &book), S_OK);
    EXPECT_EQ(disc, 0u);
    EXPECT_EQ(book, 0u);

    // A drive held by another program answers that it is in use.
    disc = book = 1;
    EXPECT_EQ(kvsGetDiscInfoWithBookType(1, &disc, &book), ENGINE_E_BUSY);
    EXPECT_EQ(disc, 0u);
    EXPECT_EQ(book, 0u);

    DWORD flags = 1;
    EXPECT_EQ(kvsGetDiscInfoEx(7, &flags), E_INVALIDARG);  // the engine's answer
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(kvsGetDiscInfo(7), 0u);
}

struct Space {
    DWORD capacity = 0xDEAD, freeBlocks = 0xDEAD, used = 0xDEAD, blockSize = 0xDEAD;
};

TEST_F(DiscInfo, DiscSpaceOfBlankAppendableAndClosedDiscs) {
    struct Case {
        const char* medium;
        const char* state;
        DWORD capacity, freeBlocks, used;
    } cases[] = {
        {"CD-R", "blank", 359846, 359846, 0},
        {"CD-R", "appendable", 359846, 259846, 100000},
        {"DVD-R", "closed", 2298496, 0, 1500000},
    };
    for (const Case& c : cases) {
        testkit::RecorderSetup e = Drive('E', c.medium, c.state);
        e.used = (long)c.used;
        World({e});
        SCOPED_TRACE(std::string(c.medium) + " " + c.state);
        ASSERT_EQ(kvsInitDevice(), S_OK);
        Space s;
        EXPECT_TRUE(kvsGetDiscSpaceInfo(0, &s.capacity, &s.freeBlocks, &s.used, &s.blockSize));
        EXPECT_EQ(s.capacity, c.capacity);
        EXPECT_EQ(s.freeBlocks, c.freeBlocks);
        EXPECT_EQ(s.used, c.used);
        EXPECT_EQ(s.blockSize, 2048u);
    }
}

TEST_F(DiscInfo, DiscSpaceOutputsMayBeLeftOut) {
    testkit::RecorderSetup e = Drive('E', "CD-R", "appendable");
    e.used = 1234;
    World({e});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DWORD used = 0;
    EXPECT_TRUE(kvsGetDiscSpaceInfo(0, nullptr, nullptr, &used, nullptr));
    EXPECT_EQ(used, 1234u);
    DWORD capacity = 0;
    EXPECT_TRUE(kvsGetDiscSpaceInfo(0, &capacity, nullptr, nullptr, nullptr));
    EXPECT_EQ(capacity, 359846u);

    // Held by another program: FALSE with the defaults written.
    CurrentWorld().setKey('E', "Busy", "1");
    Space busy;
    EXPECT_FALSE(kvsGetDiscSpaceInfo(0, &busy.capacity, &busy.freeBlocks, &busy.used, &busy.blockSize));
    EXPECT_EQ(busy.capacity, 0u);
    EXPECT_EQ(busy.used, 0u);
    EXPECT_EQ(busy.blockSize, 2048u);

    // Outside the table: FALSE with the defaults written.
    for (int index : {-1, 1, 40}) {
        Space s;
        EXPECT_FALSE(kvsGetDiscSpaceInfo(index, &s.capacity, &s.freeBlocks, &s.used, &s.blockSize));
        EXPECT_EQ(s.capacity, 0u);
        EXPECT_EQ(s.freeBlocks, 0u);
        EXPECT_EQ(s.used, 0u);
        EXPECT_EQ(s.blockSize, 2048u);
    }
}

// A data disc's content: an ISO 9660 primary volume descriptor in sector 16.
std::string IsoImage(DWORD volumeSpaceSize) {
    std::string image(17 * 2048, '\0');
    char* pvd = &image[16 * 2048];
    pvd[0] = 1;
    memcpy(pvd + 1, "CD001", 5);
    pvd[6] = 1;
    memcpy(pvd + 80, &volumeSpaceSize, 4);
    for (int i = 0; i < 4; ++i) pvd[84 + i] = (char)(volumeSpaceSize >> (24 - 8 * i));
    return image;
}

TEST_F(DiscInfo, UsedBlocksFallBackToTheVolumeDescriptor) {
    // The engine cannot say how much is used: the descriptor on the disc
    // does.  A DVD+RW can be written in place, so its free blocks are the
    // rest of the disc; a descriptor claiming more than the disc holds
    // leaves none rather than a wrapped count.
    struct Case {
        DWORD volumeSize, freeBlocks;
    } cases[] = {{777, 2295104 - 777}, {3000000, 0}};
    testkit::RecorderSetup dvdRw = Drive('E', "DVD+RW", "closed");
    dvdRw.used = 20000;
    for (const Case& c : cases) {
        World({dvdRw}, {Fault("GetUsedBlocks", 'E', E_FAIL)}).writeContent('E', IsoImage(c.volumeSize));
        ASSERT_EQ(kvsInitDevice(), S_OK);
        Space s;
        EXPECT_TRUE(kvsGetDiscSpaceInfo(0, &s.capacity, &s.freeBlocks, &s.used, &s.blockSize));
        EXPECT_EQ(s.used, c.volumeSize);
        EXPECT_EQ(s.capacity, 2295104u);
        EXPECT_EQ(s.freeBlocks, c.freeBlocks);
        EXPECT_EQ(LoggedCalls("ReleaseReader"), 1);
    }

    // An appendable disc's open track tells its next writable address.
    testkit::RecorderSetup cdR = Drive('E', "CD-R", "appendable");
    cdR.used = 20000;
    World({cdR}, {Fault("GetUsedBlocks", 'E', E_FAIL)});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DWORD used = 0;
    EXPECT_TRUE(kvsGetDiscSpaceInfo(0, nullptr, nullptr, &used, nullptr));
    EXPECT_EQ(used, 20000u);
    EXPECT_EQ(LoggedCalls("GetTrackInfo"), 1);

    // A recorder in use is not read behind its owner: no fallback, used 0.
    World({dvdRw}, {Fault("GetUsedBlocks", 'E', ENGINE_E_BUSY)}).writeContent('E', IsoImage(777));
    used = 5;
    kvsGetDiscSpaceInfo(0, nullptr, nullptr, &used, nullptr);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(LoggedCalls("GetDiscInfo"), 0);
}

TEST_F(DiscInfo, UsedBlocksOfAMultisessionDiscComeFromItsLastSession) {
    // A 566-block first session and a 58-block second one: the second
    // session's descriptor lies at 566 + 16 and spans the whole disc.
    testkit::RecorderSetup cdR = Drive('E', "CD-R", "closed");
    cdR.used = 624;
    testkit::EngineWorld& world = World({cdR}, {Fault("GetUsedBlocks", 'E', E_FAIL)});
    world.setKey('E', "Sessions", "2");
    world.setKey('E', "Tracks", "2");
    world.setKey('E', "TrackTable", "1/0/566/data,2/566/58/data");
    std::string content = IsoImage(566);
    content.resize(566 * 2048, '\0');
    content += IsoImage(624);
    world.writeContent('E', content);
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DWORD used = 0;
    EXPECT_TRUE(kvsGetDiscSpaceInfo(0, nullptr, nullptr, &used, nullptr));
    EXPECT_EQ(used, 624u);
}

TEST_F(DiscInfo, DualLayerCapacityAndBlockSizeComeFromTheRecorder) {
    // A closed two-layer disc reporting nothing used: the recorder is asked,
    // and a 120 mm two-layer disc holds 0x3FB000 blocks.  Block sizes up to
    // 2048 read as 2048.
    struct Case {
        const char* reported;
        DWORD blockSize;
    } cases[] = {{"512", 2048}, {"2048", 2048}, {"4096", 4096}};
    for (const Case& c : cases) {
        testkit::RecorderSetup dl = Drive('E', "DVD+R DL", "closed");
        dl.capacity = 1000;
        dl.used = 0;
        dl.extra.push_back({"BlockSize", c.reported});
        World({dl});
        ASSERT_EQ(kvsInitDevice(), S_OK);
        Space s;
        EXPECT_TRUE(kvsGetDiscSpaceInfo(0, &s.capacity, &s.freeBlocks, &s.used, &s.blockSize));
        EXPECT_EQ(s.capacity, 0x3FB000u);
        EXPECT_EQ(s.freeBlocks, 0u);
        EXPECT_EQ(s.blockSize, c.blockSize) << c.reported;
        EXPECT_EQ(LoggedCalls("GetDiscSpace"), 1);
    }
}

TEST_F(DiscInfo, ADiscSpinningUpIsNotReadyToEveryQuery) {
    // Closing the tray spins the disc up for 2 s; the flag and space
    // queries agree that it is not ready, and neither waits for it.
    testkit::RecorderSetup open = Drive('E', "DVD-R");
    open.trayOpen = true;
    World({open}, {}, 1);
    ASSERT_EQ(kvsInitDevice(), S_OK);
    ASSERT_EQ(kvsEject('E', KVS_TRAY_CLOSE), S_OK);
    DWORD flags = 1;
    EXPECT_EQ(kvsGetDiscInfoEx(0, &flags), ENGINE_E_NOT_READY);
    EXPECT_EQ(flags, 0u);
    Space s;
    DWORD start = GetTickCount();
    EXPECT_FALSE(kvsGetDiscSpaceInfo(0, &s.capacity, &s.freeBlocks, &s.used, &s.blockSize));
    EXPECT_LT(GetTickCount() - start, 1500u);

    ASSERT_TRUE(kvsWaitForReady('E', 10, TRUE));
    EXPECT_EQ(kvsGetDiscInfoEx(0, &flags), S_OK);
    EXPECT_EQ(flags, 0x2005u);
    EXPECT_TRUE(kvsGetDiscSpaceInfo(0, &s.capacity, &s.freeBlocks, &s.used, &s.blockSize));
    EXPECT_EQ(s.freeBlocks, 2298496u);
}

TEST_F(DiscInfo, MediaInfoWithoutAndWithTheVRControl) {
    testkit::RecorderSetup cd = Drive('E', "CD-R", "appendable");
    cd.used = 4096;
    cd.tracks = 3;
    World({cd});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DRIVE_MEDIA_INFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = 32;
    // Without the VR control the kind flags are still filled.
    EXPECT_EQ(kvsGetInfo(0, &info), E_POINTER);
    EXPECT_EQ(info.cbSize, 32u);
    EXPECT_EQ(info.dwKindFlags, (DWORD)(ENGINE_KIND_CD_DATA | ENGINE_KIND_MEDIUM_CDR));
    EXPECT_EQ(info.dMediaSizeKB, 0.0);
    EXPECT_EQ(info.dRecordedSizeKB, 0.0);

    ASSERT_EQ(kvsInitVRControl(), S_OK);
    ASSERT_EQ(kvsInitVRControl(), S_OK);  // a second one replaces the first
    memset(&info, 0, sizeof(info));
    info.cbSize = 32;
    EXPECT_EQ(kvsGetInfo(0, &info), S_OK);
    EXPECT_EQ(info.cbSize, 32u);
    // Not a video-recording disc: the kind becomes its medium bit alone.
    EXPECT_EQ(info.dwKindFlags, (DWORD)ENGINE_KIND_MEDIUM_CDR);
    EXPECT_EQ(info.nMediaValue, 0);
    EXPECT_EQ(info.dMediaSizeKB, 2.0 * 4096);
    EXPECT_EQ(info.dRecordedSizeKB, 0.0);

    // A video-recording disc is measured by the VR control.
    testkit::RecorderSetup vr = Drive('E', "DVD-RW", "appendable");
    vr.content = "vr";
    vr.vrTitles = 3;
    vr.used = 10000;
    World({vr});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    ASSERT_EQ(kvsInitVRControl(), S_OK);
    memset(&info, 0, sizeof(info));
    EXPECT_EQ(kvsGetInfo(0, &info), S_OK);
    EXPECT_EQ(info.dwKindFlags, (DWORD)(ENGINE_KIND_VR | ENGINE_KIND_MEDIUM_DVDRW));
    EXPECT_EQ(info.nMediaValue, 3);
    EXPECT_EQ(info.dMediaSizeKB, 2.0 * 10000);
    EXPECT_EQ(info.dRecordedSizeKB, 2.0 * 10000);

    EXPECT_EQ(kvsGetInfo(-1, &info), E_INVALIDARG);
    EXPECT_EQ(info.dwKindFlags, 0u);
}

}  // namespace
