#pragma once
// Disc image files: ".iso" (one data track, plain blocks), ".ixb" (binary
// header) and ".ixa" (text header), the latter two holding any disc the
// suite writes: data sessions, audio tracks, the medium kind.  The formats
// are described in IMAGE-FORMATS.md beside this library.

#include <discfs/ImageReader.h>
#include <discfs/ImageWriter.h>

#include <string>
#include <vector>

namespace discfs {

enum class ImageFormat { Iso, Ixb, Ixa };
// By the file's extension (case-insensitive); FALSE for other extensions.
bool ImageFormatFromPath(const std::wstring& path, ImageFormat* format);

enum : uint32_t {
    kTrackData = 1,    // 2048-byte user data blocks (mode 1 / DVD)
    kTrackAudio = 2,   // 2352-byte CD-DA frames: 16-bit stereo 44.1 kHz, little-endian
    kTrackMode2 = 3,   // 2352-byte raw Mode 2 sectors (CD-ROM XA, CdSectors.h), as on the disc
};

// Medium kinds: the book-type flags of the engine's disc information.
enum : uint32_t {
    kMediumCdRom = 0x1, kMediumCdR = 0x2, kMediumCdRw = 0x4,
    kMediumDvdRom = 0x10000, kMediumDvdRam = 0x20000, kMediumDvdMinusR = 0x40000,
    kMediumDvdMinusRw = 0x80000, kMediumDvdPlusR = 0x100000, kMediumDvdPlusRw = 0x200000,
    kMediumTwoLayers = 0x10000000,
};
enum : uint32_t { kDiscClosed = 0x1 };

struct ImageTrack {
    uint32_t session = 1;     // from 1
    uint32_t number = 1;      // track number on the disc, from 1
    uint32_t kind = kTrackData;
    uint32_t start = 0;       // first block on the disc (absolute)
    uint32_t sectors = 0;     // length in sectors of the kind's size
    uint32_t pregap = 0;      // sectors before the track: audio silence, Mode 2 empty Form 2 sectors
    std::string isrc, title, performer;  // UTF-8; empty when absent
    uint64_t offset = 0;      // where the payload starts in the file (set by the writer)

    uint32_t sectorSize() const { return kind == kTrackData ? 2048 : 2352; }
};

struct ImageInfo {
    uint32_t medium = kMediumCdR;
    uint32_t flags = kDiscClosed;
    std::string catalog, title, performer;  // UTF-8
    std::vector<ImageTrack> tracks;
};

// Writes one track's payload (exactly sectors x sector size bytes).
using TrackWriter = std::function<HRESULT(BlockSink& sink)>;

// A data track holding one session of a layout (start = options.startLba).
HRESULT MakeDataTrack(const Layout& layout, const WriteOptions& options, ImageTrack* track, TrackWriter* writer);
// An audio track from PCM bytes, padded with silence to whole frames.
void MakeAudioTrack(uint64_t bytes, const ContentReader& pcm, ImageTrack* track, TrackWriter* writer);

// Writes an image file in the given format under a temporary name, renamed
// when complete.  ".iso" takes exactly one data track that starts at 0.
// Progress counts payload bytes of all tracks.
HRESULT WriteImageFile(const std::wstring& path, ImageFormat format, const ImageInfo& info,
                       const std::vector<TrackWriter>& writers, const ProgressFn& progress);

// Size in bytes of the file WriteImageFile makes from this information.
uint64_t ImageFileBytes(ImageFormat format, const ImageInfo& info);

// Reads an image file of any of the three formats.
class ImageFileReader : public BlockSource {
public:
    HRESULT open(const std::wstring& path);
    const ImageInfo& info() const { return m_info; }
    // Sectors of one track (sector size of its kind).
    HRESULT readSectors(size_t track, uint32_t first, uint32_t count, void* buffer);
    // Data blocks by absolute disc address, from the data or Mode 2 track
    // that holds them (a Mode 2 track's Form 1 user data; Form 2 sectors
    // read as zeros).
    HRESULT read(uint32_t lba, uint32_t count, void* buffer) override;
    // Bytes up to the end of the last data or Mode 2 track on the disc.
    uint64_t size() const override;

private:
    HRESULT parseBinary(const std::vector<uint8_t>& head);
    HRESULT parseText(const std::vector<uint8_t>& head);
    HRESULT validate();
    HRESULT readUserData(size_t track, uint32_t first, uint32_t count, uint8_t* out);

    FileBlockSource m_file;
    ImageInfo m_info;
};

}  // namespace discfs
