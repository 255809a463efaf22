// Seeded mutations of small Video CD and SVCD streams given to the
// re-multiplexer: every case is refused with a reason or carried into whole
// packs, under guard pages and a time bound.
#include <gtest/gtest.h>

#include <mpegcodec/MpegCodec.h>

#include <cmath>

#include "testkit/TempDir.h"
#include "testkit/mutation/MutationRun.h"

using namespace mpegcodec;

namespace {

// A short stream of the format made by the library itself.
std::string Stream(DiscFormat f) {
    VideoSettings s = FormatSettings(f, false);
    VideoEncoder enc(s);
    std::vector<uint32_t> px((size_t)s.width * s.height);
    for (int n = 0; n < 16; ++n) {
        for (size_t i = 0; i < px.size(); ++i) px[i] = (uint32_t)((i % s.width + n * 3) & 255) << 8 | (i / s.width & 255);
        enc.encode(PictureFromRgb(px.data(), s.width, s.height));
    }
    VideoStream video = enc.finish();
    AudioSettings as = AudioFormatSettings(f);
    AudioEncoder audioEnc(as, as.sampleRate, 2);
    std::vector<float> pcm(as.sampleRate * 2 / 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * (float)std::sin(i * 0.02);
    audioEnc.encode(pcm.data(), pcm.size() / 2);
    AudioStream audio = audioEnc.finish();
    MuxedStream m;
    std::string error;
    EXPECT_TRUE(Multiplex(f, video, &audio, &m, &error)) << error;
    return std::string(m.bytes.begin(), m.bytes.end());
}

}  // namespace

TEST(RemultiplexMutation, DamagedStreamsAreRefusedOrCarriedWhole) {
    testkit::TempDir dir;
    uint32_t seed = 360;
    for (DiscFormat f : {DiscFormat::Vcd, DiscFormat::Svcd}) {
        const std::string original = Stream(f);
        ASSERT_FALSE(original.empty());
        testkit::Mutator mutator(seed++);
        // The pack and packet headers of the first sectors, and the
        // sequence header in the first video packet.
        for (size_t sector = 0; sector < 4; ++sector)
            for (size_t at : {4, 12, 16, 18, 20, 24, 30, 40})
                mutator.field(sector * 2324 + at, at % 4 ? 2 : 4, true);
        testkit::MutationRun run;
        run.name = f == DiscFormat::Vcd ? "remux-vcd" : "remux-svcd";
        run.cases = 200;
        const std::string path = dir.file(run.name + ".mpg");
        run.run(original, mutator, [&](const testkit::MutationCase& c) {
            ASSERT_TRUE(testkit::writeBytes(path, c.bytes));
            MuxedStream out;
            std::string error;
            if (Remultiplex(f, path, &out, &error)) {
                EXPECT_FALSE(out.bytes.empty());
                EXPECT_EQ(out.bytes.size() % 2324, 0u);
            } else {
                EXPECT_FALSE(error.empty());
            }
            if (c.index < 0) {
                EXPECT_TRUE(error.empty()) << error;
            }
        });
    }
}
