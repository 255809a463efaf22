// The older layout of the engine-client classes (the picture-disc plug-in's):
// its slots, its double-layer test and a burn through the 10-word record.

#include <gtest/gtest.h>

#include <burnmanager/BurnManagerOlder.h>

#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

using testkit::EngineWorld;

namespace {

class MaskedRecorders : public CBurningDeviceMgr {
public:
    // Writes the inherited state word directly, so a disc type can be chosen by its bits with no
    // drive selected.
    void setDiscState(DWORD mask) { m_dwDiscState = mask; }
};

// The slot of an option operation: the position of its entry in the table.
template <class Method>
int slotOf(Method method) {
    // Views a pointer to member as its two raw words. In the layout assumed here, a virtual
    // method's first word is its table offset in bytes plus one, so the result means nothing for a
    // non-virtual method.
    union {
        Method m;
        struct {
            ptrdiff_t ptr;
            ptrdiff_t adj;
        } raw;
    } u;
    u.m = method;
    // With 8-byte pointers, a stored 17 gives (17 - 1) / 8 = slot 2.
    return (int)((u.raw.ptr - 1) / sizeof(void*));
}

}  // namespace

TEST(OlderLayout, OptionTableHas44OperationsInTheOlderOrder) {
    EXPECT_EQ(0, slotOf(&IBurnUIParamSetting::SetUserDefinedRecordSpeed));
    EXPECT_EQ(2, slotOf(&IBurnUIParamSetting::SetEnableBurnProof));      // no speed-text pair
    EXPECT_EQ(10, slotOf(&IBurnUIParamSetting::GetCopies));
    EXPECT_EQ(26, slotOf(&IBurnUIParamSetting::GetDiscLabelName));
    EXPECT_EQ(43, slotOf(&IBurnUIParamSetting::SetAutoRepeat));          // the last of 44
    // Slots count from zero, so slot 12 plus one gives the count of 13.
    EXPECT_EQ(13, slotOf(&IBurnDataSource::GetILdvdBuildUdfImage2) + 1);  // 13 operations
}

TEST(OlderLayout, DoubleLayerDashRNeedsBothBits) {
    const struct {
        DWORD mask;
        // Each bit is tried alone before the pair, 0x2000 | 0x800000 = 0x802000, so a test for
        // either bit would fail here.
        bool expected;
    } rows[] = {{0, false}, {0x2000, false}, {0x800000, false}, {0x802000, true}};
    for (const auto& row : rows) {
        MaskedRecorders recorders;
        recorders.setDiscState(row.mask);
        // The !! reduces any nonzero answer to true before it is compared with a bool.
        EXPECT_EQ(row.expected, !!recorders.IsDVD_R_DL_Disc()) << std::hex << row.mask;
    }
}

TEST(OlderLayout, ImageBurnedThroughTheTenWordRecord) {
    testkit::TempDir dir;
    EngineWorld world;
    world.add(EngineWorld::cdWriter('F')).write();
    dir.makeDir("photos");
    dir.writeFile("photos\\picture.txt", "picture disc");

    CBurnDevUIParam options;
    options.SetCopies(1);
    options.SetDiscSpaceString("0");
    CBurnCallback callback;
    // A message-only window is never shown but has a queue, which the loop below polls for the
    // callback's progress messages.
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    callback.Init(window);
    CBurningDeviceMgr recorders;
    ASSERT_EQ(S_OK, recorders.SetActiveDevice(0, 'F'));
    EXPECT_TRUE(recorders.IsBlankDisc());
    EXPECT_FALSE(recorders.IsDVDMedia());
    CXBurnFactory factory;
    factory.InitReg("SNVBurnDiscImgCommonModule", "1.0");

    CDirectBurnSource folder;
    ASSERT_EQ(S_OK, folder.SetFilename(dir.file("photos").c_str()));
    const std::string iso = dir.file("photos.iso");
    ASSERT_EQ(S_OK, factory.GenerateDiscImage(0, &folder, &recorders, iso.c_str(), "PHOTOS", &callback, 0));
    CDiscImageSource image;
    image.Reset();
    ASSERT_EQ(S_OK, image.SetFilename(iso.c_str()));

    // Filled by position: four pointers and six zero words make the ten, so the order must match
    // the record's declaration.
    _burndiscinfo_tag info = {&image, &options, &callback, &recorders, {0, 0, 0, 0, 0, 0}};
    ASSERT_EQ(S_OK, factory.Burn(&info));
    long result = 0;
    // The outcome arrives by message, so this polls until the thread code comes with zero, or for
    // 60 seconds. The unsigned subtraction stays right if the tick count wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000;) {
        MSG msg;
        if (PeekMessageA(&msg, window, BURN_WM_PROGRESS, BURN_WM_PROGRESS, PM_REMOVE)) {
            if (msg.wParam == BURN_CODE_RESULT) result = (long)msg.lParam;
            if (msg.wParam == BURN_CODE_THREAD && msg.lParam == 0) break;
        } else {
            Sleep(10);
        }
    }
    DestroyWindow(window);
    EXPECT_EQ(BURN_RESULT_SUCCESS, result);
    const std::string written = testkit::readFile(iso);
    const std::string disc = testkit::readFile(world.folder() + "\\disc-F.img");
    // Only the image's length is compared, so extra data after it on the disc is accepted, while a
    // shorter disc file fails.
    EXPECT_EQ(written, disc.substr(0, written.size()));
}
