#pragma once
// Answers the windows a library of its own shows (which the class
// library's answer hooks do not reach) as a user would, from a second thread
// while the copy runs on the test's thread: message boxes (their text is
// recorded; a script may act first, e.g. change the disc, and choose the
// button), the save dialog (types the path) and the progress window (may
// click Cancel).

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WindowAnswerer {
public:
    // Returns the button to press for a message box's text.
    using BoxScript = std::function<int(const std::string& text)>;

    WindowAnswerer() : m_thread([this] { Run(); }) {}
    ~WindowAnswerer() {
        m_stop = true;
        m_thread.join();
    }
    void OnBox(BoxScript script) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_box = std::move(script);
    }
    void SavePath(const std::string& path) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_savePath = path;
    }
    // The title of the save dialog to answer.
    void SaveTitle(const std::string& title) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_saveTitle = title;
    }
    // Clicks Cancel in the progress window once it shows.
    void CancelProgress() { m_cancel = true; }
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_boxes;
    }
    bool SaveDialogShown() const { return m_saveShown; }

private:
    static std::string TextOf(HWND window) {
        char text[1024] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static BOOL CALLBACK Visit(HWND window, LPARAM self) {
        reinterpret_cast<WindowAnswerer*>(self)->Answer(window);
        return TRUE;
    }
    void Run() {
        while (!m_stop) {
            EnumWindows(&WindowAnswerer::Visit, (LPARAM)this);
            Sleep(5);
        }
    }
    void Answer(HWND window) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return;
        char cls[64] = "";
        GetClassNameA(window, cls, sizeof cls);
        if (m_cancel && strcmp(cls, "TxCopyProgress") == 0) {
            m_cancel = false;
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (strcmp(cls, "#32770") != 0) return;
        std::string saveTitle;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            saveTitle = m_saveTitle;
        }
        if (TextOf(window) == saveTitle) {
            // Once: a dialog still busy with the first OK must not get a
            // second one (the system's dialog does not survive that).
            if (window == m_saveAnswered) return;
            m_saveAnswered = window;
            std::string path;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                path = m_savePath;
            }
            m_saveShown = true;
            if (path.empty()) {
                PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            } else {
                SetDlgItemTextA(window, 0x47C, path.c_str());
                PostMessageA(window, WM_COMMAND, IDOK, 0);
            }
            Sleep(100);
            return;
        }
        HWND text = GetDlgItem(window, 0xFFFF);
        if (!text || std::find(m_answered.begin(), m_answered.end(), window) != m_answered.end()) return;
        m_answered.push_back(window);
        std::string body = TextOf(text);
        BoxScript script;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_boxes.push_back(body);
            script = m_box;
        }
        int button = script ? script(body) : IDOK;
        PostMessageA(window, WM_COMMAND, button, 0);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_saveShown{false};
    std::mutex m_lock;
    BoxScript m_box;
    std::string m_savePath;
    std::string m_saveTitle = "Save the copy as";
    std::vector<std::string> m_boxes;
    std::vector<HWND> m_answered;
    HWND m_saveAnswered = nullptr;
    std::thread m_thread;
};
