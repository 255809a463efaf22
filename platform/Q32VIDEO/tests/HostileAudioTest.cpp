// Crafted WAV and MP3 files kept under fixtures/ (make_hostile.py made
// them): format lengths the chunk does not hold, codecs handed less than
// they read, impossible rates and counts, a stream that changes its
// channels, and an ID3v2 extended header whose size wraps.  Each is refused
// or read safely.
#include <gtest/gtest.h>

#include "AudioThrough.h"
#include "testkit/EnvPath.h"

namespace {

std::string fixture(const char* name) { return testkit::windowsPathFromEnv("AUDIO_HOSTILE") + "\\" + name; }

}  // namespace

TEST(HostileAudio, CraftedFilesAreRefused) {
    for (const char* name :
         {"cbsize-65535.wav", "ima-no-extra.wav", "alaw-cbsize.wav", "mp3-no-extra.wav", "extensible-short.wav",
          "fact-27-hours.wav", "pcm-1hz.wav", "pcm-128hz.wav", "pcm-2100000hz.wav", "stereo-then-mono.mp3"}) {
        const AudioThrough a = readThrough(fixture(name), 1 << 20);
        EXPECT_EQ(0, a.info) << name;
    }
}

TEST(HostileAudio, AWrappingExtendedHeaderEndsTheTagItsFramesStillPlay) {
    const std::string path = fixture("id3-extended-wrap.mp3");
    MEDIA_FILE_TAGS tags;
    EXPECT_EQ(1, uVideoGetFileTags(path.c_str(), &tags));
    EXPECT_STREQ("", tags.szTitle);
    const AudioThrough a = readThrough(path, 1 << 20);
    ASSERT_EQ(1, a.info);
    EXPECT_EQ(1, a.record.wChannels);
    EXPECT_TRUE(a.began);
    EXPECT_FALSE(a.failed);
    EXPECT_EQ(a.record.dwSampleCount, a.framesRead);
}
