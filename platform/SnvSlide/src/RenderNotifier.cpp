/*
 * Moves a worker's reports onto the thread that called Create, which has to pump messages for them
 * to arrive. progress and finish only post to a hidden window there, and WindowProc takes the
 * messages off and calls back. finish has to follow sooner or later, since its message is what
 * destroys the window and drops the window's hold.
 */
#include "RenderNotifier.h"

#include <mutex>

namespace {

const UINT kProgress = WM_APP + 1, kFinal = WM_APP + 2;
const char kClass[] = "SnvSlideRenderNotifier";

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&ThisModule, &module);
    return module;
}

}  // namespace

RenderNotifier* RenderNotifier::Create(const SNVRENDER_CALLBACK* callback, int* renderFlag) {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ThisModule();
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    });
    RenderNotifier* n = new RenderNotifier;
    if (callback) n->m_callback = *callback;
    // A range of zero would turn every value into 0; with 100 the percentage passes unchanged.
    if (!n->m_callback.dwRange) n->m_callback.dwRange = 100;
    n->m_flag = renderFlag;
    n->m_window = CreateWindowExA(0, kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), n);
    if (!n->m_window) {
        delete n;  // the window never held it
        return nullptr;
    }
    return n;
}

void RenderNotifier::progress(int code, int percent) {
    PostMessageA(m_window, kProgress, (WPARAM)code, (LPARAM)percent);
}

void RenderNotifier::finish(bool done) { PostMessageA(m_window, kFinal, done ? SNV_CB_DONE : SNV_CB_FAILED, 0); }

void RenderNotifier::silence() { InterlockedExchange(&m_silent, 1); }

// Whoever lets go last, creator or window, deletes the notifier, so neither needs to know which
// ends first.
void RenderNotifier::release() {
    if (InterlockedDecrement(&m_refs) == 0) delete this;
}

LRESULT CALLBACK RenderNotifier::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA*)lp)->lpCreateParams);
        return TRUE;
    }
    RenderNotifier* n = (RenderNotifier*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    if (!n) return DefWindowProcA(hwnd, msg, wp, lp);
    const SNVRENDER_CALLBACK& cb = n->m_callback;
    switch (msg) {
    case kProgress: {
        // With a range of 50, 32 and 33 percent both give 16, and the second is not reported.
        const int value = (int)((long long)lp * cb.dwRange / 100);
        if (!n->m_silent && cb.pfn && value != n->m_lastValue) {
            n->m_lastValue = value;
            cb.pfn((int)wp, value, 0, cb.pUser);
        }
        return 0;
    }
    case kFinal:
        if (!n->m_silent) {
            if (wp == SNV_CB_DONE && n->m_flag) *n->m_flag = SNV_RENDERED_FOR_DISC;
            if (cb.pfn) cb.pfn((int)wp, wp == SNV_CB_DONE ? (int)cb.dwRange : 0, 0, cb.pUser);
        }
        // Sends WM_NCDESTROY before it returns, which may delete n, so nothing may use n
        // afterwards.
        DestroyWindow(hwnd);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        n->release();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}
