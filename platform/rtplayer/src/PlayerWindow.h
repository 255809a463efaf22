#pragma once
// The runtime player's window: plays a DVD folder's titles in order, without
// menus, timed by the sound clock; a title it cannot play is named and
// passed over.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <Q32VIDEO.h>
#include <dvdvideo/DvdTables.h>

#include <playerframe/PlayerFrame.h>

#include "SkinImages.h"
#include "TitleFrames.h"

namespace rtplayer {

class PlayerWindow : public playerframe::PlayerFrame {
public:
    // folder: the disc's root or its VIDEO_TS.
    bool create(const std::wstring& folder, int show);
    bool key(UINT vk) override;

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    DWORD buttonStyle(const playerframe::FrameButton& b) const override;
    void paint() override;
    void tick() override;
    LRESULT state(WPARAM field) override;
    void closing() override;
    void startTitle(int index, uint32_t frame);
    void closeTitle();
    void passOver(const std::string& why);
    void seek(uint32_t frame);
    void togglePause();
    void chapterStep(int step);
    uint32_t clockMs();
    RECT videoRect() const;
    void drawFace(const DRAWITEMSTRUCT* d, const char* face);

    std::wstring m_folder;
    dvdvideo::DvdTables m_tables;
    std::vector<std::string> m_problems;
    std::string m_discProblem;
    int m_title = -1;  // index into m_tables.titles
    TitleFrames m_frames;
    HVIDEOFILE m_file = nullptr;
    HVIDEOREAD m_read = nullptr;
    VIDDATA m_data = {};
    MEDIA_FILE_INFO m_sound = {};
    bool m_soundPlays = false;
    // The clock: the title's position at m_startTick (ms), held when paused.
    uint32_t m_startMs = 0;
    DWORD m_startTick = 0;
    uint32_t m_soundStart = 0;  // the title set's sample the sound began at
    uint32_t m_startFrame = 0;  // the title's frame at the clock's start
    bool m_paused = false;
    int64_t m_shownFrame = -1;
    std::vector<BYTE> m_picture;  // the DIB shown
    DWORD m_passOverUntil = 0;    // a title that cannot play is named until then
    bool m_finished = false;
    uint32_t m_shown = 0, m_dropped = 0;
    SkinImages m_skin;
};

}  // namespace rtplayer
