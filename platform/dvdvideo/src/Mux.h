#pragma once
// Multiplexing a title or a menu page into video object units: each group
// of pictures becomes one unit, headed by a navigation pack, with the sound
// and sub-picture packs due while it is sent; a group that starts a chapter
// starts a cell.

#include <dvdvideo/DvdFolder.h>

#include <functional>

#include "VobFiles.h"

namespace dvdvideo {

// One coded picture of a group (its headers before it included); times in
// 90 kHz ticks from the title's first picture shown (a decoding time may
// come before it).
struct CodedPicture {
    size_t offset = 0, size = 0;
    int64_t pts = 0, dts = 0;
    bool reference = true;  // an I or P picture
};
struct Gop {
    std::vector<uint8_t> bytes;
    std::vector<CodedPicture> pictures;  // in coding order
    uint64_t start = 0, end = 0;         // shown from start until end
    bool cellStart = false;              // a chapter (cell) begins with it
    bool sequenceEnd = false;            // the bytes end with a sequence end code
};

class GopSource {
public:
    virtual ~GopSource() {}
    // The next group into *gop; *more false (and *gop left alone) at the end.
    virtual HRESULT next(Gop* gop, bool* more) = 0;
};

// A stream packed beside the video: sound or a sub-picture.
class PackStream {
public:
    virtual ~PackStream() {}
    virtual bool pending() const = 0;
    // When the next unit to pack is presented (ticks from the title's start).
    virtual uint64_t due() const = 0;
    // How far ahead of due() it may be sent.
    virtual uint64_t lead() const { return 18000; }
    // Builds the next pack at pack (kSector bytes); base: the time stamps of
    // the title's start.
    virtual HRESULT put(uint8_t* pack, uint64_t scr, uint64_t base) = 0;
    virtual bool subpicture() const { return false; }
    int number = 0;  // audio stream or sub-picture stream number
};

struct VobuEntry {
    uint32_t sector = 0;  // from the start of the set of video objects
    uint64_t start = 0;   // presentation time from the title's start, 90 kHz
};
struct CellEntry {
    uint32_t firstSector = 0, lastVobuStart = 0, lastSector = 0;
    uint64_t ticks = 0;   // playing time
};
struct TitleLayout {
    std::vector<VobuEntry> vobus;
    std::vector<CellEntry> cells;
    uint64_t ticks = 0;
};

struct MuxSettings {
    TvFormat format;
    uint16_t vobId = 1;
    // The highlight information of a menu cell (PCI bytes from 96 on, its
    // times filled here), or empty.
    std::vector<uint8_t> highlight;
    // Done playing time in ticks; false stops with E_ABORT.
    std::function<bool(uint64_t)> progress;
};

// The time stamps of a title's first picture shown.
const uint64_t kTitleBase = 45000;

// Appends the title's units to files (cells numbered from 1, all in one
// video object); fills the navigation packs' search information once the
// title is written.
HRESULT MuxTitle(VobFiles& files, GopSource& video, const std::vector<PackStream*>& streams,
                 const MuxSettings& settings, TitleLayout* layout);

}  // namespace dvdvideo
