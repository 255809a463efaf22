/*
 * Shows a small window with a stage text, a bar and a Cancel button while a long job runs, and
 * carries the user's wish to stop back to that job. SetStage and the engine's reports update the
 * controls and then run Pump, which hands waiting messages to WndProc. WndProc records a cancel in
 * m_cancelled, and OnProgress returns that flag to the engine. The flag is never cleared, so one
 * object serves one job. Hide and Show bracket any question put to the owner.
 */
#include "CopyProgress.h"

#include <commctrl.h>

#include <initializer_list>

namespace copyengine {

const char kProgressClass[] = "TxCopyProgress";

namespace {

// IsDialogMessageA turns the Esc key into a command with IDCANCEL, so Esc and the button reach the
// same branch of WndProc.
const int kCancelId = IDCANCEL;

// Finds the module that contains this function, which in a DLL is not the program's own handle.
// The reference count is left alone, so nothing has to be freed.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

CopyProgress::CopyProgress(HWND owner, const char* title) : m_owner(owner), m_ownerWasEnabled(false) {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ThisModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kProgressClass;
    // From the second window on this fails because the class exists already, which does no harm.
    RegisterClassA(&wc);

    const int width = 380, height = 130;
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (m_owner) GetWindowRect(m_owner, &area);
    // Centres on the owner, or on the screen without one: a width of 1024 gives x = (1024 - 380) /
    // 2 = 322.
    int x = area.left + (area.right - area.left - width) / 2, y = area.top + (area.bottom - area.top - height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    m_window = CreateWindowExA(WS_EX_DLGMODALFRAME, kProgressClass, title, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               x, y, width, height, m_owner, nullptr, wc.hInstance, this);
    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    RECT client;
    GetClientRect(m_window, &client);
    const int inner = client.right - 24;
    m_text = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_ENDELLIPSIS, 12, 12, inner, 16,
                             m_window, nullptr, wc.hInstance, nullptr);
    m_bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 12, 36, inner, 16, m_window,
                            nullptr, wc.hInstance, nullptr);
    m_cancel = CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                               (client.right - 80) / 2, client.bottom - 34, 80, 24, m_window, (HMENU)kCancelId,
                               wc.hInstance, nullptr);
    for (HWND control : {m_text, m_bar, m_cancel}) SendMessageA(control, WM_SETFONT, (WPARAM)font, FALSE);
    SendMessageA(m_bar, PBM_SETRANGE32, 0, 100);
    if (m_owner) {
        // Read before disabling, so that an owner that was already disabled is not enabled later.
        m_ownerWasEnabled = IsWindowEnabled(m_owner) != FALSE;
        EnableWindow(m_owner, FALSE);
    }
    UpdateWindow(m_window);
    Pump();
}

// The owner is enabled before the window goes; otherwise Windows would activate some other window.
CopyProgress::~CopyProgress() {
    if (m_owner && m_ownerWasEnabled) EnableWindow(m_owner, TRUE);
    if (m_window) DestroyWindow(m_window);
}

void CopyProgress::SetStage(const char* text) {
    SetWindowTextA(m_text, text);
    SendMessageA(m_bar, PBM_SETPOS, 0, 0);
    Pump();
}

void CopyProgress::Hide() {
    ShowWindow(m_window, SW_HIDE);
    if (m_owner && m_ownerWasEnabled) EnableWindow(m_owner, TRUE);
}

void CopyProgress::Show() {
    if (m_owner) EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    Pump();
}

// Hands out the pointer without counting, as AddRef and Release are fixed: the object lives as
// long as its C++ scope, and the engine must not keep it longer.
HRESULT STDMETHODCALLTYPE CopyProgress::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngineProgressEvents)) {
        *ppv = static_cast<IEngineProgressEvents*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CopyProgress::OnStatus(int) {
    Pump();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CopyProgress::OnProgress(int percent, BOOL* cancel) {
    SendMessageA(m_bar, PBM_SETPOS, (WPARAM)percent, 0);
    // Pumping comes before the flag is read, so a click waiting in the queue is answered by this
    // same report.
    Pump();
    if (cancel) *cancel = m_cancelled ? TRUE : FALSE;
    return S_OK;
}

void CopyProgress::Pump() {
    // Only this thread's windows: the engine may report from a thread of
    // its own, which has none.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The peek removed WM_QUIT, so it is posted again for the program's own loop. The
            // break is needed, or this loop would fetch it again without end.
            PostQuitMessage((int)msg.wParam);
            m_cancelled = true;
            break;
        }
        if (!IsDialogMessageA(m_window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

LRESULT CALLBACK CopyProgress::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)create->lpCreateParams);
    }
    auto* self = reinterpret_cast<CopyProgress*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Returning 0 for WM_CLOSE keeps DefWindowProcA from destroying the window; only the
    // destructor does that. self is null for messages sent before WM_NCCREATE.
    if (self && ((message == WM_COMMAND && LOWORD(wParam) == kCancelId) || message == WM_CLOSE)) {
        self->m_cancelled = true;
        EnableWindow(self->m_cancel, FALSE);
        SetWindowTextA(self->m_text, "Cancelling...");
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace copyengine
