// Discs built by the authoring core: burned to a virtual CD through the
// engine's image burner, read back and copied track for track; builds that
// are cancelled, fail or are refused leave no image.

#include <vcdvideo/VcdProject.h>

#include <discfs/CdSectors.h>
#include <discfs/ImageFile.h>
#include <engine/EngineDiscReader.h>
#include <testkit/EngineWorld.h>
#include <testkit/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>

#include "../../engine/tools/ImageBurn.h"

using namespace vcdvideo;

namespace {

// Widens char by char without a code page, which is right for ASCII paths only.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A gradient that moves with the picture's number.
class Moving : public PictureSource {
public:
    Moving(int width, int height) : m_w(width), m_h(height) {}
    // The picture depends on the index alone, so it can be asked for in any order and by several
    // titles. For index 7, x 10 and y 20 the three bytes are 10 + 28 = 38, 20 and 280 & 255 = 24,
    // which gives 0x261418.
    HRESULT picture(uint64_t index, Picture* p) override {
        p->width = m_w, p->height = m_h;
        p->pixels.resize((size_t)m_w * m_h);
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                p->pixels[(size_t)y * m_w + x] =
                    (uint32_t)((x + index * 4) & 255) << 16 | (uint32_t)(y & 255) << 8 | (uint32_t)(index * 40 & 255);
        return S_OK;
    }

private:
    int m_w, m_h;
};

// A tone of `seconds`, 44.1 kHz stereo.
class Tone : public PcmSource {
public:
    // Counted in frames, a left and a right sample each: 1.0 second is 44100 frames.
    explicit Tone(double seconds) : m_left((uint32_t)(seconds * 44100)) {}
    int rate() const override { return 44100; }
    int channels() const override { return 2; }
    // Gives at most what is left; S_OK with *got at 0 is the end. The step of 0.0627 radians per
    // frame makes a tone of about 440 Hz.
    HRESULT read(int16_t* samples, uint32_t frames, uint32_t* got) override {
        *got = std::min(frames, m_left);
        for (uint32_t i = 0; i < *got; ++i, ++m_at)
            samples[2 * i] = samples[2 * i + 1] = (int16_t)(8000 * std::sin(m_at * 0.0627));
        m_left -= *got;
        return S_OK;
    }

private:
    // m_at runs on from call to call, so the wave has no jump where two reads meet. Neither field
    // is ever reset, so a tone can be read through only once.
    uint32_t m_left, m_at = 0;
};

// The project points at the sources in this same object. A Disc must therefore outlive its build
// and must not be copied, and since the tones are used up by reading, every build gets a new one.
struct Disc {
    Moving pictures{352, 288};
    Tone sound{1.2}, music{1.0};
    VcdProject project;
    Disc() {
        Title coded;
        coded.kind = Title::Kind::Frames;
        coded.pictures = &pictures;
        coded.frameCount = 30;
        coded.chapterFrames = {15};
        coded.sound.pcm = &sound;
        Title held;
        held.kind = Title::Kind::Stills;
        held.pictures = &pictures;
        held.stills = {{25, false}, {25, true}};
        project.titles = {coded, held};
        MenuPage page;
        // Draws straight into the page. The result can be ignored because Moving returns S_OK in
        // every case.
        pictures.picture(7, &page.picture);
        page.music.pcm = &music;
        // Chapter 2 of title 1 is the one at frame 15: the title's start counts as chapter 1
        // without being listed.
        page.selections = {{1, 2, 0}, {2, 1, 0}};
        project.pages = {page};
    }
};

// Reads a whole track into memory. A failed read is only recorded, since a function that returns a
// value cannot use ASSERT, and the comparison in the caller then works on whatever the buffer
// holds.
std::string TrackBytes(discfs::ImageFileReader& image, size_t track) {
    const auto& t = image.info().tracks[track];
    std::string bytes((size_t)t.sectors * t.sectorSize(), '\0');
    EXPECT_EQ(S_OK, image.readSectors(track, 0, t.sectors, &bytes[0]));
    return bytes;
}

// Each step runs only while hr is good. Both pointers start as null, so the releases at the end
// fit every way through.
HRESULT ReadDisc(char letter, const std::string& path) {
    IEngineDevice* device = nullptr;
    HRESULT hr = findDevice(letter, &device);
    IEngineDiscReader* reader = nullptr;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_EngineDiscReader, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDiscReader,
                              (void**)&reader);
    if (SUCCEEDED(hr)) hr = reader->ReadDisc(device, path.c_str(), nullptr, 0, 0);
    if (reader) reader->Release();
    if (device) device->Release();
    return hr;
}


}  // namespace

class VcdImageKinds : public ::testing::TestWithParam<DiscKind> {};

// Takes one project round the full circle: image, disc in F, copy of that disc, disc in G. Each
// stage is compared with an earlier one, so a loss shows up at the step that caused it.
TEST_P(VcdImageKinds, BurnedDiscReadsBackAndCopiesTrackForTrack) {
    testkit::EngineWorld world;
    testkit::RecorderSetup rw = testkit::EngineWorld::cdWriter('G');
    rw.medium = "CD-RW";
    world.add(testkit::EngineWorld::cdWriter('F')).add(rw).write();
    testkit::TempDir dir;
    Disc disc;
    disc.project.kind = GetParam();
    const std::string image = dir.file("vcd.ixb");
    std::string problem;
    ASSERT_EQ(S_OK, WriteVcdImage(Wide(image), disc.project, nullptr, &problem)) << problem;
    discfs::ImageFileReader built;
    ASSERT_EQ(S_OK, built.open(Wide(image)));
    // One track for the file system and one for each of the two titles.
    ASSERT_EQ(3u, built.info().tracks.size());
    // Every sector as the standard computes it.
    for (size_t t = 0; t < 3; ++t) {
        const discfs::ImageTrack& track = built.info().tracks[t];
        EXPECT_EQ((uint32_t)discfs::kTrackMode2, track.kind);
        const std::string bytes = TrackBytes(built, t);
        // A Mode 2 sector carries its own disc address in its header, so the check is given
        // track.start + s and not the position within the track. ASSERT stops at the first bad
        // sector instead of reporting thousands.
        for (uint32_t s = 0; s < track.sectors; ++s)
            ASSERT_EQ(discfs::SectorCheck::Good,
                      discfs::CheckMode2Sector((const uint8_t*)bytes.data() + (size_t)s * 2352, track.start + s))
                << "track " << t + 1 << " sector " << s;
    }

    CancelAtProgress progress(-1);
    ASSERT_EQ(S_OK, burnImage(image.c_str(), 'F', &progress));
    const std::string copy = dir.file("copy.ixa");
    ASSERT_EQ(S_OK, ReadDisc('F', copy));
    discfs::ImageFileReader read;
    ASSERT_EQ(S_OK, read.open(Wide(copy)));
    ASSERT_EQ(3u, read.info().tracks.size());
    for (size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(built.info().tracks[t].start, read.info().tracks[t].start);
        EXPECT_EQ(built.info().tracks[t].pregap, read.info().tracks[t].pregap);
        EXPECT_EQ(TrackBytes(built, t), TrackBytes(read, t)) << "track " << t + 1;
    }
    // The copy burns to another disc: the same tracks, the same file system.
    ASSERT_EQ(S_OK, burnImage(copy.c_str(), 'G', &progress));
    // F was burned from the built image and G from the copy, so equal discs mean that the copy
    // holds everything a burn needs.
    EXPECT_EQ(world.key('F', "TrackTable"), world.key('G', "TrackTable"));
    EXPECT_EQ(testkit::readFile(world.folder() + "\\disc-F.img"), testkit::readFile(world.folder() + "\\disc-G.img"));
}

// Names the runs Vcd and Svcd in the test's output instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(VcdAndSvcd, VcdImageKinds, ::testing::Values(DiscKind::Vcd, DiscKind::Svcd),
                         [](const ::testing::TestParamInfo<DiscKind>& info) {
                             return std::string(info.param == DiscKind::Vcd ? "Vcd" : "Svcd");
                         });

// The builds share one stem, disc, so a single search at the end finds whatever any of them left
// behind.
TEST(VcdImage, CancelledFailedAndRefusedBuildsLeaveNoImage) {
    testkit::TempDir dir;
    const std::string image = dir.file("disc.ixa");
    {
        Disc disc;
        // Returning false cancels. With a total of 100 the build goes on at 49 (98 < 100) and
        // stops at 50, when part of the output has already been produced.
        EXPECT_EQ(E_ABORT, WriteVcdImage(Wide(image), disc.project, [](uint64_t done, uint64_t total) {
                      return done * 2 < total;
                  }));
    }
    {
        Disc disc;
        // Turns the second title into a stream whose file holds no MPEG data. The message must
        // name the file, so that the user knows which source to replace.
        disc.project.titles[1].kind = Title::Kind::Stream;
        disc.project.titles[1].source = Wide(dir.writeFile("junk.mpg", std::string(4648, 'j')));
        std::string problem;
        EXPECT_EQ(VCD_E_SOURCE_NOT_COMPLIANT, WriteVcdImage(Wide(image), disc.project, nullptr, &problem));
        EXPECT_NE(std::string::npos, problem.find("junk.mpg")) << problem;
    }
    struct Case {
        const char* what;
        void (*change)(VcdProject&);
        HRESULT hr;
    };
    // For the track limit, 98 titles, the first play and the file system's track make 100, one
    // more than a CD can hold. There firstPlay is set after the resize, because growing the vector
    // may move the titles and leave an earlier pointer dangling.
    const Case cases[] = {
        {"no title", [](VcdProject& p) { p.titles.clear(); }, VCD_E_BAD_PROJECT},
        {"a selection of a title the disc has not", [](VcdProject& p) { p.pages[0].selections[0].title = 3; },
         VCD_E_BAD_PROJECT},
        {"a page without its picture", [](VcdProject& p) { p.pages[0].picture = Picture(); }, VCD_E_BAD_PROJECT},
        {"99 tracks", [](VcdProject& p) { p.titles.resize(98, p.titles[0]), p.firstPlay = &p.titles[0]; },
         VCD_E_TOO_MANY},
        {"501 entry points, refused before coding",
         [](VcdProject& p) {
             // Frame 15 from Disc stays in the list, so title 1 alone has its start, that chapter
             // and 499 more: 501. The last one, at 49900, lies well inside the million frames, so
             // only the count is wrong. Coding that many frames first would make the test very
             // slow.
             p.titles[0].frameCount = 1000000;
             for (uint64_t f = 1; f <= 499; ++f) p.titles[0].chapterFrames.push_back(f * 100);
         },
         VCD_E_TOO_MANY},
    };
    for (const Case& c : cases) {
        Disc disc;
        c.change(disc.project);
        std::string problem;
        EXPECT_EQ(c.hr, WriteVcdImage(Wide(image), disc.project, nullptr, &problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    // The extension decides here: the project is good, but .iso is not accepted. The temporary
    // Disc lives until the call has returned, and its sources with it.
    EXPECT_EQ(E_INVALIDARG, WriteVcdImage(Wide(dir.file("disc.iso")), Disc().project, nullptr));
    // Nothing is left: no image, no scratch files.
    WIN32_FIND_DATAA found;
    // The pattern does not match junk.mpg, which the test wrote itself. The handle is invalid when
    // nothing matches, and cFileName is printed only when something was found.
    HANDLE h = FindFirstFileA(dir.file("disc*").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h) << "left: " << found.cFileName;
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
}
