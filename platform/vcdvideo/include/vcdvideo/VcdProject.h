#pragma once
// The Video CD 2.0 and Super Video CD authoring core: a disc of up to 98
// titles (frames coded here, pictures held with their durations, or a
// compliant MPEG stream re-multiplexed without re-coding), each an MPEG
// track whose chapters are entry points (at most 500 on the disc), with an
// optional first-play title, menu pages shown as still pictures with their
// music, whose numbered selections play a title or chapter or open a page
// (playback control: selection lists, play lists, end lists), and extra
// files in the file system of the first track.  The disc is written as an
// image file of Mode 2 tracks (platform/discfs/IMAGE-FORMATS.md) that the
// engine's image burner writes to a CD.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace discfs {
class Node;
struct ImageInfo;
class BlockSink;
}  // namespace discfs

namespace vcdvideo {

enum class DiscKind { Vcd, Svcd };
enum class TvSystem { Ntsc, Pal };

// A source or a project the disc formats do not take.
const HRESULT VCD_E_SOURCE_NOT_COMPLIANT = (HRESULT)0x80040A11L;
const HRESULT VCD_E_TOO_MANY = (HRESULT)0x80040A12L;   // titles, entries, pages or selections
const HRESULT VCD_E_BAD_PROJECT = (HRESULT)0x80040A13L;

// An RGB picture, 0x00RRGGBB, top row first.  Pictures of another size
// than the format's are scaled to it.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Picture n of a title: frame n of a coded title, item n of a still title.
class PictureSource {
public:
    virtual ~PictureSource() {}
    virtual HRESULT picture(uint64_t index, Picture* picture) = 0;
};

// Interleaved 16-bit PCM of any rate, one or two channels.  read fills up
// to `frames` sample frames and reports how many; fewer only at the end.
class PcmSource {
public:
    virtual ~PcmSource() {}
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    virtual HRESULT read(int16_t* samples, uint32_t frames, uint32_t* got) = 0;
};

// Sound: a PCM source, or a media file the suite's video library reads
// (WAV, MP3, the audio of a video file); neither: silence.
struct Sound {
    PcmSource* pcm = nullptr;
    std::wstring file;
    bool present() const { return pcm || !file.empty(); }
};

// What a title does when it has played.
enum class AfterPlay {
    Menu,       // back to the menu page it was chosen from (the first page
                // when it was not chosen from a page; the next title
                // without menus)
    NextTitle,  // on to the next title (after the last: the end of the disc)
    Stop,       // the end of the disc
};

// A picture held for a while; item 0 always starts a chapter.
struct StillItem {
    uint32_t frames = 0;   // how long it shows, in frames of the TV system
    bool chapter = false;  // a chapter (entry point) starts with it
};

struct Title {
    enum class Kind { Frames, Stills, Stream };
    Kind kind = Kind::Frames;
    // Frames: frameCount pictures of `pictures`, coded here; chapters start
    // at the frames listed (0 is always one).
    // Stills: pictures->picture(i) is item i, held stills[i].frames.
    PictureSource* pictures = nullptr;
    uint64_t frameCount = 0;
    std::vector<uint64_t> chapterFrames;
    std::vector<StillItem> stills;
    Sound sound;  // of Frames and Stills: cut or completed with silence to the pictures' length
    // Stream: a compliant MPEG-1 system stream (Video CD) or MPEG-2 program
    // stream (Super Video CD) of the format's sizes, rates and buffers, whose
    // elementary streams are carried unchanged; chapters at the first
    // group of pictures starting at or after each frame listed.
    std::wstring source;
    AfterPlay afterPlay = AfterPlay::Menu;
};

// A numbered choice of a menu page: selection n is the n-th of its page.
struct Selection {
    int title = 0;    // 1-based title to play; 0: a page selection
    int chapter = 1;  // 1-based chapter of that title to start at
    int page = 0;     // 1-based page to open
};

// A menu page: a still picture with its music, shown until the viewer
// chooses.  Its keys: previous and next open the pages given (0: the
// keys do nothing), return opens `back` (0: the first page).
struct MenuPage {
    Picture picture;
    Sound music;
    std::vector<Selection> selections;  // at most 99
    int previous = 0, next = 0, back = 0;
};

// The Super Video CD's choices: picture width (480, or 352 for the half
// width the format allows) and the video and audio bit rates.
struct SvcdChoices {
    int width = 480;
    uint32_t videoBitRate = 2300000;  // bit/s, at most 2600000
    uint32_t audioBitRate = 224000;   // a Layer II rate of 32000 to 384000
};

struct VcdProject {
    DiscKind kind = DiscKind::Vcd;
    TvSystem tv = TvSystem::Pal;
    SvcdChoices svcd;
    std::vector<Title> titles;
    // Played first, then the first menu page (or the first title without
    // pages).
    const Title* firstPlay = nullptr;
    // Page 1 is the main menu: where the disc goes after the first play and
    // where titles return that were not chosen from a page.
    std::vector<MenuPage> pages;
    // Menu pages of 704 pixels' width (high-resolution stills).
    bool highResolutionMenus = false;
    // At the end of the disc, play it again from the first list.
    bool repeat = false;
    std::string volumeLabel;  // ISO 9660 d-characters, at most 32; empty: "VIDEOCD" / "SUPERVCD"
    std::string albumId;      // at most 16 characters
    // Files and folders added to the root of the file system (sourcePath or
    // generated content); may be null.
    const discfs::Node* extras = nullptr;
    // A Joliet tree beside the ISO 9660 one, in which the extra files keep
    // their own names (at most 64 characters).
    bool jolietNames = false;
};

// Progress over the whole build (coding, then writing); false stops it
// with E_ABORT.
using BuildProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Builds the disc and writes it as an ".ixa" or ".ixb" image file (by the
// path's extension), under a temporary name renamed when complete.  The
// streams are coded into a scratch folder beside the image and deleted.
// problem, when given, receives what was wrong with the project or a
// source.
HRESULT WriteVcdImage(const std::wstring& path, const VcdProject& project, const BuildProgress& progress,
                      std::string* problem = nullptr);

}  // namespace vcdvideo
