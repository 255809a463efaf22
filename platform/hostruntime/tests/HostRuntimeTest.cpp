// A host program and two libraries it loads share one class library, one
// SkinCtl and one q32Comm: strings, string arrays, windows, resources,
// keystrokes, message-box answers and errors pass between them as inside
// one program.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <malloc.h>
#include <string>
#include <thread>

#include "HostTestLibs.h"
#include "copyengine/CopyEngine.h"
#include "q32Comm.h"
#include "testkit/DialogLook.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {

// A global, so it is constructed before main runs and is in place when the tests call into the
// libraries. Its name is what LibB_GetState is expected to report, and HostWindowTest sets its
// m_pMainWnd.
CWinApp theApp("Host Runtime Test");

// Every heap of the process is consistent (the C run time's and Windows').
bool HeapsValid()
{
    // This covers the heap of the C run time this program uses; the Windows heaps are walked
    // separately below.
    if (_heapchk() != _HEAPOK)
        return false;
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr))
            return false;
    return true;
}

std::string Text(const CString& s) { return std::string((LPCTSTR)s); }

// Runs the messages waiting in this thread's queue through the host's loop
// (the application's PumpMessage, with PreTranslateMessage).
void PumpWaiting()
{
    MSG msg;
    // The peek leaves the message in the queue because PumpMessage fetches it itself. Peeking
    // first also keeps PumpMessage from blocking on an empty queue. A quit message makes it return
    // FALSE and ends the loop.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!theApp.PumpMessage())
            break;
}

// The result has no trailing backslash: the last one in the program's path is overwritten with a
// terminator, so C:\t\x.exe gives C:\t. Callers add their own separator.
std::string BinFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return path;
}

TEST(HostStrings, CrossTheLibraryBorderInEveryDirection)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // The cases differ in which side creates, changes and destroys the string. The two by-value
    // results, 2 and 6, are both two more than the length passed in (0 and 4).
    const Case cases[] = {
        {"empty made in the library, destroyed in the host", [] { EXPECT_TRUE(LibA_MakeString(0).IsEmpty()); }},
        {"text made in the library", [] { EXPECT_EQ("made in A", Text(LibA_MakeString(1))); }},
        {"text formatted in the library", [] { EXPECT_EQ("formatted in A 2", Text(LibA_MakeString(2))); }},
        {"library's empty appended in the host",
         [] {
             CString s = LibA_MakeString(0);
             s += "host";
             EXPECT_EQ("host", Text(s));
         }},
        {"host's empty appended in the library",
         [] {
             CString s;
             LibA_Append(s, "lib");
             EXPECT_EQ("lib", Text(s));
         }},
        {"host's text appended in the library until it grows",
         [] {
             CString s("a");
             // One character plus 100 times two gives 201. The text outgrows its first buffer on
             // the way, so growth across the border is exercised as well as the append.
             for (int i = 0; i < 100; ++i)
                 LibA_Append(s, "bc");
             EXPECT_EQ(201, s.GetLength());
         }},
        {"host's text assigned an empty one in the library",
         [] {
             CString s("was here");
             LibA_Assign(s, CString());
             EXPECT_TRUE(s.IsEmpty());
         }},
        {"host's empty assigned the library's text",
         [] {
             CString s;
             LibA_Assign(s, LibA_MakeString(1));
             EXPECT_EQ("made in A", Text(s));
         }},
        {"host's text emptied in the library, then reused",
         [] {
             CString s("text");
             // The append that follows must start from length zero; a stale length or leftover
             // text would show up as more than "again".
             LibA_Empty(s);
             s += "again";
             EXPECT_EQ("again", Text(s));
         }},
        {"empty by value", [] { EXPECT_EQ(2, LibA_TakeByValue(CString())); }},
        {"text by value", [] { EXPECT_EQ(6, LibA_TakeByValue(CString("text"))); }},
        {"made by the library, deleted by the host",
         [] {
             // Ownership passes to the host here. The delete below is valid only if the library's
             // new and the host's delete use the same heap.
             CString* p = LibA_NewString("lib");
             *p += "+host";
             EXPECT_EQ("lib+host", Text(*p));
             delete p;
         }},
        {"made by the host, deleted by the library",
         [] {
             CString* p = new CString;
             LibA_Append(*p, "x");
             LibA_DeleteString(p);
         }},
        {"empty made by the host, deleted by the library", [] { LibA_DeleteString(new CString); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // The heaps are checked after each case, so damage is reported under the name of the case
        // that caused it.
        EXPECT_TRUE(HeapsValid());
    }
}

TEST(HostStrings, ArraysAndListsTheHostOwns)
{
    {
        // The inner block ends the array's life before the last heap check, so that check also
        // covers the host freeing elements the library added.
        CStringArray items;
        LibA_FillArray(items, 50);
        ASSERT_EQ(50, (int)items.GetSize());
        EXPECT_EQ("item 1", Text(items[0]));
        EXPECT_EQ("item 50", Text(items[49]));
        items[0] += " changed";
        items.RemoveAt(1, 10);
        // LibA_FillArray appends and numbers from 1 again: 50 less 10 plus 2 gives 42 elements,
        // and the last one, at index 41, is "item 2".
        LibA_FillArray(items, 2);
        EXPECT_EQ(42, (int)items.GetSize());
        EXPECT_EQ("item 2", Text(items[41]));
    }
    CStringList list;
    list.AddTail("C:\\a");
    // The empty element must survive the join, which shows as two separators in a row.
    list.AddTail(CString());
    list.AddTail("D:\\b");
    EXPECT_EQ("C:\\a;;D:\\b", Text(LibA_JoinList(&list)));
    EXPECT_TRUE(HeapsValid());
}

// Exported by test library S, which links the class library statically.
extern "C" {
__declspec(dllimport) int LibS_AppendByValue(CString str);
__declspec(dllimport) CString LibS_MakeEmpty();
__declspec(dllimport) void LibS_Append(CString& str, LPCTSTR lpszMore);
__declspec(dllimport) void LibS_Empty(CString& str);
}

// Empty strings are the delicate case: each copy of the class library has its own representation
// of one, and neither copy may free the other's. The cases therefore hand empty strings over in
// both directions and then destroy or extend them.
TEST(HostStrings, EmptyStringsOfTwoCopiesOfTheClassLibrary)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // As with library A, the by-value results are two more than the length passed in: 0 gives 2
    // and 1 gives 3.
    const Case cases[] = {
        {"host's empty by value, appended there", [] { EXPECT_EQ(2, LibS_AppendByValue(CString())); }},
        {"host's text by value", [] { EXPECT_EQ(3, LibS_AppendByValue(CString("a"))); }},
        {"its empty destroyed here", [] { EXPECT_TRUE(LibS_MakeEmpty().IsEmpty()); }},
        {"its empty appended here",
         [] {
             CString s = LibS_MakeEmpty();
             s += "host";
             EXPECT_EQ("host", Text(s));
         }},
        {"host's empty appended there",
         [] {
             CString s;
             LibS_Append(s, "S");
             s += "+host";
             EXPECT_EQ("S+host", Text(s));
         }},
        {"host's text emptied there, appended here",
         [] {
             CString s("text");
             LibS_Empty(s);
             s += "again";
             EXPECT_EQ("again", Text(s));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Freeing memory the heap never gave (one copy's empty string freed
        // by the other) fails with ERROR_INVALID_PARAMETER under Wine, where
        // the heap survives it; Windows' heap would be damaged.
        SetLastError(0);
        c.run();
        // The last error is read before HeapsValid runs, because the calls in there could change
        // it.
        EXPECT_EQ(0u, GetLastError());
        EXPECT_TRUE(HeapsValid());
    }
}

// CopyEngine links the class library statically: a string by value made
// here (empty or not) is read and destroyed by its own copy of CString.
TEST(HostStrings, ByValueIntoAStaticallyLinkedLibrary)
{
    // The full path makes Windows load the library beside this program instead of searching for
    // one of the same name.
    const std::string dll = BinFolder() + "\\CopyEngine.dll";
    HMODULE h = LoadLibraryA(dll.c_str());
    ASSERT_NE(nullptr, h) << dll;
    // The function is looked up by ordinal: MAKEINTRESOURCE puts the number where GetProcAddress
    // otherwise expects a name.
    auto check = reinterpret_cast<PFN_COPYENGINE_CHECK_FOLDER>(
        GetProcAddress(h, MAKEINTRESOURCE(COPYENGINE_ORD_CHECK_FOLDER)));
    ASSERT_NE(nullptr, check);
    testkit::TempDir dir;
    std::string full = dir.makeDir("full");
    dir.writeFile("full\\one.txt", "1");
    // A string that once held text reaches the empty state by another way than one constructed
    // empty, so both are among the cases.
    CString emptied("was here");
    emptied.Empty();
    struct {
        CString path;
        BYTE expected;
    } cases[] = {{CString(), 0}, {emptied, 0}, {CString(full.c_str()), 1}, {LibA_MakeString(0), 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(Text(c.path));
        // The answer is compared as zero or not zero. The folder holding one.txt must give a
        // nonzero answer, and the three empty paths must give zero.
        EXPECT_EQ(c.expected, check(c.path, 0, 0) != 0);
        EXPECT_TRUE(HeapsValid());
    }
    FreeLibrary(h);
}

TEST(HostResources, OneChainForTheHostAndItsLibraries)
{
    CString s;
    // The text lies in library A, yet the host asks without naming a module. The next two checks
    // go the other way, from A to the host and from A to B.
    EXPECT_TRUE(s.LoadString(IDS_LIBA_TEXT));
    EXPECT_EQ("Text of library A", Text(s));
    EXPECT_EQ("Text of the host", Text(LibA_LoadString(IDS_HOST_TEXT)));
    EXPECT_EQ("Runs the page's job", Text(LibA_LoadString(IDS_LIBB_TIP)));
    // No module has this id. The failed load must also clear the string, which still holds library
    // A's text from above.
    EXPECT_FALSE(s.LoadString(3999));
    EXPECT_TRUE(s.IsEmpty());

    CDialog dlg;
    // The dialog's template is found by id through the same chain as the strings, so the host can
    // create a dialog that lives in library A.
    ASSERT_TRUE(dlg.Create(IDD_LIBA_DIALOG));
    EXPECT_NE(nullptr, dlg.GetDlgItem(IDC_LIBA_EDIT));
    dlg.DestroyWindow();
}

// Gives a test a real main window, registered with the application object, so that library code
// asking for the main window or needing a parent finds one.
class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(nullptr, "Host frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 240)));
        m_frame.ShowWindow(SW_SHOW);
        theApp.m_pMainWnd = &m_frame;
    }
    void TearDown() override
    {
        // This comes before the window is destroyed because MFC posts a quit message when a
        // thread's main window goes away. That message would stop PumpWaiting early in a later
        // test.
        theApp.m_pMainWnd = nullptr;
        m_frame.DestroyWindow();
    }
    CFrameWnd& Frame() { return m_frame; }

private:
    // Destroyed by the test, not by PostNcDestroy.
    class HostFrame : public CFrameWnd {
    protected:
        // CFrameWnd deletes itself at this point by default. Here the frame is a member of the
        // fixture, so that would free memory which was never allocated on its own.
        void PostNcDestroy() override {}
    };
    HostFrame m_frame;
};

TEST_F(HostWindowTest, LibrarySeesTheHostsStateOnAnyThread)
{
    // The same checks run on three threads: the test's own, a plain std::thread that the class
    // library did not start, and a CWinThread. The library's answers must therefore not depend on
    // state kept for the calling thread.
    auto expectHostState = [this] {
        LibBState state = LibB_GetState();
        EXPECT_EQ(Frame().GetSafeHwnd(), state.hMainWnd);
        EXPECT_EQ("Host Runtime Test", Text(state.strAppName));
        EXPECT_EQ(GetModuleHandleA(nullptr), state.hInstance);
    };
    expectHostState();
    std::thread plain(expectHostState);
    plain.join();
    struct Worker {
        // AfxBeginThread takes a plain function and one pointer, so the pointer carries the
        // std::function to call. That object must outlive the thread.
        static UINT Run(LPVOID p)
        {
            (*static_cast<std::function<void()>*>(p))();
            return 0;
        }
    };
    std::function<void()> body = expectHostState;
    // The thread starts suspended so that auto-delete can be switched off before it runs.
    // Otherwise it could finish and delete its own object while the test still needs the handle in
    // it. The test then deletes the object itself.
    CWinThread* worker = AfxBeginThread(&Worker::Run, &body, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, worker);
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    WaitForSingleObject(worker->m_hThread, 30000);
    delete worker;
}

TEST_F(HostWindowTest, ModelessPageOfALibraryTakesKeysAndMouseFromTheHostsLoop)
{
    CDialog* page = LibB_CreatePage(&Frame());
    ASSERT_NE(nullptr, page);
    HWND edit = page->GetDlgItem(IDC_LIBB_EDIT)->GetSafeHwnd();
    HWND button = page->GetDlgItem(IDC_LIBB_BUTTON)->GetSafeHwnd();

    // The keys are posted, not sent: a sent message goes straight to the window procedure and
    // would bypass the loop's PreTranslateMessage, which is what this test is about.
    PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpWaiting();
    // The accelerator Ctrl+R, with Ctrl held in this thread's key state.
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held[256];
    memcpy(held, keys, sizeof(held));
    // The high bit marks a key as down. The posted message carries just the R, so the accelerator
    // match has to find Ctrl in the key state, and the queue must be pumped before that state is
    // restored.
    held[VK_CONTROL] = 0x80;
    SetKeyboardState(held);
    PostMessage(edit, WM_KEYDOWN, 'R', 0);
    PumpWaiting();
    // Without this, later tests on the same thread would still see Ctrl held.
    SetKeyboardState(keys);
    PostMessage(button, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    PumpWaiting();

    LibBPageLog log = LibB_PageLog(page);
    EXPECT_EQ(1, log.nEscapes);
    EXPECT_EQ(1, log.nRunCommands);
    EXPECT_GE(log.nRelayedMouse, 1);
    EXPECT_EQ("Runs the page's job", Text(log.strTip));
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));  // ESC did not close it
    // The page came from library B, so it is handed back there to be destroyed.
    LibB_DestroyPage(page);
}

TEST(HostObjects, RunTimeClassesOfOneLibraryKnownEverywhere)
{
    // The second argument picks the class: FALSE gives a CTestPlayItem, TRUE the CTestVideoItem
    // derived from it.
    CObject* item = LibA_NewItem("title 1", FALSE);
    CObject* video = LibA_NewItem("title 2", TRUE);
    // IsKindOf compares addresses of class records up the chain of bases, not names. It holds
    // across modules only while they all refer to one record for a class; a second copy would make
    // these checks fail.
    EXPECT_TRUE(item->IsKindOf(RUNTIME_CLASS(CTestPlayItem)));
    EXPECT_FALSE(item->IsKindOf(RUNTIME_CLASS(CTestVideoItem)));
    EXPECT_TRUE(video->IsKindOf(RUNTIME_CLASS(CTestPlayItem)));
    EXPECT_TRUE(video->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(item->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(LibB_IsPlayItem(item));
    EXPECT_FALSE(LibB_IsVideoItem(item));
    EXPECT_TRUE(LibB_IsVideoItem(video));
    // The window is never created; the run-time class check needs just the C++ object.
    CWnd wnd;
    EXPECT_FALSE(LibB_IsPlayItem(&wnd));
    EXPECT_STREQ("CTestVideoItem", video->GetRuntimeClass()->m_lpszClassName);
    delete item;
    delete video;
}

TEST(HostPrompts, TheHostAnswersTheLibrarysMessageBoxes)
{
    testkit::UiAnswers ui;
    // Answers are used in the order they are queued, so the first question gets No and the second
    // Yes.
    ui.answerNext(IDNO);
    ui.answerNext(IDYES);
    EXPECT_EQ(IDNO, LibB_Ask("Erase the disc?"));
    EXPECT_EQ(IDYES, LibB_Ask("Burn now?"));
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_EQ("Erase the disc?", ui.prompts()[0].text);
    // The masks keep the button and icon bits and drop other flags, such as the default button or
    // modality.
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), ui.prompts()[1].type & (MB_TYPEMASK | MB_ICONMASK));
}

typedef int(__cdecl* PFN_KTR_SET_ERROR)(HINSTANCE, int, int, int, BOOL);

TEST(HostErrors, WhatAnyLibraryStoresTheHostReadsBack)
{
    // Both libraries export this name, so it is fetched from each module by its own handle instead
    // of being linked once.
    auto setErrorA = reinterpret_cast<PFN_KTR_SET_ERROR>(GetProcAddress(LibA_Instance(), "ktrSetError"));
    auto setErrorB = reinterpret_cast<PFN_KTR_SET_ERROR>(GetProcAddress(LibB_Instance(), "ktrSetError"));
    ASSERT_NE(nullptr, setErrorA);
    ASSERT_NE(nullptr, setErrorB);

    char text[1024];
    int detail, major, minor;
    // A stores a code without a text; B's message by id appends it.
    EXPECT_EQ(1001 - 19000, setErrorA(LibA_Instance(), 1001, 7, 1234, FALSE));
    // The store holds 1001 as it was passed in, although the setter returned 1001 - 19000 =
    // -17999.
    EXPECT_EQ(1001, c32GetDLLErrorInfo(text, sizeof(text)));
    EXPECT_STREQ("", text);
    // This puts a text into the shared store for library B's message to pick up in the next step.
    c32SetDLLErrInfo("the recorder stopped", 77, 0, 0, 0, 0);
    EXPECT_EQ(IDS_LIBB_ERROR, setErrorB(LibB_Instance(), IDS_LIBB_ERROR, 5, 4321, TRUE));
    // With TRUE as its last argument the setter treats the number as a string id. The stored code
    // is the id less 10000, and the text is the loaded message, an empty line and the text stored
    // before.
    EXPECT_EQ(IDS_LIBB_ERROR - 10000, c32GetDLLErrorInfo(text, sizeof(text)));
    EXPECT_STREQ("Library B could not write the disc.\r\n\r\nthe recorder stopped", text);
    // The fourth argument comes back split at the hundreds: 4321 gives 43 and 21, and 305 further
    // down gives 3 and 5.
    c32GetDLLErrDetails(&detail, &major, &minor);
    EXPECT_EQ(5, detail);
    EXPECT_EQ(43, major);
    EXPECT_EQ(21, minor);

    // Stored on a worker, read on this thread.
    std::thread worker([&] { setErrorA(LibA_Instance(), 2002, 1, 305, FALSE); });
    // The join makes sure the record is stored before it is read. Reading it here shows that the
    // store belongs to the process and not to a thread.
    worker.join();
    EXPECT_EQ(2002, c32GetDLLErrorInfo(text, sizeof(text)));
    c32GetDLLErrDetails(&detail, &major, &minor);
    EXPECT_EQ(1, detail);
    EXPECT_EQ(3, major);
    EXPECT_EQ(5, minor);
}

TEST(HostErrors, StoreIsWholeUnderConcurrentWriters)
{
    // Two threads store alternating records; every read is one of them,
    // never a mixture.
    std::atomic<bool> stop(false);
    // The code and the text of a record always belong together, which lets the reader recognise a
    // mixture: 11 with the second text, or 22 with the first.
    auto writer = [&stop](const char* textIn, int code) {
        while (!stop)
            c32SetDLLErrInfo(textIn, code, 0, code, code, code);
    };
    std::thread a(writer, "first writer", 11);
    std::thread b(writer, "second writer", 22);
    for (int i = 0; i < 2000; ++i) {
        char text[64];
        // Code and text are fetched in one call; two calls could see different records even if
        // each were whole. A code other than 11 or 22, such as one left by an earlier test before
        // the writers begin, is not judged.
        int code = c32GetDLLErrorInfo(text, sizeof(text));
        if (code == 11) {
            EXPECT_STREQ("first writer", text);
        } else if (code == 22) {
            EXPECT_STREQ("second writer", text);
        }
    }
    // The writers loop until this is set, so it must come before the joins or they would wait for
    // good.
    stop = true;
    a.join();
    b.join();
}

}  // namespace

namespace {

TEST(HostCommonLibrary, OwnTextsPathsAndFolders)
{
    char text[260];
    ASSERT_GT(q32LoadString(Q32_IDS_FILE_MISSING, text, sizeof(text)), 0);
    std::string format = text;
    EXPECT_NE(std::string::npos, format.find("%s"));
    // The first "%s" must also be the last percent sign. In "No %s here" both searches give 3; a
    // second argument would move the second result further right.
    EXPECT_EQ(format.find("%s"), format.rfind('%')) << "one argument only";
    // A missing id gives length 0 and must also empty the buffer, which still holds the text
    // loaded above.
    EXPECT_EQ(0, q32LoadString(3999, text, sizeof(text)));
    EXPECT_STREQ("", text);

    struct {
        const char* path;
        BOOL ok;
        const char* folder;
        const char* name;
    } splits[] = {
        {"C:\\images\\disc.iso", TRUE, "C:\\images\\", "disc.iso"},
        {"C:\\images\\", TRUE, "C:\\images\\", ""},
        {"C:disc.iso", TRUE, "C:", "disc.iso"},
        {"disc.iso", TRUE, "", "disc.iso"},
        {"\\\\server\\share\\a.iso", TRUE, "\\\\server\\share\\", "a.iso"},
        {"", FALSE, "", ""},
    };
    // The separator stays with the folder, so folder and name joined give the path again. A bare
    // "C:" gets no backslash, since that would turn a path relative to the drive's current folder
    // into one from its root.
    for (auto& c : splits) {
        SCOPED_TRACE(c.path);
        char folder[MAX_PATH] = "", name[MAX_PATH] = "";
        EXPECT_EQ(c.ok, ufdSplitPathname(c.path, folder, name));
        if (c.ok) {
            EXPECT_STREQ(c.folder, folder);
            EXPECT_STREQ(c.name, name);
        }
    }
    EXPECT_FALSE(ufdSplitPathname(nullptr, nullptr, nullptr));
    // Three characters plus 300 make 303, more than MAX_PATH (260), so the path is refused. The
    // null outputs here are never filled.
    EXPECT_FALSE(ufdSplitPathname((std::string("C:\\") + std::string(300, 'a')).c_str(), nullptr, nullptr));

    struct {
        const char* in;
        const char* out;
    } slashes[] = {{"C:\\out", "C:\\out\\"}, {"C:\\out\\", "C:\\out\\"}, {"", ""}, {"E:", "E:\\"}};
    // An empty path stays empty, because a lone backslash would mean the root of the current
    // drive. A path that already ends in one gets no second.
    for (auto& c : slashes) {
        CString path(c.in);
        ufdAddSlash(path);
        EXPECT_EQ(c.out, Text(path));
    }

    char four[MAX_PATH], seven[MAX_PATH];
    // Two overloads, with four and seven arguments, must give the same folder. Both calls are
    // asserted because the buffers have no initial value and could not be compared after a
    // failure.
    ASSERT_TRUE(q32GetAppDataFolder(four, MAX_PATH, 1, TRUE));
    ASSERT_TRUE(q32GetAppDataFolder(0, 0, 0, seven, MAX_PATH, 1, TRUE));
    EXPECT_STREQ(four, seven);
}

}  // namespace

namespace {

// A modeless wizard of library B, driven by the sheet's real buttons from
// the host's loop.
class HostWizardTest : public HostWindowTest {
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        m_sheet = LibB_CreateWizard(&Frame());
        ASSERT_NE(nullptr, m_sheet);
        // Handles what creating the sheet left in the queue, so a test starts with a settled first
        // page.
        PumpWaiting();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed, and then there may be no sheet. The sheet goes
        // before the frame, because destroying an owner window takes its owned windows with it.
        if (m_sheet != nullptr)
            LibB_DestroyWizard(m_sheet);
        HostWindowTest::TearDown();
    }
    HWND Button(int id) const { return ::GetDlgItem(m_sheet->m_hWnd, id); }
    // Visibility counts as well as the enabled state: a wizard can hide a button instead of
    // disabling it, as it does when Finish takes the place of Next.
    bool Usable(int id) const
    {
        HWND h = Button(id);
        return h != nullptr && ::IsWindowVisible(h) && ::IsWindowEnabled(h);
    }
    void Click(int id)
    {
        ::SendMessage(Button(id), BM_CLICK, 0, 0);
        // The click itself is handled before SendMessage returns; this deals with messages it left
        // in the queue.
        PumpWaiting();
    }
    std::string Log() const { return Text(LibB_WizardLog(m_sheet)); }
    // The page as the user sees it: laid out without faults, and saved as a
    // picture for a person when screenshots are asked for.
    void LookAt(const char* name)
    {
        // This needs an active page, so it must be called before the wizard is finished or
        // cancelled.
        for (const std::string& fault : testkit::DialogLayoutFaults(m_sheet->GetActivePage()->m_hWnd))
            ADD_FAILURE() << name << ": " << fault;
        testkit::SaveDialogScreenshot(m_sheet->m_hWnd, name);
    }
    CPropertySheet* m_sheet = nullptr;
};

TEST_F(HostWizardTest, ButtonsMoveThroughThePagesInOrder)
{
    // The first page is shown while the sheet initialises.
    EXPECT_EQ("set 1, init", Log());
    EXPECT_EQ(0, m_sheet->GetActiveIndex());
    EXPECT_FALSE(Usable(ID_WIZBACK));
    EXPECT_TRUE(Usable(ID_WIZNEXT));
    EXPECT_TRUE(Usable(IDHELP));
    LookAt("hostruntime_wizard_1");
    Click(ID_WIZBACK);  // disabled on the first page: nothing happens
    EXPECT_EQ(0, m_sheet->GetActiveIndex());

    Click(ID_WIZNEXT);
    EXPECT_EQ(1, m_sheet->GetActiveIndex());
    EXPECT_TRUE(Usable(ID_WIZBACK));
    LookAt("hostruntime_wizard_2");
    Click(ID_WIZNEXT);
    EXPECT_EQ(2, m_sheet->GetActiveIndex());
    EXPECT_TRUE(Usable(ID_WIZFINISH));
    LookAt("hostruntime_wizard_3");
    Click(ID_WIZBACK);
    EXPECT_EQ(1, m_sheet->GetActiveIndex());
    Click(IDHELP);  // the sheet's OnCommand takes it
    EXPECT_EQ(1, m_sheet->GetActiveIndex());
    Click(ID_WIZNEXT);
    Click(ID_WIZFINISH);
    // A modeless sheet that has ended reports no active page. The object itself stays until
    // LibB_DestroyWizard, so its log can still be read.
    EXPECT_EQ(nullptr, m_sheet->GetActivePage());
    // Next is logged by the sheet ahead of the page change ("next, kill 1, set 2"), while Back
    // leaves just the change itself ("kill 3, set 2"). Finish adds no "kill 3", as the last page
    // is not left for another.
    EXPECT_EQ("set 1, init, next, kill 1, set 2, next, kill 2, set 3, kill 3, set 2, help, next, kill 2, set 3, finish",
              Log());
}

TEST_F(HostWizardTest, CancelAndTheSystemMenusCloseAskThePage)
{
    Click(IDCANCEL);
    EXPECT_EQ(nullptr, m_sheet->GetActivePage());
    EXPECT_EQ("set 1, init, querycancel, reset", Log());

    // A sheet that has ended cannot be used again, so the second half needs a new one, whose log
    // starts afresh. Storing it in m_sheet leaves its destruction to TearDown.
    LibB_DestroyWizard(m_sheet);
    m_sheet = LibB_CreateWizard(&Frame());
    ASSERT_NE(nullptr, m_sheet);
    PumpWaiting();
    // Closing from the system menu adds "sysclose" and then takes the same path as the Cancel
    // button.
    m_sheet->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpWaiting();
    EXPECT_EQ(nullptr, m_sheet->GetActivePage());
    EXPECT_EQ("set 1, init, sysclose, querycancel, reset", Log());
}

TEST_F(HostWizardTest, APageReachesTheSheetsButtonsAndSystemMenu)
{
    LibB_LockSheetFromPage(m_sheet);
    EXPECT_FALSE(::IsWindowEnabled(Button(IDCANCEL)));
    // FALSE returns the menu as it stands; TRUE would reset it to the default and lose the change
    // being checked.
    HMENU menu = ::GetSystemMenu(m_sheet->m_hWnd, FALSE);
    EXPECT_TRUE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(HostWindowTest, ModalWizardRunsThroughTheLibrarysLoop)
{
    // Going by the expected logs, N, B, F and C press Next, Back, Finish and Cancel, and E types
    // ESC. "NBNNF" thus shows pages 1, 2, 1, 2, 3 and then finishes.
    struct {
        const char* script;
        INT_PTR result;
        const char* log;
    } cases[] = {
        // Pressed by the pages (PSM_PRESSBUTTON), not clicked: the sheet's
        // OnCommand sees no "next".
        {"NNF", ID_WIZFINISH, "set 1, init, kill 1, set 2, kill 2, set 3, finish"},
        {"NBNNF", ID_WIZFINISH, "set 1, init, kill 1, set 2, kill 2, set 1, kill 1, set 2, kill 2, set 3, finish"},
        {"C", IDCANCEL, "set 1, init, querycancel, reset"},
        // ESC typed into the first page's field goes through the sheet's
        // PreTranslateMessage to its Cancel.
        {"E", IDCANCEL, "set 1, init, querycancel, reset"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        CString log;
        // The call returns once the wizard has ended, and its result is the id of the button that
        // ended it.
        EXPECT_EQ(c.result, LibB_RunWizard(&Frame(), c.script, log));
        EXPECT_EQ(c.log, Text(log));
        // A modal sheet disables its parent while it runs; a frame left disabled would take no
        // more input.
        EXPECT_TRUE(Frame().IsWindowEnabled());
    }
}

}  // namespace
