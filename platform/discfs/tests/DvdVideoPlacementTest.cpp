// A DVD-Video folder is written where its IFO tables place its files, since
// players follow the tables, not the file system.
#include "MemoryImage.h"

#include <testkit/TempDir.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <map>

using namespace discfs;
using namespace discfs_test;

namespace {

struct DvdFile {
    const wchar_t* name;
    uint32_t blocks;
    uint32_t offset;  // from VIDEO_TS.IFO, as the tables below say
};

// Gaps between the files, menus and backup IFOs of different sizes, a title
// set of two title VOBs and one without a menu.
const DvdFile kFiles[] = {
    {L"VIDEO_TS.IFO", 2, 0},  {L"VIDEO_TS.VOB", 3, 4},  {L"VIDEO_TS.BUP", 2, 8},  {L"VTS_01_0.IFO", 1, 12},
    {L"VTS_01_0.VOB", 2, 14}, {L"VTS_01_1.VOB", 2, 17}, {L"VTS_01_2.VOB", 3, 19}, {L"VTS_01_0.BUP", 1, 23},
    {L"VTS_02_0.IFO", 1, 27}, {L"VTS_02_1.VOB", 4, 28}, {L"VTS_02_0.BUP", 1, 32},
};

void PutBe32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
}

// An IFO's first fields: last sector of the set and of the IFO, the menu
// VOB's first sector, and at 0xC4 the title table's sector (video manager)
// or the title VOBs' first sector (title set).
std::string Ifo(const char* magic, uint32_t blocks, uint32_t last, uint32_t ifoLast, uint32_t menu, uint32_t c4)
{
    std::string s = Pattern(blocks * 2048, blocks + last);
    memcpy(&s[0], magic, 12);
    PutBe32(s, 0x0C, last);
    PutBe32(s, 0x1C, ifoLast);
    PutBe32(s, 0xC0, menu);
    PutBe32(s, 0xC4, c4);
    return s;
}

// The file contents; titleVobs1 moves title set 1's title VOBs (3 puts them
// over its menu: tables that are not this folder's).
std::map<std::wstring, std::string> Contents(uint32_t titleVobs1 = 5)
{
    std::map<std::wstring, std::string> c;
    std::string vmg = Ifo("DVDVIDEO-VMG", 2, 9, 1, 4, 1);
    // Title table in sector 1: three titles, the last two in title set 2.
    vmg[2048] = 0;
    vmg[2048 + 1] = 3;
    const uint8_t sets[] = {1, 2, 2};
    const uint32_t starts[] = {12, 27, 27};
    for (int t = 0; t < 3; ++t) {
        vmg[2048 + 8 + 12 * t + 6] = char(sets[t]);
        PutBe32(vmg, 2048 + 8 + 12 * t + 8, starts[t]);
    }
    c[L"VIDEO_TS.IFO"] = vmg;
    c[L"VTS_01_0.IFO"] = Ifo("DVDVIDEO-VTS", 1, 11, 0, 2, titleVobs1);
    c[L"VTS_02_0.IFO"] = Ifo("DVDVIDEO-VTS", 1, 5, 0, 0, 1);
    for (const DvdFile& f : kFiles)
        if (!c.count(f.name)) c[f.name] = Pattern(f.blocks * 2048, f.offset);
    c[L"VIDEO_TS.BUP"] = c[L"VIDEO_TS.IFO"];
    c[L"VTS_01_0.BUP"] = c[L"VTS_01_0.IFO"];
    c[L"VTS_02_0.BUP"] = c[L"VTS_02_0.IFO"];
    return c;
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& ch : s) ch = towlower(ch);
    return s;
}

struct Written {
    MemorySource disc;
    Layout back;
};

// Writes the layout, reads its tree back and checks every file's bytes at
// the address the tree gives.
void WriteAndRead(const Layout& layout, Written* out)
{
    uint64_t blocks = 0;
    ASSERT_EQ(S_OK, ComputeSessionBlocks(layout, WriteOptions(), &blocks));
    MemorySink sink;
    ASSERT_EQ(S_OK, WriteSession(layout, WriteOptions(), sink, ProgressFn()));
    ASSERT_EQ(blocks * 2048, sink.bytes.size()) << "the size computed is the size written, gaps included";
    out->disc.put(0, sink.bytes);
    ASSERT_EQ(S_OK, ImportSession(out->disc, 0, &out->back, nullptr));
}

uint32_t LbaOf(const Layout& back, const std::wstring& path)
{
    const Node* n = back.root.get();
    size_t from = 0;
    while (n && from <= path.size()) {
        size_t slash = path.find(L'/', from);
        n = n->findChild(path.substr(from, slash == std::wstring::npos ? std::wstring::npos : slash - from));
        if (slash == std::wstring::npos) break;
        from = slash + 1;
    }
    return n && !n->prior.empty() ? n->prior[0].lba : 0;
}

}  // namespace

TEST(DvdVideoPlacement, FilesLieWhereTheTablesSayOnEveryFileSystem)
{
    struct Case {
        const char* what;
        uint32_t fileSystem;
        bool lowerCase, onDisk;
    } cases[] = {
        {"ISO 9660 + Joliet", kFsIso9660, false, false},
        {"bridge, files on disk", kFsBridge, false, true},
        {"lower-case names", kFsBridge, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        Layout layout;
        layout.fileSystem = c.fileSystem;
        layout.root->addFile(L"AAA first by name.txt", 0)->setContent("before VIDEO_TS by name");
        layout.root->addFolder(L"AUDIO_TS");
        Node* videoTs = layout.root->addFolder(c.lowerCase ? L"video_ts" : L"VIDEO_TS");
        for (const auto& file : Contents()) {
            const std::wstring name = c.lowerCase ? Lower(file.first) : file.first;
            Node* n = videoTs->addFile(name, file.second.size());
            if (!c.onDisk) {
                n->setContent(file.second);
                continue;
            }
            const std::string path = dir.writeFile(std::string(name.begin(), name.end()), file.second);
            n->sourcePath = std::wstring(path.begin(), path.end());
        }
        Written w;
        WriteAndRead(layout, &w);
        const std::wstring folder = c.lowerCase ? L"video_ts/" : L"VIDEO_TS/";
        const uint32_t base = LbaOf(w.back, folder + (c.lowerCase ? L"video_ts.ifo" : L"VIDEO_TS.IFO"));
        ASSERT_NE(0u, base);
        const std::map<std::wstring, std::string> contents = Contents();
        for (const DvdFile& f : kFiles) {
            const std::wstring name = c.lowerCase ? Lower(f.name) : f.name;
            const uint32_t lba = LbaOf(w.back, folder + name);
            EXPECT_EQ(base + f.offset, lba) << std::string(name.begin(), name.end());
            const std::string& bytes = contents.at(f.name);
            EXPECT_EQ(0, memcmp(w.disc.disc.data() + size_t(lba) * 2048, bytes.data(), bytes.size()));
        }
        EXPECT_LT(base + 32, LbaOf(w.back, L"AAA first by name.txt")) << "other files follow the DVD's";
    }
}

TEST(DvdVideoPlacement, TablesThatContradictTheFilesKeepOnlyTheDiscOrder)
{
    Layout layout;
    layout.fileSystem = kFsBridge;
    Node* videoTs = layout.root->addFolder(L"VIDEO_TS");
    for (const auto& file : Contents(3)) videoTs->addFile(file.first, 0)->setContent(file.second);
    Written w;
    WriteAndRead(layout, &w);
    uint32_t expected = LbaOf(w.back, L"VIDEO_TS/VIDEO_TS.IFO");
    for (const DvdFile& f : kFiles) {
        EXPECT_EQ(expected, LbaOf(w.back, std::wstring(L"VIDEO_TS/") + f.name)) << std::string(f.name, f.name + wcslen(f.name));
        expected += f.blocks;
    }
}
