// Seeded mutations of images this library writes: ISO 9660 + Joliet with
// UDF beside them in two sessions, and ".ixb" and ".ixa" image files.  Every
// case ends in a clean refusal or a layout whose names are safe and whose
// files' data lies inside the image, under guard pages and a time bound.
#include "MemoryImage.h"

#include <discfs/DiscNames.h>
#include <discfs/ImageFile.h>
#include <testkit/TempDir.h>
#include <testkit/mutation/IsoTables.h>
#include <testkit/mutation/MutationRun.h>

#include <gtest/gtest.h>

using namespace discfs;
using namespace discfs_test;

namespace {

// Builds valid images in memory or in a temporary folder, lets the mutator damage them and feeds
// each case to the importing code. TwoSessions supplies the raw disc image, Fill the content of
// the layouts, and ImportEverySession walks the sessions found and passes successful imports to
// CheckLayout. A mutated image may be refused, but only with the listed results; if it is
// accepted, names, extents and track ranges must hold. The image file test first checks the opened
// reader's tracks and then runs the same import on it.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

void Fill(Layout* layout, int session)
{
    layout->fileSystem = kFsBridge;
    layout->volumeLabel = L"MUTANT";
    // An imported layout already has this folder from the first session, so it is reused; the
    // session number in the other names keeps them from clashing.
    Node* docs = layout->root->findChild(L"docs");
    if (!docs) docs = layout->root->addFolder(L"docs");
    Node* deep = docs->addFolder(L"deep" + std::to_wstring(session))->addFolder(L"deeper");
    deep->addFile(L"leaf " + std::to_wstring(session) + L".txt", 0)->setContent(Pattern(3000, session));
    docs->addFile(L"\x65E5\x672C" + std::to_wstring(session) + L".bin", 0)->setContent(Pattern(100, 7));
    layout->root->addFile(L"empty" + std::to_wstring(session), 0)->setContent("");
}

// Two sessions, the second appended after the first.
std::string TwoSessions()
{
    MemorySource disc;
    Layout one;
    Fill(&one, 1);
    MemorySink first;
    EXPECT_EQ(S_OK, WriteSession(one, WriteOptions(), first, ProgressFn()));
    disc.put(0, first.bytes);
    Layout two;
    uint32_t next = 0;
    // The second layout starts with what the first session holds, and next receives the block
    // where the new session goes.
    EXPECT_EQ(S_OK, ImportSession(disc, 0, &two, &next));
    Fill(&two, 2);
    two.fileSystem = kFsIso9660;  // UDF is never appended
    WriteOptions options;
    // Addresses in a session are absolute, so startLba has to match the block at which the bytes
    // are put into the disc below.
    options.startLba = next;
    MemorySink second;
    EXPECT_EQ(S_OK, WriteSession(two, options, second, ProgressFn()));
    disc.put(next, second.bytes);
    return std::string(disc.disc.begin(), disc.disc.end());
}

// Checks a layout read from a source of `bytes` bytes.
void CheckLayout(const Node* folder, uint64_t bytes, int depth = 0)
{
    // A damaged directory may point back to one of its ancestors; the limit makes that a test
    // failure instead of endless recursion.
    ASSERT_LT(depth, 300);
    for (size_t i = 0; i < folder->childCount(); ++i) {
        const Node* n = folder->child(i);
        EXPECT_TRUE(IsSafeName(n->name()));
        EXPECT_TRUE(PathIsInside(L"C:\\target", L"C:\\target\\" + n->name()));
        if (n->isFolder()) {
            CheckLayout(n, bytes, depth + 1);
            continue;
        }
        uint64_t total = 0;
        for (const PriorExtent& e : n->prior) {
            // Worked out in 64 bits, because block 0x200000 lies at 4 GiB, which would wrap to 0
            // in 32 bits and pass.
            EXPECT_LE(uint64_t(e.lba) * 2048 + e.length, bytes);
            total += e.length;
        }
        EXPECT_EQ(n->size, total);
    }
}

// What a caller does with a disc or an image: find the sessions, read each.
void ImportEverySession(BlockSource& source, uint64_t bytes)
{
    std::vector<uint32_t> sessions;
    HRESULT hr = FindSessions(source, &sessions);
    EXPECT_TRUE(hr == S_OK || hr == kErrNotAnImage) << std::hex << hr;
    for (uint32_t start : sessions) {
        Layout layout;
        hr = ImportSession(source, start, &layout, nullptr);
        // S_FALSE counts as success too, so such a layout is checked like a complete one.
        EXPECT_TRUE(hr == S_OK || hr == S_FALSE || hr == kErrNotAnImage || hr == kErrCorruptImage) << std::hex << hr;
        if (SUCCEEDED(hr)) CheckLayout(layout.root.get(), bytes);
    }
}

}  // namespace

TEST(DiscfsMutation, ImagesOfTwoSessionsImportCleanly)
{
    const std::string image = TwoSessions();
    testkit::Mutator mutator(31);
    // Mutations start at block 16, byte 32768, where the volume descriptors begin; the system area
    // before it is left alone.
    mutator.region(16 * 2048, image.size());
    testkit::aimAtIsoTables(image, &mutator);
    testkit::MutationRun run;
    run.name = "iso";
    run.cases = 400;
    run.run(image, mutator, [](const testkit::MutationCase& c) {
        MemorySource disc;
        disc.knowsSize = true;
        disc.disc.assign(c.data.begin(), c.data.end());
        ImportEverySession(disc, disc.disc.size());
    });
}

TEST(DiscfsMutation, ImageFileHeadersAreReadCleanly)
{
    testkit::TempDir dir;
    Layout layout;
    Fill(&layout, 1);
    layout.fileSystem = kFsIso9660;  // a small file to write for every case
    const std::string pcm = Pattern(2352 * 3 + 100, 9);
    ImageInfo info;
    info.title = "Mutant";
    ImageTrack data, audio;
    TrackWriter w0, w1;
    ASSERT_EQ(S_OK, MakeDataTrack(layout, WriteOptions(), &data, &w0));
    // The reader refers to pcm without copying it, so pcm must live until the last WriteImageFile
    // call.
    MakeAudioTrack(pcm.size(), [&](uint64_t at, void* buf, uint32_t len) {
        memcpy(buf, pcm.data() + at, len);
        return true;
    }, &audio, &w1);
    audio.number = 2;
    audio.session = 2;
    audio.start = data.sectors + 11400;
    audio.title = "Song";
    info.tracks = {data, audio};
    for (const char* name : {"disc.ixb", "disc.ixa"}) {
        ImageFormat format;
        ASSERT_TRUE(ImageFormatFromPath(Wide(name), &format));
        const std::string path = dir.file(name);
        ASSERT_EQ(S_OK, WriteImageFile(Wide(path), format, info, {w0, w1}, ProgressFn()));
        const std::string image = testkit::readFile(path);
        testkit::Mutator mutator(format == ImageFormat::Ixb ? 32 : 33);
        if (format == ImageFormat::Ixb) {
            mutator.region(0, 2048);
            // The header's fields are 4 bytes wide, from offset 4 to 36. The track records follow
            // from 64 in steps of 48, where the field at 24 is 8 bytes wide; for the second track
            // it lies at 64 + 48 + 24 = 136.
            for (size_t at = 4; at < 40; at += 4) mutator.field(at, 4);
            for (size_t t = 0; t < 2; ++t)
                for (size_t at : {0, 4, 8, 12, 16, 20, 24, 32, 36, 40}) mutator.field(64 + 48 * t + at, at == 24 ? 8 : 4);
        } else {
            // Here the header is text, and the 5 added bytes take in the closing "end" line with
            // its line breaks. The line has to be present, or the sum would wrap to 4.
            mutator.region(0, image.find("\nend\n") + 5);
        }
        testkit::MutationRun run;
        run.name = name;
        run.cases = 300;
        const std::string target = dir.file(std::string("case-") + name);
        run.run(image, mutator, [&](const testkit::MutationCase& c) {
            ASSERT_TRUE(testkit::writeBytes(target, c.bytes));
            ImageFileReader reader;
            HRESULT hr = reader.open(Wide(target));
            EXPECT_TRUE(hr == S_OK || hr == kErrCorruptImage || hr == kErrNotAnImage) << std::hex << hr;
            // A refusal is a valid end for the case, with nothing left to read.
            if (FAILED(hr)) return;
            std::vector<uint8_t> sector(2352);
            for (size_t i = 0; i < reader.info().tracks.size(); ++i) {
                const ImageTrack& t = reader.info().tracks[i];
                // Once open has succeeded, the tracks must be usable as they stand: block numbers
                // fit in 32 bits and the data ends within the mutated file.
                EXPECT_LE(uint64_t(t.start) + t.sectors, 0xFFFFFFFFull);
                EXPECT_LE(t.offset + uint64_t(t.sectors) * t.sectorSize(), uint64_t(c.bytes.size()));
                // A track without sectors has no first or last one, and sectors - 1 would wrap
                // around.
                if (t.sectors) {
                    EXPECT_EQ(S_OK, reader.readSectors(i, 0, 1, sector.data()));
                    EXPECT_EQ(S_OK, reader.readSectors(i, t.sectors - 1, 1, sector.data()));
                }
            }
            // The reader is itself a block source, so the file system inside the image gets the
            // same checks as a disc.
            ImportEverySession(reader, reader.size());
        });
    }
}
