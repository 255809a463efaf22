/*
 * Shows the splash window: qlcDispLogo registers the class, centres the window and passes the
 * product name as its title, and logoProc draws that title whenever the window needs painting. The
 * window's own text is the only state, so nothing has to be released apart from the window.
 */
#include "q32Cfg.h"

namespace {

const char kLogoClass[] = "QlcSplashLogo";
const int kLogoWidth = 360;
const int kLogoHeight = 140;

LRESULT CALLBACK logoProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        HBRUSH back = CreateSolidBrush(RGB(40, 60, 110));
        FillRect(dc, &rc, back);
        DeleteObject(back);
        char title[MAX_PATH];
        GetWindowTextA(hWnd, title, MAX_PATH);
        HFONT font = CreateFontA(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        // DT_VCENTER takes effect only together with DT_SINGLELINE.
        DrawTextA(dc, title, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The font must be deselected before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

HWND qlcDispLogo(HINSTANCE hInst, const RECT* pScreen)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = logoProc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursor(nullptr, IDC_WAIT);
    wc.lpszClassName = kLogoClass;
    RegisterClassA(&wc);  // fails harmlessly when already registered
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (pScreen)
        screen = *pScreen;
    char title[MAX_PATH];
    if (!qlcGetProductName(hInst, title, 3, 0))
        lstrcpyA(title, "Talix");
    // On a 1920x1080 screen this gives x = 780 and y = 470; adding left and top keeps it right for
    // a rectangle that does not start at 0.
    int x = screen.left + (screen.right - screen.left - kLogoWidth) / 2;
    int y = screen.top + (screen.bottom - screen.top - kLogoHeight) / 2;
    HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kLogoClass, title, WS_POPUP | WS_BORDER, x, y,
                               kLogoWidth, kLogoHeight, nullptr, nullptr, hInst, nullptr);
    if (wnd) {
        // Shown without activation, so the focus stays where it was.
        ShowWindow(wnd, SW_SHOWNOACTIVATE);
        // Paints at once, as the caller may be busy starting up and not yet pumping messages.
        UpdateWindow(wnd);
    }
    return wnd;
}
