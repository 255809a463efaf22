/*
 * Exercises session planning and writing end to end. Each test builds a Layout in memory, lets
 * ComputeSessionBlocks predict its size or WriteSession, WriteIsoFile or AppendSessionToFile emit
 * it, then looks at the byte count, the error code, the files left on disk or the tree that
 * ImportSession reads back. MemorySink stands in for a disc that only counts, keeps a prefix or
 * runs full, and MemorySource feeds kept bytes to the reader. Tests that write real files work in
 * temporary folders and count what remains there, so a target must be deleted before the next
 * round.
 */
#include "MemoryImage.h"

#include <discfs/Errors.h>
#include <discfs/ImageWriter.h>
#include <testkit/TempDir.h>

#include <gtest/gtest.h>

#include <windows.h>

using namespace discfs;
using namespace discfs_test;

namespace {

// These are the codes DecodeFileSystem accepts; kFsUdf250 is missing because planning refuses it.
const uint32_t kAllCodes[] = {kFsIso9660, kFsBridge, kFsUdf102, kFsUdf150, kFsUdf200, kFsUdf201};

// A layout shaped by a seed: folders nested up to twelve deep, files of
// sizes around block boundaries, long and clashing names, many entries.
void BuildRandom(Layout& layout, unsigned seed)
{
    // A fixed generator instead of a random device: the same seed gives the same tree for each
    // file system code, so a failure can be repeated from the code and seed it prints. The shift
    // by 8 drops the low bits, which repeat after few steps in a generator modulo 2^32.
    uint32_t x = seed * 747796405u + 1;
    auto next = [&](uint32_t n) { x = x * 1103515245u + 12345u; return (x >> 8) % n; };
    std::vector<Node*> folders = {layout.root.get()};
    // Every fourth seed gives 5 to 404 items, the others 5 to 64.
    int items = 5 + int(next(seed % 4 == 0 ? 400 : 60));
    for (int i = 0; i < items; ++i) {
        // Parents are drawn from the folders made so far, so nesting grows by chance as the loop
        // runs.
        Node* parent = folders[next(uint32_t(folders.size()))];
        std::wstring name;
        switch (next(4)) {
        case 0: name = L"f" + std::to_wstring(i) + L".txt"; break;
        // 40 to 129 equal letters before the number: cut to 31 characters, such names lose what
        // tells them apart and the writer has to make them distinct again.
        case 1: name = std::wstring(40 + next(90), L'n') + std::to_wstring(i) + L".data"; break;
        case 2: name = L"same name+" + std::to_wstring(i) + L"!.x"; break;
        default: name = L"\x00C9t\x00E9 " + std::to_wstring(i); break;
        }
        if (next(4) == 0) {
            Node* f = parent->addFolder(name);
            if (f) folders.push_back(f);
        } else {
            // 0 needs no data block, 2047 and 2048 fill one, 2049 spills into a second, and 70000
            // ends 368 bytes into its 35th block.
            static const uint32_t sizes[] = {0, 1, 2047, 2048, 2049, 4096, 70000};
            Node* f = parent->addFile(name, 0);
            if (f) f->setContent(Pattern(sizes[next(7)], i));
        }
    }
    Node* deep = layout.root.get();
    // Seeds 1 to 12 add a chain of exactly that many folders below the root, whatever depth the
    // random part reached.
    for (unsigned d = 0; d < seed % 13; ++d) deep = deep->addFolder(L"deep" + std::to_wstring(d));
    deep->addFile(L"bottom.txt", 0)->setContent("bottom");
}

// How many files (not folders) a folder holds.
int FilesIn(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    int n = 0;
    // FindFirstFileA has already filled in the first entry, hence the test at the bottom of the
    // loop. The entries "." and ".." carry the directory attribute and are not counted.
    do { if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n; } while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

}  // namespace

// Planning and writing must agree to the byte, since a caller learns the size before anything is
// written. An empty tree comes first, where only the file system's own structures count.
TEST(ImageWriter, ComputedSizeIsExactlyWhatIsWritten)
{
    for (uint32_t code : kAllCodes) {
        Layout empty;
        empty.fileSystem = code;
        uint64_t emptyBlocks = 0;
        ASSERT_EQ(S_OK, ComputeSessionBlocks(empty, WriteOptions(), &emptyBlocks));
        // Keeping 0 bytes turns the sink into a plain counter, so large trees cost no memory.
        MemorySink emptySink(0);
        ASSERT_EQ(S_OK, WriteSession(empty, WriteOptions(), emptySink, ProgressFn()));
        EXPECT_EQ(emptyBlocks * 2048, emptySink.count()) << code;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            Layout layout;
            BuildRandom(layout, seed);
            layout.fileSystem = code;
            layout.volumeLabel = L"Label " + std::to_wstring(seed);
            WriteOptions options;
            // Only plain ISO 9660 may start at a later block; the UDF codes are refused there.
            // Seed 3 starts at block 3000, yet the size compared below is that of the session
            // alone, without the blocks before it.
            if (code == kFsIso9660 && seed % 3 == 0) options.startLba = 1000 * seed;
            uint64_t blocks = 0;
            ASSERT_EQ(S_OK, ComputeSessionBlocks(layout, options, &blocks)) << code << " " << seed;
            MemorySink sink(0);
            ASSERT_EQ(S_OK, WriteSession(layout, options, sink, ProgressFn())) << code << " " << seed;
            EXPECT_EQ(blocks * 2048, sink.count()) << "code " << code << " seed " << seed;
        }
    }
}

TEST(ImageWriter, RefusesWhatCannotBeWritten)
{
    Layout layout;
    layout.root->addFile(L"a", 0)->setContent("a");
    uint64_t blocks;
    layout.fileSystem = kFsIso9660 | 2;  // option bits beside the code are allowed
    EXPECT_EQ(S_OK, ComputeSessionBlocks(layout, WriteOptions(), &blocks));
    // The bit 2 that passed beside kFsIso9660 is refused on its own: option bits do not name a
    // file system.
    for (uint32_t code : {0u, 2u, 8u, 0x40004u, 0x10001u, 0x50004u}) {
        layout.fileSystem = code;
        EXPECT_EQ(kErrBadFileSystem, ComputeSessionBlocks(layout, WriteOptions(), &blocks)) << code;
    }
    EXPECT_FALSE(DecodeFileSystem(kFsUdf250, nullptr));

    // UDF cannot be appended after earlier sessions here.
    layout.fileSystem = kFsBridge;
    WriteOptions later;
    later.startLba = 500;
    EXPECT_EQ(kErrUnsupported, ComputeSessionBlocks(layout, later, &blocks));
}

// An ISO 9660 extent stores its length in 32 bits, so a file of 4 GiB or more has to be split.
// Level 2 allows one extent per file and must refuse it, while the default options split it.
TEST(ImageWriter, FilesOfFourGiBNeedLevelThreeOrUdf)
{
    Layout layout;
    Node* big = layout.root->addFile(L"big.bin", 0);
    big->size = 0x100000000ull + 5000;  // content not needed to plan
    big->sourcePath = L"unused";
    uint64_t blocks;
    WriteOptions level2;
    level2.isoLevel = 2;
    for (uint32_t code : {kFsIso9660, kFsBridge}) {
        layout.fileSystem = code;
        EXPECT_EQ(kErrFileTooLarge, ComputeSessionBlocks(layout, level2, &blocks)) << code;
        EXPECT_EQ(S_OK, ComputeSessionBlocks(layout, WriteOptions(), &blocks)) << code;
        // The file alone needs 2097155 blocks (4294972296 bytes, rounded up), so a size cut to 32
        // bits anywhere in the plan would fail here.
        EXPECT_GT(blocks, big->size / 2048);
    }
    // The ISO level has no say in a pure UDF image, so level 2 does not stand in the way.
    layout.fileSystem = kFsUdf201;
    EXPECT_EQ(S_OK, ComputeSessionBlocks(layout, level2, &blocks));
    // Sizes no disc can hold are refused before any arithmetic can wrap.
    big->size = ~0ull;
    // Rounded up in the usual way, ~0ull + 2047 wraps to 2046 and gives 0 blocks, so the size has
    // to be checked before it is rounded.
    for (uint32_t code : kAllCodes) {
        layout.fileSystem = code;
        EXPECT_EQ(kErrFileTooLarge, ComputeSessionBlocks(layout, WriteOptions(), &blocks)) << code;
    }
}

// The file has 4294973457 bytes. The first extent takes 0xFFFFF800, the largest multiple of 2048
// that fits 32 bits, and the second the remaining 8209 bytes, in five blocks.
TEST(ImageWriter, LargeFileGetsSeveralIsoExtentsThatReadBack)
{
    Layout layout;
    layout.fileSystem = kFsIso9660;
    Node* big = layout.root->addFile(L"big.bin", 0);
    big->size = 0x100000000ull + 3 * 2048 + 17;
    // The bytes are made on request, so more than 4 GiB can be written without a source file or a
    // buffer of that size.
    big->content = [](uint64_t, void* buf, uint32_t len) { memset(buf, 0x5A, len); return true; };
    layout.root->addFile(L"after.txt", 0)->setContent("after");
    // Only the first MiB is kept, which must hold the directories and after.txt. That works
    // because the large file is laid out last, although it was added first.
    MemorySink sink(1 << 20);
    ASSERT_EQ(S_OK, WriteSession(layout, WriteOptions(), sink, ProgressFn()));
    MemorySource disc;
    disc.put(0, sink.bytes);
    Layout back;
    ASSERT_EQ(S_OK, ImportSession(disc, 0, &back, nullptr));
    Node* read = back.root->findChild(L"big.bin");
    ASSERT_TRUE(read);
    EXPECT_EQ(big->size, read->size);
    ASSERT_EQ(2u, read->prior.size());
    EXPECT_EQ(0xFFFFF800u, read->prior[0].length);
    // The second extent has to start right behind the 2097151 blocks of the first; a gap would
    // break the file when read as one run.
    EXPECT_EQ(read->prior[0].lba + 0xFFFFF800u / 2048, read->prior[1].lba);
    // The last extent ends where the image ends, which also shows that nothing follows the large
    // file.
    EXPECT_EQ(sink.count() / 2048, read->prior[1].lba + (read->prior[1].length + 2047) / 2048);
    EXPECT_EQ("after", std::string(reinterpret_cast<char*>(&sink.bytes[back.root->findChild(L"after.txt")->prior[0].lba * 2048]), 5));
}

TEST(ImageWriter, FailedOrCancelledWriteLeavesNoImage)
{
    testkit::TempDir dir;
    std::wstring target = std::wstring(dir.path().begin(), dir.path().end()) + L"\\out.iso";
    auto listing = [&]() { return FilesIn(dir.path()); };
    for (uint32_t code : kAllCodes) {
        Layout layout;
        layout.fileSystem = code;
        layout.root->addFile(L"data.bin", 0)->setContent(Pattern(3 << 20, 1));
        // Cancelled by the progress callback part-way.
        int calls = 0;
        // The first call returns true and the second false, so the write is stopped after it has
        // begun.
        EXPECT_EQ(E_ABORT, WriteIsoFile(layout, WriteOptions(), target, [&](uint64_t, uint64_t) { return ++calls < 2; }));
        EXPECT_EQ(0, listing()) << code;
        // A source that has become shorter than its size.
        Node* missing = layout.root->addFile(L"gone.bin", 100);
        // The path leads nowhere, so opening the source fails, which is reported apart from a
        // source of the wrong length.
        missing->sourcePath = L"Z:\\no\\such\\file.bin";
        EXPECT_EQ(kErrSourceMissing, WriteIsoFile(layout, WriteOptions(), target, ProgressFn()));
        EXPECT_EQ(0, listing()) << code;
        // The reader can serve only 50 of the 100 bytes promised. sourcePath is still set, but the
        // content reader goes first: otherwise the result would again be kErrSourceMissing.
        missing->content = [](uint64_t offset, void* buf, uint32_t len) { return offset + len <= 50; };
        EXPECT_EQ(kErrSourceChanged, WriteIsoFile(layout, WriteOptions(), target, ProgressFn()));
        EXPECT_EQ(0, listing()) << code;
        // The same for a small file on disk, read ahead of the writer.
        testkit::TempDir sources;
        std::string shrunk = sources.writeFile("shrunk.bin", "only 12 byte");
        // Clearing the reader sends the writer back to sourcePath, where 12 bytes lie against a
        // size of 100.
        missing->content = ContentReader();
        missing->sourcePath.assign(shrunk.begin(), shrunk.end());
        EXPECT_EQ(kErrSourceChanged, WriteIsoFile(layout, WriteOptions(), target, ProgressFn()));
        EXPECT_EQ(0, listing()) << code;
        // A disk error at many points of the image.
        missing->setContent("now complete");
        uint64_t blocks;
        ASSERT_EQ(S_OK, ComputeSessionBlocks(layout, WriteOptions(), &blocks));
        // The points are the very first write, block 16 where volume descriptors begin, block 20,
        // block 300 of an image whose data.bin alone takes 1536 blocks, and the last block. The
        // sink's own error must come back unchanged from each.
        for (uint64_t failAt : {0ull, 2048ull * 16, 2048ull * 20, 2048ull * 300, (blocks - 1) * 2048}) {
            MemorySink sink(0, failAt);
            EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL), WriteSession(layout, WriteOptions(), sink, ProgressFn()))
                << code << " at " << failAt;
        }
        // The same layout still writes after all these failures, so a failed attempt leaves it
        // usable.
        ASSERT_EQ(S_OK, WriteIsoFile(layout, WriteOptions(), target, ProgressFn()));
        EXPECT_EQ(1, listing());
        // The next code expects an empty folder after its first failure.
        DeleteFileW(target.c_str());
    }
}

TEST(ImageWriter, ProgressReachesTheTotal)
{
    Layout layout;
    layout.root->addFile(L"data.bin", 0)->setContent(Pattern(5 << 20, 2));
    uint64_t last = 0, total = 0;
    MemorySink sink(0);
    ASSERT_EQ(S_OK, WriteSession(layout, WriteOptions(), sink, [&](uint64_t done, uint64_t all) {
        // Progress may stand still but must not go back.
        EXPECT_GE(done, last);
        last = done;
        total = all;
        return true;
    }));
    // The total is in bytes and equals what the sink received; the last call must report it as
    // done.
    EXPECT_EQ(sink.count(), total);
    EXPECT_EQ(total, last);
}

// Appending changes a file that already holds a good session, so on failure it has to be cut back
// to its old bytes, not deleted.
TEST(ImageWriter, AppendFailureCutsTheImageBack)
{
    testkit::TempDir dir;
    std::wstring path = std::wstring(dir.path().begin(), dir.path().end()) + L"\\disc.iso";
    Layout one;
    one.root->addFile(L"first.txt", 0)->setContent("first session");
    ASSERT_EQ(S_OK, WriteIsoFile(one, WriteOptions(), path, ProgressFn()));
    std::string before = testkit::readFile(std::string(dir.path()) + "\\disc.iso");

    Layout two;
    uint32_t next = 0;
    {
        // The inner block destroys this source before the append writes to the same file.
        FileBlockSource source;
        ASSERT_EQ(S_OK, source.open(path));
        ASSERT_EQ(S_OK, ImportSession(source, 0, &two, &next));
    }
    // Import also reports the next free block, here the first one past the image.
    EXPECT_EQ(before.size() / 2048, next);
    Node* bad = two.root->addFile(L"second.txt", 10);
    bad->sourcePath = L"Z:\\no\\such\\file";
    WriteOptions options;
    uint32_t start = 0;
    // startLba stays unset: the append finds the start itself and returns it, to be compared with
    // the imported value below.
    EXPECT_EQ(kErrSourceMissing, AppendSessionToFile(two, options, path, ProgressFn(), &start));
    EXPECT_EQ(before, testkit::readFile(std::string(dir.path()) + "\\disc.iso"));

    bad->setContent("second!!!!");
    ASSERT_EQ(S_OK, AppendSessionToFile(two, options, path, ProgressFn(), &start));
    EXPECT_EQ(next, start);
    std::vector<uint32_t> sessions;
    FileBlockSource source;
    ASSERT_EQ(S_OK, source.open(path));
    ASSERT_EQ(S_OK, FindSessions(source, &sessions));
    EXPECT_EQ((std::vector<uint32_t>{0, next}), sessions);
    Layout three;
    // The last session describes the whole tree, so first.txt is found through it although its
    // data lies in session one.
    ASSERT_EQ(S_OK, ImportSession(source, sessions.back(), &three, nullptr));
    ASSERT_TRUE(three.root->findChild(L"FIRST.TXT"));
    EXPECT_EQ(one.root->child(0)->size, three.root->findChild(L"first.txt")->size);
    EXPECT_EQ(10u, three.root->findChild(L"second.txt")->size);
}

// Small files are read ahead on several threads within a window of files,
// large ones stream through the image file's own buffer: an image of more
// on-disk files than the window holds and of files larger than that buffer
// must still hold every byte in its place.
TEST(ImageWriter, OnDiskFilesBeyondTheReadWindowsReadBackInPlace)
{
    testkit::TempDir sources;
    Layout layout;
    layout.fileSystem = kFsIso9660;
    std::vector<std::pair<std::wstring, std::string>> expected;
    auto add = [&](const std::string& name, size_t size, unsigned seed) {
        std::string content = Pattern(size, seed);
        std::string path = sources.writeFile(name, content);
        std::wstring wide(name.begin(), name.end());
        Node* f = layout.root->addFile(wide, size);
        f->sourcePath.assign(path.begin(), path.end());
        expected.emplace_back(wide, content);
    };
    // Sizes run from 1 to 3000 bytes and are never 0, so each file has one extent of one or two
    // blocks: i = 81 gives 2998 bytes, i = 82 wraps round to 35.
    for (unsigned i = 0; i < 2500; ++i) add("s" + std::to_string(i) + ".bin", 1 + (i * 37) % 3000, i);
    // The first is exactly 100 blocks long, the others run 1 to 3 bytes into block 101.
    for (unsigned i = 0; i < 4; ++i) add("m" + std::to_string(i) + ".bin", 200 * 1024 + i, 9000 + i);
    add("large.bin", (9 << 20) + 5, 7);
    add("tail.bin", 5, 8);

    testkit::TempDir out;
    std::string image = out.path() + "\\many.iso";
    ASSERT_EQ(S_OK, WriteIsoFile(layout, WriteOptions(), std::wstring(image.begin(), image.end()), ProgressFn()));

    MemorySource disc;
    HANDLE h = CreateFileA(image.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    disc.disc.resize(GetFileSize(h, NULL));
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(h, disc.disc.data(), DWORD(disc.disc.size()), &got, NULL));
    CloseHandle(h);
    Layout back;
    ASSERT_EQ(S_OK, ImportSession(disc, 0, &back, nullptr));
    for (const auto& e : expected) {
        Node* read = back.root->findChild(e.first);
        ASSERT_TRUE(read) << std::string(e.first.begin(), e.first.end());
        ASSERT_EQ(e.second.size(), read->size);
        ASSERT_EQ(1u, read->prior.size());
        // Compared at the block the directory names, so data that is whole but misplaced fails
        // too.
        ASSERT_EQ(0, memcmp(&disc.disc[size_t(read->prior[0].lba) * 2048], e.second.data(), e.second.size()))
            << std::string(e.first.begin(), e.first.end());
    }
}

// A file on disk whose size differs from the size it was added with (it
// changed in between) is refused, whether it is read ahead or streamed in
// blocks, and grown or shrunk: never an image that looks complete.
TEST(ImageWriter, OnDiskFileOfAnotherSizeThanAddedIsRefused)
{
    struct Case {
        const char* what;
        size_t onDisk, added;
    };
    // 2047 and 2048 bytes both fill one block, so counting blocks would miss that change. The last
    // case falls 70 blocks short (1537 against 1607), so the source ends well before its last
    // expected block.
    const Case cases[] = {
        {"small, grown", 2049, 2048},
        {"small, shrunk", 2047, 2048},
        {"large, grown", (3 << 20) + 1, 3 << 20},
        {"large, shrunk", (3 << 20) + 5, (3 << 20) + 2048 * 70 + 9},
    };
    testkit::TempDir sources, out;
    std::wstring target = std::wstring(out.path().begin(), out.path().end()) + L"\\changed.iso";
    for (const Case& c : cases) {
        Layout layout;
        std::string path = sources.writeFile("source.bin", Pattern(c.onDisk, 3));
        Node* f = layout.root->addFile(L"source.bin", c.added);
        f->sourcePath.assign(path.begin(), path.end());
        layout.root->addFile(L"after.txt", 0)->setContent("after");
        EXPECT_EQ(kErrSourceChanged, WriteIsoFile(layout, WriteOptions(), target, ProgressFn())) << c.what;
        EXPECT_EQ(0, FilesIn(out.path())) << c.what;
        // With the true size the same layout is written, so the difference in size alone caused
        // the refusal.
        f->size = c.onDisk;
        ASSERT_EQ(S_OK, WriteIsoFile(layout, WriteOptions(), target, ProgressFn())) << c.what;
        ASSERT_TRUE(DeleteFileW(target.c_str()));
    }
}
