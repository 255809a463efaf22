// Discs whose names would leave the folder they are extracted to or open a
// device, as the data view meets them on a disc of earlier sessions: the
// layout shows safe names, every extraction lands inside its folder, a
// file name handed to the extraction that would leave it is refused, and an
// image whose track ends past 32 bits is not burned.
#include <discfs/DiscNames.h>
#include <discfs/Errors.h>

#include <functional>
#include <set>

#include "ImageTestSupport.h"
#include "testkit/EnvPath.h"
#include "testkit/mutation/IsoTables.h"
#include "testkit/mutation/MutationRun.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

std::string fixture(const char* name) { return testkit::windowsPathFromEnv("DISCFS_FIXTURES") + "\\" + name; }

// The disc of recorder E holds the image, an open disc of earlier sessions.
void putDisc(EngineWorld& world, const std::string& image) {
    testkit::RecorderSetup r = EngineWorld::dvdWriter('E');
    r.state = "appendable";
    r.used = (long)(image.size() / 2048);
    r.sessions = 1;
    r.tracks = 1;
    r.fileSystem = "iso9660";
    r.content = "data";
    world.add(r).write();
    world.writeContent('E', image);
}

// The layout of the disc in recorder E, through an image bound to it.
Ptr<ILayoutFolder> discRoot(Ptr<IDeviceDiscImage>* image, HRESULT* bound) {
    *image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    *bound = (*image)->Bind(deviceFor('E').get());
    Ptr<ILayoutFolder> root;
    (*image)->GetRoot(root.out());
    return root;
}

// Extracts every file of the layout into one folder, as the data view does
// for an icon: the item's own name as the file name.  Returns the names.
void extractAll(ILayoutFolder* folder, const std::string& target, std::vector<std::string>* names) {
    int count = 0;
    ASSERT_EQ(S_OK, folder->GetCount(&count));
    for (int i = 0; i < count; ++i) {
        LAYOUT_ITEM_INFO info;
        ASSERT_EQ(S_OK, folder->GetItemInfo(i, &info));
        if (info.dwKind == LAYOUT_KIND_FOLDER) {
            Ptr<IUnknown> child;
            ASSERT_EQ(S_OK, folder->GetItem(i, child.out()));
            extractAll(query<ILayoutFolder>(child.get(), IID_ILayoutFolder).get(), target, names);
            continue;
        }
        HRESULT hr = folder->ExtractChild(i, target.c_str(), info.pszName);
        EXPECT_TRUE(hr == S_OK || hr == ENGINE_E_SOURCE_UNREADABLE || hr == discfs::kErrCorruptImage)
            << info.pszName << " " << std::hex << hr;
        names->push_back(info.pszName);
    }
}

// The crafted disc in recorder E, its layout read, and a folder to extract
// into three levels down.
class HostileDiscLayout : public ::testing::Test {
protected:
    void SetUp() override {
        putDisc(world, testkit::readFile(fixture("hostile-names.iso")));
        target = dir.makeDir("a\\b\\c\\target");
        HRESULT bound;
        root = discRoot(&image, &bound);
        ASSERT_EQ(S_OK, bound);
        ASSERT_TRUE(root);
    }
    std::set<std::string> everything() const { return testkit::filesBelow(dir.path()); }
    EngineWorld world;
    testkit::TempDir dir;
    std::string target;
    Ptr<IDeviceDiscImage> image;
    Ptr<ILayoutFolder> root;
};

TEST_F(HostileDiscLayout, FilesLandInsideTheirFolderUnderSafeNames) {
    std::vector<std::string> names;
    extractAll(root.get(), target, &names);
    EXPECT_EQ(10u, names.size());
    std::set<std::string> expected;
    for (const std::string& n : names) expected.insert("a\\b\\c\\target\\" + n);
    EXPECT_EQ(expected, everything());
    EXPECT_EQ("content of COM1\n", testkit::readFile(target + "\\_COM1"));
    EXPECT_EQ("content of ..\\..\\..\\report.exe\n", testkit::readFile(target + "\\.._.._.._report.exe"));
}

TEST_F(HostileDiscLayout, AFileNameThatWouldLeaveTheFolderIsRefused) {
    int file = -1, count = 0;
    ASSERT_EQ(S_OK, root->GetCount(&count));
    for (int i = 0; i < count && file < 0; ++i) {
        LAYOUT_ITEM_INFO info;
        ASSERT_EQ(S_OK, root->GetItemInfo(i, &info));
        if (info.dwKind != LAYOUT_KIND_FOLDER) file = i;
    }
    ASSERT_GE(file, 0);
    for (const char* bad : {"..\\escaped.txt", "..", ".", "sub\\x.txt", "a/b", "C:\\abs.txt", "x:y", "NUL", "COM1",
                            "aux.exe", "name.", "tab\tname"})
        EXPECT_EQ(ENGINE_E_NAME_REFUSED, root->ExtractChild(file, target.c_str(), bad)) << bad;
    EXPECT_TRUE(everything().empty());
    EXPECT_EQ(S_OK, root->ExtractChild(file, target.c_str(), "plain name.bin"));
}

TEST(HostileDisc, AnImageWhoseTrackEndsPastThirtyTwoBitsIsNotBurned) {
    for (const char* name : {"wrapped-track.ixb", "wrapped-track.ixa"}) {
        EngineWorld world;
        world.add(EngineWorld::dvdWriter('E')).write();
        auto client = clientFor('E');
        auto control = query<IEngineDeviceControl>(client.get(), IID_IEngineDeviceControl);
        auto burner = create<IEngineImageBurner>(CLSID_EngineDeviceClient, IID_IEngineImageBurner);
        EXPECT_EQ(ENGINE_E_NOT_AN_IMAGE, burner->Burn(fixture(name).c_str(), control.get(), nullptr, 0x4, 0)) << name;
        EXPECT_EQ("blank", world.key('E', "State")) << name;
        EXPECT_FALSE(testkit::fileExists(world.folder() + "\\disc-E.img")) << name;
    }
}

// Mutated discs through the engine: whatever the tables say, nothing is
// written outside the folder the files are extracted to.
TEST(HostileDisc, MutatedDiscsExtractOnlyIntoTheirFolder) {
    const std::string original = testkit::readFile(fixture("hostile-names.iso"));
    testkit::Mutator mutator(34);
    mutator.region(16 * 2048, original.size());
    testkit::aimAtIsoTables(original, &mutator);
    testkit::TempDir dir;
    const std::string target = dir.makeDir("a\\b\\target");
    testkit::MutationRun run;
    run.name = "engine-disc";
    run.cases = 80;
    run.run(original, mutator, [&](const testkit::MutationCase& c) {
        EngineWorld world;
        putDisc(world, c.bytes);
        Ptr<IDeviceDiscImage> image;
        HRESULT bound;
        Ptr<ILayoutFolder> root = discRoot(&image, &bound);
        if (!root) return;
        std::vector<std::string> names;
        extractAll(root.get(), target, &names);
        for (const std::string& f : testkit::filesBelow(dir.path())) {
            EXPECT_EQ(0u, f.find("a\\b\\target\\")) << f;
            EXPECT_EQ(std::string::npos, f.find('\\', 11)) << f;
            DeleteFileA((dir.path() + "\\" + f).c_str());
        }
    });
}

}  // namespace
}  // namespace enginetest
