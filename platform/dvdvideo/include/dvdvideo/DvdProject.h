#pragma once
// The DVD-Video authoring core: a disc of up to 99 titles (stills with their
// durations, frames coded here, or a compliant MPEG-2 program stream copied
// without re-coding), each of up to 99 chapters, with an optional first-play
// title, a main menu and chapter menus of still or motion pages, written as
// a VIDEO_TS folder whose tables a player follows.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <dvdvideo/DvdFolder.h>

namespace dvdvideo {

// Pictures of the TV format's size (0x00RRGGBB, top row first): item n of a
// still title, frame n of a coded title.
class PictureSource {
public:
    virtual ~PictureSource() {}
    virtual HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) = 0;
};

// A title's source that a DVD does not take as it is.
const HRESULT DVD_E_SOURCE_NOT_COMPLIANT = (HRESULT)0x80040A01L;

// What a title's PCM (48 kHz 16-bit stereo) becomes on the disc.
enum class AudioCoding { Lpcm, Layer2 };

// What a title does when it has played.
enum class AfterPlay { Menu, NextTitle, Stop };

// A picture held for a while; the first item of a title always starts a
// chapter.
struct StillItem {
    uint32_t frames = 0;   // how long it shows, in frames of the TV format
    bool chapter = false;  // a chapter starts with it
};

struct DiscTitle {
    enum class Kind { Stills, Frames, Stream };
    Kind kind = Kind::Stills;
    // Stills: pictures->picture(i) is item i.
    std::vector<StillItem> stills;
    // Frames: frameCount frames from pictures, coded here; chapters start at
    // the frames listed (the first is 0).
    PictureSource* pictures = nullptr;
    uint64_t frameCount = 0;
    std::vector<uint64_t> chapterFrames;
    // Stream: a compliant MPEG-2 program stream (a DVD's sizes, rates and
    // groups of pictures) whose elementary streams are copied as they are:
    // the frames from firstFrame to before endFrame (0: to the end), widened
    // to whole groups; chapterFrames count from the source's first frame and
    // move to the start of the group they fall in.
    std::wstring source;
    uint64_t firstFrame = 0, endFrame = 0;
    // Sound of stills and frames: 48 kHz 16-bit stereo.
    PcmSource* pcm = nullptr;
    uint64_t samples = 0;
    AudioCoding audio = AudioCoding::Lpcm;
    // Or sound of stills and frames already coded as AC3: files of A/52
    // frames at 48 kHz, one after the other, copied as they are (the frames
    // that begin while the pictures show).
    std::vector<std::wstring> ac3;
    AfterPlay afterPlay = AfterPlay::Menu;
};

// A motion menu's frames, asked for page by page as the pages are coded:
// pageStart, then frame and frameDone for every frame, then pageEnd (also
// after a failure).  menu: 0 the main menu, n the chapter menu of title n;
// page from 0.  A failure stops the build with that result.
class MotionFrames {
public:
    virtual ~MotionFrames() {}
    virtual HRESULT pageStart(int menu, int page) = 0;
    virtual HRESULT frame(int menu, int page, uint32_t index, std::vector<uint32_t>* pixels) = 0;
    virtual HRESULT frameDone(int menu, int page, uint32_t index) = 0;
    virtual HRESULT pageEnd(int menu, int page) = 0;
};

struct DvdProject {
    TvSystem tv = TvSystem::Pal;
    std::vector<DiscTitle> titles;
    // Played first, then the main menu (or the first title without one).
    const DiscTitle* firstPlay = nullptr;
    // Pages of the main menu (none: no menu) and of each title's chapter
    // menu (chapterMenus[t] for title t + 1; missing or empty: none).
    MenuInput mainMenu;
    std::vector<MenuInput> chapterMenus;
    // Motion menus: every page is motionFrames frames long, looping, with
    // its music; the frames come from motion.
    uint32_t motionFrames = 0;
    MotionFrames* motion = nullptr;
    // At the end of the disc (a title that stops, or the next title after
    // the last) play it again from the first title.
    bool repeat = false;
    // Layer II sound is allowed on an NTSC disc (else it becomes LPCM).
    bool acceptMpegAudioNtsc = false;
    uint32_t background = 0;  // the picture of still titles without pictures
};

// Writes project into folder (VIDEO_TS and AUDIO_TS are made in it).
// Progress runs over the titles' playing time and the menus; false from it
// stops the build with E_ABORT.  A failed build leaves none of its files;
// problem, when given, receives what was wrong with a source.
HRESULT WriteDvd(const std::wstring& folder, const DvdProject& project, const BuildProgress& progress,
                 std::string* problem = nullptr);

}  // namespace dvdvideo
