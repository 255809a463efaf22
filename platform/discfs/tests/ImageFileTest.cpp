/*
 * Builds a three-track disc in memory, writes it as an image file and reads it back, so that
 * writer and reader are checked against each other. Layouts and PCM strings become tracks paired
 * with writer callbacks; WriteImageFile runs the callbacks, and ImageFileReader then serves both
 * raw sectors by track and 2048-byte blocks for ImportSession. The tracks in ImageInfo and the
 * writers are matched by position, so the two lists must keep the same order and length. Later
 * tests damage finished headers, break off writes and store raw Mode 2 sectors.
 */
#include "MemoryImage.h"

#include <discfs/CdSectors.h>
#include <discfs/ImageFile.h>
#include <testkit/TempDir.h>

#include <gtest/gtest.h>

using namespace discfs;
using namespace discfs_test;

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The audio writers hold references to pcm1 and pcm2, so a Disc must outlive every write that uses
// them, and the writers of a copy would still read the first object's strings.
struct Disc {
    Layout layout;
    // pcm1 has 7061 bytes, three frames of 2352 and 5 bytes over, so it takes four sectors and
    // needs padding; pcm2 fills two sectors exactly.
    std::string pcm1 = Pattern(2352 * 3 + 5, 1), pcm2 = Pattern(2352 * 2, 2);
    ImageInfo info;
    std::vector<TrackWriter> writers;

    Disc()
    {
        layout.fileSystem = kFsBridge;
        layout.root->addFolder(L"docs")->addFile(L"a.txt", 0)->setContent(Pattern(5000, 3));
        info.medium = kMediumDvdPlusR | kMediumTwoLayers;
        info.flags = 0;
        info.catalog = "1234567890123";
        // A raw newline would end a line of the text header, so this title comes back only if
        // newlines and backslashes are escaped. The equals signs around the performer's name check
        // that a line is split at its first one only.
        info.title = "Line one\nline \\two\\ \xC3\xA9";
        info.performer = "=equals=";
        ImageTrack data, a1, a2;
        TrackWriter w0, w1, w2;
        EXPECT_EQ(S_OK, MakeDataTrack(layout, WriteOptions(), &data, &w0));
        MakeAudioTrack(pcm1.size(), Reader(pcm1), &a1, &w1);
        MakeAudioTrack(pcm2.size(), Reader(pcm2), &a2, &w2);
        // The start leaves 11400 sectors free after the data track; the 150-sector pregap lies
        // directly before the start and is not part of the track's own sectors.
        a1.number = 2; a1.session = 2; a1.start = data.sectors + 11400; a1.pregap = 150;
        a1.isrc = "USXYZ0000001"; a1.title = "Song"; a1.performer = "Band";
        a2.number = 3; a2.session = 2; a2.start = a1.start + a1.sectors;
        info.tracks = {data, a1, a2};
        writers = {w0, w1, w2};
    }
    static ContentReader Reader(const std::string& s)
    {
        // The copy has no range check of its own: the caller must stay within the size that was
        // given to MakeAudioTrack.
        return [&s](uint64_t at, void* buf, uint32_t len) { memcpy(buf, s.data() + at, len); return true; };
    }
};

}  // namespace

TEST(ImageFile, IxbAndIxaRoundTripEveryField)
{
    testkit::TempDir dir;
    for (const char* name : {"disc.ixb", "disc.ixa"}) {
        Disc disc;
        std::wstring path = Wide(dir.file(name));
        ImageFormat format;
        ASSERT_TRUE(ImageFormatFromPath(path, &format));
        ASSERT_EQ(S_OK, WriteImageFile(path, format, disc.info, disc.writers, ProgressFn())) << name;
        // The size is worked out from the track list alone, so header and padding must be
        // predicted to the byte.
        EXPECT_EQ(ImageFileBytes(format, disc.info), testkit::readFile(dir.file(name)).size()) << name;
        ImageFileReader reader;
        ASSERT_EQ(S_OK, reader.open(path)) << name;
        const ImageInfo& got = reader.info();
        EXPECT_EQ(disc.info.medium, got.medium);
        EXPECT_EQ(disc.info.flags, got.flags);
        EXPECT_EQ(disc.info.catalog, got.catalog);
        EXPECT_EQ(disc.info.title, got.title);
        EXPECT_EQ(disc.info.performer, got.performer);
        ASSERT_EQ(3u, got.tracks.size());
        for (size_t i = 0; i < 3; ++i) {
            const ImageTrack &a = disc.info.tracks[i], &b = got.tracks[i];
            EXPECT_EQ(a.session, b.session); EXPECT_EQ(a.number, b.number); EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.start, b.start); EXPECT_EQ(a.sectors, b.sectors); EXPECT_EQ(a.pregap, b.pregap);
            EXPECT_EQ(a.isrc, b.isrc); EXPECT_EQ(a.title, b.title); EXPECT_EQ(a.performer, b.performer);
            // Payloads begin on a 2048-byte boundary in both formats, audio with its 2352-byte
            // sectors included.
            EXPECT_EQ(0u, b.offset % 2048);
        }
        // Audio frames as given, padded with silence.
        std::string frames(2352 * 4, 'x');
        // Tracks are addressed by index from 0, not by track number, so 1 is the first audio
        // track. The buffer starts as 'x' so that silence has to be written, not just left over.
        ASSERT_EQ(S_OK, reader.readSectors(1, 0, 4, &frames[0]));
        EXPECT_EQ(disc.pcm1, frames.substr(0, disc.pcm1.size()));
        // Four frames are 9408 bytes, so 2347 zero bytes follow the 7061 of pcm1.
        EXPECT_EQ(std::string(2352 * 4 - disc.pcm1.size(), '\0'), frames.substr(disc.pcm1.size()));
        ASSERT_EQ(S_OK, reader.readSectors(2, 0, 2, &frames[0]));
        EXPECT_EQ(disc.pcm2, frames.substr(0, disc.pcm2.size()));
        // Sectors 1 and 2 are asked of a track that has only 0 and 1; the read must fail and not
        // run on into other data.
        EXPECT_NE(S_OK, reader.readSectors(2, 1, 2, &frames[0]));
        // The data track reads like a disc: its layout imports.
        Layout back;
        ASSERT_EQ(S_OK, ImportSession(reader, 0, &back, nullptr));
        Node* docs = back.root->findChild(L"docs");
        ASSERT_TRUE(docs && docs->findChild(L"a.txt"));
        EXPECT_EQ(5000u, docs->findChild(L"a.txt")->size);
    }
}

TEST(ImageFile, PlainIsoHoldsOneDataTrackFromBlockZero)
{
    testkit::TempDir dir;
    Disc disc;
    std::wstring path = Wide(dir.file("disc.iso"));
    // An ISO file has no header to describe further tracks, so a list of three is refused as a bad
    // argument.
    EXPECT_EQ(E_INVALIDARG, WriteImageFile(path, ImageFormat::Iso, disc.info, disc.writers, ProgressFn()));
    ImageInfo one = disc.info;
    one.tracks.resize(1);
    ASSERT_EQ(S_OK, WriteImageFile(path, ImageFormat::Iso, one, {disc.writers[0]}, ProgressFn()));
    ImageFileReader reader;
    ASSERT_EQ(S_OK, reader.open(path));
    ASSERT_EQ(1u, reader.info().tracks.size());
    EXPECT_EQ(one.tracks[0].sectors, reader.info().tracks[0].sectors);
    // The format pointer may be null when only the yes or no matters. Extensions are matched
    // without regard to case.
    EXPECT_FALSE(ImageFormatFromPath(L"x.img", nullptr));
    EXPECT_TRUE(ImageFormatFromPath(L"C:\\A.IXB", nullptr));
}

TEST(ImageFile, DamagedHeadersAreRefused)
{
    testkit::TempDir dir;
    Disc disc;
    std::wstring ixb = Wide(dir.file("disc.ixb")), ixa = Wide(dir.file("disc.ixa"));
    ASSERT_EQ(S_OK, WriteImageFile(ixb, ImageFormat::Ixb, disc.info, disc.writers, ProgressFn()));
    ASSERT_EQ(S_OK, WriteImageFile(ixa, ImageFormat::Ixa, disc.info, disc.writers, ProgressFn()));
    std::string b = testkit::readFile(dir.file("disc.ixb")), a = testkit::readFile(dir.file("disc.ixa"));
    // Each call replaces bad.ixb with one damaged copy, so a case never builds on the damage of
    // the one before.
    auto refused = [&](const std::string& bytes, const char* what) {
        dir.writeFile("bad.ixb", bytes);
        ImageFileReader r;
        EXPECT_EQ(kErrCorruptImage, r.open(Wide(dir.file("bad.ixb")))) << what;
    };
    refused(b.substr(0, b.size() - 2048), "binary image cut short");
    std::string t = b;
    t[20] = char(0xFF); t[21] = char(0xFF);  // track count
    refused(t, "huge track count");
    t = b;
    // The header takes 64 bytes and each track entry 48, so 64 + 48 + 28 = 140 lies in the second
    // entry.
    t[64 + 48 + 28] = char(0x7F);  // second track's title reference
    refused(t, "string reference outside the table");
    refused(a.substr(0, a.size() - 2048), "text image cut short");
    t = a;
    // Text keys count tracks from 1. The replacements rely on the key being found: if a key were
    // renamed, find would give npos and replace would throw, so the case cannot pass unnoticed.
    t.replace(t.find("track2.kind=audio"), 17, "track2.kind=video");
    refused(t, "unknown track kind");
    t = a;
    t.replace(t.find("\nend\n"), 5, "\nenx\n");
    refused(t, "no end line");
    t = a;
    // Puts a 9 before the digits already there, so a count of 400 would become 9400.
    t.replace(t.find("track1.sectors="), 15, "track1.sectors=9");
    refused(t, "payload beyond the file");
}

TEST(ImageFile, FailedOrCancelledWriteLeavesNoFile)
{
    testkit::TempDir dir;
    for (const char* name : {"disc.ixb", "disc.ixa"}) {
        std::wstring path = Wide(dir.file(name));
        ImageFormat format;
        ASSERT_TRUE(ImageFormatFromPath(path, &format));
        Disc disc;
        // The writer's own error must reach the caller unchanged.
        disc.writers[2] = [](BlockSink&) { return HRESULT_FROM_WIN32(ERROR_DISK_FULL); };
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL), WriteImageFile(path, format, disc.info, disc.writers, ProgressFn()));
        // The track list promises two frames, 4704 bytes, and the callback delivers 2352 yet
        // reports success; the writer has to count the bytes itself.
        disc.writers[2] = [](BlockSink& s) { char b[2352] = {}; return s.write(b, sizeof b); };  // one frame short
        EXPECT_EQ(kErrSourceChanged, WriteImageFile(path, format, disc.info, disc.writers, ProgressFn()));
        // 4 MB of audio lets the progress callback cancel at 2 MB, in the middle of the payload.
        // The writer refers to pcm, which must therefore live until the last write below.
        Disc big;
        std::string pcm = Pattern(4 << 20, 9);
        MakeAudioTrack(pcm.size(), Disc::Reader(pcm), &big.info.tracks[1], &big.writers[1]);
        // The second audio track has to move behind the longer first one, or the two would
        // overlap.
        big.info.tracks[2].start = big.info.tracks[1].start + big.info.tracks[1].sectors;
        EXPECT_EQ(E_ABORT, WriteImageFile(path, format, big.info, big.writers,
                                          [](uint64_t done, uint64_t) { return done < (2u << 20); }));
        WIN32_FIND_DATAW fd;
        // Counts files of any name, so a temporary file left under another name is found as well.
        HANDLE h = FindFirstFileW((Wide(dir.path()) + L"\\*.*").c_str(), &fd);
        int files = 0;
        do { if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files; } while (FindNextFileW(h, &fd));
        FindClose(h);
        EXPECT_EQ(0, files) << name;
        // The same path must be writable after the failures, which shows that no open handle was
        // left on it. The file is then deleted so that the next format's count starts at zero.
        ASSERT_EQ(S_OK, WriteImageFile(path, format, big.info, big.writers, ProgressFn()));
        DeleteFileW(path.c_str());
    }
}

// A disc of Mode 2 tracks: an ISO 9660 session in Form 1 sectors with Form 2
// sectors after it, then a track of Form 2 sectors behind its pregap.
TEST(ImageFile, Mode2TracksKeepTheirRawSectorsAndServeForm1Data)
{
    Layout layout;
    layout.root->addFolder(L"VCD")->addFile(L"INFO.VCD", 0)->setContent(Pattern(3000, 4));
    MemorySink session;
    ASSERT_EQ(S_OK, WriteSession(layout, WriteOptions(), session, ProgressFn()));
    const uint32_t blocks = uint32_t(session.bytes.size() / 2048);
    std::string form2 = Pattern(kForm2Bytes, 5);
    std::string first, second;
    uint8_t raw[kRawSectorBytes];
    // The first sectors carry the session's blocks one to one, so block i of the file system is
    // sector i of the track; three Form 2 sectors follow.
    for (uint32_t i = 0; i < blocks + 3; ++i) {
        if (i < blocks) MakeMode2Sector(i, {0, 0, kSubData, 0}, &session.bytes[size_t(i) * 2048], raw);
        else MakeMode2Sector(i, {1, 1, kSubRealTime | kSubForm2 | kSubVideo, 0x0F}, form2.data(), raw);
        first.append(reinterpret_cast<char*>(raw), sizeof raw);
    }
    // With 200 blocks, track 1 would cover 0 to 202, the pregap 203 to 352, and track 2 would
    // start at 353.
    const uint32_t start2 = blocks + 3 + 150;
    for (uint32_t i = 0; i < 5; ++i) {
        MakeMode2Sector(start2 + i, {2, 1, kSubRealTime | kSubForm2 | kSubAudio, 0x7F}, form2.data(), raw);
        second.append(reinterpret_cast<char*>(raw), sizeof raw);
    }
    ImageInfo info;
    ImageTrack t1, t2;
    t1.kind = t2.kind = kTrackMode2;
    t1.sectors = blocks + 3;
    t2.number = 2;
    t2.start = start2;
    t2.pregap = 150;
    t2.sectors = 5;
    info.tracks = {t1, t2};
    // The returned callback refers to the string passed in, so it must be given a named string
    // that outlives the write, not a temporary.
    auto bytes = [](const std::string& s) {
        return [&s](BlockSink& sink) { return sink.write(s.data(), s.size()); };
    };
    testkit::TempDir dir;
    for (const char* name : {"vcd.ixa", "vcd.ixb"}) {
        SCOPED_TRACE(name);
        std::wstring path = Wide(dir.file(name));
        ImageFormat format;
        ASSERT_TRUE(ImageFormatFromPath(path, &format));
        ASSERT_EQ(S_OK, WriteImageFile(path, format, info, {bytes(first), bytes(second)}, ProgressFn()));
        ImageFileReader reader;
        ASSERT_EQ(S_OK, reader.open(path));
        ASSERT_EQ(2u, reader.info().tracks.size());
        EXPECT_EQ(kTrackMode2, reader.info().tracks[1].kind);
        EXPECT_EQ(150u, reader.info().tracks[1].pregap);
        EXPECT_EQ(2352u, reader.info().tracks[1].sectorSize());
        std::string got(second.size(), '\0');
        // For Mode 2 a sector is all 2352 raw bytes, sync and headers included.
        ASSERT_EQ(S_OK, reader.readSectors(1, 0, 5, &got[0]));
        EXPECT_EQ(second, got);
        // The file system reads through the Form 1 sectors' user data.
        Layout read;
        ASSERT_EQ(S_OK, ImportSession(reader, 0, &read, nullptr));
        Node* vcd = read.root->findChild(L"VCD");
        ASSERT_TRUE(vcd && vcd->findChild(L"INFO.VCD"));
        EXPECT_EQ(3000u, vcd->findChild(L"INFO.VCD")->size);
        std::string block(2048, 'x');
        // Block reads serve 2048 bytes of user data, which a Form 2 sector does not have in that
        // shape: the read succeeds and gives zeros.
        ASSERT_EQ(S_OK, reader.read(blocks + 1, 1, &block[0]));
        EXPECT_EQ(std::string(2048, '\0'), block);
        // The size counts 2048 bytes for every block up to the end of the last track, pregap
        // included, whatever the sectors take in the file.
        EXPECT_EQ(uint64_t(start2 + 5) * 2048, reader.size());
    }
    // A pregap that would reach below block 0 is refused.
    std::string text = testkit::readFile(dir.file("vcd.ixa"));
    // Track 1 starts at block 0, so a pregap of 1 would begin at -1.
    text.replace(text.find("track1.pregap=0"), 15, "track1.pregap=1");
    dir.writeFile("bad.ixa", text);
    ImageFileReader bad;
    EXPECT_EQ(kErrCorruptImage, bad.open(Wide(dir.file("bad.ixa"))));
}
