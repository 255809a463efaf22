/*
 * Test fixture for burning audio discs, with helpers that prepare input and check the result.
 * SetUp connects the burn code's application hooks to the fixture's fields, so a test steers a
 * burn by changing those. Tracks are added to two parallel lists, and Request bundles them with
 * the disc text into one burn request. After the burn, the checks read the disc image back and
 * compare it with the source files decoded by the program's own reader. DVD results can also be
 * exported to a folder for checking elsewhere.
 */
#include "AudioBurnWorld.h"

#include <discfs/ImageReader.h>

#include "AudioFileSource.h"
#include "AudioSourceHelpers.h"

#include "WavComposerStream.h"

#include <testkit/AudioFiles.h>

#include <fstream>

namespace audioburn {

namespace {
// The hooks are lambdas without captures and can reach the fixture only through this pointer, so
// one fixture can be active at a time.
AudioBurnWorld* g_world = nullptr;
}  // namespace

void AudioBurnWorld::SetUp() {
    DataDiscWorld::SetUp();
    // Must be set before the hooks are registered, as they use it without a check.
    g_world = this;
    work = dir.file("work");
    discKind = 0;
    WORKER_APP_HOOKS app = {};
    app.GetWorkingFolder = [](char* buffer, int size) { lstrcpynA(buffer, g_world->work.c_str(), size); };
    app.SetJobDone = [](BOOL done) { g_world->jobDone.push_back(done); };
    app.IsAutoEject = [] { return g_world->autoEject; };
    app.GetDiscKind = [] { return g_world->discKind; };
    app.IsPcmDecoding = [] { return g_world->pcmDecoding; };
    app.GetAudioFormat = [] { return 0; };
    gfnSetWorkerAppHooks(&app);
    gfnSetAudioSourceDialog(&window());
    gfnInitDiscCdText(&disc);
    gfnStoreFieldText(disc.szTitle, sizeof disc.szTitle, "Evening Tones", sizeof disc.szTitle);
    gfnStoreFieldText(disc.szPerformer, sizeof disc.szPerformer, "The Test Band", sizeof disc.szPerformer);
    disc.wLanguage = CDTEXT_LANGUAGE_ENGLISH;
}

// Detaches the dialog and the box handler before the base teardown. The fixture pointer is cleared
// last, so a hook called during that teardown still finds it.
void AudioBurnWorld::TearDown() {
    gfnSetAudioSourceDialog(nullptr);
    ui.onBox(nullptr);
    DataDiscWorld::TearDown();
    g_world = nullptr;
}

std::string AudioBurnWorld::Tone(const std::string& name, int rate, int channels, int bits, int frames,
                                 double frequency) {
    return dir.writeFile(name, testkit::wavFileBytes(1, channels, bits, rate,
                                                     testkit::toneFrames(rate, channels, frames, frequency, 0.5)));
}

// An empty result means there is no fixture folder; callers must test for it before using the
// path.
std::string AudioBurnWorld::Mp3Fixture(const char* name) {
    const std::string folder = testkit::audioFixtures();
    return folder.empty() ? std::string() : folder + "\\" + name;
}

// Adds the same track to both lists, so an index means the same track in each. Performer and ISRC
// go only into the record, the prepared flag only into the entry.
void AudioBurnWorld::AddTrack(const std::string& path, const char* title, const char* performer, const char* isrc,
                              BOOL prepared) {
    TRACK_RECORD record = {};
    gfnStoreFieldText(record.szPath, sizeof record.szPath, path.c_str(), sizeof record.szPath);
    gfnStoreFieldText(record.szTitle, sizeof record.szTitle, title, sizeof record.szTitle);
    gfnStoreFieldText(record.szPerformer, sizeof record.szPerformer, performer, sizeof record.szPerformer);
    gfnStoreFieldText(record.szIsrc, sizeof record.szIsrc, isrc, sizeof record.szIsrc);
    records.Add(record);
    TRACK_ENTRY entry = {};
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, entry.wszPath, 260);
    MultiByteToWideChar(CP_ACP, 0, title, -1, entry.wszTitle, 260);
    entry.bPrepared = prepared;
    entries.Add(entry);
}

// Refills and returns the one request member, so a second call overwrites the first. The request
// points at the fixture's lists and disc text, which means tracks added afterwards are still seen
// through it.
AUDIO_BURN_REQUEST& AudioBurnWorld::Request(int drive, int copies) {
    gfnInitAudioBurnRequest(&request);
    request.nDrive = drive;
    request.nSpeed = -1;
    request.nCopies = copies;
    request.bCdText = 1;
    request.pDiscText = &disc;
    request.pRecords = &records;
    request.pEntries = &entries;
    return request;
}

// Gives the samples of a file as the program's reader delivers them, to serve as the expected
// bytes. Failures are recorded as test failures, and whatever was read so far is returned.
std::string AudioBurnWorld::Decoded(const std::string& path, DWORD rate) {
    CAudioFileSource source;
    EXPECT_EQ(S_OK, source.Init(path.c_str(), 0, 0, rate, 2, 16, 1)) << path;
    EXPECT_EQ(S_OK, source.Open(0, 0)) << path;
    std::string chunk(2352 * 16, '\0');
    std::string all;
    // Starts at 1 only to enter the loop; each pass resets it, so a read that delivers nothing
    // ends the loop.
    for (DWORD got = 1; got;) {
        got = 0;
        if (FAILED(source.SourceFace()->Read(&chunk[0], (DWORD)chunk.size(), &got))) break;
        all.append(chunk, 0, got);
    }
    source.Close(0, 0);
    return all;
}

// Collects a file of the image's VIDEO_TS folder by joining its extents in order. An image that
// cannot be read, a missing folder and a missing file all give an empty string.
std::string AudioBurnWorld::DvdFile(const std::string& image, const std::wstring& name) {
    discfs::FileBlockSource source;
    discfs::Layout layout;
    if (FAILED(source.open(std::wstring(image.begin(), image.end()))) ||
        FAILED(discfs::ImportSession(source, 0, &layout, nullptr)))
        return std::string();
    const discfs::Node* folder = layout.root->findChild(L"VIDEO_TS");
    const discfs::Node* file = folder ? folder->findChild(name) : nullptr;
    std::string bytes;
    for (const discfs::PriorExtent& e : file ? file->prior : std::vector<discfs::PriorExtent>()) {
        std::string extent(e.length, '\0');
        // Extents start at a block number of 2048 bytes each: block 16 is read from offset 32768.
        if (FAILED(source.readAt((uint64_t)e.lba * 2048, e.length, &extent[0]))) return std::string();
        bytes += extent;
    }
    return bytes;
}

// Needs a title for each file, in the same order; the lengths of the two lists are not compared.
void AudioBurnWorld::ExpectTracks(const std::string& image, const std::vector<std::string>& files,
                                  const std::vector<std::string>& titles) {
    discfs::ImageFileReader reader;
    ASSERT_EQ(S_OK, reader.open(std::wstring(image.begin(), image.end()))) << image;
    const discfs::ImageInfo& info = reader.info();
    ASSERT_EQ(files.size(), info.tracks.size()) << image;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const discfs::ImageTrack& track = info.tracks[i];
        EXPECT_EQ(discfs::kTrackAudio, track.kind);
        EXPECT_EQ(titles[i], track.title);
        const std::string expected = Decoded(files[i]);
        ASSERT_FALSE(expected.empty());
        // The length is rounded up to whole sectors: 5000 bytes need (5000 + 2351) / 2352 = 3
        // sectors, or 7056 bytes, and the last 2056 must be zero.
        ASSERT_EQ((expected.size() + 2351) / 2352, track.sectors);
        std::string bytes((size_t)track.sectors * 2352, '\0');
        ASSERT_EQ(S_OK, reader.readSectors(i, 0, track.sectors, &bytes[0]));
        EXPECT_TRUE(bytes.compare(0, expected.size(), expected) == 0) << "the samples differ";
        EXPECT_EQ(std::string(bytes.size() - expected.size(), '\0'), bytes.substr(expected.size()))
            << "the last frame is padded with silence";
    }
}

// Makes the simulated drive look as if a blank disc had been put in: the counters and state are
// reset first, then the stored content and image are deleted. Files that do not exist are no
// problem, as the results are ignored.
void AudioBurnWorld::SwapDisc(char letter) {
    for (const char* key : {"Used", "Sessions", "Tracks"}) CurrentWorld().setKey(letter, key, "0");
    CurrentWorld().setKey(letter, "State", "blank");
    CurrentWorld().setKey(letter, "FileSystem", "none");
    CurrentWorld().setKey(letter, "TrackTable", "");
    ::DeleteFileA(ContentPath(letter).c_str());
    ::DeleteFileA(DiscImage(letter).c_str());
}

// Counts the prompts that contain the text, not its occurrences; a prompt with the text twice
// counts once.
int AudioBurnWorld::PromptsWith(const std::string& text) const {
    int n = 0;
    for (const auto& p : ui.prompts())
        if (p.text.find(text) != std::string::npos) ++n;
    return n;
}

// Returns bare names, not paths, of the entries left in the work folder, so a test can tell
// whether a burn cleaned up after itself.
std::vector<std::string> AudioBurnWorld::TempDvdFolders() const {
    std::vector<std::string> left;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((work + "\\TempDVDFolder*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return left;
    do left.push_back(found.cFileName);
    while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return left;
}

// Without the environment variable only the existence of the image is checked. With it, the image
// and the reference audio are copied out and a line describing the case is added to a list.
void AudioBurnWorld::ExpectDvd(const char* name, const std::string& file, bool menu, const std::vector<int>& chapters,
                               const std::string& label, const std::vector<std::string>& titlePcm,
                               const std::vector<std::string>& titleAc3) {
    ASSERT_TRUE(testkit::fileExists(file)) << file;
    const char* readback = getenv("PYRELLE_READBACK_DIR");
    if (!readback || !*readback) return;
    const std::string kept = std::string(readback) + "\\" + name;
    testkit::makeDirs(kept);
    ASSERT_TRUE(::CopyFileA(file.c_str(), (kept + "\\image").c_str(), FALSE)) << file;
    std::string counts, pcms;
    // Builds two comma lists: chapter counts for each title, and the numbers, from 1, of titles
    // with reference audio. Chapters {3, 5} with audio for the second title only give "3,5" and
    // "2". PCM is preferred when a title has both kinds.
    for (size_t i = 0; i < chapters.size(); ++i) {
        counts += (i ? "," : "") + std::to_string(chapters[i]);
        const std::string pcm = i < titlePcm.size() ? titlePcm[i] : std::string();
        const std::string ac3 = i < titleAc3.size() ? titleAc3[i] : std::string();
        if (!pcm.empty()) {
            std::ofstream((kept + "\\title" + std::to_string(i + 1) + ".pcm").c_str(), std::ios::binary) << pcm;
            pcms += (pcms.empty() ? "" : ",") + std::to_string(i + 1);
        } else if (!ac3.empty()) {
            ASSERT_TRUE(::CopyFileA(ac3.c_str(), (kept + "\\title" + std::to_string(i + 1) + ".ac3").c_str(), FALSE));
            pcms += (pcms.empty() ? "" : ",") + std::to_string(i + 1);
        }
    }
    // Opened for appending, so the cases of several tests gather in one list.
    std::ofstream list(std::string(readback) + "\\audio-cases.txt", std::ios::app);
    list << name << "|" << (menu ? "menu" : "plain") << "|" << counts << "|" << label << "|" << pcms << "\n";
}

std::string AudioBurnWorld::ComposedPcm(const std::vector<std::string>& files) {
    CWavComposerStream* composer = new CWavComposerStream;
    // Paired with the Release below; the object is given up through its reference count, not
    // deleted here.
    composer->AddRef();
    EXPECT_EQ(S_OK, composer->SetFormat(0, 0, 48000, 2, 16, 1));
    for (const std::string& f : files) EXPECT_EQ(S_OK, composer->AddFile(f.c_str())) << f;
    std::string all, chunk(65536, '\0');
    for (DWORD got = 1; got;) {
        got = 0;
        if (FAILED(composer->Read(&chunk[0], (DWORD)chunk.size(), &got))) break;
        all.append(chunk, 0, got);
    }
    composer->Release();
    // Leaves out the first 44 bytes of the stream; 44 bytes or fewer give an empty string.
    return all.size() > 44 ? all.substr(44) : std::string();
}

}  // namespace audioburn
