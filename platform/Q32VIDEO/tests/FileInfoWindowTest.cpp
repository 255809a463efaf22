/*
 * Shows the library's file information dialog for a video and for a generated sound and checks the
 * texts in it. A test first fills an Info record with uVideoGetFileInfo, then hands it to
 * showAndRead, which runs the dialog on a second thread while the test thread reads it, checks its
 * layout, saves a screenshot and posts OK. Both threads use the same record, so it has to outlive
 * the join.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "InfoRecord.h"
#include "Q32VIDEO.h"
#include "VideoFixtures.h"
#include "testkit/AudioFiles.h"
#include "testkit/DialogLook.h"
#include "testkit/ProgramRun.h"
#include "testkit/TempDir.h"

namespace {

class FileInfoWindow : public VideoFixtures {};

// The window, shown on a thread of its own while this one looks at it,
// then closed with OK; its static texts.
std::string showAndRead(Info& info, const char* screenshot) {
    std::thread shown([&info] { uVideoShowFileInfo(&info, nullptr); });
    HWND window = testkit::WaitForWindow(GetCurrentProcessId(), "#32770", 10000);
    // The dialog shows once all its controls are made; read it only then.
    for (int i = 0; window && !IsWindowVisible(window) && i < 200; ++i) Sleep(50);
    std::string text;
    if (window) {
        text = testkit::DialogText(window);
        for (const std::string& fault : testkit::DialogLayoutFaults(window)) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(window, screenshot);
        // Posted, not sent, so this thread does not wait inside the dialog's handler; the join
        // below waits for the dialog's end.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    } else {
        ADD_FAILURE() << "no window";
    }
    // Joined on the failure path too: destroying a joinable std::thread ends the program.
    shown.join();
    return text;
}

TEST_F(FileInfoWindow, ShowsThePictureAndSoundOfAVideo) {
    Info info(fx("pal-tff.mpg"));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    const std::string text = showAndRead(info, "q32video-file-info-video");
    for (const char* shown : {"pal-tff.mpg", "MPEG-2 program stream", "720 x 576", "interlaced, top field first",
                              "50 at 25 frames/s", "0:02", "groups of up to 12 pictures", "MPEG audio layer II",
                              "48000 Hz, 2 channels"})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in\n" << text;
}

TEST_F(FileInfoWindow, ShowsTheLengthAndFormatOfASound) {
    testkit::TempDir dir;
    // 44100 * 3 sample frames at 44100 Hz last three seconds, hence the 0:03 looked for below.
    Info info(dir.writeFile("tone.wav", testkit::wavFileBytes(1, 2, 16, 44100,
                                                             testkit::toneFrames(44100, 2, 44100 * 3, 440, 0.5))));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    const std::string text = showAndRead(info, "q32video-file-info-sound");
    for (const char* shown : {"tone.wav", "WAV (PCM)", "0:03", "44100 Hz, 2 channels, 16 bits"})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in\n" << text;
    EXPECT_EQ(std::string::npos, text.find("Picture"));
}

}  // namespace
