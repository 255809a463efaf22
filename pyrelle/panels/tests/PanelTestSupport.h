#pragma once
// Helpers of the panel tests: the program's resource library and skin as
// the dialogs and bars see them at run time, an application object, and a
// frame window to host bars.

#include <gtest/gtest.h>

#include <string>

#include "KVSApp.h"
#include "afx/Afx.h"
#include "skinctl/SkinBitmap.h"

namespace panels_test {

inline std::string BinFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// PyrelleRes.dll as the resource module and the skin beside the program,
// for the life of the object, with an application object whose state the
// panels read.
class ProgramResources {
public:
    ProgramResources() : m_library(::LoadLibraryA((BinFolder() + "PyrelleRes.dll").c_str())) {
        app.m_hInstance = ::GetModuleHandle(nullptr);
        if (m_library) AfxSetResourceHandle(m_library);
        gfnSetSkinFolder(BinFolder().c_str());
    }
    ~ProgramResources() {
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        gfnSetSkinFolder(nullptr);
        if (m_library) ::FreeLibrary(m_library);
    }
    bool Loaded() const { return m_library != nullptr; }
    CKVSApp app;

private:
    HMODULE m_library;
};

// A visible frame window that bars dock in.
class HostFrame : public CFrameWnd {
public:
    HostFrame() { Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400)); }
    ~HostFrame() override {
        if (m_hWnd) DestroyWindow();
    }
    void PostNcDestroy() override {}
};

// The colour the screen shows at a point of a window's client area.
inline COLORREF ScreenPixel(HWND window, int x, int y) {
    ::UpdateWindow(window);
    HDC dc = ::GetDC(window);
    COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return colour;
}

// How many pixels of a window show light (the sum of red, green and blue
// above 500): the white of a skin's pictures on a dark panel.  Read from
// what the window has drawn, which other programs' windows do not cover.
inline int LightPixels(HWND window) {
    RECT rc;
    ::GetClientRect(window, &rc);
    HDC dc = ::GetDC(window);
    int light = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) > 500) ++light;
        }
    ::ReleaseDC(window, dc);
    return light;
}

}  // namespace panels_test
