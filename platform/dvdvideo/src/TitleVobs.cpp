/*
 * Multiplexes PCM sound and still pictures into the sectors of a title, one cell for each chapter.
 * WriteTitleVobs() builds each unit in memory as a navigation pack followed by video and LPCM
 * packs in the order they are due, then fills in the navigation fields, which depend on those
 * packs, and writes it. Once a cell is complete, PatchSearchInfo() goes back and enters the
 * distances between its units. Sample position, last pack time and the layout carry over from unit
 * to unit, so the units have to be produced in order.
 */
#include "TitleVobs.h"

#include <algorithm>

#include "Packs.h"

namespace dvdvideo {

namespace {

const uint64_t kStartPts = 45000;  // first picture at 0.5 s
const uint64_t kLead = 18000;      // packs arrive 0.2 s before they are due
const uint64_t kPackTicks = 147;   // one pack at the mux rate
const uint32_t kLpcmSamples = 503; // sample frames per LPCM packet (fills a pack)

// Reads the source in large pieces and serves it by packet.
class PcmFeed {
public:
    PcmFeed(PcmSource* source, uint64_t samples) : m_source(source), m_left(samples) {}
    // Big-endian samples of the next n frames into out.
    HRESULT take(uint32_t n, uint8_t* out) {
        // Both need and m_fill are multiples of 4, so a piece never ends inside a sample and the
        // byte swap always finds its pair.
        uint32_t need = n * 4;
        while (need) {
            if (m_pos == m_fill) {
                HRESULT hr = refill();
                if (FAILED(hr)) return hr;
            }
            uint32_t k = std::min(need, m_fill - m_pos);
            const uint8_t* in = m_buf.data() + m_pos;
            for (uint32_t i = 0; i < k; i += 2) {
                out[i] = in[i + 1];
                out[i + 1] = in[i];
            }
            out += k;
            m_pos += k;
            need -= k;
        }
        return S_OK;
    }

private:
    HRESULT refill() {
        // Never asks for more than the announced samples. Nothing left means the caller wanted
        // more than that, which gives E_UNEXPECTED.
        uint64_t want = std::min<uint64_t>(m_left * 4, m_buf.size());
        if (!want) return E_UNEXPECTED;
        uint32_t got = 0;
        HRESULT hr = m_source->read(m_buf.data(), (uint32_t)want, &got);
        if (FAILED(hr)) return hr;
        // Drops an incomplete frame at the end, keeping the buffer in whole 4-byte frames.
        got &= ~3u;
        // The source holds less than it announced.
        if (!got) return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
        m_left -= got / 4;
        m_pos = 0;
        m_fill = got;
        return S_OK;
    }
    PcmSource* m_source;
    uint64_t m_left;
    std::vector<uint8_t> m_buf = std::vector<uint8_t>(kLpcmSamples * 4 * 256);
    uint32_t m_pos = 0, m_fill = 0;
};

// Writes a distance in sectors with the top bit set to mark it valid, so 12 becomes 0x8000000C; a
// negative value stands for no such unit.
void putRelative(uint8_t* p, long long offset) {
    be32(p, offset < 0 ? 0x3FFFFFFFu : (uint32_t)offset | 0x80000000u);
}

}  // namespace

HRESULT WriteTitleVobs(VobFiles& files, const TitleInput& title, const TvFormat& fmt,
                       const mpegcodec::StillEncoder& still, const BuildProgress& progress, uint64_t* done,
                       uint64_t total, TitleLayout* layout) {
    const uint64_t F = fmt.frameTicks;
    const uint64_t samples = title.samples;
    // One sample at 48 kHz is 15/8 ticks at 90 kHz, rounded up so that the pictures cover the last
    // sample.
    uint64_t audioTicks = (samples * 15 + 7) / 8;
    size_t chapters = std::max<size_t>(1, title.chapterStarts.size());
    uint64_t frames = std::max<uint64_t>((audioTicks + F - 1) / F, chapters);
    std::vector<uint64_t> cellStart(chapters + 1);
    for (size_t k = 0; k < chapters; ++k) {
        uint64_t s = k < title.chapterStarts.size() ? title.chapterStarts[k] : 0;
        // Rounds a chapter's start, given in samples, to the nearest frame. The first cell begins
        // at 0 whatever the list says.
        uint64_t f = k == 0 ? 0 : (s * 15 / 8 + F / 2) / F;
        if (k > 0) f = std::max(f, cellStart[k - 1] + 1);
        // Leaves a frame for this and each later chapter, so no cell is empty: with 100 frames and
        // 3 chapters, the second starts at 98 at the latest and the third at 99.
        cellStart[k] = std::min<uint64_t>(f, frames - (chapters - k));
    }
    cellStart[chapters] = frames;
    layout->ticks = frames * F;

    PcmFeed feed(title.source, samples);
    uint64_t nextSample = 0;
    auto audioDue = [&]() { return kStartPts + nextSample * 15 / 8 - kLead; };
    uint64_t lastScr = 0;
    bool anyPack = false;
    // Gives a pack its due time, or a later one if the previous pack is less than kPackTicks
    // before it. Each call moves the clock, so it is made once per pack, in the order of the
    // packs.
    auto scrFor = [&](uint64_t due) {
        uint64_t scr = anyPack ? std::max(due, lastScr + kPackTicks) : due;
        lastScr = scr;
        anyPack = true;
        return scr;
    };
    std::vector<uint8_t> unit;
    std::vector<uint8_t> pcm(kLpcmSamples * 4);

    for (size_t c = 0; c < chapters; ++c) {
        CellEntry cell;
        size_t firstVobu = layout->vobus.size();
        cell.firstSector = files.sectors();
        for (uint64_t g0 = cellStart[c]; g0 < cellStart[c + 1]; g0 += fmt.gopFrames) {
            uint64_t g1 = std::min<uint64_t>(g0 + fmt.gopFrames, cellStart[c + 1]);
            bool lastUnit = g1 == frames;
            // One tick before the unit's first video pack is due, which puts the navigation pack
            // in front. With 3600 ticks a frame the first one is due at 23399.
            uint64_t navDue = kStartPts + g0 * F - F - kLead - 1;
            uint64_t nextNavDue = kStartPts + g1 * F - F - kLead - 1;
            unit.assign(kSector, 0);
            uint64_t navScr = scrFor(navDue);
            PutNavPack(unit.data(), navScr);
            // The unit's pictures as one run of bytes; a pack carries the
            // time stamps of the first picture that starts in it.
            std::vector<uint8_t> video;
            std::vector<size_t> starts;
            for (uint64_t k = g0; k < g1; ++k) {
                starts.push_back(video.size());
                const std::vector<uint8_t>& pic = k == g0 ? still.firstFrame(k) : still.repeatFrame((int)(k - g0));
                video.insert(video.end(), pic.begin(), pic.end());
            }
            // A closing entry, the end of the last picture, lets the loops below find where each
            // picture ends.
            starts.push_back(video.size());
            int refEnd[3] = {0, 0, 0};
            int firstAudio = -1;
            size_t videoAt = 0, frame = 0;  // frame: the picture holding videoAt
            while (true) {
                bool videoLeft = videoAt < video.size();
                // Sound due before the next navigation pack belongs to this unit; the last unit
                // takes all that remains.
                bool audioLeft = nextSample < samples && (lastUnit || audioDue() < nextNavDue);
                if (!videoLeft && !audioLeft) break;
                uint64_t vDue = videoLeft ? kStartPts + (g0 + frame) * F - F - kLead : ~0ull;
                size_t at = unit.size();
                unit.resize(at + kSector);
                uint8_t* pack = unit.data() + at;
                if (videoLeft && (!audioLeft || vDue <= audioDue())) {
                    // The first picture starting within what this pack can take.
                    size_t room = PesCapacity(0, true, true);
                    // Inside a picture, the next one is the first that can start in this pack. The
                    // closing entry is no picture and gets no stamp.
                    size_t first = frame + (starts[frame] == videoAt ? 0 : 1);
                    uint64_t pts = kNoTime, dts = kNoTime;
                    if (first < starts.size() - 1 && starts[first] < videoAt + room) {
                        pts = kStartPts + (g0 + first) * F;
                        dts = pts - F;
                    }
                    videoAt += PutPesPack(pack, scrFor(vDue), 0xE0, nullptr, 0, video.data() + videoAt,
                                          video.size() - videoAt, pts, dts);
                    // One pack can complete several small repeat pictures, hence the loop. The
                    // packs in which the first three pictures end are noted for the navigation
                    // data.
                    while (frame + 1 < starts.size() && starts[frame + 1] <= videoAt) {
                        if (frame < 3) refEnd[frame] = (int)(at / kSector);
                        ++frame;
                    }
                } else {
                    uint32_t n = (uint32_t)std::min<uint64_t>(kLpcmSamples, samples - nextSample);
                    HRESULT hr = feed.take(n, pcm.data());
                    if (FAILED(hr)) return hr;
                    // Audio frames of 80 samples: those starting in this packet.
                    uint64_t firstFrame = (nextSample + 79) / 80;
                    uint64_t endFrame = (nextSample + n + 79) / 80;
                    uint8_t sub[7];
                    sub[0] = 0xA0;
                    sub[1] = (uint8_t)(endFrame - firstFrame);
                    // Counts from the pointer's own last byte, so 4 skips the three header bytes
                    // behind it and reaches the first sample. For frame 7 in the second packet it
                    // is 57 * 4 + 4 = 232.
                    uint32_t pointer = firstFrame < endFrame ? (uint32_t)((firstFrame * 80 - nextSample) * 4 + 4) : 0;
                    be16(sub + 2, pointer);
                    sub[4] = (uint8_t)(firstFrame % 20);
                    sub[5] = 0x01;  // 16 bits, 48 kHz, 2 channels
                    sub[6] = 0x80;
                    // A frame of 80 samples lasts 150 ticks.
                    uint64_t pts = firstFrame < endFrame ? kStartPts + firstFrame * 150 : kNoTime;
                    PutPesPack(pack, scrFor(audioDue()), 0xBD, sub, 7, pcm.data(), n * 4, pts, kNoTime);
                    if (firstAudio < 0) firstAudio = (int)(at / kSector);
                    nextSample += n;
                    *done += n * 4;
                }
            }
            uint32_t count = (uint32_t)(unit.size() / kSector);
            uint32_t sector = files.sectors();
            // The navigation pack is the unit's first sector. It is filled in now because the
            // unit's size and the positions of its pictures and sound are known only after the
            // loop.
            uint8_t* pci = unit.data() + kPciAt;
            uint8_t* dsi = unit.data() + kDsiAt;
            be32(pci + 0, sector);
            be32(pci + 12, (uint32_t)(kStartPts + g0 * F));
            be32(pci + 16, (uint32_t)(kStartPts + g1 * F));
            PutDvdTime(pci + 24, (g0 - cellStart[c]) * F, fmt.pal);
            be32(dsi + 0, (uint32_t)navScr);
            be32(dsi + 4, sector);
            be32(dsi + 8, count - 1);
            for (int r = 0; r < 3; ++r) be32(dsi + 12 + 4 * r, (uint32_t)refEnd[r]);
            be16(dsi + 24, 1);
            dsi[27] = (uint8_t)(c + 1);
            PutDvdTime(dsi + 28, (g0 - cellStart[c]) * F, fmt.pal);
            be32(dsi + 44, (uint32_t)kStartPts);
            be32(dsi + 48, (uint32_t)(kStartPts + frames * F));
            // Fills the 168 bytes that PatchSearchInfo() overwrites once the cell is written.
            for (int i = 234; i < 402; i += 4) be32(dsi + i, 0x3FFFFFFF);
            // Pack 0 is the navigation pack, so a real sound position is above 0.
            be16(dsi + 402, firstAudio > 0 ? (uint16_t)firstAudio : 0x3FFF);
            VobuEntry v;
            v.sector = sector;
            v.start = g0 * F;
            layout->vobus.push_back(v);
            cell.lastVobuStart = sector;
            HRESULT hr = files.write(unit.data(), count);
            if (FAILED(hr)) return hr;
            if (progress && !progress(*done, total)) return E_ABORT;
        }
        cell.lastSector = files.sectors() - 1;
        cell.ticks = (cellStart[c + 1] - cellStart[c]) * F;
        layout->cells.push_back(cell);
        // Waits for the end of the cell because the entries point forward to later units, and stay
        // within the cell.
        HRESULT hr = PatchSearchInfo(files, layout->vobus, firstVobu, layout->vobus.size() - firstVobu);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// Fills each unit's table with sector distances: 19 forward and 19 backward steps, with the direct
// neighbours around them. The units must be written already and sorted by start time.
HRESULT PatchSearchInfo(VobFiles& files, const std::vector<VobuEntry>& vobus, size_t first, size_t count) {
    // Steps of the forward table (far to near) and the backward table (near
    // to far), in half seconds.
    static const int kForward[19] = {240, 120, 60, 20, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const size_t end = first + count;
    auto unitAt = [&](long long t) -> long long {  // the unit playing at time t, or -1 outside the cell
        if (t < (long long)vobus[first].start) return -1;
        size_t lo = first, hi = end;
        // Keeps the start of lo at or before t and that of hi after it. A time past the end gives
        // the last unit, so the caller has to limit t.
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if ((long long)vobus[mid].start <= t) lo = mid;
            else hi = mid;
        }
        return (long long)lo;
    };
    for (size_t i = first; i < end; ++i) {
        uint8_t sri[168];
        long long here = vobus[i].sector;
        long long cellEnd = (long long)vobus[end - 1].start;
        for (int j = 0; j < 19; ++j) {
            long long t = (long long)vobus[i].start + kForward[j] * 45000LL;
            // cellEnd is the start of the last unit; a time up to half a second past it still
            // counts as that unit.
            long long m = t > cellEnd + 45000 ? -1 : unitAt(t);
            // A step too short to leave the unit leads to the next one, or to none from the last.
            // A backward step that stays inside the unit is marked as none.
            if (m >= 0 && (size_t)m == i) m = i + 1 < end ? (long long)i + 1 : -1;
            putRelative(sri + 4 + 4 * j, m < 0 ? -1 : (long long)vobus[m].sector - here);
            // The steps are read in reverse, so the backward table runs from half a second to 120
            // seconds.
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
        HRESULT hr = files.patch(vobus[i].sector, kDsiAt + 234, sri, sizeof sri);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace dvdvideo
