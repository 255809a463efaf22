// The burn manager over the engine's virtual recorders: recorders and their
// tests, options, the jobs and what they post, read back from the discs.

#include <gtest/gtest.h>

#include <burnmanager/BurnManager.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testkit/AudioFiles.h"
#include "testkit/EngineWorld.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

using testkit::EngineWorld;
using testkit::FaultSetup;
using testkit::RecorderSetup;

namespace {

// A window that collects the progress messages a job posts.
class PostedCodes {
public:
    PostedCodes() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "BurnManagerTestSink";
        // A second sink in the same process fails to register the class again, which does no harm:
        // the window is created from the class already registered.
        RegisterClassA(&wc);
        m_window = CreateWindowA("BurnManagerTestSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    }
    ~PostedCodes() { DestroyWindow(m_window); }
    HWND window() const { return m_window; }
    // Pumps until code 5 with 0 arrives (or the time runs out).
    bool waitForEnd(DWORD milliseconds = 60000, const std::function<void(UINT, long)>& each = nullptr) {
        // The unsigned difference stays right when the tick count wraps round to zero.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds) {
            MSG msg;
            // Takes only progress messages of this window, and only from the calling thread's
            // queue, so it must run on the thread that created the sink.
            while (PeekMessageA(&msg, m_window, BURN_WM_PROGRESS, BURN_WM_PROGRESS, PM_REMOVE)) {
                // Recorded before the caller's function runs, and added to what earlier waits
                // collected. A sink that serves two jobs holds the codes of both.
                codes.push_back({(UINT)msg.wParam, (long)msg.lParam});
                if (each) each((UINT)msg.wParam, (long)msg.lParam);
                // Returns at once on the closing code; messages queued behind it stay in the
                // queue.
                if (msg.wParam == BURN_CODE_THREAD && msg.lParam == 0) return true;
            }
            Sleep(10);
        }
        return false;
    }
    // Gives the first result collected, or 0 when none has arrived, so a test should have seen
    // waitForEnd succeed before it reads this.
    long result() const {
        for (const auto& code : codes)
            if (code.first == BURN_CODE_RESULT) return code.second;
        return 0;
    }
    // The codes other than percent and status, in order.
    std::vector<std::pair<UINT, long>> frame() const {
        std::vector<std::pair<UINT, long>> out;
        for (const auto& code : codes)
            if (code.first != BURN_CODE_PERCENT && code.first != BURN_CODE_STATUS) out.push_back(code);
        return out;
    }
    std::vector<std::pair<UINT, long>> codes;

private:
    HWND m_window;
};

std::string readBytes(const std::string& path, size_t offset, size_t length) {
    std::string bytes = testkit::readFile(path);
    // A file that is missing data yields a shorter or empty string, so the comparison in the test
    // fails with a message where substr would throw for an offset past the end.
    if (offset >= bytes.size()) return std::string();
    return bytes.substr(offset, length);
}

// Changes a copy, so the caller's setup can be used again. With the default state the disc is
// blank and gets no file system or content.
RecorderSetup withMedium(RecorderSetup recorder, const std::string& medium, const std::string& state = "blank") {
    recorder.medium = medium;
    recorder.state = state;
    if (state != "blank") {
        recorder.fileSystem = medium.rfind("CD", 0) == 0 || state == "closed" ? "iso9660" : "iso9660";
        recorder.content = "data";
    }
    return recorder;
}

// With BURNMANAGER_READBACK_DIR set, leaves a file, or a folder with
// everything below it, there under the name, for readback.sh to read with
// standard tools.
void keepForReadback(const std::string& path, const std::string& name) {
    const char* dir = getenv("BURNMANAGER_READBACK_DIR");
    if (!dir || !*dir) return;
    const std::string target = std::string(dir) + "\\" + name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A fatal assertion returns from this function only. The test that called it goes on, and so
    // does an outer call that is walking a folder.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << path;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // CopyFile does not create folders, and a name such as "audio-cd\\1.wav" carries one, so
        // the part before the last backslash is made first.
        testkit::makeDirs(target.substr(0, target.rfind('\\')));
        ASSERT_TRUE(CopyFileA(path.c_str(), target.c_str(), FALSE)) << target;
        return;
    }
    testkit::makeDirs(target);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search) << path;
    do {
        // Following "." or ".." would make the recursion run round the same folders without end.
        if (strcmp(found.cFileName, ".") && strcmp(found.cFileName, ".."))
            keepForReadback(path + "\\" + found.cFileName, name + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A folder of a few files to burn.
std::string makeLayoutFolder(const testkit::TempDir& dir) {
    dir.makeDir("layout");
    dir.makeDir("layout\\Docs");
    dir.writeFile("layout\\readme.txt", "The burn manager wrote this file.\r\n");
    std::string big(300000, '\0');
    // Without i / 251 each 2048-byte stretch would be the same, since 7 * 2048 is a multiple of
    // 256. With it a byte differs from the one 2048 further on by 8 or 9, so a block written to
    // the wrong place shows in a comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 7 + i / 251);
    dir.writeFile("layout\\Docs\\data.bin", big);
    return dir.file("layout");
}

}  // namespace

// ---------------------------------------------------------------------------
// Options

TEST(BurnOptions, ShortMembersKeepTheirBits) {
    CBurnDevUIParam options;
    options.SetEntryvcdTag(1);
    // 5 is 101 in binary and reads back as 1, its low two bits, while 2 further down is kept
    // whole. The tag set before must survive both writes.
    options.SetSvcdFolder(5);
    EXPECT_EQ(1, options.GetSvcdFolder());
    EXPECT_EQ(1, options.GetEntryvcdTag());
    // 2 must leave the tag at 1; merely cutting the value to its lowest bit would give 0.
    options.SetEntryvcdTag(2);
    EXPECT_EQ(1, options.GetEntryvcdTag());
    options.SetSvcdFolder(2);
    EXPECT_EQ(2, options.GetSvcdFolder());
    EXPECT_EQ(1, options.GetEntryvcdTag());
    options.SetEntryvcdTag(0);
    EXPECT_EQ(0, options.GetEntryvcdTag());
    EXPECT_EQ(2, options.GetSvcdFolder());

    // The size the longest text needs: 31 characters and the terminator. The cut text of 100
    // characters below fills it completely.
    char text[32];
    options.SetUserDefinedRecordSpeedString("8x");
    // A null text leaves the earlier one in place.
    options.SetUserDefinedRecordSpeedString(NULL);
    options.GetUserDefinedRecordSpeedString(text);
    EXPECT_STREQ("8x", text);
    // A longer text is cut to the field, never written past it.
    options.SetUserDefinedRecordSpeedString(std::string(100, 'x').c_str());
    options.GetUserDefinedRecordSpeedString(text);
    EXPECT_EQ(std::string(31, 'x'), text);

    CBurnDevUIParam* none = NULL;
    EXPECT_EQ(NULL, none->GetGenericBurnDevParam());
}

// Every option operation, set on one option set and read from the copy.
TEST(BurnOptions, CopyToCopiesEveryOption) {
    CBurnDevUIParam source, target;
    // Most options are given n plus their index, so option 0 gets 2 and option 22 gets 24.
    // Distinct values show a copy that mixes up two members. The two narrow options get values
    // that fit them, 3 and 1.
    int n = 2;
    std::vector<std::function<void(CBurnDevUIParam&, int)>> setters;
    std::vector<std::function<int(CBurnDevUIParam&)>> getters;
// Adds a setter and its getter in one step, so one index names the same option in both vectors.
#define OPTION(Set, Get)                                          \
    setters.push_back([](CBurnDevUIParam& o, int v) { o.Set(v); }); \
    getters.push_back([](CBurnDevUIParam& o) { return (int)o.Get(); });
    // The order of this list matters: the loop that sets the values picks out positions 20 and 21,
    // which are SetSvcdFolder and SetEntryvcdTag. An option inserted before them means changing
    // those two numbers as well; adding at the end does not.
    OPTION(SetUserDefinedRecordSpeed, GetUserDefinedRecordSpeed)
    OPTION(SetEnableBurnProof, GetEnableBurnProof)
    OPTION(SetReFormatDVDPlusRW, GetReFormatDVDPlusRW)
    OPTION(SetMakeDiscAppendable, GetMakeDiscAppendable)
    OPTION(SetWriteTestBeforeRecording, GetWriteTestBeforeRecording)
    OPTION(SetCopies, GetCopies)
    OPTION(SetIncludeRuntimePlayer, GetIncludeRuntimePlayer)
    OPTION(SetDoNotConvertCompliantFile, GetDoNotConvertCompliantFile)
    OPTION(SetAcceptMpegAudioForNTSCDVD, GetAcceptMpegAudioForNTSCDVD)
    OPTION(SetOutputPlusVRDeckCompatibleFormat, GetOutputPlusVRDeckCompatibleFormat)
    OPTION(SetKeepOriginalPlusVRFormatContent, GetKeepOriginalPlusVRFormatContent)
    OPTION(SetOutputPlusRWVideoRecordingFormat, GetOutputPlusRWVideoRecordingFormat)
    OPTION(SetRecordToDisc, GetRecordToDisc)
    OPTION(SetDVDQuickEject, GetDVDQuickEject)
    OPTION(SetCreateDiscImageFile, GetCreateDiscImageFile)
    OPTION(SetCreateVOBFolder, GetCreateVOBFolder)
    OPTION(SetAfterPlayType, GetAfterPlayType)
    OPTION(SetAutoRepeat, GetAutoRepeat)
    OPTION(SetArchiveImageFilesOfAllImageTitltes, IsArchiveImageFilesOfAllImageTitles)
    OPTION(SetVCDCompliant, GetVCDCompliant)
    OPTION(SetSvcdFolder, GetSvcdFolder)
    OPTION(SetEntryvcdTag, GetEntryvcdTag)
    OPTION(SetIncludePrjFile, GetIncludePrjFile)
#undef OPTION
    for (size_t i = 0; i < setters.size(); ++i) setters[i](source, i == 20 ? 3 : (i == 21 ? 1 : n + (int)i));
    source.SetIncludePersonalData(1, "C:\\Personal");
    source.SetDiscLabelName("MY DISC");
    source.SetDiscSpaceString("4.7 GB");
    source.SetRequiredStorageStr("1.2 GB");
    source.SetUserDefinedRecordSpeedString("16x");
    source.GetGenericBurnDevParam()->dwLastValue2 = 'F';
    ASSERT_EQ(S_OK, source.CopyTo(&target));
    // Compares the copy with the source and not with the value that was set, so an option is free
    // to normalise what it is given.
    for (size_t i = 0; i < getters.size(); ++i)
        EXPECT_EQ(getters[i](source), getters[i](target)) << "option " << i;
    char text[260];
    EXPECT_EQ(1, target.GetIncludePersonalData(text));
    EXPECT_STREQ("C:\\Personal", text);
    target.GetDiscLabelName(text);
    EXPECT_STREQ("MY DISC", text);
    target.GetDiscSpaceString(text);
    EXPECT_STREQ("4.7 GB", text);
    target.GetRequiredStorageStr(text);
    EXPECT_STREQ("1.2 GB", text);
    target.GetUserDefinedRecordSpeedString(text);
    EXPECT_STREQ("16x", text);
    EXPECT_EQ((DWORD)'F', target.GetGenericBurnDevParam()->dwLastValue2);
}

// Init reads what an earlier option set of the same key wrote when it ended;
// a copy writes nothing back.
TEST(BurnOptions, InitKeepsOptionsUnderTheKey) {
    const char* module = "BurnManagerTestModule";
    // Values left by a run that was broken off would otherwise be read by the first Init.
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talix Systems\\BurnManagerTestModule");
    {
        // The inner scope ends this option set, and with that writes its values, before the second
        // set reads them under the same key.
        CBurnDevUIParam options;
        ASSERT_EQ(S_OK, options.Init(HKEY_CURRENT_USER, module, "1.0", "BURNUIPARAM"));
        options.SetCopies(3);
        options.SetUserDefinedRecordSpeed(5540);
        options.SetDiscLabelName("HOLIDAY");
        options.GetGenericBurnDevParam()->dwLastValue2 = 'E';
        CBurnDevUIParam copy(options);
        copy.SetCopies(9);
    }
    CBurnDevUIParam again;
    ASSERT_EQ(S_OK, again.Init(HKEY_CURRENT_USER, module, "1.0", "BURNUIPARAM"));
    EXPECT_EQ(3, again.GetCopies());
    EXPECT_EQ(5540, again.GetUserDefinedRecordSpeed());
    char label[33];
    again.GetDiscLabelName(label);
    EXPECT_STREQ("HOLIDAY", label);
    EXPECT_EQ((DWORD)'E', again.GetGenericBurnDevParam()->dwLastValue2);
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talix Systems\\BurnManagerTestModule");
}

// ---------------------------------------------------------------------------
// Callback

TEST(BurnCallback, FacesLandInTheOneObject) {
    CBurnCallback* none = NULL;
    EXPECT_EQ(NULL, none->CBurnCallback::GetILCDRProg());  // a direct call on no object
    EXPECT_EQ(NULL, none->CBurnCallback::GetILdvdProg());

    PostedCodes sink;
    CBurnCallback callback;
    callback.Init(sink.window());
    ILCDRProgress* cd = callback.GetILCDRProg();
    ILdvdProgress* dvd = callback.GetILdvdProg();
    // A count that really moved would answer 1 and then 0. Answering 1 both times means the calls
    // don't govern the object's life, which is that of this local variable; a Release from the
    // engine must not delete it.
    EXPECT_EQ(1u, cd->AddRef());
    EXPECT_EQ(1u, dvd->Release());
    cd->Function(5933);
    // Starts at a value that is neither 0 nor 1, so a Progress that leaves the flag untouched is
    // noticed.
    long cancel = 7;
    dvd->Progress(40, &cancel);
    EXPECT_EQ(0, cancel);
    // The stop is set on the object and asked through the other face, which shows that both faces
    // share one flag.
    callback.SetUserAbort(1);
    cd->Progress(41, &cancel);
    EXPECT_EQ(1, cancel);
    callback.Reset();
    EXPECT_EQ(0, callback.IsAbort());
    // The engine takes either face as its progress sink.
    void* sinkFace = NULL;
    EXPECT_EQ(S_OK, dvd->QueryInterface(IID_IEngineProgressEvents, &sinkFace));
    // The two faces of one object may lie at different addresses, so the raw pointers are
    // compared. Asking the DVD face for the sink has to lead to the CD face.
    EXPECT_EQ(static_cast<void*>(cd), sinkFace);
    // Posted by hand because no job runs here; waitForEnd returns true only on this code.
    callback.PostResult(BURN_WM_PROGRESS, BURN_CODE_THREAD, 0);
    ASSERT_TRUE(sink.waitForEnd(2000));
    // The whole list is compared, so Reset, SetUserAbort and QueryInterface must not have posted
    // anything of their own.
    std::vector<std::pair<UINT, long>> expected = {
        {BURN_CODE_STATUS, 5933}, {BURN_CODE_PERCENT, 40}, {BURN_CODE_PERCENT, 41}, {BURN_CODE_THREAD, 0}};
    EXPECT_EQ(expected, sink.codes);

    // Copied while no stop is set; the assignment further down has to bring the flag over.
    CBurnCallback copy(callback);
    callback.SetUserAbort(1);
    copy = callback;
    EXPECT_EQ(1, copy.IsAbort());
}

// A status text (code 3 with a pointer, as the picture-disc builders report)
// reaches the window before the call returns: the caller's buffer may be
// gone right after.
TEST(BurnCallback, StatusTextsAreReadBeforeTheCallReturns) {
    struct TextWindow {
        static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
            // A status is either a string id, which fits in 16 bits, or a pointer to a text.
            // Reading an id as a pointer would crash the window procedure.
            if (msg == BURN_WM_PROGRESS && wParam == BURN_CODE_STATUS && !IS_INTRESOURCE(lParam))
                received().push_back((const char*)lParam);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        // A local class can't have static data members, so the list lives in a static function.
        static std::vector<std::string>& received() {
            static std::vector<std::string> texts;
            return texts;
        }
    };
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TextWindow::proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "BurnManagerTextSink";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("BurnManagerTextSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    CBurnCallback callback;
    callback.Init(window);
    struct Worker {
        static DWORD WINAPI run(void* arg) {
            char text[64];
            strcpy(text, "Writing pc-cd.iso");
            static_cast<CBurnCallback*>(arg)->PostResult(BURN_WM_PROGRESS, BURN_CODE_STATUS, (long)(INT_PTR)text);
            // Had the pointer merely been queued, the window would find this text or a stack that
            // is gone.
            strcpy(text, "overwritten");
            return 0;
        }
    };
    HANDLE thread = CreateThread(NULL, 0, Worker::run, &callback, 0, NULL);
    // The worker's call waits until this thread handles the message, so waiting for the thread
    // alone would block both. The wait returns WAIT_OBJECT_0 + 1 when there is input to pump; it
    // returns another value, which ends the loop, when the worker has finished or five seconds
    // pass without either.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    CloseHandle(thread);
    DestroyWindow(window);
    EXPECT_EQ(std::vector<std::string>{"Writing pc-cd.iso"}, TextWindow::received());
}

// ---------------------------------------------------------------------------
// Remaining time

TEST(RemainTimeMap, CopiesShareItemsWithoutFreeingThemTwice) {
    _idcount_tag ids[] = {{5933, 1}};
    CXRemainTimeItemMap* map = new CXRemainTimeItemMap;
    // 1000000 units at 10000 a second make a phase of 100 seconds.
    map->AddItem(ids, 1, 1, 1000000, 10000.0, 10, 0, 1);
    {
        // These two maps share the item with the first and end with this scope. The first must
        // still give its 100 seconds afterwards.
        CXRemainTimeItemMap copy(*map);
        CXRemainTimeItemMap assigned;
        assigned = copy;
        // Self-assignment must not let go of the item it is about to take.
        assigned = assigned;
        EXPECT_EQ(map->GetItem(0), assigned.GetItem(0));
    }
    EXPECT_DOUBLE_EQ(100.0, map->GetRemainingSeconds());
    // The status id makes the phase current, and the percent then counts against it: a quarter of
    // 100 seconds done leaves 75.
    map->OnStatus(5933);
    map->OnPercent(25);
    EXPECT_DOUBLE_EQ(75.0, map->GetRemainingSeconds());
    CXBurnFactory factory;
    factory.GetRMTMap()->AddItem(ids, 1, 1, 500, 10.0, 10, 0, 1);
    // The factory holds its map, so copying and deleting a factory puts the shared items to the
    // same test; 500 units at 10 a second still leave 50 seconds.
    CXBurnFactory* factoryCopy = new CXBurnFactory(factory);
    delete factoryCopy;
    EXPECT_DOUBLE_EQ(50.0, factory.GetRMTMap()->GetRemainingSeconds());
    delete map;
}

// ---------------------------------------------------------------------------
// Data sources

namespace {
// An interface that counts its references.
struct CountingImage : public IEngineDiscImageBase {
    // Starts at 1 for the reference of whoever created the object, as a real interface would be
    // handed out.
    LONG refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Counts down without deleting: the objects stand on the test's stack, and refs is still read
    // after the last Release.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE Bind(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRoot(ILayoutFolder**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(INT_PTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFlags(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFlags(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeLabel(const char**, const wchar_t**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVolumeLabel(const char*) override { return E_NOTIMPL; }
};
class HeldImageSource : public CDirectBurnSource {
public:
    // Stores the pointer without AddRef, so the source takes over a reference the caller already
    // owns and gives it back when it ends.
    void hold(ILdvdBuildUdfImage2* image) { m_pUdfImage = image; }
};
}  // namespace

TEST(BurnSources, CopiesCountTheHeldImageBuilder) {
    CountingImage image, other;
    {
        HeldImageSource source;
        source.hold(&image);  // the source's own reference
        // The copy adds a reference of its own, which takes the count from 1 to 2.
        HeldImageSource copy(source);
        EXPECT_EQ(2, image.refs);
        // Assigning an object to itself must leave the count as it was. Releasing before adding
        // would be fatal with a single holder, as the image would be gone before it is taken
        // again.
        HeldImageSource& self = copy;
        copy = self;
        EXPECT_EQ(2, image.refs);
        HeldImageSource third;
        // Raises the count of the other image to 2, one for the test and one that hold hands to
        // the source. The assignment must release that one, leaving 1, and add the third reference
        // to the first image.
        other.AddRef();
        third.hold(&other);
        third = source;
        EXPECT_EQ(3, image.refs);
        EXPECT_EQ(1, other.refs);
    }
    // The three sources have each released the image once: from 3 to 0. A negative count would
    // mean one release too many.
    EXPECT_EQ(0, image.refs);
}

TEST(BurnSources, ImageSourceAnswersConstantsAndRefusesOtherFiles) {
    testkit::TempDir dir;
    CDiscImageSource source;
    EXPECT_EQ(0, source.GetCapabilities());
    EXPECT_EQ(NULL, source.GetRootILdvdFileFolder());
    EXPECT_EQ(NULL, source.GetILdvdBuildUdfImage2());
    EXPECT_EQ(0, source.RunEscapeCode(1, 2, 3));
    // Two different refusals: a file that exists but is no image, and a path with nothing behind
    // it.
    EXPECT_EQ(BURN_E_NOT_AN_IMAGE, source.SetFilename(dir.writeFile("notes.txt", "text").c_str()));
    EXPECT_EQ(BURN_E_NOT_A_SOURCE, source.SetFilename(dir.file("missing.iso").c_str()));
    EXPECT_FALSE(source.IsCorrect());
    CXBurnFactory factory;
    char text[260];
    // Results are judged by sign, as a failing HRESULT is negative; any success code will do for
    // the ids that have a text.
    EXPECT_LT(factory.GetRCString(24999, text, sizeof text), 0);
    EXPECT_GE(factory.GetRCString(BURN_IDS_WRONG_DISC, text, sizeof text), 0);
    EXPECT_GE(factory.GetRCString(BURN_IDS_NO_RECORDER, text, sizeof text), 0);
    EXPECT_STREQ("No recorder", text);
}

// ---------------------------------------------------------------------------
// Recorders

namespace {
// Copies the entry into the vector passed through as the context. Returning 0 lets the enumeration
// go on to the next recorder.
int CALLBACK collectRecorder(_deviceinfotag* info, void* context) {
    static_cast<std::vector<_deviceinfotag>*>(context)->push_back(*info);
    return 0;
}
int CALLBACK collectSpeed(_devicespeedinfotag* info, void* context) {
    static_cast<std::vector<_devicespeedinfotag>*>(context)->push_back(*info);
    return 0;
}
}  // namespace

TEST(BurningDeviceMgr, ListsRecordersAndSpeedsAndKeepsTheLastActive) {
    EngineWorld world;
    RecorderSetup cdOnly = EngineWorld::cdWriter('F');
    // A DVD writer, a CD writer and a reader: the plain listing below gives only E, the one that
    // asks for CD writers gives E and F, and the reader G is in neither.
    world.add(EngineWorld::dvdWriter('E')).add(cdOnly).add(EngineWorld::dvdReader('G')).write();
    CBurningDeviceMgr recorders;
    std::vector<_deviceinfotag> listed;
    // A count no listing can give, so one left unset is noticed.
    int count = -1;
    ASSERT_EQ(S_OK, recorders.EnumDevice(collectRecorder, 0, &count, &listed));
    ASSERT_EQ(1, count);
    EXPECT_EQ(std::string("<E:>"), std::string(listed[0].szName, 4));
    // The callback appends, so the entry of the first listing has to go.
    listed.clear();
    ASSERT_EQ(S_OK, recorders.EnumDevice(collectRecorder, BURN_ENUM_CD_WRITERS, &count, &listed));
    ASSERT_EQ(2, count);
    EXPECT_EQ((DWORD)'F', listed[1].dwValue2);

    // The listing's own values are handed back: the second is the drive letter, as the checks on
    // both sides of this call show.
    ASSERT_EQ(S_OK, recorders.SetActiveDevice(listed[0].dwValue1, listed[0].dwValue2));
    int v1 = -1, v2 = -1;
    long i1, i2, i3;
    recorders.GetLastActiveIndex(v1, v2, i1, i2, i3);
    EXPECT_EQ((int)'E', v2);
    std::vector<_devicespeedinfotag> speeds;
    ASSERT_EQ(S_OK, recorders.EnumDeviceSpeed(collectSpeed, 0, &count, &speeds));
    ASSERT_EQ(5, count);  // the maximum entry and the four speeds
    EXPECT_TRUE(speeds[0].bMaximum);
    // 22160 is 16 * 1385, the KB/s of 16x on a DVD, and matches the text of the same entry.
    EXPECT_EQ(22160, speeds[1].lValue);
    EXPECT_STREQ("16x", speeds[1].szText);
    // VerifySpeed walks down the list and ends.
    std::vector<long> walked;
    // 0 asks for the highest speed and each answer is the question for the next lower one: 22160,
    // 16620, 11080, 5540, that is 16x, 12x, 8x and 4x. After the lowest the result is no longer
    // positive, or this loop would not end.
    for (long speed = recorders.VerifySpeed(0); speed > 0; speed = recorders.VerifySpeed(speed)) walked.push_back(speed);
    EXPECT_EQ((std::vector<long>{22160, 16620, 11080, 5540}), walked);
    long highest, lowest;
    EXPECT_EQ(S_OK, recorders.GetSpeedRange(&highest, &lowest));
    EXPECT_EQ(5540, lowest);
    DWORD status = 0;
    recorders.GetStatus(&status);
    EXPECT_TRUE(status & BURN_STATE_HAS_ABOUT);
    EXPECT_TRUE(status & BURN_STATE_DISC_PRESENT);
    char name[260];
    EXPECT_TRUE(recorders.GetDriveName("F:", name, sizeof name));
    EXPECT_FALSE(recorders.GetDriveName("Q:", name, sizeof name));

    // The lock holds off another party until it is released.
    ASSERT_EQ(S_OK, recorders.LockDevice("E:", 0, 0));
    // The lock is checked in the world's own record of the recorder, not by asking the manager
    // that took it.
    EXPECT_NE("", world.key('E', "LockPid"));
    ASSERT_EQ(S_OK, recorders.UnLockDevice("E:", 0, 0));
}

// The capability tests over every medium kind (one row each).
TEST(BurningDeviceMgr, CapabilityTestsFollowTheDisc) {
    struct Row {
        const char* medium;
        const char* state;
        bool blank, erasable, dvd, plusRW, plusR, dashRWSeq, ram, random, unwritable, recorded;
    };
    // The rows agree with kDiscRules: recorded data takes away the blank bit, and a disc not
    // writable here loses the erasable bit too. So the appendable CD-RW is erasable but not blank,
    // while a closed DVD-R keeps nothing but its DVD bit and the two flags for unwritable and
    // recorded.
    const Row rows[] = {
        {"CD-R", "blank", true, false, false, false, false, false, false, false, false, false},
        {"CD-RW", "appendable", false, true, false, false, false, false, false, false, false, true},
        {"CD-ROM", "closed", false, false, false, false, false, false, false, false, true, true},
        {"DVD-R", "blank", true, false, true, false, false, false, false, false, false, false},
        {"DVD-RW", "blank", true, true, true, false, false, true, false, false, false, false},
        {"DVD+R", "blank", true, false, true, false, true, false, false, false, false, false},
        {"DVD+RW", "blank", true, true, true, true, false, false, false, true, false, false},
        {"DVD-RAM", "blank", true, true, true, false, false, false, true, true, false, false},
        {"DVD-ROM", "closed", false, false, true, false, false, false, false, false, true, true},
        {"DVD-R", "closed", false, false, true, false, false, false, false, false, true, true},
    };
    for (const Row& row : rows) {
        // A world and a manager for each row, so nothing read from the previous disc can answer
        // for this one.
        EngineWorld world;
        world.add(withMedium(EngineWorld::dvdWriter('E'), row.medium, row.state)).write();
        CBurningDeviceMgr recorders;
        ASSERT_EQ(S_OK, recorders.SetActiveDevice(0, 'E')) << row.medium;
        // The tests may answer with a bit of a mask, such as 0x20, so the double negation makes it
        // comparable with the row's bool.
        EXPECT_EQ(row.blank, !!recorders.IsBlankDisc()) << row.medium << " " << row.state;
        EXPECT_EQ(row.erasable, !!recorders.IsErasableDisc()) << row.medium;
        EXPECT_EQ(row.dvd, !!recorders.IsDVDMedia()) << row.medium;
        EXPECT_EQ(row.plusRW, !!recorders.IsDVDPlusRW()) << row.medium;
        EXPECT_EQ(row.plusR, !!recorders.IsDVDPlusR()) << row.medium;
        EXPECT_EQ(row.dashRWSeq, !!recorders.IsDVDDASHRW_SEQ()) << row.medium;
        EXPECT_EQ(row.ram, !!recorders.IsDVDRAM()) << row.medium;
        EXPECT_EQ(row.random, !!recorders.IsRandomWritable()) << row.medium;
        // Uses the column for random writing on purpose: those same discs are the ones for which
        // leaving the disc open is refused.
        EXPECT_EQ(row.random, !!recorders.IsLeaveOpenRefused()) << row.medium;
        EXPECT_EQ(row.unwritable, !!recorders.IsUnwritableDisc()) << row.medium << " " << row.state;
        EXPECT_EQ(row.recorded, !!recorders.HasRecordedData()) << row.medium;
        // These answers hold for each row: the recorder stays the same DVD writer, and erasing
        // remains a function of it even with a CD-R loaded.
        EXPECT_TRUE(recorders.HasEraseDiscFunction());
        EXPECT_TRUE(recorders.IsSupportDVDWrite());
        EXPECT_TRUE(recorders.IsDiscPresent());
    }
}

// ---------------------------------------------------------------------------
// Jobs

namespace {

// The callback of a job whose user presses Stop once the job has reached
// a percent (cancelAt; never when negative).
class StoppingCallback : public CBurnCallback {
public:
    int cancelAt = -1;
    long STDMETHODCALLTYPE Progress(long percent, long* cancel) override {
        // Sets the stop before passing the report on, so the very report that reaches the percent
        // already comes back as cancelled. With cancelAt 10, a report of 12 stops the job too, as
        // percents may skip values.
        if (cancelAt >= 0 && percent >= cancelAt) SetUserAbort(1);
        return CBurnCallback::Progress(percent, cancel);
    }
};

// The objects a job needs, kept together for one test. Burn starts the job and returns while it
// still reports through the callback and the recorder manager, so the test has to see waitForEnd
// return true before this object goes out of scope.
struct Job {
    CBurnDevUIParam options;
    StoppingCallback callback;
    CBurningDeviceMgr recorders;
    CXBurnFactory factory;
    PostedCodes sink;
    Job(char letter) {
        callback.Init(sink.window());
        // The letter decides which recorder becomes active: the first value stays 0 even where F
        // is the second recorder of the world.
        recorders.SetActiveDevice(0, (DWORD)letter);
    }
    // The record only points at members of this object and at the caller's source, so both must
    // outlive the job started with it.
    _burndiscinfo_tag record(IBurnDataSource* source) {
        _burndiscinfo_tag info = {};
        info.pSource = source;
        info.pOptions = &options;
        info.pCallback = &callback;
        info.pRecorders = &recorders;
        info.pFactory = &factory;
        return info;
    }
};

// Recorder E with a blank DVD-R and a layout of the few files to burn.
struct LayoutForBlankDvd {
    // Members are initialised in the order they are declared here. The world has to be written
    // before job picks recorder E, and layout has to exist before made takes the result of its
    // SetFilename; reordering the members would break this without an error.
    testkit::TempDir dir;
    EngineWorld world;
    std::string folder;
    Job job;
    CDirectBurnSource layout;
    // A constructor can't make a fatal assertion of its own, so the result is kept and each test
    // checks it first.
    HRESULT made;
    LayoutForBlankDvd()
        : folder((world.add(EngineWorld::dvdWriter('E')).write(), makeLayoutFolder(dir))), job('E'),
          made(layout.SetFilename(folder.c_str())) {}
};

// Recorder E's disc is the file disc-E.img in the world's folder.
std::string contentFile(const EngineWorld& world, char letter) {
    return world.folder() + "\\disc-" + std::string(1, letter) + ".img";
}

}  // namespace

// An image the engine made, burned to a blank DVD-R: the posted frame and
// the disc's blocks are the image's.
TEST(BurnJobs, ImageBurnedToBlankDvdPostsItsFrame) {
    LayoutForBlankDvd burn;
    ASSERT_EQ(S_OK, burn.made);
    const std::string iso = burn.dir.file("made.iso");
    // The image is opened right after this call, so the test relies on the file being complete
    // when it returns.
    ASSERT_EQ(S_OK, burn.job.factory.GenerateDiscImage(0, &burn.layout, &burn.job.recorders, iso.c_str(), "MADE",
                                                       &burn.job.callback, 0));
    CDiscImageSource image;
    ASSERT_EQ(S_OK, image.SetFilename(iso.c_str()));
    char volume[33];
    // The label given to GenerateDiscImage must come back out of the image file, not from the
    // folder's name.
    image.GetVolumeName(volume);
    EXPECT_STREQ("MADE", volume);

    burn.job.sink.codes.clear();
    _burndiscinfo_tag info = burn.job.record(&image);
    ASSERT_EQ(S_OK, burn.job.factory.Burn(&info));
    ASSERT_TRUE(burn.job.sink.waitForEnd());
    // Code 5 with 1 opens the frame and with 0 closes it. The result has to come before the
    // closing code: waitForEnd returns on that one and would miss anything posted later.
    std::vector<std::pair<UINT, long>> expected = {{BURN_CODE_THREAD, 1},
                                                   {BURN_CODE_SCREEN, BURN_SCREEN_BURNING},
                                                   {BURN_CODE_RESULT, BURN_RESULT_SUCCESS},
                                                   {BURN_CODE_THREAD, 0}};
    EXPECT_EQ(expected, burn.job.sink.frame());
    const std::string written = testkit::readFile(iso);
    // Compares only the length of the image, since the file that stands for the disc may be
    // longer.
    EXPECT_EQ(written, readBytes(contentFile(burn.world, 'E'), 0, written.size()));
    EXPECT_EQ("closed", burn.world.key('E', "State"));
    // The closing code is already out here, so the burning state must have been taken back by
    // then.
    EXPECT_FALSE(burn.job.recorders.IsBurning());
    keepForReadback(burn.folder, "src");
    keepForReadback(iso, "image-dvd.iso");
    keepForReadback(contentFile(burn.world, 'E'), "image-dvd.disc");
}

// An audio CD image the engine made (".ixa", two tracks of whole and part
// frames) burned to a blank CD-R: the disc keeps the image as it was made.
TEST(BurnJobs, AudioCdImageBurnedToBlankCdR) {
    testkit::TempDir dir;
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).write();
    // One second, and a track that ends within a frame.
    auto tone = [](int frames, double frequency) {
        return testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, frames, frequency, 0.4));
    };
    // A CD frame holds 44100 / 75 = 588 samples. The first track fills 75 frames exactly; the
    // second has 51 * 588 = 29988 samples in whole frames and 13 more, so its last frame is only
    // partly filled.
    const std::string wavs[] = {dir.writeFile("one.wav", tone(44100, 440)),
                                dir.writeFile("two.wav", tone(30001, 1000))};
    const std::string ixa = dir.file("audio.ixa");
    {
        IUnknown* holderObject = NULL;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_EngineDeviceClient, NULL, CLSCTX_INPROC_SERVER,
                                         IID_IEngineTrackListHolder, (void**)&holderObject));
        // The object was asked for this very interface, so the cast is right. The list and the
        // tracks arrive as plain IUnknown and have to be queried for theirs.
        IEngineTrackListHolder* holder = static_cast<IEngineTrackListHolder*>(holderObject);
        IUnknown* listObject = NULL;
        ASSERT_EQ(S_OK, holder->GetTrackList(&listObject));
        IEngineTrackList* list = NULL;
        ASSERT_EQ(S_OK, listObject->QueryInterface(IID_IEngineTrackList, (void**)&list));
        // The order of adding is the order of the tracks, which the copies kept for reading back
        // rely on with their names 1 and 2.
        for (const std::string& wav : wavs) {
            IUnknown* trackObject = NULL;
            ASSERT_EQ(S_OK, list->AddTrack(&trackObject));
            IEngineTrack* track = NULL;
            ASSERT_EQ(S_OK, trackObject->QueryInterface(IID_IEngineTrack, (void**)&track));
            EXPECT_EQ(S_OK, track->SetSourceFile(wav.c_str(), 0, 0));
            // The object and the interface queried from it are two references, and both are given
            // back once the source file is set.
            track->Release();
            trackObject->Release();
        }
        IEngineCdImageWriter* writer = NULL;
        ASSERT_EQ(S_OK, holder->QueryInterface(IID_IEngineCdImageWriter, (void**)&writer));
        EXPECT_EQ(S_OK, writer->WriteImage(list, ixa.c_str(), NULL, dir.path().c_str(), 0, 0));
        // The engine's objects are released before the image is opened for burning, so the burn
        // works from the file alone.
        writer->Release();
        list->Release();
        listObject->Release();
        holder->Release();
    }
    Job job('F');
    CDiscImageSource image;
    ASSERT_EQ(S_OK, image.SetFilename(ixa.c_str()));
    EXPECT_EQ(BURN_SOURCE_CD_IMAGE, image.GetDataSourceType());
    EXPECT_EQ(BURN_FORMAT_CD, image.GetFormat());
    _burndiscinfo_tag info = job.record(&image);
    ASSERT_EQ(S_OK, job.factory.Burn(&info));
    ASSERT_TRUE(job.sink.waitForEnd());
    ASSERT_EQ(BURN_RESULT_SUCCESS, job.sink.result());
    EXPECT_EQ("audio", world.key('F', "Content"));
    EXPECT_EQ("2", world.key('F', "Tracks"));
    // For a CD image the world keeps a second file beside the disc's own, disc-F.img.ixa, which
    // must equal the image byte for byte.
    const std::string kept = contentFile(world, 'F') + ".ixa";
    EXPECT_EQ(testkit::readFile(ixa), testkit::readFile(kept));
    keepForReadback(wavs[0], "audio-cd\\1.wav");
    keepForReadback(wavs[1], "audio-cd\\2.wav");
    keepForReadback(kept, "audio-cd\\disc.ixa");
}

// A folder written straight to a blank DVD-R: no image file in between.
TEST(BurnJobs, FolderBurnedStraightToTheDisc) {
    LayoutForBlankDvd burn;
    ASSERT_EQ(S_OK, burn.made);
    EXPECT_EQ(BURN_SOURCE_DATA_FOLDER, burn.layout.GetDataSourceType());
    _burndiscinfo_tag info = burn.job.record(&burn.layout);
    ASSERT_EQ(S_OK, burn.job.factory.BurnEx(&info));
    ASSERT_TRUE(burn.job.sink.waitForEnd(5000));
    EXPECT_EQ(BURN_RESULT_SUCCESS, burn.job.sink.result());
    const std::string disc = testkit::readFile(contentFile(burn.world, 'E'));
    EXPECT_NE(std::string::npos, disc.find("The burn manager wrote this file."));
    // The volume descriptors of ISO 9660 begin at sector 16, and the identifier follows one type
    // byte: 16 * 2048 + 1 = 32769.
    EXPECT_EQ(std::string("CD001"), disc.substr(16 * 2048 + 1, 5));
    EXPECT_EQ("closed", burn.world.key('E', "State"));
    const std::string calls = burn.world.logText();
    // The opening bracket matters: "Write(" is not part of "WriteImage(", so the three searches
    // tell the engine's calls apart.
    EXPECT_NE(std::string::npos, calls.find("Write("));
    EXPECT_EQ(std::string::npos, calls.find("WriteImage(")) << calls;
    EXPECT_EQ(std::string::npos, calls.find("BurnImage(")) << calls;
    keepForReadback(contentFile(burn.world, 'E'), "folder-dvd.disc");

    // Kept appendable when the options ask for it.
    EngineWorld open;
    // The first disc is closed now, so the second burn gets a world with a new blank one. The
    // layout source is used again as it is, which also shows that a burn does not use it up.
    open.add(EngineWorld::dvdWriter('E')).write();
    Job again('E');
    again.options.SetMakeDiscAppendable(1);
    info = again.record(&burn.layout);
    ASSERT_EQ(S_OK, again.factory.BurnEx(&info));
    ASSERT_TRUE(again.sink.waitForEnd(5000));
    EXPECT_EQ(BURN_RESULT_SUCCESS, again.sink.result());
    EXPECT_EQ("appendable", open.key('E', "State"));
}

// A DVD-Video folder of two title sets (the authoring tool's, from the
// fixtures) burned straight to a blank DVD-R; readback.sh lists it with
// lsdvd and checks where its title sets lie.
TEST(BurnJobs, DvdFolderBurnedDirectly) {
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    // Without the fixtures there is nothing to burn, and the test is reported as skipped, not as
    // passed.
    if (dvds.empty()) GTEST_SKIP() << "DVD_FIXTURES is not set";
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    Job job('E');
    CDirectBurnSource layout;
    ASSERT_EQ(S_OK, layout.SetFilename((dvds + "\\two").c_str()));
    // The same class of source as for the data folder: the kind follows from what the folder
    // contains. The volume name below is the folder's name in capitals.
    EXPECT_EQ(BURN_SOURCE_DVD_FOLDER, layout.GetDataSourceType());
    char volume[33];
    layout.GetVolumeName(volume);
    EXPECT_STREQ("TWO", volume);
    _burndiscinfo_tag info = job.record(&layout);
    ASSERT_EQ(S_OK, job.factory.Burn(&info));
    ASSERT_TRUE(job.sink.waitForEnd());
    ASSERT_EQ(BURN_RESULT_SUCCESS, job.sink.result());
    keepForReadback(contentFile(world, 'E'), "video-dvd.disc");
}

TEST(BurnJobs, DiscCopiedToAnotherRecorderAndOnOne) {
    testkit::TempDir dir;
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(withMedium(EngineWorld::dvdWriter('F'), "DVD-R")).write();
    const std::string folder = makeLayoutFolder(dir);
    {
        Job first('F');
        CDirectBurnSource layout;
        ASSERT_EQ(S_OK, layout.SetFilename(folder.c_str()));
        _burndiscinfo_tag info = first.record(&layout);
        // The disc is read right after this scope without a wait, so the test relies on BurnEx
        // returning when the job is done, whereas Burn is followed by waitForEnd.
        ASSERT_EQ(S_OK, first.factory.BurnEx(&info));
    }
    const std::string original = testkit::readFile(contentFile(world, 'F'));
    // Comparing zero bytes with zero bytes would succeed, so an empty original must stop the test
    // here.
    ASSERT_FALSE(original.empty());

    Job job('E');
    CDiscCopySource copy;
    ASSERT_EQ(S_OK, copy.SetFilename("F:"));
    EXPECT_EQ(BURN_SOURCE_DVD_DISC, copy.GetDataSourceType());
    _burndiscinfo_tag info = job.record(&copy);
    ASSERT_EQ(S_OK, job.factory.Burn(&info));
    ASSERT_TRUE(job.sink.waitForEnd());
    ASSERT_EQ(BURN_RESULT_SUCCESS, job.sink.result());
    EXPECT_EQ(original, readBytes(contentFile(world, 'E'), 0, original.size()));
    keepForReadback(contentFile(world, 'F'), "copy-source.disc");
    keepForReadback(contentFile(world, 'E'), "copy-other.disc");

    // On one recorder: the job waits for a blank disc after reading.
    Job same('F');
    ASSERT_EQ(S_OK, copy.SetFilename("F:"));
    info = same.record(&copy);
    ASSERT_EQ(S_OK, same.factory.Burn(&info));
    bool swapped = false;
    // The function runs on this thread between two messages while the job waits on its own, which
    // lets the test play the user who changes the disc.
    ASSERT_TRUE(same.sink.waitForEnd(60000, [&](UINT code, long value) {
        // The status may be posted more than once. Swapping again could wipe a disc the job has
        // begun to write.
        if (code == BURN_CODE_STATUS && value == BURN_STATUS_INSERT_BLANK && !swapped) {
            swapped = true;
            // Removes the recorded blocks, and the keys that follow turn the same DVD-R into an
            // unused one. The tray is closed last, when the other keys already describe a blank
            // disc.
            DeleteFileA(contentFile(world, 'F').c_str());
            world.setKeyWhileRunning('F', "State", "blank");
            world.setKeyWhileRunning('F', "Used", "0");
            world.setKeyWhileRunning('F', "Sessions", "0");
            world.setKeyWhileRunning('F', "Tracks", "0");
            world.setKeyWhileRunning('F', "TrackTable", "");
            world.setKeyWhileRunning('F', "FileSystem", "none");
            world.setKeyWhileRunning('F', "Tray", "closed");
        }
    }));
    EXPECT_TRUE(swapped);
    ASSERT_EQ(BURN_RESULT_SUCCESS, same.sink.result());
    // The source disc was wiped by the swap, so these bytes can only come from what the job read
    // before it asked for the blank.
    EXPECT_EQ(original, readBytes(contentFile(world, 'F'), 0, original.size()));
    keepForReadback(contentFile(world, 'F'), "copy-one.disc");
}

TEST(BurnJobs, RewritableDiscErased) {
    EngineWorld world;
    // Starts as a disc with data on it, so finding it blank at the end is the work of the erase.
    world.add(withMedium(EngineWorld::dvdWriter('E'), "DVD-RW", "appendable")).write();
    Job job('E');
    _erasediscinfo_tag erase = {2, &job.options, &job.callback, &job.recorders, 0, 0, 1};
    ASSERT_EQ(S_OK, job.factory.Erase(&erase));
    ASSERT_TRUE(job.sink.waitForEnd());
    EXPECT_EQ(BURN_RESULT_SUCCESS, job.sink.result());
    // Position 0 is the opening code 5; the screen code follows it and has to name erasing, not
    // burning.
    EXPECT_EQ((std::pair<UINT, long>{BURN_CODE_SCREEN, BURN_SCREEN_ERASING}), job.sink.frame()[1]);
    EXPECT_EQ("blank", world.key('E', "State"));
}

namespace {

// The controls a burn page hands the notify filter: status text, step bar
// and remaining time, on a window of their own.
class NotifyWindow {
public:
    NotifyWindow() {
        // Registers the common control classes; creating the progress bar below would fail without
        // it.
        InitCommonControls();
        m_window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 120, NULL, NULL, NULL, NULL);
        status = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 380, 20, m_window, NULL, NULL, NULL);
        bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 40, 380, 20, m_window, NULL, NULL, NULL);
        remaining = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 70, 380, 20, m_window, NULL, NULL, NULL);
    }
    // Destroying the parent takes the three child controls with it.
    ~NotifyWindow() { DestroyWindow(m_window); }
    _cbnotify_tag record(UINT code, long value, IXShowMessageStr* messages) const {
        _cbnotify_tag notify = {};
        notify.hWnd = m_window;
        notify.hStatusText = status;
        notify.hProgressBar = bar;
        notify.hRemainingTime = remaining;
        notify.nCode = code;
        notify.lValue = value;
        notify.pShowMessage = messages;
        return notify;
    }
    static std::string text(HWND control) {
        char buffer[512] = "";
        GetWindowTextA(control, buffer, sizeof buffer);
        return buffer;
    }
    HWND status, bar, remaining;

private:
    HWND m_window;
};

// A page's message face that keeps what it was asked to show.
class KeptMessages : public IXShowMessageStr {
public:
    // Answers as if the user had pressed OK and opens no message box, which would hold up the
    // test. The three vectors grow together, so one index describes one message.
    UINT STDMETHODCALLTYPE _ShowMessageStr(const char* text, UINT type, int caption, int, int, int) override {
        shown.push_back(text ? text : "");
        types.push_back(type);
        captions.push_back(caption);
        return IDOK;
    }
    // Messages told by id are answered but not kept, so the counts in the test speak of texts
    // only.
    UINT STDMETHODCALLTYPE _ShowMessageID(ULONG, UINT, int, int, int, int) override { return IDOK; }
    std::vector<std::string> shown;
    std::vector<UINT> types;
    std::vector<int> captions;
};

}  // namespace

// The filter draws a burn into the page's controls: the step's status
// text, the bar and the time left of the phases the caller added; at the
// end the done text, a full bar and no time left.  Codes 4 and 5 are the
// caller's.  A failure is told through the page's message face.
TEST(BurnJobs, NotifyFilterDrawsTheBurnIntoThePagesControls) {
    LayoutForBlankDvd burn;
    ASSERT_EQ(S_OK, burn.made);
    _idcount_tag writing = {};
    writing.dwId = BURN_STATUS_WRITING_DISC;
    // 600 * 1385 * 1000 bytes at 1385 * 1000 a second make 600 seconds, the ten minutes looked for
    // below. The item is tied to the status id of writing, so it starts to count down when the job
    // posts that status.
    burn.job.factory.GetRMTMap()->AddItem(&writing, 1, 1, 600LL * 1385 * 1000, 1385.0 * 1000, 1, 0, 1);
    NotifyWindow page;
    KeptMessages messages;
    std::vector<std::string> statuses, times;
    int highest = 0;
    _burndiscinfo_tag info = burn.job.record(&burn.layout);
    ASSERT_EQ(S_OK, burn.job.factory.Burn(&info));
    // Hands each code to the filter as it arrives, as a page's window procedure would, and looks
    // at the controls after each one. Reading them only at the end would show just the last state.
    ASSERT_TRUE(burn.job.sink.waitForEnd(60000, [&](UINT code, long value) {
        _cbnotify_tag notify = page.record(code, value, &messages);
        const BOOL drawn = burn.job.factory.OnCBNotifyFilter(&notify);
        EXPECT_EQ(code != BURN_CODE_SCREEN && code != BURN_CODE_THREAD, drawn != FALSE) << code;
        statuses.push_back(NotifyWindow::text(page.status));
        // The time has a fixed width, hours, minutes and seconds with leading zeros, so comparing
        // the strings below orders them as times.
        times.push_back(NotifyWindow::text(page.remaining));
        // The highest position is kept beside the final one: it must reach 100 and never pass it.
        highest = std::max(highest, (int)SendMessageA(page.bar, PBM_GETPOS, 0, 0));
    }));
    ASSERT_EQ(BURN_RESULT_SUCCESS, burn.job.sink.result());
    char writingText[260], doneText[260];
    ASSERT_GE(burn.job.factory.GetRCString(BURN_STATUS_WRITING_DISC, writingText, sizeof writingText), 0);
    ASSERT_GE(burn.job.factory.GetRCString(BURN_STATUS_DONE, doneText, sizeof doneText), 0);
    EXPECT_NE(statuses.end(), std::find(statuses.begin(), statuses.end(), writingText));
    // Ten minutes of writing, as the phase was given, counting down.
    EXPECT_NE(times.end(),
              std::find_if(times.begin(), times.end(), [](const std::string& t) { return t >= "00:05:00"; }));
    EXPECT_EQ(doneText, NotifyWindow::text(page.status));
    EXPECT_EQ(100, highest);
    EXPECT_EQ(100, (int)SendMessageA(page.bar, PBM_GETPOS, 0, 0));
    EXPECT_EQ("00:00:00", NotifyWindow::text(page.remaining));
    // A burn that succeeds shows its end in the controls only and asks nothing of the page's
    // message face.
    EXPECT_TRUE(messages.shown.empty());

    // A failure: its text in the status and told once through the page;
    // a cancel is shown and not told.
    _cbnotify_tag failed = page.record(BURN_CODE_RESULT, ENGINE_E_BUSY, &messages);
    EXPECT_TRUE(burn.job.factory.OnCBNotifyFilter(&failed));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(NotifyWindow::text(page.status), messages.shown[0]);
    EXPECT_FALSE(messages.shown[0].empty());
    EXPECT_EQ((UINT)MB_OK, messages.types[0]);
    EXPECT_EQ(BURN_MESSAGE_CAPTION, messages.captions[0]);
    _cbnotify_tag cancelled = page.record(BURN_CODE_RESULT, E_ABORT, &messages);
    EXPECT_TRUE(burn.job.factory.OnCBNotifyFilter(&cancelled));
    // Still the one message of the failure before: the cancel added none.
    EXPECT_EQ(1u, messages.shown.size());
    // Code 0: a message value shown as text.
    _cbnotify_tag message = page.record(BURN_CODE_MESSAGE, BURN_E_JOB_RUNNING, &messages);
    EXPECT_TRUE(burn.job.factory.OnCBNotifyFilter(&message));
    char running[260];
    // The low word of the value is the id of its text, the same reading DescribeValue makes.
    ASSERT_GE(burn.job.factory.GetRCString(BURN_E_JOB_RUNNING & 0xFFFF, running, sizeof running), 0);
    EXPECT_EQ(running, NotifyWindow::text(page.status));
}

// Faults of the world and a cancel end in code 2 with the engine's result;
// the disc stays as it was.  A layout is written straight to the disc (the
// engine's "Write"), an image burned ("BurnImage").
TEST(BurnJobs, FaultsAndCancelEndWithTheEnginesResult) {
    testkit::TempDir dir;
    const std::string folder = makeLayoutFolder(dir);
    const std::string iso = dir.file("faults.iso");
    {
        // The image is made once in a world of its own. That world ends with the scope, while the
        // file stays in the temporary folder for the cases that burn it.
        EngineWorld world;
        world.add(EngineWorld::dvdWriter('E')).write();
        Job maker('E');
        CDirectBurnSource layout;
        ASSERT_EQ(S_OK, layout.SetFilename(folder.c_str()));
        ASSERT_EQ(S_OK,
                  maker.factory.GenerateDiscImage(0, &layout, &maker.recorders, iso.c_str(), "F", &maker.callback, 0));
    }
    // Lies in the range of engine failures whose low word DescribeValue looks up as a string id.
    const HRESULT kWriteError = (HRESULT)0x80041460;
    struct Case {
        const char* name;
        bool image;
        FaultSetup fault;
        bool busy, removed;
        int cancelAt;
        HRESULT expected;
    };
    // Each row sets one cause: a fault of the engine's call, a busy recorder, a missing disc or a
    // cancel. A cancelAt of -1 never stops the job, and the fault names the call that the kind of
    // source leads to.
    const Case cases[] = {
        {"layout: write error at 50%", false, {"Write", 'E', (unsigned long)kWriteError, 50, 1}, false, false, -1,
         kWriteError},
        {"image: write error at 50%", true, {"BurnImage", 'E', (unsigned long)kWriteError, 50, 1}, false, false, -1,
         kWriteError},
        {"layout: busy", false, {}, true, false, -1, ENGINE_E_BUSY},
        {"image: busy", true, {}, true, false, -1, ENGINE_E_BUSY},
        {"layout: disc removed", false, {}, false, true, -1, ENGINE_E_NO_MEDIUM},
        {"layout: cancel", false, {}, false, false, 10, E_ABORT},
        {"image: cancel", true, {}, false, false, 10, E_ABORT},
    };
    for (const Case& c : cases) {
        EngineWorld world;
        world.add(EngineWorld::dvdWriter('E'));
        // Rows without a fault have an empty operation, which must not be handed to the world as
        // one.
        if (!c.fault.operation.empty()) world.fault(c.fault);
        world.write();
        Job job('E');
        CDirectBurnSource layout;
        CDiscImageSource image;
        ASSERT_EQ(S_OK, c.image ? image.SetFilename(iso.c_str()) : layout.SetFilename(folder.c_str()));
        // Changed after the recorder and the source were chosen, so the trouble appears between
        // the set-up and the burn, where the job itself has to meet it.
        if (c.busy) world.setKey('E', "Busy", "1");
        if (c.removed) world.setKey('E', "Medium", "none");
        job.callback.cancelAt = c.cancelAt;
        // The two sources are different classes, so one branch is cast to their common interface
        // to give the expression a single type.
        _burndiscinfo_tag info = job.record(c.image ? static_cast<IBurnDataSource*>(&image) : &layout);
        // Starting the job succeeds even in the failing cases; what went wrong is told only
        // through code 2.
        ASSERT_EQ(S_OK, job.factory.Burn(&info)) << c.name;
        ASSERT_TRUE(job.sink.waitForEnd()) << c.name;
        EXPECT_EQ(c.expected, job.sink.result()) << c.name;
        // A failing or cancelled job closes its frame like any other. Without this code a window
        // waiting for the end would wait on.
        EXPECT_EQ((std::pair<UINT, long>{BURN_CODE_THREAD, 0}), job.sink.codes.back()) << c.name;
        // A disc taken out has no state worth reading, so that row looks at the medium. The others
        // must find the disc blank, even after an error at 50 percent.
        EXPECT_EQ(c.removed ? "none" : "blank", world.key('E', c.removed ? "Medium" : "State")) << c.name;
        // The burning state has to be cleared on the failing paths as well, or the recorder would
        // look occupied to the next job.
        EXPECT_FALSE(job.recorders.IsBurning());
    }
}
