#include "testkit/DialogLook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "testkit/Canvas.h"

namespace testkit {

namespace {

std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace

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
        // A group box frames the controls inside it.
        const bool frame = ClassOf(child) == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX;
        if (rc.left < 0 || rc.top < 0 || rc.right > client.right || rc.bottom > client.bottom)
            faults.push_back("control " + id + " lies outside the window");
        for (const auto& other : frame ? decltype(children)() : children) {
            RECT both;
            if (::IntersectRect(&both, &rc, &other.second))
                faults.push_back("controls " + id + " and " + std::to_string(::GetDlgCtrlID(other.first)) + " overlap");
        }
        if (!frame) children.push_back({child, rc});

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


void SaveScreenshot(HWND dialog, const char* name) {
    const char* dir = std::getenv("PYRELLE_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    // The whole window, caption and frame included.
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    RECT rc;
    ::GetWindowRect(dialog, &rc);
    testkit::Canvas shot(rc.right - rc.left, rc.bottom - rc.top);
    HDC dc = ::GetWindowDC(dialog);
    ::BitBlt(shot.dc(), 0, 0, shot.width(), shot.height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(dialog, dc);
    EXPECT_TRUE(shot.saveBmp(std::string(dir) + "\\" + name + ".bmp"));
}

}  // namespace testkit
