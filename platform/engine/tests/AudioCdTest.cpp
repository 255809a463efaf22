// Audio CDs through the device-client class: a track list with stream and
// WAV sources, CD-Text, ISRC and catalogue number, written as an audio CD
// image and to a virtual recorder's CD.

#include <discfs/ImageFile.h>

#include "ImageTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// Bytes that can be foretold, so a misplaced block shows: seed 1 gives 1, 8, 15 and so on. The
// pattern repeats after 256 bytes, and a 2352-byte frame is no multiple of that, so a slip by one
// frame is noticed as well.
std::string pcm(size_t bytes, int seed) {
    std::string s(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) s[i] = (char)(i * 7 + seed);
    return s;
}

// A source like the program's own: its count starts at 0, QueryInterface
// adds no reference, the last Release deletes it.
class TestStream : public IAudioSourceStream {
public:
    TestStream(std::string data, bool* deleted) : m_data(std::move(data)), m_deleted(deleted) {}
    // Reports the deletion through the caller's flag, which must outlive the stream.
    virtual ~TestStream() { *m_deleted = true; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = IsEqualIID(riid, IID_IAudioSourceStream) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        if (--m_refs == 0) delete this;
        return m_refs;
    }
    HRESULT STDMETHODCALLTYPE Open(int, int) override {
        m_open = true;
        // Each Open starts again from the front, so one stream can feed several images in turn.
        m_pos = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(int, int) override {
        m_open = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override {
        // Reading is refused outside Open and Close, so a reader that skips Open fails the test.
        if (!m_open) return (HRESULT)0x8004138DL;
        // Short reads, as a decoder delivers by chunks.
        DWORD n = (DWORD)std::min<size_t>({length, 10000, m_data.size() - m_pos});
        // At the end n is 0 and the call still succeeds, which marks the end of the data. As 10000
        // is no multiple of 2352, the reader has to join frames across reads.
        memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        *count = n;
        return S_OK;
    }
    // Accepts the call without moving; only Open sets the position.
    HRESULT STDMETHODCALLTYPE Seek(int, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override {
        *bytes = m_data.size();
        return S_OK;
    }

private:
    std::string m_data;
    bool* m_deleted;
    ULONG m_refs = 0;
    bool m_open = false;
    size_t m_pos = 0;
};

std::string wavFile(const testkit::TempDir& dir, const std::string& name, const std::string& data) {
    // Copies the number's bytes as they lie in memory, which is the little-endian order WAV needs
    // on Windows.
    auto le32 = [](uint32_t v) { return std::string((const char*)&v, 4); };
    // The explicit length 4 keeps the zero bytes, at which a plain literal would end. The fields
    // say PCM, 2 channels, 44100 Hz, 176400 bytes a second, 4 bytes a frame and 16 bits a sample.
    std::string fmt = std::string("\x01\x00\x02\x00", 4) + le32(44100) + le32(176400) + std::string("\x04\x00\x10\x00", 4);
    // The RIFF size leaves out its own 8-byte header: for 176400 bytes of sound it is 4 + 24 + 8 +
    // 176400 = 176436.
    std::string wav = "RIFF" + le32((uint32_t)(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" + "fmt " +
                      le32((uint32_t)fmt.size()) + fmt + "data" + le32((uint32_t)data.size()) + data;
    return dir.writeFile(name, wav);
}

// Gives each test the same list of two tracks, one fed by a stream and one by a WAV file, and a
// check that reads an image back and compares it with those sources.
class AudioCdTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto holder = create<IEngineTrackListHolder>(CLSID_EngineDeviceClient, IID_IEngineTrackListHolder);
        ASSERT_TRUE(holder);
        ASSERT_EQ(S_OK, holder->GetTrackList(listUnk.out()));
        list = query<IEngineTrackList>(listUnk.get(), IID_IEngineTrackList);
        ASSERT_TRUE(list);
        auto settings = query<IEngineTrackListSettings>(list.get(), IID_IEngineTrackListSettings);
        ASSERT_TRUE(settings);
        EXPECT_EQ(S_OK, settings->SetTrackModeA(1));
        list->SetCatalog("1234567890123");
        // Track 0 stands for the disc as a whole, and songs count from 1. 0x80 is the title and
        // 0x81 the performer, as checkImage finds them.
        list->SetCdText(0, 0x80, 0, "Album");
        list->SetCdText(0, 0x81, 0, "Band");
        Ptr<IUnknown> t1, t2;
        ASSERT_EQ(S_OK, list->AddTrack(t1.out()));
        ASSERT_EQ(S_OK, list->AddTrack(t2.out()));
        auto track1 = query<IEngineTrack>(t1.get(), IID_IEngineTrack);
        auto track2 = query<IEngineTrack>(t2.get(), IID_IEngineTrack);
        // The stream starts with a count of 0 and the test keeps no pointer to it, so the engine's
        // references alone decide when it is deleted.
        ASSERT_EQ(S_OK, track1->SetSourceStream(new TestStream(first, &streamDeleted)));
        track1->SetIsrc("USABC0000001");
        list->SetCdText(1, 0x80, 0, "Song one");
        ASSERT_EQ(S_OK, track2->SetSourceFile(wavFile(dir, "two.wav", second).c_str(), 0, 0));
        list->SetCdText(2, 0x80, 0, "Song two");
    }

    // The image holds both tracks, padded to whole frames, with their texts.
    void checkImage(const std::string& path) {
        discfs::ImageFileReader reader;
        ASSERT_EQ(S_OK, reader.open(std::wstring(path.begin(), path.end())));
        const discfs::ImageInfo& info = reader.info();
        EXPECT_EQ("1234567890123", info.catalog);
        EXPECT_EQ("Album", info.title);
        EXPECT_EQ("Band", info.performer);
        ASSERT_EQ(2u, info.tracks.size());
        const std::string* sources[] = {&first, &second};
        for (size_t i = 0; i < 2; ++i) {
            const discfs::ImageTrack& t = info.tracks[i];
            EXPECT_EQ((uint32_t)discfs::kTrackAudio, t.kind);
            // Rounds up to whole frames: the first source, 70660 bytes, takes 31 sectors and the
            // second, 176400 bytes, exactly 75.
            ASSERT_EQ((sources[i]->size() + 2351) / 2352, t.sectors);
            std::string bytes((size_t)t.sectors * 2352, '\0');
            ASSERT_EQ(S_OK, reader.readSectors(i, 0, t.sectors, &bytes[0]));
            EXPECT_TRUE(bytes.compare(0, sources[i]->size(), *sources[i]) == 0);
            // The rest of the last sector must be silence: 2252 zero bytes after the first source,
            // none after the second.
            EXPECT_EQ(std::string(bytes.size() - sources[i]->size(), '\0'), bytes.substr(sources[i]->size()));
        }
        // The second track begins right where the first one ends, at sector 31.
        EXPECT_EQ(info.tracks[0].sectors, info.tracks[1].start);
        EXPECT_EQ("USABC0000001", info.tracks[0].isrc);
        EXPECT_EQ("Song two", info.tracks[1].title);
    }

    EngineWorld world;
    testkit::TempDir dir;
    // One source ends inside a frame and the other on a frame boundary, so both cases of padding
    // are covered.
    std::string first = pcm(2352 * 30 + 100, 1), second = pcm(176400, 2);
    // Declared before the list pointers, so it is destroyed after them: the stream's destructor
    // writes to it when the list goes.
    bool streamDeleted = false;
    Ptr<IUnknown> listUnk;
    Ptr<IEngineTrackList> list;
};

TEST_F(AudioCdTest, TrackListBecomesAnAudioCdImage) {
    world.write();
    auto writer = create<IEngineCdImageWriter>(CLSID_EngineDeviceClient, IID_IEngineCdImageWriter);
    // Both images come from the same list, so the sources must be readable a second time.
    for (const char* name : {"audio.ixb", "audio.ixa"}) {
        SCOPED_TRACE(name);
        std::string path = dir.file(name);
        ProgressSink sink;
        ASSERT_EQ(S_OK, writer->WriteImage(list.get(), path.c_str(), &sink, dir.path().c_str(), 0x8, 0));
        EXPECT_EQ(100, sink.percents.back());
        checkImage(path);
    }
    EXPECT_EQ(E_INVALIDARG, writer->WriteImage(list.get(), dir.file("audio.iso").c_str(), nullptr, "", 0, 0));
    // The engine holds the stream while the track list lives, then lets it go.
    EXPECT_FALSE(streamDeleted);
    // Both pointers hold the list, so both must go. The writer is still alive here, which shows
    // that it keeps no hold on the stream.
    list.reset();
    listUnk.reset();
    EXPECT_TRUE(streamDeleted);
}

TEST_F(AudioCdTest, TrackListBurnsToABlankCd) {
    // Two recorders: the DVD one serves for the refusal, the CD one for the burn.
    world.add(EngineWorld::cdWriter('F')).add(EngineWorld::dvdWriter('E')).write();
    auto writer = create<IEngineAudioCdWriter>(CLSID_EngineDeviceClient, IID_IEngineAudioCdWriter);
    auto controlOf = [](char letter) {
        return query<IEngineDeviceControl>(clientFor(letter).get(), IID_IEngineDeviceControl);
    };
    EXPECT_EQ(ENGINE_E_WRONG_MEDIUM, writer->Write(list.get(), controlOf('E').get(), nullptr, 0x4, 0));
    EXPECT_EQ(S_OK, writer->Write(list.get(), controlOf('F').get(), nullptr, 0x84, 0));  // simulation
    // The simulation must leave the disc untouched, and the real burn below needs it blank.
    EXPECT_EQ("blank", world.key('F', "State"));
    // Building the image and burning it make one rise from 0 to 100.
    ProgressSink sink;
    ASSERT_EQ(S_OK, writer->Write(list.get(), controlOf('F').get(), &sink, 0x4, 0));
    ASSERT_FALSE(sink.percents.empty());
    // With less_equal the check also fails on equal neighbours: 0, 40, 40, 100 does not pass, so
    // each report must be higher than the one before.
    EXPECT_TRUE(std::is_sorted(sink.percents.begin(), sink.percents.end(), std::less_equal<int>()));
    EXPECT_EQ(100, sink.percents.back());
    EXPECT_EQ("closed", world.key('F', "State"));
    EXPECT_EQ("audio", world.key('F', "Content"));
    EXPECT_EQ("2", world.key('F', "Tracks"));
    // The virtual recorder keeps its disc as an image file, so the burnt CD goes through the same
    // check as a written image.
    checkImage(world.folder() + "\\disc-F.img.ixb");
}

}  // namespace
}  // namespace enginetest
