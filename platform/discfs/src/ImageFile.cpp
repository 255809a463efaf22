// Image files: ".iso", ".ixb" (binary header) and ".ixa" (text header).
#include <discfs/ImageFile.h>

#include "FileSink.h"
#include "IsoStructures.h"
#include "SessionPlan.h"
#include <discfs/CdSectors.h>
#include <discfs/Errors.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>

namespace discfs {

namespace {

// Binary header of ".ixb" (little-endian), followed by the track table and
// the string table; all of it padded to whole 2048-byte blocks.
struct IxbHeader {
    char magic[4];          // "IXB1"
    uint32_t version;       // 1
    uint32_t headerSize;    // bytes before the first payload
    uint32_t medium;
    uint32_t flags;
    uint32_t trackCount;
    uint32_t stringBytes;   // size of the string table
    // Offset 0 means an empty string, as BinaryHeader() starts the table with a zero byte.
    uint32_t catalog, title, performer;  // string table offsets
    uint32_t reserved[6];
};
struct IxbTrack {
    uint32_t session, number, kind, start, sectors, pregap;
    // The six 32-bit fields before it take 24 bytes, so this 64-bit field is aligned without
    // padding.
    uint64_t offset;
    uint32_t isrc, title, performer;
    uint32_t reserved;
};
// Both structs are copied to and from the file as raw memory, so their layout is the file format;
// a changed field would make existing files unreadable.
static_assert(sizeof(IxbHeader) == 64, "ixb header is 64 bytes");
static_assert(sizeof(IxbTrack) == 48, "ixb track entry is 48 bytes");
static_assert(offsetof(IxbTrack, offset) == 24, "ixb track offset field");

// WriteImageFile() and both parsers keep to this limit, so an image with more tracks can be
// neither written nor opened.
const uint32_t kMaxTracks = 1000;
const uint32_t kMaxHeader = 16u << 20;

// Rounds up to whole blocks: 7056 becomes 8192, while 0 and 8192 stay as they are.
uint64_t Align(uint64_t v) { return (v + kBlock - 1) / kBlock * kBlock; }

// Counts what a track writes and reports progress over all tracks.
class TrackSink : public BlockSink {
public:
    // The progress function is kept by reference and must outlive the sink. The base is the byte
    // count of the tracks before this one, so the reported position runs on across tracks.
    TrackSink(BlockSink& out, const ProgressFn& progress, uint64_t total, uint64_t base)
        : m_out(out), m_progress(progress), m_total(total), m_base(base) {}
    HRESULT write(const void* data, size_t len) override { return counted(m_out.write(data, len), len); }
    // The file sink's own buffer is lent through, so large files stay copy-free.
    HRESULT reserve(size_t want, uint8_t** room, size_t* got) override { return m_out.reserve(want, room, got); }
    // Bytes filled in place are counted here and not in reserve(), since a caller may commit fewer
    // than it was granted.
    HRESULT commit(size_t len) override { return counted(m_out.commit(len), len); }
    HRESULT lend(const std::shared_ptr<const void>& owner, const uint8_t* data, size_t len) override
    {
        return counted(m_out.lend(owner, data, len), len);
    }
    uint64_t count() const { return m_count; }

private:
    // Bytes count only once the sink below has accepted them. Progress is reported after at least
    // 1 MiB more, and a false answer from the callback turns into E_ABORT, which ends the track's
    // writer.
    HRESULT counted(HRESULT hr, size_t len)
    {
        if (FAILED(hr)) return hr;
        m_count += len;
        if (m_progress && m_count - m_reported >= (1u << 20)) {
            m_reported = m_count;
            if (!m_progress(m_base + m_count, m_total)) return E_ABORT;
        }
        return S_OK;
    }

    BlockSink& m_out;
    const ProgressFn& m_progress;
    uint64_t m_total, m_base, m_count = 0, m_reported = 0;
};

// Gives the words of the text header; parseText() compares against the same function, so writing
// and reading cannot drift apart. A kind it does not know comes out as "data".
const char* KindName(uint32_t kind)
{
    return kind == kTrackAudio ? "audio" : kind == kTrackMode2 ? "mode2" : "data";
}

// Keeps a value on one line of the text header. With line breaks escaped, a title cannot start a
// new key or imitate the closing "end" line.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// Undoes Escape(). A backslash before any other character yields that character, and a lone
// backslash at the end is kept.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Lays out header, track table and string table back to back. The strings are gathered while the
// track entries are filled, so the table's size, and with it the header's, is known only after the
// last track.
std::vector<uint8_t> BinaryHeader(const ImageInfo& info)
{
    std::string strings(1, '\0');
    // Appends a zero-terminated string and returns its offset. Empty strings share offset 0; the
    // first real one lands at offset 1.
    auto ref = [&](const std::string& s) -> uint32_t {
        if (s.empty()) return 0;
        uint32_t at = uint32_t(strings.size());
        strings += s;
        strings += '\0';
        return at;
    };
    IxbHeader h = {};
    memcpy(h.magic, "IXB1", 4);
    h.version = 1;
    h.medium = info.medium;
    h.flags = info.flags;
    h.trackCount = uint32_t(info.tracks.size());
    h.catalog = ref(info.catalog);
    h.title = ref(info.title);
    h.performer = ref(info.performer);
    std::vector<IxbTrack> tracks;
    for (const ImageTrack& t : info.tracks) {
        IxbTrack e = {};
        e.session = t.session; e.number = t.number; e.kind = t.kind; e.start = t.start;
        e.sectors = t.sectors; e.pregap = t.pregap; e.offset = t.offset;
        e.isrc = ref(t.isrc); e.title = ref(t.title); e.performer = ref(t.performer);
        tracks.push_back(e);
    }
    h.stringBytes = uint32_t(strings.size());
    size_t raw = sizeof h + tracks.size() * sizeof(IxbTrack) + strings.size();
    h.headerSize = uint32_t(Align(raw));
    // The zero fill also supplies the padding after the string table.
    std::vector<uint8_t> out(h.headerSize, 0);
    memcpy(out.data(), &h, sizeof h);
    if (!tracks.empty()) memcpy(out.data() + sizeof h, tracks.data(), tracks.size() * sizeof(IxbTrack));
    memcpy(out.data() + sizeof h + tracks.size() * sizeof(IxbTrack), strings.data(), strings.size());
    return out;
}

// Writes one key=value line per field, tracks numbered from 1 as "track1.", "track2." and so on.
// The result changes length with the digits of the offsets, which is why PlaceTracks() may call it
// several times.
std::vector<uint8_t> TextHeader(const ImageInfo& info)
{
    std::string text = "IXA1\n";
    auto line = [&](const std::string& key, const std::string& value) { text += key + "=" + Escape(value) + "\n"; };
    line("medium", std::to_string(info.medium));
    line("flags", std::to_string(info.flags));
    line("catalog", info.catalog);
    line("title", info.title);
    line("performer", info.performer);
    line("tracks", std::to_string(info.tracks.size()));
    for (size_t i = 0; i < info.tracks.size(); ++i) {
        const ImageTrack& t = info.tracks[i];
        std::string k = "track" + std::to_string(i + 1) + ".";
        line(k + "session", std::to_string(t.session));
        line(k + "number", std::to_string(t.number));
        line(k + "kind", KindName(t.kind));
        line(k + "start", std::to_string(t.start));
        line(k + "sectors", std::to_string(t.sectors));
        line(k + "pregap", std::to_string(t.pregap));
        line(k + "offset", std::to_string(t.offset));
        line(k + "isrc", t.isrc);
        line(k + "title", t.title);
        line(k + "performer", t.performer);
    }
    text += "end\n";
    std::vector<uint8_t> out(text.begin(), text.end());
    // Padding with line breaks keeps the header readable as text; the parser stops at "end" and
    // does not look at them.
    out.resize(Align(out.size()), '\n');
    return out;
}

// Places the payloads after a header of the format's size; the size of a
// text header depends on the offsets it names, so it is settled by trying.
std::vector<uint8_t> PlaceTracks(ImageFormat format, ImageInfo& info)
{
    // Starting from size 0, a plain image returns at once with its track at offset 0. A header of
    // one block comes out at 2048 bytes in the first round, the track moves to 2048, and the
    // second round builds a header of the same size that names the right offset. Sizes and offsets
    // only grow from round to round, so the loop settles.
    uint64_t headerSize = 0;
    for (;;) {
        uint64_t at = headerSize;
        for (ImageTrack& t : info.tracks) {
            t.offset = at;
            at = Align(at + uint64_t(t.sectors) * t.sectorSize());
        }
        std::vector<uint8_t> header = format == ImageFormat::Iso ? std::vector<uint8_t>()
                                      : format == ImageFormat::Ixb ? BinaryHeader(info) : TextHeader(info);
        // Returning just on equal size ensures that the offsets in the header, and those left in
        // info, were computed for this very header.
        if (header.size() == headerSize) return header;
        headerSize = header.size();
    }
}

}  // namespace

bool ImageFormatFromPath(const std::wstring& path, ImageFormat* format)
{
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    std::wstring ext = path.substr(dot + 1);
    // Lower case makes the match independent of case, so "DISC.ISO" counts as a plain image too.
    for (auto& c : ext) c = wchar_t(towlower(c));
    ImageFormat f;
    if (ext == L"iso") f = ImageFormat::Iso;
    else if (ext == L"ixb") f = ImageFormat::Ixb;
    else if (ext == L"ixa") f = ImageFormat::Ixa;
    else return false;
    if (format) *format = f;
    return true;
}

HRESULT MakeDataTrack(const Layout& layout, const WriteOptions& options, ImageTrack* track, TrackWriter* writer)
{
    if (!track || !writer) return E_POINTER;
    uint64_t blocks = 0;
    // The block count is fixed now, before anything is written; WriteImageFile() later compares it
    // with what the writer delivers.
    HRESULT hr = ComputeSessionBlocks(layout, options, &blocks);
    if (FAILED(hr)) return hr;
    track->kind = kTrackData;
    track->start = options.startLba;
    track->sectors = uint32_t(blocks);
    // The writer keeps a pointer to the layout but a copy of the options, so the layout must
    // outlive the writer. It passes an empty progress function because TrackSink does the
    // reporting.
    const Layout* l = &layout;
    *writer = [l, options](BlockSink& sink) { return WriteSession(*l, options, sink, ProgressFn()); };
    return S_OK;
}

// Rounds the sound up to whole sectors of 2352 bytes and fills the rest with silence: 5000 bytes
// make 3 sectors, 7056 bytes, of which the last 2056 are zero. The start address is left to the
// caller.
void MakeAudioTrack(uint64_t bytes, const ContentReader& pcm, ImageTrack* track, TrackWriter* writer)
{
    track->kind = kTrackAudio;
    track->sectors = uint32_t((bytes + 2351) / 2352);
    *writer = [bytes, pcm](BlockSink& sink) -> HRESULT {
        // Holds 256 whole sectors, so chunks end on sector boundaries.
        std::vector<uint8_t> buffer(2352 * 256);
        uint64_t done = 0, total = (bytes + 2351) / 2352 * 2352;
        while (done < total) {
            uint32_t chunk = uint32_t(total - done < buffer.size() ? total - done : buffer.size());
            // The part of the chunk that the source can supply; the remainder is cleared below, as
            // the buffer may still hold sound from the previous chunk.
            uint32_t real = uint32_t(done >= bytes ? 0 : (bytes - done < chunk ? bytes - done : chunk));
            if (real && !pcm(done, buffer.data(), real)) return kErrSourceChanged;
            memset(buffer.data() + real, 0, chunk - real);
            HRESULT hr = sink.write(buffer.data(), chunk);
            if (FAILED(hr)) return hr;
            done += chunk;
        }
        return S_OK;
    };
}

HRESULT WriteImageFile(const std::wstring& path, ImageFormat format, const ImageInfo& given,
                       const std::vector<TrackWriter>& writers, const ProgressFn& progress)
{
    // Writers and tracks are matched by index, so their counts must agree.
    if (path.empty() || writers.size() != given.tracks.size() || given.tracks.size() > kMaxTracks) return E_INVALIDARG;
    // A plain image has no header to record kinds or addresses, so it can hold just one data track
    // that starts at block 0.
    if (format == ImageFormat::Iso &&
        (given.tracks.size() != 1 || given.tracks[0].kind != kTrackData || given.tracks[0].start != 0))
        return E_INVALIDARG;
    // PlaceTracks() fills in the offsets, so it works on a copy and the caller's description stays
    // unchanged.
    ImageInfo info = given;
    std::vector<uint8_t> header = PlaceTracks(format, info);
    // Counts payload only; the header and the padding between tracks are left out, just as
    // TrackSink does not see them.
    uint64_t total = 0;
    for (const ImageTrack& t : info.tracks) total += uint64_t(t.sectors) * t.sectorSize();

    return WriteFileAtomically(path, [&](FileSink& out) {
        HRESULT hr = header.empty() ? S_OK : out.write(header.data(), header.size());
        uint64_t done = 0;
        std::vector<uint8_t> zeros(kBlock, 0);
        for (size_t i = 0; i < info.tracks.size() && SUCCEEDED(hr); ++i) {
            const ImageTrack& t = info.tracks[i];
            uint64_t bytes = uint64_t(t.sectors) * t.sectorSize();
            TrackSink sink(out, progress, total, done);
            hr = writers[i] ? writers[i](sink) : E_INVALIDARG;
            // A track of the wrong length would shift the following ones away from the offsets
            // already written in the header, so it fails the whole file.
            if (SUCCEEDED(hr) && sink.count() != bytes) hr = kErrSourceChanged;
            // Goes to the file sink directly, so the padding is not counted as payload. A track of
            // 7056 bytes gets 1136 zeros to reach 8192, where the next one starts.
            if (SUCCEEDED(hr) && Align(bytes) != bytes) hr = out.write(zeros.data(), size_t(Align(bytes) - bytes));
            done += bytes;
        }
        // The steps of 1 MiB seldom end exactly at the total, so completion is reported once more.
        // Refusing here still cancels, as the temporary file has not been renamed yet.
        if (SUCCEEDED(hr) && progress && !progress(total, total)) hr = E_ABORT;
        return hr;
    });
}

// Builds the real header to learn its size, since that of a text header cannot be told without its
// offsets, then adds the padded tracks as WriteImageFile() lays them out.
uint64_t ImageFileBytes(ImageFormat format, const ImageInfo& given)
{
    ImageInfo info = given;
    uint64_t bytes = PlaceTracks(format, info).size();
    for (const ImageTrack& t : info.tracks) bytes += Align(uint64_t(t.sectors) * t.sectorSize());
    return bytes;
}

HRESULT ImageFileReader::open(const std::wstring& path)
{
    // Cleared first so that tracks of a previously opened image do not mix with the new ones.
    m_info = ImageInfo();
    HRESULT hr = m_file.open(path);
    if (FAILED(hr)) return hr;
    // Stays zero for a file under four bytes, which then matches neither format and is refused by
    // the size check for plain images.
    uint8_t magic[4] = {};
    if (m_file.size() >= 4) m_file.readAt(0, 4, magic);
    if (memcmp(magic, "IXB1", 4) == 0 || memcmp(magic, "IXA1", 4) == 0) {
        std::vector<uint8_t> first(kBlock);
        // Both formats pad their header to whole blocks, so a smaller file cannot be complete.
        if (m_file.size() < kBlock) return kErrCorruptImage;
        hr = m_file.readAt(0, kBlock, first.data());
        if (FAILED(hr)) return hr;
        // The third character is what tells "IXB1" from "IXA1".
        hr = magic[2] == 'B' ? parseBinary(first) : parseText(first);
        if (FAILED(hr)) return hr;
        return validate();
    }
    // A plain image: one data track over the whole file.
    if (m_file.size() < 17 * kBlock || m_file.size() / kBlock > 0xFFFFFFF0ull) return kErrNotAnImage;
    ImageTrack t;
    // The division drops an incomplete block at the end; the check above keeps the result within
    // 32 bits.
    t.sectors = uint32_t(m_file.size() / kBlock);
    m_info.medium = 0;
    m_info.tracks.push_back(t);
    return S_OK;
}

HRESULT ImageFileReader::parseBinary(const std::vector<uint8_t>& first)
{
    IxbHeader h;
    memcpy(&h, first.data(), sizeof h);
    // The sizes come from the file, so they are bounded before they decide how much memory is
    // allocated.
    if (h.version != 1 || h.headerSize < kBlock || h.headerSize > kMaxHeader || h.trackCount > kMaxTracks ||
        h.stringBytes > kMaxHeader)
        return kErrCorruptImage;
    // Computed in 64 bits, so adding the string size below cannot wrap. With 1000 tracks the table
    // ends at 64 + 48000 = 48064.
    uint64_t tableEnd = sizeof h + uint64_t(h.trackCount) * sizeof(IxbTrack);
    if (tableEnd + h.stringBytes > h.headerSize || h.stringBytes == 0) return kErrCorruptImage;
    std::vector<uint8_t> head(h.headerSize);
    HRESULT hr = m_file.readAt(0, head.size(), head.data());
    if (FAILED(hr)) return hr;
    const char* strings = reinterpret_cast<const char*>(head.data() + tableEnd);
    // With a zero as the last byte of the table, a string that starts inside it also ends inside
    // it, so str() needs to check only the start.
    if (strings[h.stringBytes - 1] != '\0') return kErrCorruptImage;
    auto str = [&](uint32_t at, std::string* out) {
        if (at >= h.stringBytes) return false;
        *out = strings + at;
        return true;
    };
    m_info.medium = h.medium;
    m_info.flags = h.flags;
    if (!str(h.catalog, &m_info.catalog) || !str(h.title, &m_info.title) || !str(h.performer, &m_info.performer))
        return kErrCorruptImage;
    for (uint32_t i = 0; i < h.trackCount; ++i) {
        IxbTrack e;
        // Copied out rather than accessed through a cast pointer, as the byte buffer holds no
        // IxbTrack objects.
        memcpy(&e, head.data() + sizeof h + i * sizeof e, sizeof e);
        ImageTrack t;
        t.session = e.session; t.number = e.number; t.kind = e.kind; t.start = e.start;
        t.sectors = e.sectors; t.pregap = e.pregap; t.offset = e.offset;
        if (!str(e.isrc, &t.isrc) || !str(e.title, &t.title) || !str(e.performer, &t.performer))
            return kErrCorruptImage;
        m_info.tracks.push_back(t);
    }
    return S_OK;
}

HRESULT ImageFileReader::parseText(const std::vector<uint8_t>& first)
{
    // The header ends with the line "end": the file is read on in growing
    // steps up to the largest header, each byte once, and only what came
    // in since the last step is searched.
    std::string text(first.begin(), first.end());
    size_t endAt = text.find("\nend\n");
    while (endAt == std::string::npos) {
        size_t at = text.size();
        if (at >= kMaxHeader || at >= m_file.size()) return kErrCorruptImage;
        // Doubles the text read so far, from one block to two, four and so on, but stops at the
        // header limit and at the end of the file.
        size_t step = std::min<uint64_t>({uint64_t(at), uint64_t(kMaxHeader - at), m_file.size() - at});
        text.resize(at + step);
        HRESULT hr = m_file.readAt(at, step, &text[at]);
        if (FAILED(hr)) return hr;
        // The marker has five characters, so up to four of them may lie in the part already
        // searched; going back by four finds one that straddles the seam.
        endAt = text.find("\nend\n", at - 4);
    }
    // Keeps the line break before "end", so the last line is terminated and the search for its end
    // below succeeds.
    text.resize(endAt + 1);
    std::map<std::string, std::string> values;
    size_t pos = text.find('\n') + 1;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // The first equals sign separates key and value, so a value may contain more of them. If a
        // key occurs twice, the later line wins.
        size_t eq = line.find('=');
        if (eq == std::string::npos) return kErrCorruptImage;
        values[line.substr(0, eq)] = Unescape(line.substr(eq + 1));
    }
    // Reads an unsigned decimal field. A missing or empty value, a sign, a space or any other
    // character that is no digit makes it fail, and the callers then report a corrupt image.
    auto number = [&](const std::string& key, uint64_t max, uint64_t* out) {
        auto it = values.find(key);
        if (it == values.end() || it->second.empty() || it->second.size() > 20) return false;
        uint64_t v = 0;
        for (char c : it->second) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + uint64_t(c - '0');
        }
        if (v > max) return false;
        *out = v;
        return true;
    };
    uint64_t medium, flags, count;
    if (!number("medium", 0xFFFFFFFF, &medium) || !number("flags", 0xFFFFFFFF, &flags) ||
        !number("tracks", kMaxTracks, &count))
        return kErrCorruptImage;
    m_info.medium = uint32_t(medium);
    m_info.flags = uint32_t(flags);
    // A missing text field reads as empty, unlike the numbers, which must be present.
    m_info.catalog = values["catalog"];
    m_info.title = values["title"];
    m_info.performer = values["performer"];
    for (uint64_t i = 0; i < count; ++i) {
        std::string k = "track" + std::to_string(i + 1) + ".";
        uint64_t session, num, start, sectors, pregap, offset;
        if (!number(k + "session", 0xFFFFFFFF, &session) || !number(k + "number", 0xFFFFFFFF, &num) ||
            !number(k + "start", 0xFFFFFFFF, &start) || !number(k + "sectors", 0xFFFFFFFF, &sectors) ||
            !number(k + "pregap", 0xFFFFFFFF, &pregap) || !number(k + "offset", ~0ull >> 1, &offset))
            return kErrCorruptImage;
        ImageTrack t;
        std::string kind = values[k + "kind"];
        // Zero marks a kind not recognised yet; if no name matches, the image is refused.
        t.kind = 0;
        // Inside this loop k is the kind and hides the key prefix of the same name, which the
        // lines after the loop use again.
        for (uint32_t k : {kTrackData, kTrackAudio, kTrackMode2})
            if (kind == KindName(k)) t.kind = k;
        if (!t.kind) return kErrCorruptImage;
        t.session = uint32_t(session); t.number = uint32_t(num); t.start = uint32_t(start);
        t.sectors = uint32_t(sectors); t.pregap = uint32_t(pregap); t.offset = offset;
        t.isrc = values[k + "isrc"]; t.title = values[k + "title"]; t.performer = values[k + "performer"];
        m_info.tracks.push_back(t);
    }
    return S_OK;
}

// Runs after either parser, so the reading methods can rely on the ranges checked here and need to
// test only their own arguments.
HRESULT ImageFileReader::validate()
{
    for (const ImageTrack& t : m_info.tracks) {
        if (t.kind != kTrackData && t.kind != kTrackAudio && t.kind != kTrackMode2) return kErrCorruptImage;
        // Every sector inside the file, and at a disc address of 32 bits.
        uint64_t bytes = uint64_t(t.sectors) * t.sectorSize();
        // The offset is tested first, so the subtraction cannot go below zero, and no sum is
        // formed that a huge offset could overflow.
        if (t.offset > m_file.size() || bytes > m_file.size() - t.offset) return kErrCorruptImage;
        if (uint64_t(t.start) + t.sectors > 0xFFFFFFFFull) return kErrCorruptImage;
        // A Mode 2 track's pregap lies on the disc, from block 0 on.
        if (t.kind == kTrackMode2 && t.pregap > t.start) return kErrCorruptImage;
    }
    return S_OK;
}

// Gives the end of the highest non-audio track as a byte address counted from disc block 0, not
// the size of the file. A track at block 1000 with 500 sectors gives 1500 blocks, and an image of
// audio tracks alone gives 0.
uint64_t ImageFileReader::size() const
{
    uint64_t end = 0;
    for (const ImageTrack& t : m_info.tracks)
        if (t.kind != kTrackAudio) end = std::max(end, (uint64_t(t.start) + t.sectors) * kBlock);
    return end;
}

// Reads sectors as they are stored, in the track's own sector size, with first counted from the
// start of the track.
HRESULT ImageFileReader::readSectors(size_t track, uint32_t first, uint32_t count, void* buffer)
{
    if (track >= m_info.tracks.size()) return E_INVALIDARG;
    const ImageTrack& t = m_info.tracks[track];
    // Testing first before subtracting avoids a wrap, and first + count is never formed. Zero
    // sectors at the very end are accepted.
    if (first > t.sectors || count > t.sectors - first) return E_INVALIDARG;
    uint64_t len = uint64_t(count) * t.sectorSize();
    if (len > 0x7FFFFFFF) return E_INVALIDARG;
    return m_file.readAt(t.offset + uint64_t(first) * t.sectorSize(), size_t(len), buffer);
}

// Takes a disc address and returns blocks of user data. The track holding the first block must
// hold them all: a request that runs past its end fails rather than going on in the next track.
// Addresses in audio tracks or in gaps are not found.
HRESULT ImageFileReader::read(uint32_t lba, uint32_t count, void* buffer)
{
    for (size_t i = 0; i < m_info.tracks.size(); ++i) {
        const ImageTrack& t = m_info.tracks[i];
        // The first comparison guards the subtraction in the second against wrapping.
        if (t.kind == kTrackAudio || lba < t.start || lba - t.start >= t.sectors) continue;
        if (t.kind == kTrackData) return readSectors(i, lba - t.start, count, buffer);
        return readUserData(i, lba - t.start, count, static_cast<uint8_t*>(buffer));
    }
    return kErrCorruptImage;
}

// Turns raw sectors into blocks of user data by way of a buffer of at most 64 sectors, so memory
// use does not grow with the request; 150 sectors are read as 64, 64 and 22.
HRESULT ImageFileReader::readUserData(size_t track, uint32_t first, uint32_t count, uint8_t* out)
{
    const ImageTrack& t = m_info.tracks[track];
    if (first > t.sectors || count > t.sectors - first) return E_INVALIDARG;
    std::vector<uint8_t> raw(size_t(std::min<uint32_t>(count, 64)) * kRawSectorBytes);
    while (count) {
        const uint32_t n = std::min<uint32_t>(count, 64);
        HRESULT hr = readSectors(track, first, n, raw.data());
        if (FAILED(hr)) return hr;
        // The output moves on by one block per sector whatever its form. A Form 2 sector yields a
        // block of zeros, which keeps the blocks after it at their places.
        for (uint32_t k = 0; k < n; ++k, out += kBlock) {
            const uint8_t* sector = &raw[size_t(k) * kRawSectorBytes];
            if (IsForm2(sector)) memset(out, 0, kBlock);
            else memcpy(out, UserData(sector), kBlock);
        }
        first += n;
        count -= n;
    }
    return S_OK;
}

}  // namespace discfs
