// Whether a layout fits on the disc: the disc's room by file system, the
// room a further session takes, the DVD estimate through the engine's disc
// preparation, and the check of a burn request.

#include "DeviceListWorld.h"

#include <engine/EngineInterfaces.h>

#include "LayoutSpace.h"
#include "LayoutSpaceViews.h"
#include "Requests.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// Measures layouts against virtual discs, in blocks of 2048 bytes. FakeImage stands in for the
// layout and answers either the recorder-bound or the detached size query; FakePreparation takes
// the place of the engine's estimator and hands back a fixed count. The device list supplies the
// disc's capacity, and the functions under test add the room a further session needs before they
// compare. The fakes also record flags, codes and reference counts, so a test can check the
// questions asked as well as the result.
const ULONGLONG kBlock = 2048;

// A layout's root folder: answers the layout-folder interface only.
class FakeFolder : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_LayoutFolderSpace) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // The count is only a record and reaching zero deletes nothing, since the folder is a member
    // of FakeImage. A test can compare it with its starting value of 1 to find a reference that
    // was not given back.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    ULONG refs = 1;
};

// A disc image with a fixed size: `blocks` for the recorder-bound size
// query, `bytes` for the detached one.
class FakeImage : public IDiscImageSpaceView {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // Switching detached off makes the image refuse the detached interface, which is how a
        // test presents an image that cannot be measured without its recorder.
        if (riid == IID_IUnknown || (detached && riid == IID_DetachedImageSpace)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // The reserved methods fail with E_NOTIMPL, so a measurement that strays into one of them gets
    // an error and no made-up number.
    HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRoot(IUnknown** root) override {
        // As COM demands for an out parameter, the folder goes out with a reference added, and the
        // estimate has to release it.
        folder.AddRef();
        *root = &folder;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved10() override { return E_NOTIMPL; }
    // The block count is written even when sizeResult is a failure, so the caller must look at the
    // result before it uses the number.
    HRESULT STDMETHODCALLTYPE GetSize(DWORD flags, DWORD* outBlocks, DWORD* capacity) override {
        sizeFlags = flags;
        *outBlocks = blocks;
        *capacity = 0;
        return sizeResult;
    }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetByteSize(int, int, ULONGLONG* out) override {
        *out = bytes;
        return S_OK;
    }

    bool detached = true;
    DWORD blocks = 0;
    ULONGLONG bytes = 0;
    HRESULT sizeResult = S_OK;
    DWORD sizeFlags = 0;
    ULONG refs = 1;
    FakeFolder folder;
};

// The engine's disc preparation, registered in this process for a test:
// records what it was asked and answers a fixed block count.
class FakePreparation : public IEngineDiscPreparation, public IClassFactory {
public:
    // While this object is registered, a request for the engine's class in this process reaches
    // it. COM must already be initialised on the thread, and the object has to exist before the
    // estimate is called.
    FakePreparation() {
        CoRegisterClassObject(CLSID_EngineDiscPreparation, static_cast<IClassFactory*>(this), CLSCTX_INPROC_SERVER,
                              REGCLS_MULTIPLEUSE, &m_cookie);
    }
    // COM holds a pointer to this object until the registration is revoked, so that must happen
    // before the object goes out of scope.
    ~FakePreparation() { CoRevokeClassObject(m_cookie); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // Both base classes bring their own IUnknown, so one of them has to be chosen. IUnknown
        // requests always get the class-factory side, because COM tells objects apart by that
        // pointer.
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
        } else if (riid == IID_IEngineDiscPreparation) {
            *ppv = static_cast<IEngineDiscPreparation*>(this);
        } else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The counts are constants because the test owns the object on its stack; no Release may
    // destroy it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        // The factory hands out itself as the new instance, so whatever the caller asks of the
        // instance is recorded where the test can read it.
        return QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EstimateBlocks(IUnknown* discStatus, int code, DWORD mode, IUnknown* root,
                                             DWORD* blocks, DWORD* second) override {
        IUnknown* status = nullptr;
        // It is not enough that a status object was passed: it must also answer the engine's
        // disc-status interface. The reference from that query is released at once.
        hadStatus = discStatus && SUCCEEDED(discStatus->QueryInterface(IID_IEngineDiscStatus, (void**)&status));
        if (status) status->Release();
        formatCode = code;
        this->mode = mode;
        // The root is kept without a reference, which is enough because it is only compared by
        // address afterwards.
        this->root = root;
        *blocks = answer;
        *second = 0;
        return S_OK;
    }

    bool hadStatus = false;
    int formatCode = -1;
    DWORD mode = 0;
    IUnknown* root = nullptr;
    DWORD answer = 123456;

private:
    DWORD m_cookie = 0;
};

// Gives the capacity in blocks as the device list reports it, or 0 if the query leaves the value
// untouched.
DWORD Capacity(char letter) {
    DWORD flags = 0, capacity = 0;
    theDeviceList.GetDiscState(letter, &flags, nullptr, &capacity, nullptr, FALSE, nullptr);
    return capacity;
}

}  // namespace

class LayoutSpaceTest : public DeviceListWorld {};

TEST_F(LayoutSpaceTest, DiscRoomByFileSystem) {
    RecorderSetup e = Drive(EngineWorld::dvdWriter('E'), "DVD-R");
    RecorderSetup f = Drive(EngineWorld::cdWriter('F'), "none");
    ASSERT_EQ(S_OK, World({e, f}));
    const ULONGLONG room = Capacity('E') * kBlock;
    ASSERT_EQ(2298496 * kBlock, room);
    ULONGLONG bytes = 1;
    // The room is the same for all four file-system values on this DVD-R: the full 2298496 blocks.
    for (DWORD fileSystem : {(DWORD)1, (DWORD)5, (DWORD)0x20004, (DWORD)-1}) {
        EXPECT_EQ(S_OK, gfnGetDiscFreeBytes('E', fileSystem, &bytes)) << fileSystem;
        EXPECT_EQ(room, bytes) << fileSystem;
    }
    EXPECT_EQ(E_FAIL, gfnGetDiscFreeBytes('F', 1, &bytes)) << "no disc";
    // The last successful call left the disc's room in bytes, so the 0 shows that a failed query
    // clears the result.
    EXPECT_EQ(0u, bytes);
    EXPECT_EQ(E_INVALIDARG, gfnGetDiscFreeBytes(0, 1, &bytes));
    EXPECT_EQ(E_INVALIDARG, gfnGetDiscFreeBytes('E', 1, nullptr));

    // The answer has three forms: 0 for a layout that fits, 1 for one that is too large, and
    // otherwise a failed HRESULT as a negative number. Drive 0 stands for no recorder and sets no
    // limit, so even one byte too many gives 0.
    EXPECT_EQ(0, gfnExceedsDiscSpace('E', 1, room)) << "equal sizes fit";
    EXPECT_EQ(1, gfnExceedsDiscSpace('E', 1, room + 1));
    EXPECT_EQ(0, gfnExceedsDiscSpace(0, 1, room + 1));
    EXPECT_EQ((int)E_FAIL, gfnExceedsDiscSpace('F', 1, 1));
}

// Sizes are in blocks. A closeFlag of 0x80000000 leaves the disc open for a further session, and 0
// closes it.
struct SessionRoomCase {
    const char* name;
    const char* medium;
    DWORD layoutBlocks;
    DWORD closeFlag;
    DWORD estimate;
};

class SessionRoomTest : public DeviceListWorld, public ::testing::WithParamInterface<SessionRoomCase> {};

TEST_P(SessionRoomTest, DetachedLayoutEstimate) {
    const SessionRoomCase& c = GetParam();
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), c.medium)}));
    FakeImage image;
    image.bytes = (ULONGLONG)c.layoutBlocks * kBlock + 100;  // a part block is not counted
    ULONGLONG bytes = 0;
    // The flag and the close argument have to agree, so one is derived from the other: 0x80000000
    // goes with FALSE, and 0 with TRUE.
    ASSERT_EQ(S_OK, gfnEstimateLayoutBytes(&image, 'E', 1, c.closeFlag, !c.closeFlag, &bytes));
    EXPECT_EQ((ULONGLONG)c.estimate * kBlock, bytes);
}

// An open DVD-R first gains 16 blocks and is raised to at least 65280; then 28672, 37888 or 47104
// more are added, growing with the size. So 1000 becomes 65280 + 28672 = 93952, and 600000 becomes
// 600016 + 37888 = 637904. DVD+R adds 2048 and CD adds 11402. DVD-RAM and closed discs add
// nothing. The rows sit on both sides of 65280 and just below 534016, where a slip in a comparison
// would show.
INSTANTIATE_TEST_SUITE_P(
    Discs, SessionRoomTest,
    ::testing::Values(SessionRoomCase{"DvdPlusR", "DVD+R", 1000, 0x80000000, 1000 + 2048},
                      SessionRoomCase{"DvdRSmall", "DVD-R", 1000, 0x80000000, 93952},
                      SessionRoomCase{"DvdRBelow65280", "DVD-R", 65263, 0x80000000, 93952},
                      SessionRoomCase{"DvdRFrom65280", "DVD-R", 65264, 0x80000000, 65280 + 28672},
                      SessionRoomCase{"DvdRBelow534016", "DVD-R", 533999, 0x80000000, 534015 + 28672},
                      SessionRoomCase{"DvdRMiddle", "DVD-R", 600000, 0x80000000, 600000 + 16 + 37888},
                      SessionRoomCase{"DvdRLarge", "DVD-R", 1267440, 0x80000000, 1267456 + 47104},
                      SessionRoomCase{"CdR", "CD-R", 100000, 0x80000000, 100000 + 11402},
                      SessionRoomCase{"CdRw", "CD-RW", 100000, 0x80000000, 100000 + 11402},
                      SessionRoomCase{"DvdRam", "DVD-RAM", 100000, 0x80000000, 100000},
                      SessionRoomCase{"ClosedDvdR", "DVD-R", 1000, 0, 1000},
                      SessionRoomCase{"ClosedCdR", "CD-R", 100000, 0, 100000}),
    [](const ::testing::TestParamInfo<SessionRoomCase>& info) { return std::string(info.param.name); });

// The formatCode and mode are what the preparation is expected to be asked, not inputs of the
// estimate.
struct DvdEstimateCase {
    const char* name;
    const char* medium;
    DWORD fileSystem;
    BOOL closeDisc;
    int formatCode;
    DWORD mode;
};

class DvdEstimateTest : public DeviceListWorld, public ::testing::WithParamInterface<DvdEstimateCase> {};

TEST_P(DvdEstimateTest, ThroughTheDiscPreparation) {
    const DvdEstimateCase& c = GetParam();
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), c.medium)}));
    // The fake is registered before the estimate runs, because the engine's class is looked up
    // during that call.
    FakePreparation preparation;
    FakeImage image;
    ULONGLONG bytes = 0;
    ASSERT_EQ(S_OK, gfnEstimateLayoutBytes(&image, 'E', c.fileSystem, c.closeDisc ? 0 : 0x80000000, c.closeDisc,
                                           &bytes));
    // The image's own byte size is 0 here, so this number can only have come from the preparation.
    EXPECT_EQ(123456 * kBlock, bytes);
    EXPECT_TRUE(preparation.hadStatus);
    EXPECT_EQ(c.formatCode, preparation.formatCode);
    EXPECT_EQ(c.mode, preparation.mode);
    EXPECT_EQ(static_cast<IUnknown*>(&image.folder), preparation.root);
    EXPECT_EQ(1u, image.folder.refs) << "the root folder is given back";
}

// The code follows the file system: 0x10004 gives 2, 0x20004 gives 3 and 0x30004 gives 4. The mode
// is 0x20000, with 8 added when the DVD-R is closed. DVD+RW gets 0x10000, and closing it adds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Discs, DvdEstimateTest,
    ::testing::Values(DvdEstimateCase{"Udf102Open", "DVD-R", 0x10004, FALSE, 2, 0x20000},
                      DvdEstimateCase{"Udf150Closed", "DVD-R", 0x20004, TRUE, 3, 0x20008},
                      DvdEstimateCase{"Udf200", "DVD+R", 0x30004, FALSE, 4, 0x20000},
                      DvdEstimateCase{"Overwritable", "DVD+RW", 0x30004, TRUE, 4, 0x10000},
                      DvdEstimateCase{"Ram", "DVD-RAM", 0x10004, FALSE, 2, 0x20000}),
    [](const ::testing::TestParamInfo<DvdEstimateCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutSpaceTest, EstimateArguments) {
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), "DVD-R"), Drive(EngineWorld::cdWriter('F'), "none")}));
    FakeImage image;
    // The start value of 7 lets the check for 0 below prove that refused calls clear the result.
    ULONGLONG bytes = 7;
    EXPECT_EQ(E_INVALIDARG, gfnEstimateLayoutBytes(nullptr, 'E', 1, 0, TRUE, &bytes));
    EXPECT_EQ(E_INVALIDARG, gfnEstimateLayoutBytes(&image, 0, 1, 0, TRUE, &bytes));
    EXPECT_EQ(E_INVALIDARG, gfnEstimateLayoutBytes(&image, 'E', 1, 0, TRUE, nullptr));
    image.detached = false;
    EXPECT_EQ(E_INVALIDARG, gfnEstimateLayoutBytes(&image, 'E', 1, 0, TRUE, &bytes));
    EXPECT_EQ(0u, bytes);
    image.detached = true;
    // Only E and F exist in this world, so X is a valid letter without a recorder and must fail
    // for that reason.
    EXPECT_TRUE(FAILED(gfnEstimateLayoutBytes(&image, 'X', 1, 0, TRUE, &bytes)));
}

TEST_F(LayoutSpaceTest, BurnRequestCheck) {
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), "DVD-R")}));
    const DWORD capacity = Capacity('E');
    // Two images are used so that the results show which of them was measured.
    FakeImage deviceImage, layoutImage;
    BURN_REQUEST request = {};
    request.cbSize = sizeof request;
    request.dwFileSystem = 1;
    EXPECT_EQ(0, gfnCheckLayoutSpace(&request)) << "no recorder: an image file";

    request.nDrive = 'E';
    EXPECT_EQ((int)E_FAIL, gfnCheckLayoutSpace(&request)) << "no image to measure";

    // The recorder-bound image answers the blocks itself.
    request.pDeviceImage = &deviceImage;
    request.pLayoutImage = &layoutImage;
    deviceImage.blocks = capacity;
    EXPECT_EQ(0, gfnCheckLayoutSpace(&request));
    EXPECT_EQ(0x80000000u, deviceImage.sizeFlags) << "the disc stays open";
    // The layout image is still empty and would fit, so the answer 1 proves that the device image
    // decides when both are present.
    deviceImage.blocks = capacity + 1;
    request.bCloseDisc = TRUE;
    EXPECT_EQ(1, gfnCheckLayoutSpace(&request));
    EXPECT_EQ(0u, deviceImage.sizeFlags);
    // A failed size query comes back as its own HRESULT and is not turned into "fits" or "too
    // large".
    deviceImage.sizeResult = E_UNEXPECTED;
    EXPECT_EQ((int)E_UNEXPECTED, gfnCheckLayoutSpace(&request));

    // A detached layout is estimated; room for a further session counts.
    request.pDeviceImage = nullptr;
    // Closing the disc needs no room for another session, so this layout fits with 93952 blocks to
    // spare.
    layoutImage.bytes = (ULONGLONG)(capacity - 93952) * kBlock;
    request.bCloseDisc = TRUE;
    EXPECT_EQ(0, gfnCheckLayoutSpace(&request));
    request.bCloseDisc = FALSE;
    // This is the largest layout that fits on an open disc: 16 and 47104 blocks are added, which
    // brings it to exactly the capacity. With 2298496 blocks on the disc that is 2251376, and the
    // one block added below tips it over.
    layoutImage.bytes = (ULONGLONG)(capacity - 16 - 47104) * kBlock;
    EXPECT_EQ(0, gfnCheckLayoutSpace(&request));
    layoutImage.bytes += kBlock;
    EXPECT_EQ(1, gfnCheckLayoutSpace(&request));
    EXPECT_EQ((int)E_POINTER, gfnCheckLayoutSpace(nullptr));
}
