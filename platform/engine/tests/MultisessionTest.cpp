// Discs with earlier sessions: the table of contents places every session
// where it was written, files of an earlier session (empty ones too) show
// as lying on the disc, and a disc whose tree cannot be read is not
// continued over it.

#include <cstdio>
#include <cstring>

#include "ImageTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// Binds a recorder-bound image to the disc in the recorder, adds files and
// writes them as a session that keeps the disc open.
void writeSession(char letter, const testkit::TempDir& src, const std::map<std::string, std::string>& files) {
    auto image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    ASSERT_EQ(S_OK, image->Bind(deviceFor(letter).get()));
    Ptr<ILayoutFolder> root;
    ASSERT_EQ(S_OK, image->GetRoot(root.out()));
    addFiles(root.get(), src, files);
    ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, ENGINE_WRITE_KEEP_OPEN | ENGINE_WRITE_ALWAYS, nullptr, nullptr));
}

TEST(Multisession, EachSessionLiesWhereTheTableOfContentsSays) {
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).write();
    testkit::TempDir src;
    writeSession('F', src, {{"first.bin", std::string(1100000, '1')}});
    const DWORD firstEnd = std::stoul(world.key('F', "Used"));
    writeSession('F', src, {{"second.txt", "two"}});
    const DWORD used = std::stoul(world.key('F', "Used"));
    ASSERT_GT(used, firstEnd);

    auto reader = query<IEngineTrackReader>(deviceFor('F').get(), IID_IEngineTrackReader);
    ASSERT_TRUE(reader);
    ENGINE_TRACK_RECORD one = {}, two = {};
    ASSERT_EQ(S_OK, reader->GetTrackInfo(0, 1, &one));
    ASSERT_EQ(S_OK, reader->GetTrackInfo(0, 2, &two));
    EXPECT_EQ(1, one.nSessionNumber);
    EXPECT_EQ(0u, one.dwStartSector);
    EXPECT_EQ(firstEnd, one.dwLength);
    EXPECT_EQ(2, two.nSessionNumber);
    EXPECT_EQ(firstEnd, two.dwStartSector);
    EXPECT_EQ(used - firstEnd, two.dwLength);
    ENGINE_SESSION_RECORD last = {};
    ASSERT_EQ(S_OK, reader->GetSessionInfo(&last));
    EXPECT_EQ(2, last.nSessionNumber);
    EXPECT_EQ(2, last.nFirstTrack);
    EXPECT_EQ(firstEnd, last.dwStartSector);

    // A reader going by the table finds the last session's volume
    // descriptor, which spans the whole disc.
    BYTE* buffer = nullptr;
    int size = 0, read = 0;
    ASSERT_EQ(S_OK, reader->GetBuffer(0, (void**)&buffer, &size));
    ASSERT_EQ(S_OK, reader->ReadSectors(last.dwStartSector + 16, 1, &read));
    EXPECT_EQ(0, memcmp(buffer + 1, "CD001", 5));
    EXPECT_EQ(used, le32(buffer + 80));
    reader->ReleaseReader();
}

// READ DISC INFORMATION names the sessions and the tracks of the last one
// as the track table has them (an appendable disc's last session is the
// open one after them).
TEST(Multisession, DiscInformationTakesTheLastSessionFromTheTrackTable) {
    struct Case {
        const char* state;
        const char* table;
        int tableSessions, tableTracks;  // as world.ini counts them
        int sessions, firstOfLast, last;
    } cases[] = {
        {"closed", "1/0/1000/data,2/12400/100/data,2/12500/100/data", 2, 3, 2, 2, 3},
        {"closed", "1/0/100/audio,1/100/100/audio,2/11600/500/data", 2, 3, 2, 3, 3},
        {"appendable", "1/0/1000/data,2/12400/100/data", 2, 2, 3, 3, 3},
        {"closed", "1/0/300/audio,1/300/300/audio", 1, 2, 1, 1, 2},
        {"blank", "", 0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.table);
        EngineWorld world;
        testkit::RecorderSetup cd = EngineWorld::cdWriter('F');
        cd.medium = "CD-R";
        cd.state = c.state;
        if (*c.table) {
            cd.sessions = c.tableSessions;
            cd.tracks = c.tableTracks;
            cd.used = 20000;
            cd.extra.push_back({"TrackTable", c.table});
        }
        world.add(cd).write();
        auto control = query<IEngineDeviceControl>(deviceFor('F').get(), IID_IEngineDeviceControl);
        BYTE* buffer = control->GetBuffer(nullptr);
        ASSERT_EQ(1, control->ReadDiscInformation(buffer, 34));
        EXPECT_EQ(c.sessions, buffer[4]);
        EXPECT_EQ(c.firstOfLast, buffer[5]);
        EXPECT_EQ(c.last, buffer[6]);
    }
}

TEST(Multisession, AnEmptyFileOfAnEarlierSessionLiesOnTheDisc) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir src;
    writeSession('E', src, {{"empty.dat", ""}, {"full.txt", "full"}});
    auto image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    ASSERT_EQ(S_OK, image->Bind(deviceFor('E').get()));
    Ptr<ILayoutFolder> root;
    ASSERT_EQ(S_OK, image->GetRoot(root.out()));
    int count = 0;
    ASSERT_EQ(S_OK, root->GetCount(&count));
    ASSERT_EQ(2, count);
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO_EX ex;
        ASSERT_EQ(S_OK, root->GetItemInfoEx(i, &ex));
        SCOPED_TRACE(ex.info.pszName);
        EXPECT_EQ(1u, ex.info.dwOrigin);
        EXPECT_EQ(1u, ex.dwFlags);
        ASSERT_NE(nullptr, ex.pszAltName);
        EXPECT_STREQ(ex.info.pszName, ex.pszAltName);
    }
}

// The block of the Joliet directory of a folder in the root of the first
// session; 0 when not found.
uint32_t jolietFolderBlock(const std::string& disc, const std::wstring& name) {
    for (uint32_t b = 16; b < 32 && (b + 1) * 2048 <= disc.size(); ++b) {
        const unsigned char* d = (const unsigned char*)&disc[b * 2048];
        if (d[0] != 2 || memcmp(d + 1, "CD001", 5) != 0) continue;
        const uint32_t root = le32(d + 158), size = le32(d + 166);
        for (uint32_t pos = 0; pos < size && (size_t)root * 2048 + pos < disc.size();) {
            const unsigned char* r = (const unsigned char*)&disc[root * 2048 + pos];
            if (!r[0]) {
                pos = (pos / 2048 + 1) * 2048;
                continue;
            }
            std::wstring n;
            for (int i = 0; i + 1 < r[32]; i += 2) n += (wchar_t)(r[33 + i] << 8 | r[34 + i]);
            if (n == name) return le32(r + 2);
            pos += r[0];
        }
    }
    return 0;
}

void overwrite(const std::string& path, uint32_t block, uint32_t count, char fill) {
    FILE* f = fopen(path.c_str(), "r+b");
    ASSERT_NE(nullptr, f);
    std::string bytes((size_t)count * 2048, fill);
    fseek(f, (long)block * 2048, SEEK_SET);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

TEST(Multisession, ADiscWhoseTreeCannotBeReadIsNotContinuedOverIt) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir src;
    auto image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    ASSERT_EQ(S_OK, image->Bind(deviceFor('E').get()));
    {
        Ptr<ILayoutFolder> root;
        ASSERT_EQ(S_OK, image->GetRoot(root.out()));
        addFiles(root.get(), src, {{"kept.txt", "kept"}});
        Ptr<IUnknown> sub;
        ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"Sub", nullptr, nullptr, sub.out()));
        addFiles(query<ILayoutFolder>(sub.get(), IID_ILayoutFolder).get(), src, {{"inside.txt", "inside"}});
        ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, ENGINE_WRITE_KEEP_OPEN | ENGINE_WRITE_ALWAYS, nullptr,
                                     nullptr));
    }
    const std::string content = world.folder() + "\\disc-E.img";
    const std::string used = world.key('E', "Used");

    // One folder's directory damaged: the rest of the tree is kept, and the
    // binding says that not everything could be read.
    uint32_t subBlock = jolietFolderBlock(testkit::readFile(content), L"Sub");
    ASSERT_NE(0u, subBlock);
    overwrite(content, subBlock, 1, '\xFF');
    ASSERT_EQ(ENGINE_S_PARTLY_READ, image->Bind(deviceFor('E').get()));
    Ptr<ILayoutFolder> root;
    ASSERT_EQ(S_OK, image->GetRoot(root.out()));
    auto files = layoutFiles(root.get());
    EXPECT_EQ(1u, files.count("kept.txt"));
    EXPECT_EQ(0u, files.count("Sub\\inside.txt"));

    // No volume descriptor at all: the disc cannot be continued, and no
    // session is written over it.
    overwrite(content, 16, 16, '\0');
    EXPECT_EQ(ENGINE_E_CANNOT_CONTINUE, image->Bind(deviceFor('E').get()));
    ASSERT_EQ(S_OK, image->GetRoot(root.out()));
    addFiles(root.get(), src, {{"late.txt", "late"}});
    EXPECT_EQ(ENGINE_E_CANNOT_CONTINUE,
              image->Write("", 0x20000001, 0, ENGINE_WRITE_KEEP_OPEN | ENGINE_WRITE_ALWAYS, nullptr, nullptr));
    EXPECT_EQ(used, world.key('E', "Used"));
    EXPECT_EQ("1", world.key('E', "Sessions"));
}

}  // namespace
}  // namespace enginetest
