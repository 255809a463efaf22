// The image objects: a detached layout written to image files, a layout
// bound to a virtual recorder written as the disc's sessions, the sizes they
// report, progress, cancel, injected faults and a disc that is too small.

#include "ImageTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::FaultSetup;

// The faults are set up with this code and Write has to return exactly it, so an ordinary failure
// can't pass for the injected one.
const HRESULT kInjected = (HRESULT)0x800413A0L;

// The three sizes matter: a few bytes, 5000 bytes that spill into a third 2048-byte block, and a
// file with no data at all. The long name with spaces and the lower-case names have to come back
// unchanged, since the read-back maps are compared by name as well as by bytes.
const std::map<std::string, std::string> kFiles = {
    {"alpha.txt", "first file"},
    {"Long file name with spaces.text", std::string(5000, 'L')},
    {"empty.dat", ""},
};

// Binding to null makes the image detached, with no recorder behind it, which is how a layout is
// written to a file. When the object can't be created the null pointer is returned without a Bind
// call.
Ptr<IFileDiscImage> fileImage() {
    auto image = create<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    if (image) {
        EXPECT_EQ(S_OK, image->Bind(nullptr));
    }
    return image;
}

// Takes the base interface, so file images and device images share it. Each call asks the image
// again; the erase test uses that to look at the layout as it stands after the erase.
Ptr<ILayoutFolder> rootOf(IEngineDiscImageBase* image) {
    Ptr<ILayoutFolder> root;
    EXPECT_EQ(S_OK, image->GetRoot(root.out()));
    return root;
}

// kFiles in the root, and in Sub\Deeper once more.
void buildLayout(ILayoutFolder* root, const testkit::TempDir& src) {
    addFiles(root, src, kFiles);
    Ptr<IUnknown> sub, deeper;
    // ASSERT leaves only this function, and needs it to return void; the calling test goes on and
    // then fails on its own comparisons.
    ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"Sub", nullptr, nullptr, sub.out()));
    // "Sub" was named through the wide parameter and "Deeper" goes through the narrow one, so a
    // single layout exercises both ways of naming a folder.
    ASSERT_EQ(S_OK, query<ILayoutFolder>(sub.get(), IID_ILayoutFolder)
                        ->AddFolder("Deeper", nullptr, nullptr, nullptr, deeper.out()));
    addFiles(query<ILayoutFolder>(deeper.get(), IID_ILayoutFolder).get(), src, kFiles);
}

// The counterpart of buildLayout: each of the three files appears at the root and under
// Sub\Deeper, which gives six entries. A change to the folders there has to be repeated here.
// Folders have no entries of their own in the map.
std::map<std::string, std::string> expectedTree(const std::string& prefix = "") {
    std::map<std::string, std::string> all;
    for (const auto& f : kFiles) {
        all[prefix + f.first] = f.second;
        all[prefix + "Sub\\Deeper\\" + f.first] = f.second;
    }
    return all;
}

// Returns -1 when the file can't be queried, a value no real size can match, so a missing file
// fails the comparison. The high half is widened before the shift because shifting a 32-bit value
// by 32 bits is undefined.
long long fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA fa;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa)) return -1;
    return ((long long)fa.nFileSizeHigh << 32) | fa.nFileSizeLow;
}

// Hands the image back even when Bind is expected to fail, because a closed disc answers
// ENGINE_E_NOT_APPENDABLE and yet leaves a layout that can be read and a disc that can be erased.
// Tests pass that code as the expected result.
Ptr<IDeviceDiscImage> boundImage(char letter, HRESULT expected = S_OK) {
    auto image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    auto device = deviceFor(letter);
    EXPECT_EQ(expected, image->Bind(device.get()));
    return image;
}

// No recorder is added to the world: a detached image needs none. The flags come back exactly as
// set, the extra 2 included, and a label set as narrow text can be read in both widths.
TEST(FileDiscImage, LabelAndFlagsAreKept) {
    EngineWorld world;
    world.write();
    auto image = fileImage();
    DWORD flags = 0;
    ASSERT_EQ(S_OK, image->GetFlags(&flags));
    EXPECT_EQ(ENGINE_FS_ISO9660, flags);
    ASSERT_EQ(S_OK, image->SetFlags(ENGINE_FS_UDF200 | 2));
    image->GetFlags(&flags);
    EXPECT_EQ(ENGINE_FS_UDF200 | 2, flags);
    EXPECT_EQ(ENGINE_E_BAD_FILE_SYSTEM, image->SetFlags(0x40004));  // UDF 2.50 is a name only
    ASSERT_EQ(S_OK, image->SetVolumeLabel("My Disc"));
    const char* label = nullptr;
    const wchar_t* wideLabel = nullptr;
    ASSERT_EQ(S_OK, image->GetVolumeLabel(&label, &wideLabel));
    EXPECT_STREQ("My Disc", label);
    EXPECT_STREQ(L"My Disc", wideLabel);
    // Starts at 1 so that the 0 expected below proves GetState wrote to it.
    INT_PTR state = 1;
    ASSERT_EQ(S_OK, image->GetState(&state));
    EXPECT_EQ(0, state);
}

// Every format and file system: the size reported beforehand is what the
// writer writes, and every file reads back byte for byte.
TEST(FileDiscImage, WritesImageFilesOfTheReportedSize) {
    EngineWorld world;
    world.write();
    testkit::TempDir src, out;
    struct Case {
        const char* file;
        DWORD fileSystem;
    };
    // The file name's ending chooses the container and the flags choose the file system, so the
    // two are varied together. Each case gets a fresh image and layout, so no flag or label
    // carries over to the next one.
    for (const Case& c : {Case{"plain.iso", ENGINE_FS_ISO9660}, Case{"bridge.iso", ENGINE_FS_BRIDGE},
                          Case{"udf.iso", ENGINE_FS_UDF150}, Case{"disc.ixb", ENGINE_FS_ISO9660},
                          Case{"disc.ixa", ENGINE_FS_BRIDGE}}) {
        SCOPED_TRACE(c.file);
        auto image = fileImage();
        buildLayout(rootOf(image.get()).get(), src);
        ASSERT_EQ(S_OK, image->SetFlags(c.fileSystem));
        image->SetVolumeLabel("SIZES");
        // The capacity starts at 1 so that the 0 expected of a detached image, which has no disc
        // to measure, is seen to be written. The variable high is preset for the same reason.
        DWORD blocks = 0, capacity = 1;
        ULONGLONG bytes = 0;
        ASSERT_EQ(S_OK, image->GetSize(0x80000000, &blocks, &capacity));
        ASSERT_EQ(S_OK, image->GetByteSize(0, -1, &bytes));
        // Both size calls must agree: GetSize counts blocks of 2048 bytes and GetByteSize counts
        // bytes. The cast comes first so that the product is computed in 64 bits.
        EXPECT_EQ((ULONGLONG)blocks * 2048, bytes);
        EXPECT_EQ(0u, capacity);
        ProgressSink sink;
        DWORD written = 0, high = 1;
        std::string path = out.file(c.file);
        ASSERT_EQ(S_OK, image->Write(0x20000000, 0, path.c_str(), &sink, &written, &high));
        EXPECT_EQ(blocks, written);
        EXPECT_EQ(0u, high);
        // Has to be fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(sink.percents.empty());
        EXPECT_EQ(100, sink.percents.back());
        // Only an ".iso" is compared with the reported size byte for byte, and only it can go
        // straight to readImage; the ".ixb" and ".ixa" files are read through readImageFile.
        bool plain = std::string(c.file).find(".iso") != std::string::npos;
        if (plain) {
            EXPECT_EQ((long long)bytes, fileSize(path));
        }
        // The reader of ISO 9660 / Joliet reads every file back (UDF-only
        // images are checked by the read-back script).
        if (c.fileSystem & ENGINE_FS_ISO9660) {
            EXPECT_EQ(expectedTree(), plain ? readImage(path) : readImageFile(path));
        }
    }
}

TEST(FileDiscImage, CancelFaultAndBadPathLeaveNoImage) {
    EngineWorld world;
    world.write();
    testkit::TempDir src, out;
    auto image = fileImage();
    buildLayout(rootOf(image.get()).get(), src);
    std::string path = out.file("cancelled.iso");
    // This sink makes the write stop partway with E_ABORT; the part already written must not stay
    // behind under the target name.
    ProgressSink cancel(30);
    EXPECT_EQ(E_ABORT, image->Write(0x20000000, 0, path.c_str(), &cancel, nullptr, nullptr));
    EXPECT_FALSE(testkit::fileExists(path));

    // Each round adds three faults and spends three. One is set before the inner loop, "fault.iso"
    // uses it and sets the next, "fault.ixb" uses that and sets a third, and the "spent.iso" write
    // takes the last. Without that write the leftover fault would hit the following round or the
    // ".zip" check below.
    for (int atPercent : {0, 50}) {
        world.addFault(FaultSetup{"WriteImage", 0, (unsigned long)kInjected, atPercent, 1});
        ProgressSink sink;
        for (const char* name : {"fault.iso", "fault.ixb"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(kInjected, image->Write(0x20000000, 0, out.file(name).c_str(), &sink, nullptr, nullptr));
            EXPECT_FALSE(testkit::fileExists(out.file(name)));
            world.addFault(FaultSetup{"WriteImage", 0, (unsigned long)kInjected, atPercent, 1});
        }
        // A fault at 0 percent may strike before any progress is reported, so the last percentage
        // is looked at only in the 50 round, where it has to be below 50.
        if (atPercent) {
            EXPECT_LT(sink.percents.back(), atPercent);
        }
        // Use the extra fault up.
        image->Write(0x20000000, 0, out.file("spent.iso").c_str(), nullptr, nullptr, nullptr);
    }
    // An unknown ending is refused as a bad argument. All the faults are used up by now, so this
    // answer comes from the path itself.
    EXPECT_EQ(E_INVALIDARG, image->Write(0x20000000, 0, out.file("image.zip").c_str(), nullptr, nullptr, nullptr));
}

TEST(FileDiscImage, SourceGoneBeforeTheWriteFailsCleanly) {
    EngineWorld world;
    world.write();
    testkit::TempDir src, out;
    auto image = fileImage();
    auto root = rootOf(image.get());
    addFiles(root.get(), src, kFiles);
    // The file goes away after it was added to the layout and before the write. Adding a file
    // doesn't secure its bytes: the source has to stay readable until Write has finished.
    DeleteFileA(src.file("alpha.txt").c_str());
    EXPECT_EQ(ENGINE_E_SOURCE_UNREADABLE, image->Write(0, 0, out.file("x.iso").c_str(), nullptr, nullptr, nullptr));
    EXPECT_FALSE(testkit::fileExists(out.file("x.iso")));
}

// A blank disc gets a first session that stays open, the next binding reads
// its files back into the layout, and a second session keeps them.
TEST(DeviceDiscImage, AppendsSessionsThatKeepEarlierFiles) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir src;
    // The simulated disc is a plain file in the world's folder, and its content can be read like
    // an image file.
    std::string content = world.folder() + "\\disc-E.img";
    DWORD firstBlocks = 0;
    {
        // The block releases this image before the disc is bound again, so what the second binding
        // shows can only have come from the disc.
        auto image = boundImage('E');
        buildLayout(rootOf(image.get()).get(), src);
        image->SetVolumeLabel("FIRST");
        DWORD capacity = 0;
        ASSERT_EQ(S_OK, image->GetSize(0x80000000, &firstBlocks, &capacity));
        // The free blocks of the blank DVD: 2298496 * 2048 is 4,707,319,808 bytes, the familiar
        // 4.7 GB.
        EXPECT_EQ(2298496u, capacity);
        ProgressSink sink;
        int speed = 0;
        // The top bit of 0x80200000 keeps the disc open, and the state becomes "appendable". The
        // second session below passes 0x00200000 without it and the disc ends up "closed".
        ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, 0x80200000, &sink, &speed));
        EXPECT_EQ(100, sink.percents.back());
        // Multiplying before dividing keeps the integer result exact: 199440 / 1385 = 144, which
        // is 16 * 9.
        EXPECT_EQ(22160 * 9 / 1385, speed);  // 16x on a DVD, as nine times the factor
    }
    EXPECT_EQ("appendable", world.key('E', "State"));
    // The size asked for before the write, the recorder's "Used" key and the length of the content
    // file must all describe the same number of blocks.
    EXPECT_EQ(std::to_string(firstBlocks), world.key('E', "Used"));
    EXPECT_EQ("1", world.key('E', "Sessions"));
    EXPECT_EQ((long long)firstBlocks * 2048, fileSize(content));
    EXPECT_EQ(expectedTree(), readImage(content));

    testkit::TempDir src2;
    {
        auto image = boundImage('E');
        auto root = rootOf(image.get());
        // The disc's files are in the layout, marked as lying on the disc.
        auto imported = layoutFiles(root.get());
        EXPECT_EQ(expectedTree().size(), imported.size());
        LAYOUT_ITEM_INFO_EX ex;
        int count = 0;
        root->GetCount(&count);
        ASSERT_EQ(S_OK, root->GetItemInfoEx(0, &ex));
        EXPECT_EQ(1u, ex.dwFlags);
        EXPECT_EQ(1u, ex.info.dwOrigin);
        // A file that came from the disc has no source path on the hard disk, so its bytes are
        // fetched with ExtractChild.
        EXPECT_EQ(nullptr, ex.info.pszSourceFile);
        EXPECT_STREQ(ex.info.pwszName, ex.pwszAltName);
        const char* label = nullptr;
        image->GetVolumeLabel(&label, nullptr);
        EXPECT_STREQ("FIRST", label);
        // An extracted disc file has the bytes of the first session.
        testkit::TempDir out;
        // ExtractChild takes an index, so the file is looked up by name first; nothing here relies
        // on the order in which imported items are listed.
        for (int i = 0; i < count; ++i) {
            root->GetItemInfoEx(i, &ex);
            if (std::string(ex.info.pszName) != "alpha.txt") continue;
            ASSERT_EQ(S_OK, root->ExtractChild(i, out.path().c_str(), "alpha.txt"));
            EXPECT_EQ("first file", testkit::readFile(out.file("alpha.txt")));
        }
        Ptr<IUnknown> more;
        ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"More", nullptr, nullptr, more.out()));
        addFiles(query<ILayoutFolder>(more.get(), IID_ILayoutFolder).get(), src2, {{"new.txt", "second session"}});
        DWORD blocks = 0, capacity = 0;
        // With a session already on the disc, the size is counted from the start of the disc:
        // after the write it equals "Used" and the whole content file, first session included.
        ASSERT_EQ(S_OK, image->GetSize(0, &blocks, &capacity));
        ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, 0x00200000, nullptr, nullptr));
        EXPECT_EQ(std::to_string(blocks), world.key('E', "Used"));
        EXPECT_EQ((long long)blocks * 2048, fileSize(content));
    }
    EXPECT_EQ("closed", world.key('E', "State"));
    EXPECT_EQ("2", world.key('E', "Sessions"));
    auto expected = expectedTree();
    // Seven files in all: the six of the first session and this one. They are read from the
    // finished disc, so the second session has to refer to the earlier files as well as its own.
    expected["More\\new.txt"] = "second session";
    EXPECT_EQ(expected, readImage(content));
    // A closed disc binds for reading its layout but takes no session.
    auto image = boundImage('E', ENGINE_E_NOT_APPENDABLE);
    // The binding reported an error, yet the layout lists all seven files.
    EXPECT_EQ(expected.size(), layoutFiles(rootOf(image.get()).get()).size());
    EXPECT_EQ(ENGINE_E_NOT_APPENDABLE, image->Write("", 0x20000001, 0, 0x80200000, nullptr, nullptr));
}

TEST(DeviceDiscImage, FullDiscIsRefusedAndNothingWritten) {
    EngineWorld world;
    testkit::RecorderSetup small = EngineWorld::cdWriter('F');
    // The capacity is in blocks, so the disc holds 300 * 2048 = 614,400 bytes. The 1 MiB file
    // below needs 512 blocks for its data alone and can't fit.
    small.capacity = 300;
    world.add(small).write();
    testkit::TempDir src;
    auto image = boundImage('F');
    auto root = rootOf(image.get());
    addFiles(root.get(), src, {{"big.bin", std::string(1 << 20, 'B')}});
    DWORD blocks = 0, capacity = 0;
    // Measuring a layout that is too large still succeeds; the caller compares the two numbers,
    // and it is Write that refuses.
    ASSERT_EQ(S_OK, image->GetSize(0x80000000, &blocks, &capacity));
    EXPECT_GT(blocks, capacity);
    EXPECT_EQ(ENGINE_E_DISC_FULL, image->Write("", 0x20000001, 0, 0x80200000, nullptr, nullptr));
    EXPECT_EQ("blank", world.key('F', "State"));
    EXPECT_FALSE(testkit::fileExists(world.folder() + "\\disc-F.img"));
}

// One image object is used from the first cancelled write to the last real one, with no new
// binding in between. That works only if a failed write changes neither the layout nor the state
// of the disc.
TEST(DeviceDiscImage, CancelAndFaultsLeaveTheDiscAsItWas) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir src;
    auto image = boundImage('E');
    buildLayout(rootOf(image.get()).get(), src);
    ProgressSink cancel(40);
    EXPECT_EQ(E_ABORT, image->Write("", 0x20000001, 0, 0x80200000, &cancel, nullptr));
    for (int atPercent : {0, 60}) {
        // Each fault is spent by the write right after it, so none is left over for the test write
        // and the real write below.
        world.addFault(FaultSetup{"Write", 'E', (unsigned long)kInjected, atPercent, 1});
        EXPECT_EQ(kInjected, image->Write("", 0x20000001, 0, 0x80200000, nullptr, nullptr));
    }
    EXPECT_EQ("blank", world.key('E', "State"));
    EXPECT_EQ("0", world.key('E', "Used"));
    EXPECT_TRUE(readImage(world.folder() + "\\disc-E.img").empty());
    // A test write goes through without recording anything.
    ProgressSink sink;
    // The added 0x100 makes this a test write: it reports progress and succeeds, but the disc
    // stays blank.
    EXPECT_EQ(S_OK, image->Write("", 0x20000001, 0, 0x80200100, &sink, nullptr));
    EXPECT_EQ(100u, sink.percents.size());
    EXPECT_EQ("blank", world.key('E', "State"));
    // And the layout is still whole for the real write.
    ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, 0x80200000, nullptr, nullptr));
    EXPECT_EQ(expectedTree(), readImage(world.folder() + "\\disc-E.img"));
}

TEST(DeviceDiscImage, EraseThroughTheImageEmptiesDiscAndLayout) {
    EngineWorld world;
    testkit::RecorderSetup rw = EngineWorld::cdWriter('F');
    rw.medium = "CD-RW";
    world.add(rw).write();
    testkit::TempDir src;
    {
        // The scope ends the first binding. The write leaves out the top flag bit, so the next
        // binding meets a closed disc and has to be told to expect the refusal.
        auto image = boundImage('F');
        buildLayout(rootOf(image.get()).get(), src);
        ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, 0x00200000, nullptr, nullptr));  // closes the disc
    }
    auto image = boundImage('F', ENGINE_E_NOT_APPENDABLE);
    auto erase = query<IEngineImageErase>(image.get(), IID_IEngineImageErase);
    ASSERT_TRUE(erase);
    // A first argument of 1 is turned down and 2 is accepted; the refused call comes first, while
    // the disc still has its content.
    EXPECT_EQ(E_INVALIDARG, erase->Erase(1, 0, nullptr));
    ProgressSink sink;
    ASSERT_EQ(S_OK, erase->Erase(2, 0, &sink));
    EXPECT_EQ("blank", world.key('F', "State"));
    // The root is fetched again after the erase, and must show no trace of the files imported by
    // the binding.
    EXPECT_TRUE(layoutFiles(rootOf(image.get()).get()).empty());
    // The emptied layout writes a new first session.
    addFiles(rootOf(image.get()).get(), src, {{"after.txt", "after erase"}});
    // The same object writes without being bound again, although its Bind had failed on the closed
    // disc: a successful erase makes it writable.
    ASSERT_EQ(S_OK, image->Write("", 0x20000001, 0, 0x80200000, nullptr, nullptr));
    EXPECT_EQ((std::map<std::string, std::string>{{"after.txt", "after erase"}}),
              readImage(world.folder() + "\\disc-F.img"));
}

// The binding remembers the disc as it found it. The keys are changed behind the image's back to a
// state that would accept a session, so the refusal can only come from noticing the difference,
// and "Used" must keep the foreign value.
TEST(DeviceDiscImage, DiscChangedSinceTheBindingIsNotWrittenOver) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir src;
    auto image = boundImage('E');
    addFiles(rootOf(image.get()).get(), src, kFiles);
    // Another program records a session meanwhile.
    world.setKey('E', "State", "appendable");
    world.setKey('E', "Used", "5000");
    EXPECT_EQ(ENGINE_E_DISC_CHANGED, image->Write("", 0x20000001, 0, 0x80200000, nullptr, nullptr));
    EXPECT_EQ("5000", world.key('E', "Used"));
}

// The order counts: the write is tried before any binding. Unlike a file image, a device image
// doesn't accept a null device, and an empty drive is reported as soon as it is bound.
TEST(DeviceDiscImage, UnboundImageAndMissingDiscAreReported) {
    EngineWorld world;
    testkit::RecorderSetup empty = EngineWorld::dvdWriter('E');
    empty.medium = "none";
    world.add(empty).write();
    auto image = create<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage);
    EXPECT_EQ(ENGINE_E_NOT_BOUND, image->Write("", 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, image->Bind(nullptr));
    EXPECT_EQ(ENGINE_E_NO_MEDIUM, image->Bind(deviceFor('E').get()));
}

TEST(DiscPreparation, MeasuresTheLayoutAsTheUdfImageIsWritten) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    testkit::TempDir src;
    auto image = fileImage();
    auto root = rootOf(image.get());
    buildLayout(root.get(), src);
    auto prep = create<IEngineDiscPreparation>(CLSID_EngineDiscPreparation, IID_IEngineDiscPreparation);
    auto device = deviceFor('E');
    auto status = query<IEngineDiscStatus>(device.get(), IID_IEngineDiscStatus);
    // Indexed by format - 2: format 2 stands for UDF 1.50, 3 for 2.00 and 4 for 2.01. Format 5,
    // tried at the end, is just past the range.
    const DWORD codes[] = {ENGINE_FS_UDF150, ENGINE_FS_UDF200, ENGINE_FS_UDF201};
    for (int format = 2; format <= 4; ++format) {
        DWORD blocks = 0, free = 0;
        // The free blocks come from the recorder's status and the layout from a detached image, so
        // a layout can be measured against a disc it isn't bound to.
        ASSERT_EQ(S_OK, prep->EstimateBlocks(status.get(), format, 0x20000, root.get(), &blocks, &free));
        EXPECT_EQ(2298496u, free);
        // The flags have to be set before GetSize, since the size depends on the file system; the
        // estimate must then match to the block.
        image->SetFlags(codes[format - 2]);
        DWORD imageBlocks = 0;
        image->GetSize(0, &imageBlocks, nullptr);
        EXPECT_EQ(imageBlocks, blocks);
    }
    DWORD blocks = 0;
    EXPECT_EQ(E_INVALIDARG, prep->EstimateBlocks(status.get(), 5, 0, root.get(), &blocks, nullptr));
    EXPECT_EQ(E_INVALIDARG, prep->EstimateBlocks(status.get(), 2, 0, nullptr, &blocks, nullptr));
}

}  // namespace
}  // namespace enginetest
