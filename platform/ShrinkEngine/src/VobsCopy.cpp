#include "VobsCopy.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <future>
#include <memory>

#include "DvdInfo.h"
#include "Requantiser.h"
#include "StartCodes.h"
#include "Tables.h"

namespace shrinkengine {

namespace {

// A title set's title VOBs are parts of at most 1 GiB less a sector.
const uint32_t kPartSectors = 524287;

// The sectors of the source's files, read as one stream.
class SectorReader {
public:
    SectorReader(DvdSource& source, const std::vector<const DvdFile*>& files) : m_source(source), m_files(files) {}

    // The next sector into out; false at the end (*failed when a read failed).
    bool next(uint8_t* out, bool* failed)
    {
        while (m_at == m_count) {
            while (m_file < m_files.size() && m_offset >= m_files[m_file]->size / kSector) {
                ++m_file;
                m_offset = 0;
            }
            if (m_file == m_files.size())
                return false;
            const uint64_t left = m_files[m_file]->size / kSector - m_offset;
            m_count = (size_t)std::min<uint64_t>(512, left);
            m_buffer.resize(m_count * kSector);
            if (!m_source.read(m_files[m_file]->name, m_offset * kSector, m_buffer.size(), m_buffer.data())) {
                *failed = true;
                m_name = m_files[m_file]->name;
                return false;
            }
            m_offset += m_count;
            m_at = 0;
        }
        memcpy(out, &m_buffer[m_at * kSector], kSector);
        ++m_at;
        ++m_read;
        return true;
    }
    uint64_t sectorsRead() const { return m_read; }
    const std::string& failedName() const { return m_name; }

private:
    DvdSource& m_source;
    std::vector<const DvdFile*> m_files;
    size_t m_file = 0;
    uint64_t m_offset = 0;
    std::vector<uint8_t> m_buffer;
    size_t m_count = 0, m_at = 0;
    uint64_t m_read = 0;
    std::string m_name;
};

// The copy's files of one set of video objects, written sector by sector.
class SectorFiles {
public:
    explicit SectorFiles(const VobsJob& job) : m_job(job) {}
    ~SectorFiles() { close(); }

    bool put(const uint8_t* sectors, size_t count, std::string* why)
    {
        for (size_t i = 0; i < count; ++i) {
            if (m_file == INVALID_HANDLE_VALUE || (m_job.titles && m_inPart == kPartSectors)) {
                if (!flush(why))
                    return false;
                finish();
                if (!open(why))
                    return false;
            }
            m_buffer.insert(m_buffer.end(), sectors + i * kSector, sectors + (i + 1) * kSector);
            if (m_buffer.size() >= kBuffered && !flush(why))
                return false;
            ++m_inPart;
            ++m_total;
        }
        return true;
    }

    // Writes what the buffer holds.
    bool flush(std::string* why)
    {
        if (m_buffer.empty())
            return true;
        DWORD written = 0;
        if (m_file == INVALID_HANDLE_VALUE ||
            !WriteFile(m_file, m_buffer.data(), (DWORD)m_buffer.size(), &written, nullptr) ||
            written != m_buffer.size()) {
            *why = "The copy could not be written to " + m_job.folder + ".";
            return false;
        }
        m_buffer.clear();
        return true;
    }

    // Writes a sector again where it was written.
    bool rewrite(uint32_t sector, const uint8_t* bytes, std::string* why)
    {
        const size_t part = m_job.titles ? sector / kPartSectors : 0;
        const uint64_t offset = (uint64_t)(m_job.titles ? sector % kPartSectors : sector) * kSector;
        if (part >= m_paths.size())
            return false;
        if (part != m_patchPart || m_patch == INVALID_HANDLE_VALUE) {
            if (m_patch != INVALID_HANDLE_VALUE)
                CloseHandle(m_patch);
            m_patch = CreateFileA(m_paths[part].c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            m_patchPart = part;
        }
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)offset;
        DWORD written = 0;
        if (m_patch == INVALID_HANDLE_VALUE || !SetFilePointerEx(m_patch, at, nullptr, FILE_BEGIN) ||
            !WriteFile(m_patch, bytes, (DWORD)kSector, &written, nullptr) || written != kSector) {
            *why = "The copy could not be written to " + m_job.folder + ".";
            return false;
        }
        return true;
    }

    // Ends the writing of new sectors (rewrite may follow); flush first.
    void finish()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

    void close()
    {
        finish();
        if (m_patch != INVALID_HANDLE_VALUE)
            CloseHandle(m_patch);
        m_patch = INVALID_HANDLE_VALUE;
    }

    uint64_t total() const { return m_total; }

private:
    bool open(std::string* why)
    {
        std::string name;
        if (m_job.titles)
            name = m_job.prefix + (char)('1' + m_paths.size()) + ".VOB";
        else
            name = m_job.prefix == "VIDEO_TS" ? "VIDEO_TS.VOB" : m_job.prefix + "0.VOB";
        if (m_paths.size() == 9) {
            *why = "The copy's titles would need more than nine VOB files.";
            return false;
        }
        const std::string path = m_job.folder + "\\" + name;
        m_file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (m_file == INVALID_HANDLE_VALUE) {
            *why = "The copy could not be written to " + m_job.folder + ".";
            return false;
        }
        m_paths.push_back(path);
        m_inPart = 0;
        return true;
    }

    static const size_t kBuffered = 1 << 20;
    const VobsJob& m_job;
    std::vector<uint8_t> m_buffer;
    HANDLE m_file = INVALID_HANDLE_VALUE, m_patch = INVALID_HANDLE_VALUE;
    size_t m_patchPart = 0;
    std::vector<std::string> m_paths;
    uint32_t m_inPart = 0;
    uint64_t m_total = 0;
};

uint64_t ReadScr(const uint8_t* p)
{
    const uint64_t base = ((uint64_t)(p[4] & 0x38) << 27) | ((uint64_t)(p[4] & 0x03) << 28) | ((uint64_t)p[5] << 20) |
                          ((uint64_t)(p[6] & 0xF8) << 12) | ((uint64_t)(p[6] & 0x03) << 13) | ((uint64_t)p[7] << 5) |
                          (p[8] >> 3);
    const uint32_t ext = ((p[8] & 0x03) << 7) | (p[9] >> 1);
    return base * 300 + ext;
}

void WriteScr(uint8_t* p, uint64_t scr)
{
    const uint64_t base = scr / 300;
    const uint32_t ext = (uint32_t)(scr % 300);
    p[4] = (uint8_t)(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 0x03));
    p[5] = (uint8_t)(base >> 20);
    p[6] = (uint8_t)(0x04 | ((base >> 12) & 0xF8) | ((base >> 13) & 0x03));
    p[7] = (uint8_t)(base >> 5);
    p[8] = (uint8_t)(0x04 | ((base << 3) & 0xF8) | ((ext >> 7) & 0x03));
    p[9] = (uint8_t)(0x01 | (ext << 1));
}

// A PES timestamp of the video stream: where its packet's payload began
// in the stream, and the 5-byte PTS and DTS fields as they were.
struct Stamp {
    size_t at = 0;
    uint8_t fields[10] = {};
    bool dts = false;
};

// One video object unit: its packs from the navigation pack on, and the
// video stream they carry.
struct Unit {
    uint32_t first = 0;  // source sector of its first pack
    std::vector<uint8_t> packs;
    std::vector<uint8_t> es;
    std::vector<Stamp> stamps;
    size_t count() const { return packs.size() / kSector; }
};

void ReadVideo(const uint8_t* pack, Unit* unit)
{
    size_t at = 14 + (pack[13] & 7);
    while (at + 9 <= kSector) {
        const uint8_t* p = pack + at;
        if (p[0] != 0 || p[1] != 0 || p[2] != 1)
            return;
        const size_t length = Be16Raw(p + 4);
        const size_t end = std::min<size_t>(kSector, at + 6 + length);
        if ((p[3] & 0xF0) == 0xE0 && (p[6] & 0xC0) == 0x80) {
            const size_t payload = at + 9 + p[8];
            if (payload > end)
                return;
            if (p[7] & 0x80) {
                Stamp s;
                s.at = unit->es.size();
                s.dts = (p[7] & 0xC0) == 0xC0;
                memcpy(s.fields, p + 9, s.dts ? 10 : 5);
                unit->stamps.push_back(s);
            }
            unit->es.insert(unit->es.end(), pack + payload, pack + end);
        }
        at = end;
    }
}

// Where the stream of a unit begins: its first sequence or group header.
size_t FirstHeader(const std::vector<uint8_t>& es)
{
    for (size_t i = 0; i + 3 < es.size(); ++i)
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1 && (es[i + 3] == 0xB3 || es[i + 3] == 0xB8))
            return i;
    return es.empty() ? 0 : es.size();
}

struct NavRecord {
    uint32_t from = 0, to = 0;  // source and copy sector
    uint32_t end = 0;           // the unit's last sector, from its navigation pack
    uint32_t references[3] = {};
    std::vector<uint8_t> bytes;
};

class Rewriter {
public:
    Rewriter(DvdSource& source, const VobsJob& job, VobsResult* result)
        : m_source(source), m_job(job), m_result(result), m_reader(source, job.files), m_out(job)
    {
    }

    bool run(std::string* why)
    {
        Unit unit, next;
        std::vector<uint8_t> sector(kSector);
        bool failed = false, haveNext = false;
        uint32_t at = 0;
        // Units are read one ahead: a unit's stream may end in the packs of
        // the next one, before its first header.
        for (;;) {
            const bool got = m_reader.next(sector.data(), &failed);
            if (!got || (IsNavPack(sector.data()) && !next.packs.empty())) {
                if (haveNext) {
                    moveTail(&unit, &next);
                    if (!emit(std::move(unit), why))
                        return false;
                    if (m_job.progress && !m_job.progress(m_reader.sectorsRead() * kSector)) {
                        *why = "stopped";
                        return false;
                    }
                }
                unit = std::move(next);
                next = spareUnit();
                haveNext = !unit.packs.empty();
                next.first = at;
                if (!got)
                    break;
            }
            next.packs.insert(next.packs.end(), sector.begin(), sector.end());
            if (IsVideoPack(sector.data()))
                ReadVideo(sector.data(), &next);
            ++at;
        }
        if (failed) {
            *why = m_reader.failedName() + " cannot be read from " + m_source.label + ".";
            return false;
        }
        if (haveNext && !emit(std::move(unit), why))
            return false;
        start();
        while (!m_coding.empty())
            if (!writeOldest(why))
                return false;
        m_map.push_back((uint32_t)m_out.total());
        m_result->map.to = m_map;
        m_result->sectors = m_out.total();
        return patchNavPacks(why);
    }

private:
    // The stream before the next unit's first header belongs to this one.
    static void moveTail(Unit* unit, Unit* next)
    {
        const size_t tail = FirstHeader(next->es);
        if (tail == 0)
            return;
        const size_t base = unit->es.size();
        unit->es.insert(unit->es.end(), next->es.begin(), next->es.begin() + tail);
        next->es.erase(next->es.begin(), next->es.begin() + tail);
        std::vector<Stamp> kept;
        for (Stamp s : next->stamps) {
            if (s.at < tail) {
                s.at += base;
                unit->stamps.push_back(s);
            } else {
                s.at -= tail;
                kept.push_back(s);
            }
        }
        next->stamps.swap(kept);
    }

    // A unit whose stream is being re-quantised on other threads while
    // this one writes the units before it and reads the ones after.
    struct Coded {
        Unit unit;
        Requantiser::BatchPtr batch;
        std::vector<uint8_t> es;
        std::vector<Requantiser::Picture> pictures;
    };
    // Units are coded in groups, the slices of all a group's units shared
    // by the threads at once, and two groups are under way at a time, so
    // that the threads of one go on while the last slices of the other are
    // done.  The rate control settles once a group is written: the first
    // eight groups hold one unit, so that it settles as often as a short
    // title needs, the later ones more, up to eight, so that the threads
    // are woken once for several units.
    struct Group {
        std::vector<std::unique_ptr<Coded>> units;
        std::future<void> coding;  // waited for before the units go
    };
    static size_t GroupSize(size_t group) { return std::min<size_t>(8, 1 + group / 8); }

    // Prepares the unit's re-quantisation; starts its group's when the
    // group is full, and writes the oldest group once two are under way.
    bool emit(Unit&& unit, std::string* why)
    {
        std::unique_ptr<Coded> coded(new Coded);
        coded->unit = std::move(unit);
        coded->batch = m_job.requantiser->prepare(coded->unit.es.data(), coded->unit.es.size());
        m_filling.units.push_back(std::move(coded));
        if (m_filling.units.size() < GroupSize(m_groups))
            return true;
        start();
        return m_coding.size() < 2 || writeOldest(why);
    }

    // Starts the coding of the group being filled.
    void start()
    {
        if (m_filling.units.empty())
            return;
        std::unique_ptr<Group> group(new Group);
        group->units.swap(m_filling.units);
        std::vector<Requantiser::Batch*> batches;
        for (const std::unique_ptr<Coded>& coded : group->units)
            batches.push_back(coded->batch.get());
        Requantiser* requantiser = m_job.requantiser;
        const int lane = (int)(m_groups++ % 2);
        group->coding = std::async(std::launch::async, [requantiser, batches, lane] {
            requantiser->code(batches.data(), batches.size(), lane);
        });
        m_coding.push_back(std::move(group));
    }

    bool writeOldest(std::string* why)
    {
        std::unique_ptr<Group> group = std::move(m_coding.front());
        m_coding.pop_front();
        group->coding.get();
        bool ok = true;
        for (std::unique_ptr<Coded>& coded : group->units) {
            coded->es.swap(m_spareEs);
            coded->es.clear();
            m_job.requantiser->finish(*coded->batch, &coded->es, &coded->pictures);
            ok = ok && write(*coded, why);
            // Its buffers serve the units to come: fresh ones of this size
            // cost the system more than the copying.
            m_spareEs.swap(coded->es);
            m_spare.push_back(std::move(coded->unit));
        }
        m_job.requantiser->settle();
        return ok;
    }

    Unit spareUnit()
    {
        if (m_spare.empty())
            return Unit();
        Unit unit = std::move(m_spare.back());
        m_spare.pop_back();
        unit.packs.clear();
        unit.es.clear();
        unit.stamps.clear();
        unit.first = 0;
        return unit;
    }

    bool write(const Coded& coded, std::string* why)
    {
        const Unit& unit = coded.unit;
        const std::vector<uint8_t>& es = coded.es;
        const std::vector<Requantiser::Picture>& pictures = coded.pictures;
        m_result->videoIn += unit.es.size();
        m_result->videoOut += es.size();

        // Each timestamp goes with the first picture that starts in its
        // packet, as on the source; pictures keep their order.
        std::vector<size_t> starts;
        for (size_t at : StartCodes(unit.es.data(), unit.es.size()))
            if (unit.es[at + 3] == 0)
                starts.push_back(at);
        std::vector<const Stamp*> stampOf(pictures.size(), nullptr);
        for (size_t k = 0; k < unit.stamps.size(); ++k) {
            const size_t limit = k + 1 < unit.stamps.size() ? unit.stamps[k + 1].at : unit.es.size();
            auto first = std::lower_bound(starts.begin(), starts.end(), unit.stamps[k].at);
            const size_t picture = (size_t)(first - starts.begin());
            if (first != starts.end() && *first < limit && picture < stampOf.size())
                stampOf[picture] = &unit.stamps[k];
        }

        size_t nav = SIZE_MAX;
        size_t done = 0, nextPicture = 0;
        std::vector<uint8_t> pack(kSector);
        std::vector<std::pair<size_t, uint32_t>> packEnds;  // stream end of each video pack, its sector
        uint64_t lastScr = 0;
        const uint8_t* lastHeader = nullptr;
        for (size_t i = 0; i < unit.count(); ++i) {
            const uint8_t* source = &unit.packs[i * kSector];
            m_map.push_back((uint32_t)m_out.total());
            if (IsNavPack(source)) {
                nav = m_navs.size();
                m_navs.push_back(NavRecord());
                m_navs[nav].from = unit.first + (uint32_t)i;
                m_navs[nav].to = (uint32_t)m_out.total();
                m_navs[nav].bytes.assign(source, source + kSector);
            }
            if (source[0] == 0 && source[1] == 0 && source[2] == 1 && source[3] == 0xBA) {
                lastScr = ReadScr(source);
                lastHeader = source;
            }
            if (!IsVideoPack(source)) {
                if (!put(source, why))
                    return false;
                continue;
            }
            if (done == es.size())
                continue;  // a pack the smaller stream no longer needs
            videoPack(source, es, pictures, stampOf, &done, &nextPicture, pack.data());
            packEnds.push_back({done, (uint32_t)m_out.total()});
            if (!put(pack.data(), why))
                return false;
        }
        // What the unit's packs could not carry follows them, each pack
        // sent as the stream's rate allows.
        while (done < es.size() && lastHeader) {
            const uint32_t rate = ((uint32_t)lastHeader[10] << 14 | (uint32_t)lastHeader[11] << 6 | lastHeader[12] >> 2);
            lastScr += rate ? (uint64_t)kSector * 27000000 / ((uint64_t)rate * 50) : 43886;
            std::vector<uint8_t> header(lastHeader, lastHeader + kSector);
            WriteScr(header.data(), lastScr);
            videoPack(header.data(), es, pictures, stampOf, &done, &nextPicture, pack.data());
            packEnds.push_back({done, (uint32_t)m_out.total()});
            if (!put(pack.data(), why))
                return false;
        }
        if (nav != SIZE_MAX) {
            NavRecord& record = m_navs[nav];
            record.end = (uint32_t)m_out.total() - 1;
            int n = 0;
            for (const Requantiser::Picture& p : pictures) {
                if (n == 3 || (p.type != 1 && p.type != 2))
                    continue;
                auto holder = std::lower_bound(packEnds.begin(), packEnds.end(), std::make_pair(p.end, (uint32_t)0));
                if (holder != packEnds.end())
                    record.references[n++] = holder->second - record.to;
            }
        }
        return true;
    }

    // A video pack with the pack header of source and the next bytes of the
    // stream, stamped when the first picture that starts in it has a stamp.
    void videoPack(const uint8_t* source, const std::vector<uint8_t>& es,
                   const std::vector<Requantiser::Picture>& pictures, const std::vector<const Stamp*>& stampOf,
                   size_t* done, size_t* nextPicture, uint8_t* pack)
    {
        memcpy(pack, source, 13);
        pack[13] = 0xF8;
        size_t capacity = kSector - 14 - 9;
        while (*nextPicture < pictures.size() && pictures[*nextPicture].start < *done)
            ++*nextPicture;
        // A packet's stamp is that of the first picture that starts in it:
        // when that one has none, the packet has none.
        const Stamp* stamp = nullptr;
        const size_t k = *nextPicture;
        if (k < pictures.size() && stampOf[k]) {
            const size_t room = capacity - (stampOf[k]->dts ? 10 : 5);
            if (pictures[k].start < *done + room) {
                stamp = stampOf[k];
                capacity = room;
            }
        }
        const size_t take = std::min(capacity, es.size() - *done);
        const size_t gap = capacity - take;
        const size_t stuffing = gap < 6 ? gap : 0;
        const size_t headerData = (stamp ? (stamp->dts ? 10 : 5) : 0) + stuffing;
        uint8_t* p = pack + 14;
        p[0] = 0;
        p[1] = 0;
        p[2] = 1;
        p[3] = 0xE0;
        Put16Raw(p + 4, (uint16_t)(3 + headerData + take));
        p[6] = 0x81;
        p[7] = stamp ? (stamp->dts ? 0xC0 : 0x80) : 0;
        p[8] = (uint8_t)headerData;
        size_t at = 9;
        if (stamp) {
            memcpy(p + at, stamp->fields, stamp->dts ? 10 : 5);
            at += stamp->dts ? 10 : 5;
        }
        memset(p + at, 0xFF, stuffing);
        at += stuffing;
        memcpy(p + at, es.data() + *done, take);
        at += take;
        *done += take;
        if (gap >= 6) {
            uint8_t* padding = p + at;
            padding[0] = 0;
            padding[1] = 0;
            padding[2] = 1;
            padding[3] = 0xBE;
            Put16Raw(padding + 4, (uint16_t)(gap - 6));
            memset(padding + 6, 0xFF, gap - 6);
        }
    }

    bool put(const uint8_t* sector, std::string* why)
    {
        if (m_job.edit) {
            std::vector<uint8_t> copy(sector, sector + kSector);
            m_job.edit(copy.data(), kSector);
            return m_out.put(copy.data(), 1, why);
        }
        return m_out.put(sector, 1, why);
    }

    uint32_t Moved(uint32_t from, uint32_t offset, bool forward, uint32_t to) const
    {
        const uint32_t target = forward ? from + offset : (offset <= from ? from - offset : 0);
        const uint32_t moved = m_map[std::min<size_t>(target, m_map.size() - 1)];
        return forward ? (moved >= to ? moved - to : 0) : (to >= moved ? to - moved : 0);
    }

    // The navigation packs, now that every sector's place is known.
    bool patchNavPacks(std::string* why)
    {
        if (!m_out.flush(why))
            return false;
        m_out.finish();
        for (NavRecord& nav : m_navs) {
            uint8_t* s = nav.bytes.data();
            uint8_t* dsi = s + 0x407;
            Put32Raw(s + 0x2D, nav.to);  // the presentation packet's own sector
            Put32Raw(dsi + 4, nav.to);
            Put32Raw(dsi + 8, nav.end - nav.to);
            for (int i = 0; i < 3; ++i)
                Put32Raw(dsi + 12 + i * 4, nav.references[i]);
            // Search information: 21 entries forward, 21 back.
            for (int i = 0; i < 42; ++i) {
                uint8_t* e = dsi + 0xEA + i * 4;
                const uint32_t v = Be32Raw(e);
                const uint32_t offset = v & 0x3FFFFFFF;
                if (offset == 0 || offset == 0x3FFFFFFF)
                    continue;
                Put32Raw(e, (v & 0xC0000000) | Moved(nav.from, offset, i < 21, nav.to));
            }
            // Where the next audio and sub-picture packs lie.
            for (int i = 0; i < 8; ++i) {
                uint8_t* e = dsi + 0x192 + i * 2;
                const uint16_t v = Be16Raw(e);
                const uint32_t offset = v & 0x3FFF;
                if (offset == 0 || offset == 0x3FFF)
                    continue;
                Put16Raw(e, (uint16_t)((v & 0xC000) | (Moved(nav.from, offset, !(v & 0x8000), nav.to) & 0x3FFF)));
            }
            for (int i = 0; i < 32; ++i) {
                uint8_t* e = dsi + 0x1A2 + i * 4;
                const uint32_t v = Be32Raw(e);
                const uint32_t offset = v & 0x3FFFFFFF;
                if (offset == 0 || offset == 0x3FFFFFFF)
                    continue;
                Put32Raw(e, (v & 0xC0000000) | Moved(nav.from, offset, !(v & 0x80000000), nav.to));
            }
            if (m_job.edit)
                m_job.edit(s, kSector);
            if (!m_out.rewrite(nav.to, s, why))
                return false;
        }
        m_out.close();
        return true;
    }

    DvdSource& m_source;
    const VobsJob& m_job;
    VobsResult* m_result;
    SectorReader m_reader;
    SectorFiles m_out;
    std::vector<uint32_t> m_map;
    std::vector<NavRecord> m_navs;
    Group m_filling;                              // units prepared, not yet started
    size_t m_groups = 0;                          // started
    std::deque<std::unique_ptr<Group>> m_coding;  // in stream order; waited for before the rewriter ends
    std::vector<Unit> m_spare;                    // units written, their buffers to use again
    std::vector<uint8_t> m_spareEs;
};

}  // namespace

bool CopyVobs(DvdSource& source, const VobsJob& job, VobsResult* result, std::string* why)
{
    *result = VobsResult();
    if (job.requantiser)
        return Rewriter(source, job, result).run(why);
    SectorReader reader(source, job.files);
    SectorFiles out(job);
    std::vector<uint8_t> sectors(kSector);
    bool failed = false;
    while (reader.next(sectors.data(), &failed)) {
        if (job.edit)
            job.edit(sectors.data(), kSector);
        if (!out.put(sectors.data(), 1, why))
            return false;
        if (job.progress && reader.sectorsRead() % 512 == 0 && !job.progress(reader.sectorsRead() * kSector)) {
            *why = "stopped";
            return false;
        }
    }
    if (failed) {
        *why = reader.failedName() + " cannot be read from " + source.label + ".";
        return false;
    }
    result->sectors = out.total();
    return out.flush(why);
}

}  // namespace shrinkengine
