/*
 * Converts the track table to and from text, and builds track and session records from a
 * recorder's state. recordedTracks is the base of the rest: it gives the stored table when that
 * fits the track count, or an even split when only counts are known. addSessionTrack appends to
 * that list and stores it back, while trackRecord and lastSessionRecord only read it.
 */
#include "TrackTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace txengine {

namespace {

bool openTrack(const RecorderState& r) {
    return !r.medium->overwritable && !r.formatted && r.condition != DiscCondition::Closed && !r.medium->rom;
}

bool blankDisc(const RecorderState& r) { return r.condition == DiscCondition::Blank && !r.medium->rom; }

}  // namespace

std::vector<TrackExtent> parseTrackTable(const std::string& text) {
    std::vector<TrackExtent> tracks;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(pos, end - pos);
        // Moved on before the entry is read, so a skipped entry cannot stall the loop.
        pos = end + 1;
        int session = 0;
        unsigned long start = 0, length = 0;
        char kind[8] = {};
        // "2/16000/300/audio" gives session 2, start 16000, length 300. The width 7 leaves room
        // for the terminator in kind[8]. The set holds only lower-case letters and digits, so
        // "AUDIO" drops the entry, while an unknown lower-case word stays as a data track.
        if (std::sscanf(entry.c_str(), " %d/%lu/%lu/%7[a-z0-9]", &session, &start, &length, kind) != 4 ||
            session < 1)
            continue;
        TrackExtent t;
        t.session = session;
        t.start = (DWORD)start;
        t.length = (DWORD)length;
        if (std::strcmp(kind, "audio") == 0) t.kind = TrackKind::Audio;
        else if (std::strcmp(kind, "mode2") == 0) t.kind = TrackKind::Mode2;
        tracks.push_back(t);
    }
    return tracks;
}

std::string formatTrackTable(const std::vector<TrackExtent>& tracks) {
    std::string text;
    for (const TrackExtent& t : tracks) {
        // Large enough for the longest entry: 11 characters of session, two numbers of 10 digits,
        // a 5-letter kind, three slashes and the terminator make 40.
        char entry[64];
        std::snprintf(entry, sizeof entry, "%d/%lu/%lu/%s", t.session, (unsigned long)t.start,
                      (unsigned long)t.length,
                      t.kind == TrackKind::Audio ? "audio" : t.kind == TrackKind::Mode2 ? "mode2" : "data");
        if (!text.empty()) text += ",";
        text += entry;
    }
    return text;
}

std::vector<TrackExtent> recordedTracks(const RecorderState& r) {
    if (!r.medium || blankDisc(r)) return {};
    // A table whose size differs from the track count is taken as out of date and ignored.
    if (!r.trackTable.empty() && (int)r.trackTable.size() == r.tracks) return r.trackTable;
    // Only counts known: track k of n starts at (k-1)·Used/n and lies in
    // session min(k, sessions).
    int recorded = std::max(r.tracks, 1);
    // Both counts are raised to at least 1, so a recorded disc without counts still gives one
    // track and the division below never meets zero.
    int sessions = std::max(r.sessions, 1);
    DWORD share = r.used / (DWORD)recorded;
    std::vector<TrackExtent> tracks(recorded);
    for (int k = 1; k <= recorded; ++k) {
        TrackExtent& t = tracks[k - 1];
        t.session = std::min(k, sessions);
        t.start = share * (DWORD)(k - 1);
        // The last track takes the remainder. With 1000 blocks, 3 tracks and 2 sessions the starts
        // are 0, 333 and 666, the lengths 333, 333 and 334, and the sessions 1, 2 and 2.
        t.length = k == recorded ? r.used - t.start : share;
        t.kind = r.content == "audio" ? TrackKind::Audio : TrackKind::Data;
    }
    return tracks;
}

void addSessionTrack(RecorderState& r, DWORD start, DWORD blocks) {
    // Taken before r changes. If the extents were only estimated, the estimate is now stored as
    // the table.
    std::vector<TrackExtent> tracks = recordedTracks(r);
    TrackExtent t;
    t.session = tracks.empty() ? 1 : tracks.back().session + 1;
    t.start = start;
    t.length = blocks;
    tracks.push_back(t);
    r.trackTable = tracks;
    // Kept equal to the table's size, or recordedTracks would ignore the table. r.used and
    // r.condition are left for the caller to update.
    r.tracks = (int)tracks.size();
    r.sessions = t.session;
}

bool trackRecord(const RecorderState& r, int track, ENGINE_TRACK_RECORD* info) {
    if (!r.hasDisc() || track < 1) return false;
    const std::vector<TrackExtent> tracks = recordedTracks(r);
    const int recorded = (int)tracks.size();
    // The blank test is needed beside openTrack, which is false for overwritable media even when
    // they are blank.
    const bool open = blankDisc(r) || openTrack(r);
    // An open disc has one number more than its recorded tracks. On a false return info is left
    // untouched.
    if (track > recorded + (open ? 1 : 0)) return false;
    std::memset(info, 0, sizeof *info);
    info->nTrackNumber = track;
    if (track > recorded) {
        // The open track where the next session starts.
        info->nSessionNumber = tracks.empty() ? 1 : tracks.back().session + 1;
        info->dwFlags = ENGINE_TRACK_BLANK | ENGINE_TRACK_DATA;
        // With 1000 of 5000 blocks used, the open track starts at 1000 with 4000 free, and dwLast
        // is 999, the last block used.
        info->dwStartSector = r.used;
        info->dwLength = r.capacity - r.used;
        info->dwNextWritable = r.used;
        info->dwFreeBlocks = r.capacity - r.used;
        info->dwLast = r.used ? r.used - 1 : 0;
        return true;
    }
    const TrackExtent& t = tracks[track - 1];
    info->nSessionNumber = t.session;
    info->dwStartSector = t.start;
    info->dwLength = t.length;
    // An empty track gives its own start, since start - 1 would wrap round at block 0.
    info->dwLast = t.start + (t.length ? t.length - 1 : 0);
    info->dwFlags = t.kind == TrackKind::Audio ? 0 : ENGINE_TRACK_DATA;
    // Media written in place report the disc's free space on every recorded track, as they have no
    // open track after recording.
    if (r.formatted || r.medium->overwritable) {
        info->dwFlags |= ENGINE_TRACK_PACKET | ENGINE_TRACK_FIXED_PACKET;
        info->dwNextWritable = r.used;
        info->dwFreeBlocks = r.capacity - r.used;
    }
    return true;
}

// A disc without recorded tracks leaves the record all zero. Otherwise it walks back from the end
// while the session number stays the same, so a session's tracks must be adjacent: sessions 1, 1,
// 2, 2 give first track 3 and last track 4.
void lastSessionRecord(const RecorderState& r, ENGINE_SESSION_RECORD* session) {
    std::memset(session, 0, sizeof *session);
    const std::vector<TrackExtent> tracks = recordedTracks(r);
    if (tracks.empty()) return;
    const int last = tracks.back().session;
    size_t first = tracks.size() - 1;
    while (first > 0 && tracks[first - 1].session == last) --first;
    session->nSessionNumber = last;
    session->nFirstTrack = (int)first + 1;
    session->nLastTrack = (int)tracks.size();
    session->dwStartSector = tracks[first].start;
    // Runs to the end of the used blocks, so gaps between the session's tracks are counted; a
    // start beyond them gives 0 instead of wrapping.
    session->dwLength = r.used > tracks[first].start ? r.used - tracks[first].start : 0;
}

}  // namespace txengine
