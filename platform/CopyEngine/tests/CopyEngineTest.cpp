// CopyEngine through its ordinals, over virtual recorders: discs, image
// files and folders copied as a user would start them, with the library's
// own windows answered from a second thread.  With COPYENGINE_READBACK_DIR
// set, the copies are also left there for the read-back with standard tools.

#include <gtest/gtest.h>

#include <copyengine/CopyEngine.h>
#include <discfs/ImageFile.h>
#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include <cstdlib>

#include "testkit/WindowAnswerer.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"
#include "testkit/EnvPath.h"

namespace {

using testkit::EngineWorld;
using testkit::RecorderSetup;

// Widens each char by itself with no code page conversion, so only ASCII text comes through right.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A failure is recorded but does not stop the test. The caller owns the reference and has to
// release it.
template <class I>
I* Create(REFCLSID clsid, REFIID iid) {
    void* p = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &p));
    return static_cast<I*>(p);
}

// Fixture for tests that drive the library's ordinals over virtual recorders. A test first calls
// World, then burns any source disc it needs, sets the answers for the windows to come, and only
// then runs a job, because CopyEngineRun returns after its boxes have been answered. Results are
// read back from the recorders' state keys and content files.
class CopyEngineTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the device manager goes while the recorders' world
    // still exists. It also runs after a skipped test that never called World and after a test
    // that has released the manager itself, so kvsReleaseDevice has to accept both.
    void TearDown() override { kvsReleaseDevice(); }

    // Recorders of the world, the device manager built over them.
    void World(const std::vector<RecorderSetup>& recorders) {
        for (const auto& r : recorders) m_world.add(r);
        m_world.write();
        // The recorders have to be written before this call, which builds the manager from them. A
        // failed ASSERT in a helper leaves only the helper; the test body goes on with the failure
        // recorded.
        ASSERT_EQ(S_OK, kvsInitDevice());
    }
    static RecorderSetup Blank(RecorderSetup r) { return r; }

    // A folder of files as the source of the copies.
    std::string SourceFolder() {
        std::string big;
        // i * 31 alone repeats every 256 bytes, which would make all 2048-byte blocks alike. The i
        // / 977 term shifts the pattern as it goes, so a block copied to the wrong place shows up.
        // 700000 bytes take 342 blocks, the last one partly filled.
        for (int i = 0; i < 700000; ++i) big += (char)(i * 31 + i / 977);
        const std::pair<const char*, std::string> files[] = {
            {"Readme.txt", "a disc copied by the copy engine\r\n"},
            {"Data\\big.bin", big},
            {"Data\\Deeper\\leaf.txt", "leaf"}};
        for (const auto& f : files) {
            m_dir.writeFile(std::string("src\\") + f.first, f.second);
            KeepForReadback(f.second, (std::string("src\\") + f.first).c_str());
        }
        return m_dir.file("src");
    }

    // Burns an image file to the blank disc of a recorder.
    void Burn(const std::string& image, char letter) {
        // Uses the engine's image burner directly, so the source disc of a test does not come from
        // the ordinals being tested. The three references taken here are released at the end.
        IUnknown* device = nullptr;
        ASSERT_EQ(S_OK, kvsGetDeviceInterface(letter, &device));
        IEngineDeviceControl* control = nullptr;
        device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
        auto* burner = Create<IEngineImageBurner>(CLSID_EngineDeviceClient, IID_IEngineImageBurner);
        EXPECT_EQ(S_OK, burner->Burn(image.c_str(), control, nullptr, 0, 0));
        burner->Release();
        control->Release();
        device->Release();
    }

    // A data disc in the recorder holding the source folder.
    void DataDisc(char letter) {
        auto* image = Create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
        ILayoutFolder* root = nullptr;
        image->GetRoot(&root);
        std::string source = SourceFolder();
        ASSERT_EQ(S_OK, root->AddDiskFolder((source + "\\Data").c_str(), 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(S_OK, root->AddFile((source + "\\Readme.txt").c_str(), nullptr, nullptr, nullptr, nullptr));
        image->SetVolumeLabel("SOURCE");
        // Burn takes a path, so the layout is written to an image file first. That file lies
        // beside the work and docs folders, not in them, and does not disturb the checks for
        // leftovers there.
        std::string iso = m_dir.file("source.iso");
        ASSERT_EQ(S_OK, image->Write(0, 0, iso.c_str(), nullptr, nullptr, nullptr));
        root->Release();
        image->Release();
        Burn(iso, letter);
    }

    // An audio disc of two tracks with CD-Text in the recorder; pcm gets
    // each track's samples.
    void AlbumDisc(char letter, std::string pcm[2]) {
        discfs::ImageInfo info;
        info.title = "Album";
        info.performer = "Band";
        std::vector<discfs::TrackWriter> writers;
        // An audio sector holds 2352 bytes, so the tracks are exactly 40 and 25 sectors long and
        // need no padding.
        pcm[0] = std::string(2352 * 40, '\0');
        pcm[1] = std::string(2352 * 25, '\0');
        for (int k = 0; k < 2; ++k) {
            // The factor is 3 for the first track and 4 for the second, so swapped or mixed tracks
            // do not compare equal.
            for (size_t i = 0; i < pcm[k].size(); ++i) pcm[k][i] = (char)(i * (k + 3));
            discfs::ImageTrack t;
            discfs::TrackWriter w;
            // The lambda keeps a copy of this pointer and reads the samples when the image is
            // written. The caller's pcm strings therefore have to stay unchanged until
            // WriteImageFile has returned.
            const std::string* data = &pcm[k];
            discfs::MakeAudioTrack(data->size(),
                                   [data](uint64_t at, void* out, uint32_t len) {
                                       memcpy(out, data->data() + at, len);
                                       return true;
                                   },
                                   &t, &w);
            t.number = k + 1;
            // The second track starts at sector 40, right where the 40 sectors of the first one
            // end.
            t.start = k == 0 ? 0 : 40;
            t.title = k == 0 ? "Opening" : "Closing";
            t.isrc = k == 0 ? "USXYZ0000001" : "";
            info.tracks.push_back(t);
            writers.push_back(w);
        }
        std::string album = m_dir.file("album.ixb");
        ASSERT_EQ(S_OK, discfs::WriteImageFile(Wide(album), discfs::ImageFormat::Ixb, info, writers, nullptr));
        Burn(album, letter);
    }

    // A job with drive letters as source and target, where 0 stands for a file or folder instead
    // of a drive. Everything not set here is zero, so a test that assigns a new Job to its
    // variable has to set the source flag and path again.
    DISC_COPY_JOB Job(int source, int target) {
        DISC_COPY_JOB job = {};
        job.cbSize = sizeof job;
        job.nSource = source;
        job.nTarget = target;
        // -1 is also the item data of the "Maximum" entry in the speed lists.
        job.nReadSpeed = -1;
        job.nWriteSpeed = -1;
        job.nCopies = 1;
        strcpy(job.szWorkingFolder, m_dir.makeDir("work").c_str());
        strcpy(job.szMyDocuments, m_dir.makeDir("docs").c_str());
        job.bFeature1 = job.bFeature2 = job.bFeature3 = job.bFeature4 = job.bFeature5 = 1;
        return job;
    }
    // A virtual recorder keeps the content of its disc in a file named after its letter. Tests
    // take this string before a copy and compare it afterwards, to prove both that the target
    // matches and that the source did not change.
    std::string Content(char letter) const {
        return testkit::readFile(m_world.folder() + "\\disc-" + std::string(1, letter) + ".img");
    }
    // Leaves a disc's content for the read-back with standard tools.
    void KeepForReadback(const std::string& content, const char* name) {
        const char* dir = std::getenv("COPYENGINE_READBACK_DIR");
        // Without the variable nothing is written, so the copies are kept only on request.
        if (!dir || !*dir) return;
        std::string path = std::string(dir) + "\\" + name;
        // The name may hold folders of its own, such as src\Data\big.bin, so the parent folders
        // are made before the file is opened.
        testkit::makeDirs(path.substr(0, path.rfind('\\')));
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }

    // Members are destroyed in reverse order: the window answerer goes first and the temporary
    // folder last.
    testkit::TempDir m_dir;
    EngineWorld m_world;
    WindowAnswerer m_answers;
};

TEST_F(CopyEngineTest, JobLayoutAndTheSmallOrdinals) {
    // CopyEngineRun compares cbSize with this size, so a changed structure would turn away callers
    // built with the old one.
    static_assert(sizeof(DISC_COPY_JOB) == 836, "job");
    World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')});
    // Fill returns at once for a list without a window, so a real combo box is needed. It is
    // created without WS_VISIBLE and stays hidden.
    HWND host = CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                              nullptr);
    CComboBox list;
    list.Attach(host);
    EXPECT_FLOAT_EQ(1385.0f, CopyEngineFillWriteSpeeds('E', &list));
    // "Maximum" and four speeds of the drive. The first of these is 22160 KB/s, which is 16 times
    // 1385.
    ASSERT_EQ(5, list.GetCount());
    CString text;
    list.GetLBText(1, text);
    EXPECT_STREQ("16.0x (22160 KB/s)", text);
    EXPECT_EQ((DWORD_PTR)-1, list.GetItemData(0));
    // The choice stays when the list is filled again.
    list.SetCurSel(3);
    CopyEngineFillWriteSpeeds('E', &list);
    // Entry 3 is 11080 KB/s, 8 times 1385. Filling resets the list and its selection, so the entry
    // is found again by its item data and not by its position.
    EXPECT_EQ((DWORD_PTR)11080, list.GetItemData(list.GetCurSel()));
    // A CD drive counts in units of 176 KB/s: 8448 / 176 = 48.
    EXPECT_FLOAT_EQ(176.0f, CopyEngineFillReadSpeeds('F', &list));
    list.GetLBText(1, text);
    EXPECT_STREQ("48x (8448 KB/s)", text);
    // The image-file target has only "Maximum".
    EXPECT_FLOAT_EQ(0.0f, CopyEngineFillWriteSpeeds(0, &list));
    EXPECT_EQ(1, list.GetCount());
    // Detached first, so that the list object no longer holds the handle when the window is
    // destroyed.
    list.Detach();
    DestroyWindow(host);

    EXPECT_EQ(1, CopyEngineCheckTarget('E'));
    // No recorder of this world has the letter Q, so its index is negative and the answer is 0.
    EXPECT_EQ(0, CopyEngineCheckTarget('Q'));
    DWORD flags = 0, book = 0;
    EXPECT_EQ(0, CopyEngineGetDiscState('E', &flags, &book));
    EXPECT_NE(0u, flags & 0x2000) << "a DVD-R";
    EXPECT_GT(0, CopyEngineGetDiscState('Q', &flags, &book));
    // flags still held the value read from drive E. A failed call has to clear it, or a caller
    // would take it for the state of drive Q.
    EXPECT_EQ(0u, flags);

    EXPECT_EQ(0, CopyEngineBeforeEject('E'));
    // The call locks the recorder while it waits. A count above 0 here would mean that a lock was
    // not matched by an unlock.
    EXPECT_EQ("0", m_world.key('E', "LockCount")) << "the recorder is given back";

    // A search in an empty folder finds only the "." and ".." entries, which do not count. For the
    // missing folder the search itself fails, and the result is 0 as well.
    EXPECT_EQ(0, CopyEngineCheckSourceFolder(CString(m_dir.makeDir("empty").c_str()), 0, 0));
    EXPECT_NE(0, CopyEngineCheckSourceFolder(CString(SourceFolder().c_str()), 0, 0));
    EXPECT_EQ(0, CopyEngineCheckSourceFolder(CString(m_dir.file("missing").c_str()), 0, 0));

    DISC_COPY_JOB job = Job('F', 'E');
    // 800 is not the 836 bytes of the structure, so the call returns before a copier is made.
    job.cbSize = 800;
    EXPECT_EQ(-1, CopyEngineRun(&job)) << "a job of another size is refused";
}

TEST_F(CopyEngineTest, DataDiscToAnotherRecorderAndThroughAnImageFile) {
    World({EngineWorld::cdWriter('F'), EngineWorld::cdWriter('G'), EngineWorld::cdWriter('H')});
    DataDisc('F');
    const std::string source = Content('F');
    ASSERT_FALSE(source.empty());

    DISC_COPY_JOB job = Job('F', 'G');
    EXPECT_EQ(0, CopyEngineRun(&job));
    // The whole list is compared: with a blank disc already in the target, the user sees the final
    // message and no question before it.
    EXPECT_EQ(std::vector<std::string>{"The copy is complete."}, m_answers.Boxes());
    EXPECT_EQ(source, Content('G'));
    EXPECT_EQ("closed", m_world.key('G', "State"));
    EXPECT_EQ(source, Content('F')) << "the source is untouched";
    KeepForReadback(Content('G'), "disc-to-disc.img");

    // To an image file: the save dialog opens in the documents folder the
    // first time, and that first use is over afterwards.
    std::string image = m_dir.file("docs\\copy.ixb");
    // Set before the run, because the save dialog is opened and answered inside CopyEngineRun.
    m_answers.SavePath(image);
    job = Job('F', 0);
    job.bFirstUse = 1;
    EXPECT_EQ(0, CopyEngineRun(&job));
    EXPECT_TRUE(m_answers.SaveDialogShown());
    // The library clears the flag in the caller's own job structure.
    EXPECT_EQ(0, job.bFirstUse);
    discfs::ImageFileReader read;
    ASSERT_EQ(S_OK, read.open(Wide(image)));
    EXPECT_EQ((uint32_t)discfs::kMediumCdR, read.info().medium);

    // And back from the image to a blank disc.
    job = Job(0, 'H');
    job.bImageSource = 1;
    strcpy(job.szSourcePath, image.c_str());
    EXPECT_EQ(0, CopyEngineRun(&job));
    // Compared with the first disc, not with the image, so the full way from disc to image to disc
    // is shown to lose nothing.
    EXPECT_EQ(source, Content('H'));
    KeepForReadback(Content('H'), "image-to-disc.img");
    EXPECT_TRUE(testkit::removeTree(m_dir.file("work"))) << "no image left behind";
}

TEST_F(CopyEngineTest, AnImageCopyNeverDestroysItsSourceOrTheFileItWouldReplace) {
    World({EngineWorld::cdWriter('F')});
    // Agrees to every overwrite question, so a refusal further down comes from the library and not
    // from the user's answer.
    m_answers.OnBox([](const std::string& text) { return text.find("already exists") != std::string::npos ? IDYES : IDOK; });
    const std::string image = m_dir.file("docs\\Copy.ixb");
    DISC_COPY_JOB job = Job(0, 0);
    job.bFolderSource = 1;
    strcpy(job.szSourcePath, SourceFolder().c_str());
    m_answers.SavePath(image);
    ASSERT_EQ(0, CopyEngineRun(&job));
    const std::string bytes = testkit::readFile(image);
    ASSERT_FALSE(bytes.empty());

    // The copy of an image over that same image, however its name is spelt.
    const std::string link = m_dir.file("docs\\Link.ixb");
    // A hard link is a second name for the same file, which no comparison of path text can
    // discover. The upper-case path in the loop covers the simpler case of a name spelt
    // differently.
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), image.c_str(), nullptr));
    for (const std::string& target : {m_dir.file("DOCS\\COPY.IXB"), link}) {
        job = Job(0, 0);
        job.bImageSource = 1;
        strcpy(job.szSourcePath, image.c_str());
        m_answers.SavePath(target);
        EXPECT_EQ(-1, CopyEngineRun(&job)) << target;
        EXPECT_NE(std::string::npos, m_answers.Boxes().back().find("cannot be saved over it")) << target;
        // The return code alone would not show that the source was opened for writing and cut
        // short, so its bytes are compared too.
        EXPECT_EQ(bytes, testkit::readFile(image)) << target;
    }

    // A copy that fails leaves the file it was to replace as it was, and
    // nothing of its own.
    m_world.addFault({"WriteImage"});
    job = Job(0, 0);
    job.bFolderSource = 1;
    strcpy(job.szSourcePath, m_dir.file("src").c_str());
    const std::string other = m_dir.writeFile("docs\\Other.iso", "the user's own image");
    m_answers.SavePath(other);
    EXPECT_EQ(-1, CopyEngineRun(&job));
    EXPECT_EQ("the user's own image", testkit::readFile(other));

    // One that succeeds replaces it.
    job = Job(0, 0);
    job.bImageSource = 1;
    strcpy(job.szSourcePath, image.c_str());
    m_answers.SavePath(m_dir.file("docs\\Other.ixb"));
    // The older file makes the run ask before it overwrites, and the handler set at the top
    // answers yes.
    m_dir.writeFile("docs\\Other.ixb", "older");
    EXPECT_EQ(0, CopyEngineRun(&job));
    EXPECT_EQ(bytes, testkit::readFile(m_dir.file("docs\\Other.ixb")));
    WIN32_FIND_DATAA found;
    HANDLE left = FindFirstFileA(m_dir.file("docs\\~*").c_str(), &found);
    // The search is expected to fail. The text after << is evaluated only when the check does not
    // hold, so found is not read while it is still unfilled.
    EXPECT_EQ(INVALID_HANDLE_VALUE, left) << "left behind: " << found.cFileName;
    if (left != INVALID_HANDLE_VALUE) FindClose(left);
}

// DVD-Video folders made by the distribution's authoring tool (two title
// sets, with and without menus), to a disc and to an image file (the
// read-back checks that their title sets lie where their tables say).
TEST_F(CopyEngineTest, DvdFoldersToADiscAndToAnImageFile) {
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    if (dvds.empty()) GTEST_SKIP() << "DVD_FIXTURES is not set";
    World({EngineWorld::dvdWriter('E'), EngineWorld::dvdWriter('H')});
    // Each folder gets a recorder of its own, because the first copy leaves its disc no longer
    // blank.
    const std::pair<std::string, char> cases[] = {{"two", 'E'}, {"menu", 'H'}};
    for (const auto& [name, letter] : cases) {
        DISC_COPY_JOB job = Job(0, letter);
        job.bFolderSource = 1;
        strcpy(job.szSourcePath, (dvds + "\\" + name).c_str());
        EXPECT_EQ(0, CopyEngineRun(&job)) << name;
        // The recorder reports both file systems, UDF 1.02 beside ISO 9660, as a DVD-Video folder
        // needs.
        EXPECT_EQ("iso9660+udf102", m_world.key(letter, "FileSystem"));
        KeepForReadback(Content(letter), ("dvd-" + name + "-to-disc.img").c_str());

        const std::string image = m_dir.file("docs\\" + name + ".iso");
        m_answers.SavePath(image);
        job = Job(0, 0);
        job.bFolderSource = 1;
        // Here the source is the VIDEO_TS folder itself, while the disc copy above was given its
        // parent. Both choices have to work.
        strcpy(job.szSourcePath, (dvds + "\\" + name + "\\VIDEO_TS").c_str());
        EXPECT_EQ(0, CopyEngineRun(&job)) << name;
        KeepForReadback(testkit::readFile(image), ("dvd-" + name + "-to-image.iso").c_str());
    }
}

TEST_F(CopyEngineTest, AudioDiscKeepsItsTracksAndCdText) {
    World({EngineWorld::cdWriter('F'), EngineWorld::cdWriter('G')});
    std::string pcm[2];
    AlbumDisc('F', pcm);

    DISC_COPY_JOB job = Job('F', 'G');
    ASSERT_EQ(0, CopyEngineRun(&job));
    EXPECT_EQ("audio", m_world.key('G', "Content"));
    discfs::ImageFileReader copy;
    // For an audio disc the tracks, texts and samples are checked through the image kept beside
    // the recorder's content file.
    ASSERT_EQ(S_OK, copy.open(Wide(m_world.folder() + "\\disc-G.img.ixb")));
    const auto& got = copy.info();
    ASSERT_EQ(2u, got.tracks.size());
    EXPECT_EQ("Album", got.title);
    EXPECT_EQ("Band", got.performer);
    EXPECT_EQ("Opening", got.tracks[0].title);
    EXPECT_EQ("Closing", got.tracks[1].title);
    EXPECT_EQ("USXYZ0000001", got.tracks[0].isrc);
    for (int k = 0; k < 2; ++k) {
        std::string bytes(pcm[k].size(), '\0');
        // Tracks are indexed from 0 here, while the failure message counts them from 1.
        ASSERT_EQ(S_OK, copy.readSectors(k, 0, got.tracks[k].sectors, &bytes[0]));
        EXPECT_EQ(pcm[k], bytes) << "track " << k + 1;
    }
}

TEST_F(CopyEngineTest, OneRecorderCopiesThroughAnImageAndAsksForTheBlankDisc) {
    World({EngineWorld::cdWriter('F')});
    DataDisc('F');
    // Taken before the copy, because the handler below deletes this content when it changes the
    // disc.
    const std::string source = Content('F');
    m_answers.OnBox([this](const std::string& text) {
        // Other boxes, such as the final message, just get OK.
        if (text.find("Insert a blank disc into drive F:") == std::string::npos) return IDOK;
        // The user takes the source out and puts a blank disc in.
        EXPECT_EQ("open", m_world.key('F', "Tray"));
        // The content file and the state keys describe the disc together. Both have to change, or
        // the recorder would report a blank disc with old content or the reverse.
        DeleteFileA((m_world.folder() + "\\disc-F.img").c_str());
        m_world.setKey('F', "State", "blank");
        m_world.setKey('F', "Used", "0");
        m_world.setKey('F', "Sessions", "0");
        m_world.setKey('F', "Tracks", "0");
        m_world.setKey('F', "FileSystem", "none");
        return IDOK;
    });
    DISC_COPY_JOB job = Job('F', 'F');
    EXPECT_EQ(0, CopyEngineRun(&job));
    // One request for the blank disc and one final message.
    ASSERT_EQ(2u, m_answers.Boxes().size());
    EXPECT_EQ(source, Content('F'));
}

TEST_F(CopyEngineTest, CancelAndATooSmallDiscLeaveEveryDiscAsItWas) {
    RecorderSetup dvd = EngineWorld::dvdWriter('E');
    dvd.state = "closed";
    dvd.used = 400000;
    dvd.sessions = 1;
    dvd.tracks = 1;
    dvd.fileSystem = "iso9660";
    World({dvd, EngineWorld::cdWriter('G')});
    // Only 20 blocks are really stored. The disc counts as too large because of the 400000 blocks
    // set as used above, so the test needs no file of that size.
    m_world.writeContent('E', std::string(2048 * 20, 'e'));
    const std::string source = Content('E');

    // 400000 blocks do not fit on a CD: refused before writing.
    DISC_COPY_JOB job = Job('E', 'G');
    EXPECT_EQ(-1, CopyEngineRun(&job));
    ASSERT_EQ(1u, m_answers.Boxes().size());
    EXPECT_NE(std::string::npos, m_answers.Boxes()[0].find("too small"));
    EXPECT_EQ("blank", m_world.key('G', "State"));

    // Cancel while the source is read.
    m_answers.CancelProgress();
    job = Job('E', 'G');
    // The same job was refused as too large above. The result 1 instead of -1 shows that the
    // cancel ended it before that refusal was reached.
    EXPECT_EQ(1, CopyEngineRun(&job));
    EXPECT_EQ("The copy was cancelled.", m_answers.Boxes().back());
    EXPECT_EQ("blank", m_world.key('G', "State"));
    // Not even an empty content file may appear for a target that was never written.
    EXPECT_FALSE(testkit::fileExists(m_world.folder() + "\\disc-G.img"));
    EXPECT_EQ(source, Content('E'));
    EXPECT_EQ("closed", m_world.key('E', "State"));
    EXPECT_TRUE(testkit::removeTree(m_dir.file("work"))) << "no image left behind";
}

TEST_F(CopyEngineTest, TheTargetIsAskedForAsItIs) {
    struct Case {
        const char* name;
        bool trayOpen;
        const char* medium;
        const char* state;
        const char* told;  // the first question's reason
    } const cases[] = {
        {"open tray", true, "CD-R", "blank", "The tray of drive G: is open."},
        {"no disc", false, "none", "blank", "There is no disc in drive G:."},
        {"written disc", false, "CD-R", "closed", "The disc in drive G: is not blank."},
    };
    for (const Case& c : cases) {
        // Every case has a world of its own in place of the fixture's, with the device manager
        // built over it here and released at the end of the round.
        EngineWorld world;
        RecorderSetup target = EngineWorld::cdWriter('G');
        target.trayOpen = c.trayOpen;
        target.medium = c.medium;
        target.state = c.state;
        // A written disc needs figures that agree with its state, so it gets one used block, one
        // session and one track.
        if (std::string(c.state) != "blank") target.used = target.sessions = target.tracks = 1;
        world.add(EngineWorld::cdWriter('F'));
        world.add(target);
        world.write();
        ASSERT_EQ(S_OK, kvsInitDevice());
        const std::string image = m_dir.writeFile("small.iso", std::string(2048 * 20, 'i'));
        // The answerer goes on collecting boxes through all cases. This count marks where the
        // boxes of the current case begin.
        const size_t before = m_answers.Boxes().size();
        // The handler refers to this round's world and must not be called once the round is over.
        // The next round sets a new handler before it runs its job.
        m_answers.OnBox([&](const std::string& text) {
            if (text.find("Insert a blank disc into drive G:") == std::string::npos) return IDOK;
            // The user puts a blank disc in.
            world.setKey('G', "Medium", "CD-R");
            world.setKey('G', "Capacity", "359846");
            world.setKey('G', "State", "blank");
            world.setKey('G', "Used", "0");
            world.setKey('G', "Sessions", "0");
            world.setKey('G', "Tracks", "0");
            DeleteFileA((world.folder() + "\\disc-G.img").c_str());
            return IDOK;
        });
        DISC_COPY_JOB job = Job(0, 'G');
        job.bImageSource = 1;
        strcpy(job.szSourcePath, image.c_str());
        EXPECT_EQ(0, CopyEngineRun(&job)) << c.name;
        const std::vector<std::string> all = m_answers.Boxes();
        const std::vector<std::string> boxes(all.begin() + (long)before, all.end());
        ASSERT_EQ(2u, boxes.size()) << c.name;
        // The reason has to stand at the very start of the box; the request for a blank disc
        // follows in the same text.
        EXPECT_EQ(0u, boxes[0].find(c.told)) << c.name << ": " << boxes[0];
        EXPECT_EQ("The copy is complete.", boxes[1]) << c.name;
        // The handler never touches the tray, so in the open-tray case it was the run that closed
        // it.
        EXPECT_EQ("closed", world.key('G', "Tray")) << c.name;
        kvsReleaseDevice();
    }
}

TEST_F(CopyEngineTest, ADiscOfSeveralTracksIsOfferedAsADiscImageInsteadOfAnIso) {
    World({EngineWorld::cdWriter('F')});
    std::string pcm[2];
    AlbumDisc('F', pcm);
    const std::string iso = m_dir.file("docs\\album copy.iso");
    m_answers.SavePath(iso);
    std::string question;
    m_answers.OnBox([&](const std::string& text) {
        // Only the question about the ISO image is kept and answered with yes, which accepts the
        // other format.
        if (text.find("ISO image") == std::string::npos) return IDOK;
        question = text;
        return IDYES;
    });
    DISC_COPY_JOB job = Job('F', 0);
    EXPECT_EQ(0, CopyEngineRun(&job));
    // The offered name keeps the user's own and changes just the extension, from "album copy.iso"
    // to "album copy.ixb".
    EXPECT_NE(std::string::npos, question.find("album copy.ixb")) << question;
    EXPECT_EQ("The copy is complete.", m_answers.Boxes().back());
    EXPECT_FALSE(testkit::fileExists(iso));
    discfs::ImageFileReader copy;
    ASSERT_EQ(S_OK, copy.open(Wide(m_dir.file("docs\\album copy.ixb"))));
    EXPECT_EQ(2u, copy.info().tracks.size());
}

TEST_F(CopyEngineTest, FolderToDiscAndWrongSources) {
    World({EngineWorld::cdWriter('G'), EngineWorld::cdWriter('H')});
    DISC_COPY_JOB job = Job(0, 'G');
    job.bFolderSource = 1;
    strcpy(job.szSourcePath, SourceFolder().c_str());
    EXPECT_EQ(0, CopyEngineRun(&job));
    EXPECT_EQ("closed", m_world.key('G', "State"));
    KeepForReadback(Content('G'), "folder-to-disc.img");
    // A prepared folder burned as Replikon hands it over: the same disc.
    job = Job('G', 'H');
    // CopyEngineBurnFolder sets the source drive to 0 and turns on the folder source, so the
    // letter G in the job has no effect and this path is what gets burned.
    strcpy(job.szSourcePath, m_dir.file("src").c_str());
    BYTE burnData[COPYENGINE_BURN_DATA_BYTES] = {};
    EXPECT_EQ(0, CopyEngineBurnFolder(&job, burnData, 0));
    // Only the lengths are compared; the two discs come from separate runs and need not match byte
    // for byte.
    EXPECT_EQ(Content('G').size(), Content('H').size());

    // Nothing chosen, or an image that is not one: told, nothing written.
    job = Job(-1, 'G');
    EXPECT_EQ(-1, CopyEngineRun(&job));
    job = Job(0, 'G');
    job.bImageSource = 1;
    // The extension is that of a disc image but the content is not, so the file has to be judged
    // by what it holds.
    strcpy(job.szSourcePath, m_dir.writeFile("junk.ixb", std::string(5000, 'j')).c_str());
    EXPECT_EQ(-1, CopyEngineRun(&job));
    // Two completed copies and two failures make four boxes, so each run told the user exactly
    // once.
    EXPECT_EQ(4u, m_answers.Boxes().size());
}

}  // namespace
