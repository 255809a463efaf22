/*
 * Gives the burn-thread tests their folders, a message-only window that turns a job's messages
 * into a list, and menu bitmaps written straight to disk. Messages enter the list through the
 * window procedure: sent ones at once, posted ones only when Pump dispatches them on the thread
 * that made the window. A test therefore pumps first and reads posted, Frame or Texts afterwards.
 * Record contents are copied out before the record is freed, so those readers work from the list
 * alone.
 */
#include "BurnThreadFixtures.h"

#include <burnthread/BurnThreadCommon.h>

#include <engine/BurnEngineInterfaces.h>

#include <cstdlib>
#include <cstring>

#include "testkit/TempDir.h"

namespace bttest {

std::string Source(const std::string& name) {
    const char* dir = getenv("BURNTHREAD_SOURCES");
    return std::string(dir ? dir : ".") + "\\" + name;
}

// The folder is wiped on every call, so two tests that pass the same name would delete each
// other's output. When the variable is unset, the base is relative to the current directory.
std::string OutputFolder(const std::string& name) {
    const char* dir = getenv("BURNTHREAD_OUTPUT");
    std::string base = dir ? dir : "burnthread-output";
    testkit::makeDirs(base);
    std::string folder = base + "\\" + name;
    testkit::removeTree(folder);
    testkit::makeDirs(folder);
    return folder;
}

JobWindow::JobWindow(bool records) : m_records(records) {
    // A window class name can be registered only once per process, so the flag lets later windows
    // reuse the first registration.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BurnThreadJobWindow";
        wc.cbWndExtra = sizeof(void*);
        RegisterClassA(&wc);
        registered = true;
    }
    m_hwnd = CreateWindowA("BurnThreadJobWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(m_hwnd, 0, (LONG_PTR)this);
}

JobWindow::~JobWindow() {
    Pump();  // the host drains its queue: records still posted are freed
    DestroyWindow(m_hwnd);
}

void JobWindow::Pump() {
    MSG msg;
    while (PeekMessageA(&msg, m_hwnd, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

LRESULT CALLBACK JobWindow::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    JobWindow* self = (JobWindow*)GetWindowLongPtrA(hwnd, 0);
    // Messages sent during CreateWindowA arrive before the constructor has stored this, so the
    // slot is still null and they take the default path.
    if (!self) return DefWindowProcA(hwnd, message, w, l);
    if (message == BURNTHREAD_WM_PROGRESS || message == BURNTHREAD_WM_JOB_OPEN || message == BURNTHREAD_WM_JOB_STATE) {
        Posted p{message, w, (int)w, (long)l, ""};
        // With records on, lParam of these messages points to a record that is freed here. State
        // messages carry plain numbers, and without records kind and value stay wParam and lParam.
        if (self->m_records && message != BURNTHREAD_WM_JOB_STATE) {
            _cbnotify_tag* record = reinterpret_cast<_cbnotify_tag*>(l);
            p.kind = record->nKind;
            p.value = record->lValue;
            // For these two kinds lValue is a pointer to text, which must be copied before the
            // free below. Readers should use text, not value.
            if (record->nKind == BURN_NOTIFY_STATUS || record->nKind == BURN_NOTIFY_NOTE)
                p.text = reinterpret_cast<const char*>(record->lValue);
            gfnFreeCBNotify(record);
        }
        self->posted.push_back(p);
        return 0;
    }
    if (message >= BURNTHREAD_WM_VTS_COUNT && message <= BURNTHREAD_WM_VTS_SIZE_HIGH) {
        // The size is read through the pointer now, because long is 32 bits on Windows and value
        // could not be turned back into a pointer in a 64-bit build.
        if (message == BURNTHREAD_WM_VTS_SIZE) self->vtsSizeSeen = *reinterpret_cast<const ULONGLONG*>(l);
        self->posted.push_back(Posted{message, w, (int)w, (long)l, ""});
        return 1;
    }
    return DefWindowProcA(hwnd, message, w, l);
}

std::vector<std::pair<int, long>> JobWindow::Frame() const {
    std::vector<std::pair<int, long>> out;
    for (const Posted& p : posted) {
        // In a window without records kind is wParam, so the same two numbers are dropped from
        // plain codes.
        if (p.message != BURNTHREAD_WM_PROGRESS || p.kind == 1 || p.kind == 3) continue;
        out.push_back({p.kind, p.value});
    }
    return out;
}

std::string JobWindow::Texts() const {
    std::string all;
    for (const Posted& p : posted)
        if (p.kind == 3 && !p.text.empty()) all += p.text + "\n";
    return all;
}

void WriteMenuBitmaps(const std::string& page, const std::string& highlight, int width, int height,
                      const std::vector<RECT>& buttons, unsigned rgb) {
    auto write = [&](const std::string& path, int bits, const std::vector<uint8_t>& rows, int colours) {
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER h = {};
        h.biSize = sizeof h;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = (WORD)bits;
        h.biClrUsed = (DWORD)colours;
        std::vector<RGBQUAD> palette((size_t)colours);
        for (int i = 0; i < colours; ++i) palette[(size_t)i] = {(BYTE)(i * 80), (BYTE)(i * 80), (BYTE)(i * 80), 0};
        fh.bfType = 0x4D42;
        // Pixels start after both headers and the palette: 14 + 40 = 54 for the 24-bit page, and
        // 54 + 4 * 4 = 70 for the 8-bit highlight.
        fh.bfOffBits = (DWORD)(sizeof fh + sizeof h + palette.size() * sizeof(RGBQUAD));
        fh.bfSize = fh.bfOffBits + (DWORD)rows.size();
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&h, sizeof h, 1, f);
        if (!palette.empty()) fwrite(palette.data(), sizeof(RGBQUAD), palette.size(), f);
        fwrite(rows.data(), 1, rows.size(), f);
        fclose(f);
    };
    auto inside = [&](int x, int y, int* edge) {
        for (const RECT& r : buttons)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                *edge = x < r.left + 3 || x >= r.right - 3 || y < r.top + 3 || y >= r.bottom - 3;
                return true;
            }
        return false;
    };
    // BMP rows are padded to a multiple of 4 bytes: a width of 718 needs 2154 bytes in 24 bits and
    // gets 2156.
    const int stride24 = (width * 3 + 3) & ~3, stride8 = (width + 3) & ~3;
    std::vector<uint8_t> rows24((size_t)stride24 * height), rows8((size_t)stride8 * height);
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;  // bottom-up
        for (int x = 0; x < width; ++x) {
            int edge = 0;
            const bool in = inside(x, y, &edge);
            unsigned c = in ? 0xF0F0F0 : rgb;
            uint8_t* p = &rows24[(size_t)row * stride24 + 3 * x];
            // BMP pixels are stored blue, green, red, so rgb is read as 0xRRGGBB, the reverse of a
            // COLORREF.
            p[0] = (uint8_t)(c & 255), p[1] = (uint8_t)(c >> 8 & 255), p[2] = (uint8_t)(c >> 16 & 255);
            rows8[(size_t)row * stride8 + x] = in && edge ? 1 : 0;
        }
    }
    write(page, 24, rows24, 0);
    if (!highlight.empty()) write(highlight, 8, rows8, 4);
}

}  // namespace bttest
