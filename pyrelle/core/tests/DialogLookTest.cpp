// The progress and busy dialogs as the user sees them: filled with the
// longest texts they show, every control stays inside the window, no two
// overlap, no text is cut (or it ends in "...") and a "&" in a file name
// shows as typed.  With PYRELLE_SCREENSHOT_DIR set to a folder,
// each dialog is also saved there as a picture (for a person to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BusyDialog.h"
#include "ProgressSimpleDialog.h"
#include "ProgressTestSupport.h"
#include "testkit/Canvas.h"

namespace {

std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// What a user would see as broken in the dialog's layout, one line each.
std::vector<std::string> LayoutFaults(HWND dialog) {
    std::vector<std::string> faults;
    RECT client;
    ::GetClientRect(dialog, &client);
    std::vector<std::pair<HWND, RECT>> children;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = ::GetWindowLongA(child, GWL_STYLE);
        if (!(style & WS_VISIBLE)) continue;
        RECT rc;
        ::GetWindowRect(child, &rc);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
        const std::string id = std::to_string(::GetDlgCtrlID(child));
        if (rc.left < 0 || rc.top < 0 || rc.right > client.right || rc.bottom > client.bottom)
            faults.push_back("control " + id + " lies outside the window");
        for (const auto& other : children) {
            RECT both;
            if (::IntersectRect(&both, &rc, &other.second))
                faults.push_back("controls " + id + " and " + std::to_string(::GetDlgCtrlID(other.first)) + " overlap");
        }
        children.push_back({child, rc});

        char text[512] = "";
        ::GetWindowTextA(child, text, sizeof text);
        if (ClassOf(child) != "Static" || !*text) continue;
        if (std::strchr(text, '&') && !(style & SS_NOPREFIX))
            faults.push_back("control " + id + " shows & as an underline: \"" + text + "\"");
        if (style & SS_ELLIPSISMASK) continue;  // a long text ends in "..."
        // The text as the static draws it: wrapped at its width, in its font.
        HDC dc = ::GetDC(child);
        HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessage(child, WM_GETFONT, 0, 0));
        RECT need = {0, 0, rc.right - rc.left, 0};
        ::DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::ReleaseDC(child, dc);
        if (need.right > rc.right - rc.left || need.bottom > rc.bottom - rc.top)
            faults.push_back("text of control " + id + " is cut: \"" + text + "\"");
    }
    return faults;
}

// Saves what the dialog shows as <name>.bmp in PYRELLE_SCREENSHOT_DIR.
void SaveScreenshot(HWND dialog, const char* name) {
    const char* dir = std::getenv("PYRELLE_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    // The whole window, caption and frame included.
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
    RECT rc;
    ::GetWindowRect(dialog, &rc);
    testkit::Canvas shot(rc.right - rc.left, rc.bottom - rc.top);
    HDC dc = ::GetWindowDC(dialog);
    ::BitBlt(shot.dc(), 0, 0, shot.width(), shot.height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(dialog, dc);
    EXPECT_TRUE(shot.saveBmp(std::string(dir) + "\\" + name + ".bmp"));
}

void ExpectCaptionAndFont(HWND dialog) {
    char caption[64] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STRNE("", caption);
    LOGFONTA font = {};
    ::GetObjectA((HFONT)::SendMessage(dialog, WM_GETFONT, 0, 0), sizeof font, &font);
    EXPECT_STRNE("System", font.lfFaceName) << "the dialog names its font";
}

// Centred on its owner, or on the screen's work area when it has none.
void ExpectCentred(HWND dialog) {
    RECT rc, around;
    ::GetWindowRect(dialog, &rc);
    if (HWND owner = ::GetWindow(dialog, GW_OWNER))
        ::GetWindowRect(owner, &around);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    EXPECT_NEAR((around.left + around.right) / 2, (rc.left + rc.right) / 2, 2);
    EXPECT_NEAR((around.top + around.bottom) / 2, (rc.top + rc.bottom) / 2, 2);
}

class DialogLookTest : public ::testing::Test, public ProgressDialogFixture {};

TEST_F(DialogLookTest, BurnProgressFitsItsLongestLines) {
    ASSERT_TRUE(created);
    MessageBoxAnswers boxes;
    dlg.Start(100);
    CString elapsed;
    elapsed.Format(IDS_TIME_FORMAT, 10, 59, 59);
    dlg.SetDlgItemText(IDC_PROGRESS_ELAPSED, elapsed);
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_PERCENT, 40);
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_OVERALL, 25);
    dlg.ShowWindow(SW_SHOW);
    ExpectCaptionAndFont(dlg.m_hWnd);
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_PROGRESS_CANCEL), ::GetNextDlgTabItem(dlg.m_hWnd, nullptr, FALSE))
        << "Cancel is the one control Tab reaches";

    // A write at the fastest DVD speed, then a source with a long name.
    dlg.SetStatusText(CString("Writing track 12 of 14") + CBurnProgressDlg::FormatSpeedText(144, TRUE, TRUE));
    for (const std::string& fault : LayoutFaults(dlg.m_hWnd)) ADD_FAILURE() << fault;
    SaveScreenshot(dlg.m_hWnd, "burn_progress_speed");
    dlg.SetItemName("Rock & Roll Medley - Live at the Hammersmith Odeon, London (Remastered 2004).wav");
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_STATUS, IDS_STATUS_ITEM);
    for (const std::string& fault : LayoutFaults(dlg.m_hWnd)) ADD_FAILURE() << fault;
    SaveScreenshot(dlg.m_hWnd, "burn_progress_item");
    dlg.ShowWindow(SW_HIDE);
}

TEST(DialogLook, SimpleProgressFitsItsText) {
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    CSimpleProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SetText("Rock & Roll Medley - Live at the Hammersmith Odeon, London (Remastered 2004).mp3");
    dlg.SetRange(100);
    dlg.SetPos(60);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();

    ExpectCaptionAndFont(dlg.m_hWnd);
    ExpectCentred(dlg.m_hWnd);
    for (const std::string& fault : LayoutFaults(dlg.m_hWnd)) ADD_FAILURE() << fault;
    SaveScreenshot(dlg.m_hWnd, "simple_progress");
    dlg.DestroyWindow();
    PumpPending();
}

TEST(DialogLook, BusyFitsAFilePath) {
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    CBusyDlg* dlg = new CBusyDlg(nullptr, TRUE);
    ASSERT_TRUE(dlg->Create(nullptr));
    dlg->ShowText("C:\\Documents and Settings\\User\\My Documents\\My Music\\Rock & Roll\\Track 12.wav", nullptr);

    ExpectCaptionAndFont(dlg->m_hWnd);
    ExpectCentred(dlg->m_hWnd);
    for (const std::string& fault : LayoutFaults(dlg->m_hWnd)) ADD_FAILURE() << fault;
    SaveScreenshot(dlg->m_hWnd, "busy");
    dlg->Close();
    PumpPending();
}
}  // namespace
