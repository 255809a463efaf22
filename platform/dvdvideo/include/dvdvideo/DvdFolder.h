#pragma once
// Writes a DVD-Video folder (VIDEO_TS with its IFO, BUP and VOB files, and
// an empty AUDIO_TS) from audio titles: each title's tracks become its
// chapters, its audio 48 kHz 16-bit stereo LPCM beside a still picture, and
// an optional menu of still pages with buttons.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <dvdvideo/TvFormat.h>

namespace dvdvideo {

// Serves a title's PCM: 48 kHz, 16-bit, 2 channels, little-endian,
// interleaved.  read fills up to len bytes and reports how many; fewer than
// asked only at the end.
class PcmSource {
public:
    virtual ~PcmSource() {}
    virtual HRESULT read(void* buffer, uint32_t len, uint32_t* got) = 0;
};

struct TitleInput {
    PcmSource* source = nullptr;
    // Or the title's sound already coded: files of AC3 frames at 48 kHz,
    // copied as they are (then source stays null).
    std::vector<std::wstring> ac3;
    uint64_t samples = 0;                 // sample frames the source holds
    std::vector<uint64_t> chapterStarts;  // first sample of each track; the first is 0
};

// One page of a menu: its picture, and the buttons on it with the overlay
// that shows a button highlighted.
struct MenuButton {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive pixel rectangle
    int title = 0;      // 1-based title to play; 0: a page button
    int chapter = 1;    // 1-based chapter of that title to start at
    int page = 0;       // 1-based page a page button shows
    int menu = -1;      // the menu of that page: -1 this one, 0 the main
                        // menu, n the chapter menu of title n
    // 1-based buttons that the arrow keys select from this one; 0: the
    // previous (up, left) or next (down, right) button, wrapping round;
    // -1: none (the key leaves this one selected).
    int up = 0, down = 0, toLeft = 0, toRight = 0;
};
struct MenuPage {
    std::vector<uint32_t> pixels;   // 0x00RRGGBB, width x height of the TV format
    // How a selected button looks, one value 0 to 3 per pixel, shown in the
    // menu's colour and contrast of that value (the audio DVD menus: 0 the
    // button's background, 1 its text, 2 the text's border or shadow).
    std::vector<uint8_t> overlay;
    std::vector<MenuButton> buttons;
    // Music of a motion page, looping with it (48 kHz 16-bit stereo).
    PcmSource* music = nullptr;
    uint64_t musicSamples = 0;
};
struct MenuInput {
    std::vector<MenuPage> pages;
    // Colours (0x00RRGGBB) and contrast (0 transparent to 15 opaque) of
    // overlay values 0 to 3 in a selected button, and in an activated one
    // (when activatedSet; else the same).
    uint32_t highlight[4] = {0, 0, 0, 0};
    uint8_t contrast[4] = {15, 15, 15, 0};
    uint32_t activated[4] = {0, 0, 0, 0};
    uint8_t activatedContrast[4] = {15, 15, 15, 0};
    bool activatedSet = false;
};

struct FolderOptions {
    TvSystem tv = TvSystem::Ntsc;
    uint32_t background = 0;    // colour of the titles' still picture
    const MenuInput* menu = nullptr;
    // Without a menu: titles play one after the other.  With a menu: a
    // title returns to its menu page, or, when looping, goes on to the next
    // title and from the last to the first.
    bool loop = false;
};

// Progress in bytes of audio; false stops the build with E_ABORT.
using BuildProgress = std::function<bool(uint64_t done, uint64_t total)>;

// folder: the DVD folder; VIDEO_TS and AUDIO_TS are made inside it.  The
// sources are read once, in order.
HRESULT WriteDvdFolder(const std::wstring& folder, const std::vector<TitleInput>& titles,
                       const FolderOptions& options, const BuildProgress& progress);

// The files of a DVD folder's VIDEO_TS in the order the format lays them
// out on a disc.
std::vector<std::wstring> DiscOrder(const std::wstring& videoTsFolder);

}  // namespace dvdvideo
