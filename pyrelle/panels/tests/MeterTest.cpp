// The capacity meter and the ruler bar: scales of the disc kinds, the used
// bar's parts below, between and beyond the limits, the numbered scale, and
// what the skinned and the plain meter put on the screen.
#include "PanelTestSupport.h"

#include "MeterBarCtrl.h"
#include "RulerBar.h"
#include "testkit/DialogLook.h"

using namespace panels_test;

namespace {

// A meter whose track is 1050 pixels wide (one pixel per unit of a CD).
class Meter : public ::testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so no test works on a meter
    // without a window.
    void SetUp() override {
        ASSERT_TRUE(res.Loaded());
        host.MoveWindow(0, 0, 1100, 160);
        ASSERT_TRUE(meter.Create(METER_SKINNED | METER_SIZE_SCALE | METER_CD, 0, 0, 1058, &host));
        meter.ShowScale(TRUE);
        meter.ShowSafeLimit(TRUE);
        meter.ShowDangerLimit(TRUE);
        meter.Layout(0, 0, 1058);
    }
    // The window goes while the meter object is still complete and its parent still exists.
    void TearDown() override { meter.DestroyWindow(); }
    // Reads the meter's current range on every call, so a result holds only until the scale
    // changes. With the CD range one unit is one pixel and 670 lies 670 pixels right of the
    // track's left edge; with 5000 units a pixel covers about 4.8, and 4800 lies 1008 pixels in.
    int X(float value) const {
        // As the meter places a value: pixels per unit first, in float.
        RECT track = meter.GetTrackRect();
        const float perUnit = (float)(track.right - track.left) / (float)(meter.GetMaximum() - meter.GetMinimum());
        return (int)((float)track.left + (value - (float)meter.GetMinimum()) * perUnit);
    }
    // Members are destroyed in reverse order, so the meter goes before its host window and the
    // resources go last.
    ProgramResources res;
    HostFrame host;
    CMeterBarCtrl meter;
};

}  // namespace

TEST_F(Meter, EachDiscKindHasItsRangeLimitsAndUnit) {
    struct Case {
        DWORD flags;
        DWORD stored;
        unsigned max, safe, danger;
        const char* unit;
        BOOL captions;
    } cases[] = {
        {0x12, 0x12, 1050, 640, 704, "MB", FALSE},   {0x22, 0x22, 2000, 1460, 1460, "MB", FALSE},
        {0x42, 0x42, 5000, 4700, 4700, "MB", FALSE}, {0x82, 0x82, 9000, 4700, 8540, "MB", TRUE},
        {0x11, 0x11, 100, 74, 80, "min", FALSE},     {0x41, 0x41, 5000, 4700, 4700, "MB", FALSE},
    };
    // All rows use the same meter, so each one also checks the change from the kind before it. The
    // 0x41 row keeps its flags but gets the range, limits and unit of 0x42, not minutes.
    for (const Case& c : cases) {
        meter.SetScale(c.flags);
        SCOPED_TRACE(c.flags);
        // The flags passed in do not contain METER_SKINNED, so SetScale must carry that bit over
        // by itself.
        EXPECT_EQ(c.stored | METER_SKINNED, meter.GetScale()) << "the skinned look is kept";
        EXPECT_EQ(0u, meter.GetMinimum());
        EXPECT_EQ(c.max, meter.GetMaximum());
        EXPECT_EQ(c.safe, meter.GetSafeLimit());
        EXPECT_EQ(c.danger, meter.GetDangerLimit());
        EXPECT_STREQ(c.unit, meter.GetUnitText());
        EXPECT_EQ(c.captions, meter.AreLayerCaptionsShown());
        EXPECT_TRUE(meter.IsSkinLoaded());
    }
    // The last row has switched the captions off, yet their text can still be read.
    EXPECT_STREQ("Layer 2", meter.GetLayerCaption(2));
}

TEST_F(Meter, UsedBarSplitsAtThePassedLimits) {
    struct Case {
        DWORD flags;
        float used;
        int parts;
    } cases[] = {
        {0x12, 500, 1}, {0x12, 670, 2}, {0x12, 2000, 3},     // CD: below, between, beyond
        {0x42, 4000, 1}, {0x42, 4800, 3},                      // DVD: the two limits coincide
        {0x82, 4000, 1}, {0x82, 6000, 2}, {0x82, 8800, 3},    // double layer
    };
    for (const Case& c : cases) {
        // The scale comes first because the limits that split the bar belong to the disc kind. A
        // CD with 670 used has limits 640 and 704: one part up to 640, a second from there to 670.
        meter.SetScale(c.flags);
        meter.SetUsed(c.used);
        SCOPED_TRACE(std::to_string(c.flags) + " used " + std::to_string((int)c.used));
        const METER_SPANS spans = meter.GetSpans();
        // ASSERT rather than EXPECT, since the checks below index the parts by this count.
        ASSERT_EQ(c.parts, spans.nCount);
        RECT track = meter.GetTrackRect();
        // The bar stays one pixel inside the track at both ends. A CD with 2000 used has its scale
        // stretched to 2100, so a unit is half a pixel and the bar ends near pixel 1001 of 1050.
        const int end = std::min(X(meter.GetUsed()) + 1, (int)track.right - 1);
        // Positions within a pixel: the meter rounds in float as it goes.
        EXPECT_EQ(track.left + 1, spans.left[0]);
        EXPECT_NEAR(c.parts == 1 ? end : X((float)meter.GetSafeLimit()), spans.right[0], 1);
        // When the limits coincide, as for 4800 with both at 4700, there are still three parts;
        // the middle one begins and ends at about the same pixel.
        if (c.parts >= 2) {
            EXPECT_NEAR(X((float)meter.GetSafeLimit()), spans.left[1], 1);
            EXPECT_NEAR(c.parts == 2 ? end : X((float)meter.GetDangerLimit()), spans.right[1], 1);
        }
        if (c.parts == 3) EXPECT_NEAR(end, spans.right[2], 1);
    }
}

TEST_F(Meter, AProjectLargerThanTheDiscStretchesTheScale) {
    struct Case {
        DWORD flags;
        float used;
        unsigned max;
    } cases[] = {
        {0x42, 6442, 6500}, {0x42, 5000, 5000}, {0x42, 5001, 5500}, {0x42, 3000, 5000},   // DVD
        {0x12, 2000, 2100}, {0x12, 1049.5f, 1050},                                          // CD
        {0x11, 104.5f, 110}, {0x82, 9100, 9500},                                            // minutes, two layers
    };
    // The range grows only when the used value exceeds the disc's own maximum: 5000 on a 5000
    // scale leaves it alone, 5001 moves it to 5500. The new maximum is a rounded value above the
    // used one, such as 6500 for 6442.
    for (const Case& c : cases) {
        meter.SetScale(c.flags);
        meter.SetUsed(c.used);
        SCOPED_TRACE(std::to_string(c.flags) + " used " + std::to_string(c.used));
        // Exact comparison works because the halves in the table have an exact float form.
        EXPECT_EQ(c.used, meter.GetUsed()) << "the bar shows the project's size";
        EXPECT_EQ(c.max, meter.GetMaximum());
    }
    // The limits stay where the disc has them; a project that fits again
    // gives the scale back its disc's range, as does a change of disc kind.
    meter.SetScale(0x42);
    meter.SetUsed(6442u);
    EXPECT_EQ(4700u, meter.GetSafeLimit());
    EXPECT_EQ(4700u, meter.GetDangerLimit());
    EXPECT_EQ(3, meter.GetSpans().nCount);
    // With 1050 pixels for 6500 units, 6442 falls near pixel 1040, short of the end at 1049.
    EXPECT_LT(X(6442), meter.GetTrackRect().right - 1) << "the bar ends before the scale does";
    meter.ShowWindow(SW_SHOW);
    testkit::SaveDialogScreenshot(meter.m_hWnd, "meter_6442");
    // SetScale keeps the used value: 6442 fits into 9000, so nothing stretches here, but returning
    // to 0x42 stretches the scale again without a new SetUsed.
    meter.SetScale(0x82);
    EXPECT_EQ(9000u, meter.GetMaximum());
    meter.SetScale(0x42);
    EXPECT_EQ(6500u, meter.GetMaximum());
    meter.SetUsed(4000u);
    EXPECT_EQ(5000u, meter.GetMaximum());
}

TEST_F(Meter, RangeLimitsAndUsedValueAreKeptInOrder) {
    // An empty range is widened by one unit; otherwise the pixels per unit would be a division by
    // zero.
    meter.SetRange(300, 300);
    EXPECT_EQ(300u, meter.GetMinimum());
    EXPECT_EQ(301u, meter.GetMaximum());
    meter.SetRange(900, 100);
    EXPECT_EQ(100u, meter.GetMinimum());
    EXPECT_EQ(900u, meter.GetMaximum());
    // The limits are put in order and then held within the range set just before: 950 and 50
    // become 50 and 950, then 100 and 900.
    meter.SetLimits(950, 50);
    EXPECT_EQ(100u, meter.GetSafeLimit());
    EXPECT_EQ(900u, meter.GetDangerLimit());
    // A value below the minimum is raised to it, which leaves the bar without length.
    meter.SetUsed(20u);
    EXPECT_EQ(100.0f, meter.GetUsed());
    EXPECT_EQ(0, meter.GetSpans().nCount) << "nothing used: no bar";
}

TEST_F(Meter, ScaleStepsFollowTheLabelWidth) {
    struct Case {
        DWORD flags;
        int labelWidth;
        unsigned major, minor;
    } cases[] = {
        {0x12, 20, 75, 75},   {0x12, 30, 200, 50},                            // CD: 1 pixel per MB
        {0x12, 400, 2000, 200}, {0x12, 6000, 5000, 200},                      // wide labels, none fits
        {0x42, 20, 500, 250}, {0x82, 20, 750, 250},                           // DVD ranges above 2000
        {0x22, 20, 200, 50},                                                  // 8 cm DVD: up to 2000
        {0x11, 20, 10, 5},    {0x11, 500, 100, 100},                          // minutes
    };
    // A major step is accepted only if its pixels leave room for the label. On the CD scale 75
    // units are 75 pixels, enough for a label of 20 but not for one of 30, which moves to 200. On
    // 0x42 a step of 500 takes 105 pixels; on 0x82 it would take only 58, and the step there is
    // 750, about 87 pixels.
    for (const Case& c : cases) {
        meter.SetScale(c.flags);
        // Reset for each row, so a value left from the row before cannot satisfy the check.
        unsigned major = 0, minor = 0;
        meter.GetScaleSteps(c.labelWidth, &major, &minor);
        EXPECT_EQ(c.major, major) << c.flags << " label " << c.labelWidth;
        EXPECT_EQ(c.minor, minor) << c.flags << " label " << c.labelWidth;
    }
}

TEST_F(Meter, SkinnedAndPlainBarsShowTheirColours) {
    meter.SetScale(0x12);
    // 1000 fits the CD range, so the scale stays at one pixel per unit. The parts meet at 640 and
    // 704, and the samples at 300, 670 and 850 each lie well inside one of them.
    meter.SetUsed(1000u);
    const RECT track = meter.GetTrackRect();
    const int y = (track.top + track.bottom) / 2;
    // Compares each channel with a tolerance, as the skinned bar need not be one flat colour; the
    // plain bar below is compared exactly.
    auto looksLike = [](COLORREF c, int r, int g, int b) {
        return std::abs(GetRValue(c) - r) < 60 && std::abs(GetGValue(c) - g) < 60 && std::abs(GetBValue(c) - b) < 60;
    };
    ::RedrawWindow(meter.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(looksLike(ScreenPixel(meter.m_hWnd, X(300), y), 0x4C, 0xB5, 0x72)) << "safe part is green";
    EXPECT_TRUE(looksLike(ScreenPixel(meter.m_hWnd, X(670), y), 0xE8, 0xC5, 0x47)) << "between the limits amber";
    EXPECT_TRUE(looksLike(ScreenPixel(meter.m_hWnd, X(850), y), 0xD9, 0x53, 0x4F)) << "beyond the danger limit red";

    // Without the skin flag: the plain rectangle and the three brushes.
    meter.SetScale(0x12 & ~METER_SKINNED);
    CMeterBarCtrl plain;
    ASSERT_TRUE(plain.Create(METER_SIZE_SCALE | METER_CD, 0, 0, 1058, &host));
    EXPECT_FALSE(plain.IsSkinLoaded());
    plain.Layout(0, 0, 1058);
    plain.ShowSafeLimit(TRUE);
    plain.ShowDangerLimit(TRUE);
    plain.SetUsed(1000u);
    ::RedrawWindow(plain.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const RECT plainTrack = plain.GetTrackRect();
    const int py = (plainTrack.top + plainTrack.bottom) / 2;
    // X still measures the skinned meter. That works because both meters have the same left edge,
    // width and CD range, and 670 is at least 30 pixels from either limit.
    EXPECT_EQ(RGB(0x50, 0xA0, 0xFF), ScreenPixel(plain.m_hWnd, X(300), py));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0x00), ScreenPixel(plain.m_hWnd, X(670), py));
    EXPECT_EQ(RGB(0xFF, 0x00, 0x00), ScreenPixel(plain.m_hWnd, X(850), py));
    EXPECT_EQ(plain.GetHeight(), 10 + 38);
    plain.DestroyWindow();
}

TEST(RulerBar, SpansTheFrameAndForwardsToItsMeter) {
    ProgramResources res;
    HostFrame frame;
    CRulerBar bar;
    ASSERT_TRUE(bar.CreateBar(&frame));
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    // Both the bar and the frame must allow docking before DockControlBar is called; the frame's
    // call also creates the dock bar named there.
    bar.EnableDocking(CBRS_ALIGN_BOTTOM);
    frame.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    // Moves the docked bar to its final place, so the rectangles must not be read earlier.
    frame.RecalcLayout();

    CRect client, barRect, meterRect, inside;
    frame.GetClientRect(&client);
    bar.GetWindowRect(&barRect);
    // GetWindowRect gives screen coordinates, which must be converted before they can be compared
    // with the frame's client area. The meter's rectangle needs no conversion, as only its height
    // is used.
    frame.ScreenToClient(&barRect);
    EXPECT_EQ(client.bottom, barRect.bottom) << "docked at the bottom";
    bar.GetClientRect(&inside);
    bar.GetMeter().GetWindowRect(&meterRect);
    EXPECT_LE(meterRect.Height(), inside.Height()) << "the meter is not cut";
    EXPECT_TRUE(bar.GetMeter().IsSkinLoaded());

    // 6000 and 74.5 both lie within the range of the scale chosen before them, and must reach the
    // meter unchanged, the half minute included.
    bar.SetScale(0x82);
    bar.SetUsedSize(6000);
    EXPECT_EQ(6000.0f, bar.GetMeter().GetUsed());
    bar.SetScale(0x11);
    bar.SetUsedTime(74.5f);
    EXPECT_EQ(74.5f, bar.GetMeter().GetUsed());
    bar.DestroyWindow();
}
