// The disc as a whole: the streams are coded into scratch files, then laid
// out (the file system of track 1 with the information area at sector 150,
// the segment play items from 00:05:00 in units of 150 sectors, the
// extended files and the extra files; each MPEG track behind a pregap of
// 150 sectors, a Video CD's in margins of 30 and 45 empty sectors; 150
// sectors after the last), and written sector by sector into the image.
#include <vcdvideo/VcdProject.h>

#include <discfs/CdSectors.h>
#include <discfs/Errors.h>
#include <discfs/ImageFile.h>
#include <discfs/Layout.h>
#include <discfs/NameMapper.h>

#include <algorithm>
#include <memory>

#include "InfoFiles.h"
#include "Playback.h"
#include "TitleCoding.h"
#include "XaFileSystem.h"

namespace vcdvideo {

namespace {

const uint32_t kBlock = 2048;
// The segment limit matches the play item numbers 1000-2979, which are 1980 values.
const uint32_t kInfoSector = 150, kSegmentAreaFirst = 225, kSegmentUnit = 150, kMaxSegments = 1980;
const uint32_t kPregap = 150, kPostgap = 150, kMinFirstTrack = 300;
// Tracks 2-99 make 98, and entry items 100-599 make 500.
const size_t kMaxTracks = 98, kMaxEntries = 500;

using discfs::XaSubheader;
using discfs::kSubAudio;
using discfs::kSubData;
using discfs::kSubEndOfFile;
using discfs::kSubEndOfRecord;
using discfs::kSubForm2;
using discfs::kSubRealTime;
using discfs::kSubVideo;

// Rounds up: 0 bytes take no sector, 2048 take one and 2049 take two.
uint32_t Sectors(uint64_t bytes) { return uint32_t((bytes + kBlock - 1) / kBlock); }

// A text as ISO 9660 d-characters (upper-case letters, digits and '_').
std::string DCharacters(std::string text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
    for (char& c : text) {
        // toupper is defined for unsigned char values, so a negative char has to be cast first.
        c = (char)toupper((unsigned char)c);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) c = '_';
    }
    return text;
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    // Characters outside ASCII become '_', one for each wchar_t.
    for (wchar_t c : w) s += c < 128 ? (char)c : '_';
    return s;
}

// A run of sectors of the first track.
struct Region {
    // The kind decides which fields count: Bytes uses `bytes`, File uses `node`, Segment uses
    // `segment`. The pointers own nothing; nodes belong to the project's tree and segments to
    // m_segments, so both must outlive the regions.
    enum class Kind { Bytes, File, Segment, Gap };
    Kind kind = Kind::Gap;
    uint32_t lba = 0, sectors = 0;
    uint8_t fileNumber = 0;
    uint8_t lastSubmode = kSubEndOfFile | kSubData;  // of its last sector
    std::vector<uint8_t> bytes;
    const discfs::Node* node = nullptr;
    const TrackStream* segment = nullptr;
};

// Sub-headers of the Form 2 sectors of MPEG files: a Video CD's tell
// video, still, sound and empty packs apart in their channels and coding;
// a Super Video CD's carry file 1 and MPEG-2 coding throughout, and its
// segments mark every pack as video.  A pack's bytes go as they are.
struct SectorRules {
    DiscKind kind;
    bool svcd() const { return kind == DiscKind::Svcd; }

    // On a Video CD the last pack gets the end of record alone, because margin sectors of the same
    // file follow and writeTrack marks the last of those as end of file. A Super Video CD has no
    // margin, so its last pack carries both marks.
    XaSubheader trackPack(const PackInfo& info, uint8_t fileNumber, bool last) const {
        XaSubheader sub;
        switch (info.kind) {
        case PackKind::Video:
            sub = {fileNumber, 1, kSubRealTime | kSubForm2 | kSubVideo, 0x0F};
            break;
        case PackKind::Audio:
            sub = {fileNumber, 1, kSubRealTime | kSubForm2 | kSubAudio, 0x7F};
            break;
        default:
            sub = {fileNumber, 0, kSubRealTime | kSubForm2, 0};
            break;
        }
        // File and coding are replaced after the switch, whatever the pack holds; channel and
        // submode still follow its kind.
        if (svcd()) sub.file = 1, sub.coding = 0x80;
        // The last pack ends the record, and the file where no margin follows.
        if (last) sub.submode |= kSubEndOfRecord | (svcd() ? kSubEndOfFile : 0);
        return sub;
    }
    XaSubheader segmentPack(const PackInfo& info, const TrackStream& s, bool last) const {
        XaSubheader sub;
        if (svcd()) {
            sub = {1, 1, kSubRealTime | kSubForm2 | kSubVideo, 0x80};
        } else if (info.kind == PackKind::Video) {
            // On a Video CD a normal still goes on channel 2 with coding 0x1F, a high resolution
            // one on channel 3 with 0x3F, and moving video on channel 1 with 0x0F.
            sub = s.still ? XaSubheader{1, uint8_t(s.highResolution ? 3 : 2), kSubRealTime | kSubForm2 | kSubVideo,
                                        uint8_t(s.highResolution ? 0x3F : 0x1F)}
                          : XaSubheader{1, 1, kSubRealTime | kSubForm2 | kSubVideo, 0x0F};
        } else if (info.kind == PackKind::Audio) {
            sub = {1, 1, kSubRealTime | kSubForm2 | kSubAudio, 0x7F};
        } else {
            sub = {1, 0, kSubRealTime | kSubForm2, 0};
        }
        // A still's sequence end closes a record.
        if (s.still && info.sequenceEnd && (svcd() || info.kind == PackKind::Video)) sub.submode |= kSubEndOfRecord;
        // `last` is the item's last pack, not the last sector of its 150-sector units; the empty
        // sectors that fill up the unit come after the end-of-file mark.
        if (last) sub.submode |= kSubEndOfFile;
        return sub;
    }
    // Margins of a Video CD's MPEG file (and the rest of a segment) belong to
    // their file; a Super Video CD's empty sectors to none.
    XaSubheader empty(uint8_t fileNumber) const {
        if (svcd()) return {0, 0, kSubForm2, 0};
        return {fileNumber, 0, kSubRealTime | kSubForm2, 0};
    }
};

// Makes one image in three dependent steps: prepare() codes the streams, plan() gives every file
// and track its sectors, and write() sends them out in ascending order. plan() needs the pack
// counts and access points from prepare(), and write() relies on the positions plan() chose. An
// object serves a single run(), since its file tree, regions and placements only grow.
class Builder {
public:
    Builder(const VcdProject& p, const BuildProgress& progress, std::string* problem)
        : m_p(p), m_progress(progress), m_problem(problem), m_rules{p.kind}, m_fs(p.jolietNames) {}

    HRESULT run(const std::wstring& path) {
        discfs::ImageFormat format;
        // An ISO image holds plain 2048-byte sectors and has no room for the sub-headers and the
        // 2324-byte packs.
        if (!discfs::ImageFormatFromPath(path, &format) || format == discfs::ImageFormat::Iso)
            return fail(E_INVALIDARG, "a Video CD is written as an \".ixa\" or \".ixb\" image");
        m_scratch = path + L".parts";
        // The result is not looked at: a folder that exists already will do, and if there is none,
        // creating the first scratch file fails.
        CreateDirectoryW(m_scratch.c_str(), nullptr);
        HRESULT hr = prepare();
        if (SUCCEEDED(hr)) hr = plan();
        if (SUCCEEDED(hr)) hr = write(path, format);
        // Each stream deletes its scratch file when destroyed, and RemoveDirectoryW removes only
        // an empty folder, so both lists go first, after success and failure alike.
        m_streams.clear();
        m_segments.clear();
        RemoveDirectoryW(m_scratch.c_str());
        return hr;
    }

private:
    HRESULT fail(HRESULT hr, const std::string& why) {
        if (m_problem && m_problem->empty()) *m_problem = why;
        return hr;
    }

    // Progress is passed on in thousandths, capped at 1000. Without a callback the answer is true,
    // which means go on.
    bool report(double fraction) {
        return !m_progress || m_progress((uint64_t)(std::min(1.0, fraction) * 1000), 1000);
    }

    // ---------------------------------------------------------- streams

    HRESULT prepare() {
        if (m_p.titles.empty()) return fail(VCD_E_BAD_PROJECT, "a disc needs a title");
        std::vector<const Title*> titles;
        // The first-play title takes index 0 and so track 2, which moves the titles up by one;
        // plan() undoes this shift when it looks up a title.
        if (m_p.firstPlay) titles.push_back(m_p.firstPlay);
        for (const Title& t : m_p.titles) titles.push_back(&t);
        if (titles.size() > kMaxTracks) return fail(VCD_E_TOO_MANY, "a disc holds at most 98 MPEG tracks");
        // Chapters known before coding (a carried stream's at least its
        // first) are counted before the long work.
        size_t entries = 0;
        for (const Title* t : titles) {
            uint64_t frames = 0;
            // A title always costs at least one entry, its track start. The chapters of a carried
            // stream depend on its access points, so plan() counts again once they are known.
            entries += t->kind == Title::Kind::Stream ? 1 : std::max<size_t>(1, ChapterStarts(*t, &frames).size());
        }
        if (entries > kMaxEntries) return fail(VCD_E_TOO_MANY, "a disc holds at most 500 entry points");
        m_format = FactsOf(m_p);
        // Coding takes the first 0.8 of the progress, with equal shares for titles and pages. With
        // 3 titles and 1 page, the second title half done reports 0.8 * 1.5 / 4 = 0.3.
        const double steps = double(titles.size() + m_p.pages.size());
        for (size_t i = 0; i < titles.size(); ++i) {
            std::unique_ptr<TrackStream> s(new TrackStream());
            HRESULT hr = s->create(m_scratch + L"\\track" + std::to_wstring(i + 2) + L".pak");
            if (SUCCEEDED(hr))
                hr = CodeTitle(m_format, m_p, *titles[i], s.get(),
                               [&](double f) { return report(0.8 * (i + f) / steps); }, m_problem);
            // A stream can be accepted and still yield no pack; a track of nothing is refused
            // here, before the layout.
            if (SUCCEEDED(hr) && !s->packs()) hr = fail(VCD_E_SOURCE_NOT_COMPLIANT, "a title without pictures");
            // The unfinished stream is still owned by `s`, so returning also removes its scratch
            // file.
            if (FAILED(hr)) return hr;
            m_streams.push_back(std::move(s));
        }
        for (size_t i = 0; i < m_p.pages.size(); ++i) {
            std::unique_ptr<TrackStream> s(new TrackStream());
            HRESULT hr = s->create(m_scratch + L"\\page" + std::to_wstring(i + 1) + L".pak");
            if (SUCCEEDED(hr)) hr = CodePage(m_format, m_p.pages[i], s.get(), m_problem);
            if (FAILED(hr)) return hr;
            if (!report(0.8 * (titles.size() + i + 1) / steps)) return E_ABORT;
            m_segments.push_back(std::move(s));
        }
        return S_OK;
    }

    // ---------------------------------------------------------- layout

    HRESULT plan() {
        const bool vcd = m_p.kind == DiscKind::Vcd;
        // These margins are counted into the tracks' sizes, positions and entries below; an SVCD
        // has none, and the same formulas work with 0.
        const uint32_t front = vcd ? 30 : 0, rear = vcd ? 45 : 0;
        // Entries: each track's chapters.
        PlaybackInput pb;
        pb.kind = m_p.kind;
        pb.firstPlay = m_p.firstPlay != nullptr;
        pb.pages = m_p.pages;
        pb.repeat = m_p.repeat;
        int entry = 0;
        for (size_t i = 0; i < m_streams.size(); ++i) {
            std::vector<int> chapters;
            for (size_t c = 0; c < m_streams[i]->chapterPacks.size(); ++c) chapters.push_back(entry++);
            // The first-play title uses up entry numbers but is not offered as a title. If it has
            // 1 chapter and title 1 has 3, title 1 gets entries 1, 2 and 3.
            if (m_p.firstPlay && i == 0) continue;
            pb.titles.push_back(m_p.titles[i - (m_p.firstPlay ? 1 : 0)].afterPlay);
            pb.chapterEntries.push_back(chapters);
        }
        if ((size_t)entry > kMaxEntries) return fail(VCD_E_TOO_MANY, "a disc holds at most 500 entry points");
        uint32_t unit = 0;
        for (const auto& s : m_segments) {
            pb.pageSegments.push_back((int)unit);
            // Even an item without packs would take one unit. 150 packs fill one unit and 151 need
            // two, so the next page's segment number goes up by 2.
            const uint32_t sectors = std::max<uint32_t>(1, s->packs());
            unit += (sectors + kSegmentUnit - 1) / kSegmentUnit;
        }
        if (unit > kMaxSegments) return fail(VCD_E_TOO_MANY, "the menu pages need more than 1980 segments");
        // The lists must be planned before the layout, as the sizes of PSD and LOT decide where
        // everything behind them goes.
        HRESULT hr = PlanPlayback(pb, &m_playback, m_problem);
        if (FAILED(hr)) return hr;

        // The file system's folders and files.
        const std::string ext = vcd ? ".DAT" : ".MPG";
        const int root = 0;
        if (vcd) m_fs.addFolder(root, "CDI");
        const int extFolder = m_fs.addFolder(root, "EXT");
        const int mpeg = m_fs.addFolder(root, vcd ? "MPEGAV" : "MPEG2");
        const int segmentFolder = m_segments.empty() ? -1 : m_fs.addFolder(root, "SEGMENT");
        const int info = m_fs.addFolder(root, vcd ? "VCD" : "SVCD");
        std::vector<std::pair<int, const discfs::Node*>> extraFiles;
        if (m_p.extras) {
            // The standard folders are in the tree by now, so addExtras can see their names and
            // give way to them.
            hr = addExtras(m_p.extras, root, &extraFiles);
            if (FAILED(hr)) return hr;
        }

        // Information area.
        m_info.kind = m_p.kind;
        m_info.albumId = DCharacters(m_p.albumId, 16);
        m_info.psdBytes = (uint32_t)m_playback.psd.size();
        m_info.lists = (uint32_t)m_playback.lists.size();
        m_info.extendedPlayback = vcd;
        uint32_t at = kInfoSector;
        const std::string suffix = vcd ? ".VCD" : ".SVD";
        // Files enter the tree at sector 0 first and get their place through setFile, once the
        // sizes of those before them are known.
        auto infoFile = [&](int folder, const std::string& name, uint32_t size, uint8_t fileNumber) {
            return m_fs.addFile(folder, name, 0, size, false, fileNumber);
        };
        m_infoFile = infoFile(info, "INFO" + suffix, kBlock, 0);
        m_entriesFile = infoFile(info, "ENTRIES" + suffix, kBlock, 0);
        m_lotFile = infoFile(info, "LOT" + suffix, (uint32_t)m_playback.lot.size(), 0);
        m_psdFile = infoFile(info, "PSD" + suffix, (uint32_t)m_playback.psd.size(), 0);
        if (!vcd) {
            m_tracksFile = infoFile(info, "TRACKS.SVD", kBlock, 0);
            m_searchFile = infoFile(info, "SEARCH.DAT", 0, 0);
            m_scanFile = infoFile(extFolder, "SCANDATA.DAT", 0, 0);
        } else {
            m_lotXFile = infoFile(extFolder, "LOT_X.VCD", (uint32_t)m_playback.lotX.size(), 1);
            m_psdXFile = infoFile(extFolder, "PSD_X.VCD", (uint32_t)m_playback.psdX.size(), 1);
        }
        // The sizes of SEARCH.DAT and SCANDATA.DAT depend only on the
        // number of scan points: they are made once with placeholder
        // sectors, and again when every sector is known.
        auto searchSectors = [&]() { return Sectors(SearchFile(facts(front)).size()); };
        auto scanSectors = [&]() { return Sectors(ScanDataFile(facts(front)).size()); };
        // INFO is at 150 and ENTRIES at 151, so LOT starts at 152 and, with its 32 sectors, PSD at
        // 184. write() works out these four positions again from the same sizes, so a change of
        // order has to be made in both places.
        at += 2;  // INFO, ENTRIES
        m_fs.setFile(m_lotFile, at, (uint32_t)m_playback.lot.size());
        at += Sectors(m_playback.lot.size());
        m_fs.setFile(m_psdFile, at, (uint32_t)m_playback.psd.size());
        at += Sectors(m_playback.psd.size());
        m_fs.setFile(m_infoFile, kInfoSector, kBlock);
        m_fs.setFile(m_entriesFile, kInfoSector + 1, kBlock);
        uint32_t searchAt = 0;
        if (!vcd) {
            m_fs.setFile(m_tracksFile, at++, kBlock);
            // The place is kept because SEARCH.DAT gets its final bytes only after the tracks are
            // placed.
            searchAt = at;
            at += searchSectors();
        }

        // Segment play items.
        uint32_t segmentAt = at;
        if (!m_segments.empty()) {
            // Rounds up to a multiple of 75 sectors but not below 225: a start of 190 gives 225,
            // and 226 gives 300.
            segmentAt = std::max(kSegmentAreaFirst, (at + 74) / 75 * 75);
            m_info.segmentStart = segmentAt;
            uint32_t u = 0;
            for (size_t i = 0; i < m_segments.size(); ++i) {
                const TrackStream& s = *m_segments[i];
                // Must round exactly as the count for pageSegments above does, or the selections
                // would lead to the wrong item.
                const uint32_t units = (std::max<uint32_t>(1, s.packs()) + kSegmentUnit - 1) / kSegmentUnit;
                // Items are named after their first segment.
                char name[16];
                // `u` counts units, not pages: when the first page takes two units, the second is
                // named ITEM0003.
                wsprintfA(name, "ITEM%04u", (unsigned)(u + 1));
                // The directory gives the size as 2048 bytes per sector although each sector holds
                // a 2324-byte pack, and it covers the packs without the filler of the last unit.
                m_fs.addFile(segmentFolder, name + ext, segmentAt + u * kSegmentUnit, s.packs() * kBlock, true,
                             vcd ? 1 : 0);
                // Each unit gets its own entry in the information file, those after an item's
                // first marked as continuations; 200 packs give two entries.
                for (uint32_t k = 0; k < units; ++k) {
                    SegmentFacts f;
                    f.pal = m_format.pal;
                    f.still = s.still;
                    f.highResolution = s.highResolution;
                    f.audio = s.audio;
                    f.continuation = k > 0;
                    m_info.segments.push_back(f);
                }
                Region r;
                r.kind = Region::Kind::Segment;
                r.lba = segmentAt + u * kSegmentUnit;
                // The region spans whole units, so writeFirstTrack fills the sectors behind the
                // last pack: 200 packs in 300 sectors leave 100 empty ones.
                r.sectors = units * kSegmentUnit;
                r.fileNumber = 1;
                r.segment = &s;
                m_regions.push_back(std::move(r));
                u += units;
            }
            at = segmentAt + u * kSegmentUnit;
        }
        // The extended files.
        if (vcd) {
            m_fs.setFile(m_lotXFile, at, (uint32_t)m_playback.lotX.size());
            at += Sectors(m_playback.lotX.size());
            m_fs.setFile(m_psdXFile, at, (uint32_t)m_playback.psdX.size());
            at += Sectors(m_playback.psdX.size());
        } else {
            m_scanAt = at;
            at += scanSectors();
        }
        // The extra files.
        for (auto& e : extraFiles) {
            const uint64_t size = e.second->size;
            // An ISO 9660 directory record holds the file size in 32 bits.
            if (size > 0xFFFFFFFFull) return fail(VCD_E_TOO_MANY, "an extra file is larger than a CD");
            m_fs.setFile(e.first, at, (uint32_t)size);
            Region r;
            r.kind = Region::Kind::File;
            r.lba = at;
            r.sectors = Sectors(size);
            r.fileNumber = 1;
            r.node = e.second;
            // An empty file takes no sectors, so it needs no region and its source is not opened.
            if (r.sectors) m_regions.push_back(std::move(r));
            at += Sectors(size);
        }
        // Short contents still give a track of 300 sectors; writeFirstTrack fills the rest.
        m_firstTrack = std::max(kMinFirstTrack, at);

        // The MPEG tracks.
        uint32_t end = m_firstTrack;
        for (size_t i = 0; i < m_streams.size(); ++i) {
            const TrackStream& s = *m_streams[i];
            Placed p;
            // `end` is the first sector behind the previous track. With a first track of 300
            // sectors, a Video CD stream of 1000 packs starts at 450, takes 30 + 1000 + 45 = 1075
            // sectors and ends at 1525; the next starts at 1675.
            p.start = end + kPregap;
            p.sectors = front + s.packs() + rear;
            p.front = front;
            end = p.start + p.sectors;
            char name[16];
            wsprintfA(name, "AVSEQ%02u", (unsigned)(i + 1));
            // A Video CD's file number must equal the one writeTrack puts into the sub-headers, i
            // + 1 in both.
            m_fs.addFile(mpeg, name + ext, p.start, p.sectors * kBlock, true, vcd ? uint8_t(i + 1) : 0);
            m_placed.push_back(p);
        }
        // The 150 sectors behind the last track count towards the length.
        if ((uint64_t)end + kPostgap > 449850) return fail(VCD_E_TOO_MANY, "the disc is longer than 99 minutes");

        // The directories after the volume descriptors in path-table order,
        // then the path tables: all before the information area.
        if (!m_fs.place(kInfoSector))
            return fail(VCD_E_TOO_MANY, "the extra files need more folder records than the file system holds");

        // Now that every sector is known: the information files.
        m_info = facts(front, m_info);
        m_searchBytes = vcd ? std::vector<uint8_t>() : SearchFile(m_info);
        m_scanBytes = vcd ? std::vector<uint8_t>() : ScanDataFile(m_info);
        if (!vcd) {
            m_fs.setFile(m_searchFile, searchAt, (uint32_t)m_searchBytes.size());
            m_fs.setFile(m_scanFile, m_scanAt, (uint32_t)m_scanBytes.size());
        }
        if (EntryCount(m_info) > kMaxEntries) return fail(VCD_E_TOO_MANY, "a disc holds at most 500 entry points");
        return S_OK;
    }

    // The facts of the tracks as placed (or about to be: `placed` may still
    // be empty, which changes no size).
    InfoInput facts(uint32_t front, InfoInput in = InfoInput()) const {
        // Just the tracks are rebuilt; everything else in `in` comes back as it was given.
        in.tracks.clear();
        for (size_t i = 0; i < m_streams.size(); ++i) {
            const TrackStream& s = *m_streams[i];
            const uint32_t start = i < m_placed.size() ? m_placed[i].start : 0;
            TrackFacts t;
            // A carried stream of the other TV system is flagged as it is.
            t.pal = m_format.pal;
            for (const PackInfo& p : s.info())
                if (p.accessPoint) {
                    // The first access point decides: 25 frames a second counts as PAL, 29.97 or
                    // 23.976 does not. A stream without access points keeps the project's setting.
                    t.pal = p.fps > 24.5 && p.fps < 25.5;
                    break;
                }
            t.audio = s.audio;
            t.seconds = s.seconds;
            t.start = start;
            // The first entry is the start of the track, margin included, while later ones skip
            // the margin. With start 450, front 30 and a chapter at pack 400, the entries are 450
            // and 880.
            for (size_t c = 0; c < s.chapterPacks.size(); ++c)
                t.entries.push_back(c == 0 ? start : start + front + s.chapterPacks[c]);
            const std::vector<PackInfo>& info = s.info();
            bool haveOrigin = false;
            uint64_t origin = 0;
            for (uint32_t k = 0; k < info.size(); ++k) {
                if (!info[k].accessPoint) continue;
                // Times count from the first access point, whatever number its frame has: origin 2
                // and frame 17 at 25 a second give 0.6 s.
                if (!haveOrigin) origin = info[k].frame, haveOrigin = true;
                t.accessPoints.push_back({start + front + k, double(info[k].frame - origin) / info[k].fps});
            }
            in.tracks.push_back(t);
        }
        return in;
    }

    // Adds the extra files under `folder`, names made fit for ISO 9660
    // (level 1 names, unique in their folder, the standard names kept) and,
    // when asked, their own names as Joliet names (unique in their folder).
    HRESULT addExtras(const discfs::Node* node, int folder, std::vector<std::pair<int, const discfs::Node*>>* files) {
        discfs::UniqueNames names(12, true, 8), folderNames(8, false), longNames(64, true);
        // Long names already in this folder are reserved first, so that an extra cannot take the
        // same one.
        for (int c : m_fs.children(folder)) longNames.reserve(std::wstring(m_fs.longName(c).begin(), m_fs.longName(c).end()));
        auto longName = [&](const discfs::Node* c) {
            if (!m_p.jolietNames) return std::u16string();
            const std::wstring name = longNames.make(discfs::JolietName(c->name()));
            return std::u16string(name.begin(), name.end());
        };
        for (size_t i = 0; i < node->childCount(); ++i) {
            const discfs::Node* c = node->child(i);
            if (c->isFolder()) {
                std::string name = Narrow(folderNames.make(discfs::IsoName(c->name(), true, 1)));
                // The extras' folder names are unique among themselves, so a hit here is a name
                // that was in the tree before. The extra folder is renamed with '_' and not merged
                // into it.
                int existing = m_fs.child(folder, name);
                // A folder of the standard's keeps its own name.
                if (existing >= 0) name = Narrow(folderNames.make(discfs::IsoName(c->name() + L"_", true, 1)));
                HRESULT hr = addExtras(c, m_fs.addFolder(folder, name, longName(c)), files);
                if (FAILED(hr)) return hr;
            } else {
                // The bytes must come from a path on disk or from a content callback; nodes with a
                // `prior` entry are refused as well.
                if (!c->prior.empty() || (c->sourcePath.empty() && !c->content))
                    return fail(E_INVALIDARG, "an extra file without a source");
                std::string name = Narrow(names.make(discfs::IsoName(c->name(), false, 1)));
                // As with folders, a name that is taken gets another try, here with '_' in front.
                if (m_fs.child(folder, name) >= 0) name = Narrow(names.make(discfs::IsoName(L"_" + c->name(), false, 1)));
                // Sector and size are 0 for now; the pair of file and node lets plan() set them
                // and make the region.
                files->push_back({m_fs.addFile(folder, name, 0, 0, false, 1, longName(c)), c});
            }
        }
        return S_OK;
    }

    // ---------------------------------------------------------- writing

    struct Placed {
        // `sectors` includes both margins, so the rear one is what remains after `front` and the
        // packs.
        uint32_t start = 0, sectors = 0, front = 0;
    };

    HRESULT write(const std::wstring& path, discfs::ImageFormat format) {
        const bool vcd = m_p.kind == DiscKind::Vcd;
        // The first track's regions besides the segments and extra files.
        XaFileSystem::Volume volume;
        volume.label = DCharacters(m_p.volumeLabel.empty() ? (vcd ? "VIDEOCD" : "SUPERVCD") : m_p.volumeLabel, 32);
        // The volume covers the first track alone, although the MPEG files listed in it lie in
        // later tracks.
        volume.sectors = m_firstTrack;
        auto bytes = [&](uint32_t lba, std::vector<uint8_t> data, uint8_t fileNumber, uint8_t last) {
            Region r;
            r.kind = Region::Kind::Bytes;
            r.lba = lba;
            r.sectors = Sectors(data.size());
            // Padding to whole sectors lets writeFirstTrack take 2048 bytes at each step without
            // checking for the end.
            data.resize((size_t)r.sectors * kBlock, 0);
            r.bytes = std::move(data);
            r.fileNumber = fileNumber;
            r.lastSubmode = last;
            if (r.sectors) m_regions.push_back(std::move(r));
        };
        const uint8_t record = kSubEndOfFile | kSubData | kSubEndOfRecord, file = kSubEndOfFile | kSubData;
        // The volume descriptors (the last one ends its record), the
        // directories and the path tables.
        const uint32_t terminator = m_p.jolietNames ? 18 : 17;
        // A descriptor before the terminator closes a record but not a file; the terminator, the
        // directories and the path tables close both.
        for (const XaFileSystem::Run& run : m_fs.structures(volume))
            bytes(run.lba, run.bytes, 0, run.lba < terminator ? uint8_t(kSubData | kSubEndOfRecord) : record);
        bytes(kInfoSector, InfoFile(m_info), 0, file);
        bytes(kInfoSector + 1, EntriesFile(m_info), 0, file);
        // LOT and PSD follow INFO and ENTRIES directly, as plan() laid them out.
        bytes(kInfoSector + 2, m_playback.lot, 0, file);
        bytes(kInfoSector + 2 + Sectors(m_playback.lot.size()), m_playback.psd, 0, file);
        if (vcd) {
            bytes(fileLba(m_lotXFile), m_playback.lotX, 1, file);
            bytes(fileLba(m_psdXFile), m_playback.psdX, 1, file);
        } else {
            bytes(fileLba(m_tracksFile), TracksFile(m_info), 0, file);
            bytes(fileLba(m_searchFile), m_searchBytes, 0, file);
            bytes(m_scanAt, m_scanBytes, 0, file);
        }
        // plan() added the segments and extra files first and the system areas came just now, but
        // the track is written front to back, so the order must be by sector.
        std::sort(m_regions.begin(), m_regions.end(), [](const Region& a, const Region& b) { return a.lba < b.lba; });
        // After sorting it is enough to compare neighbours. An overlap would put all later sectors
        // at the wrong address, so nothing is written in that case.
        for (size_t i = 1; i < m_regions.size(); ++i)
            if (m_regions[i].lba < m_regions[i - 1].lba + m_regions[i - 1].sectors)
                return fail(E_UNEXPECTED, "the file system's areas overlap");

        discfs::ImageInfo info;
        info.medium = discfs::kMediumCdR;
        info.flags = discfs::kDiscClosed;
        std::vector<discfs::TrackWriter> writers;
        discfs::ImageTrack first;
        first.kind = discfs::kTrackMode2;
        first.sectors = m_firstTrack;
        info.tracks.push_back(first);
        // Writers stand in the same order as info.tracks, one for each track. They hold `this`,
        // which is fine because they are used during the WriteImageFile call below.
        writers.push_back([this](discfs::BlockSink& sink) { return writeFirstTrack(sink); });
        for (size_t i = 0; i < m_streams.size(); ++i) {
            discfs::ImageTrack t;
            t.kind = discfs::kTrackMode2;
            t.number = (uint32_t)i + 2;
            t.start = m_placed[i].start;
            t.pregap = kPregap;
            // The pregap is stated separately and not counted in `sectors`; the last track alone
            // is lengthened by the 150 closing sectors, which writeTrack must then supply.
            t.sectors = m_placed[i].sectors + (i + 1 == m_streams.size() ? kPostgap : 0);
            info.tracks.push_back(t);
            writers.push_back([this, i](discfs::BlockSink& sink) { return writeTrack(i, sink); });
        }
        uint64_t total = 0;
        for (const auto& t : info.tracks) total += t.sectors;
        // Writing covers the last fifth of the progress, from 0.8 to 1.0.
        return discfs::WriteImageFile(path, format, info, writers, [&](uint64_t done, uint64_t all) {
            return report(0.8 + 0.2 * (all ? double(done) / double(all) : 1.0));
        });
    }

    uint32_t fileLba(int file) const { return m_fs.lba(file); }

    // Sectors go out in batches.
    class Out {
    public:
        explicit Out(discfs::BlockSink& sink) : m_sink(sink), m_buffer(kBatch * discfs::kRawSectorBytes) {}
        // The sector is built in the buffer and handed on when 64 are waiting, so an error of the
        // sink may show up only at a later put. Callers must call flush() at the end, or the last
        // incomplete batch is lost.
        HRESULT put(uint32_t lba, const XaSubheader& sub, const void* data) {
            discfs::MakeMode2Sector(lba, sub, data, &m_buffer[m_count * discfs::kRawSectorBytes]);
            return ++m_count == kBatch ? flush() : S_OK;
        }
        HRESULT flush() {
            // With nothing waiting the sink is not called, so a flush right after a full batch
            // does no harm.
            HRESULT hr = m_count ? m_sink.write(m_buffer.data(), m_count * discfs::kRawSectorBytes) : S_OK;
            m_count = 0;
            return hr;
        }

    private:
        static const size_t kBatch = 64;
        discfs::BlockSink& m_sink;
        std::vector<uint8_t> m_buffer;
        size_t m_count = 0;
    };

    HRESULT writeFirstTrack(discfs::BlockSink& sink) {
        Out out(sink);
        std::vector<uint8_t> data(discfs::kForm2Bytes), packs;
        uint32_t lba = 0;
        HRESULT hr = S_OK;
        // Fills the space up to `end` with empty data sectors. It does nothing when `lba` is there
        // already or an error has occurred.
        auto gapTo = [&](uint32_t end) {
            for (; SUCCEEDED(hr) && lba < end; ++lba) hr = out.put(lba, {0, 0, kSubData, 0}, nullptr);
        };
        for (const Region& r : m_regions) {
            // Regions are sorted and do not overlap, so `lba` is at or before the region's start
            // and equals it afterwards.
            gapTo(r.lba);
            HANDLE file = INVALID_HANDLE_VALUE;
            uint64_t fileAt = 0;
            if (r.kind == Region::Kind::File && !r.node->sourcePath.empty()) {
                file = CreateFileW(r.node->sourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
                if (file == INVALID_HANDLE_VALUE) hr = discfs::kErrSourceMissing;
            }
            for (uint32_t k = 0; SUCCEEDED(hr) && k < r.sectors; ++k, ++lba) {
                const bool last = k + 1 == r.sectors;
                switch (r.kind) {
                case Region::Kind::Bytes:
                    // The end-of-file mark goes on the region's last sector; those before it are
                    // plain data.
                    hr = out.put(lba, {r.fileNumber, 0, uint8_t(last ? r.lastSubmode : kSubData), 0}, &r.bytes[(size_t)k * kBlock]);
                    break;
                case Region::Kind::File: {
                    // A file of 5000 bytes is read as 2048, 2048 and 904. The buffer is cleared
                    // first, so the rest of the last sector is zeros and not bytes of the sector
                    // before.
                    const uint32_t want = (uint32_t)std::min<uint64_t>(kBlock, r.node->size - fileAt);
                    memset(data.data(), 0, kBlock);
                    if (file != INVALID_HANDLE_VALUE) {
                        DWORD got = 0;
                        // Fewer bytes than planned mean that the file has shrunk since it was
                        // measured. Its size is already in the directory, so writing cannot go on.
                        if (!ReadFile(file, data.data(), want, &got, nullptr) || got != want)
                            hr = discfs::kErrSourceChanged;
                    } else if (!r.node->content(fileAt, data.data(), want)) {
                        hr = discfs::kErrSourceChanged;
                    }
                    fileAt += want;
                    if (SUCCEEDED(hr))
                        hr = out.put(lba, {r.fileNumber, 0, uint8_t(last ? r.lastSubmode : kSubData), 0}, data.data());
                    break;
                }
                case Region::Kind::Segment: {
                    const TrackStream& s = *r.segment;
                    if (k < s.packs()) {
                        packs.resize(discfs::kForm2Bytes);
                        hr = s.read(k, 1, packs.data());
                        // The end of file belongs to the last pack, so it is tested against
                        // packs() and not against `last`, which is the end of the unit.
                        if (SUCCEEDED(hr)) hr = out.put(lba, m_rules.segmentPack(s.info()[k], s, k + 1 == s.packs()), packs.data());
                    } else {
                        hr = out.put(lba, m_rules.empty(r.fileNumber), nullptr);
                    }
                    break;
                }
                case Region::Kind::Gap:
                    hr = out.put(lba, {0, 0, kSubData, 0}, nullptr);
                    break;
                }
            }
            if (file != INVALID_HANDLE_VALUE) {
                // The source must end where it was measured.
                uint8_t more;
                DWORD got = 0;
                if (SUCCEEDED(hr) && ReadFile(file, &more, 1, &got, nullptr) && got) hr = discfs::kErrSourceChanged;
                CloseHandle(file);
            }
        }
        // Brings the track to its planned length: contents ending at sector 260 are followed by 40
        // empty sectors up to 300.
        gapTo(m_firstTrack);
        return SUCCEEDED(hr) ? out.flush() : hr;
    }

    HRESULT writeTrack(size_t i, discfs::BlockSink& sink) {
        const bool vcd = m_p.kind == DiscKind::Vcd;
        const TrackStream& s = *m_streams[i];
        const Placed& p = m_placed[i];
        const uint8_t fileNumber = vcd ? uint8_t(i + 1) : 1;
        Out out(sink);
        HRESULT hr = S_OK;
        uint32_t lba = p.start;
        // Starts at p.start, behind the pregap, which is left to the image writer.
        for (uint32_t k = 0; SUCCEEDED(hr) && k < p.front; ++k) hr = out.put(lba++, m_rules.empty(fileNumber), nullptr);
        std::vector<uint8_t> packs;
        for (uint32_t first = 0; SUCCEEDED(hr) && first < s.packs();) {
            // Packs are read 64 at a time, which bounds the memory however long the track is.
            const uint32_t count = std::min<uint32_t>(64, s.packs() - first);
            packs.resize((size_t)count * kPackBytes);
            hr = s.read(first, count, packs.data());
            for (uint32_t k = 0; SUCCEEDED(hr) && k < count; ++k) {
                hr = out.put(lba++, m_rules.trackPack(s.info()[first + k], fileNumber, first + k + 1 == s.packs()),
                             &packs[(size_t)k * kPackBytes]);
            }
            first += count;
        }
        // 45 on a Video CD and 0 on an SVCD, where the loop below does nothing and the end-of-file
        // mark is on the last pack instead.
        const uint32_t rear = p.sectors - p.front - s.packs();
        for (uint32_t k = 0; SUCCEEDED(hr) && k < rear; ++k) {
            XaSubheader sub = m_rules.empty(fileNumber);
            if (k + 1 == rear) sub.submode |= kSubEndOfFile;
            hr = out.put(lba++, sub, nullptr);
        }
        // Matches the longer `sectors` that write() gave the last track; both must use the same
        // condition. These sectors belong to no file, hence the zero file number.
        if (i + 1 == m_streams.size())
            for (uint32_t k = 0; SUCCEEDED(hr) && k < kPostgap; ++k) hr = out.put(lba++, {0, 0, kSubForm2, 0}, nullptr);
        return SUCCEEDED(hr) ? out.flush() : hr;
    }

    // Held by reference, so the project must outlive the builder; extra files are also read from
    // its tree during writing.
    const VcdProject& m_p;
    BuildProgress m_progress;
    std::string* m_problem;
    SectorRules m_rules;
    FormatFacts m_format;
    std::wstring m_scratch;
    // Index i is track i + 2 and goes with m_placed[i]. The unique_ptr keeps each stream at a
    // fixed address, which the regions rely on for the segments.
    std::vector<std::unique_ptr<TrackStream>> m_streams;   // MPEG tracks: first play, titles
    std::vector<std::unique_ptr<TrackStream>> m_segments;  // menu pages
    Playback m_playback;
    XaFileSystem m_fs;
    InfoInput m_info;
    std::vector<Region> m_regions;
    std::vector<Placed> m_placed;
    std::vector<uint8_t> m_searchBytes, m_scanBytes;
    // Handles from m_fs; those that stay at -1 belong to the other kind of disc.
    int m_infoFile = -1, m_entriesFile = -1, m_lotFile = -1, m_psdFile = -1, m_tracksFile = -1, m_searchFile = -1,
        m_scanFile = -1, m_lotXFile = -1, m_psdXFile = -1;
    uint32_t m_firstTrack = 0, m_scanAt = 0;
};

}  // namespace

HRESULT WriteVcdImage(const std::wstring& path, const VcdProject& project, const BuildProgress& progress,
                      std::string* problem) {
    // Must be emptied first, because later steps write their reason only into an empty text; an
    // old message would hide the new one.
    if (problem) problem->clear();
    Builder builder(project, progress, problem);
    return builder.run(path);
}

}  // namespace vcdvideo
