/*
 * Writes sessions into memory, imports them again and compares names, sizes and bytes. An imported
 * file carries no content, only prior extents that say where its data lies on the disc; ReadPrior
 * follows them. Such a layout can be written again as a later session that still refers to the
 * earlier data. The last test changes single bytes of a good image and checks how the import
 * answers.
 */
#include "MemoryImage.h"

#include <gtest/gtest.h>

using namespace discfs;
using namespace discfs_test;

namespace {

// Addresses inside a session count from the start of the disc, so the caller must put the bytes at
// the same block it passes as start.
std::vector<uint8_t> Write(const Layout& layout, uint32_t start = 0)
{
    WriteOptions options;
    options.startLba = start;
    MemorySink sink;
    EXPECT_EQ(S_OK, WriteSession(layout, options, sink, ProgressFn()));
    return sink.bytes;
}

std::string ReadPrior(MemorySource& disc, const Node* file)
{
    std::string out;
    for (const PriorExtent& e : file->prior) {
        // Sources read whole blocks: 3000 bytes round up to 4096, two blocks, of which only the
        // first 3000 are kept.
        std::vector<uint8_t> b((e.length + 2047) / 2048 * 2048);
        EXPECT_EQ(S_OK, disc.read(e.lba, uint32_t(b.size() / 2048), b.data()));
        out.append(reinterpret_cast<char*>(b.data()), e.length);
    }
    return out;
}

}  // namespace

TEST(ImageReader, ImportKeepsNamesSizesAndExtentsOfEveryFile)
{
    Layout layout;
    layout.volumeLabel = L"Imported \x00C9";
    // 64 characters with the extension, the most Joliet allows. The ten nested folders below go
    // deeper than the eight levels of plain ISO 9660.
    std::wstring longName = std::wstring(60, L'L') + L".txt";
    layout.root->addFile(longName, 0)->setContent(Pattern(3000, 1));
    Node* deep = layout.root.get();
    for (int i = 0; i < 10; ++i) deep = deep->addFolder(L"Level " + std::to_wstring(i));
    deep->addFile(L"\x65E5\x672C.bin", 0)->setContent(Pattern(2048, 2));
    deep->addFile(L"empty", 0)->setContent("");
    for (uint32_t code : {kFsIso9660, kFsBridge}) {
        layout.fileSystem = code;
        MemorySource disc;
        disc.put(0, Write(layout));
        Layout back;
        uint32_t next = 0;
        ASSERT_EQ(S_OK, ImportSession(disc, 0, &back, &next));
        // next is the first block after the session, where another could be appended.
        EXPECT_EQ(disc.disc.size() / 2048, next);
        EXPECT_EQ(layout.volumeLabel, back.volumeLabel);
        Node* f = back.root->findChild(longName);
        ASSERT_TRUE(f);
        EXPECT_EQ(Pattern(3000, 1), ReadPrior(disc, f));
        Node* d = back.root.get();
        // The folders were written as "Level N": lookup ignores case, as it does for "EMPTY"
        // below.
        for (int i = 0; i < 10 && d; ++i) d = d->findChild(L"level " + std::to_wstring(i));
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->findChild(L"\x65E5\x672C.bin"));
        EXPECT_EQ(Pattern(2048, 2), ReadPrior(disc, d->findChild(L"\x65E5\x672C.bin")));
        EXPECT_EQ(0u, d->findChild(L"EMPTY")->size);
    }
}

TEST(ImageReader, AppendedSessionsChainAndKeepEarlierData)
{
    MemorySource disc;
    Layout one;
    one.root->addFile(L"old.txt", 0)->setContent("old data");
    disc.put(0, Write(one));
    Layout two;
    uint32_t next = 0;
    ASSERT_EQ(S_OK, ImportSession(disc, 0, &two, &next));
    two.root->addFile(L"new.txt", 0)->setContent("new data");
    // old.txt is in this layout with its prior extent only, so the new session lists it without
    // storing its bytes again.
    disc.put(next, Write(two, next));
    Layout three;
    uint32_t end = 0;
    ASSERT_EQ(S_OK, ImportSession(disc, next, &three, &end));
    EXPECT_EQ("old data", ReadPrior(disc, three.root->findChild(L"old.txt")));
    EXPECT_EQ("new data", ReadPrior(disc, three.root->findChild(L"new.txt")));
    // The extent still points below the second session, which shows that the data was not copied.
    EXPECT_LT(three.root->findChild(L"old.txt")->prior[0].lba, next);
    // A third session after a CD's gap between sessions.
    three.root->addFile(L"third.txt", 0)->setContent("third");
    disc.put(end + 6900, Write(three, end + 6900));
    std::vector<uint32_t> sessions;
    ASSERT_EQ(S_OK, FindSessions(disc, &sessions));
    EXPECT_EQ((std::vector<uint32_t>{0, next, end + 6900}), sessions);
}

TEST(ImageReader, DamagedImagesAreRefusedWithoutHanging)
{
    Layout layout;
    layout.fileSystem = kFsIso9660;
    layout.root->addFolder(L"sub")->addFile(L"f", 0)->setContent("x");
    MemorySource disc;
    disc.put(0, Write(layout));
    Layout back;
    MemorySource empty;
    // Forty zero blocks reach past block 16, where volume descriptors begin, so the refusal comes
    // from the content and not from a short image.
    empty.disc.resize(40 * 2048);
    EXPECT_EQ(kErrNotAnImage, ImportSession(empty, 0, &back, nullptr));

    // Find the Joliet record of "sub" and point it back at the root: a loop.
    std::vector<uint8_t>& d = disc.disc;
    // Block 17 holds the Joliet descriptor, with the root's record at byte 156 and its
    // little-endian address at byte 2 of that. Two of the four bytes are enough for an image this
    // small.
    uint32_t jolRoot = d[17 * 2048 + 156 + 2] | (d[17 * 2048 + 156 + 3] << 8);
    uint8_t* rec = &d[jolRoot * 2048];
    rec += rec[0];
    rec += rec[0];  // after "." and ".."
    // Joliet names take two bytes a character, so "sub" is 6 long; this confirms that the right
    // record was reached before it is changed.
    ASSERT_EQ(6, rec[32]);
    MemorySource loop = disc;
    uint8_t* loopRec = &loop.disc[rec - d.data()];
    loopRec[2] = uint8_t(jolRoot); loopRec[3] = uint8_t(jolRoot >> 8); loopRec[4] = 0; loopRec[5] = 0;
    // The folder is kept without what it cannot hold; the import says so.
    EXPECT_EQ(S_FALSE, ImportSession(loop, 0, &back, nullptr));
    ASSERT_NE(nullptr, back.root->findChild(L"sub"));
    // Were the loop followed, "sub" would contain itself again.
    EXPECT_EQ(0u, back.root->findChild(L"sub")->childCount());
    // A record whose length runs past its block.
    MemorySource broken = disc;
    broken.disc[rec - d.data()] = 250;
    // A name of 240 bytes from offset 33 would end at 273, beyond the 250 the record claims.
    broken.disc[rec - d.data() + 32] = 240;
    EXPECT_EQ(kErrCorruptImage, ImportSession(broken, 0, &back, nullptr));
    // A folder extent beyond the image.
    MemorySource beyond = disc;
    // This is the third byte of the address, which now lies beyond block 8 million. Either a
    // failure or S_FALSE will do, but not plain success.
    beyond.disc[rec - d.data() + 4] = 0x7F;
    EXPECT_NE(S_OK, ImportSession(beyond, 0, &back, nullptr));
}
