// Burning image files to a virtual recorder's disc through the device-client
// class: the disc then reads back as the image did.

#include "ImageTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::FaultSetup;

// A failure code planted in the fault setup and expected back unchanged, so Burn has to pass an
// injected error through as it is.
const HRESULT kInjected = (HRESULT)0x800413A1L;

// An image file of a small layout, written by the detached image.
std::string makeImage(const testkit::TempDir& dir, const std::string& name) {
    auto image = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    image->Bind(nullptr);
    Ptr<ILayoutFolder> root;
    image->GetRoot(root.out());
    // 300000 bytes fill 146 blocks of 2048 and 992 bytes of the next, so reading big.bin back also
    // shows that the length is kept and not rounded up to whole blocks.
    addFiles(root.get(), dir, {{"burned.txt", "burned from an image"}, {"big.bin", std::string(300000, 'b')}});
    std::string path = dir.file(name);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed write the path is still returned and the caller's own checks run.
    EXPECT_EQ(S_OK, image->Write(0, 0, path.c_str(), nullptr, nullptr, nullptr));
    return path;
}

Ptr<IEngineDeviceControl> controlOf(char letter) {
    auto client = clientFor(letter);
    return query<IEngineDeviceControl>(client.get(), IID_IEngineDeviceControl);
}

Ptr<IEngineImageBurner> burner() {
    return create<IEngineImageBurner>(CLSID_EngineDeviceClient, IID_IEngineImageBurner);
}

TEST(ImageBurner, EveryImageFormatBurnsToABlankDisc) {
    testkit::TempDir dir;
    for (const char* name : {"image.iso", "image.ixb", "image.ixa"}) {
        SCOPED_TRACE(name);
        // Each format gets a fresh world: the burn closes the disc, and a closed disc would refuse
        // the next image.
        EngineWorld world;
        world.add(EngineWorld::cdWriter('F')).write();
        std::string image = makeImage(dir, name);
        ProgressSink sink;
        ASSERT_EQ(S_OK, burner()->Burn(image.c_str(), controlOf('F').get(), &sink, 0x4, 0));
        EXPECT_EQ(100, sink.percents.back());
        EXPECT_EQ("closed", world.key('F', "State"));
        EXPECT_EQ("1", world.key('F', "Sessions"));
        // The disc content file is read as a plain image whatever format was burned, hence
        // readImage and not readImageFile.
        auto files = readImage(world.folder() + "\\disc-F.img");
        EXPECT_EQ("burned from an image", files["burned.txt"]);
        EXPECT_EQ(std::string(300000, 'b'), files["big.bin"]);
        // A disc that holds data takes no image.
        EXPECT_EQ(ENGINE_E_NOT_APPENDABLE, burner()->Burn(image.c_str(), controlOf('F').get(), nullptr, 0x4, 0));
    }
}

TEST(ImageBurner, SimulationFaultsAndBadImagesLeaveTheDiscBlank) {
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).write();
    testkit::TempDir dir;
    std::string image = makeImage(dir, "image.ixb");
    auto control = controlOf('F');
    ProgressSink sink;
    // These flags differ from those of the real burns only in bit 0x80. The call succeeds and
    // reports progress, yet the disc must still be blank at the end.
    EXPECT_EQ(S_OK, burner()->Burn(image.c_str(), control.get(), &sink, 0x84, 0));
    EXPECT_EQ(100u, sink.percents.size());
    world.addFault(FaultSetup{"BurnImage", 'F', (unsigned long)kInjected, 50, 1});
    EXPECT_EQ(kInjected, burner()->Burn(image.c_str(), control.get(), nullptr, 0x4, 0));
    ProgressSink cancel(20);
    EXPECT_EQ(E_ABORT, burner()->Burn(image.c_str(), control.get(), &cancel, 0x4, 0));
    // The name ends like a real image's, so the refusal has to come from the content.
    std::string junk = dir.writeFile("junk.ixb", std::string(4096, 'j'));
    EXPECT_EQ(ENGINE_E_NOT_AN_IMAGE, burner()->Burn(junk.c_str(), control.get(), nullptr, 0x4, 0));
    EXPECT_EQ(E_INVALIDARG, burner()->Burn(image.c_str(), nullptr, nullptr, 0x4, 0));
    // Checked once, after all the calls above: they share one disc, so a write by any of them
    // would show here.
    EXPECT_EQ("blank", world.key('F', "State"));
    EXPECT_FALSE(testkit::fileExists(world.folder() + "\\disc-F.img"));
}

}  // namespace
}  // namespace enginetest
