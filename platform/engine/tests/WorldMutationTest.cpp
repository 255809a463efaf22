// Seeded mutations of world.ini, the description of the virtual recorders
// that every engine call reads: the document itself parsed under guard
// pages, then the recorders listed, their discs read and bound as a
// client does.  Every case ends cleanly within its time bound.
#include "EngineTestSupport.h"
#include "IniFile.h"
#include "testkit/EnvPath.h"
#include "testkit/mutation/MutationRun.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// An engine object, or none where the world is refused.
template <class T>
Ptr<T> made(REFCLSID clsid, REFIID iid) {
    Ptr<T> p;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, (void**)p.out());
    return p;
}

// Reads what a client reads of every recorder the engine lists.
void useEveryRecorder() {
    auto manager = made<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
    if (!manager) return;
    int count = 0;
    if (FAILED(manager->GetDeviceCount(&count))) return;
    EXPECT_LE(count, 26);
    for (int i = 0; i < count && i < 26; ++i) {
        char* name = nullptr;
        manager->GetDeviceName(i, &name);
        Ptr<IUnknown> unk;
        if (FAILED(manager->GetDevice(i, unk.out())) || !unk) continue;
        auto device = query<IEngineDevice>(unk.get(), IID_IEngineDevice);
        DWORD flags = 0, free = 0, caps = 0;
        if (device) {
            device->GetDiscFlags(&flags, &free);
            device->GetCapabilities(&caps);
        }
        auto reader = query<IEngineTrackReader>(unk.get(), IID_IEngineTrackReader);
        if (reader) {
            ENGINE_DISC_RECORD disc = {};
            ENGINE_SESSION_RECORD session = {};
            ENGINE_TRACK_RECORD track = {};
            reader->GetDiscInfo(&disc);
            reader->GetSessionInfo(&session);
            reader->GetTrackInfo(0, 1, &track);
            void* buffer = nullptr;
            int size = 0, read = 0;
            if (SUCCEEDED(reader->GetBuffer(0, &buffer, &size))) reader->ReadSectors(16, 1, &read);
            reader->ReleaseReader();
        }
        auto image = made<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
        if (image && SUCCEEDED(image->Bind(device.get()))) {
            Ptr<ILayoutFolder> root;
            int items = 0;
            if (SUCCEEDED(image->GetRoot(root.out())) && root) root->GetCount(&items);
        }
    }
}

TEST(WorldMutation, MutatedWorldsAreUsedOrRefusedCleanly) {
    EngineWorld world;
    testkit::RecorderSetup data = EngineWorld::dvdWriter('E');
    data.state = "appendable";
    data.fileSystem = "iso9660";
    data.content = "data";
    const std::string image = testkit::readFile(testkit::windowsPathFromEnv("DISCFS_FIXTURES") + "\\hostile-names.iso");
    ASSERT_FALSE(image.empty());
    data.used = (long)(image.size() / 2048);
    world.add(data).add(EngineWorld::cdWriter('F')).add(EngineWorld::dvdReader('G'));
    world.fault(testkit::FaultSetup{"Write", 'F', 0x80004005, 50, 1});
    world.write();
    world.writeContent('E', image);
    const std::string original = testkit::readFile(world.iniPath());
    testkit::Mutator mutator(80);
    testkit::MutationRun run;
    run.name = "world";
    run.cases = 120;
    run.run(original, mutator, [&](const testkit::MutationCase& c) {
        txengine::IniFile ini;
        ini.parse(std::string(c.data.begin(), c.data.end()));
        for (const std::string& section : ini.sectionNames()) {
            ini.get(section, "Letter");
            ini.getInt(section, "Used", 0);
            ini.getDouble(section, "TimeScale", 1.0);
        }
        ASSERT_TRUE(testkit::writeBytes(world.iniPath(), c.bytes));
        useEveryRecorder();
    });
}

}  // namespace
}  // namespace enginetest
