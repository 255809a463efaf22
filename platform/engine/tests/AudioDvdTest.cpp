// The audio DVD writers as the audio workers call them: menu records with a
// title stream, or a track list, built into a DVD folder or an image file.
// What standard DVD tools make of the result is checked by dvdcheck.sh.

#include <engine/AudioSourceInterfaces.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "testkit/TempDir.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::FaultSetup;

const HRESULT kInjected = (HRESULT)0x80041400L;

// A title's stream as the composer serves it: a WAV header, then PCM of
// 48 kHz stereo.  Its count starts at 0 and the last Release ends it.
class TitleStream : public IAudioStream {
public:
    // The frame count is cut to a whole number before it is multiplied by 4 bytes, so the PCM ends
    // on a full frame: 2.5 seconds give 120000 frames, or 480000 bytes.
    TitleStream(double seconds, int bits = 16) : m_pcm((size_t)(seconds * 48000) * 4) {
        // i / 512 shifts the pattern by one every 512 bytes; i * 7 alone would repeat every 256
        // bytes. Byte 512 comes to 3585, kept as 1.
        for (size_t i = 0; i < m_pcm.size(); ++i) m_pcm[i] = (char)(i * 7 + i / 512);
        // Numbers are little-endian: 0x80, 0xBB is 48000, and 0, 0xEE, 2 is 192000 bytes a second,
        // 48000 * 4. Only the bits field follows the argument, so with 8 the rest still describes
        // 16-bit stereo frames.
        unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                               1, 0, 2, 0, 0x80, 0xBB, 0, 0, 0, 0xEE, 2, 0, 4, 0, (unsigned char)bits, 0,
                               'd', 'a', 't', 'a'};
        memcpy(m_header, h, 44);
        DWORD n = (DWORD)m_pcm.size();
        // h leaves bytes 40 to 43 zero, so the data length can go in only after the copy.
        memcpy(m_header + 40, &n, 4);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IAudioStream) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Nothing is deleted here, as the tests keep the object on their stack. One Release too many
    // takes refs to -1 and answers 0, while ended stays set from the first time the count falls to
    // 0.
    ULONG STDMETHODCALLTYPE Release() override {
        if (--refs <= 0) ended = true;
        return refs > 0 ? refs : 0;
    }
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override {
        *bytes = m_pcm.size();
        return S_OK;
    }
    // Moves within the header or to the first PCM byte, at 44. A larger offset leaves the position
    // alone and still answers S_OK.
    HRESULT STDMETHODCALLTYPE Seek(DWORD low, DWORD) override {
        if (low <= 44) m_pos = low;
        return S_OK;
    }
    // Header and PCM are served as one run, position 44 being PCM byte 0. Near the end the count
    // falls short of the length, and after it S_OK with a count of 0 is the end signal. One second
    // gives 192044 bytes, 44 more than GetSize reports.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override {
        *count = 0;
        char* p = (char*)buffer;
        while (length && m_pos < 44 + m_pcm.size()) {
            *p++ = m_pos < 44 ? (char)m_header[m_pos] : m_pcm[m_pos - 44];
            ++m_pos;
            --length;
            ++*count;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Open() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
    long refs = 0;
    bool ended = false;

private:
    std::vector<char> m_pcm;
    unsigned char m_header[44];
    size_t m_pos = 0;
};

// Menu records of one title with two tracks.
struct Records {
    AUDIO_DVD_TRACK tracks[2];
    AUDIO_DVD_TITLE title;
    AUDIO_DVD_MENU menu;
    // title and menu point into this same object, so it has to outlive the build, and a plain copy
    // of it would still lead to the first one's tracks.
    explicit Records(IAudioStream* stream) {
        // Zeroing has to come first, since it would wipe the fields set below. It also leaves
        // szPath empty, so a null stream means a title with no source at all.
        memset(this, 0, sizeof *this);
        strcpy(tracks[0].szTitle, "Morning");
        tracks[0].dwSeconds = 1;
        strcpy(tracks[1].szTitle, "Evening");
        tracks[1].dwSeconds = 1;
        title.nTracks = 2;
        title.pTracks = tracks;
        title.pStream = stream;
        menu.nTitles = 1;
        menu.pTitles = &title;
        strcpy(menu.szFontName, "Arial");
        menu.nFontSize = 24;
        menu.crTextForeNormal = 0xFFFFFF;
        menu.crTextForeHighlight = 0x00FFFF;
    }
};

Ptr<IEngineAudioDvdMenuWriter> menuWriter() {
    return create<IEngineAudioDvdMenuWriter>(CLSID_EngineDeviceClient, IID_IEngineAudioDvdMenuWriter);
}

bool hasFile(const testkit::TempDir& dir, const char* name) { return testkit::fileExists(dir.file(name)); }
bool hasFolder(const testkit::TempDir& dir, const char* name) {
    DWORD a = GetFileAttributesA(dir.file(name).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first check a missing path would
    // pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(AudioDvdWriter, MenuRecordsBuildAFolderAndReleaseTheirStream) {
    EngineWorld world;
    world.write();
    testkit::TempDir dir;
    TitleStream stream(2.5);
    Records r(&stream);
    ProgressSink sink;
    ASSERT_EQ(S_OK, menuWriter()->WriteFolder(&r.menu, dir.path().c_str(), dir.path().c_str(), 0, 0, &sink));
    for (const char* name : {"VIDEO_TS\\VIDEO_TS.IFO", "VIDEO_TS\\VIDEO_TS.BUP", "VIDEO_TS\\VIDEO_TS.VOB",
                             "VIDEO_TS\\VTS_01_0.IFO", "VIDEO_TS\\VTS_01_0.BUP", "VIDEO_TS\\VTS_01_1.VOB"})
        EXPECT_TRUE(hasFile(dir, name)) << name;
    EXPECT_TRUE(hasFolder(dir, "AUDIO_TS"));
    ASSERT_FALSE(sink.percents.empty());
    EXPECT_EQ(100, sink.percents.back());
    // The engine held the stream while it read and let it go.
    EXPECT_TRUE(stream.ended);
    // ended alone would also be true after one Release too many; a count of exactly 0 shows that
    // holds and releases were paired.
    EXPECT_EQ(0, stream.refs);
}

TEST(AudioDvdWriter, BadRecordsAndSourcesFailWithoutLeavingFiles) {
    EngineWorld world;
    world.write();
    testkit::TempDir dir;
    TitleStream good(1.0), eightBit(1.0, 8);
    Records noTitles(&good), noTracks(&good), noSource(nullptr), badPath(nullptr), badFormat(&eightBit);
    noTitles.menu.nTitles = 0;
    noTracks.title.nTracks = 0;
    strcpy(badPath.title.szPath, dir.file("missing.wav").c_str());
    struct Case {
        const char* name;
        const AUDIO_DVD_MENU* menu;
        HRESULT hr;
    } cases[] = {
        {"no records", nullptr, E_INVALIDARG},
        {"no titles", &noTitles.menu, E_INVALIDARG},
        {"a title without tracks", &noTracks.menu, E_INVALIDARG},
        {"no stream and no file", &noSource.menu, ENGINE_E_SOURCE_UNREADABLE},
        {"a missing file", &badPath.menu, ENGINE_E_SOURCE_UNREADABLE},
        {"8-bit audio", &badFormat.menu, ENGINE_E_SOURCE_UNREADABLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hr, menuWriter()->WriteFolder(c.menu, dir.path().c_str(), nullptr, 0, 0, nullptr)) << c.name;
        EXPECT_FALSE(hasFolder(dir, "VIDEO_TS")) << c.name;
    }
    // Only Release sets ended, so the writer let go of the stream although it refused its format.
    EXPECT_TRUE(eightBit.ended);
    // A later title's fault still lets go of every stream handed over.
    TitleStream first(1.0), second(1.0);
    Records two(&first);
    // The copies point at tracks inside two and badPath, which live to the end of the test. The
    // bad title stands last, so both good streams come before it.
    AUDIO_DVD_TITLE titles[3] = {two.title, two.title, badPath.title};
    titles[1].pStream = &second;
    two.menu.nTitles = 3;
    two.menu.pTitles = titles;
    EXPECT_EQ(ENGINE_E_SOURCE_UNREADABLE, menuWriter()->WriteFolder(&two.menu, dir.path().c_str(), nullptr, 0, 0, nullptr));
    EXPECT_TRUE(first.ended);
    EXPECT_TRUE(second.ended);
}

TEST(AudioDvdWriter, CancelAndInjectedFaultsStopTheBuild) {
    EngineWorld world;
    world.write();
    testkit::TempDir dir;
    TitleStream stream(3.0);
    Records r(&stream);
    ProgressSink cancel(30);
    EXPECT_EQ(E_ABORT, menuWriter()->WriteFolder(&r.menu, dir.path().c_str(), nullptr, 0, 0, &cancel));
    EXPECT_FALSE(hasFolder(dir, "VIDEO_TS"));
    EXPECT_FALSE(hasFolder(dir, "AUDIO_TS"));
    EXPECT_LE(cancel.percents.back(), 99);
    // Added after the cancelled build, so that one cannot have met it.
    world.addFault(FaultSetup{"WriteDvdFolder", 0, (unsigned long)kInjected, 50, 1});
    EXPECT_EQ(kInjected, menuWriter()->WriteFolder(&r.menu, dir.path().c_str(), nullptr, 0, 0, nullptr));
    EXPECT_FALSE(hasFile(dir, "VIDEO_TS\\VTS_01_1.VOB"));
    // An image build removes its temporary folder and leaves no image.
    testkit::TempDir temp;
    std::string image = dir.file("menu.iso");
    ProgressSink late(80);
    EXPECT_EQ(E_ABORT, menuWriter()->WriteImage(&r.menu, image.c_str(), "LABEL", temp.path().c_str(), 0, 0, &late));
    EXPECT_FALSE(testkit::fileExists(image));
    WIN32_FIND_DATAA fd;
    // The pattern also matches folders, so INVALID_HANDLE_VALUE means no temporary folder is left.
    HANDLE h = FindFirstFileA(temp.file("~dvd*").c_str(), &fd);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    // The same call without the sink succeeds, so the E_ABORT came from the sink alone and the
    // broken-off build blocks nothing.
    EXPECT_EQ(S_OK, menuWriter()->WriteImage(&r.menu, image.c_str(), "LABEL", temp.path().c_str(), 0, 0, nullptr));
    EXPECT_TRUE(testkit::fileExists(image));
}

// A caller's 44.1 kHz track source (the audio workers' decoded files).
class CdSource : public IAudioSourceStream {
public:
    // Frames of 4 bytes: 44100 of them are 176400 bytes, one second of 16-bit stereo.
    explicit CdSource(DWORD frames) : m_bytes(frames * 4) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IAudioSourceStream) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE Open(int, int) override {
        ++opens;
        m_pos = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(int, int) override {
        ++closes;
        return S_OK;
    }
    // m_pos grows by no more than what is left, so the subtraction cannot wrap. With 88200 bytes,
    // reads of 65536 give 65536, 22664 and then 0.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override {
        *count = std::min<DWORD>(length, m_bytes - m_pos);
        memset(buffer, 0x11, *count);
        m_pos += *count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(int, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override {
        *bytes = m_bytes;
        return S_OK;
    }
    // Starts at 1 for the test's own hold, unlike TitleStream, so paired calls from the engine
    // never bring it to 0.
    long refs = 1;
    int opens = 0, closes = 0;

private:
    DWORD m_bytes, m_pos = 0;
};

TEST(AudioDvdWriter, TrackListBuildsAnImageAndClosesItsSources) {
    EngineWorld world;
    world.write();
    testkit::TempDir dir;
    auto writer = create<IEngineAudioDvdWriter>(CLSID_EngineDeviceClient, IID_IEngineAudioDvdWriter);
    auto holder = create<IEngineTrackListHolder>(CLSID_EngineDeviceClient, IID_IEngineTrackListHolder);
    Ptr<IUnknown> list;
    ASSERT_EQ(S_OK, holder->GetTrackList(list.out()));
    std::string image = dir.file("list.iso");
    // An empty list has nothing to write.
    EXPECT_EQ(E_INVALIDARG, writer->WriteImage(list.get(), image.c_str(), "LABEL", dir.path().c_str(), 0, 0, nullptr));
    auto tracks = query<IEngineTrackList>(list.get(), IID_IEngineTrackList);
    CdSource a(44100), b(22050);
    for (CdSource* s : {&a, &b}) {
        Ptr<IUnknown> t;
        ASSERT_EQ(S_OK, tracks->AddTrack(t.out()));
        auto track = query<IEngineTrack>(t.get(), IID_IEngineTrack);
        ASSERT_EQ(S_OK, track->SetSourceStream(s));
    }
    ProgressSink sink;
    EXPECT_EQ(S_OK, writer->WriteImage(list.get(), image.c_str(), "LABEL", dir.path().c_str(), 0, 0, &sink));
    EXPECT_TRUE(testkit::fileExists(image));
    EXPECT_EQ(100, sink.percents.back());
    // One Open and one Close each: the engine has to get length and samples without opening a
    // source twice.
    for (CdSource* s : {&a, &b}) {
        EXPECT_EQ(1, s->opens);
        EXPECT_EQ(1, s->closes);
    }
    // A list that is not the engine's is refused.
    CdSource stranger(10);
    // stranger is a working COM object, but its QueryInterface knows just IID_IAudioSourceStream,
    // so it cannot serve as a track list.
    EXPECT_EQ(E_INVALIDARG, writer->WriteFolder(&stranger, dir.path().c_str(), nullptr, 0, 0, nullptr));
}

}  // namespace
}  // namespace enginetest
