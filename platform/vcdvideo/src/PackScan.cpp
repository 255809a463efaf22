#include "PackScan.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vcdvideo {

namespace {

bool IsVideo(uint8_t id) { return id >= 0xE0 && id <= 0xEF; }
bool IsAudio(uint8_t id) { return id >= 0xC0 && id <= 0xDF; }

uint64_t Timestamp(const uint8_t* p) {
    return (uint64_t)((p[0] >> 1) & 7) << 30 | (uint64_t)p[1] << 22 | (uint64_t)(p[2] >> 1) << 15 |
           (uint64_t)p[3] << 7 | (p[4] >> 1);
}

// The payload of a data packet after its header, and its PTS if any.
// False when the header does not read.
bool PacketPayload(const uint8_t* p, size_t len, size_t* at, bool* hasPts, uint64_t* pts) {
    size_t i = 0;
    *hasPts = false;
    if (len >= 3 && (p[0] & 0xC0) == 0x80) {  // MPEG-2
        const size_t headerLength = p[2];
        if ((p[1] & 0x80) && len >= 8) {
            *hasPts = true;
            *pts = Timestamp(p + 3);
        }
        *at = 3 + headerLength;
        return *at <= len;
    }
    while (i < len && p[i] == 0xFF && i < 16) ++i;  // MPEG-1 stuffing
    if (i < len && (p[i] & 0xC0) == 0x40) i += 2;   // buffer size
    if (i >= len) return false;
    if ((p[i] & 0xF0) == 0x20) {
        if (i + 5 > len) return false;
        *hasPts = true;
        *pts = Timestamp(p + i);
        i += 5;
    } else if ((p[i] & 0xF0) == 0x30) {
        if (i + 10 > len) return false;
        *hasPts = true;
        *pts = Timestamp(p + i);
        i += 10;
    } else if (p[i] == 0x0F) {
        i += 1;
    } else {
        return false;
    }
    *at = i;
    return true;
}

// MPEG frame_rate_code.
double FrameRate(int code) {
    static const double rates[16] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    return rates[code & 15];
}

// A group's time code as a frame count: hours, minutes, seconds and
// pictures at the nominal rate, less the numbers a drop-frame code skips
// (two a minute, but every tenth minute).
uint64_t TimeCodeFrames(const uint8_t* p, double fps) {
    const uint32_t v = (uint32_t)p[0] << 17 | (uint32_t)p[1] << 9 | (uint32_t)p[2] << 1 | p[3] >> 7;
    const bool drop = (v >> 24) & 1;
    const uint32_t hours = (v >> 19) & 31, minutes = (v >> 13) & 63, seconds = (v >> 6) & 63, pictures = v & 63;
    const uint32_t nominal = (uint32_t)(fps + 0.5);
    const uint64_t totalMinutes = (uint64_t)hours * 60 + minutes;
    uint64_t frames = (totalMinutes * 60 + seconds) * nominal + pictures;
    if (drop) frames -= 2 * (totalMinutes - totalMinutes / 10);
    return frames;
}

}  // namespace

PackInfo ScanPack(const uint8_t* pack, size_t bytes) {
    PackInfo info;
    if (bytes < 12 || pack[0] || pack[1] || pack[2] != 1 || pack[3] != 0xBA) return info;
    size_t at = (pack[4] & 0xC0) == 0x40 ? 14 + (pack[13] & 7) : 12;
    bool video = false, audio = false, other = false;
    uint8_t systemFirst = 0;
    // The video bytes of the pack in order, with the PTS of the packet each
    // picture start code lies in.
    std::vector<uint8_t> es;
    while (at + 4 <= bytes && !pack[at] && !pack[at + 1] && pack[at + 2] == 1) {
        const uint8_t id = pack[at + 3];
        if (id == 0xB9) {  // the stream's end code: the pack is kept
            other = true;
            break;
        }
        if (at + 6 > bytes) break;
        const size_t length = (size_t)pack[at + 4] << 8 | pack[at + 5];
        const uint8_t* body = pack + at + 6;
        if (at + 6 + length > bytes) break;
        if (id == 0xBB) {
            if (length > 6 && !systemFirst) systemFirst = body[6];
        } else if (IsVideo(id) || IsAudio(id)) {
            (IsVideo(id) ? video : audio) = true;
            size_t payload = 0;
            bool hasPts = false;
            uint64_t pts = 0;
            if (PacketPayload(body, length, &payload, &hasPts, &pts)) {
                if (hasPts) {
                    info.firstTime = info.hasTime ? std::min(info.firstTime, pts) : pts;
                    info.lastTime = info.hasTime ? std::max(info.lastTime, pts) : pts;
                    info.hasTime = true;
                }
                if (IsVideo(id)) es.insert(es.end(), body + payload, body + length);
            }
        } else if (id != 0xBE) {
            other = true;
        }
        at += 6 + length;
    }
    if (video) info.kind = PackKind::Video;
    else if (audio) info.kind = PackKind::Audio;
    else if (IsVideo(systemFirst)) info.kind = PackKind::Video;
    else if (IsAudio(systemFirst)) info.kind = PackKind::Audio;
    else if (other) info.kind = PackKind::Data;

    // An access point: sequence header, then group header, then an intra
    // picture, all starting in this pack.
    size_t sequenceAt = 0, groupAt = 0;
    bool sequence = false, group = false;
    for (size_t i = 0; i + 4 <= es.size(); ++i) {
        if (es[i] || es[i + 1] || es[i + 2] != 1) continue;
        const uint8_t code = es[i + 3];
        if (code == 0xB7) {
            info.sequenceEnd = true;
        } else if (code == 0xB3 && i + 8 <= es.size()) {
            sequence = true, sequenceAt = i;
        } else if (code == 0xB8 && sequence && i + 8 <= es.size()) {
            group = true, groupAt = i;
        } else if (code == 0x00) {
            if (group && i + 6 <= es.size() && ((es[i + 5] >> 3) & 7) == 1) {
                info.accessPoint = true;
                info.fps = FrameRate(es[sequenceAt + 7] & 0x0F);
                info.frame = TimeCodeFrames(&es[groupAt + 4], info.fps);
            }
            sequence = group = false;
        }
    }
    return info;
}

}  // namespace vcdvideo
