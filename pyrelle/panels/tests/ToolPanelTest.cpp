// The tool panel: where its buttons go in the normal, command-line and
// restricted starts, its width when docked, its skin, and its tool tips.
#include "PanelTestSupport.h"

#include "ToolPanel.h"
#include "frame_ids.h"

#include <commctrl.h>

using namespace panels_test;

namespace {

struct Panel {
    explicit Panel(int presetStart, BOOL restricted) {
        res.app.m_nPresetStart = presetStart;
        res.app.m_bRestricted = restricted;
        frame.EnableDocking(CBRS_ALIGN_ANY);
        created = panel.Create(&frame, IDD_TOOL_PANEL, WS_CHILD | WS_VISIBLE | CBRS_TOP, IDD_TOOL_PANEL);
        if (!created) return;
        panel.SetBarStyle(CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        panel.EnableDocking(CBRS_ALIGN_TOP);
        frame.DockControlBar(&panel, AFX_IDW_DOCKBAR_TOP);
        panel.CreateToolTips();
        frame.SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        frame.RecalcLayout();
    }
    ~Panel() {
        if (panel.m_hWnd) panel.DestroyWindow();
    }
    // The button's left edge in the panel, or -1 when it is hidden.
    int Left(UINT id) {
        CWnd* button = panel.GetDlgItem((int)id);
        if (!button || !button->IsWindowVisible()) return -1;
        CRect rc;
        button->GetWindowRect(&rc);
        panel.ScreenToClient(&rc);
        return rc.left;
    }
    ProgramResources res;
    HostFrame frame;
    CToolPanel panel;
    BOOL created = FALSE;
};

const UINT kOrder[] = {57600, ID_PROJECT_ADD_FILES, ID_PROJECT_ADD_FOLDER, ID_VIEW_SOURCE_BROWSER, ID_PROJECT_BURN,
                       ID_DISC_ERASE, ID_EDIT_DELETE_ITEMS, 32858, 32859, ID_DISC_INFO, 57667};

// The tool-tip window of a window (owned by it or by its top-level window).
HWND ToolTipOf(HWND owner) {
    struct Search {
        HWND owner, found;
    } search = {owner, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM lParam) WINAPI -> BOOL {
            auto* s = (Search*)lParam;
            char name[64] = "";
            ::GetClassNameA(wnd, name, sizeof name);
            HWND by = ::GetWindow(wnd, GW_OWNER);
            if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && (by == s->owner || by == ::GetAncestor(s->owner, GA_ROOT)))
                s->found = wnd;
            return s->found == nullptr;
        },
        (LPARAM)&search);
    return search.found;
}

}  // namespace

TEST(ToolPanel, ButtonsStandInOrderForEachKindOfStart) {
    struct Case {
        int preset;
        BOOL restricted;
        int lefts[11];
    } cases[] = {
        {0, FALSE, {8, 48, 88, 128, 168, 208, 248, 298, 338, 388, 428}},
        {1, FALSE, {-1, 8, 48, 88, 128, 168, 208, 258, 298, 348, 388}},   // the New button takes no room
        {2, TRUE, {-1, 8, 48, 88, 128, 168, 208, 258, 298, 348, -1}},     // Help hidden, the others in place
    };
    for (const Case& c : cases) {
        Panel p(c.preset, c.restricted);
        ASSERT_TRUE(p.created);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(c.lefts[i], p.Left(kOrder[i])) << "button " << kOrder[i];
        CRect sep;
        p.panel.GetDlgItem(IDC_TOOL_SEPARATOR1)->GetWindowRect(&sep);
        EXPECT_EQ(2, sep.Width());
        EXPECT_EQ(32, sep.Height());
        auto* browser = (CuButtonEx*)CWnd::FromHandlePermanent(p.panel.GetDlgItem(ID_VIEW_SOURCE_BROWSER)->m_hWnd);
        ASSERT_NE(nullptr, browser);
        EXPECT_EQ((LONG)BS_AUTOCHECKBOX, ::GetWindowLongA(browser->m_hWnd, GWL_STYLE) & 0x0F);
        EXPECT_TRUE(browser->fnIsSkinned());
        RECT face = browser->fnGetFaceRect();
        EXPECT_EQ(96, face.left) << "its cell of the tool bar image";
    }
}

TEST(ToolPanel, DockedWidthNeverDropsBelowButtonsAndLogo) {
    Panel p(0, FALSE);
    ASSERT_TRUE(p.created);
    const int minimum = p.panel.GetButtonAreaWidth() + CToolPanel::kLogoRoom;
    EXPECT_GT(p.panel.GetButtonAreaWidth(), 428 + 32) << "the template leaves room for every button";
    EXPECT_EQ(minimum, p.panel.CalcDynamicLayout(200, LM_HORZ).cx);
    EXPECT_EQ(1400, p.panel.CalcDynamicLayout(1400, LM_HORZ).cx);
    EXPECT_EQ(42, p.panel.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cy);
}

TEST(ToolPanel, TipIsTheFirstPieceOfTheCommandString) {
    struct Case {
        const char* string;
        const char* tip;
    } cases[] = {
        {"Burn", "Burn"}, {"Write the project\nBurn", "Write the project"}, {"\n\nBurn\nmore", "Burn"},
        {"\n\n", ""},     {"", ""},
    };
    for (const Case& c : cases) {
        char tip[520];
        EXPECT_EQ(c.tip[0] != 0, !!CToolPanel::ExtractTipText(c.string, tip, sizeof tip)) << c.string;
        EXPECT_STREQ(c.tip, tip);
    }

    Panel p(0, FALSE);
    ASSERT_TRUE(p.created);
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = ToolTipOf(p.panel.m_hWnd);
    ASSERT_NE(nullptr, info.hdr.hwndFrom) << "the panel has made its tool tip";
    info.hdr.idFrom = (UINT_PTR)p.panel.GetDlgItem(ID_PROJECT_BURN)->m_hWnd;
    info.hdr.code = TTN_NEEDTEXTA;
    info.uFlags = TTF_IDISHWND;
    p.panel.SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
    ASSERT_NE(nullptr, info.lpszText);
    EXPECT_STREQ("Write the project to a disc", info.lpszText);
}

// A button that takes or loses the focus while the panel's paint is still
// pending (its window just shown or restored) shows its face after that
// paint.  The first button, which the panel's template gives the focus,
// used to stay empty until the pointer passed over it.
TEST(ToolPanel, FocusMovingBeforeThePanelPaintsLeavesTheButtonDrawn) {
    Panel p(0, FALSE);
    ASSERT_TRUE(p.created);
    HWND first = p.panel.GetDlgItem(57600)->m_hWnd;
    ::RedrawWindow(p.frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const int drawn = LightPixels(first);
    ASSERT_GT(drawn, 200) << "the New button's white page";
    for (bool takes : {true, false}) {
        ::RedrawWindow(p.frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        ::SetFocus(takes ? first : p.frame.m_hWnd);
        Pump();
        EXPECT_EQ(drawn, LightPixels(first)) << (takes ? "the button took the focus" : "it lost the focus");
    }
}
