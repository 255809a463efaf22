// Reading a recorder's whole disc into an image file.  A disc burned from an
// image with audio tracks keeps that image beside its content file: its
// tracks, ISRCs and CD-Text are the disc's.  Any other disc is read as data
// sessions from its content file, found the way a reader finds them (the
// volume of each session and the gap after it).

#include "DiscReader.h"

#include <discfs/ImageFile.h>

#include <algorithm>
#include <cstring>

#include "DriveAccess.h"
#include "LayoutDocument.h"

namespace txengine {

namespace {

// The medium as book-type flags of an image file.
uint32_t mediumFlags(const MediumInfo& m) {
    struct Entry {
        const char* name;
        uint32_t flags;
    };
    // Dual-layer names map to the same flag as their single-layer kind; the layer count, not the
    // name, adds the two-layer flag at the end.
    static const Entry kEntries[] = {
        {"CD-ROM", discfs::kMediumCdRom},        {"CD-R", discfs::kMediumCdR},
        {"CD-RW", discfs::kMediumCdRw},          {"DVD-ROM", discfs::kMediumDvdRom},
        {"DVD-RAM", discfs::kMediumDvdRam},      {"DVD-R", discfs::kMediumDvdMinusR},
        {"DVD-RW", discfs::kMediumDvdMinusRw},   {"DVD+R", discfs::kMediumDvdPlusR},
        {"DVD+RW", discfs::kMediumDvdPlusRw},    {"DVD+R DL", discfs::kMediumDvdPlusR},
        {"DVD-R DL", discfs::kMediumDvdMinusR},
    };
    // Stays 0 for a name that is not in the table.
    uint32_t flags = 0;
    for (const Entry& e : kEntries)
        if (_stricmp(e.name, m.name) == 0) flags = e.flags;
    return m.layers > 1 ? flags | discfs::kMediumTwoLayers : flags;
}

// The disc's content file as a block source: zeros where nothing was
// written.  Read directly, as the drive is busy with the reading itself.
class ContentBlocks : public discfs::BlockSource {
public:
    // end is the first block past the readable area. A content file that cannot be opened is no
    // error here: read() then serves zeros.
    ContentBlocks(const std::string& path, uint32_t end) : m_end(end) {
        m_file = CreateFileW(toWide(path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~ContentBlocks() override {
        if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    }
    HRESULT read(uint32_t lba, uint32_t count, void* buffer) override {
        // Added in 64 bits so that a high lba cannot wrap past the check. With an end of 100, lba
        // 90 allows up to 10 blocks.
        if ((uint64_t)lba + count > m_end) return E_FAIL;
        // Cleared first because ReadFile also succeeds with fewer bytes at the end of the file;
        // the part it leaves unfilled must read as zeros.
        std::memset(buffer, 0, (size_t)count * 2048);
        if (m_file == INVALID_HANDLE_VALUE) return S_OK;
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)lba * 2048;
        DWORD n = 0;
        if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) || !ReadFile(m_file, buffer, count * 2048, &n, nullptr))
            return HRESULT_FROM_WIN32(GetLastError());
        return S_OK;
    }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    uint32_t m_end;
};

// Data sessions of the content: one data track each.
void dataTracks(ContentBlocks& blocks, const RecorderState& r, discfs::ImageInfo* info) {
    std::vector<uint32_t> starts;
    // If the search fails or finds no session at block 0, the whole used area counts as one
    // session.
    if (FAILED(discfs::FindSessions(blocks, &starts)) || starts.empty() || starts.front() != 0) starts = {0};
    // A session starting at or past the used blocks ends the list, so the length below cannot
    // wrap; with nothing used there is no track.
    for (size_t i = 0; i < starts.size() && starts[i] < r.used; ++i) {
        discfs::ImageTrack t;
        t.session = (uint32_t)i + 1;
        t.number = (uint32_t)i + 1;
        t.kind = discfs::kTrackData;
        t.start = starts[i];
        // A track runs up to the next session, gap included, or to the end of the used blocks.
        // Starts 0 and 11400 with 20000 used give 11400 and 8600 sectors.
        uint32_t end = i + 1 < starts.size() ? std::min(starts[i + 1], (uint32_t)r.used) : (uint32_t)r.used;
        t.sectors = end - t.start;
        info->tracks.push_back(t);
    }
}

}  // namespace

HRESULT STDMETHODCALLTYPE DiscReader::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDiscReader>(this, riid, IID_IEngineDiscReader, ppv);
}

HRESULT STDMETHODCALLTYPE DiscReader::ReadDisc(IUnknown* device, const char* imagePath, IUnknown* progress,
                                               DWORD, int) {
    Drive* drive = driveOf(device);
    if (!drive) return E_INVALIDARG;
    if (!imagePath || !*imagePath) return E_POINTER;
    std::wstring path = toWide(imagePath);
    discfs::ImageFormat format;
    if (!discfs::ImageFormatFromPath(path, &format)) return E_INVALIDARG;

    // The check step of runTask fills these and the work step uses them. Both run before runTask
    // returns, so capturing the locals by reference holds.
    discfs::ImageInfo info;
    std::wstring kept;
    std::string content;
    uint32_t end = 0;
    HRESULT hr = drive->runTask(
        "ReadDisc", progress,
        [&](const RecorderState& r) -> HRESULT {
            // A ROM disc passes whatever its condition says; a blank recordable one has nothing to
            // read.
            if (!r.medium->rom && r.condition == DiscCondition::Blank) return ENGINE_E_NO_MEDIUM;
            info.medium = mediumFlags(*r.medium);
            info.flags = (r.medium->rom || r.condition == DiscCondition::Closed) ? discfs::kDiscClosed : 0;
            content = drive->contentPath(r);
            end = r.used;
            kept = drive->keptImage(r);
            if (kept.empty()) {
                ContentBlocks blocks(content, end);
                dataTracks(blocks, r, &info);
            }
            return S_OK;
        },
        [&](TaskProgress& task) -> HRESULT {
            discfs::ImageFileReader source;
            ContentBlocks blocks(content, end);
            if (!kept.empty()) {
                HRESULT opened = source.open(kept);
                if (FAILED(opened)) return task.result(engineResult(opened));
                // The kept image supplies the tracks, but its info would also replace the medium
                // and closed flag taken from the drive, so these are put back afterwards.
                uint32_t medium = info.medium, flags = info.flags;
                info = source.info();
                info.medium = medium;
                info.flags = flags;
            }
            // An ISO image can hold just one data track from block 0. Other discs are refused
            // before WriteImageFile runs, so a file already at the path is left alone.
            if (format == discfs::ImageFormat::Iso &&
                (info.tracks.size() != 1 || info.tracks[0].kind != discfs::kTrackData || info.tracks[0].start != 0))
                return ENGINE_E_NOT_AN_IMAGE;
            std::vector<discfs::TrackWriter> writers;
            for (size_t i = 0; i < info.tracks.size(); ++i) {
                // The track and its index are copied into the writer because they change with each
                // pass; what is captured by reference lives until WriteImageFile has returned.
                const discfs::ImageTrack t = info.tracks[i];
                writers.push_back([&, i, t](discfs::BlockSink& sink) -> HRESULT {
                    const uint32_t size = t.sectorSize();
                    // Whole sectors per buffer. A sector must fit in ENGINE_BUFFER_BYTES, or the
                    // step would be 0 and the loop would not advance.
                    const uint32_t step = ENGINE_BUFFER_BYTES / size;
                    std::vector<BYTE> buffer((size_t)step * size);
                    for (uint32_t first = 0; first < t.sectors;) {
                        uint32_t count = std::min(step, t.sectors - first);
                        // The content file is addressed from the start of the disc, the kept image
                        // from the start of track i.
                        HRESULT read = kept.empty() ? blocks.read(t.start + first, count, buffer.data())
                                                    : source.readSectors(i, first, count, buffer.data());
                        if (FAILED(read)) return read;
                        HRESULT put = sink.write(buffer.data(), (size_t)count * size);
                        if (FAILED(put)) return put;
                        first += count;
                    }
                    return S_OK;
                });
            }
            HRESULT written = discfs::WriteImageFile(
                path, format, info, writers, [&](uint64_t done, uint64_t total) { return task.reportBytes(done, total); });
            // Brings the progress to 100 percent, so a fault set for the last percent or a late
            // cancel still fails the read.
            if (SUCCEEDED(written) && !task.reportBytes(1, 1)) written = E_ABORT;
            // Applies to a cancel as well, so a partly written image does not stay at the path.
            if (FAILED(written)) DeleteFileW(path.c_str());
            return task.result(engineResult(written));
        },
        [](RecorderState&) {});
    drive->log("ReadDisc", imagePath, hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DiscReader::GetReadSpeeds(IUnknown* device, DWORD* speeds, int capacity, int* count,
                                                    DWORD* perX) {
    if (!count) return E_POINTER;
    *count = 0;
    if (perX) *perX = 0;
    Drive* drive = driveOf(device);
    if (!drive) return E_INVALIDARG;
    RecorderState r;
    HRESULT hr = drive->readDisc(&r);
    if (SUCCEEDED(hr)) {
        std::vector<DWORD> list = Drive::readSpeeds(r);
        // The list runs from the fastest down, so a short array gets the top speeds. Of five
        // speeds, capacity 3 copies and counts three; a null array copies none and returns the
        // count 5, the room to bring. A negative capacity counts as 0.
        int n = std::min((int)list.size(), std::max(capacity, 0));
        for (int i = 0; i < n && speeds; ++i) speeds[i] = list[(size_t)i];
        *count = speeds ? n : (int)list.size();
        if (perX) *perX = Drive::perX(r);
    }
    drive->log("GetReadSpeeds", std::to_string(*count), hr);
    return hr;
}

}  // namespace txengine
