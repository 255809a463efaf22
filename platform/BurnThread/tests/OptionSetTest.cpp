// The authoring option set: its faces, bounded getters, the shared set's
// count of users and the unshared set Sync fills.
#include <burnthread/BurnThread.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Every text getter stays inside the size it is given, whatever the text.
TEST(OptionSet, TextGettersStayInsideTheCallersBuffer) {
    IBurnUIParamSetting* set = gfnCreateUIParamSetting();
    ASSERT_NE(nullptr, set);
    const std::string longText(600, 'x');
    set->SetDiscLabel(longText.c_str());
    set->SetVOBFolderPath(longText.c_str());
    set->SetImagePath(longText.c_str());
    gfnContentFace(set)->SetPersonalFolder(TRUE, longText.c_str());
    gfnOutAdvFace(set)->SetWorkingFolder(longText.c_str());
    gfnRecorderFace(set)->SetSpeedText(longText.c_str());
    struct Case {
        const char* name;
        int size;
        std::function<void(char*, int)> get;
    };
    const Case cases[] = {
        {"GetDiscLabel 257", 257, [&](char* b, int n) { set->GetDiscLabel(b, n); }},
        {"GetVOBFolderPath 260", 260, [&](char* b, int n) { set->GetVOBFolderPath(b, n); }},
        {"GetImagePath 260", 260, [&](char* b, int n) { set->GetImagePath(b, n); }},
        {"GetPersonalFolder 257", 257, [&](char* b, int n) { gfnContentFace(set)->GetPersonalFolder(b, n); }},
        {"GetPersonalFolder 520", 520, [&](char* b, int n) { gfnContentFace(set)->GetPersonalFolder(b, n); }},
        {"GetWorkingFolder 257", 257, [&](char* b, int n) { gfnOutAdvFace(set)->GetWorkingFolder(b, n); }},
        {"GetSpeedText 44", 44, [&](char* b, int n) { gfnRecorderFace(set)->GetSpeedText(b, n); }},
    };
    for (const Case& c : cases) {
        std::string buffer((size_t)c.size + 16, '#');  // canaries after the caller's size
        c.get(&buffer[0], c.size);
        EXPECT_EQ((size_t)c.size - 1, strlen(buffer.c_str())) << c.name;
        EXPECT_EQ(std::string(16, '#'), buffer.substr((size_t)c.size)) << c.name;
    }
    char one[2] = {'#', '#'};
    set->GetDiscLabel(one, 1);
    EXPECT_EQ('\0', one[0]);
    EXPECT_EQ('#', one[1]);
    set->GetDiscLabel(nullptr, 260);  // nothing to write into: nothing happens
    gfnDeleteUIParamSetting(set);
}

TEST(OptionSet, FacesKeepTheirValues) {
    IBurnUIParamSetting* set = gfnCreateUIParamSetting();
    set->SetDiscFormat(DISC_SVCD);
    set->SetOutputType(IBurnOutGrpUIParam::OUT_VR_74);
    set->SetBuildImage(TRUE);
    set->SetBuildOtherOutput(TRUE);
    gfnOutAdvFace(set)->SetNormalizeFactor(3.0);
    gfnOutAdvFace(set)->SetSafeArea(50);
    gfnRecorderFace(set)->SetRecorderIndex(2);
    gfnRecorderAdvFace(set)->SetQuickEject(TRUE);
    gfnPlusVRFace(set)->SetDeckCompatible(TRUE);
    gfnEjectFace(set)->SetEjectAfterErasing(TRUE);
    gfnContentFace(set)->SetEntryVcdTag(7);
    EXPECT_EQ(DISC_SVCD, set->GetDiscFormat());
    EXPECT_EQ(IBurnOutGrpUIParam::OUT_VR_74, set->GetOutputType());
    EXPECT_TRUE(set->IsBuildImage());
    EXPECT_TRUE(set->IsBuildOtherOutput());
    EXPECT_EQ(3.0, gfnOutAdvFace(set)->GetNormalizeFactor());
    EXPECT_EQ(50, gfnOutAdvFace(set)->GetSafeArea());
    EXPECT_EQ(2, gfnRecorderFace(set)->GetRecorderIndex());
    EXPECT_TRUE(gfnRecorderAdvFace(set)->IsQuickEject());
    EXPECT_TRUE(gfnPlusVRFace(set)->IsDeckCompatible());
    EXPECT_TRUE(gfnEjectFace(set)->IsEjectAfterErasing());
    EXPECT_EQ(7, gfnContentFace(set)->GetEntryVcdTag());
    EXPECT_TRUE(BurnIsPlusVROutput(set->GetOutputType()));
    gfnDeleteUIParamSetting(set);
}

// Two users of the shared set: the first to free it leaves it to the other.
TEST(OptionSet, SharedSetLivesUntilItsLastUserFreesIt) {
    IBurnUIParamSetting* first = nullptr;
    IBurnUIParamSetting* second = nullptr;
    ASSERT_NE(0, gfnGetUIParamSetting(&first));
    ASSERT_NE(0, gfnGetUIParamSetting(&second));
    EXPECT_EQ(first, second);
    first->SetDiscLabel("SHARED");
    gfnFreeUIParamSetting();
    char label[260] = "";
    second->GetDiscLabel(label, sizeof label);  // still alive
    EXPECT_STREQ("SHARED", label);
    gfnFreeUIParamSetting();
    EXPECT_EQ(0, gfnGetUIParamSetting(nullptr));
    gfnFreeUIParamSetting();  // one free too many changes nothing
}

// Two builders on the shared set: the first one gone, the second still
// reads and writes it.
TEST(OptionSet, TwoBuildersShareTheSetUntilTheLastGoes) {
    struct Builder : public burnthread_authoring::CuBurnThreadBase {
        long GetRomData(ILdvdFileFolder*, unsigned long, unsigned long) override { return S_OK; }
        void UpdateBuildType() override {}
        void fnUpdateCaptureToDiscInfo() override {}
    };
    Builder* first = new Builder();
    Builder* second = new Builder();
    ASSERT_NE(nullptr, first->GetBurnUIparamSetting());
    EXPECT_EQ(first->GetBurnUIparamSetting(), second->GetBurnUIparamSetting());
    first->GetBurnUIparamSetting()->SetDiscLabel("BOTH");
    delete first;
    char label[260] = "";
    second->GetBurnUIparamSetting()->GetDiscLabel(label, sizeof label);
    EXPECT_STREQ("BOTH", label);
    IBurnUIParamSetting* again = nullptr;
    ASSERT_NE(0, gfnGetUIParamSetting(&again));
    EXPECT_EQ(second->GetBurnUIparamSetting(), again);
    gfnFreeUIParamSetting();
    delete second;
}

// The unshared set (the proxy's last-burn set) takes every option of the
// shared one, and keeps them when the shared one changes.
TEST(OptionSet, SyncFillsAnUnsharedSet) {
    IBurnUIParamSetting* shared = nullptr;
    ASSERT_NE(0, gfnGetUIParamSetting(&shared));
    shared->SetImagePath("C:\\out\\disc.iso");
    gfnContentFace(shared)->SetPersonalFolder(TRUE, "C:\\mine");
    gfnOutAdvFace(shared)->SetAntiFlicker(1);
    IBurnUIParamSetting* last = gfnCreateUIParamSetting();
    last->Sync(shared);
    shared->SetImagePath("C:\\other.iso");
    char path[260] = "";
    last->GetImagePath(path, sizeof path);
    EXPECT_STREQ("C:\\out\\disc.iso", path);
    EXPECT_TRUE(gfnContentFace(last)->GetPersonalFolder(path, sizeof path));
    EXPECT_STREQ("C:\\mine", path);
    EXPECT_EQ(1, gfnOutAdvFace(last)->GetAntiFlicker());
    last->Sync(nullptr);
    last->Sync(last);
    gfnDeleteUIParamSetting(last);
    gfnDeleteUIParamSetting(shared);  // the shared set is not deleted this way
    shared->SetDiscLabel("still here");
    gfnFreeUIParamSetting();
}

}  // namespace
