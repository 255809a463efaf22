// Disc images turned into a BIN file and its CUE sheet: where each track's
// sectors lie in the BIN, what the sheet says of tracks, sessions and
// CD-Text.  With DISCFS_BINCUE_DIR set the pairs and what they must hold
// are left there for bincue.sh, which reads them with bchunk and xorriso.
#include "MemoryImage.h"

#include <discfs/BinCue.h>
#include <discfs/ImageFile.h>
#include <testkit/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace discfs;
using namespace discfs_test;

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

ContentReader Reader(const std::string& s) {
    return [&s](uint64_t at, void* buf, uint32_t len) {
        memcpy(buf, s.data() + at, len);
        return true;
    };
}

// A mixed disc: a data track, then two audio tracks with CD-Text; the
// audio in a second session when asked.
struct Disc {
    Layout layout;
    std::string file = Pattern(5000, 3), pcm1 = Pattern(2352 * 3 + 5, 1), pcm2 = Pattern(2352 * 2, 2);
    ImageInfo info;
    std::vector<TrackWriter> writers;

    explicit Disc(bool twoSessions) {
        layout.root->addFolder(L"docs")->addFile(L"a.txt", 0)->setContent(file);
        info.medium = kMediumCdR;
        info.title = "The \"Best\" Of";
        info.performer = "Band";
        ImageTrack data, a1, a2;
        TrackWriter w0, w1, w2;
        EXPECT_EQ(S_OK, MakeDataTrack(layout, WriteOptions(), &data, &w0));
        MakeAudioTrack(pcm1.size(), Reader(pcm1), &a1, &w1);
        MakeAudioTrack(pcm2.size(), Reader(pcm2), &a2, &w2);
        a1.number = 2;
        a1.start = data.sectors + (twoSessions ? 11400 : 0);
        a1.session = twoSessions ? 2 : 1;
        a1.isrc = "USXYZ0000001";
        a1.title = "Song";
        a2.number = 3;
        a2.session = a1.session;
        a2.start = a1.start + a1.sectors;
        info.tracks = {data, a1, a2};
        writers = {w0, w1, w2};
    }
};

}  // namespace

TEST(BinCue, TracksLieInTheBinWhereTheSheetSays) {
    testkit::TempDir dir;
    const char* keep = std::getenv("DISCFS_BINCUE_DIR");
    for (bool twoSessions : {false, true}) {
        SCOPED_TRACE(twoSessions ? "two sessions" : "one session");
        Disc disc(twoSessions);
        const std::string name = twoSessions ? "sessions" : "mixed";
        const std::wstring image = Wide(dir.file(name + ".ixb"));
        ASSERT_EQ(S_OK, WriteImageFile(image, ImageFormat::Ixb, disc.info, disc.writers, ProgressFn()));
        const std::string bin = dir.file(name + ".bin"), cue = dir.file(name + ".cue");
        ASSERT_EQ(S_OK, WriteBinCue(image, Wide(bin), Wide(cue)));

        const uint32_t dataSectors = disc.info.tracks[0].sectors;
        const uint32_t gap = twoSessions ? 11400 : 0;
        const std::string bytes = testkit::readFile(bin);
        ASSERT_EQ((size_t)(dataSectors + gap + 6) * 2352, bytes.size());
        // A CD's data is in raw sectors: sync, the address (block 16 is
        // 00:02:16 after the two seconds before the first track), mode 1,
        // the ISO's volume descriptor, then the sector's own codes.
        const std::string block16 = bytes.substr(16 * 2352, 2352);
        EXPECT_EQ(std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12), block16.substr(0, 12));
        EXPECT_EQ(std::string("\x00\x02\x16\x01", 4), block16.substr(12, 4));
        EXPECT_EQ("CD001", block16.substr(17, 5));
        EXPECT_NE(std::string(4, '\0'), block16.substr(2064, 4)) << "the error detection code";
        // The gap of the second session stays in the file, empty, and the
        // audio follows it frame for frame.
        const size_t audio = (size_t)(dataSectors + gap) * 2352;
        EXPECT_EQ(std::string((size_t)gap * 2352, '\0'), bytes.substr((size_t)dataSectors * 2352, (size_t)gap * 2352));
        EXPECT_EQ(disc.pcm1, bytes.substr(audio, disc.pcm1.size()));
        EXPECT_EQ(disc.pcm2, bytes.substr(audio + 4 * 2352, disc.pcm2.size()));

        const std::string sheet = testkit::readFile(cue);
        auto msf = [](uint32_t s) {
            char t[16];
            snprintf(t, sizeof t, "%02u:%02u:%02u", s / 4500, s / 75 % 60, s % 75);
            return std::string(t);
        };
        std::string expected = "REM Disc image converted to BIN and CUE\r\n"
                               "PERFORMER \"Band\"\r\n"
                               "TITLE \"The 'Best' Of\"\r\n"
                               "FILE \"" + name + ".bin\" BINARY\r\n";
        if (twoSessions) expected += "REM SESSION 01\r\n";
        expected += "  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
        if (twoSessions) expected += "REM SESSION 02\r\n";
        expected += "  TRACK 02 AUDIO\r\n    TITLE \"Song\"\r\n    ISRC USXYZ0000001\r\n";
        if (twoSessions) expected += "    INDEX 00 " + msf(dataSectors) + "\r\n";
        expected += "    INDEX 01 " + msf(dataSectors + gap) + "\r\n";
        expected += "  TRACK 03 AUDIO\r\n    INDEX 01 " + msf(dataSectors + gap + 4) + "\r\n";
        EXPECT_EQ(expected, sheet);

        // For bincue.sh: the pair, the file the data track holds and the
        // PCM of the two tracks as bchunk writes them.
        if (!twoSessions && keep && *keep) {
            const std::string out = keep;
            testkit::makeDirs(out);
            ASSERT_TRUE(::CopyFileA(bin.c_str(), (out + "\\mixed.bin").c_str(), FALSE));
            ASSERT_TRUE(::CopyFileA(cue.c_str(), (out + "\\mixed.cue").c_str(), FALSE));
            std::ofstream(out + "\\a.txt", std::ios::binary) << disc.file;
            std::ofstream(out + "\\track02.pcm", std::ios::binary) << bytes.substr(audio, 4 * 2352);
            std::ofstream(out + "\\track03.pcm", std::ios::binary) << bytes.substr(audio + 4 * 2352, 2 * 2352);
        }
    }
}

TEST(BinCue, AFileThatIsNoImageLeavesNothing) {
    testkit::TempDir dir;
    const std::string junk = dir.writeFile("junk.ixb", std::string(5000, 'j'));
    const std::string bin = dir.file("junk.bin"), cue = dir.file("junk.cue");
    EXPECT_NE(S_OK, WriteBinCue(Wide(junk), Wide(bin), Wide(cue)));
    EXPECT_FALSE(testkit::fileExists(bin));
    EXPECT_FALSE(testkit::fileExists(cue));
}
