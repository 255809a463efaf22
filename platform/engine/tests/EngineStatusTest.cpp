// The engine status object as the burn libraries reach it: its words for
// result and message codes, its error box, how it digests the notification
// records of a burn, and the disc the pre-burn checks accept.

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "SlotCaller.h"
#include "testkit/DialogLook.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

Ptr<IUnknown> engineStatus() { return makeObject(kEngineClass, kEngineStatus); }

// The engine's text for a code, or "(none)" with the failure.
std::string textOf(IUnknown* status, DWORD code) {
    char buffer[260];
    std::memset(buffer, 'x', sizeof buffer);
    HRESULT hr = slot<HRESULT>(status, 5, code, buffer);
    if (hr == S_OK) return buffer;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), hr);
    EXPECT_EQ('\0', buffer[0]);
    return "(none)";
}

TEST(EngineStatus, WordsEveryCodeItKnows) {
    EngineWorld world;
    world.write();
    auto status = engineStatus();
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        // The messages of the pre-burn checks.
        {34153, "The recorder is not ready. Wait until the disc in it is ready, then choose Retry."},
        {34154, "There is no disc that can be written in the recorder. Insert a writable disc, then choose Retry."},
        {34186, "The disc in the recorder already holds data.\n\nDo you want to write to it?"},
        {34187, "The recorder holds a DVD, but the project is for a CD. Insert a CD, then choose Retry."},
        {34403, "The rewritable disc in the recorder holds data. It will be erased before the project is "
                "written.\n\nDo you want to continue?"},
        {34404, "The DVD in the recorder is a pressed disc and cannot be written. Insert a writable DVD."},
        {32260, "The project is larger than 700 MB. Some recorders and players cannot read a CD this full.\n\n"
                "Do you want to continue?"},
        {32263, "The project is larger than the room left on the disc in the recorder.\n\nDo you want to try to "
                "write it anyway?"},
        // Engine results, by the result or by their message's id.
        {0x80041454, "The recorder is in use by another program."},
        {5205, "There is no disc in the recorder."},
        {0x8004148C, "The recording engine does not write the DVD+VR format. Write the project as DVD-Video "
                     "instead."},
        // A progress status.
        {5933, "Writing the disc"},
        // Codes it has no words for.
        {0x80004005, "(none)"},
        {0x80041500, "(none)"},
        {0, "(none)"},
        {12345, "(none)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, textOf(status.get(), c.code)) << std::hex << c.code;
    EXPECT_EQ(E_POINTER, slot<HRESULT>(status.get(), 5, (DWORD)34153, (char*)nullptr));
}

// Finds the engine's error box, keeps its text and picture, and closes it.
class ErrorBoxCloser {
public:
    ErrorBoxCloser()
        : m_thread([this] {
              for (int i = 0; i < 400 && m_text.empty(); ++i) {
                  HWND box = FindWindowA("#32770", "Recording engine");
                  HWND text = box ? GetDlgItem(box, 0xFFFF) : nullptr;
                  char body[1024] = "";
                  if (box && IsWindowVisible(box) && text && GetWindowTextA(text, body, sizeof body) > 0) {
                      testkit::SaveDialogScreenshot(box, "engine-error-box");
                      m_owner = GetWindow(box, GW_OWNER);
                      m_text = body;
                      PostMessageA(box, WM_COMMAND, IDOK, 0);
                  }
                  Sleep(25);
              }
          }) {}
    std::string text() {
        m_thread.join();
        return m_text;
    }
    HWND owner() const { return m_owner; }

private:
    std::string m_text;
    HWND m_owner = nullptr;
    std::thread m_thread;
};

TEST(EngineStatus, ShowsItsMessageForACodeOverTheOwner) {
    EngineWorld world;
    world.write();
    auto status = engineStatus();
    HWND owner = CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
    {
        ErrorBoxCloser closer;
        EXPECT_EQ(S_OK, slot<HRESULT>(status.get(), 4, owner, (long)0x80041455, "Drive E:"));
        EXPECT_EQ("There is no disc in the recorder.\n\nCode: 0x80041455\n\nDrive E:", closer.text());
        EXPECT_EQ(owner, closer.owner());
    }
    {
        // A code without words of its own: the engine's general words.
        ErrorBoxCloser closer;
        EXPECT_EQ(S_OK, slot<HRESULT>(status.get(), 4, owner, (long)E_FAIL, (const char*)nullptr));
        EXPECT_EQ("The recording engine reported an error.\n\nCode: 0x80004005", closer.text());
    }
    DestroyWindow(owner);
}

struct Record {
    HWND window;
    void* callback;
    void* controller;
    void* options;
    DWORD engine[2];
    char text[520];
    int kind;
    long value;
};
static_assert(sizeof(Record) == 552, "notification record as the burn libraries lay it out");

BOOL digest(IUnknown* status, int kind, long value, const char* text = "", std::string* after = nullptr) {
    Record r = {};
    std::strcpy(r.text, text);
    r.kind = kind;
    r.value = value;
    BOOL taken = slot<BOOL>(status, 3, &r);
    if (after) *after = r.text;
    return taken;
}

TEST(EngineStatus, DigestsNotificationRecordsByKind) {
    EngineWorld world;
    world.write();
    auto status = engineStatus();
    IUnknown* s = status.get();
    std::string text;
    // Messages: an engine status id gets its words and is left to show; the
    // same message again is thinned out, an empty one is taken.
    EXPECT_FALSE(digest(s, 0, 5933, "", &text));
    EXPECT_EQ("Writing the disc", text);
    EXPECT_TRUE(digest(s, 0, 0, "Writing the disc"));
    EXPECT_FALSE(digest(s, 0, 0, "Closing the session"));
    EXPECT_TRUE(digest(s, 0, 0, ""));
    // Status texts pass once each.
    const char* closing = "Closing the disc";
    EXPECT_TRUE(digest(s, 3, (long)closing));
    EXPECT_FALSE(digest(s, 3, (long)closing));
    EXPECT_FALSE(digest(s, 3, (long)""));
    EXPECT_FALSE(digest(s, 3, 0));
    // Notes pass when they hold a text.
    EXPECT_TRUE(digest(s, 10, (long)closing));
    EXPECT_FALSE(digest(s, 10, 0));
    // Phases, engine threads, ends and finishes are taken; kinds the engine
    // does not know are not.
    for (int kind : {4, 5, 2, 11}) EXPECT_TRUE(digest(s, kind, 3)) << kind;
    for (int kind : {6, 7, 8, 9, 12}) EXPECT_FALSE(digest(s, kind, 3)) << kind;
    EXPECT_FALSE(slot<BOOL>(s, 3, (Record*)nullptr));
    // After an end, the message passed before shows again.
    EXPECT_TRUE(digest(s, 2, 1));
    EXPECT_FALSE(digest(s, 0, 0, "Closing the session"));
}

// The second of two percents, given right after the first; whether it
// passed, or -1 when the machine took too long between them to tell.
int secondOfTwo(IUnknown* s, long first, long second) {
    const DWORD start = GetTickCount();
    EXPECT_TRUE(digest(s, 1, first));
    BOOL passed = digest(s, 1, second);
    return GetTickCount() - start < 200 ? passed : -1;
}

TEST(EngineStatus, ThinsProgressToWhatCanBeSeen) {
    EngineWorld world;
    world.write();
    auto status = engineStatus();
    IUnknown* s = status.get();
    EXPECT_NE(TRUE, secondOfTwo(s, 10, 11));  // too soon after the last
    EXPECT_TRUE(digest(s, 1, 0));    // a start always passes
    EXPECT_TRUE(digest(s, 1, 100));  // and so does the end
    EXPECT_FALSE(digest(s, 1, 101));
    EXPECT_FALSE(digest(s, 1, -1));
    ASSERT_EQ(S_OK, slot<HRESULT>(s, 6));  // ResetLastDispTime
    EXPECT_NE(TRUE, secondOfTwo(s, 12, 13));
    Sleep(300);
    EXPECT_TRUE(digest(s, 1, 13));
    Sleep(300);
    EXPECT_FALSE(digest(s, 1, 13));  // the same percent again
    EXPECT_TRUE(digest(s, 1, 14));
}

TEST(EngineStatus, AcceptsTheDiscInTheActiveRecorder) {
    EngineWorld world;
    testkit::RecorderSetup empty = EngineWorld::dvdWriter('E');
    empty.medium = "none";
    world.add(empty).add(EngineWorld::cdWriter('F')).write();
    auto status = engineStatus();
    EXPECT_EQ((HRESULT)0x80041455, slot<HRESULT>(status.get(), 7, 0));
    auto ctrl = makeObject(kDeviceCtrlClass, kDeviceCtrl);
    ASSERT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 5, (int)'F', 1));
    EXPECT_EQ(S_OK, slot<HRESULT>(status.get(), 7, 0));
    EXPECT_NE(std::string::npos, world.logText().find("F AcceptDisc() = 0x00000000"));
}

}  // namespace
}  // namespace enginetest
