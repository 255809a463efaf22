// Crafted images kept under fixtures/ (make_hostile.py made them): names
// that would leave their folder or open a device, files whose data lies
// past the end of the image, a text header without its end and a track
// whose end passes 32 bits.  Each ends in a clean refusal or a safe result.
#include "MemoryImage.h"

#include <discfs/DiscNames.h>
#include <discfs/ImageFile.h>
#include <testkit/EnvPath.h>
#include <testkit/TempDir.h>

#include <gtest/gtest.h>

#include <set>

using namespace discfs;
using namespace discfs_test;

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::wstring Fixture(const char* name)
{
    return Wide(testkit::windowsPathFromEnv("DISCFS_FIXTURES") + "\\" + name);
}

// Every path of a layout, folders ending in '\'.
void Paths(const Node* folder, const std::wstring& prefix, std::set<std::wstring>* out)
{
    for (size_t i = 0; i < folder->childCount(); ++i) {
        const Node* n = folder->child(i);
        EXPECT_TRUE(IsSafeName(n->name())) << n->name().c_str();
        std::wstring path = prefix + n->name() + (n->isFolder() ? L"\\" : L"");
        out->insert(path);
        if (n->isFolder()) Paths(n, path, out);
    }
}

double Seconds(DWORD since) { return (GetTickCount() - since) / 1000.0; }

}  // namespace

TEST(HostileImage, NamesThatLeaveTheirFolderOrOpenDevicesAreReplacedWhereRead)
{
    std::set<std::wstring> expected = {
        L".._.._.._report.exe", L"_COM1", L"_AUX.EXE", L"_NUL", L"C_evil.txt", L"tab_name", L"._", L"a_b.txt",
        L".._.._upper\\", L".._.._upper\\.._.._x.y", L"plain.txt"};
    for (const char* name : {"hostile-names.iso", "hostile-names-iso9660.iso"}) {
        if (strstr(name, "iso9660")) {
            // An ISO 9660 name loses its last dot first: ".." reads as ".".
            expected.erase(L"._");
            expected.insert(L"_");
        }
        FileBlockSource source;
        ASSERT_EQ(S_OK, source.open(Fixture(name))) << name;
        std::vector<uint32_t> sessions;
        ASSERT_EQ(S_OK, FindSessions(source, &sessions)) << name;
        Layout layout;
        ASSERT_EQ(S_OK, ImportSession(source, sessions.back(), &layout, nullptr)) << name;
        std::set<std::wstring> paths;
        Paths(layout.root.get(), L"", &paths);
        std::set<std::wstring> folded;
        for (std::wstring p : paths) {
            for (wchar_t& c : p) c = towupper(c);
            folded.insert(p);
        }
        for (std::wstring p : expected) {
            for (wchar_t& c : p) c = towupper(c);
            EXPECT_TRUE(folded.count(p)) << name << ": " << std::string(p.begin(), p.end());
        }
        EXPECT_EQ(expected.size(), paths.size()) << name;
    }
}

TEST(HostileImage, FilesWhoseDataLiesPastTheEndAreLeftOutAndSaidSo)
{
    FileBlockSource source;
    ASSERT_EQ(S_OK, source.open(Fixture("past-end.iso")));
    Layout layout;
    EXPECT_EQ(S_FALSE, ImportSession(source, 0, &layout, nullptr));
    EXPECT_EQ(0u, layout.root->childCount());

    // Data past the volume's own end counts too, even where the source has
    // bytes: an image read as a disc whose last session ends earlier.
    Layout one;
    one.root->addFile(L"inside.txt", 0)->setContent("inside");
    one.root->addFile(L"beyond.txt", 0)->setContent("beyond");
    MemorySink sink;
    ASSERT_EQ(S_OK, WriteSession(one, WriteOptions(), sink, ProgressFn()));
    MemorySource disc;
    disc.put(0, sink.bytes);
    const uint32_t blocks = uint32_t(sink.bytes.size() / 2048);
    disc.put(blocks, std::vector<uint8_t>(4096, 'x'));
    // Point beyond.txt's records (both trees) at the blocks after the volume.
    for (size_t at = 0; at + 40 < sink.bytes.size(); ++at) {
        const uint8_t* r = &disc.disc[at];
        bool jol = r[32] == 20 && memcmp(r + 33, "\0b\0e\0y\0o\0n\0d", 12) == 0;
        bool iso = r[32] >= 10 && memcmp(r + 33, "BEYOND.TXT", 10) == 0;
        if (r[0] >= 34 && (jol || iso)) {
            uint8_t* lba = &disc.disc[at + 2];
            for (int i = 0; i < 4; ++i) lba[i] = lba[7 - i] = uint8_t(blocks >> (8 * i));
        }
    }
    Layout back;
    EXPECT_EQ(S_FALSE, ImportSession(disc, 0, &back, nullptr));
    EXPECT_TRUE(back.root->findChild(L"inside.txt"));
    EXPECT_FALSE(back.root->findChild(L"beyond.txt"));
}

TEST(HostileImage, AFolderOfEqualNamesReadsInLinearTime)
{
    // 3000 files, then every Joliet name made the same: each gets "~N".
    Layout layout;
    layout.fileSystem = kFsIso9660;
    for (int i = 0; i < 3000; ++i) layout.root->addFile(L"f" + std::to_wstring(10000 + i), 0)->setContent("");
    MemorySink sink;
    ASSERT_EQ(S_OK, WriteSession(layout, WriteOptions(), sink, ProgressFn()));
    MemorySource disc;
    disc.put(0, sink.bytes);
    int renamed = 0;
    for (size_t at = 0; at + 44 < disc.disc.size(); ++at) {
        uint8_t* r = &disc.disc[at];
        if (r[0] >= 34 && r[32] == 12 && r[33] == 0 && r[34] == 'f' && r[35] == 0 && r[36] == '1') {
            memcpy(r + 33, "\0s\0a\0m\0e\0.\0x", 12);
            ++renamed;
        }
    }
    ASSERT_EQ(3000, renamed);
    const DWORD start = GetTickCount();
    Layout back;
    EXPECT_EQ(S_OK, ImportSession(disc, 0, &back, nullptr));
    EXPECT_LT(Seconds(start), 5.0);
    EXPECT_EQ(3000u, back.root->childCount());
    EXPECT_TRUE(back.root->findChild(L"same.x"));
    EXPECT_TRUE(back.root->findChild(L"same.x~3000"));
}

TEST(HostileImage, TextHeaderWithoutItsEndIsRefusedInLinearTime)
{
    testkit::TempDir dir;
    const std::string seed = testkit::readFile(testkit::windowsPathFromEnv("DISCFS_FIXTURES") + "\\no-end.ixa");
    ASSERT_FALSE(seed.empty());
    ImageFileReader seedReader;
    EXPECT_EQ(kErrCorruptImage, seedReader.open(Fixture("no-end.ixa")));
    // The same lines on to 8 MB (five minutes once), and past the largest
    // header there is.
    for (size_t size : {size_t(8) << 20, size_t(20) << 20}) {
        std::string big = seed;
        while (big.size() < size) big += "more=lines without an end\n";
        const std::string path = dir.writeFile("big" + std::to_string(size) + ".ixa", big);
        ImageFileReader reader;
        const DWORD start = GetTickCount();
        EXPECT_EQ(kErrCorruptImage, reader.open(Wide(path))) << size;
        EXPECT_LT(Seconds(start), 5.0) << size;
    }
}

TEST(HostileImage, TrackWhoseEndPassesThirtyTwoBitsIsRefused)
{
    for (const char* name : {"wrapped-track.ixb", "wrapped-track.ixa"}) {
        ImageFileReader reader;
        EXPECT_EQ(kErrCorruptImage, reader.open(Fixture(name))) << name;
    }
}
