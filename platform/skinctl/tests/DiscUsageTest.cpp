// The disc-usage bar: empty, half, full and over-full disc, as its state,
// its text and the colours it draws; and the disc-kind label.
#include <gtest/gtest.h>

#include <memory>

#include "skinctl/SkinCtl.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/Canvas.h"

namespace {

class DiscUsageTest : public testkit::HostWindowTest {
protected:
    // Forces a full repaint before the capture: RDW_UPDATENOW paints before RedrawWindow returns,
    // and the pump then handles messages still queued.
    static std::unique_ptr<testkit::Canvas> Shot(CWnd& wnd) {
        wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        testkit::PumpMessages();
        return std::unique_ptr<testkit::Canvas>(testkit::Canvas::captureClient(wnd.m_hWnd));
    }
};

TEST_F(DiscUsageTest, BarShowsHowMuchOfTheDiscTheProjectTakes) {
    CDiscUsage bar;
    ASSERT_TRUE(bar.fnCreate(&host, 17677, CRect(10, 10, 410, 50), 1));
    EXPECT_EQ(17677, ::GetDlgCtrlID(bar.m_hWnd));
    // Checked before fnSetAvailableSize, since this state belongs to a bar that has not been given
    // a disc size.
    EXPECT_EQ(DISC_USAGE_NO_DISC, bar.GetState());
    bar.fnSetAvailableSize(4482);
    // The sizes are 0, a half, one and 1.25 times the disc's 4482. The texts also pin the
    // formatting: 61.5 minutes reads 1:01:30, and 5602.5 MB is rounded up to 5603.
    struct Row {
        float used, minutes;
        int state;
        const char* text;
        unsigned colourAtUsedEnd;  // 0xRRGGBB just inside the used part
    } rows[] = {
        {0, 0, DISC_USAGE_EMPTY, "0 MB of 4482 MB, 0:00:00", 0xF4F6F8},
        {2241, 61.5f, DISC_USAGE_NORMAL, "2241 MB of 4482 MB, 1:01:30", 0x3CB04C},
        {4482, 120, DISC_USAGE_FULL, "4482 MB of 4482 MB, 2:00:00", 0xF0A820},
        {5602.5f, 150, DISC_USAGE_OVER, "5603 MB of 4482 MB, 2:30:00 - too large for the disc", 0xD83028},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        bar.fnSetUseSizeTime(r.used, r.minutes, 1);
        EXPECT_EQ(r.state, bar.GetState());
        EXPECT_STREQ(r.text, (LPCTSTR)bar.GetText());
        RECT track;
        int used = 0, discEnd = 0;
        bar.GetBarParts(&track, &used, &discEnd);
        const int width = track.right - track.left;
        if (r.state == DISC_USAGE_OVER) {
            // The scale grows to the project: the disc ends at 4482 / 5602.5 of it.
            EXPECT_EQ(track.right, used);
            EXPECT_NEAR(track.left + width * 0.8, discEnd, 1);
        } else {
            EXPECT_EQ(track.right, discEnd);
            // One pixel of tolerance allows for rounding the position to a whole pixel.
            EXPECT_NEAR(track.left + width * r.used / 4482, used, 1);
        }
        auto shot = Shot(bar);
        const int y = (track.top + track.bottom) / 2;
        // Two pixels left of the used end is still inside the coloured part. An empty bar has no
        // such part, so the track is sampled 5 pixels from its left edge.
        EXPECT_EQ(r.colourAtUsedEnd, shot->pixel(r.state == DISC_USAGE_EMPTY ? track.left + 5 : used - 2, y));
        // Of these rows only the half-full one has both a used part and free track to its right.
        if (r.state == DISC_USAGE_NORMAL) EXPECT_EQ(0xF4F6F8u, shot->pixel(used + 3, y));
    }
}

TEST_F(DiscUsageTest, DiskTypeLabelTakesItsTextInBold) {
    CuDiskType label;
    ASSERT_TRUE(label.Create("DVD", WS_CHILD | WS_VISIBLE, CRect(10, 60, 200, 80), &host, 17678));
    label.fnInit();
    LOGFONTA lf = {};
    // The weight is read from the font the label reports, so the check does not depend on how the
    // text is drawn.
    ASSERT_TRUE(::GetObjectA((HFONT)label.SendMessage(WM_GETFONT), sizeof lf, &lf));
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    label.SetWindowText("Video CD");
    CString text;
    label.GetWindowText(text);
    EXPECT_STREQ("Video CD", (LPCTSTR)text);
}

}  // namespace
