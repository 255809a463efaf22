// Replikon's windows as the user sees them: the main window's frame and
// page, the stand-alone copy windows and the two settings dialogs lie out
// without overlaps or cut texts (a picture of each is saved when
// PYRELLE_SCREENSHOT_DIR names a folder), Enter, Esc and F6 on the main
// window, the layout without the background image, and the description
// box's painting.
#include "CopyMainDlg.h"
#include "CopyPage.h"
#include "CustomSizeDlg.h"
#include "DescriptionStatic.h"
#include "DiscToDiscDlg.h"
#include "ImageToDiscDlg.h"
#include "PreferenceConfig.h"
#include "ReplikonTestSupport.h"
#include "TargetSizeDlg.h"
#include "copypage_ids.h"
#include "replikon_ids.h"
#include "skinctl/SkinBitmap.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/Canvas.h"
#include "testkit/DialogLook.h"
#include "testkit/UiAnswers.h"

#include <gtest/gtest.h>

using namespace replikon_test;
using testkit::UiAnswers;

namespace {

// Opens the dialogs modally with UiAnswers handlers that measure and drive them while DoModal runs
// and then close them; rectangles kept in locals are compared after it has returned. The look
// check reports each layout fault as a failure of its own without stopping the test, and saves the
// picture afterwards, so a window with faults is pictured too. Positions are taken in client
// coordinates of the parent, so the place on the screen doesn't matter. The last test needs no
// dialog: it creates a control on a host window and reads its pixels.
void ExpectGoodLook(HWND wnd, const char* name)
{
    for (const std::string& fault : testkit::DialogLayoutFaults(wnd))
        ADD_FAILURE() << name << ": " << fault;
    testkit::SaveDialogScreenshot(wnd, name);
}

// GetWindowRect gives screen coordinates; passing the rectangle as two points moves both corners
// into the parent's client area.
RECT ChildRect(HWND parent, HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
    return rc;
}

// RECT has no operator== and GoogleTest can't print it readably, so rectangles are compared as
// text in the order left, top, right, bottom, such as "0,0 520,353".
std::string Text(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

// Sets window, message, key and a repeat count of 1; the other members of MSG are zero. The
// message is meant for the pre-translate chain and isn't queued.
MSG KeyFrom(HWND wnd, UINT key)
{
    MSG msg = {wnd, WM_KEYDOWN, key, 1};
    return msg;
}

}  // namespace

TEST(ReplikonWindows, MainWindowFrameAndPage)
{
    AppFixture fixture;
    UiAnswers ui;
    RECT client = {}, page = {}, settings = {}, close = {};
    // 99 is neither the -1 set before Enter nor the 0 expected after it, so a handler that stopped
    // early shows up.
    int targetAfterEnter = 99;
    bool openAfterEsc = false;
    // F6 opens the settings as a modal dialog from inside the main window's handler, so without an
    // answer of its own the key check below would not return.
    ui.onDialog(IDD_TARGET_SIZE, [](CDialog* dlg) { UiAnswers::click(dlg, IDCANCEL); });
    ui.onDialog(IDD_REPLIKON_MAIN, [&](CDialog* dlg) {
        CCopyMainDlg* main = (CCopyMainDlg*)dlg;
        HWND wnd = main->GetSafeHwnd();
        ASSERT_NE(nullptr, main->GetPage());
        HWND pageWnd = main->GetPage()->GetSafeHwnd();
        GetClientRect(wnd, &client);
        page = ChildRect(wnd, pageWnd);
        settings = ChildRect(wnd, GetDlgItem(wnd, IDC_REPLIKON_SETTINGS));
        close = ChildRect(wnd, GetDlgItem(wnd, IDC_REPLIKON_CLOSE));
        char caption[64] = {};
        GetWindowTextA(wnd, caption, sizeof(caption));
        EXPECT_STREQ("Talix Replikon", caption);
        ExpectGoodLook(wnd, "replikon_main");
        ExpectGoodLook(pageWnd, "replikon_copy_page");

        // F6 from a control of the page opens the settings.
        MSG f6 = KeyFrom(GetDlgItem(pageWnd, IDC_COPY_TARGET_LIST), VK_F6);
        // Offers the key to each window from the list control up to the main window, as MFC's
        // message loop does. That is how a key pressed on the page reaches the main window.
        EXPECT_TRUE(CWnd::WalkPreTranslateTree(wnd, &f6));
        // Enter on the page starts the copy: with no recorders the target
        // becomes the image file; Esc closes nothing.
        main->m_nTargetDrive = -1;
        main->GetPage()->SendMessage(WM_COMMAND, IDOK, 0);
        targetAfterEnter = main->m_nTargetDrive;
        main->GetPage()->SendMessage(WM_COMMAND, IDCANCEL, 0);
        openAfterEsc = IsWindowVisible(wnd) != FALSE;
        UiAnswers::click(dlg, IDC_REPLIKON_CLOSE);
    });
    CCopyMainDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Shows that F6 opened the settings once, while the main window was up, and that Enter and Esc
    // opened no further dialog.
    EXPECT_EQ((std::vector<UINT>{IDD_REPLIKON_MAIN, IDD_TARGET_SIZE}), ui.dialogsShown());
    EXPECT_EQ(0, targetAfterEnter);
    EXPECT_TRUE(openAfterEsc);

    // The client area is the background's 520 x 400; the page covers all
    // but the bottom bar, where settings and close sit.
    EXPECT_EQ(520, client.right);
    EXPECT_EQ(400, client.bottom);
    EXPECT_EQ("0,0 520,353", Text(page));
    EXPECT_EQ(9, settings.left);
    // Counted from the bottom edge: 400 - 32 = 368, which is 15 pixels below the page's end at
    // 353.
    EXPECT_EQ(400 - 32, settings.top);
    EXPECT_EQ(28, settings.right - settings.left);
    EXPECT_EQ(78, close.right - close.left);
    EXPECT_EQ(26, close.bottom - close.top);
}

TEST(ReplikonWindows, WithoutTheBackgroundThePageFillsTheTemplate)
{
    AppFixture fixture;
    testkit::TempDir emptySkin;
    // An empty folder holds no background image, so the main window has to manage without one. The
    // setting outlives the dialog and is changed again once DoModal has returned.
    gfnSetSkinFolder(emptySkin.path().c_str());
    UiAnswers ui;
    RECT client = {}, page = {};
    ui.onDialog(IDD_REPLIKON_MAIN, [&](CDialog* dlg) {
        CCopyMainDlg* main = (CCopyMainDlg*)dlg;
        GetClientRect(main->GetSafeHwnd(), &client);
        page = ChildRect(main->GetSafeHwnd(), main->GetPage()->GetSafeHwnd());
        UiAnswers::click(dlg, IDC_REPLIKON_CLOSE);
    });
    CCopyMainDlg dlg;
    dlg.DoModal();
    gfnSetSkinFolder(nullptr);
    EXPECT_NE(520, client.right) << "the template's size";
    // The bar keeps its 47 pixels at any client size, so the expected page is worked out from the
    // measured client area and doesn't depend on the template's numbers.
    EXPECT_EQ(Text(RECT{0, 0, client.right, client.bottom - 47}), Text(page));
}

TEST(ReplikonWindows, StandAloneCopyWindowsAndSettings)
{
    AppFixture fixture;
    UiAnswers ui;
    // Registered under 0, this one handler answers all four dialogs below; the template id in the
    // name keeps their pictures apart.
    ui.onDialog(0, [&](CDialog* dlg) {
        char name[32];
        snprintf(name, sizeof(name), "replikon_%u", dlg->GetTemplateID());
        ExpectGoodLook(dlg->GetSafeHwnd(), name);
        UiAnswers::click(dlg, IDCANCEL);
        // Makes DoModal return whatever the dialog does with a click on Cancel.
        dlg->EndDialog(IDCANCEL);
    });
    CDiscToDiscDlg disc;
    disc.DoModal();
    CImageToDiscDlg image;
    image.DoModal();
    fixture.dir.writeFile("DSS.dat", "[TargetSize]\r\nItemCount=1\r\n[TargetSize_0]\r\nDesc=DVD-5 (4.7 GB)\r\nSize=4450\r\n");
    char savedFolder[MAX_PATH];
    lstrcpyA(savedFolder, thePreferenceConfig.m_szWorkFolder);
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, fixture.dir.path().c_str());
    CTargetSizeDlg settings;
    settings.m_strFixedPresets = fixture.dir.file("DSS.dat").c_str();
    settings.DoModal();
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, savedFolder);
    // The editor gets no path here, so the file is put in the user data folder under the name the
    // settings dialog uses for custom presets.
    fixture.dir.writeFile("DSSCUST.dat", "[TargetSize]\r\nItemCount=2\r\n[TargetSize_0]\r\nDesc=2000 MB\r\nSize=2000\r\n"
                                         "[TargetSize_1]\r\nDesc=3000 MB\r\nSize=3000\r\n");
    CCustomSizeDlg editor;
    editor.DoModal();
    EXPECT_EQ((std::vector<UINT>{IDD_DISC_TO_DISC, IDD_IMAGE_TO_DISC, IDD_TARGET_SIZE, IDD_CUSTOM_SIZE}),
              ui.dialogsShown());
}

// The base class supplies host, the parent window in which the box is created.
class DescriptionBox : public testkit::HostWindowTest {};

TEST_F(DescriptionBox, TextWrapsOnWhiteInsideItsMargins)
{
    CDescriptionStatic box;
    ASSERT_TRUE(box.Create("Copies a disc, a DVD folder or an image file to a recorder or to an image file.",
                           WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 110), &host, 1201));
    // Delivers the waiting WM_PAINT, so that the box has drawn itself before its pixels are read.
    testkit::PumpMessages();
    std::unique_ptr<testkit::Canvas> shot(testkit::Canvas::captureClient(box.GetSafeHwnd()));
    ASSERT_TRUE(shot);
    // Both start values lie outside the picture, so min and max need no special first case. With
    // no ink at all firstInk stays at the width and lastInkRow at -1, and the check of the rows
    // below fails.
    int firstInk = shot->width(), lastInkRow = -1;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x)
            if (shot->pixel(x, y) != 0xFFFFFF) {
                firstInk = std::min(firstInk, x);
                lastInkRow = std::max(lastInkRow, y);
            }
    EXPECT_EQ(0xFFFFFFu, shot->pixel(0, 0));
    EXPECT_EQ(0xFFFFFFu, shot->pixel(shot->width() - 1, shot->height() - 1));
    EXPECT_GE(firstInk, 4) << "inset from the left";
    // The box is 120 by 100 pixels, too narrow for the sentence on one line, so ink must reach
    // further down than the first line.
    EXPECT_GT(lastInkRow, 30) << "the text wraps onto several lines";
    box.DestroyWindow();
}
