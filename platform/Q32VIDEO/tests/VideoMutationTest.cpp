// Seeded mutations of small MPEG files (a program stream with layer II
// sound, a DVD VOB with LPCM sound, an MPEG-1 video stream): every case is
// refused, or opened with at least one frame and a frame duration, and
// every frame and the sound are read (or fail) under guard pages and a time
// bound.  The reader's own sources are built into this program, where the
// guard pages reach.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VideoFixtures.h"
#include "mpeg/MpegFile.h"
#include "mpeg/MpegFrameReader.h"
#include "mpeg/MpegSound.h"
#include "testkit/TempDir.h"
#include "testkit/mutation/MutationRun.h"

namespace {

class VideoMutation : public VideoFixtures {};

// The length and size fields of packs, packets and video headers.
void aimAtMpeg(const std::string& file, testkit::Mutator* m) {
    for (size_t p = 0; p + 8 < file.size(); ++p) {
        if (file[p] || file[p + 1] || file[p + 2] != 1) continue;
        const BYTE code = (BYTE)file[p + 3];
        if (code == 0xBA && p + 14 <= file.size()) m->field(p + 13, 1);
        else if (code >= 0xBB && code != 0xBA) {
            m->field(p + 4, 2, true);
            if (code != 0xBE && code != 0xBF) m->field(p + 8, 1);
        } else if (code == 0xB3) {
            m->field(p + 4, 3);
            m->field(p + 7, 1);
        } else if (code == 0xB5 || code == 0x00) {
            m->field(p + 4, 2);
        }
    }
    m->region(0, file.size());
}

void check(const std::string& path, const testkit::MutationCase& c) {
    ASSERT_TRUE(testkit::writeBytes(path, c.bytes));
    q32video::MpegFile file;
    if (file.open(path) == q32video::MpegFile::kOk) {
        EXPECT_GT(file.description.frameCount, 0u);
        EXPECT_GT(file.description.rateNum, 0u);
        EXPECT_GT(file.description.rateDen, 0u);
        q32video::MpegFrameReader frames(file);
        const DWORD n = std::min<DWORD>(file.description.frameCount, 64);
        for (DWORD f = 0; f < n; ++f) {
            std::string problem;
            frames.frame(n - 1 - f, &problem);  // backwards: every frame from its chain
        }
    }
    q32video::MpegFile streams;
    if (streams.readStreams(path) != q32video::MpegFile::kOk) return;
    int stream = -1;
    q32video::SoundInfo info;
    std::string problem;
    if (!q32video::describeMpegSound(streams, &stream, &info, &problem)) return;
    std::unique_ptr<q32video::AudioReader> reader = q32video::openMpegSound(streams, stream, info);
    if (!reader) return;
    const DWORD total = std::min<DWORD>(info.samples, 1u << 16);
    std::vector<BYTE> out((size_t)4096 * reader->blockBytes);
    for (DWORD at = 0; at < total; at += 4096)
        if (!reader->read(at, std::min<DWORD>(4096, total - at), out.data())) break;
}

TEST_F(VideoMutation, MpegFilesAreRefusedOrRead) {
    const char* seeds[] = {"seed-ps.mpg", "seed.vob", "seed.m1v"};
    testkit::TempDir dir;
    uint32_t seed = 70;
    for (const char* name : seeds) {
        const std::string original = testkit::readFile(fx(name));
        q32video::MpegFile unchanged;
        ASSERT_EQ(q32video::MpegFile::kOk, unchanged.open(fx(name))) << name << ": " << unchanged.error;
        testkit::Mutator mutator(seed++);
        aimAtMpeg(original, &mutator);
        testkit::MutationRun run;
        run.name = std::string("mpeg-") + name;
        run.cases = 120;
        const std::string path = dir.file(name);
        run.run(original, mutator, [&](const testkit::MutationCase& c) { check(path, c); });
    }
}

}  // namespace
