// The kit's controls in a real window: skinned looks from images and
// masks, the plain look without images, sizing, tool tips and hovering.

#include <cstdlib>
#include <memory>

#include "skinctl/SkinCtl.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/Canvas.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

using testkit::Canvas;

namespace {

// Not one of the cell colours, so a pixel of this green inside a control must have come from the
// host behind it.
const COLORREF kHostColour = RGB(0, 128, 0);
// Skin colours per row (normal, over, pressed, disabled) of the two cells.
const uint32_t kCellColour[2][4] = {{0xFFFF0000, 0xFFFFFF00, 0xFFFF00FF, 0xFF808080},
                                    {0xFF0000FF, 0xFF00FFFF, 0xFF800000, 0xFF404040}};
// Drops the alpha byte so that an image colour can be compared with a Canvas pixel: 0xFFFF0000
// becomes 0xFF0000.
unsigned Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

// Each test starts with a host window and a fresh skin folder holding a toolbar strip, its mask
// and a separator. The image names given to the controls are relative to that folder.
class SkinControlTest : public testkit::HostWindowTest {
protected:
    // The brush made here is freed in TearDown, through m_background.
    SkinControlTest() : HostWindowTest(::CreateSolidBrush(kHostColour)) {}
    void SetUp() override {
        HostWindowTest::SetUp();
        // The kit keeps this folder outside the fixture, so it is set before a control loads an
        // image and cleared again in TearDown.
        gfnSetSkinFolder(dir.path().c_str());
        // A strip of two 32 x 32 cells, four rows each.
        std::vector<uint32_t> px(64 * 128), mask(64 * 128, 0xFFFFFFFF);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 64; ++x) {
                // Dividing by the cell size picks the column and the state row: pixel (40, 70) is
                // cell 1, row 2, so 0xFF800000.
                px[y * 64 + x] = kCellColour[x / 32][y / 32];
                // The mask hides a 4 x 4 corner of every face.
                if (x % 32 < 4 && y % 32 < 4) mask[y * 64 + x] = 0xFF000000;
            }
        testkit::makeDirs(dir.file("IGNITA"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with half
        // of its images.
        ASSERT_TRUE(testkit::writePng(dir.file("IGNITA\\Toolbar.png"), 64, 128, px));
        ASSERT_TRUE(testkit::writePng(dir.file("IGNITA\\Toolbar-M.png"), 64, 128, mask));
        // No mask is written for this one; the static control's test names a mask file that does
        // not exist and still expects the image to load.
        ASSERT_TRUE(testkit::writePng(dir.file("IGNITA\\Separator.png"), 2, 32, testkit::solidPixels(2, 32, 0xFF202020)));
    }
    // The window goes before the brush, because the host paints its background with that brush as
    // long as it lives.
    void TearDown() override {
        HostWindowTest::TearDown();
        gfnSetSkinFolder(NULL);
        ::DeleteObject(m_background);
    }
    // What the window shows now, in its own client coordinates.
    static std::unique_ptr<Canvas> Shot(CWnd& wnd) {
        // RDW_UPDATENOW paints before the call returns, and the messages still queued are handled
        // next, so the capture shows the settled state.
        wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        testkit::PumpMessages();
        return std::unique_ptr<Canvas>(Canvas::captureClient(wnd.m_hWnd));
    }
    // Has to return void, because ASSERT_TRUE leaves the function it stands in with a plain
    // return.
    void MakeButton(CuButtonEx& button, UINT id, int x, DWORD style = BS_PUSHBUTTON) {
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | style, CRect(x, 10, x + 60, 40), &host, id));
        // The tests call fnInit once the control has its window, and before they give it an image
        // or ask for its real size.
        button.fnInit(0);
    }
    // A member of the fixture, so it is destroyed only after TearDown has run.
    testkit::TempDir dir;
};

// Walks one button through both cells and all four states. The state chooses the row and the
// offset given with the image chooses the column, so each colour read back names exactly one cell
// and state.
TEST_F(SkinControlTest, ButtonDrawsItsCellThroughTheMask) {
    CuButtonEx button;
    MakeButton(button, 32775, 10);
    // The first two numbers are the face's offset in the image and the next two its size: (0, 0)
    // is the red cell here, and (32, 0) further down is the blue one.
    ASSERT_TRUE(button.fnSetMainBitmapFile("IGNITA\\Toolbar.png", "IGNITA\\Toolbar-M.png", 0, 0, 32, 32, 0));
    button.fnSetRealSize();
    CRect rc;
    button.GetClientRect(&rc);
    // The button was made 60 x 30, so 32 x 32 can only come from the face size.
    EXPECT_EQ(32, rc.Width());
    EXPECT_EQ(32, rc.Height());
    auto shot = Shot(button);
    EXPECT_EQ(Rgb(kCellColour[0][0]), shot->pixel(16, 16));
    EXPECT_EQ(Rgb(kCellColour[0][0]), shot->pixel(31, 31));
    // A COLORREF keeps red in its low byte while pixel() gives 0x00RRGGBB, so the bytes are put in
    // order by hand, which makes 0x008000.
    EXPECT_EQ((unsigned)(GetRValue(kHostColour) << 16 | GetGValue(kHostColour) << 8 | GetBValue(kHostColour)),
              shot->pixel(1, 1));  // masked: the host shows through

    // Switching cells and states picks the face's source rectangle.
    button.fnSetMainBitmapFile("IGNITA\\Toolbar.png", "IGNITA\\Toolbar-M.png", 32, 0, 32, 32, 0);
    EXPECT_EQ(Rgb(kCellColour[1][0]), Shot(button)->pixel(16, 16));
    button.SetState(TRUE);
    // Pressed is row 2, and 2 * 32 gives a top of 64.
    EXPECT_EQ(64, button.fnGetFaceRect().top);
    EXPECT_EQ(Rgb(kCellColour[1][2]), Shot(button)->pixel(16, 16));
    button.SetState(FALSE);
    // The pointer messages are sent directly, without moving the real cursor. The move brings up
    // row 1, the over colour.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Rgb(kCellColour[1][1]), Shot(button)->pixel(16, 16));
    // Ends the hover first, so that the disabled row is checked with no over state left behind.
    button.SendMessage(WM_MOUSELEAVE);
    button.EnableWindow(FALSE);
    EXPECT_EQ(Rgb(kCellColour[1][3]), Shot(button)->pixel(16, 16));
}

TEST_F(SkinControlTest, CheckBoxStyleButtonShowsPressedRowWhenChecked) {
    CuButtonEx button;
    MakeButton(button, 32794, 10);
    // An automatic check box flips its own state on a click, so the parent has nothing to do for
    // GetCheck to change.
    button.SetButtonStyle(BS_AUTOCHECKBOX);
    button.fnSetMainBitmapFile("IGNITA\\Toolbar.png", "IGNITA\\Toolbar-M.png", 0, 0, 32, 32, 0);
    button.fnSetRealSize();
    Click(button, 16, 16);
    EXPECT_EQ(BST_CHECKED, button.GetCheck());
    EXPECT_TRUE(host.Notified(32794, BN_CLICKED));
    // The click brings the pointer over the button. Leaving first makes the row depend on the
    // check state alone: row 2 when checked, row 0 after the second click.
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(Rgb(kCellColour[0][2]), Shot(button)->pixel(16, 16));
    Click(button, 16, 16);
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(Rgb(kCellColour[0][0]), Shot(button)->pixel(16, 16));
}

TEST_F(SkinControlTest, ButtonWithoutItsImageKeepsThePlainLookAndWorks) {
    CuButtonEx button;
    MakeButton(button, 1013, 10);
    // SetUp writes no eject.png, so the load fails and the button stays unskinned.
    EXPECT_FALSE(button.fnSetMainBitmapFile("IGNITA\\eject.png", NULL, 0, 0, 24, 24, 0));
    EXPECT_FALSE(button.fnIsSkinned());
    button.fnSetRealSize();
    CRect rc;
    button.GetClientRect(&rc);
    // The size asked for is kept although the image failed: the button shrinks from 60 to 24
    // pixels wide.
    EXPECT_EQ(24, rc.Width());
    auto shot = Shot(button);
    // The caption is empty, so the middle of the button shows the bare system face colour. It is a
    // COLORREF too and needs its red and blue bytes swapped before comparing.
    unsigned face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ((GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face), shot->pixel(12, 12));
    Click(button, 12, 12);
    EXPECT_TRUE(host.Notified(1013, BN_CLICKED));
}

TEST_F(SkinControlTest, ButtonRowsMissingFromTheImageFallBackToNormal) {
    ASSERT_TRUE(testkit::writePng(dir.file("IGNITA\\eject.png"), 24, 24, testkit::solidPixels(24, 24, 0xFF00FF00)));
    CuButtonEx button;
    MakeButton(button, 1013, 10);
    ASSERT_TRUE(button.fnSetMainBitmapFile("IGNITA\\eject.png", NULL, 0, 0, 24, 24, 0));
    button.fnSetRealSize();
    button.SetState(TRUE);
    // The image is 24 pixels high and holds only the normal row. The pressed row would begin at 2
    // * 24 = 48, below its end, so the face stays at the top.
    EXPECT_EQ(0, button.fnGetFaceRect().top);
    EXPECT_EQ(0x00FF00u, Shot(button)->pixel(12, 12));
}

TEST_F(SkinControlTest, StaticShowsImageOrSizesToItsText) {
    CuStaticEx separator;
    ASSERT_TRUE(separator.Create("", WS_CHILD | WS_VISIBLE, CRect(100, 5, 110, 20), &host, 1507));
    separator.fnInit(0);
    // With zeros for the size the control takes the image's own 2 x 32. The mask named here is not
    // in the folder, and the call succeeds without it.
    ASSERT_TRUE(separator.fnSetImageFile("IGNITA\\Separator.png", "IGNITA\\Separator-M.png", 0, 0, 0, 0, 0, 0));
    separator.fnSetRealSize();
    CRect rc;
    separator.GetClientRect(&rc);
    EXPECT_EQ(2, rc.Width());
    EXPECT_EQ(32, rc.Height());
    // The control was made 15 pixels high, so row 20 exists only after the resize.
    EXPECT_EQ(0x202020u, Shot(separator)->pixel(1, 20));

    CuStaticEx label;
    ASSERT_TRUE(label.Create("Copies:", WS_CHILD | WS_VISIBLE, CRect(10, 60, 300, 100), &host, 1261));
    label.fnInit(0);
    // A failed image leaves the label to its text: fnSetRealSize then brings its 290 pixels down
    // to the width of the caption.
    EXPECT_FALSE(label.fnSetImageFile("IGNITA\\none.png", NULL, 0, 0, 0, 0, 0, 0));
    label.fnSetRealSize();
    label.GetClientRect(&rc);
    EXPECT_GT(rc.Width(), 10);
    EXPECT_LT(rc.Width(), 100);
    EXPECT_EQ(CuFont::m_hFont, (HFONT)label.SendMessage(WM_GETFONT));
    // WM_GETFONT answers NULL for a control without a font of its own, so the comparison above
    // would also pass if both handles were null.
    EXPECT_NE(nullptr, CuFont::m_hFont);
}

// Makes one control of each remaining kind on the same host. Those asked for their font must
// return the very handle in CuFont::m_hFont, which the kit's controls share.
TEST_F(SkinControlTest, KitFormControlsTakeTheKitFontAndSizes) {
    CuComboBoxEx combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(10, 10, 90, 200), &host, 1249));
    combo.fnInit(4, 0);
    // A fresh DC has the system font selected, so the kit font is put in before measuring and the
    // old one restored before the release.
    HDC dc = ::GetDC(combo.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, CuFont::m_hFont);
    TEXTMETRIC tm;
    ::GetTextMetrics(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(combo.m_hWnd, dc);
    // Index -1 asks for the height of the selection field rather than of a list row. The 4 is the
    // first number given to fnInit.
    EXPECT_GE(combo.GetItemHeight(-1), tm.tmHeight + 4);
    combo.AddString("Short");
    combo.AddString("A much longer entry than the box is wide");
    combo.ShowDropDown(TRUE);
    testkit::PumpMessages();
    // The box is only 80 pixels wide, so a list wider than 150 must have been stretched for the
    // long entry.
    EXPECT_GT(combo.GetDroppedWidth(), 150);
    combo.ShowDropDown(FALSE);

    CuCheckBox check;
    ASSERT_TRUE(check.Create("Verify", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 300, 80), &host, 1005));
    check.fnInit();
    check.fnSetRealSize();
    CRect shortRc, longRc;
    check.GetClientRect(&shortRc);
    check.SetWindowText("Verify the written data");
    // Measured again by the same control after the caption changed. Had the width stayed at the
    // 290 pixels it was made with, the comparison below would fail.
    check.fnSetRealSize();
    check.GetClientRect(&longRc);
    EXPECT_GT(shortRc.Width(), 13);
    EXPECT_GT(longRc.Width(), shortRc.Width());

    CuEditEx edit(0);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 90, 100, 110), &host, 1046));
    edit.fnInit(0, 1, NULL);
    EXPECT_EQ(CuFont::m_hFont, (HFONT)edit.SendMessage(WM_GETFONT));

    CuGroupBox group;
    ASSERT_TRUE(group.Create("Options", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(220, 10, 420, 150), &host, 1009));
    group.fnInit(-1);
    EXPECT_EQ(CuFont::m_hFont, (HFONT)group.SendMessage(WM_GETFONT));
    CuRadioButton radio;
    ASSERT_TRUE(radio.Create("DVD", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(230, 30, 400, 60), &host, 1010));
    radio.fnInit();
    radio.fnSetRealSize();
    CRect radioRc;
    radio.GetClientRect(&radioRc);
    EXPECT_LT(radioRc.Width(), 100);
    CuSpinEx spin;
    // The rectangle hardly matters: UDS_ALIGNRIGHT puts the arrows at the buddy's right edge and
    // narrows the buddy to make room. UDS_SETBUDDYINT makes the control write its position into
    // the buddy's text.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, CRect(0, 0, 10, 10), &host, 1227));
    spin.SetBuddy(&edit);
    spin.fnInit();
    CRect editRc, spinRc;
    edit.GetWindowRect(&editRc);
    spin.GetWindowRect(&spinRc);
    EXPECT_NEAR(editRc.right, spinRc.left, 2);  // the arrows sit against the edit
    EXPECT_NEAR(editRc.top, spinRc.top, 2);
    // The range comes before the position, which is held within it. Setting 3 then puts the text
    // "3" into the edit.
    spin.SetRange(1, 99);
    spin.SetPos(3);
    CString copies;
    edit.GetWindowText(copies);
    EXPECT_STREQ("3", copies);

    CCuProgBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 120, 200, 135), &host, 1027));
    bar.fnInit();
    bar.SetRange(0, 100);
    bar.SetPos(40);
    EXPECT_EQ(40, bar.GetPos());

    // Zeros and a null name ask for the kit's default face and height. The caller owns this font
    // and deletes it, unlike the shared one.
    HFONT font = CuFont::fnCreateFont(0, 0, 0, 1, NULL);
    ASSERT_NE(nullptr, font);
    LOGFONT lf;
    ::GetObject(font, sizeof(lf), &lf);
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
    // A negative height gives the character height in pixels, without the internal leading.
    EXPECT_EQ(-11, lf.lfHeight);
    ::DeleteObject(font);
}

TEST_F(SkinControlTest, ToolTipTextByStringIdOrAskedFromTheParent) {
    CButton erase, burn;
    ASSERT_TRUE(erase.Create("Erase", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 40), &host, 32773));
    ASSERT_TRUE(burn.Create("Burn", WS_CHILD | WS_VISIBLE, CRect(90, 10, 160, 40), &host, 32775));
    CuToolTip tip;
    ASSERT_TRUE(tip.fnCreate(&host));
    // Two ways to give a text: a string resource of this module for the first button, and for the
    // second the host, which is asked for it.
    EXPECT_TRUE(tip.fnAddTool(&erase, ::GetModuleHandle(NULL), 7220));
    EXPECT_TRUE(tip.fnAddTool(&host, &burn));
    EXPECT_EQ(2, tip.GetToolCount());
    char text[256] = "";
    tip.GetText(text, &erase);
    EXPECT_STREQ("Erase the disc", text);
    // Set after the tool was added, so the text must be fetched when it is wanted and not stored
    // with the tool.
    host.m_tipText = "Burn the project";
    tip.GetText(text, &burn);
    EXPECT_STREQ("Burn the project", text);

    // While the hide flag is raised the tip window does not show.
    tip.m_bRefreshing = tip.m_bHideTip = TRUE;
    ::ShowWindow(tip.m_hWnd, SW_SHOWNA);
    // The window was just told to show, so it is the raised flags that keep it hidden; the same
    // call works once they are cleared.
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.m_bRefreshing = tip.m_bHideTip = FALSE;
    ::ShowWindow(tip.m_hWnd, SW_SHOWNA);
    EXPECT_TRUE(tip.IsWindowVisible());
    ::ShowWindow(tip.m_hWnd, SW_HIDE);
}

TEST_F(SkinControlTest, WindowBackgroundIsWhatTheParentPaintsBehindTheChild) {
    CStatic page;
    ASSERT_TRUE(page.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 30, 120, 90), &host, 1264));
    // The page's client area is 100 x 60, and the bitmap must have that size and hold the host's
    // green, not anything of the page itself.
    HBITMAP back = gfnGetWindowBkBitmap(&host, &page);
    ASSERT_NE(nullptr, back);
    SIZE size = {};
    ASSERT_TRUE(gfnGetBitmapSize(back, size));
    EXPECT_EQ(100, size.cx);
    EXPECT_EQ(60, size.cy);
    // Starts out white, so a copy that drew nothing could not pass for the host's colour.
    Canvas c(100, 60, RGB(255, 255, 255));
    ASSERT_TRUE(gfnBitblt(c.dc(), 0, 0, 100, 60, back, 0, 0, SRCCOPY));
    EXPECT_EQ(0x008000u, c.pixel(50, 30));
    EXPECT_EQ(nullptr, gfnGetWindowBkBitmap((HWND)NULL, page.m_hWnd));
}

// Counts the relayed mouse messages that reach the system's tool tip.
class CRelayCountingTip : public CuToolTip {
public:
    int relayed = 0;
    // Messages come here only when the handlers before it pass them on, so a relay that the tip
    // holds back is not counted.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == TTM_RELAYEVENT) ++relayed;
        return CuToolTip::DefWindowProc(message, wParam, lParam);
    }
};

TEST_F(SkinControlTest, RelayPassesMouseMessagesUnlessTheTipIsRefreshing) {
    CRelayCountingTip tip;
    ASSERT_TRUE(tip.fnCreate(&host));
    MSG msg = {host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
    // The function takes the tip as an object or as a window handle. Both mouse messages get
    // through, while the key press that follows leaves the count at 2.
    gfnToolTipRelayEvent(&tip, &msg);
    msg.message = WM_LBUTTONDOWN;
    gfnToolTipRelayEvent(tip.m_hWnd, &msg);
    msg.message = WM_KEYDOWN;
    gfnToolTipRelayEvent(&tip, &msg);
    EXPECT_EQ(2, tip.relayed);
    tip.m_bRefreshing = TRUE;
    msg.message = WM_MOUSEMOVE;
    gfnToolTipRelayEvent(&tip, &msg);
    EXPECT_EQ(2, tip.relayed);
    tip.m_bRefreshing = FALSE;
    // The very message that was held back goes through once the flag is down, so the flag alone
    // had stopped it.
    gfnToolTipRelayEvent(&tip, &msg);
    EXPECT_EQ(3, tip.relayed);
}

class CHoverProbe : public CuMouseHoverWnd {
public:
    int over = 0, left = 0;
    CPoint last;
    // The base must have stored the pointer's position before this call, since it is read from
    // m_ptMouse here.
    void OnPointerOver() override {
        ++over;
        last = m_ptMouse;
    }
    void OnPointerLeave() override { ++left; }
};

TEST_F(SkinControlTest, HoverWindowReportsPointerOverAndLeave) {
    CHoverProbe bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 200), &host, 1251));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 7));
    EXPECT_EQ(0, bar.over);  // not started yet
    bar.fnStartEvent();
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 7));
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 70));
    // Every move counts, not just the first one over the window, and the last position is in
    // client coordinates.
    EXPECT_EQ(2, bar.over);
    EXPECT_EQ(CPoint(50, 70), bar.last);
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(1, bar.left);
}

TEST_F(SkinControlTest, DrawDibHoldsImagesFromFilesAndBitmaps) {
    CuDrawDIB dib;
    EXPECT_FALSE(dib.fnHasImage());
    EXPECT_FALSE(dib.fnSetDibBufFromDIB(NULL, "IGNITA\\none.png"));
    ASSERT_TRUE(dib.fnSetDibBufFromDIB(NULL, "IGNITA\\Toolbar.png"));
    EXPECT_EQ(64, dib.fnGetWidth());
    EXPECT_EQ(128, dib.fnGetHeight());
    Canvas c(40, 40);
    // After the target rectangle come the source offsets: (32, 64) is cell 1, row 64 / 32 = 2.
    ASSERT_TRUE(dib.fnDrawDib(c.dc(), 0, 0, 32, 32, 32, 64));
    EXPECT_EQ(Rgb(kCellColour[1][2]), c.pixel(10, 10));
    RECT all = {0, 0, 40, 40};
    ASSERT_TRUE(dib.fnDrawDibFillRectWith9Cells(c.dc(), &all));
    // The nine-cell fill keeps the image's corners in the corners of the target, so the top left
    // shows the first cell's normal row and the bottom right the second cell's disabled row.
    EXPECT_EQ(Rgb(kCellColour[0][0]), c.pixel(0, 0));
    EXPECT_EQ(Rgb(kCellColour[1][3]), c.pixel(39, 39));

    // The size differs from the 64 x 128 image held so far, so the new width and height prove that
    // it was replaced.
    HBITMAP ddb = ::CreateCompatibleBitmap(c.dc(), 5, 6);
    ASSERT_TRUE(dib.fnSetDibBufFromDDB(ddb));
    ::DeleteObject(ddb);  // the drawing keeps its own copy
    EXPECT_EQ(5, dib.fnGetWidth());
    EXPECT_EQ(6, dib.fnGetHeight());
    EXPECT_TRUE(dib.fnDrawDib(c.dc(), 0, 0, 5, 6, 0, 0));
}

// A dialog whose template controls are bound to kit controls by data
// exchange, skinned in its initialisation and driven through the seam.
class CDiscToolsDlg : public CDialog {
public:
    CDiscToolsDlg() : CDialog(7300) {}
    CuButtonEx m_ok, m_erase;
    CuStaticEx m_label;
    int m_erases = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_ok);
        DDX_Control(pDX, 1017, m_erase);
        DDX_Control(pDX, 1222, m_label);
    }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange that attaches the members to the template's
        // controls, so it must come before they are prepared.
        CDialog::OnInitDialog();
        m_ok.fnInit(0);
        m_erase.fnInit(0);
        // Offset 27 takes the second cell of a 54 x 27 strip. The test writes both files before it
        // opens the dialog.
        m_erase.fnSetMainBitmapFile("IGNITA\\disctool.png", "IGNITA\\disctool-m.png", 27, 0, 27, 27, 0);
        m_erase.fnSetRealSize();
        m_label.fnInit(0);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Only counts the click and then hands the command on, so that OK still reaches the base
        // class and closes the dialog.
        if (LOWORD(wParam) == 1017 && HIWORD(wParam) == BN_CLICKED) ++m_erases;
        return CDialog::OnCommand(wParam, lParam);
    }
};

TEST_F(SkinControlTest, TemplateControlsBoundInADialogAreSkinnedAndWork) {
    std::vector<uint32_t> px(54 * 27);
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 54; ++x) px[y * 54 + x] = x < 27 ? 0xFF112233 : 0xFF445566;
    ASSERT_TRUE(testkit::writePng(dir.file("IGNITA\\disctool.png"), 54, 27, px));
    ASSERT_TRUE(testkit::writePng(dir.file("IGNITA\\disctool-m.png"), 54, 27, testkit::solidPixels(54, 27, 0xFFFFFFFF)));
    unsigned facePixel = 0;
    BOOL okSkinned = TRUE;
    int erasesBeforeOk = 0;
    testkit::UiAnswers ui;
    // Registered before DoModal, which does not return until the dialog closes. The handler runs
    // in between and keeps its findings in locals for the checks afterwards.
    ui.onDialog(7300, [&](CDialog* pDialog) {
        auto* dlg = static_cast<CDiscToolsDlg*>(pDialog);
        std::unique_ptr<Canvas> shot(Canvas::captureClient(dlg->m_erase.m_hWnd));
        facePixel = shot->pixel(13, 13);
        okSkinned = dlg->m_ok.fnIsSkinned();
        testkit::UiAnswers::click(dlg, 1017);
        // Read before OK is pressed, so the count covers the one click on the erase button.
        erasesBeforeOk = dlg->m_erases;
        testkit::UiAnswers::click(dlg, IDOK);
    });
    CDiscToolsDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(0x445566u, facePixel);  // the second cell
    EXPECT_FALSE(okSkinned);          // prepared, no image: plain
    EXPECT_EQ(1, erasesBeforeOk);
}

// A small window of skinned and plain controls, saved as a picture when
// SKINCTL_SCREENSHOT names a file (for a person to look at).
TEST_F(SkinControlTest, LookOfASmallSkinnedWindow) {
    CuButtonEx burn, erase, eject;
    MakeButton(burn, 32775, 10);
    MakeButton(erase, 32773, 50);
    MakeButton(eject, 1013, 90);
    burn.fnSetMainBitmapFile("IGNITA\\Toolbar.png", "IGNITA\\Toolbar-M.png", 0, 0, 32, 32, 0);
    erase.fnSetMainBitmapFile("IGNITA\\Toolbar.png", "IGNITA\\Toolbar-M.png", 32, 0, 32, 32, 0);
    eject.fnSetMainBitmapFile("IGNITA\\eject.png", NULL, 0, 0, 24, 24, 0);
    eject.SetWindowText("Eject");
    // Only the two skinned buttons shrink to 32 pixels, which ends the first at 42, clear of the
    // second at 50. The plain one keeps its 60 x 30 for the caption.
    for (CuButtonEx* b : {&burn, &erase}) b->fnSetRealSize();
    CuStaticEx separator, label;
    ASSERT_TRUE(separator.Create("", WS_CHILD | WS_VISIBLE, CRect(160, 10, 162, 42), &host, 1507));
    separator.fnInit(0);
    separator.fnSetImageFile("IGNITA\\Separator.png", NULL, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(label.Create("Write speed:", WS_CHILD | WS_VISIBLE, CRect(10, 60, 100, 80), &host, 1260));
    label.fnInit(0);
    CuComboBoxEx speed;
    ASSERT_TRUE(speed.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(110, 56, 220, 200), &host, 1012));
    speed.fnInit(4, 0);
    // AddString returns the new entry's index, which is just what SetCurSel needs.
    speed.SetCurSel(speed.AddString("16x"));
    CuCheckBox verify;
    ASSERT_TRUE(verify.Create("Verify", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 90, 200, 110), &host, 1005));
    verify.fnInit();
    verify.SetCheck(BST_CHECKED);
    CCuProgBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 120, 220, 136), &host, 1027));
    bar.fnInit();
    bar.SetPos(60);
    auto shot = Shot(host);
    // Host coordinates: the button's corner (10, 10) plus (16, 16) is the middle of its face, and
    // the second button's is at (66, 26).
    EXPECT_EQ(Rgb(kCellColour[0][0]), shot->pixel(26, 26));
    EXPECT_EQ(Rgb(kCellColour[1][0]), shot->pixel(66, 26));
    if (const char* path = std::getenv("SKINCTL_SCREENSHOT")) {
        EXPECT_TRUE(shot->saveBmp(path));
    }
}

}  // namespace
