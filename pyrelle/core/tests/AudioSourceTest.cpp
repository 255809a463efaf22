/*
 * Checks how audio files become a PCM stream of a chosen format, first through single sources and
 * then through a composer that joins several behind one WAV header. A source is prepared with
 * Init, opened, read until a read delivers 0 bytes, and closed; calls outside this order must fail
 * with the source codes. The plain source ends with the decoded sound, while the Ex source goes on
 * in silence to a padded length, and the composer strings such padded streams together. WAV inputs
 * are generated in a temporary folder, so expected sizes follow from their frame counts and rates.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "AudioFileSourceEx.h"
#include "ProgressDialog.h"
#include "WavComposerStream.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace {

// Derives from the source just to get at m_dwChunkSize; the behaviour stays that of the base
// class.
struct ChunkProbe : CAudioFileSourceEx {
    DWORD chunkSize() const { return m_dwChunkSize; }
};
struct PlainProbe : CAudioFileSource {
    DWORD chunkSize() const { return m_dwChunkSize; }
};

// Writes a tone of level 0.6 as a WAV file and returns its path. Using a name again replaces the
// earlier file, which the test of a shortened file relies on.
std::string wav(const testkit::TempDir& dir, const char* name, WORD tag, int channels, int bits, int rate,
                int frames, double hz = 440) {
    return dir.writeFile(name, testkit::wavFileBytes(tag, channels, bits, rate,
                                                     testkit::toneFrames(rate, channels, frames, hz, 0.6)));
}

// Everything a source face delivers, in reads of `piece` bytes.
std::string drain(IAudioSourceStream* s, DWORD piece) {
    std::string out;
    std::vector<char> buffer(piece);
    for (;;) {
        // Preset to a nonzero value, so the end is recognised only by a 0 that Read itself has
        // written.
        DWORD got = 0xFFFF;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded by hand and the bytes read so far are returned.
        if (FAILED(s->Read(buffer.data(), piece, &got))) {
            ADD_FAILURE() << "read failed";
            break;
        }
        if (got == 0) break;
        out.append(buffer.data(), got);
    }
    return out;
}

TEST(AudioSource, ChunksAreWholeSecondsOfWholeSectors) {
    testkit::TempDir dir;
    const std::string file = wav(dir, "a.wav", 1, 2, 16, 44100, 1000);
    const struct {
        DWORD rate;
        DWORD chunk;
    } cases[] = {{44100, 176400}, {22050, 176400}, {48000, 9408000}};
    // The chunk is the smallest size that is both whole seconds and whole 2352-byte sectors. At
    // 44100 one second is 176400 bytes, or 75 sectors; at 22050 one second is 37.5 sectors, so two
    // are needed; at 48000 it takes 49 seconds, 9408000 bytes or 4000 sectors.
    for (const auto& c : cases) {
        PlainProbe source;
        ASSERT_EQ(S_OK, source.Init(file.c_str(), 0, 0, c.rate, 2, 16, 1));
        EXPECT_EQ(c.chunk, source.chunkSize()) << c.rate;
    }
    ChunkProbe ex;
    ASSERT_EQ(S_OK, ex.Init(file.c_str(), 0, 0, 48000, 2, 16, 1));
    // The Ex source does not round to sectors: its chunk is one second, 48000 frames of 4 bytes.
    EXPECT_EQ(192000u, ex.chunkSize());
}

TEST(AudioSource, CdFormatFileIsDeliveredBitExactInAnyReadSize) {
    testkit::TempDir dir;
    // 110257 frames are 441028 bytes, two chunks of 176400 and part of a third. The odd 7 frames
    // make the end fall inside a sector as well.
    const int frames = 44100 * 5 / 2 + 7;  // crosses two chunks
    const std::string bytes =
        testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, frames, 1000, 0.7));
    const std::string path = dir.writeFile("cd.wav", bytes);
    // One sector, more than two chunks in a single read, and 7 frames, which do not divide a
    // sector evenly.
    for (DWORD piece : {2352u, 400000u, 7u * 4u}) {
        SCOPED_TRACE(piece);
        CAudioFileSource* source = new CAudioFileSource;
        IAudioSourceStreamFull* face = source;
        ASSERT_EQ(S_OK, face->Init(path.c_str(), 0, 0, 44100, 2, 16, 1));
        ULONGLONG size = 0;
        face->GetSize(&size);
        // The size is known after Init, before the source is opened.
        EXPECT_EQ((ULONGLONG)frames * 4, size);
        ASSERT_EQ(S_OK, face->Open(0, 0));
        // The file is already in the target format, so the stream must equal everything behind its
        // 44-byte header.
        EXPECT_TRUE(drain(face, piece) == bytes.substr(44));
        // At the end: nothing, and no failure.
        char b[16];
        // Preset so that the 0 below proves Read writes the count at the end of the stream too.
        DWORD got = 99;
        EXPECT_EQ(S_OK, face->Read(b, sizeof(b), &got));
        EXPECT_EQ(0u, got);
        // A rewind starts again from the file's first bytes.
        EXPECT_EQ(S_OK, face->Seek(0, 0, 0));
        EXPECT_EQ(S_OK, face->Read(b, sizeof(b), &got));
        EXPECT_EQ(bytes.substr(44, 16), std::string(b, got));
        face->Close(0, 0);
        // A new source starts with a count of 0, so this pair takes it to 1 and back to 0. That is
        // how the test lets go of the heap object; no delete follows.
        face->AddRef();
        face->Release();
    }
}

TEST(AudioSource, EveryWavWidthAndRateReachesCdFormat) {
    testkit::TempDir dir;
    const struct {
        WORD tag;
        int channels, bits, rate;
    } cases[] = {{1, 1, 8, 22050}, {1, 2, 24, 48000}, {3, 2, 32, 96000}, {1, 1, 16, 8000}, {1, 2, 32, 44100}};
    // The cases cover mono and stereo, integer samples and 32-bit float (tag 3), and rates below,
    // at and above the target.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "/" << c.channels << "/" << c.rate);
        const int frames = c.rate * 3 / 2;
        const std::string path = wav(dir, "f.wav", c.tag, c.channels, c.bits, c.rate, frames, 1000);
        CAudioFileSource source;
        ASSERT_EQ(S_OK, source.Init(path.c_str(), 0, 0, 44100, 2, 16, 1));
        ASSERT_EQ(S_OK, source.Open(0, 0));
        const std::string pcm = drain(&source, 2352 * 8);
        // Each case lasts 1.5 seconds and so ends as 66150 frames, or 264600 bytes: 12000 frames
        // at 8000 give 12000 x 44100 / 8000 = 66150. The product needs 64 bits, as 144000 x 44100
        // is beyond 32.
        EXPECT_EQ((size_t)((ULONGLONG)frames * 44100 / c.rate) * 4, pcm.size());
        // The tone survives at its level: RMS of a 0.6 sine over the middle.
        const short* s = (const short*)pcm.data();
        const size_t n = pcm.size() / 2;
        double sum = 0;
        // Only the middle half is summed, n / 2 samples with both channels mixed, so effects of
        // the conversion at either end do not count. A sine of 0.6 has an RMS of about 0.424.
        for (size_t i = n / 4; i < 3 * n / 4; ++i) sum += (double)s[i] * s[i];
        EXPECT_NEAR(0.6 / sqrt(2.0), sqrt(sum / (n / 2)) / 32768, 0.01);
        source.Close(0, 0);
    }
}

TEST(AudioSource, FacesAndOpeningRules) {
    testkit::TempDir dir;
    const std::string path = wav(dir, "a.wav", 1, 2, 16, 44100, 4410);
    CAudioFileSource* source = new CAudioFileSource;
    IAudioSourceStream* face1 = source->SourceFace();
    // The order fixes the indices used below: 0 is the stream, 1 the clone face, 2 the format
    // face, 3 the byte stream.
    const IID* ids[] = {&IID_IAudioSourceStream, &IID_IAudioSourceClone, &IID_IAudioSourceFormat, &IID_IAudioStream};
    void* faces[4] = {};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(S_OK, face1->QueryInterface(*ids[i], &faces[i]));
    EXPECT_EQ(static_cast<void*>(face1), faces[0]);
    // Points at itself at first, so the null found afterwards shows that a refused query clears
    // the result.
    void* none = &none;
    EXPECT_EQ(E_NOINTERFACE, static_cast<IUnknown*>(faces[2])->QueryInterface(IID_IUnknown, &none));
    EXPECT_EQ(nullptr, none);
    // No reference was added by the four answers.
    EXPECT_EQ(1u, face1->AddRef());

    IAudioSourceStreamFull* full = source;
    IAudioStream* stream = static_cast<IAudioStream*>(faces[3]);
    char b[64];
    DWORD got = 77;
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, full->Open(0, 0));  // not prepared yet
    ASSERT_EQ(S_OK, full->Init(path.c_str(), 0, 0, 44100, 2, 16, 1));
    // Prepared but not opened: the read fails and still sets got, which held 77, to 0.
    EXPECT_EQ(AUDIO_E_SOURCE_READ, full->Read(b, sizeof(b), &got));
    EXPECT_EQ(0u, got);
    EXPECT_EQ(AUDIO_E_SOURCE_READ, full->Seek(0, 0, 0));
    // The byte stream opens the source itself.
    EXPECT_EQ(S_OK, stream->Read(b, sizeof(b), &got));
    EXPECT_EQ(64u, got);
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, full->Open(0, 0));  // already open
    // An open source cannot be prepared again, even with the same file and format.
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, full->Init(path.c_str(), 0, 0, 44100, 2, 16, 1));
    EXPECT_EQ(2352u, full->GetSectorSize());
    IAudioSourceFormat* format = static_cast<IAudioSourceFormat*>(faces[2]);
    // Counts frames, not the samples of each channel: 4410 frames of stereo give 4410.
    EXPECT_EQ(4410u, format->GetSampleCount());
    EXPECT_EQ(16, format->GetBits());

    // A clone reads the same file from its start.
    IAudioSourceStream* copy = nullptr;
    // The clone can be opened without an Init of its own, so it carries the file and format over,
    // but not the open state or the position. It too starts at a count of 0, hence the AddRef.
    ASSERT_EQ(S_OK, static_cast<IAudioSourceClone*>(faces[1])->Clone(&copy));
    copy->AddRef();
    ASSERT_EQ(S_OK, copy->Open(0, 0));
    char c[64];
    EXPECT_EQ(S_OK, copy->Read(c, sizeof(c), &got));
    // b holds the first 64 bytes read through the byte stream; the original has moved on, yet the
    // clone starts at the beginning.
    EXPECT_EQ(0, memcmp(b, c, sizeof(c)));
    copy->Close(0, 0);
    EXPECT_EQ(0u, copy->Release());
    // The byte stream opened the source implicitly, and it is closed through that same face before
    // the last reference goes.
    stream->Close();
    EXPECT_EQ(0u, face1->Release());
}

// The file is at 48000 and the output at 44100, so a position in the output is not the same
// position in the file. A seek must still land on the same converted frames as reading from the
// start.
TEST(AudioSource, PlacedAnywhereItGivesTheBytesOfAFrontToBackRead) {
    testkit::TempDir dir;
    const std::string path = wav(dir, "r.wav", 1, 2, 16, 48000, 48000 * 2, 3000);
    CAudioFileSource source;
    ASSERT_EQ(S_OK, source.Init(path.c_str(), 0, 0, 44100, 2, 16, 1));
    ASSERT_EQ(S_OK, source.Open(0, 0));
    const std::string whole = drain(&source, 2352);
    // The positions go back from the end, back again almost to the start, then far forward. The
    // stream has 88200 frames, so the last one leaves only 200.
    for (DWORD at : {4u * 30000u, 4u * 7u, 4u * 88000u}) {
        ASSERT_EQ(S_OK, source.Seek(0, at, 0)) << at;
        char b[4000];
        DWORD got = 0;
        ASSERT_EQ(S_OK, source.SourceFace()->Read(b, sizeof(b), &got));
        // Limits the comparison to what is left: 800 bytes at frame 88000, although 4000 were
        // asked for.
        const size_t n = std::min<size_t>(got, whole.size() - at);
        EXPECT_TRUE(whole.compare(at, n, b, n) == 0) << at;
    }
    // One frame past the end is refused here, whereas SeekEx on the padded source accepts such a
    // position.
    EXPECT_EQ(E_INVALIDARG, source.Seek(0, (DWORD)whole.size() + 4, 0));
    source.Close(0, 0);
}

TEST(AudioSource, PaddedSourceEndsInSilenceAtWholeSecondsPlusTheMargin) {
    testkit::TempDir dir;
    // 1.5 s at 44.1 kHz read as 48 kHz: 72000 frames decoded, padded to
    // (72000 + 48000 x 0.5) x 1.0009 = 96086 frames.
    const std::string path = wav(dir, "p.wav", 1, 2, 16, 44100, 66150, 1000);
    CAudioFileSourceEx* source = new CAudioFileSourceEx;
    IAudioSourceStreamEx* face = source;
    ASSERT_EQ(S_OK, face->Init(path.c_str(), 0, 0, 48000, 2, 16, 1));
    ULONGLONG size = 0;
    face->GetSize(&size);
    // 96086.4 is cut to 96086 whole frames, 384344 bytes with 4 bytes a frame.
    EXPECT_EQ(96086ull * 4, size);
    EXPECT_EQ(96086u, static_cast<IAudioSourceFormat*>(source)->GetSampleCount());
    ASSERT_EQ(S_OK, face->Open(0, 0));
    const std::string all = drain(face, 200000);
    ASSERT_EQ(size, all.size());
    // The last 1000 decoded frames still hold sound, so the silence does not begin too early.
    EXPECT_NE(std::string(4000, '\0'), all.substr(72000 * 4 - 4000, 4000));
    EXPECT_EQ(std::string(all.size() - 72000 * 4, '\0'), all.substr(72000 * 4));
    // From the padded end backwards, and past it: nothing more comes.
    ASSERT_EQ(S_OK, face->SeekEx(2, FALSE, 400, 0));
    DWORD got = 0;
    char b[1000];
    EXPECT_EQ(S_OK, face->Read(b, sizeof(b), &got));
    // 1000 bytes were asked for, but only the 400 up to the padded end come.
    EXPECT_EQ(400u, got);
    // Going past the end succeeds, and the next read reports the end with 0 bytes.
    ASSERT_EQ(S_OK, face->SeekEx(0, TRUE, (DWORD)size + 4000, 0));
    EXPECT_EQ(S_OK, face->Read(b, sizeof(b), &got));
    EXPECT_EQ(0u, got);
    // Placed inside the decoded part it continues the front-to-back bytes.
    ASSERT_EQ(S_OK, face->SeekEx(0, TRUE, 4 * 50000, 0));
    EXPECT_EQ(S_OK, face->Read(b, sizeof(b), &got));
    // Byte 200000 lies within the 288000 decoded bytes, so this compares sound, not padding.
    EXPECT_TRUE(all.compare(4 * 50000, got, b, got) == 0);
    face->Close(0, 0);
    face->AddRef();
    face->Release();
}

TEST(AudioSource, UnreadableFilesFailWithTheSourceCodesAndNameTheFile) {
    testkit::TempDir dir;
    std::string zeroRate = testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, 100, 440, 0.5));
    // The sample rate stands at offset 24 of the WAV header.
    memset(&zeroRate[24], 0, 4);
    // Puts the rate 44100 (0xAC44, low byte first) back, so that only the data length is wrong in
    // this file. The explicit length 4 is needed because the literal contains zero bytes.
    std::string longData = zeroRate.substr(0, 24) + std::string("\x44\xAC\0\0", 4) + zeroRate.substr(28);
    const DWORD claimed = 1000000;
    // Offset 40 holds the data length: it now claims 1000000 bytes where 100 frames give 400.
    memcpy(&longData[40], &claimed, 4);
    const std::string fx = testkit::audioFixtures();
    std::vector<std::string> files = {dir.writeFile("zero.wav", zeroRate), dir.writeFile("junk.wav", "RIFFjunk"),
                                      dir.writeFile("long.wav", longData), dir.file("none.wav"), ""};
    if (!fx.empty()) files.push_back(fx + "\\cut.mp3");
    CBurnProgressDlg dialog;
    gfnSetAudioSourceDialog(&dialog);
    for (const std::string& f : files) {
        // Cleared each time, so a name left by the previous file cannot satisfy the check.
        dialog.SetItemName("");
        CAudioFileSourceEx source;
        // A bad file is already turned down by Init, before any Open.
        EXPECT_EQ(AUDIO_E_SOURCE_OPEN, source.Init(f.c_str(), 0, 0, 44100, 2, 16, 1)) << f;
        if (!f.empty()) {
            EXPECT_STREQ(f.c_str(), (LPCTSTR)dialog.GetItemName()) << f;
        }
    }
    const std::string good = wav(dir, "good.wav", 1, 2, 16, 44100, 1000);
    CAudioFileSource source;
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, source.Init(good.c_str(), 0, 0, 0, 2, 16, 1));  // no target rate
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, source.Init(good.c_str(), 0, 0, 44100, 2, 12, 1));
    // Shortened after its size was given out: opening it fails.
    ASSERT_EQ(S_OK, source.Init(good.c_str(), 0, 0, 44100, 2, 16, 1));
    // Init measured 1000 frames; the same path now holds 500, so the size given out can no longer
    // be kept.
    wav(dir, "good.wav", 1, 2, 16, 44100, 500);
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, source.Open(0, 0));
    // The dialog is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    gfnSetAudioSourceDialog(nullptr);
}

// Gives each test an empty composer set to 48000 Hz, stereo, 16 bits, and two files that both need
// conversion, one of them mono and 8-bit.
class Composer : public testing::Test {
protected:
    void SetUp() override {
        m_first = wav(m_dir, "one.wav", 1, 2, 16, 44100, 30000, 500);
        m_second = wav(m_dir, "two.wav", 1, 1, 8, 22050, 12000, 700);
        m_composer = new CWavComposerStream;
        ASSERT_EQ(S_OK, m_composer->SetFormat(0, 0, 48000, 2, 16, 1));
    }
    void TearDown() override { delete m_composer; }

    // One source's padded stream on its own.
    static std::string alone(const std::string& path) {
        // Uses the same target format as the composer; with another one the bytes could not be
        // compared.
        CAudioFileSourceEx source;
        EXPECT_EQ(S_OK, source.Init(path.c_str(), 0, 0, 48000, 2, 16, 1));
        EXPECT_EQ(S_OK, source.Open(0, 0));
        std::string s = drain(&source, 192000);
        source.Close(0, 0);
        return s;
    }

    // Returns only what was delivered, so an empty string marks the end of the stream. The read
    // loops below stop on it.
    std::string read(DWORD length) {
        std::string b(length, '\0');
        DWORD got = 0;
        EXPECT_EQ(S_OK, m_composer->Read(&b[0], length, &got));
        b.resize(got);
        return b;
    }

    testkit::TempDir m_dir;
    std::string m_first, m_second;
    CWavComposerStream* m_composer = nullptr;
};

TEST_F(Composer, HeaderThenEachFileInTurn) {
    const std::string one = alone(m_first), two = alone(m_second);
    ASSERT_EQ(S_OK, m_composer->AddFile(m_first.c_str()));
    ASSERT_EQ(S_OK, m_composer->AddFile(m_second.c_str()));
    ULONGLONG size = 0;
    m_composer->GetSize(&size);
    // GetSize counts the sound only; the 44 header bytes come on top in the stream.
    EXPECT_EQ(one.size() + two.size(), size);

    // Ten bytes stop inside the header. The next 100 bring its other 34 and the first 66 bytes of
    // sound, so one read crosses from header to file.
    const std::string start = read(10);
    const std::string rest = read(100);
    const std::string header = start + rest.substr(0, 34);
    EXPECT_EQ(0, memcmp(header.data(), "RIFF", 4));
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36 plus the sound.
    EXPECT_EQ((DWORD)size + 36, *(const DWORD*)(header.data() + 4));
    EXPECT_EQ(0, memcmp(header.data() + 8, "WAVEfmt ", 8));
    EXPECT_EQ(1, *(const WORD*)(header.data() + 20));
    EXPECT_EQ(2, *(const WORD*)(header.data() + 22));
    EXPECT_EQ(48000u, *(const DWORD*)(header.data() + 24));
    EXPECT_EQ(192000u, *(const DWORD*)(header.data() + 28));
    EXPECT_EQ(4, *(const WORD*)(header.data() + 32));
    EXPECT_EQ(16, *(const WORD*)(header.data() + 34));
    EXPECT_EQ((DWORD)size, *(const DWORD*)(header.data() + 40));
    EXPECT_EQ(one.substr(0, 66), rest.substr(34));

    // The rest in odd pieces: a read that spans the two files goes on with
    // the second in the same call; the whole stream is header + both.
    std::string body = rest.substr(34);
    // 100003 is no multiple of 4, so pieces end inside a frame. The first file pads to 48043
    // frames, 192172 bytes, and the second piece already runs over its end.
    for (std::string piece; !(piece = read(100003)).empty();) body += piece;
    EXPECT_EQ(one.size() + two.size(), body.size());
    EXPECT_TRUE(body == one + two);

    // Back to the start: the header again, then the first file.
    ASSERT_EQ(S_OK, m_composer->Seek(0, 0));
    // 144 bytes are the 44 of the header and the first 100 of sound.
    EXPECT_EQ(header + one.substr(0, 100), read(144));
    // Into the second file.
    ASSERT_EQ(S_OK, m_composer->Seek((DWORD)(44 + one.size() + 1000), 0));
    // Seek positions include the header, so 44 + the first file + 1000 is byte 1000 of the second.
    EXPECT_EQ(two.substr(1000, 5000), read(5000));
    // The end of the stream is 44 + size; one byte beyond it is refused.
    EXPECT_EQ(E_INVALIDARG, m_composer->Seek((DWORD)(44 + size + 1), 0));
}

TEST_F(Composer, FailedFilesLeaveItUnchangedAndItHoldsNinetyNine) {
    ASSERT_EQ(S_OK, m_composer->AddFile(m_first.c_str()));
    ULONGLONG before = 0, after = 0;
    m_composer->GetSize(&before);
    EXPECT_EQ(AUDIO_E_SOURCE_OPEN, m_composer->AddFile(m_dir.file("missing.wav").c_str()));
    m_composer->GetSize(&after);
    EXPECT_EQ(before, after);
    const std::string tiny = wav(m_dir, "tiny.wav", 1, 1, 16, 8000, 80);
    // Counts from 1 because the first file is already in: 98 more make 99, and the next one fails
    // with E_FAIL.
    for (int i = 1; i < 99; ++i) ASSERT_EQ(S_OK, m_composer->AddFile(tiny.c_str())) << i;
    EXPECT_EQ(E_FAIL, m_composer->AddFile(tiny.c_str()));
    void* face = nullptr;
    EXPECT_EQ(S_OK, m_composer->QueryInterface(IID_IAudioStream, &face));
    // The composer answers for IAudioStream but not for IUnknown, so callers cannot rely on the
    // usual COM identity query.
    EXPECT_EQ(E_NOINTERFACE, m_composer->QueryInterface(IID_IUnknown, &face));
}

TEST_F(Composer, Mp3AndWavTogether) {
    const std::string fx = testkit::audioFixtures();
    if (fx.empty()) GTEST_SKIP() << "AUDIO_FIXTURES is not set";
    const std::string mp3 = fx + "\\vbr22.mp3";
    ASSERT_EQ(S_OK, m_composer->AddFile(mp3.c_str()));
    ASSERT_EQ(S_OK, m_composer->AddFile(m_second.c_str()));
    // 2.1 s of MP3 pads to 3 s, 12000 frames at 22.05 kHz to 1 s.
    const ULONGLONG expected = (ULONGLONG)((48000 * 3) * 1.0009) * 4 + (ULONGLONG)(48000 * 1.0009) * 4;
    ULONGLONG size = 0;
    m_composer->GetSize(&size);
    // Each length is cut to whole frames before the factor 4: 144129 + 48043 frames make 768688
    // bytes.
    EXPECT_EQ(expected, size);
    std::string all;
    for (std::string piece; !(piece = read(192000)).empty();) all += piece;
    EXPECT_EQ(size + 44, all.size());
}

}  // namespace
