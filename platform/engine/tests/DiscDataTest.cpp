// The disc probes of the burn libraries, reached by ids and slots: whether a
// DVD+RW's recorded titles can be kept, the menu space of a disc, the
// entries of an image file, and the data of the disc in the active recorder.

#include <fstream>
#include <map>
#include <string>

#include "ImageTestSupport.h"
#include "SlotCaller.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::RecorderSetup;

const HRESULT kNoMedium = (HRESULT)0x80041455, kNotAnImage = (HRESULT)0x8004151C,
              kPlusVrRefused = (HRESULT)0x8004148C;

RecorderSetup writerWith(const char* medium, const char* state = "blank") {
    RecorderSetup r = EngineWorld::dvdWriter('E');
    r.medium = medium;
    r.state = state;
    return r;
}

RecorderSetup recordedPlusRw(int titles) {
    RecorderSetup r = writerWith("DVD+RW", "appendable");
    r.content = "vr";
    r.vrTitles = titles;
    return r;
}

// The direct-to-disc page's probe: may the disc's recorded titles be kept?
bool canKeepRecordedTitles(const char* driveText) {
    auto info = makeObject(kMediaInfoClass, kMediaInfo);
    if (slot<HRESULT>(info.get(), 3, driveText, 0, 0) != S_OK) return false;
    DWORD flags = 0;
    int count = 0;
    if (slot<HRESULT>(info.get(), 14, &flags) != S_OK || slot<HRESULT>(info.get(), 6, &count) != S_OK) return false;
    return (flags & 0x80000) && count >= 1;
}

TEST(DiscProbes, RecordedTitlesOfADvdPlusRwCanBeKept) {
    RecorderSetup reader = EngineWorld::dvdReader('E');
    reader.medium = "DVD+RW";
    reader.state = "appendable";
    reader.content = "vr";
    reader.vrTitles = 2;
    RecorderSetup recordedDvdR = writerWith("DVD-R", "appendable");
    recordedDvdR.content = "vr";
    recordedDvdR.vrTitles = 2;
    const struct {
        const char* name;
        RecorderSetup recorder;
        bool keep;
    } cases[] = {
        {"DVD+RW with recorded titles", recordedPlusRw(2), true},
        {"DVD+RW with data", writerWith("DVD+RW", "appendable"), false},
        {"blank DVD+RW", writerWith("DVD+RW"), false},
        {"recorded DVD+RW in a reader", reader, false},
        {"recorded DVD-R", recordedDvdR, false},
        {"empty drive", writerWith("none"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        world.add(c.recorder).write();
        EXPECT_EQ(c.keep, canKeepRecordedTitles("E:"));
    }
}

TEST(DiscProbes, MenuSpaceOfTheDisc) {
    const struct {
        const char* name;
        RecorderSetup recorder;
        HRESULT hr;
        DWORD state;
    } cases[] = {
        {"DVD+RW with data", writerWith("DVD+RW", "appendable"), S_OK, 1},
        {"blank DVD+R", writerWith("DVD+R"), S_OK, 1},
        // The engine records no DVD+VR, and keeps no menus on such a disc.
        {"DVD+RW with recorded titles", recordedPlusRw(2), kPlusVrRefused, 0},
        {"empty drive", writerWith("none"), kNoMedium, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        world.add(c.recorder).write();
        auto object = makeObject(kMediaInfoClass, kMenuSpace);
        DWORD state = 7, reserved = 7;
        EXPECT_EQ(E_UNEXPECTED, slot<HRESULT>(object.get(), 19, &state, &reserved, 0, 0));
        // Opened on the recorder tag of the device controller's record.
        ASSERT_EQ(S_OK, slot<HRESULT>(object.get(), 3, "E:", 0, 0));
        EXPECT_EQ(c.hr, slot<HRESULT>(object.get(), 19, &state, &reserved, 0, 0));
        EXPECT_EQ(c.state, state);
        EXPECT_EQ(0u, reserved);
    }
}

// An image file made by the engine: three files and a folder.
std::string engineImage(const testkit::TempDir& dir, const char* name, const char* label = "HOLIDAY") {
    auto image = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    EXPECT_EQ(S_OK, image->Bind(nullptr));
    Ptr<ILayoutFolder> root;
    EXPECT_EQ(S_OK, image->GetRoot(root.out()));
    addFiles(root.get(), dir, {{"a.txt", "first"}, {"b.bin", std::string(300000, 'b')}});
    Ptr<IUnknown> sub;
    EXPECT_EQ(S_OK, root->AddFolder(nullptr, L"Photos", nullptr, nullptr, sub.out()));
    addFiles(query<ILayoutFolder>(sub.get(), IID_ILayoutFolder).get(), dir, {{"c.jpg", "jpeg"}});
    image->SetVolumeLabel(label);
    std::string path = dir.file(name);
    EXPECT_EQ(S_OK, image->Write(0x20000000, 0, path.c_str(), nullptr, nullptr, nullptr));
    return path;
}

TEST(DiscProbes, CountsTheEntriesOfAnImageFile) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir dir;
    const std::string iso = engineImage(dir, "movie.iso");
    const std::string ixb = engineImage(dir, "movie.ixb");
    const std::string whole = testkit::readFile(iso);
    const std::string cut = dir.writeFile("cut.iso", whole.substr(0, whole.size() / 2));
    const std::string text = dir.writeFile("notes.iso", std::string(40000, 'n'));
    const struct {
        std::string path;
        HRESULT hr;
        int entries;
    } cases[] = {
        {iso, S_OK, 4},
        {ixb, S_OK, 4},
        {cut, kNotAnImage, 0},
        {text, kNotAnImage, 0},
        {dir.file("missing.iso"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The clean-up object answers it, and so does a bound recorder client.
        auto cleanUp = makeObject(kCleanUpClass, kCleanUp);
        int entries = -1;
        EXPECT_EQ(c.hr, slot<HRESULT>(cleanUp.get(), 8, c.path.c_str(), &entries));
        EXPECT_EQ(c.entries, entries);
        auto client = clientFor('E');
        entries = -1;
        EXPECT_EQ(c.hr, client->GetImageEntryCount(c.path.c_str(), &entries));
        EXPECT_EQ(c.entries, entries);
    }
}

TEST(DiscProbes, DiscDataFollowsTheActiveRecorder) {
    EngineWorld world;
    RecorderSetup withData = EngineWorld::cdWriter('F');
    withData.medium = "CD-R";
    withData.state = "appendable";
    world.add(writerWith("DVD-R")).add(withData).write();
    testkit::TempDir dir;
    // F's disc holds the session of an engine-made image.
    const std::string image = testkit::readFile(engineImage(dir, "disc.iso", "HOLIDAY"));
    world.writeContent('F', image);
    world.setKey('F', "Used", std::to_string(image.size() / 2048));

    auto data = makeObject(kDiscDataClass, kDiscData);
    char label[260] = "x";
    DWORD state = 1;
    // The first recorder until another is chosen: a blank disc.
    EXPECT_EQ(S_OK, slot<HRESULT>(data.get(), 5, label));
    EXPECT_STREQ("", label);
    EXPECT_EQ(S_OK, slot<HRESULT>(data.get(), 3, &state));
    EXPECT_EQ(0u, state);
    EXPECT_EQ(S_OK, slot<HRESULT>(data.get(), 4, (DWORD)0x15));
    EXPECT_EQ("0x00000015", world.key('E', "DataState"));

    auto ctrl = makeObject(kDeviceCtrlClass, kDeviceCtrl);
    ASSERT_EQ(S_OK, slot<HRESULT>(ctrl.get(), 5, (int)'F', 1));
    EXPECT_EQ(S_OK, slot<HRESULT>(data.get(), 5, label));
    EXPECT_STREQ("HOLIDAY", label);
    EXPECT_EQ(S_OK, slot<HRESULT>(data.get(), 4, (DWORD)0x22));
    // Another object (or process) reads the state the world keeps.
    auto other = makeObject(kDiscDataClass, kDiscData);
    EXPECT_EQ(S_OK, slot<HRESULT>(other.get(), 3, &state));
    EXPECT_EQ(0x22u, state);
    // A reset clears it; the burn libraries write back what they keep.
    EXPECT_EQ(S_OK, slot<HRESULT>(other.get(), 6));
    EXPECT_EQ(S_OK, slot<HRESULT>(data.get(), 3, &state));
    EXPECT_EQ(0u, state);
    EXPECT_EQ("0x00000015", world.key('E', "DataState"));
    // Without a disc there is no label to read.
    world.setKey('F', "Tray", "open");
    EXPECT_EQ(kNoMedium, slot<HRESULT>(data.get(), 5, label));
    EXPECT_STREQ("", label);
}

}  // namespace
}  // namespace enginetest
