// Seeded mutations of small WAV files of every codec the reader takes and of
// MP3 files with ID3v2 tags: every case is refused or read to its end (or
// to a read that fails), under guard pages and a time bound.  The reader's
// own sources are built into this program, where the guard pages reach.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmreg.h>

#include "MediaProbe.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"
#include "testkit/mutation/MutationRun.h"

namespace {

// Copies the value as it lies in memory, which is little-endian on Windows, the order WAV files
// use. ID3v2 sizes need be32 instead.
std::string le16(WORD v) { return std::string((const char*)&v, 2); }
std::string le32(DWORD v) { return std::string((const char*)&v, 4); }
std::string be32(DWORD v) {
    const char b[4] = {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
    return std::string(b, 4);
}

// The body of a "fmt " chunk: 18 fixed bytes, the last two giving the length of the codec's extra
// data, then that data.
std::string format(WORD tag, WORD channels, DWORD rate, DWORD avg, WORD align, WORD bits, const std::string& extra) {
    return le16(tag) + le16(channels) + le32(rate) + le32(avg) + le16(align) + le16(bits) + le16((WORD)extra.size()) +
           extra;
}

// The chunks of a WAV file from the fixtures, its data cut to `keep` bytes.
std::string cutWav(const std::string& file, size_t keep) {
    std::vector<std::pair<std::string, std::string>> chunks;
    // Starts after the 12 bytes of "RIFF", size and "WAVE", and goes on while a full 8-byte chunk
    // header remains.
    for (size_t pos = 12; pos + 8 <= file.size();) {
        DWORD n;
        memcpy(&n, file.data() + pos + 4, 4);
        std::string body = file.substr(pos + 8, n);
        if (file.compare(pos, 4, "data") == 0) body.resize(body.size() < keep ? body.size() : keep);
        // The "fact" chunk is left out because its sample count describes the data before the cut.
        if (file.compare(pos, 4, "fact") != 0) chunks.emplace_back(file.substr(pos, 4), body);
        // Chunks are padded to an even length that the size field does not count: a size of 5
        // advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + n + (n & 1);
    }
    return testkit::riffWave(chunks);
}

// The frames of an MP3 file without its tags and its Info frame, at most n.
std::string mp3Frames(const std::string& file, int n) {
    size_t pos = 0;
    // The tag size has 7 bits in each byte and leaves out the 10-byte tag header. Size bytes 0, 0,
    // 2, 1 mean 257, so the frames begin at 267.
    if (file.compare(0, 3, "ID3") == 0)
        pos = 10 + ((file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 | (file[9] & 0x7F));
    std::string out;
    // The extra turn makes room for the Info frame, which is walked over but not copied.
    for (int i = 0; i < n + 1 && pos + 4 <= file.size(); ++i) {
        const BYTE* h = (const BYTE*)file.data() + pos;
        const int rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
        // The frame length of MPEG-1 Layer III at 44100 Hz, so the input must have that rate. At
        // 128 kbit/s, 144 * 128 * 1000 / 44100 gives 417, plus 1 when the padding bit is set.
        // Table entries 0 and 15 stand for no usable rate and give 0; the bound on i still ends
        // the loop.
        const size_t bytes = 144 * rates[h[2] >> 4] * 1000 / 44100 + ((h[2] >> 1) & 1);
        const std::string frame = file.substr(pos, bytes);
        if (frame.find("Info") == std::string::npos && frame.find("Xing") == std::string::npos) out += frame;
        pos += bytes;
    }
    return out;
}

// An ID3v2 tag of the given version with an extended header and three
// text frames.
std::string id3(int major) {
    // A text frame has a 10-byte header, an encoding byte of 0 and the text. Version 2.4 wants
    // sizes with 7 bits per byte, but below 128 that equals the plain form, so one encoding serves
    // both versions.
    auto frame = [&](const char* id, const std::string& text) {
        const std::string body = std::string(1, '\0') + text;
        const DWORD n = (DWORD)body.size();
        return std::string(id, 4) + be32(n) + std::string(2, '\0') + body;
    };
    // The two versions count the extended header differently. In 2.4 the size of 6 includes its
    // own four bytes, so the header takes 6 bytes; in 2.3 it does not, so the header takes 10.
    std::string ext = major == 4 ? be32(6) + std::string("\x01\x00", 2) : be32(6) + std::string(6, '\0');
    std::string body = ext + frame("TIT2", "A title") + frame("TPE1", "An artist") + frame("TCON", "(8)") +
                       std::string(20, '\0');
    const DWORD size = (DWORD)body.size();
    const char syncsafe[4] = {(char)((size >> 21) & 0x7F), (char)((size >> 14) & 0x7F), (char)((size >> 7) & 0x7F),
                              (char)(size & 0x7F)};
    // The flag byte 0x40 announces the extended header.
    return std::string("ID3") + (char)major + '\0' + '\x40' + std::string(syncsafe, 4) + body;
}

// Length and format fields of a WAV file for the mutator.
void aimAtWav(const std::string& file, testkit::Mutator* m) {
    // Offset 4 holds the RIFF size, which should cover the rest of the file.
    m->field(4, 4);
    for (size_t pos = 12; pos + 8 <= file.size();) {
        DWORD n;
        memcpy(&n, file.data() + pos + 4, 4);
        m->field(pos + 4, 4);
        // Within the format body the sample rate at 4 and the byte rate at 8 are four bytes wide,
        // the others two. When the body is only 18 bytes long, offsets 18 to 22 fall in the next
        // chunk's header.
        if (file.compare(pos, 4, "fmt ") == 0)
            for (size_t at : {0, 2, 4, 8, 12, 14, 16, 18, 20, 22}) m->field(pos + 8 + at, at == 4 || at == 8 ? 4 : 2);
        if (file.compare(pos, 4, "fact") == 0) m->field(pos + 8, 4);
        pos += 8 + n + (n & 1);
    }
}

// A refusal by the probe or the reader is a pass, as is a read that fails partway. What a case
// must not do is crash, hang or report a format outside the limits below. The tag parser works on
// c.data, while the probe and the reader open the file written from c.bytes.
void check(const std::string& path, const testkit::MutationCase& c) {
    ASSERT_TRUE(testkit::writeBytes(path, c.bytes));
    q32video::Mp3Tags tags;
    q32video::mp3ReadTags(c.data.data(), (DWORD)c.data.size(), &tags);
    q32video::MediaProbe probe;
    if (!q32video::mediaProbe(path.c_str(), &probe)) return;
    EXPECT_GT(probe.channels, 0u);
    EXPECT_GE(probe.rate, 1000u);
    EXPECT_LE(probe.rate, 384000u);
    std::unique_ptr<q32video::AudioReader> reader = q32video::openAudioReader(path.c_str());
    if (!reader) return;
    // A damaged header can claim billions of samples, so reading stops after 262144, or 64 blocks
    // of 4096.
    const DWORD total = probe.samples < (1u << 18) ? probe.samples : (1u << 18);
    for (DWORD at = 0; at < total; at += 4096) {
        const DWORD n = total - at < 4096 ? total - at : 4096;
        // The buffer holds exactly n blocks, with a shorter last one, so a reader that writes more
        // goes past its end.
        std::vector<BYTE> out((size_t)n * reader->blockBytes);
        if (!reader->read(at, n, out.data())) break;
    }
}

}  // namespace

TEST(AudioMutation, WavFilesOfEveryCodecAreRefusedOrRead) {
    const std::string fixtures = testkit::audioFixtures();
    if (fixtures.empty()) GTEST_SKIP() << "AUDIO_FIXTURES is not set";
    const std::string mp3 = mp3Frames(testkit::readFile(fixtures + "\\cbr44.mp3"), 8);
    // The last 12 bytes of the subformat GUID. The explicit length is needed because the literal
    // contains zero bytes. With the valid bits, channel mask and format number before it, the
    // extra data comes to the 22 bytes an extensible format requires.
    const std::string guid("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12);
    std::string noise;
    // A fixed formula, so the filler is the same on every run.
    for (int i = 0; i < 3000; ++i) noise += (char)(i * 37 + (i >> 3));
    // The "fact" chunk of the MP3 entry claims 8 frames of 1152 samples, 9216 in all.
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"pcm16", testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, 2000, 440, 0.5))},
        {"float", testkit::wavFileBytes(3, 1, 32, 22050, testkit::toneFrames(22050, 1, 1000, 440, 0.5))},
        {"extensible", testkit::riffWave({{"fmt ", format(WAVE_FORMAT_EXTENSIBLE, 2, 48000, 192000, 4, 16,
                                                          le16(16) + le32(3) + le32(1) + guid)},
                                          {"data", noise + noise}})},
        {"alaw", testkit::riffWave({{"fmt ", format(WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, "")}, {"data", noise}})},
        {"ima", cutWav(testkit::readFile(fixtures + "\\adpcm.wav"), 2048 * 3)},
        {"mulaw", cutWav(testkit::readFile(fixtures + "\\mulaw.wav"), 6000)},
        {"mp3-in-wav",
         testkit::riffWave({{"fmt ", format(WAVE_FORMAT_MPEGLAYER3, 2, 44100, 16000, 1, 0,
                                            le16(MPEGLAYER3_ID_MPEG) + le32(MPEGLAYER3_FLAG_PADDING_ISO) +
                                                le16(417) + le16(1) + le16(0))},
                            {"fact", le32(8 * 1152)},
                            {"data", mp3}})},
    };
    testkit::TempDir dir;
    // Each entry gets its own fixed seed, 40 to 46 in list order, so inserting an entry in the
    // middle shifts the mutations of those after it.
    uint32_t seed = 40;
    for (const auto& s : seeds) {
        testkit::Mutator mutator(seed++);
        aimAtWav(s.second, &mutator);
        testkit::MutationRun run;
        run.name = std::string("wav-") + s.first;
        run.cases = 60;
        const std::string path = dir.file(run.name + ".wav");
        run.run(s.second, mutator, [&](const testkit::MutationCase& c) { check(path, c); });
    }
}

TEST(AudioMutation, Mp3FilesAndTheirTagsAreRefusedOrRead) {
    const std::string fixtures = testkit::audioFixtures();
    if (fixtures.empty()) GTEST_SKIP() << "AUDIO_FIXTURES is not set";
    const std::string stereo = mp3Frames(testkit::readFile(fixtures + "\\cbr44.mp3"), 10);
    // The second file also ends in a 128-byte ID3v1 tag, "TAG" and 125 blanks, so tags stand at
    // both ends.
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"id3v23", id3(3) + stereo},
        {"id3v24", id3(4) + stereo + "TAG" + std::string(125, ' ')},
    };
    testkit::TempDir dir;
    uint32_t seed = 50;
    for (const auto& s : seeds) {
        testkit::Mutator mutator(seed++);
        // Offset 6 is the tag size and 10 the extended header size. The first text frame's size
        // lies at 24 in the 2.3 file and at 20 in the 2.4 file, because their extended headers
        // differ in length.
        for (size_t at : {6, 10, 20, 24, 37, 41}) mutator.field(at, 4, true);
        mutator.region(0, s.second.size());
        testkit::MutationRun run;
        run.name = std::string("mp3-") + s.first;
        run.cases = 150;
        const std::string path = dir.file(run.name + ".mp3");
        run.run(s.second, mutator, [&](const testkit::MutationCase& c) { check(path, c); });
    }
}
