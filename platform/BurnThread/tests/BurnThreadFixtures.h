#pragma once
// What the burn-thread tests share: the ffmpeg-made sources, a window that
// collects what a job posts, menu bitmaps drawn here, and where outputs
// are left for readback.sh.

#include <windows.h>

#include <string>
#include <vector>

namespace bttest {

// The sources folder (BURNTHREAD_SOURCES) and a file in it.
std::string Source(const std::string& name);
// A folder below BURNTHREAD_OUTPUT for readback.sh, emptied first.
std::string OutputFolder(const std::string& name);

// One message a job posted or sent.
struct Posted {
    UINT message;
    WPARAM wParam;
    int kind;           // the record's kind (authoring face), else wParam
    long value;         // the record's value, else lParam
    std::string text;   // the record's text (kinds 3 and 10)
};

// A window on the calling thread that keeps every message a job sends it.
// Authoring records are read and freed as the host frees them.
class JobWindow {
public:
    explicit JobWindow(bool records);
    ~JobWindow();
    HWND hwnd() const { return m_hwnd; }
    // Pumps the thread's messages until pred() or the time is up.
    template <class Pred>
    bool PumpUntil(Pred pred, DWORD ms = 120000) {
        const DWORD start = GetTickCount();
        for (;;) {
            Pump();
            if (pred()) return true;
            if (GetTickCount() - start > ms) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    void Pump();
    std::vector<Posted> posted;
    // Kinds of 0x8001 records (or codes), in order, without repeats of 1.
    std::vector<std::pair<int, long>> Frame() const;
    ULONGLONG vtsSizeSeen = 0;
    // The texts of the kind 3 records, one a line (what went wrong).
    std::string Texts() const;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hwnd;
    bool m_records;
};

// A 24-bit page bitmap of width x height with a coloured box per button,
// and an 8-bit highlight bitmap (values 0 to 3) marking each button's frame.
void WriteMenuBitmaps(const std::string& page, const std::string& highlight, int width, int height,
                      const std::vector<RECT>& buttons, unsigned rgb);

}  // namespace bttest
