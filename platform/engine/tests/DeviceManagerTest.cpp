// The recorder list through the registered engine: worlds of 0, 1 and 3
// recorders, the default world, removed recorders and the about box.

#include <windows.h>

#include <thread>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

TEST(EngineRegistration, EveryClassIsCreatedThroughCom) {
    EngineWorld world;
    world.write();
    struct Case {
        const CLSID* clsid;
        const IID* iid;
    };
    const Case cases[] = {
        {&CLSID_EngineDeviceManager, &IID_IEngineDeviceManager},
        {&CLSID_EngineDeviceClient, &IID_IEngineDeviceClient},
        {&CLSID_EngineMediaInfo, &IID_IEngineMediaInfo},
        {&CLSID_EngineVRControl, &IID_IEngineVRControl},
        {&CLSID_EngineDiscContent, &IID_IEngineDiscContent},
        {&CLSID_EngineDiscAnalysis, &IID_IEngineDiscAnalysis},
        {&CLSID_EngineDvdFormatter, &IID_IEngineDvdFormatter},
        {&CLSID_EngineDiscScan, &IID_IEngineDiscScan},
        {&CLSID_EngineFileDeleter, &IID_IEngineRecorderClient},
    };
    for (const Case& c : cases) {
        IUnknown* obj = nullptr;
        // Context 7, as the callers of the writers and the deleter ask.
        EXPECT_EQ(S_OK, CoCreateInstance(*c.clsid, nullptr, CLSCTX_ALL, *c.iid, (void**)&obj));
        // obj stays null when creation fails, so only a created object is released.
        if (obj) obj->Release();
    }
}

TEST(EngineDeviceManager, WorldsOfZeroOneAndThreeRecorders) {
    struct Case {
        std::vector<testkit::RecorderSetup> recorders;
    };
    std::vector<Case> cases = {
        {{}},
        {{EngineWorld::dvdWriter('E')}},
        {{EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F'), EngineWorld::dvdReader('G')}},
    };
    for (const Case& c : cases) {
        EngineWorld world;
        for (const auto& r : c.recorders) world.add(r);
        world.write();
        // Made only after write(): a manager lists the recorders that the world holds when it is
        // created.
        auto manager = create<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
        int count = -1;
        ASSERT_EQ(S_OK, manager->GetDeviceCount(&count));
        // The loop indexes c.recorders up to count, so a wrong count has to stop the test here.
        ASSERT_EQ((int)c.recorders.size(), count);
        for (int i = 0; i < count; ++i) {
            const auto& setup = c.recorders[(size_t)i];
            char* name = nullptr;
            ASSERT_EQ(S_OK, manager->GetDeviceName(i, &name));
            // The name opens with < and has no closing bracket: letter, colon, then vendor, model
            // and revision parted by single spaces, as in <E: TALIX DVDRW TEST 1.00.
            EXPECT_EQ(std::string("<") + setup.letter + ": " + setup.vendor + " " + setup.model + " " + setup.revision,
                      name);
            // Starting at -1 keeps an address of 0 from passing without being stored.
            int a1 = -1, a2 = -1, a3 = -1;
            ASSERT_EQ(S_OK, manager->GetDeviceAddress(i, &a1, &a2, &a3));
            EXPECT_EQ(setup.address[0], a1);
            EXPECT_EQ(setup.address[1], a2);
            EXPECT_EQ(setup.address[2], a3);
            Ptr<IUnknown> unk;
            ASSERT_EQ(S_OK, manager->GetDevice(i, unk.out()));
            auto device = query<IEngineDevice>(unk.get(), IID_IEngineDevice);
            DWORD caps = 0;
            ASSERT_EQ(S_OK, device->GetCapabilities(&caps));
            EXPECT_EQ(setup.caps, caps);
        }
        Ptr<IUnknown> none;
        // Indexes run from 0 to count - 1, so count is the first one past the end; in the empty
        // world that is 0.
        EXPECT_EQ(E_INVALIDARG, manager->GetDevice(count, none.out()));
        char* name = nullptr;
        EXPECT_EQ(E_INVALIDARG, manager->GetDeviceName(-1, &name));
    }
}

TEST(EngineDeviceManager, EmptyFolderGetsTheDefaultRecorders) {
    testkit::TempDir dir;
    // Declared before the variable is changed and after dir, so it is destroyed first and the
    // setting no longer names the folder when dir ends.
    EngineWorld restore;  // puts the previous setting back
    // Nothing has made the folder fresh yet; the engine has to create it and write a world.ini
    // with its own two recorders.
    SetEnvironmentVariableA("TXENGINE_WORLD", dir.file("fresh").c_str());
    auto manager = create<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
    int count = 0;
    manager->GetDeviceCount(&count);
    ASSERT_EQ(2, count);
    char* name = nullptr;
    manager->GetDeviceName(0, &name);
    EXPECT_EQ(std::string("<E"), std::string(name, 2));
    EXPECT_TRUE(testkit::fileExists(dir.file("fresh\\world.ini")));
    auto device = deviceFor('F');
    DWORD flags = 0;
    // GetDiscFlags accepts null for its second result.
    ASSERT_EQ(S_OK, device->GetDiscFlags(&flags, nullptr));
    EXPECT_EQ(ENGINE_DISC_CDR | ENGINE_DISC_WRITABLE, flags);  // a blank CD-R
}

TEST(EngineDeviceManager, RemovedRecorderAnswersGone) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('F')).write();
    // Both objects are made while F is present, so each holds a view that the removal then
    // overtakes.
    auto manager = create<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
    auto device = deviceFor('F');
    world.setKey('F', "Present", "0");
    char* name = nullptr;
    // Index 1 still means F: the old manager keeps its numbering and answers gone, not
    // E_INVALIDARG.
    EXPECT_EQ(ENGINE_E_DEVICE_GONE, manager->GetDeviceName(1, &name));
    // Set to 1 so that the 0 below shows the failing call cleared it.
    DWORD flags = 1;
    EXPECT_EQ(ENGINE_E_DEVICE_GONE, device->GetDiscFlags(&flags, nullptr));
    EXPECT_EQ(0u, flags);
    // A manager made afterwards no longer lists it.
    auto later = create<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
    int count = 0;
    later->GetDeviceCount(&count);
    EXPECT_EQ(1, count);
}

TEST(EngineDeviceManager, AboutBoxIsARealDialog) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    auto manager = create<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
    std::string shownText;
    // ShowAboutBox returns only after the dialog is closed, so a second thread has to find and
    // close it.
    std::thread closer([&] {
        // 200 tries 50 ms apart give the dialog about 10 seconds to appear.
        for (int i = 0; i < 200; ++i) {
            HWND dlg = FindWindowA(nullptr, "About the recording engine");
            char text[128] = "";
            // The window exists a moment before its texts are set.
            if (dlg && IsWindowVisible(dlg) && GetDlgItemTextA(dlg, 1002, text, sizeof text) > 0) {
                shownText = text;
                // Posted, not sent, so this thread does not wait for the dialog to act on it.
                // WM_COMMAND with IDOK is what pressing OK would deliver.
                PostMessageA(dlg, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(50);
        }
    });
    HRESULT hr = manager->ShowAboutBox(nullptr);
    // The join comes before shownText is read, as the other thread writes it without a lock.
    closer.join();
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ("Virtual recorders: 1", shownText);
}

}  // namespace
}  // namespace enginetest
