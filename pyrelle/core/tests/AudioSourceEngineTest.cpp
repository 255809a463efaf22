// Audio sources handed to the recording engine: what it writes on an audio
// CD image is, sector for sector, what the sources deliver.

#include <gtest/gtest.h>

#include <string>

#include <discfs/ImageFile.h>

#include "AudioFileSource.h"
#include "testkit/AudioFiles.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

namespace {

// Creates a COM object and returns the requested interface, or null on failure. The cast from
// void* is unchecked, so T must be the interface that iid names; the caller releases the result.
template <class T>
T* create(REFCLSID clsid, REFIID iid) {
    void* p = nullptr;
    return SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &p)) ? (T*)p : nullptr;
}

// Asks an object for another interface; a null object or a refusal gives null. As with create, iid
// and T must match, and the caller releases the result separately from the object it asked.
template <class T>
T* query(IUnknown* unknown, REFIID iid) {
    void* p = nullptr;
    return unknown && SUCCEEDED(unknown->QueryInterface(iid, &p)) ? (T*)p : nullptr;
}

// The bytes a fresh source gives for the file.
std::string decoded(const std::string& path) {
    CAudioFileSource source;
    EXPECT_EQ(S_OK, source.Init(path.c_str(), 0, 0, 44100, 2, 16, 1));
    EXPECT_EQ(S_OK, source.Open(0, 0));
    // One CD audio sector: 44100 frames of 4 bytes, divided by 75 sectors a second, is 2352 bytes.
    std::string out(2352, '\0');
    std::string all;
    // got starts at 1 only to enter the loop, which ends at the first read that delivers nothing.
    // Appending just got bytes keeps leftovers of the previous sector out of a short last read.
    for (DWORD got = 1; got;) {
        EXPECT_EQ(S_OK, source.SourceFace()->Read(&out[0], 2352, &got));
        all.append(out, 0, got);
    }
    source.Close(0, 0);
    return all;
}

TEST(AudioSourceEngine, TracksOnTheCdImageAreWhatTheSourcesDeliver) {
    testkit::EngineWorld world;
    world.write();
    testkit::TempDir dir;
    // Neither file is in CD format (24-bit stereo at 48000, 8-bit mono at 22050), so the image can
    // match only if the conversion gives the same bytes in both runs.
    std::vector<std::string> files = {
        dir.writeFile("a.wav", testkit::wavFileBytes(1, 2, 24, 48000, testkit::toneFrames(48000, 2, 60000, 997, 0.5))),
        dir.writeFile("b.wav", testkit::wavFileBytes(1, 1, 8, 22050, testkit::toneFrames(22050, 1, 30000, 440, 0.5))),
    };
    const std::string fx = testkit::audioFixtures();
    if (!fx.empty()) files.push_back(fx + "\\cbr44.mp3");

    IEngineTrackListHolder* holder = create<IEngineTrackListHolder>(CLSID_EngineDeviceClient, IID_IEngineTrackListHolder);
    ASSERT_NE(nullptr, holder);
    IUnknown* listUnknown = nullptr;
    ASSERT_EQ(S_OK, holder->GetTrackList(&listUnknown));
    IEngineTrackList* list = query<IEngineTrackList>(listUnknown, IID_IEngineTrackList);
    ASSERT_NE(nullptr, list);
    for (const std::string& f : files) {
        IUnknown* trackUnknown = nullptr;
        ASSERT_EQ(S_OK, list->AddTrack(&trackUnknown));
        IEngineTrack* track = query<IEngineTrack>(trackUnknown, IID_IEngineTrack);
        // Allocated on the heap because the track reads from it later, inside WriteImage, when a
        // local of this loop would be gone.
        CAudioFileSource* source = new CAudioFileSource;
        ASSERT_EQ(S_OK, source->Init(f.c_str(), 0, 0, 44100, 2, 16, 1)) << f;
        ASSERT_EQ(S_OK, track->SetSourceStream(source->SourceFace()));
        track->Release();
        trackUnknown->Release();
    }
    IEngineCdImageWriter* writer = create<IEngineCdImageWriter>(CLSID_EngineDeviceClient, IID_IEngineCdImageWriter);
    ASSERT_NE(nullptr, writer);
    const std::string image = dir.file("audio.ixb");
    ASSERT_EQ(S_OK, writer->WriteImage(list, image.c_str(), nullptr, dir.path().c_str(), 0x8, 0));
    writer->Release();
    list->Release();
    listUnknown->Release();
    holder->Release();

    discfs::ImageFileReader reader;
    ASSERT_EQ(S_OK, reader.open(std::wstring(image.begin(), image.end())));
    // Fatal on a mismatch, because the loop below uses the file index as the track index.
    ASSERT_EQ(files.size(), reader.info().tracks.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        // A second, fresh source decodes the file again, so the expected bytes owe nothing to the
        // state of the one the engine has read.
        const std::string expected = decoded(files[i]);
        const uint32_t sectors = reader.info().tracks[i].sectors;
        // The last sector counts in full. a.wav has 60000 frames at 48000, which become 55125 at
        // 44100, or 220500 bytes; that is 93.75 sectors, so 94 are expected.
        ASSERT_EQ((expected.size() + 2351) / 2352, sectors);
        std::string bytes((size_t)sectors * 2352, '\0');
        ASSERT_EQ(S_OK, reader.readSectors(i, 0, sectors, &bytes[0]));
        // Only the delivered bytes are compared. For a.wav the last 588 bytes of sector 94 lie
        // beyond them and are left unchecked.
        EXPECT_TRUE(bytes.compare(0, expected.size(), expected) == 0);
    }
}

}  // namespace
