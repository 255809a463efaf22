#include <mpegcodec/MpegCodec.h>

#include <algorithm>
#include <cstring>

#include "ScanInformation.h"

namespace mpegcodec {

namespace {

const uint8_t kVideoId = 0xE0, kAudioId = 0xC0, kPaddingId = 0xBE;

// What the formats prescribe for their packs.
struct PackFormat {
    bool mpeg2;
    size_t pack;             // bytes of a pack, one per sector
    uint64_t ticks27Num;     // 27 MHz ticks per pack: ticks27Num / ticks27Den
    uint64_t ticks27Den;
    uint32_t muxRate;        // 50 bytes/s units
    uint32_t videoBuffer;    // the decoder's buffers (system target decoder), bytes
    uint32_t audioBuffer;
    size_t audioTrailer;     // zero bytes that close each audio sector (Video CD)
    bool splitSystemHeaders; // Video CD: one system header per stream, each in a pack of its own
    bool navPacks;           // DVD: each group begins with a navigation pack (left blank here)
    bool accessPoints;       // Video CD, SVCD: a group's headers and intra picture begin in one pack
};

PackFormat FormatOf(DiscFormat f) {
    switch (f) {
    case DiscFormat::Vcd:
        // 75 sectors a second, each counted at 2352 bytes in the mux rate.
        return {false, 2324, 27000000, 75, 3528, 46 * 1024, 4096, 20, true, false, true};
    case DiscFormat::Svcd:
        return {true, 2324, 27000000, 150, 7056, 230 * 1024, 4096, 0, false, false, true};
    case DiscFormat::Dvd:
    default:
        // 10.08 Mbit/s.
        return {true, 2048, 2048ull * 8 * 27000000, 10080000, 25200, 232 * 1024, 4096, 0, false, true, false};
    }
}

void PutTimestamp(uint8_t* p, int prefix, uint64_t t) {
    p[0] = (uint8_t)(prefix << 4 | ((t >> 30) & 7) << 1 | 1);
    p[1] = (uint8_t)(t >> 22);
    p[2] = (uint8_t)(((t >> 15) & 0x7F) << 1 | 1);
    p[3] = (uint8_t)(t >> 7);
    p[4] = (uint8_t)((t & 0x7F) << 1 | 1);
}

// A packet's start code prefix, stream id and length.
void PutPacketStart(uint8_t* p, uint8_t id, size_t length) {
    p[0] = 0, p[1] = 0, p[2] = 1, p[3] = id;
    p[4] = (uint8_t)(length >> 8), p[5] = (uint8_t)length;
}

// A padding packet of `bytes` in all (6 at least).
void PutPadding(uint8_t* p, size_t bytes) {
    PutPacketStart(p, kPaddingId, bytes - 6);
    std::memset(p + 6, 0xFF, bytes - 6);
}

// One access unit of an elementary stream as the multiplexer sees it.
struct Unit {
    size_t start = 0, end = 0;  // bytes of the unit in the stream
    size_t stampAt = 0;         // the byte whose packet carries the unit's time stamps
    size_t headersAt = 0;       // a group's first header (its sequence header)
    uint64_t removal = 0;       // 90 kHz: when the decoder takes the unit out of its buffer
    uint64_t pts = 0, dts = 0;
    bool hasDts = false;
    bool groupStart = false;
};

struct Elementary {
    uint8_t id = 0;
    const std::vector<uint8_t>* bytes = nullptr;
    std::vector<Unit> units;
    uint32_t buffer = 0;
    // Progress of one pass.
    size_t sent = 0;         // bytes delivered
    size_t complete = 0;     // units wholly delivered
    size_t removed = 0;      // units taken out by the decoder
    size_t stamped = 0;      // units whose stamp byte has been delivered
    size_t navigated = 0;    // groups whose navigation pack has been laid out (DVD)
    bool describedBuffer = false;
    size_t size() const { return bytes->size(); }
    bool done() const { return sent >= size(); }
};

class Interleaver {
public:
    Interleaver(DiscFormat format, Elementary* video, Elementary* audio)
        : m_fmt(FormatOf(format)), m_video(video), m_audio(audio) {}

    // Lays out the packs with the streams' removal times as given; false
    // when a unit cannot reach the decoder in time.
    bool run(std::vector<uint8_t>& out, std::vector<Placement>& placements, std::vector<uint32_t>& unitSectors,
             std::string* why);

private:
    uint64_t scr27(uint64_t pack) const { return pack * m_fmt.ticks27Num / m_fmt.ticks27Den; }
    uint64_t time90(uint64_t pack) const { return scr27(pack) / 300; }
    size_t packHeader(uint8_t* p, uint64_t pack) const;
    size_t systemHeader(uint8_t* p, bool video, bool audio) const;
    // A blank navigation pack: the DVD system header and the two packets of
    // presentation and search information, filled when the title is authored.
    void navigationPack(uint8_t* p, uint64_t pack) const;
    // Bytes of a data packet's header before its payload.
    size_t pesHeaderBytes(const Elementary& e, bool stamp, bool describeBuffer) const;
    void advance(Elementary& e, uint64_t now);
    // The payload the stream may send now in a packet of `capacity` (0: none).
    size_t mayCarry(const Elementary& e, uint64_t now, size_t capacity) const;

    PackFormat m_fmt;
    Elementary* m_video;
    Elementary* m_audio;
};

size_t Interleaver::packHeader(uint8_t* p, uint64_t pack) const {
    const uint64_t t27 = scr27(pack), base = t27 / 300, ext = t27 % 300;
    p[0] = 0, p[1] = 0, p[2] = 1, p[3] = 0xBA;
    if (!m_fmt.mpeg2) {
        PutTimestamp(p + 4, 2, base);
        p[9] = (uint8_t)(0x80 | (m_fmt.muxRate >> 15));
        p[10] = (uint8_t)(m_fmt.muxRate >> 7);
        p[11] = (uint8_t)((m_fmt.muxRate & 0x7F) << 1 | 1);
        return 12;
    }
    p[4] = (uint8_t)(0x40 | ((base >> 30) & 7) << 3 | 4 | ((base >> 28) & 3));
    p[5] = (uint8_t)(base >> 20);
    p[6] = (uint8_t)(((base >> 15) & 0x1F) << 3 | 4 | ((base >> 13) & 3));
    p[7] = (uint8_t)(base >> 5);
    p[8] = (uint8_t)((base & 0x1F) << 3 | 4 | ((ext >> 7) & 3));
    p[9] = (uint8_t)((ext & 0x7F) << 1 | 1);
    p[10] = (uint8_t)(m_fmt.muxRate >> 14);
    p[11] = (uint8_t)(m_fmt.muxRate >> 6);
    p[12] = (uint8_t)((m_fmt.muxRate & 0x3F) << 2 | 3);
    p[13] = 0xF8;  // no stuffing
    return 14;
}

size_t Interleaver::systemHeader(uint8_t* p, bool video, bool audio) const {
    const size_t streams = (video ? 1 : 0) + (audio ? 1 : 0);
    const size_t length = 6 + 3 * streams;
    PutPacketStart(p, 0xBB, length);
    p[6] = (uint8_t)(0x80 | (m_fmt.muxRate >> 15));
    p[7] = (uint8_t)(m_fmt.muxRate >> 7);
    p[8] = (uint8_t)((m_fmt.muxRate & 0x7F) << 1 | 1);
    // Audio bound, not fixed rate, constrained parameters (Video CD).
    p[9] = (uint8_t)((audio ? 1 : 0) << 2 | (m_fmt.mpeg2 ? 0 : 1));
    // Audio and video locked to the system clock, marker, video bound.
    p[10] = (uint8_t)(0xE0 | (video ? 1 : 0));
    p[11] = 0xFF;
    size_t at = 12;
    auto bound = [&](uint8_t id, bool scale1024, uint32_t bytes) {
        uint32_t size = scale1024 ? bytes / 1024 : bytes / 128;
        p[at++] = id;
        p[at++] = (uint8_t)(0xC0 | (scale1024 ? 0x20 : 0) | (size >> 8));
        p[at++] = (uint8_t)size;
    };
    if (video) bound(m_video->id, true, m_fmt.videoBuffer);
    if (audio) bound(kAudioId, false, m_fmt.audioBuffer);
    return at;
}

void Interleaver::navigationPack(uint8_t* p, uint64_t pack) const {
    std::memset(p, 0, m_fmt.pack);
    size_t at = packHeader(p, pack);
    // System header: the DVD's streams by kind (all video, all MPEG audio,
    // private streams 1 and 2) with their buffers.
    const uint32_t video = m_fmt.videoBuffer / 1024, audio = m_fmt.audioBuffer / 128;
    const uint8_t system[] = {0, 0, 1, 0xBB, 0, 18,
                              (uint8_t)(0x80 | (m_fmt.muxRate >> 15)), (uint8_t)(m_fmt.muxRate >> 7),
                              (uint8_t)((m_fmt.muxRate & 0x7F) << 1 | 1), 0x04, 0xE1, 0x7F,
                              0xB9, (uint8_t)(0xE0 | video >> 8), (uint8_t)video,
                              0xB8, (uint8_t)(0xC0 | audio >> 8), (uint8_t)audio,
                              0xBD, 0xC0, 0x00,
                              0xBF, 0xE0, 0x02};
    std::memcpy(p + at, system, sizeof system);
    at += sizeof system;
    // Presentation control (980 bytes) and search information (1018).
    for (int k = 0; k < 2; ++k) {
        const size_t len = k ? 1018 : 980;
        PutPacketStart(p + at, 0xBF, len);
        p[at + 6] = (uint8_t)k;
        at += 6 + len;
    }
}

size_t Interleaver::pesHeaderBytes(const Elementary& e, bool stamp, bool describeBuffer) const {
    const Unit* u = stamp ? &e.units[e.stamped] : nullptr;
    size_t n = 6;
    if (!m_fmt.mpeg2) {
        n += describeBuffer ? 2 : 0;
        n += !u ? 1 : u->hasDts ? 10 : 5;
    } else {
        n += 3;
        n += !u ? 0 : u->hasDts ? 10 : 5;
        n += describeBuffer ? 3 : 0;
    }
    return n;
}

void Interleaver::advance(Elementary& e, uint64_t now) {
    while (e.removed < e.units.size() && e.units[e.removed].removal <= now) ++e.removed;
}

size_t Interleaver::mayCarry(const Elementary& e, uint64_t now, size_t capacity) const {
    if (e.done()) return 0;
    // Nothing more than a second ahead of its decoding: a unit not due
    // within a second is not begun.
    const size_t n = e.units.size();
    if (e.complete < n && e.units[e.complete].removal > now + 90000) return 0;
    size_t bring = std::min(capacity, e.size() - e.sent);
    if (e.complete + 1 < n && e.units[e.complete + 1].removal > now + 90000)
        bring = std::min(bring, e.units[e.complete].end - e.sent);
    // A DVD group begins in a pack of its own, after its navigation pack.
    if (m_fmt.navPacks)
        for (size_t k = e.complete + 1; k < n && e.units[k].start < e.sent + bring; ++k)
            if (e.units[k].groupStart && e.units[k].start > e.sent) {
                bring = e.units[k].start - e.sent;
                break;
            }
    // A Video CD's or SVCD's group begins where a player may start (an
    // access point sector): its sequence header, group header and intra
    // picture in one pack.  A group whose picture would begin in a later
    // pack waits for the next one.
    if (m_fmt.accessPoints)
        for (size_t k = e.complete; k < n && e.units[k].start < e.sent + bring; ++k) {
            const Unit& u = e.units[k];
            if (u.groupStart && u.headersAt > e.sent && u.headersAt < e.sent + bring && u.stampAt + 4 > e.sent + bring) {
                bring = u.headersAt - e.sent;
                break;
            }
        }
    // Room in the decoder's buffer for what the packet brings.
    const size_t held = e.sent - (e.removed ? e.units[e.removed - 1].end : 0);
    return held + bring <= e.buffer ? bring : 0;
}

bool Interleaver::run(std::vector<uint8_t>& out, std::vector<Placement>& placements,
                      std::vector<uint32_t>& unitSectors, std::string* why) {
    const size_t packSize = m_fmt.pack;
    const uint64_t packTicks = (m_fmt.ticks27Num / m_fmt.ticks27Den + 299) / 300 + 1;
    out.clear();
    placements.clear();
    unitSectors.assign(m_video->units.size(), 0);
    Elementary* streams[2] = {m_video, m_audio};
    for (Elementary* e : streams)
        if (e) e->sent = e->complete = e->removed = e->stamped = e->navigated = 0, e->describedBuffer = false;
    uint64_t pack = 0;
    std::vector<uint8_t> sector(packSize);
    // Padding packs in a row, and how many make ten seconds.
    uint64_t idle = 0;
    const uint64_t idleLimit = 10ull * 27000000 * m_fmt.ticks27Den / m_fmt.ticks27Num;
    // The system headers first.
    const int headerPacks = m_fmt.navPacks ? 0 : m_fmt.splitSystemHeaders && m_audio ? 2 : 1;
    for (int h = 0; h < headerPacks; ++h, ++pack) {
        std::fill(sector.begin(), sector.end(), 0);
        size_t at = packHeader(sector.data(), pack);
        bool v = !m_fmt.splitSystemHeaders || h == 0, a = m_audio && (!m_fmt.splitSystemHeaders || h == 1);
        at += systemHeader(&sector[at], v, a);
        PutPadding(&sector[at], packSize - (h == 1 ? m_fmt.audioTrailer : 0) - at);
        out.insert(out.end(), sector.begin(), sector.end());
    }
    for (;; ++pack) {
        const uint64_t now = time90(pack), arrived = now + packTicks;
        for (Elementary* e : streams)
            if (e) {
                advance(*e, now);
                if (e->complete < e->units.size() && e->units[e->complete].removal < arrived) {
                    *why = std::string(e == m_video ? "the video" : "the audio") +
                           " cannot reach the decoder in time";
                    return false;
                }
            }
        if (m_video->done() && (!m_audio || m_audio->done())) break;
        // The stream whose next unit is due first, among those whose
        // buffers have room.
        Elementary* pick = nullptr;
        size_t pickCapacity = 0, pickPayload = 0;
        bool pickStamp = false;
        const size_t header = m_fmt.mpeg2 ? 14 : 12;
        for (Elementary* e : streams) {
            if (!e || e->done()) continue;
            const size_t end = packSize - (e == m_audio ? m_fmt.audioTrailer : 0);
            const bool describe = !e->describedBuffer && m_fmt.mpeg2;
            // With a time stamp when a unit's stamp byte falls in the packet.
            bool stamp = e->stamped < e->units.size();
            size_t capacity = end - header - pesHeaderBytes(*e, stamp, describe);
            size_t payload = mayCarry(*e, now, capacity);
            if (stamp && e->units[e->stamped].stampAt >= e->sent + payload) {
                stamp = false;
                capacity = end - header - pesHeaderBytes(*e, false, describe);
                payload = mayCarry(*e, now, capacity);
            }
            if (!payload) continue;
            const Unit& due = e->units[std::min(e->complete, e->units.size() - 1)];
            if (!pick || due.removal < pick->units[std::min(pick->complete, pick->units.size() - 1)].removal)
                pick = e, pickCapacity = capacity, pickPayload = payload, pickStamp = stamp;
        }
        // A group's navigation pack goes before the group; nothing goes
        // before the first.
        const bool atGroup = m_fmt.navPacks && m_video->complete < m_video->units.size() &&
                             m_video->units[m_video->complete].groupStart &&
                             m_video->units[m_video->complete].start == m_video->sent;
        if (atGroup && m_video->navigated <= m_video->complete && (pick == m_video || pack == 0)) {
            navigationPack(sector.data(), pack);
            m_video->navigated = m_video->complete + 1;
            out.insert(out.end(), sector.begin(), sector.end());
            continue;
        }
        if (m_fmt.navPacks && pack == 0) pick = nullptr;
        std::fill(sector.begin(), sector.end(), 0);
        size_t at = packHeader(sector.data(), pack);
        if (!pick) {
            // Streams whose next units lie far apart in time are not one
            // programme.
            if (++idle > idleLimit) {
                *why = "the streams leave more than ten seconds with nothing to carry";
                return false;
            }
            PutPadding(&sector[at], packSize - at);
            out.insert(out.end(), sector.begin(), sector.end());
            continue;
        }
        idle = 0;
        Elementary& e = *pick;
        const size_t end = packSize - (pick == m_audio ? m_fmt.audioTrailer : 0);
        const bool describe = !e.describedBuffer && m_fmt.mpeg2;
        const size_t payload = pickPayload;
        // Short of a full packet: the rest of the sector is a padding packet,
        // or stuffing in the header when too small for one.
        size_t left = pickCapacity - payload, stuffing = 0;
        if (left > 0 && left < 6) stuffing = left, left = 0;
        const size_t packetEnd = end - left;
        const size_t length = packetEnd - at - 6;
        uint8_t* p = &sector[at];
        PutPacketStart(p, e.id, length);
        size_t k = 6;
        const Unit* u = pickStamp ? &e.units[e.stamped] : nullptr;
        auto stamps = [&] {
            if (u && u->hasDts) {
                PutTimestamp(p + k, 3, u->pts);
                PutTimestamp(p + k + 5, 1, u->dts);
                k += 10;
            } else if (u) {
                PutTimestamp(p + k, 2, u->pts);
                k += 5;
            }
        };
        if (!m_fmt.mpeg2) {
            for (size_t s = 0; s < stuffing; ++s) p[k++] = 0xFF;
            stamps();
            if (!u) p[k++] = 0x0F;
        } else {
            p[k++] = 0x81;  // MPEG-2 header, original
            p[k++] = (uint8_t)((u ? (u->hasDts ? 0xC0 : 0x80) : 0) | (describe ? 1 : 0));
            size_t fields = (u ? (u->hasDts ? 10 : 5) : 0) + (describe ? 3 : 0) + stuffing;
            p[k++] = (uint8_t)fields;
            stamps();
            if (describe) {
                // PES extension: the buffer the stream needs.
                const bool video = pick == m_video;
                uint32_t size = video ? e.buffer / 1024 : e.buffer / 128;
                p[k++] = 0x1E;
                p[k++] = (uint8_t)(0x40 | (video ? 0x20 : 0) | (size >> 8));
                p[k++] = (uint8_t)size;
                e.describedBuffer = true;
            }
            for (size_t s = 0; s < stuffing; ++s) p[k++] = 0xFF;
        }
        std::memcpy(p + k, e.bytes->data() + e.sent, payload);
        if (pick == m_video) placements.push_back({e.sent, payload, out.size() + at + k});
        if (left) PutPadding(&sector[packetEnd], left);
        const size_t from = e.sent;
        e.sent += payload;
        if (u) ++e.stamped;
        while (e.stamped < e.units.size() && e.units[e.stamped].stampAt < e.sent) ++e.stamped;
        while (e.complete < e.units.size() && e.units[e.complete].end <= e.sent) ++e.complete;
        if (pick == m_video)
            for (size_t i = 0; i < e.units.size(); ++i)
                if (e.units[i].start >= from && e.units[i].start < e.sent) unitSectors[i] = (uint32_t)pack;
        out.insert(out.end(), sector.begin(), sector.end());
    }
    // The end code closes the last pack, in a pack of its own.
    std::fill(sector.begin(), sector.end(), 0);
    size_t at = packHeader(sector.data(), pack);
    PutPadding(&sector[at], packSize - at - 4);
    const uint8_t endCode[4] = {0, 0, 1, 0xB9};
    std::memcpy(&sector[packSize - 4], endCode, 4);
    out.insert(out.end(), sector.begin(), sector.end());
    return true;
}

// The offset of the picture start code of a unit: its time stamps go with
// the packet that carries it.
size_t PictureStart(const std::vector<uint8_t>& s, size_t from, size_t end) {
    for (size_t i = from; i + 4 <= end; ++i)
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1 && s[i + 3] == 0) return i;
    return from;
}

// The first start code of a unit: zero stuffing may come before it.
size_t HeadersStart(const std::vector<uint8_t>& s, size_t from, size_t picture) {
    for (size_t i = from; i + 3 <= picture; ++i)
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) return i;
    return from;
}

}  // namespace

bool Multiplex(DiscFormat format, const VideoStream& video, const AudioStream* audio, MuxedStream* out,
               std::string* error) {
    if (video.units.empty()) {
        *error = "no pictures to carry";
        return false;
    }
    const PackFormat fmt = FormatOf(format);
    Elementary v, a;
    // A Video CD's or SVCD's still picture travels as a still stream: 0xE1,
    // or 0xE2 in high resolution.
    const bool still = video.settings.stillPicture && format != DiscFormat::Dvd;
    v.id = !still ? kVideoId : video.settings.width >= 704 ? 0xE2 : 0xE1;
    v.bytes = &video.bytes;
    v.buffer = fmt.videoBuffer;
    const uint64_t firstDts = video.units[0].dts;
    for (const AccessUnit& au : video.units) {
        Unit u;
        u.start = au.offset;
        u.end = au.offset + au.size;
        u.stampAt = PictureStart(video.bytes, u.start, u.end);
        u.headersAt = HeadersStart(video.bytes, u.start, u.stampAt);
        u.groupStart = au.gopStart;
        v.units.push_back(u);
    }
    // The sequence end code goes with the last picture.
    v.units.back().end = video.bytes.size();
    const bool withAudio = audio && !audio->frames.empty();
    if (withAudio) {
        a.id = kAudioId;
        a.bytes = &audio->bytes;
        a.buffer = fmt.audioBuffer;
        for (const AudioFrame& f : audio->frames) {
            Unit u;
            u.start = u.stampAt = f.offset;
            u.end = f.offset + f.size;
            a.units.push_back(u);
        }
    }
    // The decoding of the first picture is put off until the packs can
    // bring every unit in time: from the stream's own start-up delay on,
    // a pack at a time.
    const uint64_t packTicks = std::max<uint64_t>(1, fmt.ticks27Num / fmt.ticks27Den / 300);
    std::vector<uint8_t> bytes;
    std::vector<Placement> placements;
    std::vector<uint32_t> unitSectors;
    std::string why;
    bool laid = false;
    // Beyond a few seconds a later start only fills the buffers sooner.
    // The first picture shown: the audio keeps its place beside it; audio
    // that begins earlier puts the start off until it can come first.
    uint64_t shown = video.units[0].pts;
    for (const AccessUnit& au : video.units) shown = std::min(shown, au.pts);
    const long long audioAhead = withAudio ? (long long)(shown - firstDts) + audio->delay : 0;
    const uint64_t earliest = audioAhead < 0 ? (uint64_t)-audioAhead + packTicks * 6 : 0;
    const uint64_t latest = std::max(video.startupDelay, earliest) + 3 * 90000;
    uint64_t start = std::max({packTicks * 3, video.startupDelay, earliest}), step = packTicks;
    for (int attempt = 0; start <= latest && !laid; ++attempt, start += step) {
        if (attempt >= 16) step += step / 2;
        for (size_t i = 0; i < v.units.size(); ++i) {
            const AccessUnit& au = video.units[i];
            v.units[i].dts = start + (au.dts - firstDts);
            v.units[i].pts = v.units[i].dts + (au.pts - au.dts);
            v.units[i].hasDts = au.pts != au.dts;
            v.units[i].removal = v.units[i].dts;
        }
        if (withAudio)
            for (size_t i = 0; i < a.units.size(); ++i)
                a.units[i].pts = a.units[i].removal = (uint64_t)((long long)(start + (shown - firstDts)) +
                                                                  audio->delay + (long long)audio->frames[i].pts);
        Interleaver mux(format, &v, withAudio ? &a : nullptr);
        laid = mux.run(bytes, placements, unitSectors, &why);
    }
    if (!laid) {
        *error = why + " within the format's rate and buffers";
        return false;
    }
    out->format = format;
    out->packSize = fmt.pack;
    out->bytes = std::move(bytes);
    out->videoStart = v.units[0].pts;
    out->intraSectors.clear();
    std::vector<uint64_t> intraTimes;
    std::vector<size_t> scanAt;
    for (size_t i = 0; i < video.units.size(); ++i)
        if (video.units[i].type == PictureType::I) {
            out->intraSectors.push_back(unitSectors[i]);
            intraTimes.push_back(v.units[i].pts);
            scanAt.push_back(video.units[i].scanInfoOffset);
        }
    if (format == DiscFormat::Svcd) FillScanInformation(out->bytes, placements, out->intraSectors, intraTimes, scanAt);
    return true;
}

}  // namespace mpegcodec
