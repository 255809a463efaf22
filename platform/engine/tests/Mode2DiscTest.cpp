// Discs of Mode 2 tracks (Video CD, Super Video CD): an image of raw XA
// sectors burns to a CD, keeps its tracks beside the content file, reads
// back into an image with the same payloads and burns again from it.

#include <discfs/CdSectors.h>
#include <discfs/ImageFile.h>
#include <engine/EngineDiscReader.h>

#include "ImageTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::FaultSetup;

// Widens char by char without a code page, which is right for ASCII paths only.
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The local client pointer is released on return; the returned interface holds its own reference
// and keeps the object alive.
Ptr<IEngineDeviceControl> controlOf(char letter) {
    auto client = clientFor(letter);
    return query<IEngineDeviceControl>(client.get(), IID_IEngineDeviceControl);
}

// Burns through the control interface of the drive. The temporary from controlOf lives until Burn
// has returned, and progress may be left null.
HRESULT burn(const std::string& image, char letter, IUnknown* progress = nullptr) {
    auto burner = create<IEngineImageBurner>(CLSID_EngineDeviceClient, IID_IEngineImageBurner);
    return burner->Burn(image.c_str(), controlOf(letter).get(), progress, 0x4, 0);
}

// Two Mode 2 tracks: an ISO 9660 session in Form 1 sectors followed by Form
// 2 sectors, and, behind a pregap of 150, a track of Form 2 sectors.
struct Mode2Image {
    // The path of the image file, then the raw bytes of each track, 2352 per sector, kept so that
    // a disc read back can be compared byte for byte.
    std::string path, first, second;
    // Length of the file system at the start of the first track, in blocks of 2048 bytes; the Form
    // 2 sectors follow right behind it.
    uint32_t fsBlocks = 0;
};

// Builds the file system in memory, wraps its blocks and a test pattern into raw sectors and
// writes both tracks as an image file. The format follows from the extension of name. form2Sectors
// counts for each track, so the default of 40 gives 80 Form 2 sectors in all.
Mode2Image makeImage(const testkit::TempDir& dir, const char* name, uint32_t form2Sectors = 40) {
    discfs::Layout layout;
    layout.root->addFolder(L"VCD")->addFile(L"INFO.VCD", 0)->setContent("info file");
    layout.root->addFile(L"EXTRA.TXT", 0)->setContent(std::string(5000, 'e'));
    std::string session;
    // Collects the session in a string instead of a file, because each 2048-byte block still has
    // to be wrapped into a raw sector.
    struct Sink : discfs::BlockSink {
        std::string* out;
        HRESULT write(const void* data, size_t len) override {
            out->append(static_cast<const char*>(data), len);
            return S_OK;
        }
    } sink;
    sink.out = &session;
    EXPECT_EQ(S_OK, discfs::WriteSession(layout, discfs::WriteOptions(), sink, nullptr));
    Mode2Image image;
    image.fsBlocks = (uint32_t)(session.size() / 2048);
    std::string payload(discfs::kForm2Bytes, '\0');
    // A pattern that is not constant, so that shifted bytes show up in a comparison. It starts 1,
    // 14, 27 and wraps at 256.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = (char)(i * 13 + 1);
    uint8_t raw[discfs::kRawSectorBytes];
    const uint32_t firstSectors = image.fsBlocks + form2Sectors;
    for (uint32_t i = 0; i < firstSectors; ++i) {
        // A Form 1 sector takes its own 2048 bytes of the session; past the file system every
        // sector carries the same Form 2 payload and differs by its address.
        if (i < image.fsBlocks) discfs::MakeMode2Sector(i, {0, 0, discfs::kSubData, 0}, &session[(size_t)i * 2048], raw);
        else discfs::MakeMode2Sector(i, {1, 1, 0x62, 0x0F}, payload.data(), raw);
        image.first.append((const char*)raw, sizeof raw);
    }
    // The pregap takes up addresses but has no sectors in the image. If the file system had 200
    // blocks, the first track would have 240 sectors and the second would start at 390.
    const uint32_t start2 = firstSectors + 150;
    for (uint32_t i = 0; i < form2Sectors; ++i) {
        discfs::MakeMode2Sector(start2 + i, {2, 1, 0x64, 0x7F}, payload.data(), raw);
        image.second.append((const char*)raw, sizeof raw);
    }
    discfs::ImageInfo info;
    discfs::ImageTrack t1, t2;
    t1.kind = t2.kind = discfs::kTrackMode2;
    t1.sectors = firstSectors;
    t2.number = 2;
    t2.start = start2;
    t2.pregap = 150;
    t2.sectors = form2Sectors;
    info.tracks = {t1, t2};
    auto writer = [](const std::string& bytes) {
        // The inner lambda keeps a reference to the bytes, not a copy. This holds because both
        // strings belong to image, which outlives the WriteImageFile call.
        return [&bytes](discfs::BlockSink& s) { return s.write(bytes.data(), bytes.size()); };
    };
    image.path = dir.file(name);
    discfs::ImageFormat format;
    discfs::ImageFormatFromPath(wide(image.path), &format);
    EXPECT_EQ(S_OK, discfs::WriteImageFile(wide(image.path), format, info, {writer(image.first), writer(image.second)},
                                           nullptr));
    return image;
}

std::string trackBytes(discfs::ImageFileReader& image, size_t track) {
    const auto& t = image.info().tracks[track];
    // The size comes from the track's own sector size, so an image that kept only 2048 bytes per
    // sector would fail the comparison with the raw bytes.
    std::string bytes((size_t)t.sectors * t.sectorSize(), '\0');
    EXPECT_EQ(S_OK, image.readSectors(track, 0, t.sectors, &bytes[0]));
    return bytes;
}

TEST(Mode2Disc, BurnsToCdKeepsItsTracksAndCopiesToAnotherDisc) {
    for (const char* medium : {"CD-R", "CD-RW"}) {
        SCOPED_TRACE(medium);
        EngineWorld world;
        auto recorder = EngineWorld::cdWriter('F');
        recorder.medium = medium;
        // The second recorder takes the copy made from the first disc, so both discs can be
        // compared in one world.
        world.add(recorder).add(EngineWorld::cdWriter('G')).write();
        testkit::TempDir dir;
        Mode2Image image = makeImage(dir, "vcd.ixa");
        ProgressSink sink;
        ASSERT_EQ(S_OK, burn(image.path, 'F', &sink));
        EXPECT_EQ(100, sink.percents.back());
        const uint32_t firstSectors = (uint32_t)(image.first.size() / 2352);
        const uint32_t end = firstSectors + 150 + (uint32_t)(image.second.size() / 2352);
        // An entry is session/start/length/kind. Both tracks belong to session 1, and the second
        // starts 150 sectors after the end of the first, at the address makeImage gave its
        // sectors.
        EXPECT_EQ("1/0/" + std::to_string(firstSectors) + "/mode2,1/" + std::to_string(firstSectors + 150) + "/" +
                      std::to_string(image.second.size() / 2352) + "/mode2",
                  world.key('F', "TrackTable"));
        // The used space includes the pregap, although no track entry covers it.
        EXPECT_EQ(std::to_string(end), world.key('F', "Used"));
        EXPECT_EQ("closed", world.key('F', "State"));
        EXPECT_EQ("data", world.key('F', "Content"));
        // The image is kept whole; the content file holds the file system.
        EXPECT_TRUE(testkit::fileExists(world.folder() + "\\disc-F.img.ixa"));
        auto files = readImage(world.folder() + "\\disc-F.img");
        EXPECT_EQ("info file", files["VCD\\INFO.VCD"]);
        EXPECT_EQ(std::string(5000, 'e'), files["EXTRA.TXT"]);

        // Read back: the payloads of the image, which burns to another disc.
        std::string copy = dir.file("copy.ixb");
        // The copy gets the other extension, .ixb where the source was .ixa, so the tracks must
        // survive a change of format too.
        auto reader = create<IEngineDiscReader>(CLSID_EngineDiscReader, IID_IEngineDiscReader);
        ASSERT_EQ(S_OK, reader->ReadDisc(deviceFor('F').get(), copy.c_str(), nullptr, 0, 0));
        discfs::ImageFileReader read;
        ASSERT_EQ(S_OK, read.open(wide(copy)));
        ASSERT_EQ(2u, read.info().tracks.size());
        EXPECT_EQ((uint32_t)discfs::kTrackMode2, read.info().tracks[1].kind);
        EXPECT_EQ(150u, read.info().tracks[1].pregap);
        // Whole raw sectors are compared, with their headers and subheaders and not just the
        // payload.
        EXPECT_EQ(image.first, trackBytes(read, 0));
        EXPECT_EQ(image.second, trackBytes(read, 1));
        ASSERT_EQ(S_OK, burn(copy, 'G'));
        EXPECT_EQ(world.key('F', "TrackTable"), world.key('G', "TrackTable"));
        // The content file of the second disc must match too, which shows that the file system was
        // taken out of the copy in the same way.
        EXPECT_EQ(testkit::readFile(world.folder() + "\\disc-F.img"), testkit::readFile(world.folder() + "\\disc-G.img"));
        // An ".iso" cannot hold Mode 2 tracks.
        EXPECT_EQ(ENGINE_E_NOT_AN_IMAGE,
                  reader->ReadDisc(deviceFor('F').get(), dir.file("vcd.iso").c_str(), nullptr, 0, 0));
    }
}

TEST(Mode2Disc, FailuresLeaveNothingAndErasingTakesTheKeptImage) {
    EngineWorld world;
    auto rw = EngineWorld::cdWriter('F');
    rw.medium = "CD-RW";
    world.add(rw).add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir dir;
    Mode2Image image = makeImage(dir, "vcd.ixb", 1500);
    // Mode 2 sectors are a CD's.
    EXPECT_EQ(ENGINE_E_WRONG_MEDIUM, burn(image.path, 'E'));

    // An error code of its own, so that the test can tell that Burn hands the drive's failure on
    // unchanged.
    const HRESULT injected = (HRESULT)0x800413A1L;
    world.addFault(FaultSetup{"BurnImage", 'F', (unsigned long)injected, 60, 1});
    EXPECT_EQ(injected, burn(image.path, 'F'));
    // This sink ends the burn by way of its progress calls, and the caller must see E_ABORT and
    // not the earlier injected error.
    ProgressSink cancel(30);
    EXPECT_EQ(E_ABORT, burn(image.path, 'F', &cancel));
    // Checked after both failures: no content file, no kept image and no partial file. The disc
    // must still be blank, or the burn below could not use it.
    for (const char* file : {"\\disc-F.img", "\\disc-F.img.ixb", "\\disc-F.img.part"})
        EXPECT_FALSE(testkit::fileExists(world.folder() + file)) << file;
    EXPECT_EQ("blank", world.key('F', "State"));

    ASSERT_EQ(S_OK, burn(image.path, 'F'));
    EXPECT_TRUE(testkit::fileExists(world.folder() + "\\disc-F.img.ixb"));
    ASSERT_EQ(S_OK, deviceFor('F')->Erase(0, nullptr));
    EXPECT_FALSE(testkit::fileExists(world.folder() + "\\disc-F.img.ixb"));
    EXPECT_EQ("blank", world.key('F', "State"));
    // A data image burned next keeps no stale tracks.
    auto data = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    data->Bind(nullptr);
    Ptr<ILayoutFolder> root;
    data->GetRoot(root.out());
    addFiles(root.get(), dir, {{"plain.txt", "plain data"}});
    std::string iso = dir.file("plain.iso");
    ASSERT_EQ(S_OK, data->Write(0, 0, iso.c_str(), nullptr, nullptr, nullptr));
    ASSERT_EQ(S_OK, burn(iso, 'F'));
    // The target can hold Mode 2 tracks, so tracks left over from the erased disc would not be
    // kept out by the format. Finding plain.txt shows that the new data image was read.
    std::string copy = dir.file("plain.ixa");
    auto reader = create<IEngineDiscReader>(CLSID_EngineDiscReader, IID_IEngineDiscReader);
    ASSERT_EQ(S_OK, reader->ReadDisc(deviceFor('F').get(), copy.c_str(), nullptr, 0, 0));
    EXPECT_EQ("plain data", readImageFile(copy)["plain.txt"]);
}

}  // namespace
}  // namespace enginetest
