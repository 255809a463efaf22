// A title's composer stream handed to the engine's audio DVD menu writer:
// the title set's LPCM is, sample for sample, what the composer delivers,
// each file a chapter, and the engine lets the composer go when it is done.

#include <gtest/gtest.h>

#include <engine/AudioSourceInterfaces.h>
#include <engine/EngineInterfaces.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "WavComposerStream.h"
#include "testkit/AudioFiles.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

namespace {

// A composer that tells when it is destroyed.
class WatchedComposer : public CWavComposerStream {
public:
    // The flag must outlive the composer, as the destructor writes through this pointer. The test
    // can then see the release without touching the freed object.
    explicit WatchedComposer(bool* gone) : m_gone(gone) {}
    ~WatchedComposer() override { *m_gone = true; }

private:
    bool* m_gone;
};

std::string fileBytes(const std::string& path) {
    // Binary mode keeps Windows from translating line ends or stopping at a 0x1A byte. A file that
    // cannot be opened gives an empty string.
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The LPCM of a VOB (first stream), back in little-endian order.
std::string lpcmOf(const std::string& vob) {
    std::string out;
    for (size_t pack = 0; pack + 2048 <= vob.size(); pack += 2048) {
        const unsigned char* p = (const unsigned char*)vob.data() + pack;
        // The first packet follows the 14-byte pack header. The loop then steps from packet to
        // packet until a start code is missing or the pack is used up.
        size_t at = 14;
        while (at + 6 <= 2048 && p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 1) {
            // The length is big-endian and counts the bytes after itself: 07 EC is 2028, so a
            // packet at 14 ends at 14 + 6 + 2028 = 2048, the end of the pack.
            size_t len = p[at + 4] << 8 | p[at + 5];
            if (p[at + 3] == 0xBD) {
                // Byte 8 of the packet gives the length of its optional header, so the payload
                // starts that far beyond byte 9.
                size_t data = at + 9 + p[at + 8];
                if (p[data] == 0xA0)
                    for (size_t i = data + 7; i + 1 < at + 6 + len; i += 2) {
                        // DVD LPCM stores the high byte first, so each pair is swapped: 12 34
                        // becomes 34 12.
                        out.push_back((char)p[i + 1]);
                        out.push_back((char)p[i]);
                    }
            }
            at += 6 + len;
        }
    }
    return out;
}

std::string drain(IAudioStream* s) {
    std::string all, buf(65536, '\0');
    s->Seek(0, 0);
    for (DWORD got = 1; got;) {
        // Clearing the count before each read ends the loop even if a failed read leaves it
        // untouched.
        got = 0;
        EXPECT_EQ(S_OK, s->Read(&buf[0], (DWORD)buf.size(), &got));
        all.append(buf, 0, got);
    }
    // The stream begins with a 44-byte WAV header, which the disc does not carry. A shorter stream
    // would make `substr` throw.
    return all.substr(44);
}

TEST(AudioDvdEngine, TitleSetHoldsTheComposersSamplesAndFreesIt) {
    testkit::EngineWorld world;
    world.write();
    testkit::TempDir dir;
    const std::string a = dir.writeFile("a.wav", testkit::wavFileBytes(1, 2, 16, 48000, testkit::toneFrames(48000, 2, 70000, 997, 0.5)));
    const std::string b = dir.writeFile("b.wav", testkit::wavFileBytes(1, 1, 8, 22050, testkit::toneFrames(22050, 1, 30000, 440, 0.5)));

    // What the same files give through a composer of their own.
    CWavComposerStream reference;
    ASSERT_EQ(S_OK, reference.SetFormat(0, 0, 48000, 2, 16, 1));
    ASSERT_EQ(S_OK, reference.AddFile(a.c_str()));
    ASSERT_EQ(S_OK, reference.AddFile(b.c_str()));
    const std::string expected = drain(&reference);

    bool gone = false;
    // The test never releases this composer itself, so only the engine can set `gone`.
    WatchedComposer* composer = new WatchedComposer(&gone);
    ASSERT_EQ(S_OK, composer->SetFormat(0, 0, 48000, 2, 16, 1));
    ASSERT_EQ(S_OK, composer->AddFile(a.c_str()));
    ASSERT_EQ(S_OK, composer->AddFile(b.c_str()));
    AUDIO_DVD_TRACK tracks[2];
    memset(tracks, 0, sizeof tracks);
    strcpy(tracks[0].szTitle, "First");
    // Lengths are rounded up to whole seconds: 70000 / 48000 is about 1.46 and 30000 / 22050 about
    // 1.36, so both are 2.
    tracks[0].dwSeconds = 2;
    strcpy(tracks[1].szTitle, "Second");
    tracks[1].dwSeconds = 2;
    AUDIO_DVD_TITLE title;
    memset(&title, 0, sizeof title);
    title.nTracks = 2;
    title.pTracks = tracks;
    title.pStream = composer;
    AUDIO_DVD_MENU menu;
    memset(&menu, 0, sizeof menu);
    menu.nTitles = 1;
    menu.pTitles = &title;
    strcpy(menu.szFontName, "Arial");
    menu.nFontSize = 24;
    menu.crTextForeNormal = 0xFFFFFF;

    void* p = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IEngineAudioDvdMenuWriter, &p));
    IEngineAudioDvdMenuWriter* writer = (IEngineAudioDvdMenuWriter*)p;
    EXPECT_EQ(S_OK, writer->WriteFolder(&menu, dir.path().c_str(), dir.path().c_str(), 0, 0, nullptr));
    writer->Release();
    // Checked after the writer's release, so it does not matter whether the composer goes during
    // the write or with the writer.
    EXPECT_TRUE(gone);

    const std::string vob = fileBytes(dir.file("VIDEO_TS\\VTS_01_1.VOB"));
    const std::string pcm = lpcmOf(vob);
    EXPECT_EQ(expected.size(), pcm.size());
    // A plain comparison keeps a mismatch from printing the whole binary audio; the size check
    // above gives readable numbers.
    EXPECT_TRUE(pcm == expected);
    // Two chapters: the title set's chain has two programs.
    const std::string ifo = fileBytes(dir.file("VIDEO_TS\\VTS_01_0.IFO"));
    ASSERT_GT(ifo.size(), 0x1000u);
    // The table's position is a big-endian sector number, so 00 00 00 01 means byte 2048. The
    // casts stop bytes of 0x80 and up from turning negative.
    size_t pgcit = (size_t)((unsigned char)ifo[0xCC] << 24 | (unsigned char)ifo[0xCD] << 16 |
                            (unsigned char)ifo[0xCE] << 8 | (unsigned char)ifo[0xCF]) * 2048;
    EXPECT_EQ(2, (unsigned char)ifo[pgcit + 16 + 2]);
}

}  // namespace
