/*
 * Runs a player's main window: a picture area on top, a one-line notice below it and a centred row
 * of buttons at the bottom. createFrame must succeed before run, which pumps messages until the
 * window is destroyed. Windows calls proc, which finds the object behind the window and passes the
 * message to handle; from there the work goes to layout, tick, paint, state, key or closing.
 * Keystrokes and button clicks both end in key. The text of the notice lives in its control, where
 * paintFrame reads it back when there is no picture.
 */
#include <playerframe/PlayerFrame.h>

#include <algorithm>

namespace playerframe {

namespace {

const int kBarHeight = 34;
const int kNoticeHeight = 22;
const UINT_PTR kTimer = 1;

}  // namespace

bool PlayerFrame::createFrame(const Setup& setup) {
    m_setup = setup;
    // Registration returns 0 on failure, which handle tests for, since message 0 is WM_NULL and
    // must not be taken for a state request.
    m_stateMessage = RegisterWindowMessageA(setup.stateMessage);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = setup.windowClass;
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    RegisterClassA(&wc);
    // The wanted client area is the picture plus both strips, so a 640x480 picture needs 640x536;
    // AdjustWindowRect then adds the border and caption.
    RECT r = {0, 0, setup.pictureWidth, setup.pictureHeight + kBarHeight + kNoticeHeight};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    // WS_CLIPCHILDREN keeps paintFrame from drawing over the buttons and the notice. Passing this
    // as the last argument lets proc attach the object while the window is still being created.
    m_hwnd = CreateWindowA(setup.windowClass, setup.caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr, inst,
                           this);
    if (!m_hwnd) return false;
    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    for (int i = 0; i < setup.buttonCount; ++i) {
        const FrameButton& b = setup.buttons[i];
        // Position and size are placeholders until layout runs; the id is what layout,
        // enableButtons and the WM_COMMAND case use to find the button again.
        HWND h = CreateWindowA("BUTTON", b.text, WS_CHILD | WS_VISIBLE | buttonStyle(b), 0, 0, 10, 10, m_hwnd,
                               (HMENU)(INT_PTR)b.id, inst, nullptr);
        SendMessageA(h, WM_SETFONT, (WPARAM)font, FALSE);
    }
    m_notice = CreateWindowA("STATIC", "",
                             WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_ENDELLIPSIS, 0, 0,
                             10, 10, m_hwnd, (HMENU)(INT_PTR)setup.noticeId, inst, nullptr);
    SendMessageA(m_notice, WM_SETFONT, (WPARAM)font, FALSE);
    layout();
    ShowWindow(m_hwnd, setup.show);
    UpdateWindow(m_hwnd);
    SetTimer(m_hwnd, kTimer, 10, nullptr);
    return true;
}

int PlayerFrame::run() {
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error, and both end the loop.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        // Keys are offered to key before dispatch, so they work even while a button has the focus.
        // A key that was handled goes no further.
        if (msg.message == WM_KEYDOWN && key((UINT)msg.wParam)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

LRESULT CALLBACK PlayerFrame::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the pointer given to CreateWindowA. m_hwnd is set here because handle
    // already uses it for messages that arrive before CreateWindowA returns.
    if (msg == WM_NCCREATE) {
        PlayerFrame* self = (PlayerFrame*)((CREATESTRUCTA*)lParam)->lpCreateParams;
        self->m_hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)self);
    }
    PlayerFrame* self = (PlayerFrame*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    // Messages sent before WM_NCCREATE find no object yet and get the default treatment.
    return self ? self->handle(msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT PlayerFrame::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == m_stateMessage && m_stateMessage) return state(wParam);
    switch (msg) {
    case WM_SIZE: layout(); return 0;
    // Claims the background as erased, which avoids flicker, so paintFrame has to cover the whole
    // client area outside the child windows.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER: tick(); return 0;
    case WM_PAINT: paint(); return 0;
    case WM_COMMAND:
        for (int i = 0; i < m_setup.buttonCount; ++i)
            if (LOWORD(wParam) == m_setup.buttons[i].id) {
                // A click acts as the key assigned to the button, so both kinds of input share one
                // path.
                key(m_setup.buttons[i].key);
                // The click moved the focus to the button; the frame takes it back, unless the
                // key's action has destroyed the window.
                if (IsWindow(m_hwnd)) SetFocus(m_hwnd);
                return 0;
            }
        break;
    case WM_CTLCOLORSTATIC:
        SetTextColor((HDC)wParam, RGB(255, 255, 255));
        SetBkColor((HDC)wParam, RGB(48, 48, 48));
        // The returned stock brush takes its colour from the DC, so it must match the text
        // background or the notice would show two shades. A stock brush needs no deleting.
        SetDCBrushColor((HDC)wParam, RGB(48, 48, 48));
        return (LRESULT)GetStockObject(DC_BRUSH);
    case WM_DESTROY:
        KillTimer(m_hwnd, kTimer);
        closing();
        // Posts the WM_QUIT that ends run.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

void PlayerFrame::layout() {
    RECT c;
    GetClientRect(m_hwnd, &c);
    const int gap = 6, width = 100;
    // Three buttons take 3 * 100 + 2 * 6 = 312 pixels, so in a client area 640 wide they start at
    // 164, 270 and 376.
    int x = (c.right - (m_setup.buttonCount * width + (m_setup.buttonCount - 1) * gap)) / 2;
    for (int i = 0; i < m_setup.buttonCount; ++i) {
        MoveWindow(GetDlgItem(m_hwnd, m_setup.buttons[i].id), x, c.bottom - kBarHeight + 4, width, kBarHeight - 8,
                   TRUE);
        x += width + gap;
    }
    if (m_notice) MoveWindow(m_notice, 0, c.bottom - kBarHeight - kNoticeHeight, c.right, kNoticeHeight, TRUE);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Fits the largest rectangle of shape ax:ay into the area above the two strips and centres it.
// Both values must be positive, as either may be a divisor. For 16:9 in a 640x536 client the area
// is 640x480; 640 * 9 is not above 480 * 16, so the full width is kept, the height becomes 360 and
// the picture spans rows 60 to 420.
RECT PlayerFrame::pictureRect(int ax, int ay) const {
    RECT c;
    GetClientRect(m_hwnd, &c);
    c.bottom -= kBarHeight + kNoticeHeight;
    // A window too low for the strips gives an empty area instead of a negative height.
    if (c.bottom < c.top) c.bottom = c.top;
    int w = c.right, h = c.bottom;
    if (w * ay > h * ax) w = h * ax / ay;
    else h = w * ay / ax;
    RECT v = {(c.right - w) / 2, (c.bottom - h) / 2, (c.right - w) / 2 + w, (c.bottom - h) / 2 + h};
    return v;
}

// Must run in answer to WM_PAINT, since BeginPaint and EndPaint are what mark the window as drawn.
// v is expected to lie inside the picture area, as pictureRect returns it.
void PlayerFrame::paintFrame(const RECT& v, const std::vector<BYTE>& picture) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    RECT c;
    GetClientRect(m_hwnd, &c);
    c.bottom -= kBarHeight + kNoticeHeight;
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    // Only the margins around v are blackened, so the picture is not wiped before it is redrawn.
    RECT bands[4] = {{0, 0, c.right, v.top}, {0, v.bottom, c.right, c.bottom}, {0, v.top, v.left, v.bottom},
                     {v.right, v.top, c.right, v.bottom}};
    for (RECT& b : bands) FillRect(dc, &b, black);
    RECT bar;
    GetClientRect(m_hwnd, &bar);
    bar.top = bar.bottom - kBarHeight;
    FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
    if (!picture.empty()) {
        // The buffer is a DIB whose pixels are read from directly behind the header, so it must
        // have no colour table or masks in between. biHeight is negative for top-down rows, hence
        // abs.
        const BITMAPINFOHEADER* h = (const BITMAPINFOHEADER*)picture.data();
        SetStretchBltMode(dc, HALFTONE);
        // Windows asks for the brush origin to be set again after choosing HALFTONE, or the brush
        // pattern may be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, v.left, v.top, v.right - v.left, v.bottom - v.top, 0, 0, h->biWidth, abs(h->biHeight),
                      picture.data() + h->biSize, (const BITMAPINFO*)h, DIB_RGB_COLORS, SRCCOPY);
    } else {
        // No picture: what the player has to say, in the middle of the area.
        SetDCBrushColor(dc, RGB(32, 32, 64));
        FillRect(dc, &v, (HBRUSH)GetStockObject(DC_BRUSH));
        char text[1024];
        GetWindowTextA(m_notice, text, sizeof text);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        RECT t = v;
        InflateRect(&t, -24, -24);
        RECT need = t;
        // Only measures: DT_VCENTER does not work for wrapped text, so the height is found first.
        // A text 32 high in a box 432 high moves down by 200; one too tall stays at the top.
        DrawTextA(dc, text, -1, &need, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        t.top += std::max(0L, ((t.bottom - t.top) - (need.bottom - need.top)) / 2);
        DrawTextA(dc, text, -1, &t, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    EndPaint(m_hwnd, &ps);
}

void PlayerFrame::setNotice(int kind, const std::string& text) {
    m_noticeKind = kind;
    SetWindowTextA(m_notice, text.c_str());
}

void PlayerFrame::setButtonText(int id, const char* text) {
    SetDlgItemTextA(m_hwnd, id, text);
    InvalidateRect(GetDlgItem(m_hwnd, id), nullptr, FALSE);
}

void PlayerFrame::enableButtons(bool enable) {
    for (int i = 0; i < m_setup.buttonCount; ++i) EnableWindow(GetDlgItem(m_hwnd, m_setup.buttons[i].id), enable);
}

}  // namespace playerframe
