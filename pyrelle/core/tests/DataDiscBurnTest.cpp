// The data-disc road end to end: layouts written by the data-disc workers to
// virtual recorders and image files, with their prompts, copies and faults.
#include "DataDiscWorld.h"

#include "DataDiscWorkers.h"
#include "DeviceList.h"
#include "DiscReadyChecks.h"
#include "data_ids.h"
#include "progress_ids.h"

#include <engine/EngineInterfaces.h>

using namespace datadisc;

namespace {

// The cases use one value both as the code of an injected fault and as the expected job result, so
// a worker that replaced the engine's code with one of its own would fail.
const HRESULT kWriteFault = (HRESULT)0x8004146E;


// SwapDisc and PutTray are public because the message-box hook in CopiesAskForTheNextDisc calls
// them through a DataDiscBurnTest pointer, which protected access would not allow from a derived
// test. Burn stays protected, since the test bodies call it on themselves.
class DataDiscBurnTest : public DataDiscWorld {
public:
    // The user takes the written disc out and puts a blank one in; the
    // tray as it was found.
    std::string SwapDisc() {
        // Read before the keys are overwritten, because "Tray" is set to closed below and the
        // caller needs the earlier value.
        const std::string tray = Key('E', "Tray");
        // The keys of a blank disc have to agree with one another. The content file goes too, or
        // the blocks of the last copy would still lie behind a disc that claims to be empty.
        for (const char* key : {"Used", "Sessions", "Tracks"}) CurrentWorld().setKey('E', key, "0");
        CurrentWorld().setKey('E', "State", "blank");
        CurrentWorld().setKey('E', "FileSystem", "none");
        CurrentWorld().setKey('E', "Tray", "closed");
        ::DeleteFileA(ContentPath('E').c_str());
        return tray;
    }
    void PutTray(const std::string& tray) { CurrentWorld().setKey('E', "Tray", tray.c_str()); }

protected:
    // Writes the tree as one session to the recorder's disc.
    HRESULT Burn(char drive, const std::string& tree, DWORD fileSystem, BOOL imageFirst = FALSE, int copies = 1) {
        // The request keeps raw pointers into the session, so both live in this frame until RunJob
        // has returned.
        CDiscLayoutSession session;
        BURN_REQUEST request;
        MakeLayout(session, request, drive, tree, fileSystem, "PYRELLE");
        // MakeLayout zeroes the whole request and sets one copy, so these two fields have to be
        // set after it.
        request.bImageFirst = imageFirst;
        request.nCopies = copies;
        // The flag and the worker are switched together: image first goes to
        // gfnBurnDataThreadProc, otherwise the direct worker gets the request.
        return RunJob(imageFirst ? &gfnBurnDataThreadProc : &gfnBurnDataDirectThreadProc, &request);
    }
};

// Covers both burn workers and two kinds of recorder. For each row the recorded state, the session
// count, the job-done report and the number of prompts must agree with the table.
TEST_F(DataDiscBurnTest, LayoutBurnedToBlankDiscsReadsBack) {
    struct Case {
        const char* name;
        char drive;
        DWORD fileSystem;
        BOOL imageFirst;
        const char* tool;
        const char* written;  // the file system the world records
    } const cases[] = {
        {"dvdr-iso", 'E', ENGINE_FS_ISO9660, FALSE, "xorriso", "iso9660"},
        {"cdr-bridge", 'F', ENGINE_FS_BRIDGE, TRUE, "xorriso", "iso9660+udf102"},
        {"dvdr-udf200", 'E', ENGINE_FS_UDF200, FALSE, "7z", "udf200"},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the session count at 1. Rows one and three both write to
        // E, and without this the third would meet the disc the first has left appendable.
        ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E'), testkit::EngineWorld::cdWriter('F')}));
        const std::string tree = MakeTree(c.name, 1);
        // Prompts of earlier rows may still be in the list, so the check below looks at how much
        // it has grown.
        const size_t shown = ui.prompts().size();
        // The same test decides the scripted answer and the expected prompt, so the two cannot
        // disagree. No still leads to a written disc: the UDF row expects S_OK and one session
        // like the others.
        const bool udf = (c.fileSystem & 0xF0000) != 0;
        if (udf) ui.answerNext(IDNO);  // a UDF layout on a write-once disc: replace the disc's data?
        EXPECT_EQ(S_OK, Burn(c.drive, tree, c.fileSystem, c.imageFirst)) << c.name;
        EXPECT_EQ("appendable", Key(c.drive, "State")) << c.name;
        EXPECT_EQ("1", Key(c.drive, "Sessions")) << c.name;
        EXPECT_EQ(c.written, Key(c.drive, "FileSystem")) << c.name;
        // Stops the test here if the worker reported nothing, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(jobDone.empty());
        EXPECT_TRUE(jobDone.back()) << c.name;
        const auto prompts = ui.prompts();
        ASSERT_EQ(shown + (udf ? 1 : 0), prompts.size()) << c.name;
        if (udf) {
            EXPECT_EQ((UINT)IDS_UDF_ON_WRITE_ONCE, prompts.back().promptId);
        }
        Expect(c.name, ContentPath(c.drive), c.tool, {tree});
    }
}

// The first session is written directly and the second through an image, so the second worker has
// to continue a disc that the other one left behind.
TEST_F(DataDiscBurnTest, SecondSessionKeepsTheFirstReadable) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string first = MakeTree("first", 1);
    const std::string second = MakeTree("second", 2);
    ASSERT_EQ(S_OK, Burn('E', first, ENGINE_FS_ISO9660));
    // Taken between the two burns: this is the used size with one session on the disc, and Expect
    // passes it on as the place where the second session starts.
    const unsigned start = (unsigned)std::stoul(Key('E', "Used"));
    ASSERT_EQ(S_OK, Burn('E', second, ENGINE_FS_ISO9660, TRUE));
    EXPECT_EQ("2", Key('E', "Sessions"));
    EXPECT_EQ("appendable", Key('E', "State"));
    // Continuing an appendable ISO 9660 disc with the same file system must not ask the user
    // anything.
    EXPECT_TRUE(ui.prompts().empty());
    Expect("dvdr-two-sessions", ContentPath('E'), "xorriso", {first, second}, start);
}

// Each row writes a seed 1 tree, then a second session built by hand from the table. What the disc
// must show is put together as a separate folder, because it can differ from what was handed to
// the burn.
TEST_F(DataDiscBurnTest, NamesAlreadyOnTheDiscAreMergedReplacedOrTold) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // the new session's files
        // Paths relative to the session's root. In the clash row two files go in and one is
        // listed, since "Docs 1" must not reach the disc.
        std::vector<std::string> written;  // of those, what the disc must show afterwards
        bool clash;                         // a file named like a folder of the disc
    } const cases[] = {
        // A folder of the disc's name takes the new files beside its own; a
        // file of the disc's name is replaced by the new one.
        {"merged", {{"Docs 1\\Added.txt", "added\n"}, {"Docs 1\\Deeper Folder\\more.txt", "more\n"},
                    {"Top File 1.txt", "the new top file\n"}},
         {"Docs 1\\Added.txt", "Docs 1\\Deeper Folder\\more.txt", "Top File 1.txt"}, false},
        // A file named like the disc's folder is told and left out; the
        // rest is written.
        {"clash", {{"Docs 1", "a file\n"}, {"Extra.txt", "extra\n"}}, {"Extra.txt"}, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
        // The seed has to stay 1: MakeTree puts it into the names, and the table relies on "Docs
        // 1" and "Top File 1.txt" being on the disc.
        const std::string first = MakeTree(std::string("first ") + c.name, 1);
        ASSERT_EQ(S_OK, Burn('E', first, ENGINE_FS_ISO9660));
        const unsigned start = (unsigned)std::stoul(Key('E', "Used"));
        const std::string second = dir.makeDir(std::string("second ") + c.name);
        const std::string expected = dir.makeDir(std::string("expected ") + c.name);
        for (const auto& f : c.files) {
            const std::string path = second + "\\" + f.first;
            testkit::makeDirs(path.substr(0, path.rfind('\\')));
            // writeFile takes a path below the temporary folder, so that folder and one backslash
            // are cut off. What is left for the first file is "second merged\Docs 1\Added.txt".
            dir.writeFile(path.substr(dir.path().size() + 1), f.second);
        }
        // The expected files are copied from the second tree, so their contents match what was
        // burned. A clashing file is simply absent here.
        for (const std::string& w : c.written) {
            const std::string path = expected + "\\" + w;
            testkit::makeDirs(path.substr(0, path.rfind('\\')));
            ::CopyFileA((second + "\\" + w).c_str(), path.c_str(), FALSE);
        }
        const size_t shown = ui.prompts().size();
        EXPECT_EQ(S_OK, Burn('E', second, ENGINE_FS_ISO9660, TRUE)) << c.name;
        EXPECT_EQ("2", Key('E', "Sessions")) << c.name;
        const auto prompts = ui.prompts();
        // The merged row must pass in silence, while the clash row adds exactly one message, and
        // that message has to name the folder concerned.
        ASSERT_EQ(shown + (c.clash ? 1 : 0), prompts.size()) << c.name;
        if (c.clash) {
            EXPECT_NE(std::string::npos, prompts.back().text.find("Docs 1")) << c.name;
        }
        Expect((std::string("dvdr-second-session-") + c.name).c_str(), ContentPath('E'), "xorriso", {first, expected},
               start);
    }
}

// A layout that fails while it is being copied must leave a blank disc blank, show a message and
// report the job as not done.
TEST_F(DataDiscBurnTest, ALayoutThatCannotBeCopiedOntoTheDiscIsTold) {
    // The disc's session holds a folder the new layout cannot take a name
    // into (the engine refuses the copy): the burn stops with a message,
    // not with a progress box that flashes and writes nothing.
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string tree = MakeTree("refused", 3);
    CDiscLayoutSession session;
    BURN_REQUEST request;
    MakeLayout(session, request, 'E', tree, ENGINE_FS_ISO9660, "REFUSED");
    // A source file that is gone by the time the layout is copied.
    ILayoutFolder* root = nullptr;
    // MakeLayout has already released its own root pointer, so the root is fetched again to add
    // one more file, and released again below.
    ASSERT_EQ(S_OK, session.GetRootFolder(&root));
    const std::string gone = dir.writeFile("gone.txt", "soon gone\n");
    ASSERT_EQ(S_OK, root->AddFile(gone.c_str(), nullptr, nullptr, nullptr, nullptr));
    root->Release();
    // Deleted after AddFile has accepted it, so the failure falls into the job. Deleting it
    // earlier would test AddFile instead.
    ASSERT_TRUE(::DeleteFileA(gone.c_str()));
    const size_t shown = ui.prompts().size();
    const HRESULT result = RunJob(&gfnBurnDataDirectThreadProc, &request);
    // Either kind of ending is accepted, but a job that sent no result is not: kNoResult is
    // 0x7FFFFFFF, which is neither a failure code nor S_FALSE.
    EXPECT_TRUE(FAILED(result) || result == S_FALSE);
    ASSERT_LT(shown, ui.prompts().size()) << "the failure is shown";
    EXPECT_EQ("blank", Key('E', "State"));
    ASSERT_FALSE(jobDone.empty());
    EXPECT_FALSE(jobDone.back());
}

// Writes one tree in two image formats. The .iso is handed to the read-back as a file, while the
// .ixb is first burned to the disc in F and that disc is handed over.
TEST_F(DataDiscBurnTest, ImageFilesAreWrittenAndBurn) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::cdWriter('F')}));
    const std::string tree = MakeTree("image", 3);
    for (const char* extension : {".iso", ".ixb"}) {
        CDiscLayoutSession session;
        BURN_REQUEST request;
        // Drive 0 stands for no recorder, since the job writes a file.
        MakeLayout(session, request, 0, tree, ENGINE_FS_ISO9660, "IMAGE");
        const std::string path = dir.file(std::string("layout") + extension);
        // Set after MakeLayout, which clears the request. lstrcpynA counts the terminator in the
        // given size, so a longer path would be cut rather than overrun the field.
        lstrcpynA(request.szImagePath, path.c_str(), sizeof request.szImagePath);
        EXPECT_EQ(S_OK, RunJob(&gfnWriteDiscImageThreadProc, &request)) << extension;
        EXPECT_TRUE(jobDone.back());
        if (std::string(extension) == ".iso") {
            Expect("image-iso", path, "xorriso", {tree});
            continue;
        }
        // The image burns to a blank disc as it stands.
        IEngineImageBurner* burner = nullptr;
        // The burner is used directly instead of through a worker, so this part checks the written
        // file by itself.
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineImageBurner,
                                         (void**)&burner));
        IUnknown* device = nullptr;
        ASSERT_EQ(S_OK, theDeviceList.GetDeviceInterface('F', &device));
        IUnknown* control = nullptr;
        // Burn is given the recorder's control interface, so it is queried from the device first.
        // That is a reference of its own, which is why three pointers are released below.
        ASSERT_EQ(S_OK, device->QueryInterface(IID_IEngineDeviceControl, (void**)&control));
        EXPECT_EQ(S_OK, burner->Burn(path.c_str(), control, nullptr, 0, 0));
        control->Release();
        device->Release();
        burner->Release();
        Expect("image-ixb-burned", ContentPath('F'), "xorriso", {tree});
    }
}

// Three jobs share one request and one path: one fails while writing, one is cancelled, and one
// has no layout. The world has no recorders, as none is needed to write an image.
TEST_F(DataDiscBurnTest, FailedOrCancelledImageWriteLeavesNoImage) {
    ASSERT_EQ(S_OK, World({}));
    const std::string tree = MakeTree("failing image", 9);
    CDiscLayoutSession session;
    BURN_REQUEST request;
    MakeLayout(session, request, 0, tree, ENGINE_FS_ISO9660, "IMAGE");
    const std::string path = dir.file("failing.iso");
    lstrcpynA(request.szImagePath, path.c_str(), sizeof request.szImagePath);
    // The fault names drive 0, in line with the request, because this write belongs to no
    // recorder.
    CurrentWorld().addFault({"WriteImage", 0, (unsigned long)kWriteFault, 50, 1});
    EXPECT_EQ(kWriteFault, RunJob(&gfnWriteDiscImageThreadProc, &request));
    EXPECT_FALSE(jobDone.back());
    EXPECT_FALSE(testkit::fileExists(path));
    WIN32_FIND_DATAA found;
    // The wildcard also finds names with something appended, such as a temporary part beside the
    // target. Finding nothing yields INVALID_HANDLE_VALUE, which is the wanted outcome, so the
    // name in the message is read only when a file was found.
    HANDLE left = ::FindFirstFileA(dir.file("failing.iso*").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, left) << "a part of the image was left: " << found.cFileName;
    if (left != INVALID_HANDLE_VALUE) ::FindClose(left);

    // Cancelled: no image either.
    window().cancelAt = -1;
    EXPECT_EQ(E_ABORT, RunJob(&gfnWriteDiscImageThreadProc, &request, TRUE));
    // Switched off again because the last job of this test uses the same window.
    window().cancelAt = 0;
    EXPECT_FALSE(testkit::fileExists(path));

    // Without a layout nothing is written and the job is not done.
    request.pLayoutImage = nullptr;
    // kNoResult means that no result message came at all, which differs from a job that sent a
    // failure code.
    EXPECT_EQ(kNoResult, RunJob(&gfnWriteDiscImageThreadProc, &request));
    EXPECT_FALSE(jobDone.back());
}

// Follows a project opened from a disc that already holds a session: check the disc, load its
// contents into a layout bound to the recorder, add files, and burn that layout as session two.
TEST_F(DataDiscBurnTest, ExistingDiscProjectWritesItsNextSession) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string first = MakeTree("on disc", 10);
    const std::string added = MakeTree("added", 11);
    ASSERT_EQ(S_OK, Burn('E', first, ENGINE_FS_ISO9660));
    const unsigned start = (unsigned)std::stoul(Key('E', "Used"));

    // The disc can be continued, as the check before such a project finds.
    EXPECT_TRUE(gfnCheckTargetDisc('E', TRUE, 1, nullptr));
    // The project lives in the recorder-bound image, which shows the disc's
    // files; the new ones join them and are written in place.
    CDiscLayoutSession session;
    // MakeLayout passes TRUE as the first flag and gets a detached layout; here it is FALSE, and
    // the next assertion makes sure the session is bound to the drive.
    ASSERT_EQ(S_OK, session.Create('E', FALSE, TRUE, TRUE, TRUE));
    ASSERT_FALSE(session.IsDetached());
    ILayoutFolder* root = nullptr;
    ASSERT_EQ(S_OK, session.GetRootFolder(&root));
    int count = 0;
    root->GetCount(&count);
    // Items directly below the root are counted: "Docs 10", "Top File 10.txt" and "empty10.dat".
    // "Deeper Folder" lies inside "Docs 10" and does not count.
    EXPECT_EQ(3, count) << "the first session's items";
    AddTree(root, added);
    root->Release();
    // Filled by hand because MakeLayout would make a detached layout. pLayoutImage stays null and
    // pDeviceImage is set in its place, so the worker has to write the recorder's own image.
    BURN_REQUEST request = {};
    request.cbSize = sizeof request;
    request.nDrive = 'E';
    request.nSpeed = -1;
    request.dwFileSystem = ENGINE_FS_ISO9660;
    request.nCopies = 1;
    request.pDeviceImage = session.GetDeviceImage();
    request.pSession = &session;
    request.dwDiscMask = 0xFFFFFFFF;
    EXPECT_EQ(S_OK, RunJob(&gfnBurnDataDirectThreadProc, &request));
    EXPECT_EQ("2", Key('E', "Sessions"));
    EXPECT_TRUE(ui.prompts().empty());
    Expect("dvdr-existing-disc", ContentPath('E'), "xorriso", {first, added}, start);
}

// The same disc serves both burns. This works because Cancel must leave it blank, so the second
// burn starts from the same state as the first.
TEST_F(DataDiscBurnTest, DoubleLayerDiscIsClosedOnlyWithConsent) {
    testkit::RecorderSetup r = testkit::EngineWorld::dvdWriter('E');
    r.medium = "DVD-R DL";
    ASSERT_EQ(S_OK, World({r}));
    const std::string tree = MakeTree("double layer", 12);
    // The recorder can jump layers: the user may keep the disc open (No),
    // close it (Yes) or stop (Cancel).
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(S_FALSE, Burn('E', tree, ENGINE_FS_ISO9660));
    EXPECT_EQ("blank", Key('E', "State"));
    ui.answerNext(IDYES);
    EXPECT_EQ(S_OK, Burn('E', tree, ENGINE_FS_ISO9660));
    // The single-layer burns in the tests above end as "appendable"; "closed" shows that the Yes
    // was carried out.
    EXPECT_EQ("closed", Key('E', "State"));
    // One question for each burn, so the second burn must ask again rather than remember the
    // Cancel.
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_EQ((UINT)IDS_DL_CLOSE_OR_OPEN, ui.prompts()[0].promptId);
    EXPECT_EQ((UINT)IDS_DL_CLOSE_OR_OPEN, ui.prompts()[1].promptId);
}

// Three copies are asked for and two get written. Copy one goes to the first disc, prompt one is
// answered OK, copy two follows, and prompt two is cancelled, which ends the job with E_ABORT
// before the third.
TEST_F(DataDiscBurnTest, CopiesAskForTheNextDisc) {
    for (BOOL eject : {TRUE, FALSE}) {
        ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
        const std::string tree = MakeTree(eject ? "copies ejected" : "copies", 4);
        // The worker's IsAutoEject hook reads this member, so it has to be set before the burn.
        autoEject = eject;
        // At each next-disc prompt the user puts in a blank disc (the tray
        // open only with "AutoEject", and left so: OK closes it, as a
        // drive's load does); goes on once and stops the second time.
        struct Script {
            DataDiscBurnTest* test;
            std::vector<std::string> trays;
            std::vector<bool> trayNamed;
            int asked;
        } script{this, {}, {}, 0};
        // A lambda used as a plain function pointer cannot capture, so it reaches its data through
        // this static. It is set again on each pass because script is a new local each time.
        static Script* s_script;
        s_script = &script;
        AfxSetMessageBoxHook(
            [](void*, HWND, LPCTSTR text, LPCTSTR, UINT, UINT id) -> int {
                CString next, tray;
                next.LoadString(IDS_NEXT_DISC);
                tray.LoadString(IDS_TRAY_OPEN);
                const std::string shown = text ? text : "";
                // The prompt is recognised by its id, or by its opening words when it comes as
                // composed text with more after them. Other messages get OK and are not counted.
                if (id != IDS_NEXT_DISC && shown.compare(0, next.GetLength(), (LPCTSTR)next) != 0) return IDOK;
                const std::string found = s_script->test->SwapDisc();
                // SwapDisc leaves the tray closed. Putting back what it found lets the worker, and
                // the tray check after the burn, see the tray as it was.
                s_script->test->PutTray(found);
                s_script->trays.push_back(found);
                s_script->trayNamed.push_back(shown.find((LPCTSTR)tray) != std::string::npos);
                // The counter is raised before the comparison: the first prompt gives 1 and OK,
                // the second gives 2 and Cancel.
                return ++s_script->asked == 1 ? IDOK : IDCANCEL;
            },
            nullptr);
        EXPECT_EQ(E_ABORT, Burn('E', tree, ENGINE_FS_ISO9660, FALSE, 3));
        // Removed before script goes out of scope, or a later message box would reach it through a
        // dangling pointer.
        AfxSetMessageBoxHook(nullptr, nullptr);
        EXPECT_EQ(2, script.asked);
        const std::string tray = eject ? "open" : "closed";
        EXPECT_EQ((std::vector<std::string>{tray, tray}), script.trays);
        EXPECT_EQ((std::vector<bool>{eject != FALSE, eject != FALSE}), script.trayNamed) << "the prompt says what it sees";
        EXPECT_EQ(eject ? "open" : "closed", Key('E', "Tray")) << "Cancel leaves the tray as it is";
        EXPECT_FALSE(jobDone.back());
        // Two copies were written before the user stopped.
        const std::string log = CurrentWorld().logText();
        int writes = 0;
        // Finds each write to E in the log and looks at the result after the next " = ". The 13
        // characters compared are " = " and the ten of "0x00000000", so a failed write adds
        // nothing.
        for (size_t at = log.find(" E Write("); at != std::string::npos; at = log.find(" E Write(", at + 1))
            writes += log.compare(log.find(" = ", at), 13, " = 0x00000000") == 0;
        EXPECT_EQ(2, writes);
    }
}

// Each row burns a first session, spoils one thing, and tries a second. Whatever the cause, the
// job must report failure and the first session's size, count and bytes must be unchanged.
TEST_F(DataDiscBurnTest, FailuresLeaveTheDiscAsItWas) {
    struct Case {
        const char* name;
        // A row sets either a key or a fault. Fault rows leave the key null, and key rows leave
        // the fault's operation empty, which is how the loop tells them apart.
        const char* key;  // changed after the first session
        const char* value;
        testkit::FaultSetup fault;
        HRESULT result;
        UINT prompt;  // the message the user saw (0: none by id)
    } const cases[] = {
        {"busy", "Busy", "1", {}, S_FALSE, IDS_RECORDER_BUSY},
        {"no disc", "Medium", "none", {}, S_FALSE, IDS_INSERT_DISC},
        {"removed", "Present", "0", {}, S_FALSE, kAnyMessage},
        {"full", "Capacity", "700", {}, S_FALSE, IDS_LAYOUT_TOO_LARGE},
        {"error at 0", nullptr, nullptr, {"Write", 'E', (unsigned long)kWriteFault, 0, 1}, kWriteFault, 0},
        {"error at 50", nullptr, nullptr, {"Write", 'E', (unsigned long)kWriteFault, 50, 1}, kWriteFault, 0},
        {"error at 99", nullptr, nullptr, {"Write", 'E', (unsigned long)kWriteFault, 99, 1}, kWriteFault, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
        const std::string first = MakeTree(std::string("keep ") + c.name, 5);
        ASSERT_EQ(S_OK, Burn('E', first, ENGINE_FS_ISO9660)) << c.name;
        // Contents and used size are noted before the recorder is spoiled, as they are the
        // reference for the checks at the end.
        const std::string before = ContentBytes('E');
        const std::string used = Key('E', "Used");
        const std::string original = c.key ? Key('E', c.key) : std::string();
        if (c.key) CurrentWorld().setKey('E', c.key, c.value);
        if (!c.fault.operation.empty()) CurrentWorld().addFault(c.fault);
        // Prompts during the failing burn are cancelled. OK is restored straight afterwards,
        // because the next row's first burn relies on the default from SetUp.
        ui.setDefaultAnswer(IDCANCEL);
        const size_t shown = ui.prompts().size();
        EXPECT_EQ(c.result, Burn('E', MakeTree(std::string("more ") + c.name, 6), ENGINE_FS_ISO9660)) << c.name;
        ui.setDefaultAnswer(IDOK);
        EXPECT_FALSE(jobDone.back()) << c.name;
        // The old value comes back before the disc is examined, so the checks below compare like
        // with like. A "Medium" of "none" would otherwise still be in force.
        if (c.key) CurrentWorld().setKey('E', c.key, original);
        EXPECT_EQ("1", Key('E', "Sessions")) << c.name;
        EXPECT_EQ(used, Key('E', "Used")) << c.name;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole disc images.
        EXPECT_TRUE(before == ContentBytes('E')) << c.name << ": the first session's blocks changed";
        if (c.prompt) {
            ASSERT_GT(ui.prompts().size(), shown) << c.name;
            if (c.prompt != kAnyMessage) {
                // The entry at index shown is the first message since the failing burn began. The
                // assertion above guarantees that it exists.
                EXPECT_EQ(c.prompt, ui.prompts()[shown].promptId) << c.name;
            }
        }
    }
}

TEST_F(DataDiscBurnTest, SourceChangedAfterItWasAddedIsWrittenAsItIsNow) {
    ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
    const std::string tree = MakeTree("changing", 7);
    CDiscLayoutSession session;
    BURN_REQUEST request;
    MakeLayout(session, request, 'E', tree, ENGINE_FS_ISO9660, "CHANGED");
    // With seed 7 this file had 77000 bytes and now has 16, so a worker that trusted the size
    // noted when it was added would write a wrong file. Expect copies the tree after this change
    // and so compares with the new text.
    dir.writeFile("changing\\Docs 7\\Deeper Folder\\random.bin", "now much shorter");
    EXPECT_EQ(S_OK, RunJob(&gfnBurnDataDirectThreadProc, &request));
    Expect("dvdr-changed-source", ContentPath('E'), "xorriso", {tree});
}

TEST_F(DataDiscBurnTest, RewritableDiscIsErasedOnlyAfterTheUserAgrees) {
    // A closed DVD+RW holding an ISO 9660 session, written with UDF 2.0.
    testkit::RecorderSetup r = Writer("DVD+RW", "closed", "iso9660");
    ASSERT_EQ(S_OK, World({r}));
    const std::string tree = MakeTree("rewrite", 8);

    // Applies to the first burn alone; the second gets the default OK from SetUp.
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(S_FALSE, Burn('E', tree, ENGINE_FS_UDF200));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ((UINT)IDS_ERASE_FIRST, ui.prompts()[0].promptId);
    EXPECT_EQ("closed", Key('E', "State"));

    // OK: the copy checks the disc again without asking, erases it and writes.
    EXPECT_EQ(S_OK, Burn('E', tree, ENGINE_FS_UDF200));
    // One more than after the cancelled burn, so the second check of the disc really added no
    // question.
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_EQ((UINT)IDS_ERASE_FIRST, ui.prompts()[1].promptId);
    EXPECT_EQ("udf200", Key('E', "FileSystem"));
    EXPECT_EQ("1", Key('E', "Sessions"));
    EXPECT_NE(std::string::npos, CurrentWorld().logText().find("EraseDisc"));
    Expect("dvdplusrw-erased-udf200", ContentPath('E'), "7z", {tree});
}

// The same starting disc as in the test before, but an ISO 9660 layout. The user is asked in the
// same way, yet the log must show a quick erase, and a single session proves that the old one was
// not continued.
TEST_F(DataDiscBurnTest, OverwritableDiscIsBlankedForAnIsoLayout) {
    ASSERT_EQ(S_OK, World({Writer("DVD+RW", "closed", "iso9660")}));
    const std::string tree = MakeTree("blanked", 13);
    EXPECT_EQ(S_OK, Burn('E', tree, ENGINE_FS_ISO9660));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ((UINT)IDS_ERASE_FIRST, ui.prompts()[0].promptId);
    EXPECT_NE(std::string::npos, CurrentWorld().logText().find("Erase(quick)"));
    EXPECT_EQ("1", Key('E', "Sessions"));
    Expect("dvdplusrw-blanked-iso", ContentPath('E'), "xorriso", {tree});
}

// MakeLayout requests underrun protection in both rows. The second row's recorder lacks it, so the
// worker must leave it off in spite of the request.
TEST_F(DataDiscBurnTest, SpeedAndUnderrunProtectionFollowTheRecorder) {
    struct Case {
        unsigned long caps;
        int speed;
        const char* expected;  // in the call log
        bool burnProof;
    } const cases[] = {
        {0xFF046018, -1, "SelectMaxSpeed", true},
        {0xFF046008, 5540, "SelectSpeed(5540)", false},  // no buffer-underrun protection
    };
    for (const Case& c : cases) {
        testkit::RecorderSetup r = testkit::EngineWorld::dvdWriter('E');
        r.caps = c.caps;
        ASSERT_EQ(S_OK, World({r}));
        CDiscLayoutSession session;
        BURN_REQUEST request;
        MakeLayout(session, request, 'E', MakeTree("speed " + std::to_string(c.speed), 14), ENGINE_FS_ISO9660, "S");
        request.nSpeed = c.speed;
        EXPECT_EQ(S_OK, RunJob(&gfnBurnDataDirectThreadProc, &request));
        const std::string log = CurrentWorld().logText();
        EXPECT_NE(std::string::npos, log.find(c.expected)) << c.expected;
        // Checks both directions: the call has to be in the log for the first row and absent for
        // the second.
        EXPECT_EQ(c.burnProof, log.find("SetBurnProof(on)") != std::string::npos) << c.expected;
    }
}

}  // namespace
