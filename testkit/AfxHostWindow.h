#pragma once
// A visible top-level window of the class library that hosts the controls
// a test creates; it records the WM_COMMAND and WM_NOTIFY notifications its
// children send, and answers tool tips' text requests with m_tipText.  Header only: test programs that include it link the class library.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "afx/Afx.h"

namespace testkit {

class HostWnd : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> m_commands;  // (control id, code)
    std::vector<UINT> m_notifyCodes;
    std::string m_tipText;

    bool Notified(UINT id, UINT code) const {
        for (const auto& c : m_commands)
            if (c.first == id && c.second == code) return true;
        return false;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        m_notifyCodes.push_back(header->code);
        if (header->code == TTN_NEEDTEXTA && !m_tipText.empty()) {
            reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = const_cast<LPSTR>(m_tipText.c_str());
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// Processes the messages waiting on this thread.
inline void PumpMessages() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A fixture with a host window 440 by 320 (client background: the brush
// background, by default the dialog colour).
class HostWindowTest : public ::testing::Test {
protected:
    explicit HostWindowTest(HBRUSH background = (HBRUSH)(COLOR_BTNFACE + 1)) : m_background(background) {}
    void SetUp() override {
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), m_background);
        ASSERT_TRUE(host.CreateEx(0, cls, "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 480, 360),
                                  nullptr, 0));
        PumpMessages();
    }
    void TearDown() override {
        if (host.m_hWnd) host.DestroyWindow();
        PumpMessages();
    }
    // A click in a control's client coordinates, as the mouse makes it.
    static void Click(CWnd& ctrl, int x, int y) {
        ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpMessages();
    }

    HBRUSH m_background;
    HostWnd host;
};

}  // namespace testkit
