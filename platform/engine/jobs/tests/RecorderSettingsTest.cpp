// The recorder settings dialog (IDiscRecorder slot 9) as a user meets it:
// what it shows of the recorder and its disc, laid out whole, and the
// speed chosen there kept by the job.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "JobTestSupport.h"
#include "testkit/DialogLook.h"
#include "testkit/EngineWorld.h"

using jobtest::Obj;
using testkit::EngineWorld;

namespace {

std::string itemText(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

TEST(RecorderSettings, ShowsTheRecorderAndItsDiscAndKeepsTheSpeedChosen) {
    EngineWorld world;
    testkit::RecorderSetup r = EngineWorld::dvdWriter('E');
    r.medium = "DVD+RW";
    r.state = "appendable";
    world.add(r).write();
    Obj service(CLSID_DiscJobService);
    IDiscRecorder* rec = service.as<IDiscRecorder>(IID_IDiscRecorder);
    ASSERT_TRUE(rec->SetMediaClass(1, 0));

    // The user: looks at the dialog, picks the third speed, presses OK.
    std::atomic<bool> seen{false};
    std::string name, disc, writes, speed;
    std::vector<std::string> faults;
    std::thread user([&] {
        for (int i = 0; i < 500 && !seen; ++i) {
            HWND dialog = FindWindowA(nullptr, "Recorder settings");
            DWORD pid = 0;
            if (dialog) GetWindowThreadProcessId(dialog, &pid);
            if (dialog && pid == GetCurrentProcessId() && IsWindowVisible(dialog)) {
                Sleep(200);
                name = itemText(dialog, 1001);
                writes = itemText(dialog, 1003);
                disc = itemText(dialog, 1006);
                faults = testkit::DialogLayoutFaults(dialog);
                testkit::SaveDialogScreenshot(dialog, "RecorderSettings");
                SendDlgItemMessageA(dialog, 1007, CB_SETCURSEL, 2, 0);
                speed = itemText(dialog, 1007);
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                seen = true;
            }
            Sleep(20);
        }
    });
    const BYTE shown = rec->ShowSettings(nullptr, 0);
    user.join();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(shown);
    EXPECT_EQ(name, "E: TALIX DVDRW TEST 1.00");
    EXPECT_EQ(writes, "CD-R, CD-RW, DVD-R, DVD-RW, DVD+R, DVD+RW, double layer, DVD-RAM");
    EXPECT_EQ(disc, "DVD+RW, appendable: 4482 MB, 4480 MB free") ;
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_FALSE(speed.empty());

    // The speed chosen is the job's: a write asks the engine for it.
    WORD count = 0;
    rec->ListSpeeds(&count, nullptr, nullptr);
    std::vector<JOB_SPEED_ENTRY> speeds(count);
    rec->ListSpeeds(&count, speeds.data(), nullptr);
    ASSERT_GT(count, 2);
    EXPECT_EQ(speed, speeds[2].szText);

    // Without a recorder there is nothing to show.
    EngineWorld empty;
    empty.write();
    Obj other(CLSID_DiscJobService);
    IDiscRecorder* none = other.as<IDiscRecorder>(IID_IDiscRecorder);
    none->SetMediaClass(1, 0);
    EXPECT_FALSE(none->ShowSettings(nullptr, 0));
}

}  // namespace
