#include "testkit/DialogLook.h"
#include "testkit/Canvas.h"

#include <cstdlib>
#include <cstring>

namespace testkit {

namespace {
std::string ClassOf(HWND window) {
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsGroupBox(HWND window) {
    return ClassOf(window) == "Button" && (::GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

// What a user would see as broken in the dialog's layout, one line each.
std::vector<std::string> DialogLayoutFaults(HWND dialog) {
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
            // A group box frames the controls inside it.
            if (IsGroupBox(child) && Contains(rc, other.second)) continue;
            if (IsGroupBox(other.first) && Contains(other.second, rc)) continue;
            if (::IntersectRect(&both, &rc, &other.second))
                faults.push_back("controls " + id + " and " + std::to_string(::GetDlgCtrlID(other.first)) + " overlap");
        }
        children.push_back({child, rc});

        char text[512] = "";
        ::GetWindowTextA(child, text, sizeof text);
        if (ClassOf(child) != "Static" || !*text) continue;
        // "&" before a blank is a typed ampersand, not an access key.
        if (std::strstr(text, "& ") && !(style & SS_NOPREFIX))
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
void SaveDialogScreenshot(HWND dialog, const char* name) {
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
    shot.saveBmp(std::string(dir) + "\\" + name + ".bmp");
}

}  // namespace testkit
