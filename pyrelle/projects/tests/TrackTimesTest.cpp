// The arithmetic of an audio compilation: a file's length in CD frames,
// each track's start and end, and the room the project needs.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "TrackEntryList.h"
#include "TrackTimes.h"

namespace {

MEDIA_FILE_INFO audioInfo(DWORD samples, DWORD rate) {
    MEDIA_FILE_INFO info;
    memset(&info, 0, sizeof(info));
    info.wHasAudio = 1;
    info.dwSampleCount = samples;
    info.dwSampleRate = rate;
    return info;
}

std::string length(MEDIA_FILE_INFO info, int kind) {
    BYTE m = 0, s = 0, f = 0;
    if (!gfnComputeTrackLength(&info, kind, &m, &s, &f)) return "refused";
    char text[16];
    sprintf(text, "%02d:%02d:%02d", m, s, f);
    return text;
}

TRACK_ENTRY entry(int m, int s, int f) {
    TRACK_ENTRY e;
    memset(&e, 0, sizeof(e));
    e.bMinutes = (BYTE)m;
    e.bSeconds = (BYTE)s;
    e.bFrames = (BYTE)f;
    return e;
}

std::string hmsf(const TRACK_TIME& t) {
    char text[32];
    sprintf(text, "%d:%02d:%02d:%02d", t.wMinutes / 60, t.wMinutes % 60, t.wSeconds, t.wFrames);
    return text;
}

struct Rows {
    std::vector<std::string> starts, ends;
    static void add(void* context, int, const TRACK_TIME& start, const TRACK_TIME& end) {
        Rows* rows = static_cast<Rows*>(context);
        rows->starts.push_back(hmsf(start));
        rows->ends.push_back(hmsf(end));
    }
};

}  // namespace

TEST(TrackTimes, LengthOfAFile) {
    const DWORD r = 44100;
    struct Case {
        MEDIA_FILE_INFO info;
        int kind;
        const char* expected;
    } cases[] = {
        {audioInfo(r * 60, r), AUDIO_DISC_CD, "01:00:00"},
        {audioInfo(r * 4 + r * 9 / 10, r), AUDIO_DISC_CD, "00:04:68"},     // 4.9 s: 367.5 sectors take 368
        {audioInfo(r * 5 + 1, r), AUDIO_DISC_CD, "00:05:01"},               // one sample more takes a sector
        {audioInfo(r * 190 + r / 75 + 2, r), AUDIO_DISC_DVD, "03:10:00"},  // under one video frame
        {audioInfo(r * 190 + r / 30 + 2, r), AUDIO_DISC_DVD_MENU, "03:11:00"},  // a menu DVD counts whole seconds
        {audioInfo(r * 3599, r), AUDIO_DISC_CD, "59:59:00"},
        {audioInfo(1000, 0), AUDIO_DISC_CD, "refused"},                     // no rate: nothing to divide by
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, length(c.info, c.kind)) << c.info.dwSampleCount;

    // A video whose frame count lies below its whole seconds adds nothing
    // rather than wrapping round to almost two seconds more.
    MEDIA_FILE_INFO video = audioInfo(r * 10, r);
    video.wHasVideo = 1;
    video.dwFrameRate = 25000;
    video.dwFrameCount = 240;  // 9.6 s of pictures
    EXPECT_EQ("00:10:00", length(video, AUDIO_DISC_CD));
    // and its frames count at its own rate: 10.5 s at 25 pictures a second.
    video.dwFrameCount = 262;
    video.dwSampleCount = r * 10 + r / 2;
    EXPECT_EQ("00:10:36", length(video, AUDIO_DISC_CD));
}

TEST(TrackTimes, CdStartsEndsAndSize) {
    CTrackEntryList list;
    list.Add(entry(1, 0, 0));
    list.Add(entry(1, 0, 0));
    AUDIO_TOTALS totals = {};
    Rows rows;
    gfnComputeAudioTotals(&list, AUDIO_DISC_CD, TRUE, 0, &totals, Rows::add, &rows);
    // Each track starts where the one before ends, as the recorder writes
    // them; the first at the disc's 00:02.
    EXPECT_EQ((std::vector<std::string>{"0:00:02:00", "0:01:02:00"}), rows.starts);
    EXPECT_EQ((std::vector<std::string>{"0:01:02:00", "0:02:02:00"}), rows.ends);
    EXPECT_DOUBLE_EQ(2 * 10584000.0 / 1048576.0, totals.dSizeMB);
    // The project ends where its last track does.
    EXPECT_EQ("0:02:02:00", hmsf(totals.end));
    EXPECT_EQ(0.0, totals.dTempBytes);

    // Carries never show 60 seconds or 75 frames.
    CTrackEntryList carry;
    carry.Add(entry(0, 57, 70));
    carry.Add(entry(0, 10, 10));
    Rows carried;
    gfnComputeAudioTotals(&carry, AUDIO_DISC_CD, TRUE, 0, &totals, Rows::add, &carried);
    EXPECT_EQ("0:00:59:70", carried.ends[0]);
    EXPECT_EQ("0:00:59:70", carried.starts[1]);
    EXPECT_EQ("0:01:10:05", carried.ends[1]);

    // An empty CD still starts at 00:02 and needs no room.
    CTrackEntryList none;
    gfnComputeAudioTotals(&none, AUDIO_DISC_CD, TRUE, 0, &totals, nullptr, nullptr);
    EXPECT_EQ("0:00:02:00", hmsf(totals.end));
    EXPECT_EQ(0.0, totals.dSizeMB);
}

TEST(TrackTimes, DvdRoomAndTemporarySpace) {
    CTrackEntryList list;
    list.Add(entry(10, 0, 0));
    list.Add(entry(5, 0, 0));
    const double b = 2352.0 * 15 * 60 * 75;
    const double mb = 1048576.0;
    struct Case {
        int kind;
        BOOL pcm;
        int format;
        double dvd, temp;
    } cases[] = {
        {AUDIO_DISC_DVD, TRUE, 0, 1.03 * b + 0.5 * mb, 0},
        {AUDIO_DISC_DVD_MENU, TRUE, 0, 1.15 * b + 0.5 * mb + 2 * 1.19 * mb, 2 * 1.19 * mb},
        {AUDIO_DISC_DVD_MENU, FALSE, 1, 1.15 * b * 0.15 + 0.5 * mb + 2 * 1.19 * mb, 1.15 * b * 0.15 + 2 * 1.19 * mb},
    };
    for (const Case& c : cases) {
        AUDIO_TOTALS totals = {};
        gfnComputeAudioTotals(&list, c.kind, c.pcm, c.format, &totals, nullptr, nullptr);
        EXPECT_NEAR(c.dvd, totals.dDvdBytes, 1.0) << c.kind << c.format;
        EXPECT_NEAR(c.temp, totals.dTempBytes, 1.0) << c.kind << c.format;
        EXPECT_DOUBLE_EQ(b / mb, totals.dSizeMB);
        EXPECT_EQ("0:15:00:00", hmsf(totals.end));
    }
}
