// Worlds the engine cannot use as written: refused with a reason in the
// call log, never read as another world; values it can repair are repaired
// and logged.

#include <engine/WorldErrors.h>

#include <fstream>

#include "EngineTestSupport.h"
#include "testkit/TempDir.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// Searches the whole log for a plain fragment, so callers may give just the start of a message,
// such as "World(ReadyAt -5".
bool logSays(const EngineWorld& world, const std::string& text) {
    return world.logText().find(text) != std::string::npos;
}

// Points TXENGINE_WORLD at a path for the life of the object.
class WorldPath {
public:
    // GetEnvironmentVariableA returns the length without the terminator when the value fits, and
    // the size it needs when it does not. So n below the buffer size means a complete value, and
    // just such a value is kept for the destructor.
    explicit WorldPath(const std::string& path) {
        char old[4096];
        DWORD n = GetEnvironmentVariableA("TXENGINE_WORLD", old, sizeof old);
        m_had = n > 0 && n < sizeof old;
        if (m_had) m_old.assign(old, n);
        SetEnvironmentVariableA("TXENGINE_WORLD", path.c_str());
    }
    // A null value deletes the variable, so a test that found it unset leaves it unset rather than
    // empty.
    ~WorldPath() { SetEnvironmentVariableA("TXENGINE_WORLD", m_had ? m_old.c_str() : nullptr); }

private:
    std::string m_old;
    bool m_had = false;
};

// Creates a device manager just to learn whether the engine accepts the world; the object is given
// back at once and the result of the creation is what callers compare.
HRESULT makeManager() {
    IEngineDeviceManager* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineDeviceManager, (void**)&manager);
    if (manager) manager->Release();
    return hr;
}

TEST(WorldCheck, AContentFileIsAPlainNameInTheWorldFolder) {
    // A folder apart from the world, holding a file that two checks rest on: its absolute path is
    // one of the refused names, and its text must be unchanged after all of them were tried.
    testkit::TempDir outside;
    outside.writeFile("x", "the user's file");
    // Each name leaves the plain-name form in its own way: parent folders with either slash, an
    // absolute path, a sub-folder, a path relative to drive C's current folder, a device name that
    // Windows honours despite the extension, an empty name, and a trailing dot, which Win32 drops
    // so that "disc.img." would open "disc.img".
    const std::string refused[] = {"..\\..\\x", outside.file("x"), "sub\\disc.img", "../x", "C:x", "NUL.img",
                                   "", "disc.img."};
    for (const std::string& name : refused) {
        SCOPED_TRACE("ContentFile=" + name);
        EngineWorld world;
        testkit::RecorderSetup setup = EngineWorld::cdWriter('E');
        setup.medium = "CD-RW";
        // The disc is given as one already written to, so an Erase that went ahead would have a
        // state to change; the last check of the loop sees that it did not.
        setup.state = "appendable";
        setup.extra = {{"ContentFile", name}};
        world.add(setup).write();
        auto device = deviceFor('E');
        ASSERT_TRUE(device) << "the recorder is listed, with its error";
        DWORD flags = 0;
        EXPECT_EQ(ENGINE_E_BAD_WORLD, device->GetDiscFlags(&flags, nullptr));
        EXPECT_EQ(ENGINE_E_BAD_WORLD, device->Erase(0, nullptr));
        EXPECT_TRUE(logSays(world, "World(ContentFile")) << world.logText();
        EXPECT_EQ("appendable", world.key('E', "State"));
    }
    EXPECT_EQ("the user's file", testkit::readFile(outside.file("x")));

    // A plain name with spaces is a content file like any other.
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::cdWriter('E');
    setup.medium = "CD-RW";
    setup.state = "appendable";
    setup.extra = {{"ContentFile", "my disc.img"}};
    world.add(setup).write();
    // Written after write() has set up the world. The stream is a temporary that closes at the end
    // of this statement, so the file is complete and no longer open when Erase comes to it.
    std::ofstream(world.folder() + "\\my disc.img") << "data";
    EXPECT_EQ(S_OK, deviceFor('E')->Erase(0, nullptr));
    // A successful Erase of a disc with an accepted content file takes the file itself away, not
    // just the entry in the world.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((world.folder() + "\\my disc.img").c_str()));
}

TEST(WorldCheck, AnUnknownMediumIsRefusedAndKept) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.medium = "DVD-X";
    // The second recorder is sound, to show that a bad medium is an error of its own recorder and
    // does not spoil the rest of the world.
    world.add(setup).add(EngineWorld::cdWriter('F')).write();
    DWORD flags = 0;
    EXPECT_EQ(ENGINE_E_BAD_WORLD, deviceFor('E')->GetDiscFlags(&flags, nullptr));
    EXPECT_EQ(S_OK, deviceFor('F')->GetDiscFlags(&flags, nullptr)) << "the other recorder works";
    EXPECT_TRUE(logSays(world, "World(Medium \"DVD-X\" is unknown)")) << world.logText();
    // The refused value has to stay as written: it is neither replaced by a known medium nor
    // cleared.
    EXPECT_EQ("DVD-X", world.key('E', "Medium"));
}

// Here the manager itself cannot be created, unlike an unknown medium, which is reported by the
// one device that has it.
TEST(WorldCheck, RecordersThatShareALetterAreNoWorld) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('E')).write();
    // Taken after write() and before the engine first reads the world, so the comparison at the
    // end shows that refusing the world changes no byte of the file.
    std::string before = testkit::readFile(world.iniPath());
    EXPECT_EQ(ENGINE_E_BAD_WORLD, makeManager());
    EXPECT_TRUE(logSays(world, "both have Letter E")) << world.logText();
    EXPECT_EQ(before, testkit::readFile(world.iniPath()));
}

TEST(WorldCheck, AWorldFolderThatCannotBeUsedIsAnError) {
    testkit::TempDir dir;
    dir.writeFile("a-file", "");
    // Three ways a path fails, each with its own Windows error: a file stands where the folder
    // should be, the parent folder does not exist, and one path component of 300 characters
    // exceeds the 255 that Windows file systems allow.
    const struct {
        std::string path;
        HRESULT hr;
    } cases[] = {
        {dir.file("a-file"), HRESULT_FROM_WIN32(ERROR_DIRECTORY)},
        {dir.file("missing\\world"), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {dir.file(std::string(300, 'w')), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Lives for one pass of the loop, so the earlier value is back before the next case sets
        // its own path.
        WorldPath world(c.path);
        EXPECT_EQ(c.hr, makeManager());
    }
    // The refused path was missing\world; its parent must not have been created in the attempt.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.file("missing").c_str()));
    {
        WorldPath world("Q:\\world");  // a drive that is not there
        EXPECT_TRUE(FAILED(makeManager()));
    }
}

TEST(WorldCheck, RepairedValuesAreWrittenBackAndLogged) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.state = "appendable";
    setup.used = 3000000;  // above a DVD-R's 2298496 blocks
    world.add(setup).write();
    auto client = clientFor('E');
    auto info = query<IEngineDiscInfo>(client.get(), IID_IEngineDiscInfo);
    // freeBlocks starts at 1 and the others that are checked start at 0, so the expected 0 free
    // and 2298496 used can only have come from the call.
    DWORD status, freeBlocks = 1, capacity = 0, used = 0, blockSize;
    ASSERT_EQ(S_OK, info->GetDiscSpace(&status, &freeBlocks, &capacity, &used, &blockSize, 0, 0));
    EXPECT_EQ(2298496u, used);
    EXPECT_EQ(0u, freeBlocks);
    // The repair reaches the file too: 3000000 is replaced there by the capacity, which leaves
    // 2298496 - 2298496 = 0 blocks free.
    EXPECT_EQ("2298496", world.key('E', "Used"));
    std::string log = world.logText();
    EXPECT_TRUE(logSays(world, "World(Used 3000000 is above Capacity 2298496: set to 2298496)")) << log;
    // Noted once, when it was repaired.
    info->GetDiscSpace(&status, &freeBlocks, &capacity, &used, &blockSize, 0, 0);
    // The first and the last match are at the same place only if there is a single entry. A second
    // note from the repeated call would move the last match further on.
    EXPECT_EQ(log.find("World(Used"), world.logText().rfind("World(Used"));
}

TEST(WorldCheck, ReadyTimesAndTimeScaleAreBounded) {
    // Ready times beyond a spin-up from now, or no number at all, would
    // keep the disc from ever being ready.
    for (const char* readyAt : {"-5", "18446744073709551615", "99999999999999", "soon"}) {
        SCOPED_TRACE(readyAt);
        EngineWorld world;
        testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
        setup.extra = {{"ReadyAt", readyAt}};
        world.add(setup).write();
        DWORD flags = 0;
        EXPECT_EQ(S_OK, deviceFor('E')->GetDiscFlags(&flags, nullptr));
        // The same flags are expected at the end of this test from a disc that has spun up, so a
        // repaired ready time means ready now.
        EXPECT_EQ(0x2005u, flags);
        EXPECT_EQ("0", world.key('E', "ReadyAt"));
        EXPECT_TRUE(logSays(world, std::string("World(ReadyAt ") + readyAt)) << world.logText();
    }

    // A huge time scale runs at the speed of a real drive: a closed tray
    // spins up for 2 s, and meanwhile the disc is not ready, not missing.
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.trayOpen = true;
    world.timeScale(1e12).add(setup).write();
    auto device = deviceFor('E');
    EXPECT_TRUE(logSays(world, "World(TimeScale 1e+12 is not a number from 0 to 1: set to 1)")) << world.logText();
    auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
    ASSERT_EQ(S_OK, control->SetTray(0));
    DWORD flags = 0, status = 0, freeBlocks, capacity, recorded;
    EXPECT_EQ(ENGINE_E_NOT_READY, device->GetDiscFlags(&flags, nullptr));
    auto discStatus = query<IEngineDiscStatus>(device.get(), IID_IEngineDiscStatus);
    EXPECT_EQ(ENGINE_E_NOT_READY, discStatus->GetDiscStatus(&status, &freeBlocks, &capacity, &recorded));
    // The time is taken just before the waiting call. Unsigned subtraction gives the right span
    // even if the tick count wraps to 0 in between.
    DWORD start = GetTickCount();
    EXPECT_EQ(1, control->SetTimeout(60));
    DWORD waited = GetTickCount() - start;
    // The bounds leave a second on either side of the 2 s spin-up: part of it has passed since the
    // tray closed, and a busy machine may wake late. A scale of 1e12 taken at its word would go
    // far beyond the upper bound.
    EXPECT_GE(waited, 1000u);
    EXPECT_LT(waited, 3000u);
    EXPECT_EQ(S_OK, device->GetDiscFlags(&flags, nullptr));
    EXPECT_EQ(0x2005u, flags);
}

}  // namespace
}  // namespace enginetest
