// The recorder face over worlds of virtual recorders: the list and its
// entries, the disc types and tests, the disc information, speeds, option
// support by disc type, device changes and the tray.

#include <gtest/gtest.h>

#include <windows.h>

#include <dbt.h>

#include <cstring>

#include "JobTestSupport.h"
#include "testkit/EngineWorld.h"

using jobtest::Obj;
using testkit::EngineWorld;
using testkit::RecorderSetup;
using namespace std::string_literals;

namespace {

// Both pointers are faces of one service object, so what rec selects is what opt answers for. The
// object is declared first because members are initialised in order and the other two query it.
// Each test writes its world before it makes a Face.
struct Face {
    Obj service{CLSID_DiscJobService};
    IDiscRecorder* rec = service.as<IDiscRecorder>(IID_IDiscRecorder);
    IDiscJobOptions* opt = service.as<IDiscJobOptions>(IID_IDiscJobOptions);
};

// Takes the setup by value, so the preset it comes from stays as it was; only the medium and its
// state are replaced.
RecorderSetup disc(RecorderSetup r, const char* medium, const char* state = "blank") {
    r.medium = medium;
    r.state = state;
    return r;
}

// Class 1 is expected to list the DVD writer alone and class 2 the CD writer as well, while the
// reader G appears in neither. With E, F and G present that gives "E" and "EF".
TEST(Recorders, ListsTheRecordersOfTheMediaClassEntryByEntry) {
    struct Case {
        std::vector<RecorderSetup> world;
        int mediaClass;
        std::string drives;
    } cases[] = {
        {{}, 1, ""},
        {{EngineWorld::cdWriter('F')}, 1, ""},
        {{EngineWorld::cdWriter('F')}, 2, "F"},
        {{EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F'), EngineWorld::dvdReader('G')}, 1, "E"},
        {{EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F'), EngineWorld::dvdReader('G')}, 2, "EF"},
    };
    for (const Case& c : cases) {
        EngineWorld world;
        for (const RecorderSetup& r : c.world) world.add(r);
        world.write();
        Face f;
        ASSERT_TRUE(f.rec->SetMediaClass(c.mediaClass, 0));
        WORD count = 99;
        ASSERT_TRUE(f.rec->ListRecorders(&count, nullptr, 0));
        ASSERT_EQ(count, c.drives.size());
        // One entry more than the list needs, all of it filled with 0xCC, so that a write past the
        // end or a field left unset shows up.
        std::vector<JOB_RECORDER_ENTRY> entries(count + 1);
        memset(entries.data(), 0xCC, entries.size() * sizeof entries[0]);
        ASSERT_TRUE(f.rec->ListRecorders(&count, entries.data(), 0));
        for (size_t i = 0; i < c.drives.size(); ++i) {
            const JOB_RECORDER_ENTRY& e = entries[i];
            const RecorderSetup* setup = nullptr;
            for (const RecorderSetup& r : c.world)
                if (r.letter == c.drives[i]) setup = &r;
            ASSERT_NE(setup, nullptr);
            const std::string name = std::string(1, setup->letter) + ": " + setup->vendor + " " + setup->model + " " +
                                     setup->revision;
            EXPECT_STREQ(e.szName, name.c_str());
            // The name's NUL is followed by zeros to the end of its field.
            for (size_t k = name.size(); k < sizeof e.szName; ++k) ASSERT_EQ(e.szName[k], 0) << k;
            // Compares all four bytes: the letter, the colon and two zeros. The s suffix keeps the
            // NULs, which a plain C string would lose.
            EXPECT_EQ(std::string(e.szDrive, 4), std::string(1, setup->letter) + ":\0\0"s);
            EXPECT_EQ(e.dwCaps, setup->caps);
            EXPECT_EQ(e.dwBufferKB, (DWORD)setup->bufferKB);
            EXPECT_EQ(e.dwDiscType, setup->medium == "CD-R" ? (DWORD)JOB_DISC_CD_R : (DWORD)JOB_DISC_DVD_R);
            EXPECT_EQ(e.dwReserved, 0u);
        }
        // The entry after the list is not touched.
        EXPECT_EQ((unsigned char)entries[c.drives.size()].szName[0], 0xCC);
        // Starts at -2 to tell an untouched index from the -1 of an empty list and the 0 of the
        // first recorder, which is selected without a call to SelectRecorder.
        int index = -2;
        EXPECT_EQ(f.rec->GetRecorder(&index, 0) != 0, !c.drives.empty());
        EXPECT_EQ(index, c.drives.empty() ? -1 : 0);
        char drive[3] = {};
        EXPECT_EQ(f.rec->GetDrive(drive, 0) != 0, !c.drives.empty());
        // The size of the list is one past its last index, or 0 when it is empty; either way there
        // is nothing to select.
        EXPECT_FALSE(f.rec->SelectRecorder((int)c.drives.size(), 1, 0));
    }
}

// Every row gets a world of its own with one DVD writer and one disc setup. Erasing is supported
// exactly where the disc counts as erasable, the test write is refused for the DVD+ discs, and
// leaving the disc open is unsupported throughout.
TEST(Recorders, DiscTypesTestsInformationAndOptionSupportByDisc) {
    struct Case {
        const char* medium;
        const char* state;
        // A disc in an open tray must read like no disc at all: the second row expects the same as
        // the first.
        bool trayOpen;
        int type;
        BYTE ready, blank, erasable;
        int stateWord;
        int capacityMB;  // 0: not checked
        // Support of options 0 (erase), 15, 16, 17, 18.
        BYTE support[5];
    } cases[] = {
        {"none", "blank", false, JOB_DISC_NONE, 0, 0, 0, 0, 0, {0, 1, 1, 0, 1}},
        {"DVD-R", "blank", true, JOB_DISC_NONE, 0, 0, 0, 0, 0, {0, 1, 1, 0, 1}},
        {"CD-R", "blank", false, JOB_DISC_CD_R, 1, 1, 0, JOB_STATE_BLANK, 702, {0, 1, 1, 0, 1}},
        {"CD-R", "closed", false, JOB_DISC_CD_R, 1, 0, 0, JOB_STATE_CLOSED, 702, {0, 1, 1, 0, 1}},
        {"CD-RW", "appendable", false, JOB_DISC_CD_RW, 1, 0, 1, JOB_STATE_APPENDABLE, 702, {1, 1, 1, 0, 1}},
        {"CD-ROM", "closed", false, JOB_DISC_UNUSABLE, 1, 0, 0, JOB_STATE_CLOSED, 0, {0, 1, 1, 0, 1}},
        {"DVD-ROM", "closed", false, JOB_DISC_DVD_ROM, 1, 0, 0, JOB_STATE_CLOSED, 0, {0, 1, 1, 0, 1}},
        {"DVD-R", "blank", false, JOB_DISC_DVD_R, 1, 1, 0, JOB_STATE_BLANK, 4489, {0, 1, 1, 0, 1}},
        {"DVD-RW", "closed", false, JOB_DISC_DVD_RW, 1, 0, 1, JOB_STATE_CLOSED, 4488, {1, 1, 1, 0, 1}},
        {"DVD+R", "blank", false, JOB_DISC_DVD_PLUS_R, 1, 1, 0, JOB_STATE_BLANK, 4482, {0, 1, 0, 0, 1}},
        {"DVD+RW", "appendable", false, JOB_DISC_DVD_PLUS_RW, 1, 0, 1, JOB_STATE_APPENDABLE, 4482, {1, 1, 0, 0, 1}},
        {"DVD+R DL", "blank", false, JOB_DISC_DVD_DL, 1, 1, 0, JOB_STATE_BLANK, 8152, {0, 1, 0, 0, 1}},
        {"DVD-RAM", "blank", false, JOB_DISC_UNUSABLE, 1, 1, 0, JOB_STATE_BLANK, 0, {0, 1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.medium) + " " + c.state + (c.trayOpen ? " tray open" : ""));
        EngineWorld world;
        RecorderSetup r = disc(EngineWorld::dvdWriter('E'), c.medium, c.state);
        r.trayOpen = c.trayOpen;
        world.add(r).write();
        Face f;
        ASSERT_TRUE(f.rec->SetMediaClass(2, 0));
        int type = -1;
        ASSERT_TRUE(f.rec->GetDiscType(&type, 0));
        EXPECT_EQ(type, c.type);
        // 9 is neither of the two expected answers, so an output left unwritten fails.
        BYTE ready = 9, blank = 9, erasable = 9;
        ASSERT_TRUE(f.rec->IsDiscReady(&ready, 0) && f.rec->IsDiscBlank(&blank, 0) &&
                    f.rec->IsDiscErasable(&erasable, 0));
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(blank, c.blank);
        EXPECT_EQ(erasable, c.erasable);
        BYTE valid = 9;
        int t = -1, a = -1, b = -1;
        WORD state = 9;
        ASSERT_TRUE(f.rec->GetDiscInfo(&valid, &t, &a, &b, &state, nullptr));
        EXPECT_EQ(valid, c.ready);
        EXPECT_EQ(t, c.type);
        EXPECT_EQ(state, c.stateWord);
        if (c.capacityMB) {
            EXPECT_EQ(a, c.capacityMB);
            // For a blank disc b must equal the capacity. For the others only b <= a is tested:
            // with a = 702, b = 300 is compared with itself and passes, while b = 800 is compared
            // with -1 and fails.
            EXPECT_EQ(b, c.blank ? c.capacityMB : a - b >= 0 ? b : -1);
        }
        const int options[5] = {JOB_OPT_ERASE, JOB_OPT_UNDERRUN, JOB_OPT_TEST_WRITE, JOB_OPT_LEAVE_OPEN, JOB_OPT_EJECT};
        for (int i = 0; i < 5; ++i) {
            BYTE s = 9;
            ASSERT_TRUE(f.opt->IsSupported(&s, options[i], 0));
            EXPECT_EQ(s, c.support[i]) << "option " << options[i];
        }
    }
}

// Queries about a disc fail when no recorder is listed, whereas a support query succeeds and
// answers 0. Choosing a media class also succeeds on an empty world.
TEST(Recorders, WithoutARecorderTheDiscCallsFailAndOptionsAreUnsupported) {
    EngineWorld world;
    world.write();
    Face f;
    ASSERT_TRUE(f.rec->SetMediaClass(1, 0));
    int type = -1;
    EXPECT_FALSE(f.rec->GetDiscType(&type, 0));
    EXPECT_EQ(type, JOB_DISC_NONE);
    BYTE valid = 9;
    int t, a, b;
    WORD s;
    CafErrorInfo error = {};
    EXPECT_FALSE(f.rec->GetDiscInfo(&valid, &t, &a, &b, &s, &error));
    EXPECT_EQ(error.dwCode, (DWORD)JOBERR_NO_RECORDER);
    WORD count = 5;
    EXPECT_FALSE(f.rec->ListSpeeds(&count, nullptr, nullptr));
    for (int option : {JOB_OPT_ERASE, JOB_OPT_UNDERRUN, JOB_OPT_TEST_WRITE, JOB_OPT_EJECT}) {
        BYTE sup = 9;
        EXPECT_TRUE(f.opt->IsSupported(&sup, option, 0));
        EXPECT_EQ(sup, 0);
    }
    EXPECT_FALSE(f.rec->SetMediaClass(3, 0));
}

TEST(Recorders, SpeedsComeMaximumFirstAndTheChoiceIsKept) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    Face f;
    ASSERT_TRUE(f.rec->SetMediaClass(1, 0));
    WORD count = 0;
    ASSERT_TRUE(f.rec->ListSpeeds(&count, nullptr, nullptr));
    ASSERT_EQ(count, 5);  // the maximum and four speeds
    std::vector<JOB_SPEED_ENTRY> speeds(count);
    ASSERT_TRUE(f.rec->ListSpeeds(&count, speeds.data(), nullptr));
    EXPECT_STREQ(speeds[0].szText, "Max");
    EXPECT_EQ(speeds[0].bMaximum, 1u);
    // The maximum entry carries 0 instead of a rate. The real rates begin at index 1 and are
    // multiples of one unit: 22160 is 16 x 1385 and 5540, at index 4, is 4 x 1385.
    EXPECT_EQ(speeds[0].dwKBps, 0u);
    EXPECT_EQ(speeds[1].bMaximum, 0u);
    EXPECT_EQ(speeds[1].dwKBps, 22160u);
    EXPECT_STREQ(speeds[1].szText, "16x");
    EXPECT_EQ(speeds[4].dwKBps, 5540u);
    EXPECT_TRUE(f.rec->SelectSpeed(4, 0));
    EXPECT_FALSE(f.rec->SelectSpeed(5, 0));
}

TEST(Recorders, DeviceChangesAndTheTray) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('F')).write();
    Face f;
    ASSERT_TRUE(f.rec->SetMediaClass(2, 0));
    // Selects F, the second in the list, so that a fallback to the first recorder would show as
    // index 0.
    ASSERT_TRUE(f.rec->SelectRecorder(1, 1, 0));

    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_flags = DBTF_MEDIA;
    struct Case {
        const char* what;
        WPARAM wp;
        // One bit per drive letter, A being bit 0: F gives 1 << 5, or 0x20.
        DWORD units;
        // 0 means nothing of interest changed, 3 a disc change in a listed recorder, whether
        // selected or not, and 2, further down, a changed list.
        int result;
        int selected;
    } cases[] = {
        {"another drive's disc", DBT_DEVICEARRIVAL, 1u << ('K' - 'A'), 0, 1},
        {"the disc of F", DBT_DEVICEARRIVAL, 1u << ('F' - 'A'), 3, 1},
        {"a disc taken out of E", DBT_DEVICEREMOVECOMPLETE, 1u << ('E' - 'A'), 3, 1},
        {"no volume", DBT_DEVNODES_CHANGED, 0, 0, 1},
    };
    for (const Case& c : cases) {
        volume.dbcv_unitmask = c.units;
        int result = -1;
        ASSERT_TRUE(f.rec->DeviceChange(&result, c.wp, (LPARAM)&volume, 0)) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        int index = -1;
        f.rec->GetRecorder(&index, 0);
        EXPECT_EQ(index, c.selected) << c.what;
    }
    // A recorder goes: the list is read again, the first one selected.
    world.setKey('E', "Present", "0");
    int result = -1;
    ASSERT_TRUE(f.rec->DeviceChange(&result, DBT_DEVNODES_CHANGED, 0, 0));
    EXPECT_EQ(result, 2);
    WORD count = 0;
    f.rec->ListRecorders(&count, nullptr, 0);
    EXPECT_EQ(count, 1);
    char drive[3] = {};
    ASSERT_TRUE(f.rec->GetDrive(drive, 0));
    EXPECT_STREQ(drive, "F:");

    // The tray: 14 opens, 13 closes, as the world shows.
    ASSERT_TRUE(f.rec->OpenTray(drive, 0, 0, 0));
    EXPECT_EQ(world.key('F', "Tray"), "open");
    int type = -1;
    f.rec->GetDiscType(&type, 0);
    // F keeps its disc in the world, yet an open tray makes it count as none.
    EXPECT_EQ(type, JOB_DISC_NONE);
    ASSERT_TRUE(f.rec->CloseTray(drive, 0, 0, 0));
    EXPECT_EQ(world.key('F', "Tray"), "closed");
    EXPECT_FALSE(f.rec->OpenTray("Q:", 0, 0, 0));
    EXPECT_FALSE(f.rec->OpenTray(nullptr, 0, 0, 0));
}

}  // namespace
