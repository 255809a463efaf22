/*
 * Plays a disc's slide show in a framed window, with pictures and sound following one clock.
 * open() builds m_starts, the start second of each slide and then the show's end, on which
 * seeking, stepping and the state answers rest. The clock is m_startAt plus the time since
 * m_startTick, and stands still while paused or finished. seek() resets that pair and calls
 * tick(), which ends the show or updates the sound and draws a picture when one is due. draw()
 * copies the picture into m_picture, from which paint() shows it.
 */
#include "RunnerWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sliderunner/DiscPaths.h>
#include <sliderunner/RunnerState.h>

namespace sliderunner {

namespace {

enum ButtonId { kPrevSlide = 200, kPlayPause, kNextSlide };
const playerframe::FrameButton kButtons[] = {
    {kPrevSlide, "|< Slide", VK_LEFT},
    {kPlayPause, "Pause", VK_SPACE},
    {kNextSlide, "Slide >|", VK_RIGHT},
};

}  // namespace

RunnerWindow::~RunnerWindow() {
    if (m_capture) CloseHandle(m_capture);
    // The sound plan and the renderer both work through m_libs, so they end here, before the
    // members are destroyed and the libraries unloaded.
    m_sound.reset();
    if (m_show) m_libs.snvEndRenderer(m_show);
}

bool RunnerWindow::create(const std::string& root, int show) {
    m_root = root;
    m_settings.read(root);
    Setup setup = {SLIDERUNNER_WINDOW_CLASS, m_settings.caption, 640, 480, kButtons,
                   (int)(sizeof kButtons / sizeof kButtons[0]), SLIDERUNNER_NOTICE_ID, SLIDERUNNER_STATE_MESSAGE, show};
    if (!createFrame(setup)) return false;
    // Needs the window, whose size it gives to the renderer. A show that cannot be opened still
    // counts as created, and the window tells why.
    open();
    return true;
}

void RunnerWindow::open() {
    std::string why;
    m_libsLoaded = m_libs.load(m_root + SLIDERUNNER_RUNTIME_FOLDER "\\", &why);
    const std::string path = m_root + SLIDERUNNER_SHOW;
    if (m_libsLoaded) {
        RECT p = showRect();
        m_show = m_libs.snvOpenDocument(path.c_str(), std::max(2L, p.right - p.left), std::max(2L, p.bottom - p.top), 0);
        if (!m_show) why = m_libs.snvGetLastError();
        else if (m_libs.snvGetSlideCount(m_show) <= 0) why = "it has no slides.";
    }
    if (!m_show || m_libs.snvGetSlideCount(m_show) <= 0) {
        setNotice(SLIDERUNNER_NOTICE_NO_SHOW, "The slide show on this disc cannot be played: " + why);
        m_finished = true;
        enableButtons(false);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    const int count = m_libs.snvGetSlideCount(m_show);
    double at = 0;
    for (int i = 0; i < count; ++i) {
        m_starts.push_back(at);
        at += m_libs.snvGetSlideDuration(m_show, i);
    }
    // One entry more than there are slides: durations of 5 and 3 seconds give 0, 5, 8, so slide i
    // ends at entry i + 1.
    m_starts.push_back(at);
    // What kind each slide is, and how it comes in.
    m_kinds.assign(count, SNV_ITEM_PICTURE);
    m_transitions.assign(count, 0);
    // If the document cannot be read here, the slides keep the defaults: pictures without a
    // transition.
    if (HSNVSHOW doc = m_libs.snvLoadShow(path.c_str())) {
        for (int i = 0; i < count && i < m_libs.snvGetItemCount(doc); ++i) {
            SNVSLIDE_ITEM item = {};
            item.cbSize = sizeof item;
            if (!m_libs.snvGetItem(doc, i, &item)) continue;
            m_kinds[i] = item.nKind;
            if (item.nTransition != SNV_TRANSITION_CUT) m_transitions[i] = item.dTransitionTime;
        }
        m_libs.snvFreeShow(doc);
    }
    m_sound.reset(new SoundPlan(m_libs));
    if (m_settings.playSound) m_sound->prepare(path, m_starts, &m_soundProblem);
    if (!m_soundProblem.empty()) setNotice(SLIDERUNNER_NOTICE_NO_SOUND, m_soundProblem + " The show plays on without it.");
    seek(0);
}

bool RunnerWindow::key(UINT vk) {
    switch (vk) {
    case VK_SPACE: togglePause(); return true;
    case VK_RIGHT: slideStep(1); return true;
    case VK_LEFT: slideStep(-1); return true;
    case VK_HOME: seek(0); return true;
    case VK_ESCAPE: DestroyWindow(m_hwnd); return true;
    }
    return false;
}

LRESULT RunnerWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE) m_drawnAt = -1;  // drawn again at the new size
    return PlayerFrame::handle(msg, wParam, lParam);
}

void RunnerWindow::closing() {
    if (m_sound) m_sound->stop();
}

// The show's 4:3 screen.
RECT RunnerWindow::showRect() const { return pictureRect(4, 3); }

void RunnerWindow::paint() { paintFrame(showRect(), m_picture); }

double RunnerWindow::clock() const {
    if (m_paused || m_finished) return m_startAt;
    // Unsigned subtraction keeps the span right when the tick count wraps to zero, after about
    // 49.7 days.
    return m_startAt + (GetTickCount() - m_startTick) / 1000.0;
}

int RunnerWindow::slideAt(double seconds) const {
    if (m_starts.size() < 2) return -1;
    // The end entry is left out of the search, so a time past the end still gives the last slide.
    // With starts 0, 5, 8, the time 4.9 gives slide 0, and both 5 and 9 give slide 1.
    auto it = std::upper_bound(m_starts.begin(), m_starts.end() - 1, seconds);
    return it == m_starts.begin() ? 0 : (int)(it - m_starts.begin()) - 1;
}

void RunnerWindow::seek(double seconds) {
    if (!m_show) return;
    if (m_sound) m_sound->stop();
    // A time past the end becomes the end itself, where tick() finishes the show.
    m_startAt = std::max(0.0, std::min(seconds, m_starts.back()));
    m_startTick = GetTickCount();
    m_finished = false;
    // Forgetting the last drawn time and the failed slide makes tick() draw at once, and try again
    // a file that could not be shown.
    m_drawnAt = -1;
    m_failedSlide = -1;
    tick();
}

void RunnerWindow::tick() {
    if (!m_show || m_finished) return;
    double at = clock();
    if (at >= m_starts.back()) {
        // The show has played to its end: its last picture stays.
        m_startAt = m_starts.back();
        m_finished = true;
        if (m_sound) m_sound->stop();
        setNotice(SLIDERUNNER_NOTICE_NONE, "The slide show has ended. Press Esc to close.");
        if (m_picture.empty()) InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    if (!m_paused && m_sound) m_sound->update(at);
    int slide = slideAt(at);
    // A picture for every 40 ms of the show at most, and at once on a new slide.
    if (m_drawnAt >= 0 && at >= m_drawnAt && at - m_drawnAt < 0.035 && slideAt(m_drawnAt) == slide) return;
    draw(at, slide);
}

void RunnerWindow::draw(double at, int slide) {
    // A clip that is not to move stands on its first picture.
    double frameAt = at;
    // Holds the frame at the end of the transition, or of the slide if that comes first: a start
    // of 10 with a transition of 1.5 stays at 11.5, while 10.4 passes unchanged.
    if (!m_settings.playVideo && m_kinds[slide] == SNV_ITEM_VIDEO)
        frameAt = std::min(at, m_starts[slide] + std::min(m_transitions[slide], m_starts[slide + 1] - m_starts[slide]));
    if (slide == m_failedSlide) return;  // named already, for its time
    RECT p = showRect();
    const int w = p.right - p.left, h = p.bottom - p.top;
    if (w < 2 || h < 2) return;
    BITMAPINFOHEADER* dib = m_libs.snvGetFrameAt(m_show, frameAt, w, h);
    m_drawnAt = at;
    if (!dib) {
        char why[MAX_PATH + 128] = "";
        m_libs.snvGetRenderError(m_show, why, sizeof why);
        char text[MAX_PATH + 256];
        snprintf(text, sizeof text, "Slide %d cannot be shown: %s", slide + 1,
                 why[0] ? why : "its file cannot be read.");
        m_failedSlide = slide;
        m_picture.clear();
        setNotice(SLIDERUNNER_NOTICE_CANNOT_SHOW, text);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    // Takes back only the notice about a slide; one about the sound stays.
    if (noticeKind() == SLIDERUNNER_NOTICE_CANNOT_SHOW) setNotice(SLIDERUNNER_NOTICE_NONE, "");
    m_failedSlide = -1;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 15 bytes, stored as 16. The height is
    // negative in a top-down bitmap, hence abs() below.
    const size_t stride = ((size_t)dib->biWidth * dib->biBitCount / 8 + 3) & ~(size_t)3;
    m_picture.assign((const BYTE*)dib, (const BYTE*)dib + dib->biSize + stride * (size_t)abs(dib->biHeight));
    ++m_shown;
    InvalidateRect(m_hwnd, &p, FALSE);
}

void RunnerWindow::togglePause() {
    if (!m_show || m_finished) return;
    if (m_paused) {
        m_paused = false;
        setButtonText(kPlayPause, "Pause");
        // Restarts the tick count from the held position, so the pause does not count as playing
        // time. m_paused is cleared first, or tick() would leave the sound silent.
        seek(m_startAt);
        return;
    }
    // Read before m_paused is set, because the clock then only returns m_startAt.
    m_startAt = clock();
    m_paused = true;
    if (m_sound) m_sound->stop();
    setButtonText(kPlayPause, "Play");
    // The picture of the moment it stopped.
    draw(m_startAt, slideAt(m_startAt));
}

void RunnerWindow::slideStep(int step) {
    if (!m_show) return;
    const int count = (int)m_starts.size() - 1;
    // A finished show stands one past its last slide, so a step back lands on that slide: with
    // three slides, 3 - 1 gives index 2.
    int slide = m_finished ? count : slideAt(clock());
    slide = std::max(0, std::min(count, slide + step));
    if (slide >= count) {
        seek(m_starts.back());
        return;
    }
    seek(m_starts[slide]);
}

LRESULT RunnerWindow::state(WPARAM field) {
    const double at = m_show ? clock() : 0;
    switch (field) {
    case SLIDERUNNER_SLIDE: return m_show ? slideAt(std::min(at, m_starts.back() - 1e-6)) + 1 : 0;
    case SLIDERUNNER_POSITION: return (LRESULT)std::llround(at * 1000);
    case SLIDERUNNER_PAUSED: return m_paused ? 1 : 0;
    case SLIDERUNNER_SLIDES: return m_show ? (LRESULT)m_starts.size() - 1 : 0;
    case SLIDERUNNER_LENGTH: return m_show ? (LRESULT)std::llround(m_starts.back() * 1000) : 0;
    case SLIDERUNNER_FINISHED: return m_finished ? 1 : 0;
    case SLIDERUNNER_NOTICE: return noticeKind();
    case SLIDERUNNER_SOUNDS: return m_sound ? m_sound->playing() : 0;
    case SLIDERUNNER_SHOWN: return m_shown;
    case SLIDERUNNER_PICTURE_ORIGIN: {
        RECT v = showRect();
        return MAKELONG(v.left, v.top);
    }
    case SLIDERUNNER_CAPTURE: return capture();
    case SLIDERUNNER_PICTURE_SIZE: {
        RECT v = showRect();
        return MAKELONG(v.right - v.left, v.bottom - v.top);
    }
    }
    return 0;
}

LRESULT RunnerWindow::capture() {
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT v = showRect();
    const int w = v.right - v.left, h = v.bottom - v.top;
    if (w < 1 || h < 1) return 0;
    char name[64];
    snprintf(name, sizeof name, SLIDERUNNER_CAPTURE_MAPPING "%lu", GetCurrentProcessId());
    // The mapping stays open after this method returns, so that a reader can find it by name,
    // until the next capture or the destructor closes it.
    if (m_capture) CloseHandle(m_capture);
    // Two values for the size and one for each pixel: 640 x 480 takes 8 + 1228800 bytes.
    const DWORD bytes = 8 + (DWORD)w * h * 4;
    m_capture = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes, name);
    if (!m_capture) return 0;
    DWORD* out = (DWORD*)MapViewOfFile(m_capture, FILE_MAP_WRITE, 0, 0, bytes);
    if (!out) return 0;
    out[0] = (DWORD)w;
    out[1] = (DWORD)h;
    // The window's own pixels, whatever stands over it on the screen.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height puts the top row first, the order the mapping promises.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = GetDC(m_hwnd);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = dib && bits;
    if (ok) {
        HGDIOBJ old = SelectObject(mem, dib);
        ok = BitBlt(mem, 0, 0, w, h, dc, v.left, v.top, SRCCOPY) != FALSE;
        // GDI may still hold the copy in its batch, so it is flushed before the bits are read
        // directly.
        GdiFlush();
        for (size_t i = 0; ok && i < (size_t)w * h; ++i) out[2 + i] = ((const DWORD*)bits)[i] & 0xFFFFFF;
        SelectObject(mem, old);
        DeleteObject(dib);
    }
    DeleteDC(mem);
    ReleaseDC(m_hwnd, dc);
    UnmapViewOfFile(out);
    return ok ? 1 : 0;
}

}  // namespace sliderunner
