/*
 * Checks what the library reports about a file without decoding its pictures: the description from
 * opening it, the file information record, the linked files of a DVD title set, the errors for
 * refused files and the streams of the demultiplexer. Expected values come from ffprobe output and
 * stream copies stored beside the fixtures, and from tables in the tests. OpenFile and Info
 * release what they hold at the end of their scope, while the demultiplexer test closes its handle
 * itself.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "InfoRecord.h"
#include "Q32VIDEO.h"
#include "VideoFixtures.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace {

class VideoFiles : public VideoFixtures {
protected:
    // What ffprobe said of a fixture (NAME.probe).
    std::map<std::string, std::string> probe(const std::string& name) const {
        // Splits at the first equals sign, so "width=720" becomes width and 720. Lines without one
        // are skipped, and a repeated key keeps its last value.
        std::map<std::string, std::string> values;
        std::istringstream lines(testkit::readFile(fx(name + ".probe")));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }
};

// Opens a file for one scope. After a refusal the handle is null, but data can still be read for
// what was recognised, which the refusal test relies on. The destructor closes the handle, so keep
// objects as locals and do not copy them.
struct OpenFile {
    explicit OpenFile(const std::string& path) {
        memset(&data, 0, sizeof(data));
        // Set after the memset, which would wipe it, and before the call that receives the record.
        data.cbSize = sizeof(data);
        file = uVideoOpenFile(path.c_str(), &data);
    }
    ~OpenFile() { uVideoCloseFile(file); }
    HVIDEOFILE file;
    VIDDATA data;
};

// Puts the flags in ffprobe's words, tt and bb; a file with neither flag gives an empty string.
std::string fieldOrder(DWORD flags) {
    if (flags & UVIDEO_FLAG_TOP_FIELD_FIRST) return "tt";
    if (flags & UVIDEO_FLAG_BOTTOM_FIELD_FIRST) return "bb";
    return "";
}

// Compares one open file with ffprobe's values and the table, then the information record with the
// open file. The title set is opened by its first part but measured against the probe of the whole
// recording.
TEST_F(VideoFiles, EachFileIsDescribedAsFfprobeSeesIt) {
    struct Case {
        const char* file;
        const char* probed;  // the fixture ffprobe read (a title set: its whole)
        DWORD streamFormat, codec, gop;
        bool closed;
        DWORD audio, audioRate, audioChannels;
    } cases[] = {
        {"m1v.m1v", "m1v.m1v", UVIDEO_SF_MPEG1_VIDEO, UVIDEO_VCODEC_MPEG1, 12, false, UVIDEO_AUDIO_NONE, 0, 0},
        {"m1sys.mpg", "m1sys.mpg", UVIDEO_SF_MPEG1_SYSTEM, UVIDEO_VCODEC_MPEG1, 15, false, UVIDEO_AUDIO_MPEG_L2, 44100, 2},
        {"pal-tff.mpg", "pal-tff.mpg", UVIDEO_SF_MPEG2_PROGRAM, UVIDEO_VCODEC_MPEG2, 12, false, UVIDEO_AUDIO_MPEG_L2, 48000, 2},
        {"pal-bff.m2v", "pal-bff.m2v", UVIDEO_SF_MPEG2_VIDEO, UVIDEO_VCODEC_MPEG2, 12, false, UVIDEO_AUDIO_NONE, 0, 0},
        {"ntsc-closed.mpg", "ntsc-closed.mpg", UVIDEO_SF_MPEG2_PROGRAM, UVIDEO_VCODEC_MPEG2, 13, true, UVIDEO_AUDIO_MPEG_L2, 48000, 2},
        {"dvd-whole.vob", "dvd-whole.vob", UVIDEO_SF_DVD_VOB, UVIDEO_VCODEC_MPEG2, 12, false, UVIDEO_AUDIO_PCM, 48000, 2},
        {"dvdset\\VTS_01_1.VOB", "dvd-whole.vob", UVIDEO_SF_DVD_VOB, UVIDEO_VCODEC_MPEG2, 12, false, UVIDEO_AUDIO_PCM, 48000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::map<std::string, std::string> p = probe(c.probed);
        // Looking up a missing key in the map yields an empty string, so an empty probe is stopped
        // here instead of failing on each value.
        ASSERT_FALSE(p.empty());
        OpenFile f(fx(c.file));
        ASSERT_TRUE(f.file != nullptr) << uVideoGetLastError();
        const VIDDATA& d = f.data;
        EXPECT_EQ((DWORD)UVIDEO_KIND_VIDEO, d.dwKind);
        EXPECT_EQ(c.streamFormat, d.dwStreamFormat);
        EXPECT_EQ(c.codec, d.dwVideoCodec);
        // Values are compared as text, in ffprobe's spelling. For the frame rate below this means
        // the same reduced fraction: 25/1 matches a denominator of 25 and a numerator of 1, while
        // 50/2 would not.
        EXPECT_EQ(p["width"], std::to_string(d.dwWidth));
        EXPECT_EQ(p["height"], std::to_string(d.dwHeight));
        EXPECT_EQ(p["nb_read_frames"], std::to_string(d.dwFrameCount));
        // A frame lasts the inverse of the frame rate.
        EXPECT_EQ(p["r_frame_rate"], std::to_string(d.dwDurationDen) + "/" + std::to_string(d.dwDurationNum));
        EXPECT_EQ(24u, d.dwBitCount);
        const std::string order = fieldOrder(d.dwFlags);
        // Any order other than tt or bb, such as progressive, is expected to set neither field
        // flag.
        EXPECT_EQ(p["field_order"] == "tt" || p["field_order"] == "bb" ? p["field_order"] : "", order);
        EXPECT_EQ(c.gop, d.dwGopLength);
        EXPECT_EQ(c.closed, (d.dwFlags & UVIDEO_FLAG_CLOSED_GOPS) != 0);
        EXPECT_EQ(p["audio_streams"], std::to_string(d.dwAudioStreams));
        EXPECT_EQ(c.audio, d.dwAudioFormat);
        EXPECT_EQ(c.audioRate, d.dwAudioRate);
        EXPECT_EQ(c.audioChannels, d.dwAudioChannels);
        EXPECT_GT(d.dwAverageBitRate, 0u);
        // The product is zero if either side of the aspect ratio is, so one check covers both.
        EXPECT_GT(d.dwAspectX * d.dwAspectY, 0u);
        // The file information says the same.
        Info info(fx(c.file));
        // The record is filled by a separate call from the path alone, so these checks hold the
        // two descriptions together.
        ASSERT_EQ(1, uVideoGetFileInfo(&info));
        EXPECT_EQ(d.dwKind, info.dwKind);
        EXPECT_EQ(d.dwStreamFormat, info.dwStreamFormat);
        EXPECT_EQ(1, info.wHasVideo);
        EXPECT_EQ(d.dwFrameCount, info.dwFrameCount);
        EXPECT_EQ(d.dwFrameRate, info.dwFrameRate);
        EXPECT_EQ(d.dwWidth, info.dwWidth);
        EXPECT_EQ(d.dwHeight, info.dwHeight);
        EXPECT_EQ(d.dwFlags, info.dwFlags);
        EXPECT_EQ(d.dwGopLength, info.dwGopLength);
        EXPECT_EQ(d.dwAudioStreams, info.dwAudioStreams);
    }
}

// The parts of a title set share one run of frame numbers, and the file asked for decides where
// that run starts.
TEST_F(VideoFiles, ATitleSetIsOneRecordingFromTheFileNamed) {
    OpenFile whole(fx("dvd-whole.vob"));
    ASSERT_TRUE(whole.file != nullptr);
    VIDEO_LINKED_FILE files[4];
    // The result is the number of files in the recording, here two of the four places offered.
    ASSERT_EQ(2, uVideoGetLinkedFiles(fx("dvdset\\VTS_01_1.VOB").c_str(), files, 4));
    EXPECT_EQ(fx("dvdset\\VTS_01_1.VOB"), files[0].szPath);
    EXPECT_EQ(fx("dvdset\\VTS_01_2.VOB"), files[1].szPath);
    EXPECT_EQ(0u, files[0].dwFirstFrame);
    EXPECT_GT(files[0].dwFrameCount, 0u);
    // Frames are numbered through the set: if the first part held 30, the second would start at
    // frame 30.
    EXPECT_EQ(files[0].dwFrameCount, files[1].dwFirstFrame);
    EXPECT_EQ(whole.data.dwFrameCount, files[0].dwFrameCount + files[1].dwFrameCount);
    // Asked from its second file, the recording begins there.
    OpenFile second(fx("dvdset\\VTS_01_2.VOB"));
    ASSERT_TRUE(second.file != nullptr) << uVideoGetLastError();
    EXPECT_LT(second.data.dwFrameCount, whole.data.dwFrameCount);
    // A null array with no places still returns the count. The second part counts itself but not
    // the part before it, and a file outside a set counts as one.
    EXPECT_EQ(1, uVideoGetLinkedFiles(fx("dvdset\\VTS_01_2.VOB").c_str(), nullptr, 0));
    EXPECT_EQ(1, uVideoGetLinkedFiles(fx("pal-tff.mpg").c_str(), nullptr, 0));
}

// A refusal has to name the path and the reason, and both calls must still report the kind and
// stream format, so a caller can say what the file is.
TEST_F(VideoFiles, RefusedFilesAreNamedAndStillDescribed) {
    struct Case {
        const char* file;
        DWORD streamFormat;
        const char* why;
    } cases[] = {
        {"r422.m2v", UVIDEO_SF_MPEG2_VIDEO, "4:2:2"},
        {"rhigh.m2v", UVIDEO_SF_MPEG2_VIDEO, "main level"},
        {"rfield.m2v", UVIDEO_SF_MPEG2_VIDEO, "field pictures"},
        {"rcut.mpg", UVIDEO_SF_MPEG2_PROGRAM, "cut off"},
        {"rmp4.mp4", UVIDEO_SF_MP4, "MP4"},
        {"rts.ts", UVIDEO_SF_MPEG_TRANSPORT, "transport stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OpenFile f(fx(c.file));
        EXPECT_TRUE(f.file == nullptr);
        // Copied before uVideoGetFileInfo below, which is expected to fail as well and may set
        // another text.
        const std::string error = uVideoGetLastError();
        EXPECT_NE(std::string::npos, error.find(fx(c.file))) << error;
        EXPECT_NE(std::string::npos, error.find(c.why)) << error;
        EXPECT_EQ((DWORD)UVIDEO_KIND_VIDEO, f.data.dwKind);
        EXPECT_EQ(c.streamFormat, f.data.dwStreamFormat);
        Info info(fx(c.file));
        EXPECT_EQ(0, uVideoGetFileInfo(&info));
        EXPECT_EQ((DWORD)UVIDEO_KIND_VIDEO, info.dwKind);
        EXPECT_EQ(c.streamFormat, info.dwStreamFormat);
    }
    // A path with no file behind it must fail with an error that names the path too.
    const std::string missing = fx("no such file.mpg");
    OpenFile none(missing);
    EXPECT_TRUE(none.file == nullptr);
    EXPECT_NE(std::string::npos, std::string(uVideoGetLastError()).find(missing));
}

// For sound, one sample frame counts as one video frame: 12345 of them lasting 1/44100 s each,
// about 0.28 s in all, and no picture width.
TEST_F(VideoFiles, AnAudioFileOpensWithASampleAsItsFrame) {
    testkit::TempDir dir;
    const std::string wav = dir.writeFile(
        "tone.wav", testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, 12345, 440, 0.5)));
    OpenFile f(wav);
    ASSERT_TRUE(f.file != nullptr);
    EXPECT_EQ((DWORD)UVIDEO_KIND_WAV, f.data.dwKind);
    EXPECT_EQ(12345u, f.data.dwFrameCount);
    EXPECT_EQ(1u, f.data.dwDurationNum);
    EXPECT_EQ(44100u, f.data.dwDurationDen);
    EXPECT_EQ(1u, f.data.dwAudioStreams);
    EXPECT_EQ(0u, f.data.dwWidth);
}

// The demultiplexer hands out each stream's bytes as they are: joined,
// they are what ffmpeg copies out of the file.
TEST_F(VideoFiles, TheDemultiplexerHandsOutEveryStreamWhole) {
    HVIDEODEMUX demux = uVideoDemuxOpen(fx("ntsc-closed.mpg").c_str());
    ASSERT_TRUE(demux != nullptr) << uVideoGetLastError();
    VIDEO_STREAM_DESC streams[8];
    ASSERT_EQ(3, uVideoDemuxGetStreams(demux, streams, 8));
    // Video is stream 0xE0 and MPEG audio 0xC0. AC-3 travels in private stream 0xBD, where a
    // second id, here 0x80, tells the tracks apart.
    struct Expected {
        DWORD id, sub, type, codec, rate, channels;
        const char* copy;
    } expected[] = {
        {0xE0, 0, UVIDEO_STREAM_VIDEO, UVIDEO_VCODEC_MPEG2, 0, 0, "ntsc-closed.m2v.es"},
        {0xC0, 0, UVIDEO_STREAM_AUDIO, UVIDEO_AUDIO_MPEG_L2, 48000, 2, "ntsc-closed.mp2.es"},
        {0xBD, 0x80, UVIDEO_STREAM_AUDIO, UVIDEO_AUDIO_AC3, 48000, 2, "ntsc-closed.ac3.es"},
    };
    // Keyed by stream id and sub id together: 0xBD with 0x80 becomes 0xBD80, and 0xE0 with 0
    // becomes 0xE000.
    std::map<DWORD, std::string> bytes;
    for (int pass = 0; pass < 2; ++pass) {  // a rewind reads it all again
        // Emptied for each pass, so the checks below see the bytes read after the rewind, not both
        // passes joined.
        bytes.clear();
        VIDEO_PACKET p;
        int r;
        while ((r = uVideoDemuxRead(demux, &p)) == 1) bytes[p.dwStreamId << 8 | p.dwSubId].append((const char*)p.pData, p.cbData);
        // The loop stops on anything but 1; 0 is the plain end of the file, so another value fails
        // here.
        EXPECT_EQ(0, r);
        uVideoDemuxRewind(demux);
    }
    for (int i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.copy);
        const VIDEO_STREAM_DESC& s = streams[i];
        EXPECT_EQ(e.id, s.dwStreamId);
        EXPECT_EQ(e.sub, s.dwSubId);
        EXPECT_EQ(e.type, s.dwType);
        EXPECT_EQ(e.codec, s.dwCodec);
        EXPECT_EQ(e.rate, s.dwSampleRate);
        EXPECT_EQ(e.channels, s.dwChannels);
        // Compares the bit rate for audio alone; for video both sides are 192000 and the check
        // passes.
        EXPECT_EQ(192000u, e.type == UVIDEO_STREAM_AUDIO ? s.dwBitRate : 192000u);
        EXPECT_TRUE(s.dwFlags & UVIDEO_PACKET_PTS);
        const std::string& got = bytes[e.id << 8 | e.sub];
        // The size announced in the stream list must match the bytes handed out, before the
        // content is compared.
        EXPECT_EQ(s.qwBytes, got.size());
        EXPECT_TRUE(testkit::readFile(fx(e.copy)) == got);
    }
    uVideoDemuxClose(demux);
}

}  // namespace
