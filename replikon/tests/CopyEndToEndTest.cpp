// Replikon's copies end to end: its windows drive the real copy and shrink
// engines over virtual recorders, and the engines' own windows are answered
// as a user would.  With REPLIKON_READBACK_DIR set the copies are left there
// for readback.sh, which reads them with xorriso, lsdvd and ffprobe; with
// PYRELLE_SCREENSHOT_DIR set the copy page is pictured before, during and
// after a copy.
#include "CopyMainDlg.h"
#include "CopyPage.h"
#include "DiscToDiscDlg.h"
#include "ImageToDiscDlg.h"
#include "PreferenceConfig.h"
#include "ReplikonTestSupport.h"
#include "copypage_ids.h"
#include "replikon_ids.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/DialogLook.h"
#include "testkit/EngineWorld.h"
#include "testkit/EnvPath.h"
#include "testkit/UiAnswers.h"
#include "testkit/WindowAnswerer.h"

#include <discfs/ImageFile.h>
#include <engine/EngineInterfaces.h>
#include <gtest/gtest.h>
#include <kvs/TxDevMgr.h>

#include <cstdlib>

using namespace replikon_test;
using testkit::EngineWorld;
using testkit::RecorderSetup;
using testkit::UiAnswers;

namespace {

// Widens byte by byte without a code page, which is right for ASCII paths only.
std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Makes an engine object and hands its reference to the caller, who has to release it. A failure
// is recorded by EXPECT, since ASSERT cannot be used in a function that returns a value; the
// result is then null.
template <class I>
I* Create(REFCLSID clsid, REFIID iid)
{
    void* p = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &p));
    return static_cast<I*>(p);
}

// Selects the entry whose item data is `data`: a drive letter, or 0 for the image file target.
// CB_SETCURSEL sends no notification by itself, so CBN_SELCHANGE is sent by hand for the window to
// react. If no entry matches, the old selection stays and the notification goes out all the same.
void SelectItem(HWND dlg, int list, int data)
{
    HWND combo = GetDlgItem(dlg, list);
    const int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        if ((int)SendMessageA(combo, CB_GETITEMDATA, i, 0) == data)
            SendMessageA(combo, CB_SETCURSEL, i, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), (LPARAM)combo);
}

// The click is sent, not posted: the handler of the button has run to its end when this returns,
// so tests can check the result on the next line.
void Copy(HWND dlg)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
}

// Global because a timer callback gets no context of its own to carry the window in.
HWND mainWnd = nullptr;

void CALLBACK PictureDuringTheCopy(HWND, UINT, UINT_PTR id, DWORD)
{
    // Killed first, so that the timer fires for one picture only, even if messages are handled
    // while it is saved.
    KillTimer(nullptr, id);
    testkit::SaveDialogScreenshot(mainWnd, "replikon_copy_during");
}

// Common ground of the copy tests. A test first calls World() with its recorders, which writes the
// virtual setup and starts the device layer; the helpers that burn need that layer, and those that
// place or read disc files need the world's folder. Then a window is run with a script, and the
// contents and state of the discs are compared.
class CopyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The preferences are one global object, so the values a test may have changed are set
        // anew here for the next one.
        lstrcpyA(thePreferenceConfig.m_szWorkFolder, files.makeDir("Work").c_str());
        thePreferenceConfig.m_nShrinkSize = 4700;
        thePreferenceConfig.m_nAutoEject = 0;
        fixture.app.m_shrink = ShrinkOptions{0, 0, 0.5f, 0, 1, 0.25f, 0, 0, 0};
        // Stays empty when the variable is not set; the video test then skips itself.
        dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the device layer is released while
        // the world it was started on still exists.
        kvsReleaseDevice();
    }
    void World(const std::vector<RecorderSetup>& recorders)
    {
        // The recorders have to be added and written before kvsInitDevice is called.
        for (const RecorderSetup& r : recorders)
            world.add(r);
        world.write();
        ASSERT_EQ(S_OK, kvsInitDevice());
    }
    // A DVD-ROM in the drive holding a DVD of the fixtures.
    static RecorderSetup VideoDvd(char letter)
    {
        // Starts from the plain reader and describes a finished disc; the content itself comes
        // from PutIso.
        RecorderSetup rom = EngineWorld::dvdReader(letter);
        rom.state = "closed";
        rom.content = "video";
        rom.fileSystem = "iso9660+udf102";
        return rom;
    }
    void PutIso(char letter, const std::string& iso)
    {
        // FALSE lets the copy replace a disc file that is already there.
        ASSERT_TRUE(CopyFileA(iso.c_str(), DiscFile(letter).c_str(), FALSE)) << iso;
    }
    std::string DiscFile(char letter) const
    {
        // Drive 'G' has its disc in "disc-G.img" within the world's folder.
        return world.folder() + "\\disc-" + std::string(1, letter) + ".img";
    }
    std::string Content(char letter) const
    {
        return testkit::readFile(DiscFile(letter));
    }
    // The first bytes of a disc's content (a DVD's file may hold its whole
    // capacity).
    std::string ContentStart(char letter, size_t bytes) const
    {
        // The string is cut to what was really read: a disc shorter than `bytes` gives its whole
        // content, and a file that cannot be opened gives an empty string.
        std::string out(bytes, '\0');
        FILE* f = fopen(DiscFile(letter).c_str(), "rb");
        if (!f)
            return std::string();
        out.resize(fread(&out[0], 1, bytes, f));
        fclose(f);
        return out;
    }
    // The engine burns an image file to a recorder's blank disc.
    void Burn(const std::string& image, char letter)
    {
        // World() must have run, as the recorder is fetched by its letter from the device layer.
        // The three interfaces are each released here once the burn is over.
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
    // A data disc of a few files in the recorder; the files stay in "src".
    void DataDisc(char letter)
    {
        // The i / 251 term shifts the pattern slowly, so that neighbouring sectors differ: byte 0
        // is 0, but byte 2048 is 8 (2048 * 7 leaves 0 modulo 256, and 2048 / 251 is 8). With i * 7
        // alone the full sectors would be alike, and a swapped or repeated one would go unnoticed.
        std::string big;
        for (int i = 0; i < 300000; ++i)
            big += (char)(i * 7 + i / 251);
        files.writeFile("src\\Notes.txt", "copied by Replikon\r\n");
        files.writeFile("src\\Data\\big.bin", big);
        auto* image = Create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
        ILayoutFolder* root = nullptr;
        image->GetRoot(&root);
        ASSERT_EQ(S_OK, root->AddDiskFolder(files.file("src\\Data").c_str(), 0, 0, 0, 0, 0, 0));
        ASSERT_EQ(S_OK, root->AddFile(files.file("src\\Notes.txt").c_str(), nullptr, nullptr, nullptr, nullptr));
        image->SetVolumeLabel("SOURCE");
        // The image goes through a file, because the burner takes a path.
        const std::string iso = files.file("source.iso");
        ASSERT_EQ(S_OK, image->Write(0, 0, iso.c_str(), nullptr, nullptr, nullptr));
        root->Release();
        image->Release();
        Burn(iso, letter);
        // The source files are kept beside the copies, so the read-back has something to compare
        // with.
        Keep(files.file("src"), "src");
    }
    // Leaves the written part of a disc for the read-back.
    void KeepDisc(char letter, const char* name)
    {
        const std::string keep = testkit::windowsPathFromEnv("REPLIKON_READBACK_DIR");
        if (keep.empty())
            return;
        testkit::makeDirs(keep);
        // The tests' discs hold a few MB; a DVD's file may be as long as
        // the disc.
        const std::string bytes = ContentStart(letter, 64u << 20);
        FILE* f = fopen((keep + "\\" + name).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    // Leaves a copy (a file, or a folder copied) for the read-back.
    void Keep(const std::string& path, const char* name)
    {
        const std::string keep = testkit::windowsPathFromEnv("REPLIKON_READBACK_DIR");
        if (keep.empty())
            return;
        testkit::makeDirs(keep);
        const std::string to = keep + "\\" + name;
        if (testkit::dirExists(path)) {
            // Files left by an earlier run would otherwise mix with the new copy.
            testkit::removeTree(to);
            ASSERT_TRUE(CopyTree(path, to));
        } else {
            ASSERT_TRUE(CopyFileA(path.c_str(), to.c_str(), FALSE)) << path;
        }
    }
    // Copies a folder with its subfolders and stops at the first failure. The end of the search
    // leaves `ok` as it is, so true means that the search opened and the entries found were
    // copied.
    static bool CopyTree(const std::string& from, const std::string& to)
    {
        testkit::makeDirs(to);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
        bool ok = search != INVALID_HANDLE_VALUE;
        while (ok) {
            const std::string name = found.cFileName;
            if (name != "." && name != "..")
                ok = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                         ? CopyTree(from + "\\" + name, to + "\\" + name)
                         : CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) != 0;
            if (!FindNextFileA(search, &found))
                break;
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        return ok;
    }
    // Runs the disc-to-disc window over the script.
    void DiscToDisc(std::function<void(HWND)> script)
    {
        // The handler has to be in place before DoModal, which returns only when the dialog ends.
        // The script therefore runs inside the open window, and the EndDialog after it is what
        // lets the test go on.
        ui.onDialog(IDD_DISC_TO_DISC, [&](CDialog* dlg) {
            script(dlg->GetSafeHwnd());
            dlg->EndDialog(IDCANCEL);
        });
        CDiscToDiscDlg dlg;
        dlg.DoModal();
    }

    AppFixture fixture;
    testkit::TempDir files;
    EngineWorld world;
    // `ui` runs the scripts of Replikon's own dialogs and answers its prompts; `answers` deals
    // with message boxes, the progress window and the save path.
    UiAnswers ui;
    WindowAnswerer answers;
    std::string dvds;
};

// Passes one disc along three copies: F to G and F to an image file from the main window, then
// that file to H from the image window. Since each result is compared with the content of F, a
// fault in the image file would show on H.
TEST_F(CopyEndToEnd, DataDiscFromTheMainWindowToADiscAndAnImageThenTheImageToADisc)
{
    World({EngineWorld::cdWriter('F'), EngineWorld::cdWriter('G'), EngineWorld::cdWriter('H')});
    DataDisc('F');
    // Taken before the copies, so that it also serves to prove the source unchanged.
    const std::string source = Content('F');
    ASSERT_FALSE(source.empty());
    mainWnd = nullptr;
    std::string before, after;
    ui.onDialog(IDD_REPLIKON_MAIN, [&](CDialog* dlg) {
        mainWnd = dlg->GetSafeHwnd();
        // The lists and the copy button belong to the page inside the main window, so the messages
        // go to the page.
        HWND page = ((CCopyMainDlg*)dlg)->GetPage()->GetSafeHwnd();
        SelectItem(page, IDC_COPY_SOURCE_LIST, 'F');
        SelectItem(page, IDC_COPY_TARGET_LIST, 'G');
        // Lets waiting messages be handled before the picture is taken and the status text is
        // read.
        testkit::PumpMessages();
        testkit::SaveDialogScreenshot(mainWnd, "replikon_copy_before");
        char text[128] = {};
        GetDlgItemTextA(page, IDC_COPY_TARGET_STATUS, text, sizeof text);
        before = text;
        // The picture during the copy is taken while the copy engine's
        // progress window keeps the messages flowing.
        UINT_PTR timer = SetTimer(nullptr, 0, 100, &PictureDuringTheCopy);
        Copy(page);
        // For a copy that ends before the first tick: the callback would otherwise run later and
        // picture the wrong moment.
        KillTimer(nullptr, timer);
        testkit::PumpMessages();
        GetDlgItemTextA(page, IDC_COPY_TARGET_STATUS, text, sizeof text);
        after = text;
        testkit::SaveDialogScreenshot(mainWnd, "replikon_copy_after");

        // The same disc to an image file.
        answers.SavePath(files.file("copy.ixb"));
        // Entry 0 is the image file, and the path set just above answers the question where to
        // save it.
        SelectItem(page, IDC_COPY_TARGET_LIST, 0);
        Copy(page);
        UiAnswers::click(dlg, IDC_REPLIKON_CLOSE);
    });
    CCopyMainDlg main;
    main.DoModal();
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both contents in full on a
    // failure.
    EXPECT_TRUE(source == Content('G'));
    EXPECT_TRUE(source == Content('F')) << "the source is untouched";
    EXPECT_EQ("CD-R ", before);
    EXPECT_EQ("CD-R ", after) << "the status texts are back once the copy is over";
    ASSERT_TRUE(testkit::fileExists(files.file("copy.ixb")));

    // The image file to the third recorder, from the image-to-disc window.
    ui.onDialog(IDD_IMAGE_TO_DISC, [&](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_COPY_IMAGE_PATH, files.file("copy.ixb").c_str());
        SelectItem(dlg->GetSafeHwnd(), IDC_COPY_TARGET_LIST, 'H');
        Copy(dlg->GetSafeHwnd());
        dlg->EndDialog(IDCANCEL);
    });
    CImageToDiscDlg image;
    image.DoModal();
    EXPECT_TRUE(source == Content('H'));
    // One box for each of the three copies, and no other box in between.
    EXPECT_EQ((std::vector<std::string>{"The copy is complete.", "The copy is complete.", "The copy is complete."}),
              answers.Boxes());
    KeepDisc('G', "disc-to-disc.img");
    KeepDisc('H', "image-to-disc.img");
}

TEST_F(CopyEndToEnd, AudioDiscKeepsItsTracks)
{
    World({EngineWorld::cdWriter('F'), EngineWorld::cdWriter('G')});
    discfs::ImageInfo info;
    std::vector<discfs::TrackWriter> writers;
    // An audio sector has 2352 bytes, so the tracks are 30 and 20 sectors long.
    std::string pcm[2] = {std::string(2352 * 30, '\0'), std::string(2352 * 20, '\0')};
    for (int k = 0; k < 2; ++k) {
        for (size_t i = 0; i < pcm[k].size(); ++i)
            pcm[k][i] = (char)(i * (k + 5));
        discfs::ImageTrack t;
        discfs::TrackWriter w;
        const std::string* data = &pcm[k];
        // The callback reads from `pcm` through a pointer, so the arrays have to outlive the
        // writing of the image. Its comma expression does the copy and then returns true.
        discfs::MakeAudioTrack(
            data->size(), [data](uint64_t at, void* out, uint32_t len) { return memcpy(out, data->data() + at, len), true; },
            &t, &w);
        t.number = k + 1;
        // The second track starts at sector 30, where the first one ends.
        t.start = k == 0 ? 0 : 30;
        info.tracks.push_back(t);
        writers.push_back(w);
    }
    const std::string album = files.file("album.ixb");
    ASSERT_EQ(S_OK, discfs::WriteImageFile(Wide(album), discfs::ImageFormat::Ixb, info, writers, nullptr));
    Burn(album, 'F');
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'F');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'G');
        Copy(dlg);
    });
    EXPECT_EQ("audio", world.key('G', "Content"));
    discfs::ImageFileReader copy;
    // The tracks of a burned audio disc are read from an image file beside the usual one,
    // "disc-G.img.ixb".
    ASSERT_EQ(S_OK, copy.open(Wide(DiscFile('G') + ".ixb")));
    // ASSERT, since the loop below reads both tracks by index.
    ASSERT_EQ(2u, copy.info().tracks.size());
    for (int k = 0; k < 2; ++k) {
        std::string bytes(pcm[k].size(), '\0');
        ASSERT_EQ(S_OK, copy.readSectors(k, 0, copy.info().tracks[k].sectors, &bytes[0]));
        EXPECT_TRUE(pcm[k] == bytes) << "track " << k + 1;
    }
}

// The first copy is cancelled at its progress window and has to leave the target blank. The second
// reads and writes in recorder F, so the test plays the user who changes the disc when asked.
TEST_F(CopyEndToEnd, CancelAndOneRecorderForSourceAndTarget)
{
    World({EngineWorld::cdWriter('F'), EngineWorld::cdWriter('G')});
    DataDisc('F');
    const std::string source = Content('F');
    answers.CancelProgress();
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'F');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'G');
        Copy(dlg);
    });
    EXPECT_EQ("The copy was cancelled.", answers.Boxes().back());
    EXPECT_EQ("blank", world.key('G', "State"));

    answers.OnBox([this](const std::string& text) {
        // Other boxes are simply confirmed; the request for a blank disc is the moment to swap.
        if (text.find("Insert a blank disc into drive F:") == std::string::npos)
            return IDOK;
        // The swap takes two steps: the old content is deleted, then the keys describe an empty
        // disc. With the content gone, the comparison at the end can succeed only if the copy
        // wrote it again.
        DeleteFileA(DiscFile('F').c_str());
        for (auto kv : {std::make_pair("State", "blank"), {"Used", "0"}, {"Sessions", "0"}, {"Tracks", "0"},
                        {"FileSystem", "none"}})
            world.setKey('F', kv.first, kv.second);
        return IDOK;
    });
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'F');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'F');
        Copy(dlg);
    });
    EXPECT_TRUE(source == Content('F'));
}

// Opens the window with a loaded but open tray, reads both status lines, closes the tray by its
// button and reads them again. The second reading must already name the disc, although the
// recorder needs half a second (2 s x 0.25) to get ready.
TEST_F(CopyEndToEnd, ATrayClosedFromTheWindowShowsItsDiscOnceItIsReady)
{
    // A loaded disc spins up for 2 s x 0.25 before it can be told.
    RecorderSetup source = EngineWorld::cdWriter('F');
    source.trayOpen = true;
    source.state = "closed";
    source.used = 300;
    source.sessions = source.tracks = 1;
    source.fileSystem = "iso9660";
    // Set ahead of World(), which writes the setup and starts the device layer.
    world.timeScale(0.25);
    World({source, EngineWorld::cdWriter('G')});
    std::string open, closed;
    DiscToDisc([&](HWND dlg) {
        // Pumps first, so that a refresh still waiting in the queue reaches the control before its
        // text is read.
        auto status = [dlg](int id) {
            testkit::PumpMessages();
            char text[128] = {};
            GetDlgItemTextA(dlg, id, text, sizeof text);
            return std::string(text);
        };
        // The recorder is both source and target, as a copy within one
        // recorder has it: both lines follow the tray.
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'F');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'F');
        open = status(IDC_COPY_SOURCE_STATUS) + "|" + status(IDC_COPY_TARGET_STATUS);
        // Only the source's tray button is pressed; the target line has to change with it because
        // both lists name drive F.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_COPY_SOURCE_TRAY, BN_CLICKED),
                     (LPARAM)GetDlgItem(dlg, IDC_COPY_SOURCE_TRAY));
        closed = status(IDC_COPY_SOURCE_STATUS) + "|" + status(IDC_COPY_TARGET_STATUS);
    });
    EXPECT_EQ("closed", world.key('F', "Tray"));
    EXPECT_EQ("There is no readable disc in the recorder.|There is no readable disc in the recorder.", open);
    EXPECT_EQ("CD-R |CD-R ", closed) << "the status waits for the disc it shows";
}

// Four copies against different size limits: one that fits, one shrunk, one with its video
// re-quantised and one refused. Recorder E is used three times and is made blank again in between.
TEST_F(CopyEndToEnd, VideoDvdCopiedWholeShrunkOrRefused)
{
    if (dvds.empty())
        GTEST_SKIP() << "DVD_FIXTURES is not set";
    World({VideoDvd('G'), VideoDvd('I'), EngineWorld::dvdWriter('E'), EngineWorld::dvdWriter('H')});
    fixture.app.m_shrink.fMinRatio = 50.0f;  // video shrunk to half its bytes at the most
    PutIso('G', dvds + "\\two.iso");
    PutIso('I', dvds + "\\one.iso");

    // It fits: copied as it is.
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'G');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'E');
        Copy(dlg);
    });
    const std::string iso = testkit::readFile(dvds + "\\two.iso");
    // Just the length of the image is compared, as the disc's file may be longer.
    EXPECT_TRUE(iso == ContentStart('E', iso.size())) << "the disc holds the DVD as it was";
    // A DVD within the limit must not raise the question whether to shrink.
    EXPECT_TRUE(ui.prompts().empty());
    KeepDisc('E', "whole.iso");

    // At 1 MB only the main title fits: shrunk, then written.
    thePreferenceConfig.m_nShrinkSize = 1;
    // The answer is queued before the window opens, since the question comes up inside the copy.
    ui.answerNext(IDYES);
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'G');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'H');
        Copy(dlg);
    });
    // ASSERT, because the next line indexes the first prompt.
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ((UINT)61632, ui.prompts()[0].promptId);
    EXPECT_EQ("closed", world.key('H', "State"));
    EXPECT_FALSE(testkit::dirExists(files.file("Work\\DVD"))) << "the shrunk folder is deleted after the write";

    KeepDisc('H', "shrunk.iso");

    // A DVD of one title set (3 MB) at 2 MB: its video re-quantised, then
    // written.
    world.setKey('E', "State", "blank");
    // The state key and the content file are separate, so both are reset to give a fresh disc.
    DeleteFileA(DiscFile('E').c_str());
    thePreferenceConfig.m_nShrinkSize = 2;
    ui.answerNext(IDYES);
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'I');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'E');
        Copy(dlg);
    });
    // The boxes shown are collected to explain a failure, as the engine's refusals appear there.
    std::string said;
    for (const std::string& box : answers.Boxes())
        said += box + "\n";
    EXPECT_EQ("closed", world.key('E', "State")) << said;
    EXPECT_FALSE(testkit::dirExists(files.file("Work\\DVD")));
    KeepDisc('E', "requantised.iso");

    // At 1 MB not even half its video's bytes would do: refused, nothing
    // written.
    world.setKey('E', "State", "blank");
    DeleteFileA(DiscFile('E').c_str());
    thePreferenceConfig.m_nShrinkSize = 1;
    ui.answerNext(IDYES);
    DiscToDisc([&](HWND dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'I');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'E');
        Copy(dlg);
    });
    const std::vector<std::string> boxes = answers.Boxes();
    ASSERT_FALSE(boxes.empty());
    // Half of about 3 MB is 1.5 MB, still above the limit of 1 MB. The last box has to name the
    // limit and what would be needed.
    EXPECT_NE(std::string::npos, boxes.back().find("cannot be made to fit 1.0 MB")) << boxes.back();
    EXPECT_NE(std::string::npos, boxes.back().find("would still need")) << boxes.back();
    // The refusal must come before the burn, or the disc would no longer be blank.
    EXPECT_EQ("blank", world.key('E', "State"));
}

}  // namespace
