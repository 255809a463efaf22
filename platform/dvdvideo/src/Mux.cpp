/*
 * Interleaves a video source with audio and sub-picture streams into DVD sectors and writes them
 * as units, each a navigation pack followed by one group of pictures and the stream packs due
 * meanwhile. MuxTitle gives every pack its own time slot, picks whichever source is due first, and
 * holds video back while the simulated decoder buffer is full. A unit is built in memory, because
 * its navigation pack describes packs that come after it. Distances to later units are known only
 * at the end, so patchSearchInfo goes back and writes them into the file cell by cell.
 */
#include "Mux.h"

#include <algorithm>
#include <deque>

#include "Packs.h"

namespace dvdvideo {

namespace {

const uint64_t kPackTicks = 147;          // one pack at the mux rate
const uint64_t kVideoLead = 45000;        // a picture arrives at most 0.5 s before it is decoded
const long long kVideoBuffer = 232 * 1024;  // the decoder's video buffer
const uint64_t kNever = ~0ull;

// The decoder's video buffer: bytes that arrived, and when each picture's
// bytes leave it (at its decoding time).
class VideoBuffer {
public:
    // Bytes of one picture arrive in several packs and are merged into one entry. Calls have to
    // come in decoding order, since fits walks the queue from the front.
    void add(uint64_t leaves, size_t bytes) {
        if (!m_queue.empty() && m_queue.back().first == leaves) m_queue.back().second += (long long)bytes;
        else m_queue.push_back({leaves, (long long)bytes});
        m_fill += (long long)bytes;
    }
    // The earliest time from t on when a pack's data fits.
    uint64_t fits(uint64_t t) {
        // Pictures decoded by t leave the queue for good, so t should not go back between calls.
        while (!m_queue.empty() && m_queue.front().first <= t) {
            m_fill -= m_queue.front().second;
            m_queue.pop_front();
        }
        long long fill = m_fill;
        if (fill + kSector <= kVideoBuffer) return t;
        for (const auto& e : m_queue) {
            fill -= e.second;
            // The pack waits until enough pictures have been decoded. With 2048-byte sectors that
            // happens once more than 235520 bytes are held.
            if (fill + kSector <= kVideoBuffer) return std::max(t, e.first);
        }
        return t;
    }

private:
    std::deque<std::pair<uint64_t, long long>> m_queue;
    long long m_fill = 0;
};

void putRelative(uint8_t* p, long long offset) {
    // The top bit marks a valid distance in sectors; 0x3FFFFFFF means there is no such unit.
    be32(p, offset < 0 ? 0x3FFFFFFFu : (uint32_t)offset | 0x80000000u);
}

// Fills the search information (and the video object's end) of a cell's
// navigation packs once all its units are written.
HRESULT patchSearchInfo(VobFiles& files, const std::vector<VobuEntry>& vobus, size_t first, size_t count,
                        uint64_t vobEnd) {
    // Steps of the forward table (far to near) and the backward table (near
    // to far), in half seconds.
    static const int kForward[19] = {240, 120, 60, 20, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const size_t end = first + count;
    auto unitAt = [&](long long t) -> long long {  // the unit playing at time t, or -1 before the cell
        if (t < (long long)vobus[first].start) return -1;
        size_t lo = first, hi = end;
        // Binary search: the unit at lo has started by t, and hi is a later unit or the cell's
        // end. A time after the last unit's start gives that last unit.
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if ((long long)vobus[mid].start <= t) lo = mid;
            else hi = mid;
        }
        return (long long)lo;
    };
    // DSI bytes 44 to 402: the video object's times, no seamless gaps or
    // angles, then the search information.
    uint8_t block[402 - 44] = {};
    be32(block, (uint32_t)kTitleBase);
    be32(block + 4, (uint32_t)(kTitleBase + vobEnd));
    uint8_t* sri = block + (234 - 44);
    for (size_t i = first; i < end; ++i) {
        long long here = vobus[i].sector;
        long long cellEnd = (long long)vobus[end - 1].start;
        for (int j = 0; j < 19; ++j) {
            long long t = (long long)vobus[i].start + kForward[j] * 45000LL;
            long long m = t > cellEnd + 45000 ? -1 : unitAt(t);
            // A long unit may still be playing at the target time. Pointing at itself would not
            // move, so the next unit is used, or none at the cell's end.
            if (m >= 0 && (size_t)m == i) m = i + 1 < end ? (long long)i + 1 : -1;
            putRelative(sri + 4 + 4 * j, m < 0 ? -1 : (long long)vobus[m].sector - here);
            // The same steps in reverse order: j = 0 goes back 1 x 45000 ticks, half a second, and
            // j = 18 goes back 240 steps, two minutes.
            long long b = (long long)vobus[i].start - kForward[18 - j] * 45000LL;
            long long n = unitAt(b);
            if (n >= 0 && (size_t)n == i) n = -1;
            putRelative(sri + 88 + 4 * j, n < 0 ? -1 : here - (long long)vobus[n].sector);
        }
        long long next = i + 1 < end ? (long long)vobus[i + 1].sector - here : -1;
        long long prev = i > first ? here - (long long)vobus[i - 1].sector : -1;
        putRelative(sri + 0, next);
        putRelative(sri + 80, next);
        putRelative(sri + 84, prev);
        putRelative(sri + 164, prev);
        // Replaces bytes 44 to 401 of the search data and leaves what MuxTitle wrote on either
        // side of them.
        HRESULT hr = files.patch(vobus[i].sector, kDsiAt + 44, block, sizeof block);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace

HRESULT MuxTitle(VobFiles& files, GopSource& video, const std::vector<PackStream*>& streams,
                 const MuxSettings& settings, TitleLayout* layout) {
    const uint64_t base = kTitleBase;
    const TvFormat& fmt = settings.format;
    Gop cur, next;
    bool more = false, haveNext = false;
    HRESULT hr = video.next(&cur, &more);
    if (FAILED(hr)) return hr;
    if (!more || cur.pictures.empty()) return E_INVALIDARG;
    // One group is read ahead, so that stream packs can be timed against the next unit's video.
    hr = video.next(&next, &haveNext);
    if (FAILED(hr)) return hr;

    uint64_t lastScr = 0;
    bool anyPack = false;
    // Packs are at least 147 ticks apart. slot claims a time, while earliest only asks, so
    // candidates can be compared before one is chosen.
    auto earliest = [&](uint64_t t) { return anyPack ? std::max(t, lastScr + kPackTicks) : t; };
    auto slot = [&](uint64_t t) {
        lastScr = earliest(t);
        anyPack = true;
        return lastScr;
    };
    VideoBuffer buffer;
    // When the next pack of a group's picture may be sent.
    auto videoTime = [&](const Gop& g, size_t pic) {
        // A negative decoding time wraps in unsigned arithmetic and so subtracts from the base.
        uint64_t decode = base + g.pictures[pic].dts;
        return buffer.fits(earliest(decode > kVideoLead ? decode - kVideoLead : 0));
    };
    auto streamTime = [&](const PackStream* s) {
        uint64_t due = base + s->due();
        return earliest(due > s->lead() ? due - s->lead() : 0);
    };

    std::vector<size_t> cellFirstVobu;
    CellEntry cell;
    uint64_t cellStart = 0;
    std::vector<uint8_t> unit;
    while (true) {
        if (cellFirstVobu.empty() || cur.cellStart) {
            if (!cellFirstVobu.empty()) {
                // The cell ended with the unit written last; cur already belongs to the next one.
                cell.lastSector = files.sectors() - 1;
                cell.ticks = cur.start - cellStart;
                layout->cells.push_back(cell);
            }
            cell = CellEntry();
            cell.firstSector = files.sectors();
            cellStart = cur.start;
            cellFirstVobu.push_back(layout->vobus.size());
        }
        const uint8_t cellNumber = (uint8_t)cellFirstVobu.size();
        const size_t pictures = cur.pictures.size();
        unit.assign(kSector, 0);
        // The navigation pack takes the first slot of the unit, and its tables are filled in once
        // the unit is complete.
        uint64_t navScr = slot(videoTime(cur, 0));
        PutNavPack(unit.data(), navScr);
        int refEnd[3] = {0, 0, 0}, refs = 0;
        int firstPack[2][8];
        std::fill(&firstPack[0][0], &firstPack[0][0] + 16, -1);
        size_t videoAt = 0, pic = 0;
        while (true) {
            bool videoLeft = videoAt < cur.bytes.size();
            uint64_t vt = videoLeft ? videoTime(cur, pic) : haveNext ? videoTime(next, 0) : kNever;
            PackStream* best = nullptr;
            uint64_t bt = kNever;
            for (PackStream* s : streams)
                if (s->pending()) {
                    uint64_t t = streamTime(s);
                    if (t < bt) {
                        bt = t;
                        best = s;
                    }
                }
            // When the group's video is out, streams due before the next group's video still go
            // into this unit. After the last group the remaining pending packs are drained here.
            if (!videoLeft && !(best && (bt < vt || !haveNext))) break;
            size_t at = unit.size();
            unit.resize(at + kSector);
            uint8_t* pack = unit.data() + at;
            int packNumber = (int)(at / kSector);
            if (best && bt < vt) {
                hr = best->put(pack, slot(bt), base);
                if (FAILED(hr)) return hr;
                int& first = firstPack[best->subpicture() ? 1 : 0][best->number & 7];
                if (first < 0) first = packNumber;
                continue;
            }
            // The first picture that starts within what this pack can take
            // gives the pack its time stamps.
            size_t room = PesCapacity(0, true, true);
            // A picture begun in an earlier pack doesn't count; the next one may start in this
            // pack.
            size_t first = pic + (cur.pictures[pic].offset == videoAt ? 0 : 1);
            uint64_t pts = kNoTime, dts = kNoTime;
            if (first < pictures && cur.pictures[first].offset < videoAt + room) {
                pts = base + cur.pictures[first].pts;
                dts = base + cur.pictures[first].dts;
                if (dts == pts) dts = kNoTime;
            }
            size_t end = videoAt + PutPesPack(pack, slot(vt), 0xE0, nullptr, 0, cur.bytes.data() + videoAt,
                                               cur.bytes.size() - videoAt, pts, dts);
            // Credits the pack's bytes to the pictures they belong to, as one pack can end one
            // picture and begin the next. Each share leaves the buffer at its own decoding time.
            while (videoAt < end) {
                size_t picEnd = pic + 1 < pictures ? cur.pictures[pic + 1].offset : cur.bytes.size();
                size_t take = std::min(end, picEnd) - videoAt;
                buffer.add(base + cur.pictures[pic].dts, take);
                videoAt += take;
                if (videoAt == picEnd) {
                    // Keeps the packs in which the first three reference pictures end, so that
                    // fast playback can stop reading there.
                    if (cur.pictures[pic].reference && refs < 3) refEnd[refs++] = packNumber;
                    if (pic + 1 < pictures) ++pic;
                }
            }
        }

        const uint32_t count = (uint32_t)(unit.size() / kSector);
        const uint32_t sector = files.sectors();
        uint8_t* pci = unit.data() + kPciAt;
        uint8_t* dsi = unit.data() + kDsiAt;
        be32(pci + 0, sector);
        be32(pci + 12, (uint32_t)(base + cur.start));
        be32(pci + 16, (uint32_t)(base + cur.end));
        if (cur.sequenceEnd) be32(pci + 20, (uint32_t)(base + cur.end));
        PutDvdTime(pci + 24, cur.start - cellStart, fmt.pal);
        if (!settings.highlight.empty()) {
            memcpy(pci + 96, settings.highlight.data(), std::min<size_t>(settings.highlight.size(), 979 - 96));
            // Overwrites the first bytes of the copied table: status 1, then the cell's start as
            // the start of the highlight.
            be16(pci + 96, 1);
            be32(pci + 98, (uint32_t)(base + cellStart));
        }
        be32(dsi + 0, (uint32_t)navScr);
        be32(dsi + 4, sector);
        be32(dsi + 8, count - 1);
        for (int r = 0; r < 3; ++r) be32(dsi + 12 + 4 * r, (uint32_t)refEnd[r]);
        be16(dsi + 24, settings.vobId);
        dsi[27] = cellNumber;
        PutDvdTime(dsi + 28, cur.start - cellStart, fmt.pal);
        for (int i = 234; i < 402; i += 4) be32(dsi + i, 0x3FFFFFFF);
        for (const PackStream* s : streams) {
            int n = s->number & 7;
            int first = firstPack[s->subpicture() ? 1 : 0][n];
            // Pack 0 is the navigation pack, so a valid first pack is above 0. A missing
            // sub-picture is written as 0, a missing audio stream as 0x3FFF.
            if (s->subpicture()) be32(dsi + 418 + 4 * n, first > 0 ? (uint32_t)first : 0);
            else be16(dsi + 402 + 2 * n, first > 0 ? (uint16_t)first : 0x3FFF);
        }
        VobuEntry v;
        v.sector = sector;
        v.start = cur.start;
        layout->vobus.push_back(v);
        cell.lastVobuStart = sector;
        hr = files.write(unit.data(), count);
        if (FAILED(hr)) return hr;
        if (settings.progress && !settings.progress(cur.end)) return E_ABORT;
        layout->ticks = cur.end;
        if (!haveNext) break;
        cur = std::move(next);
        next = Gop();
        hr = video.next(&next, &haveNext);
        if (FAILED(hr)) return hr;
    }
    cell.lastSector = files.sectors() - 1;
    cell.ticks = layout->ticks - cellStart;
    layout->cells.push_back(cell);
    // A closing index, so that each cell's count is the difference of two neighbours.
    cellFirstVobu.push_back(layout->vobus.size());
    for (size_t c = 0; c + 1 < cellFirstVobu.size(); ++c) {
        hr = patchSearchInfo(files, layout->vobus, cellFirstVobu[c], cellFirstVobu[c + 1] - cellFirstVobu[c],
                             layout->ticks);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace dvdvideo
