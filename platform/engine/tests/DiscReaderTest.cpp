// Reading a recorder's whole disc into an image file: what was burned
// reads back track for track, and the image burns to another disc.

#include <discfs/ImageFile.h>
#include <engine/EngineDiscReader.h>

#include "ImageTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// Gives a new reader object on each call, so no state passes from one read to the next within a
// test.
Ptr<IEngineDiscReader> reader() { return create<IEngineDiscReader>(CLSID_EngineDiscReader, IID_IEngineDiscReader); }

// The control interface is another face of the recorder client. The local client pointer ends
// here, and the returned reference alone keeps the object alive.
Ptr<IEngineDeviceControl> controlOf(char letter) {
    auto client = clientFor(letter);
    return query<IEngineDeviceControl>(client.get(), IID_IEngineDeviceControl);
}

// Burns through a separate client object that is handed the target drive's control interface. It
// returns void because ASSERT requires that; a failed burn shows in the log and the test goes on.
void burn(const std::string& image, char letter) {
    auto burner = create<IEngineImageBurner>(CLSID_EngineDeviceClient, IID_IEngineImageBurner);
    ASSERT_EQ(S_OK, burner->Burn(image.c_str(), controlOf(letter).get(), nullptr, 0x4, 0));
}

// Widens one character at a time without any code page, so the text has to be ASCII.
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Two audio tracks with CD-Text, as an ".ixb" written by the image library.
std::string audioImage(const testkit::TempDir& dir, std::string* first, std::string* second) {
    // Whole sectors of CD audio, 2352 bytes each: 30 sectors are 70,560 bytes and 45 are 105,840.
    // The two tracks get different byte patterns, so swapped tracks are noticed. Neighbouring
    // sectors differ too: in the first track sector 0 starts with 0 and sector 1 with 2352 * 3 mod
    // 256 = 144, so a read that is off by one sector fails.
    first->assign(2352 * 30, '\0');
    second->assign(2352 * 45, '\0');
    for (size_t i = 0; i < first->size(); ++i) (*first)[i] = (char)(i * 3);
    for (size_t i = 0; i < second->size(); ++i) (*second)[i] = (char)(i * 5 + 1);
    discfs::ImageInfo info;
    info.medium = discfs::kMediumCdR;
    info.title = "Album";
    info.performer = "Band";
    std::vector<discfs::TrackWriter> writers;
    uint32_t start = 0;
    for (const std::string* pcm : {first, second}) {
        discfs::ImageTrack t;
        discfs::TrackWriter w;
        // The callback holds only a pointer to the samples, so the caller's strings must stay
        // alive and unchanged until WriteImageFile has returned. MakeAudioTrack also fills in
        // t.sectors, which is why the start position is advanced after it.
        discfs::MakeAudioTrack(pcm->size(),
                               [pcm](uint64_t offset, void* buffer, uint32_t len) -> bool {
                                   memcpy(buffer, pcm->data() + offset, len);
                                   return true;
                               },
                               &t, &w);
        // Counted before the track is pushed, so the numbers are 1 and 2. Tracks and writers are
        // appended together to keep their indexes paired.
        t.number = (uint32_t)info.tracks.size() + 1;
        t.start = start;
        t.title = t.number == 1 ? "Song one" : "Song two";
        start += t.sectors;
        info.tracks.push_back(t);
        writers.push_back(w);
    }
    std::string path = dir.file("audio.ixb");
    EXPECT_EQ(S_OK, discfs::WriteImageFile(wide(path), discfs::ImageFormat::Ixb, info, writers, nullptr));
    return path;
}

std::string trackBytes(discfs::ImageFileReader& image, size_t track) {
    const auto& t = image.info().tracks[track];
    // Sized from the track's own sector size, so it serves every kind of track; readSectors fills
    // the whole buffer in one call.
    std::string bytes((size_t)t.sectors * t.sectorSize(), '\0');
    EXPECT_EQ(S_OK, image.readSectors(track, 0, t.sectors, &bytes[0]));
    return bytes;
}

TEST(DiscReader, DataDiscReadsIntoAnImageThatBurnsToAnotherDisc) {
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).add(EngineWorld::cdWriter('G')).write();
    testkit::TempDir dir;
    auto image = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    Ptr<ILayoutFolder> root;
    image->GetRoot(root.out());
    addFiles(root.get(), dir, {{"a.txt", "first file"}, {"b.bin", std::string(200000, 'b')}});
    std::string source = dir.file("source.iso");
    ASSERT_EQ(S_OK, image->Write(0, 0, source.c_str(), nullptr, nullptr, nullptr));
    burn(source, 'F');

    std::string copy = dir.file("copy.ixb");
    ProgressSink sink;
    ASSERT_EQ(S_OK, reader()->ReadDisc(deviceFor('F').get(), copy.c_str(), &sink, 0, 0));
    EXPECT_EQ(100, sink.percents.back());
    discfs::ImageFileReader read;
    ASSERT_EQ(S_OK, read.open(wide(copy)));
    ASSERT_EQ(1u, read.info().tracks.size());
    EXPECT_EQ((uint32_t)discfs::kTrackData, read.info().tracks[0].kind);
    EXPECT_EQ((uint32_t)discfs::kMediumCdR, read.info().medium);
    EXPECT_EQ((uint32_t)discfs::kDiscClosed, read.info().flags);
    // The ".iso" and the ".ixb" are different containers, so the files inside are compared and not
    // the image files themselves.
    EXPECT_EQ(readImageFile(source), readImageFile(copy));

    burn(copy, 'G');
    // Comparing the two discs byte for byte covers the whole round: image to F, F to copy, copy to
    // G.
    EXPECT_EQ(testkit::readFile(world.folder() + "\\disc-F.img"), testkit::readFile(world.folder() + "\\disc-G.img"));
    EXPECT_EQ("closed", world.key('G', "State"));
}

TEST(DiscReader, AudioDiscKeepsItsTracksAndCdText) {
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).write();
    testkit::TempDir dir;
    std::string first, second;
    // audioImage fills both strings before the burn starts; they are the reference for the track
    // comparison at the end.
    burn(audioImage(dir, &first, &second), 'F');

    std::string copy = dir.file("copy.ixa");
    ASSERT_EQ(S_OK, reader()->ReadDisc(deviceFor('F').get(), copy.c_str(), nullptr, 0, 0));
    discfs::ImageFileReader read;
    ASSERT_EQ(S_OK, read.open(wide(copy)));
    const auto& info = read.info();
    // Fatal, because the checks below index both tracks.
    ASSERT_EQ(2u, info.tracks.size());
    EXPECT_EQ("Album", info.title);
    EXPECT_EQ("Band", info.performer);
    EXPECT_EQ("Song one", info.tracks[0].title);
    EXPECT_EQ("Song two", info.tracks[1].title);
    EXPECT_EQ(first, trackBytes(read, 0));
    EXPECT_EQ(second, trackBytes(read, 1));
    // An ".iso" holds one data track only.
    EXPECT_EQ(ENGINE_E_NOT_AN_IMAGE,
              reader()->ReadDisc(deviceFor('F').get(), dir.file("audio.iso").c_str(), nullptr, 0, 0));
    EXPECT_FALSE(testkit::fileExists(dir.file("audio.iso")));
}

TEST(DiscReader, BlankDiscCancelAndReadSpeeds) {
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir dir;
    std::string out = dir.file("blank.ixb");
    // A blank disc is in the drive, but with nothing to read it is reported like a missing one.
    EXPECT_EQ(ENGINE_E_NO_MEDIUM, reader()->ReadDisc(deviceFor('F').get(), out.c_str(), nullptr, 0, 0));

    // Setting the keys by hand turns the blank disc into a recorded one without a burn. The 20000
    // blocks give the read enough length for a cancel to strike partway.
    world.setKey('F', "State", "closed");
    world.setKey('F', "Used", "20000");
    world.setKey('F', "Sessions", "1");
    world.setKey('F', "Tracks", "1");
    ProgressSink cancel(20);
    EXPECT_EQ(E_ABORT, reader()->ReadDisc(deviceFor('F').get(), out.c_str(), &cancel, 0, 0));
    EXPECT_FALSE(testkit::fileExists(out));
    EXPECT_EQ("", world.key('F', "OpName")) << "the drive is free again";

    DWORD speeds[8] = {};
    int count = 0;
    DWORD perX = 0;
    // The 8 is the room in the array and count is how many entries were filled. Dividing a speed
    // by perX gives the factor: 22160 / 1385 = 16.
    ASSERT_EQ(S_OK, reader()->GetReadSpeeds(deviceFor('E').get(), speeds, 8, &count, &perX));
    EXPECT_EQ(1, count);
    EXPECT_EQ(22160u, speeds[0]);
    EXPECT_EQ(1385u, perX);
}

}  // namespace
}  // namespace enginetest
