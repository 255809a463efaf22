#include "InfoFiles.h"

#include <discfs/CdSectors.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vcdvideo {

namespace {

void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 8), p[1] = uint8_t(v); }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v >> 16), Put16(p + 2, v); }
void PutMsf(uint8_t* p, uint32_t lba) {
    const discfs::BcdMsf m = discfs::MsfOfBlock(lba);
    p[0] = m.minute, p[1] = m.second, p[2] = m.frame;
}
// A playing time as BCD minutes, seconds and 1/75 s (whole 75ths played).
void PutTime(uint8_t* p, double seconds) {
    const uint32_t frames = (uint32_t)std::floor(seconds * 75 + 1e-6);
    p[0] = discfs::ToBcd(frames / 4500 % 100), p[1] = discfs::ToBcd(frames / 75 % 60), p[2] = discfs::ToBcd(frames % 75);
}

bool Svcd(const InfoInput& in) { return in.kind == DiscKind::Svcd; }

// The scan points: every half second of a playing time, the access point
// nearest to it (the earlier one of two as near).  The search file counts
// the disc's time, the scan data each track's own.
struct ScanPoints {
    std::vector<uint32_t> sectors;
    std::vector<size_t> firstOfTrack;  // index of each track's first point
};
ScanPoints Scan(const InfoInput& in, bool perTrack) {
    std::vector<std::pair<double, uint32_t>> all;  // time, sector
    std::vector<double> starts, ends;
    double total = 0;
    for (const TrackFacts& t : in.tracks) {
        const double start = perTrack ? 0 : total;
        starts.push_back(total);
        for (const auto& p : t.accessPoints) all.push_back({start + p.second, p.first});
        total += t.seconds;
        ends.push_back(perTrack ? t.seconds : total);
    }
    ScanPoints out;
    size_t first = 0;  // the track's first access point
    for (size_t i = 0; i < in.tracks.size(); ++i) {
        // Disc time: from where the track starts, nearest among all the
        // disc's points; track time: from 0, among the track's own.
        const size_t end = first + in.tracks[i].accessPoints.size();
        const size_t from = perTrack ? first : 0, to = perTrack ? end : all.size();
        out.firstOfTrack.push_back(out.sectors.size());
        double t = perTrack ? 0 : std::ceil(starts[i] * 2) / 2;
        size_t last = from;  // the last access point at or before t
        for (; t < ends[i] && from < to; t += 0.5) {
            while (last + 1 < to && all[last + 1].first <= t) ++last;
            size_t best = last;
            if (last + 1 < to && std::fabs(all[last + 1].first - t) < std::fabs(all[last].first - t)) best = last + 1;
            out.sectors.push_back(all[best].second);
        }
        first = end;
    }
    return out;
}

}  // namespace

size_t EntryCount(const InfoInput& in) {
    size_t n = 0;
    for (const TrackFacts& t : in.tracks) n += t.entries.size();
    return n;
}

std::vector<uint8_t> InfoFile(const InfoInput& in) {
    std::vector<uint8_t> f(2048, 0);
    memcpy(&f[0], Svcd(in) ? "SUPERVCD" : "VIDEO_CD", 8);
    f[8] = Svcd(in) ? 1 : 2;
    f[9] = 0;
    memset(&f[10], ' ', 16);
    memcpy(&f[10], in.albumId.data(), std::min<size_t>(16, in.albumId.size()));
    Put16(&f[26], 1);
    Put16(&f[28], 1);
    for (size_t i = 0; i < in.tracks.size() && i < 98; ++i)
        if (in.tracks[i].pal) f[30 + i / 8] |= uint8_t(1 << (i % 8));
    f[43] = in.extendedPlayback ? 0x80 : 0x00;
    Put32(&f[44], in.psdBytes);
    if (!in.segments.empty()) PutMsf(&f[48], in.segmentStart);
    f[51] = 8;  // list offsets count in units of 8 bytes
    Put16(&f[52], in.lists);
    Put16(&f[54], (uint32_t)in.segments.size());
    for (size_t i = 0; i < in.segments.size() && i < 1980; ++i) {
        const SegmentFacts& s = in.segments[i];
        const uint8_t video = !s.video ? 0 : (s.pal ? 4 : 0) + (s.still ? (s.highResolution ? 2 : 1) : 3);
        // Sound: a Video CD tells stereo (2) from one channel (1); a Super
        // Video CD counts streams (1).
        const uint8_t audio = !s.audio ? 0 : in.kind == DiscKind::Vcd ? 2 : 1;
        f[56 + i] = uint8_t(audio | video << 2 | (s.continuation ? 0x20 : 0));
    }
    return f;
}

std::vector<uint8_t> EntriesFile(const InfoInput& in) {
    std::vector<uint8_t> f(2048, 0);
    memcpy(&f[0], "ENTRYVCD", 8);
    f[8] = Svcd(in) ? 1 : 2;
    Put16(&f[10], (uint32_t)EntryCount(in));
    size_t at = 12;
    for (size_t t = 0; t < in.tracks.size(); ++t)
        for (uint32_t sector : in.tracks[t].entries) {
            if (at + 4 > f.size()) break;
            f[at] = discfs::ToBcd((uint32_t)t + 2);
            PutMsf(&f[at + 1], sector);
            at += 4;
        }
    return f;
}

std::vector<uint8_t> TracksFile(const InfoInput& in) {
    std::vector<uint8_t> f(2048, 0);
    memcpy(&f[0], "TRACKSVD", 8);
    f[8] = 1;
    f[10] = uint8_t(in.tracks.size());
    for (size_t i = 0; i < in.tracks.size(); ++i) {
        const TrackFacts& t = in.tracks[i];
        PutTime(&f[11 + 3 * i], t.seconds);
        f[11 + 3 * in.tracks.size() + i] = uint8_t((t.audio ? 1 : 0) | (t.pal ? 7 : 3) << 2);
    }
    return f;
}

std::vector<uint8_t> SearchFile(const InfoInput& in) {
    const ScanPoints points = Scan(in, false);
    std::vector<uint8_t> f(13 + 3 * points.sectors.size(), 0);
    memcpy(&f[0], "SEARCHSV", 8);
    f[8] = 1;
    Put16(&f[10], (uint32_t)points.sectors.size());
    f[12] = 1;  // a point every half second
    for (size_t i = 0; i < points.sectors.size(); ++i) PutMsf(&f[13 + 3 * i], points.sectors[i]);
    return f;
}

std::vector<uint8_t> ScanDataFile(const InfoInput& in) {
    const ScanPoints points = Scan(in, true);
    const size_t tracks = in.tracks.size();
    const size_t tableAt = 16 + 3 * tracks + 2 + 3 * tracks;
    std::vector<uint8_t> f(tableAt + 3 * points.sectors.size(), 0);
    memcpy(&f[0], "SCAN_VCD", 8);
    f[8] = 1;
    Put16(&f[10], (uint32_t)points.sectors.size());
    Put16(&f[12], (uint32_t)tracks);
    Put16(&f[14], 0);  // no scan data of segments
    double total = 0;
    for (size_t i = 0; i < tracks; ++i) {
        total += in.tracks[i].seconds;
        PutTime(&f[16 + 3 * i], total);
    }
    // Offsets count from the track table on.
    const size_t offsetsAt = 16 + 3 * tracks + 2;
    Put16(&f[offsetsAt - 2], (uint32_t)(3 * tracks));
    for (size_t i = 0; i < tracks; ++i) {
        f[offsetsAt + 3 * i] = uint8_t(i + 2);
        Put16(&f[offsetsAt + 3 * i + 1], (uint32_t)(3 * tracks + 3 * points.firstOfTrack[i]));
    }
    for (size_t i = 0; i < points.sectors.size(); ++i) PutMsf(&f[tableAt + 3 * i], points.sectors[i]);
    return f;
}

}  // namespace vcdvideo
