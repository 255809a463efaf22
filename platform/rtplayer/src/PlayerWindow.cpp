/*
 * Plays the titles of a DVD folder one after another, choosing each picture from a clock instead
 * of counting timer calls. startTitle opens a title's video and sound and ends in seek, which sets
 * the clock; tick then turns clockMs into a frame number, decodes that frame and keeps a copy for
 * paint. The clock follows the sound while it plays and the system tick count otherwise. A null
 * m_read means that no title is open, and seek, pausing and chapter steps then do nothing. A title
 * that fails goes through passOver, whose deadline tick watches.
 */
#include "PlayerWindow.h"

#include <cstdio>
#include <cstring>

#include <rtplayer/PlayerState.h>

namespace rtplayer {

namespace {

const DWORD kPassOverMs = 3000;

enum ButtonId { kPrevTitle = 200, kPrevChapter, kPlayPause, kNextChapter, kNextTitle };
// The last field is the button's key; key() has a case for each of the five, so a key changed here
// must change there too.
const playerframe::FrameButton kButtons[] = {
    {kPrevTitle, "|<< Title", VK_PRIOR},     {kPrevChapter, "|< Chapter", VK_LEFT},
    {kPlayPause, "Pause", VK_SPACE},         {kNextChapter, "Chapter >|", VK_RIGHT},
    {kNextTitle, "Title >>|", VK_NEXT},
};
// Each button's image in the player's skin, in the buttons' order; the
// play button's while paused after them.
const char* const kFaces[] = {"rtp_prev_title.bmp", "rtp_prev_chapter.bmp", "rtp_pause.bmp",
                              "rtp_next_chapter.bmp", "rtp_next_title.bmp", "rtp_play.bmp"};
const int kButtonCount = (int)(sizeof kButtons / sizeof kButtons[0]);
// The entry just past the buttons' own faces: with five buttons, kFaces[5]. A new button's face
// must go in before it.
const char* const kPlayFace = kFaces[kButtonCount];

const char* faceOf(int id) {
    for (int i = 0; i < kButtonCount; ++i)
        if (kButtons[i].id == id) return kFaces[i];
    return "";
}

// The video library is given narrow paths, so the wide folder name is converted to the ANSI code
// page.
std::string ansi(const std::wstring& w) {
    char buf[MAX_PATH * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

std::string titleText(int index) {
    char buf[32];
    snprintf(buf, sizeof buf, "Title %d", index + 1);
    return buf;
}

}  // namespace

// Returns false only when the window cannot be made. A folder without playable titles still gives
// true: the window stays open with the notice, marked finished.
bool PlayerWindow::create(const std::wstring& folder, int show) {
    m_folder = folder;
    // The skin beside the player: a button with its face(s) is drawn with
    // them, the others are plain.
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    // A result of MAX_PATH means that the path was cut off, and the name is then left empty.
    // Without a backslash, find_last_of gives npos, and npos + 1 is 0, which also empties it.
    std::string own(self, n < MAX_PATH ? n : 0);
    own.resize(own.find_last_of('\\') + 1);
    m_skin.load(own, kFaces, (int)(sizeof kFaces / sizeof kFaces[0]));
    Setup setup = {RTPLAYER_WINDOW_CLASS, "DVD Player", 768, 432, kButtons, kButtonCount,
                   RTPLAYER_NOTICE_ID, RTPLAYER_STATE_MESSAGE, show};
    if (!createFrame(setup)) return false;

    HRESULT hr = dvdvideo::ReadDvdTables(folder, &m_tables, &m_discProblem, &m_problems);
    if (FAILED(hr) || m_tables.titles.empty()) {
        if (m_discProblem.empty()) m_discProblem = "The disc has no titles.";
        setNotice(RTPLAYER_NOTICE_UNPLAYABLE, "This folder holds no DVD-Video that can be played: " + m_discProblem);
        m_finished = true;
    } else {
        startTitle(0, 0);
    }
    return true;
}

bool PlayerWindow::key(UINT vk) {
    switch (vk) {
    case VK_SPACE: togglePause(); return true;
    case VK_RIGHT: chapterStep(1); return true;
    case VK_LEFT: chapterStep(-1); return true;
    case VK_NEXT:
        // On the last title the key is taken but does nothing; only tick, at the end of the title,
        // runs past the last one.
        if (m_title + 1 < (int)m_tables.titles.size()) startTitle(m_title + 1, 0);
        return true;
    case VK_PRIOR: startTitle(m_title > 0 ? m_title - 1 : 0, 0); return true;
    case VK_ESCAPE: DestroyWindow(m_hwnd); return true;
    }
    return false;
}

DWORD PlayerWindow::buttonStyle(const playerframe::FrameButton& b) const {
    // The play button changes its face with the pause state, so it is drawn only when both faces
    // were found.
    bool drawn = m_skin.get(faceOf(b.id)) && (b.id != kPlayPause || m_skin.get(kPlayFace));
    return drawn ? BS_OWNERDRAW : BS_PUSHBUTTON;
}

LRESULT PlayerWindow::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* d = (const DRAWITEMSTRUCT*)lParam;
        drawFace(d, d->CtlID == kPlayPause && m_paused ? kPlayFace : faceOf((int)d->CtlID));
        return TRUE;
    }
    return PlayerFrame::handle(msg, wParam, lParam);
}

void PlayerWindow::closing() { closeTitle(); }

void PlayerWindow::drawFace(const DRAWITEMSTRUCT* d, const char* face) {
    HBITMAP bitmap = m_skin.get(face);
    if (!bitmap) return;
    BITMAP info;
    GetObject(bitmap, sizeof info, &info);
    HDC mem = CreateCompatibleDC(d->hDC);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT r = d->rcItem;
    // Pressed, the face moves down and right by a pixel.
    if (d->itemState & ODS_SELECTED) OffsetRect(&r, 1, 1);
    SetStretchBltMode(d->hDC, HALFTONE);
    StretchBlt(d->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, info.bmWidth, info.bmHeight,
               SRCCOPY);
    // The bitmap belongs to m_skin and can be selected into only one DC at a time, so it is
    // released before the DC is deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    if (d->itemState & ODS_FOCUS) {
        RECT f = d->rcItem;
        InflateRect(&f, -3, -3);
        DrawFocusRect(d->hDC, &f);
    }
}

RECT PlayerWindow::videoRect() const {
    // With no current title the picture area falls back to 4:3.
    bool wide = m_title >= 0 && m_title < (int)m_tables.titles.size() && m_tables.titles[m_title].wide;
    return pictureRect(wide ? 16 : 4, wide ? 9 : 3);
}

void PlayerWindow::paint() { paintFrame(videoRect(), m_picture); }

// Can be called again at any time, since each handle is cleared once released. The sound is
// stopped before its information is freed, and the reader is ended before the file it reads from.
// m_picture is kept, so the old picture stays until the next title delivers one.
void PlayerWindow::closeTitle() {
    if (m_soundPlays) uVideoPlayEnd(&m_sound, 0);
    if (m_sound.cbSize) uVideoFreeFileInfo(&m_sound);
    m_sound = MEDIA_FILE_INFO();
    m_soundPlays = false;
    if (m_read) uVideoReadVideoEnd(m_read);
    if (m_file) uVideoCloseFile(m_file);
    m_read = nullptr;
    m_file = nullptr;
    m_shownFrame = -1;
    m_passOverUntil = 0;
}

void PlayerWindow::passOver(const std::string& why) {
    closeTitle();
    m_picture.clear();
    setNotice(RTPLAYER_NOTICE_UNPLAYABLE,
              titleText(m_title) + " cannot be played: " + why + ". The player goes on with the next title.");
    m_passOverUntil = GetTickCount() + kPassOverMs;
    // Zero stands for no deadline, so a tick sum that wraps to exactly 0 is moved to 1.
    if (!m_passOverUntil) m_passOverUntil = 1;
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Each failure that concerns the video leaves through passOver, whereas a sound failure only sets
// a notice and the title plays on, timed by the tick count. An index past the last title ends the
// disc and keeps m_title on the last one. The pause state carries over from the title before.
void PlayerWindow::startTitle(int index, uint32_t frame) {
    closeTitle();
    m_title = index;
    m_finished = false;
    setNotice(RTPLAYER_NOTICE_NONE, "");
    if (index >= (int)m_tables.titles.size()) {
        m_title = (int)m_tables.titles.size() - 1;
        m_finished = true;
        m_picture.clear();
        setNotice(RTPLAYER_NOTICE_NONE, "The disc has played to its end.");
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return;
    }
    const dvdvideo::DvdTitleInfo& title = m_tables.titles[index];
    if (!m_problems[index].empty()) return passOver(m_problems[index]);
    wchar_t name[32];
    // Title set 3, for example, gives \VTS_03_1.VOB.
    swprintf(name, 32, L"\\VTS_%02d_1.VOB", title.titleSet);
    std::string vob = ansi(dvdvideo::VideoTsFolder(m_folder) + name);
    std::string why = m_frames.build(vob, title);
    if (!why.empty()) return passOver(why);
    m_data = VIDDATA();
    m_data.cbSize = sizeof m_data;
    m_file = uVideoOpenFile(vob.c_str(), &m_data);
    if (!m_file) return passOver(uVideoGetLastError());
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof format;
    format.biWidth = (LONG)m_data.dwWidth;
    format.biHeight = (LONG)m_data.dwHeight;
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    m_read = uVideoReadVideoBegin(m_file, &format, UVIDEO_READ_FRAMES);
    if (!m_read) return passOver(uVideoGetLastError());

    if (title.sound == dvdvideo::DvdSound::Ac3 || title.sound == dvdvideo::DvdSound::Dts) {
        setNotice(RTPLAYER_NOTICE_NO_SOUND, titleText(index) + ": its sound is " +
                                                (title.sound == dvdvideo::DvdSound::Ac3 ? "AC3" : "DTS") +
                                                ", which this player cannot play; the title plays without sound.");
    } else if (title.sound != dvdvideo::DvdSound::None) {
        m_sound.cbSize = sizeof m_sound;
        lstrcpynA(m_sound.szPath, vob.c_str(), sizeof m_sound.szPath);
        if (uVideoGetFileInfo(&m_sound) && m_sound.wHasAudio && uVideoPlayBegin(&m_sound, m_hwnd, m_hwnd))
            m_soundPlays = true;
        else
            setNotice(RTPLAYER_NOTICE_NO_SOUND, titleText(index) + " plays without sound: " + uVideoGetLastError());
    }
    seek(frame);
}

void PlayerWindow::seek(uint32_t frame) {
    if (!m_read) return;
    // build() fails for a title without pictures, so frames() is at least 1 here and the
    // subtraction cannot wrap.
    if (frame >= m_frames.frames()) frame = m_frames.frames() - 1;
    m_startFrame = frame;
    // A frame lasts dwDurationNum / dwDurationDen seconds: at 1/25, frame 50 starts at 2000 ms.
    // The 64-bit product keeps long titles from overflowing.
    m_startMs = (uint32_t)((uint64_t)frame * 1000 * m_data.dwDurationNum / m_data.dwDurationDen);
    m_startTick = GetTickCount();
    if (m_soundPlays && !m_paused) {
        // The sound counts samples from the start of the title set, so the title's frame is first
        // mapped by setFrame. At 1/25 and 48000 Hz, a title frame lying at set frame 150 gives
        // sample 288000.
        uint64_t sample = (uint64_t)m_frames.setFrame(frame) * m_data.dwDurationNum * m_sound.dwSampleRate /
                          m_data.dwDurationDen;
        m_soundStart = (uint32_t)sample;
        if (!uVideoPlayAction(&m_sound, 1, 0, 0, (DWORD_PTR)m_soundStart, 0)) m_soundPlays = false;
    }
    // Makes tick fetch the frame even if it was already showing, and keeps the jump out of the
    // dropped count.
    m_shownFrame = -1;
    tick();
}

// Besides telling the time, this moves the clock over to the tick count once the sound gives no
// usable position, starting at the last time known so that the picture does not jump. With 24000
// samples played at 48000 Hz, it answers m_startMs + 500.
uint32_t PlayerWindow::clockMs() {
    if (m_paused) return m_startMs;
    DWORD now = GetTickCount();
    if (m_soundPlays) {
        DWORD at = 0;
        if (uVideoPlayAction(&m_sound, 5, (DWORD_PTR)&at, 0, 0, 0) && at >= m_soundStart &&
            at + 1 < m_sound.dwSampleCount)
            return m_startMs + (uint32_t)((uint64_t)(at - m_soundStart) * 1000 / m_sound.dwSampleRate);
        // The sound has ended (or cannot tell): the clock runs on from here.
        uint32_t ms = m_startMs + (uint32_t)((uint64_t)(at > m_soundStart ? at - m_soundStart : 0) * 1000 /
                                             m_sound.dwSampleRate);
        m_soundPlays = false;
        m_startMs = ms;
        m_startTick = now;
        return ms;
    }
    // The unsigned difference stays right when the tick count wraps to zero.
    return m_startMs + (now - m_startTick);
}

void PlayerWindow::tick() {
    if (m_passOverUntil) {
        // The signed difference keeps the comparison right across a wrap of the tick count.
        if ((LONG)(GetTickCount() - m_passOverUntil) >= 0) startTitle(m_title + 1, 0);
        return;
    }
    if (!m_read) return;
    uint64_t frame = (uint64_t)clockMs() * m_data.dwDurationDen / ((uint64_t)m_data.dwDurationNum * 1000);
    if (m_paused && frame >= m_frames.frames()) frame = m_frames.frames() - 1;
    if (frame >= m_frames.frames()) {
        startTitle(m_title + 1, 0);
        return;
    }
    if ((int64_t)frame == m_shownFrame) return;
    // After frame 10, a due frame 13 means that 11 and 12 were passed over, adding 2.
    if (m_shownFrame >= 0 && (int64_t)frame > m_shownFrame + 1) m_dropped += (uint32_t)(frame - m_shownFrame - 1);
    BITMAPINFOHEADER* dib = nullptr;
    if (!uVideoReadVideo(m_read, m_frames.setFrame((uint32_t)frame), &dib, nullptr) || !dib) {
        std::string why = uVideoGetLastError();
        return passOver(why.empty() ? "its video cannot be decoded" : why);
    }
    // DIB rows are padded to four bytes: 718 pixels of 24 bits take 2154 bytes, stored as 2156.
    // The height is negative in a top-down DIB, hence abs below.
    size_t stride = ((size_t)dib->biWidth * dib->biBitCount / 8 + 3) & ~(size_t)3;
    size_t bytes = dib->biSize + stride * (size_t)abs(dib->biHeight);
    m_picture.assign((const BYTE*)dib, (const BYTE*)dib + bytes);
    m_shownFrame = (int64_t)frame;
    ++m_shown;
    RECT v = videoRect();
    InvalidateRect(m_hwnd, &v, FALSE);
}

void PlayerWindow::togglePause() {
    if (!m_read) return;
    if (m_paused) {
        m_paused = false;
        setButtonText(kPlayPause, "Pause");
        // Resuming is a seek to the held frame, which restarts the clock and sets sound and
        // picture to the same place.
        seek(m_shownFrame >= 0 ? (uint32_t)m_shownFrame : m_startFrame);
        return;
    }
    uint32_t ms = clockMs();
    m_paused = true;
    if (m_soundPlays) uVideoPlayAction(&m_sound, 3, 0, 0, 0, 0);
    // Held on the frame shown.
    uint32_t frame = m_shownFrame >= 0 ? (uint32_t)m_shownFrame : m_startFrame;
    m_startFrame = frame;
    // While paused, clockMs answers m_startMs, so the held frame's own time is stored there.
    m_startMs = (uint32_t)((uint64_t)frame * 1000 * m_data.dwDurationNum / m_data.dwDurationDen);
    (void)ms;
    setButtonText(kPlayPause, "Play");
}

void PlayerWindow::chapterStep(int step) {
    if (!m_read) return;
    uint32_t at = m_shownFrame >= 0 ? (uint32_t)m_shownFrame : m_startFrame;
    // Stepping back goes to the start of the previous chapter, not of the current one; from the
    // first chapter it goes to the title's start. Stepping past the last chapter starts the next
    // title, if there is one.
    int chapter = (int)m_frames.chapterOf(at) + step;
    if (chapter >= (int)m_frames.chapters()) {
        if (m_title + 1 < (int)m_tables.titles.size()) startTitle(m_title + 1, 0);
        return;
    }
    if (chapter < 0) chapter = 0;
    seek(m_frames.chapterStart((size_t)chapter));
}

LRESULT PlayerWindow::state(WPARAM field) {
    bool playing = m_read != nullptr;
    switch (field) {
    case RTPLAYER_TITLE: return m_title + 1;
    case RTPLAYER_CHAPTER:
        return playing ? (LRESULT)m_frames.chapterOf(m_shownFrame >= 0 ? (uint32_t)m_shownFrame : m_startFrame) + 1 : 0;
    // Asking for the position runs clockMs, so the query itself can switch the clock from sound to
    // tick count.
    case RTPLAYER_POSITION: return playing ? (LRESULT)clockMs() : 0;
    case RTPLAYER_PAUSED: return m_paused ? 1 : 0;
    case RTPLAYER_FRAME: return playing ? (LRESULT)m_shownFrame : -1;
    case RTPLAYER_NOTICE: return noticeKind();
    case RTPLAYER_SHOWN: return m_shown;
    case RTPLAYER_DROPPED: return m_dropped;
    case RTPLAYER_TITLES: return (LRESULT)m_tables.titles.size();
    case RTPLAYER_FINISHED: return m_finished ? 1 : 0;
    case RTPLAYER_VIDEO_ORIGIN: {
        RECT v = videoRect();
        return MAKELONG(v.left, v.top);
    }
    case RTPLAYER_SKIN_IMAGES: return m_skin.count();
    case RTPLAYER_VIDEO_SIZE: {
        RECT v = videoRect();
        return MAKELONG(v.right - v.left, v.bottom - v.top);
    }
    }
    return 0;
}

}  // namespace rtplayer
