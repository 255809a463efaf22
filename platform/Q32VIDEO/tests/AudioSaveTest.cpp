// Saving audio as WAV or AC3 from PCM that a read callback serves, and the
// files the library converts before they are read (AIFF).  With
// AC3_READBACK_DIR set (ac3_readback.sh), the AC3 files of the sources made
// there are written for ffprobe and ffmpeg to check.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Q32VIDEO.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace {

const double kPi = 3.14159265358979323846;

// A source in memory: interleaved 16-bit PCM, served in the pieces asked
// for; it can fail or cancel at a chosen read.
struct MemorySource {
    // Replies hand out a pointer to this member, so the source has to outlive the save.
    WAVEFORMATEX format = {};
    std::vector<short> samples;
    // The next frame to serve. It moves only by what was delivered, so the source runs front to
    // back and cannot be rewound by the caller.
    DWORD position = 0;
    int reads = 0;
    // Counted from 0, as is cancelAtTick. The counters start at 0 and go up, so -1 never matches
    // and turns the fault off.
    int failAtRead = -1;
    int cancelAtTick = -1;
    int ticks = 0;
    std::vector<int> messages;
    // The wave is interleaved and runs from -1 to 1. It is scaled by 32767 and rounded: 0.4
    // becomes 13107.
    MemorySource(int channels, int rate, const std::vector<double>& wave) {
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = (WORD)channels;
        format.nSamplesPerSec = rate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = (WORD)(2 * channels);
        format.nAvgBytesPerSec = rate * format.nBlockAlign;
        for (double v : wave) samples.push_back((short)lrint(v * 32767));
    }
    DWORD frames() const { return (DWORD)(samples.size() / format.nChannels); }
    // The library gets a plain function, so the object comes back through the context, which the
    // tests set as pContext. Each message is logged before it is answered, so the log also holds
    // the one that failed or cancelled.
    static int CALLBACK Read(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data, void* out) {
        MemorySource* s = static_cast<MemorySource*>(context);
        UVIDEO_SAVE_DATA* result = static_cast<UVIDEO_SAVE_DATA*>(out);
        s->messages.push_back(message);
        switch (message) {
        case 2:
            result->pFormat = &s->format;
            result->cbData = 0;
            return 1;
        case 13: {
            // The count goes up even when the read fails. A failAtRead of 3 lets reads 0, 1 and 2
            // through and fails the fourth.
            if (s->reads++ == s->failAtRead) return 0;
            const DWORD left = s->frames() > s->position ? s->frames() - s->position : 0;
            // Near the end fewer frames than asked are served, and after it none, with a null
            // pointer and 0 bytes. That still answers 1, so running out is not an error and the
            // save fills the rest with silence.
            const DWORD n = count < left ? count : left;
            *data = n ? &s->samples[(size_t)s->position * s->format.nChannels] : nullptr;
            result->pFormat = &s->format;
            // The request counts frames but the reply counts bytes: 1000 frames of 16-bit stereo
            // are 4000.
            result->cbData = n * s->format.nBlockAlign;
            s->position += n;
            return 1;
        }
        case 7:
            // Answers 0 only at the chosen tick, which the save takes as a cancel.
            return s->ticks++ != s->cancelAtTick;
        default:
            return 1;
        }
    }
};

// Asks for 16-bit stereo whatever the source holds, with the length in frames at the output rate.
// The tests pass the record through uVideoGetSaveFileInfo before saving.
MEDIA_SAVE_INFO WavSave(const std::string& path, DWORD rate, DWORD frames) {
    MEDIA_SAVE_INFO s = {};
    s.cbSize = MEDIA_SAVE_INFO_SIZE;
    s.dwFormatIndex = (DWORD)uVideoGetFormatIndex(0x100);
    s.wPcm = 1;
    s.wChannels = 2;
    s.wBitsPerSample = 16;
    s.dwSampleRate = rate;
    s.dwFrameRate = 30000;
    s.dwSampleCount = frames;
    lstrcpynA(s.szPath, path.c_str(), sizeof s.szPath);
    return s;
}

// The encoder's settings go in a separate block that uVideoEscape turns into the save record. A
// refused setting shows only in *prepared, so callers check that before they use the record.
MEDIA_SAVE_INFO Ac3Save(const std::string& path, WORD kbps, DWORD frames, BOOL* prepared) {
    MEDIA_SAVE_INFO s = {};
    s.cbSize = MEDIA_SAVE_INFO_SIZE;
    AC3_ENCODE_PARAMS p = {};
    p.dwFormatIndex = (DWORD)uVideoGetFormatIndex(0x800);
    p.wMode = 7000;
    p.wChannels = 2;
    p.wBitRate = kbps;
    p.dwSampleRate = 48000;
    p.dwStreamKind = 2;
    p.wVersion = 1;
    p.wHeight = 480;
    p.wWidth = 720;
    p.wFrameRate = 29970;
    p.dwQuality = 3;
    s.dwFormatIndex = p.dwFormatIndex;
    *prepared = uVideoEscape(p.dwFormatIndex, 2, &p, &s, 0);
    // These fields are filled in after the escape call, which has already had its chance to write
    // the record.
    s.dwFrameRate = 29970;
    s.dwSampleCount = frames;
    lstrcpynA(s.szPath, path.c_str(), sizeof s.szPath);
    return s;
}

// Sync frames of an AC3 file: each starts with 0x0B77 at its frame size.
int Ac3Frames(const std::string& bytes, int frameBytes) {
    int n = 0;
    for (size_t at = 0; at + 2 <= bytes.size(); at += frameBytes, ++n)
        if ((unsigned char)bytes[at] != 0x0B || (unsigned char)bytes[at + 1] != 0x77) return -1;
    return bytes.size() % frameBytes ? -1 : n;
}

// Interleaved stereo with f1 on the left and f2 on the right. The peak of 0.4 leaves room below
// full scale.
std::vector<double> Tones(int rate, int frames, double f1, double f2) {
    std::vector<double> out((size_t)frames * 2);
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = 0.4 * sin(2 * kPi * f1 * i / rate);
        out[2 * i + 1] = 0.4 * sin(2 * kPi * f2 * i / rate);
    }
    return out;
}

}  // namespace

TEST(AudioSave, Ac3FilesHoldWholeSyncFramesOfTheRateAsked) {
    testkit::TempDir dir;
    struct Case {
        WORD kbps;
        int sourceRate;
        DWORD frames;  // output sample frames asked
    } cases[] = {{192, 48000, 48000}, {224, 44100, 61 * 48000 + 9600}, {448, 48000, 1536 * 3}};
    // A frame covers 1536 / 48000 s = 32 ms, so at 192 kbit/s it takes 768 bytes, or kbps * 4. The
    // first case asks for 31.25 frames and gets 32, the second 1912.5 and gets 1913, and the third
    // exactly 3.
    for (const Case& c : cases) {
        // Two seconds of sound at the source's own rate. The second case asks for 61.2 s, so most
        // of its output lies past the source's end.
        MemorySource source(2, c.sourceRate, Tones(c.sourceRate, c.sourceRate * 2, 440, 1250));
        const std::string path = dir.file("out" + std::to_string(c.kbps) + ".ac3");
        BOOL prepared = FALSE;
        MEDIA_SAVE_INFO save = Ac3Save(path, c.kbps, c.frames, &prepared);
        ASSERT_TRUE(prepared) << c.kbps;
        // Ac3Save puts the rate only in the encoder's settings, so finding it here shows that
        // uVideoEscape carried it over.
        EXPECT_EQ(48000u, save.dwSampleRate);
        EXPECT_EQ(0, save.wEscaped);
        save.pContext = &source;
        ASSERT_EQ(1, uVideoSaveAudio(nullptr, &save, &MemorySource::Read)) << uVideoGetLastError();
        uVideoFreeSaveFileInfo(&save);
        // Rounded up to whole frames of 1536 sample frames; silence after the
        // source's end.
        EXPECT_EQ((int)((c.frames + 1535) / 1536), Ac3Frames(testkit::readFile(path), c.kbps * 4)) << c.kbps;
        // The save's messages in their order: begin, open, format, reads, end.
        ASSERT_GE(source.messages.size(), 6u);
        EXPECT_EQ(5, source.messages[0]);
        EXPECT_EQ(11, source.messages[1]);
        EXPECT_EQ(2, source.messages[2]);
        EXPECT_EQ(6, source.messages.back());
        // The source is closed (12) before the end of the save is reported (6). The size check
        // above keeps these indexes valid.
        EXPECT_EQ(12, source.messages[source.messages.size() - 2]);
    }
    // Rates and formats the encoder does not make are refused.
    BOOL prepared = TRUE;
    // AC3 has no 100 kbit/s rate. prepared starts as TRUE, so the check below passes only if the
    // refusal is written over it.
    Ac3Save(dir.file("x.ac3"), 100, 1536, &prepared);
    EXPECT_FALSE(prepared);
    MEDIA_SAVE_INFO wav = WavSave(dir.file("x.wav"), 44100, 100);
    wav.wBitsPerSample = 24;
    EXPECT_EQ(0, uVideoGetSaveFileInfo(&wav));
}

TEST(AudioSave, WavIsResampledToTheRateAskedAndKeepsItsLength) {
    testkit::TempDir dir;
    // 1 s of 44.1 kHz tones to 48 kHz and 1.5 s of 48 kHz mono to 44.1 kHz.
    struct Case {
        int channels, from, to;
        double seconds;
    } cases[] = {{2, 44100, 48000, 1.0}, {1, 48000, 44100, 1.5}};
    for (const Case& c : cases) {
        const int n = (int)(c.from * c.seconds);
        // Both channels carry the same 1 kHz tone, and the mono source has to reach both output
        // channels, so one expected sine serves for all of them.
        std::vector<double> wave = c.channels == 2 ? Tones(c.from, n, 1000, 1000)
                                                   : testkit::toneFrames(c.from, 1, n, 1000, 0.4);
        MemorySource source(c.channels, c.from, wave);
        const std::string path = dir.file("out" + std::to_string(c.to) + ".wav");
        const DWORD frames = (DWORD)(c.to * c.seconds);
        MEDIA_SAVE_INFO save = WavSave(path, c.to, frames);
        ASSERT_EQ(1, uVideoGetSaveFileInfo(&save));
        save.pContext = &source;
        ASSERT_EQ(1, uVideoSaveAudio(nullptr, &save, &MemorySource::Read)) << uVideoGetLastError();
        int channels = 0, rate = 0;
        const std::vector<short> out = testkit::wavSamples16(testkit::readFile(path), &channels, &rate);
        EXPECT_EQ(2, channels);
        EXPECT_EQ(c.to, rate);
        ASSERT_EQ((size_t)frames * 2, out.size());
        // The middle is the tone at the new rate: the same 1 kHz sine.
        double error = 0, power = 0;
        // Compares from a quarter to three quarters of the first second, away from the start,
        // where a resampling filter lacks neighbours on one side.
        for (int i = c.to / 4; i < c.to * 3 / 4; ++i) {
            // The phase is counted from output frame 0, so a delay added by the resampler would
            // count as error just as noise does.
            const double want = 0.4 * 32767 * sin(2 * kPi * 1000.0 * i / c.to);
            for (int ch = 0; ch < 2; ++ch) {
                error += (out[2 * i + ch] - want) * (out[2 * i + ch] - want);
                power += want * want;
            }
        }
        // 40 dB means that the error has less than 1/10000 of the tone's power.
        EXPECT_GT(10 * log10(power / error), 40.0) << c.from << " to " << c.to;
    }
}

TEST(AudioSave, AFailedReadOrACancelLeavesNoFile) {
    testkit::TempDir dir;
    struct Case {
        bool ac3;
        int failAtRead, cancelAtTick, code;
    } cases[] = {{true, 3, -1, UVIDEO_ERR_SOURCE},
                 {false, 2, -1, UVIDEO_ERR_SOURCE},
                 {true, -1, 2, UVIDEO_ERR_CANCELLED},
                 {false, -1, 1, UVIDEO_ERR_CANCELLED}};
    // Each case sets one fault and leaves the other at -1, so the error code can be tied to its
    // cause.
    for (const Case& c : cases) {
        MemorySource source(2, 48000, Tones(48000, 48000 * 3, 300, 500));
        source.failAtRead = c.failAtRead;
        source.cancelAtTick = c.cancelAtTick;
        const std::string path = dir.file(c.ac3 ? "broken.ac3" : "broken.wav");
        BOOL prepared = TRUE;
        MEDIA_SAVE_INFO save = c.ac3 ? Ac3Save(path, 224, 48000 * 3, &prepared) : WavSave(path, 48000, 48000 * 3);
        // Ac3Save has already prepared its record through uVideoEscape, but a WAV record still
        // needs this call.
        if (!c.ac3) prepared = uVideoGetSaveFileInfo(&save);
        ASSERT_TRUE(prepared);
        save.pContext = &source;
        EXPECT_EQ(0, uVideoSaveAudio(nullptr, &save, &MemorySource::Read));
        // Both faults make the save answer 0. Only this code tells a failing source from a cancel.
        EXPECT_EQ(c.code, uVideoGetLastErrorCode());
        EXPECT_FALSE(testkit::fileExists(path)) << "a partial file looks complete";
        // The source is closed, and no end of the save is reported.
        EXPECT_EQ(12, source.messages.back());
    }
}

namespace {


struct Progress {
    int calls = 0;
    int cancelAt = -1;
    static int CALLBACK Call(DWORD, void* context, DWORD total, DWORD done) {
        Progress* p = static_cast<Progress*>(context);
        EXPECT_LE(done, total);
        // Answers 0 at call number cancelAt, counted from 0, to ask for a cancel. With -1 it lets
        // the work run to its end.
        return p->calls++ != p->cancelAt;
    }
};

}  // namespace

TEST(AudioSave, AiffNeedsConversionAndPreProcessingMakesAWavOfIt) {
    testkit::TempDir dir;
    std::vector<short> samples;
    // The extra 1 is subtracted on the left and added on the right, so lost low bits or swapped
    // channels would show in the exact comparison below. AIFF stores samples high byte first and
    // WAV low byte first, so that comparison covers the byte swap too.
    for (int i = 0; i < 44100 * 2; ++i) samples.push_back((short)(8000 * sin(i * 0.05) + (i & 1 ? 1 : -1)));
    const std::string aiff = dir.writeFile("song.aif", testkit::aiffFileBytes(2, 44100, samples));
    const std::string folder = dir.makeDir("converted");
    ASSERT_TRUE(uVideoSetPreProcessFolder(folder.c_str()));
    // A folder that does not exist is refused and leaves the earlier one in force: the conversions
    // below still land in the first.
    EXPECT_FALSE(uVideoSetPreProcessFolder(dir.file("missing").c_str()));

    MEDIA_FILE_INFO info = {};
    info.cbSize = MEDIA_FILE_INFO_SIZE;
    lstrcpynA(info.szPath, aiff.c_str(), sizeof info.szPath);
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    EXPECT_EQ((DWORD)UVIDEO_KIND_NEEDS_CONVERSION, info.dwKind);
    EXPECT_EQ(1, info.wHasAudio);
    EXPECT_EQ(44100u, info.dwSampleCount);
    EXPECT_EQ(2, info.wChannels);
    EXPECT_EQ(44100u, info.dwSampleRate);
    EXPECT_TRUE(info.dwFlags & 0x2000);

    // A cancel leaves nothing behind and the record as it was.
    Progress cancelled;
    // Lets the first progress call pass and cancels at the second, when the conversion is already
    // under way.
    cancelled.cancelAt = 1;
    EXPECT_EQ(0, uVideoPreProcessFile(&info, &Progress::Call, &cancelled));
    EXPECT_STREQ(aiff.c_str(), info.szPath);
    EXPECT_TRUE(testkit::filesBelow(folder).empty());

    Progress progress;
    ASSERT_EQ(1, uVideoPreProcessFile(&info, &Progress::Call, &progress));
    EXPECT_GT(progress.calls, 0);
    // Success rewrites the record's path to the converted file, in the chosen folder and under the
    // source's base name.
    EXPECT_EQ(folder + "\\song.wav", std::string(info.szPath));
    int channels = 0, rate = 0;
    EXPECT_EQ(samples, testkit::wavSamples16(testkit::readFile(info.szPath), &channels, &rate));
    EXPECT_EQ(44100, rate);
    // The converted file is an ordinary WAV; a second conversion takes a
    // new name.
    MEDIA_FILE_INFO again = {};
    again.cbSize = MEDIA_FILE_INFO_SIZE;
    lstrcpynA(again.szPath, info.szPath, sizeof again.szPath);
    ASSERT_EQ(1, uVideoGetFileInfo(&again));
    EXPECT_EQ((DWORD)UVIDEO_KIND_WAV, again.dwKind);
    uVideoFreeFileInfo(&again);
    // The first conversion left the WAV's path in the record, so the AIFF's path is put back
    // before converting again.
    lstrcpynA(info.szPath, aiff.c_str(), sizeof info.szPath);
    ASSERT_EQ(1, uVideoPreProcessFile(&info, nullptr, nullptr));
    EXPECT_EQ(folder + "\\song (2).wav", std::string(info.szPath));
    uVideoFreeFileInfo(&info);
    // The folder is a setting of the library, not of a record, so it would outlast this test.
    uVideoSetPreProcessFolder(nullptr);
}

namespace {


// A string cannot be built from a null pointer, so an unset variable becomes an empty string,
// which the caller takes as a reason to skip.
std::string ReadbackDir() {
    const char* dir = getenv("AC3_READBACK_DIR");
    return dir ? dir : "";
}

}  // namespace

// The readback's sources (NAME.wav made by ffmpeg) encoded at the rates
// listed in rates.txt into NAME-RATE.ac3 beside them.
TEST(AudioSave, Ac3ForReadback) {
    const std::string dir = ReadbackDir();
    if (dir.empty()) GTEST_SKIP() << "ac3_readback.sh runs this";
    std::ifstream list(dir + "\\cases.txt");
    std::string name;
    int kbps = 0, cases = 0;
    // Takes pairs of a name and a rate in kbit/s until one fails to parse. A list that is missing
    // or empty runs no case at all, which the count after the loop catches.
    while (list >> name >> kbps) {
        const std::string wav = dir + "\\" + name + ".wav";
        int channels = 0, rate = 0;
        const std::vector<short> samples = testkit::wavSamples16(testkit::readFile(wav), &channels, &rate);
        ASSERT_FALSE(samples.empty()) << wav;
        // Built with an empty wave just to set up the format. The file's 16-bit samples are then
        // put in unchanged, with no trip through double.
        MemorySource source(channels, rate, {});
        source.samples = samples;
        BOOL prepared = FALSE;
        // The product is formed in 64 bits: 100 s at 44100 Hz is 4410000 frames, and times 48000
        // that is far beyond 32 bits. The division gives 4800000 output frames.
        const DWORD frames = (DWORD)((unsigned long long)source.frames() * 48000 / rate);
        MEDIA_SAVE_INFO save = Ac3Save(dir + "\\" + name + "-" + std::to_string(kbps) + ".ac3", (WORD)kbps, frames, &prepared);
        ASSERT_TRUE(prepared);
        save.pContext = &source;
        const DWORD start = GetTickCount();
        ASSERT_EQ(1, uVideoSaveAudio(nullptr, &save, &MemorySource::Read)) << uVideoGetLastError();
        // The unsigned difference stays right even if the tick counter wraps during the save.
        printf("%s at %d kbit/s: %lu ms for %.1f s\n", name.c_str(), kbps, GetTickCount() - start,
               (double)frames / 48000);
        ++cases;
    }
    EXPECT_GT(cases, 0);
}
