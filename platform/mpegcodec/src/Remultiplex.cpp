/*
 * Takes the first video stream and the first MPEG audio stream out of a file that already meets a
 * disc format, and multiplexes them again without recoding. Describe checks the file first, for
 * both entry points. Remultiplex then gathers the payload bytes and packet stamps. Pictures cuts
 * the video into units and AudioFrames the audio into frames, each giving them times, and
 * Multiplex writes the result. Times are 90 kHz ticks throughout.
 */
#include <mpegcodec/MpegCodec.h>

#include <windows.h>

#include <Q32VIDEO.h>

#include <algorithm>
#include <cstdio>

namespace mpegcodec {

namespace {

struct Stamp {
    size_t offset;  // the first byte of the packet's payload in the stream
    uint64_t pts;
};

// The pictures of a video stream by their start codes: where each unit
// (its headers included) begins, its type, and its place in display order.
VideoStream Pictures(std::vector<uint8_t>&& bytes, const std::vector<Stamp>& stamps, uint64_t period) {
    VideoStream st;
    st.bytes = std::move(bytes);
    const std::vector<uint8_t>& s = st.bytes;
    std::vector<int> display;
    std::vector<size_t> pictureAt;  // each picture's start code
    size_t headers = SIZE_MAX;  // the first header after the last picture's slices
    bool group = false, closed = false;
    int groupBase = 0, groupMax = -1;
    // A picture header is read up to s[i + 5], so the scan stops where those six bytes no longer
    // fit.
    for (size_t i = 0; i + 5 < s.size(); ++i) {
        if (s[i] || s[i + 1] || s[i + 2] != 1) continue;
        const uint8_t code = s[i + 3];
        if (code >= 0x01 && code <= 0xAF) {
            // Extensions and user data between a picture header and its slices set headers too.
            // The first slice clears it, or the next unit would begin inside this picture.
            headers = SIZE_MAX;
            i += 3;
            continue;
        }
        if (code == 0xB8) {
            group = true;
            closed = i + 7 < s.size() && (s[i + 7] & 0x40);
            // Temporal references start again at 0 in each group, so the group's display numbers
            // go on one above the highest so far.
            groupBase = groupMax + 1;
        }
        if (code != 0x00) {
            // A sequence end code opens no unit and so stays with the picture before it. A group
            // header falls through to here and may open one.
            if (headers == SIZE_MAX && code != 0xB7) headers = i;
            continue;
        }
        AccessUnit u;
        u.offset = headers == SIZE_MAX ? i : headers;
        // Ten bits of temporal reference, then three of type: the bytes 0x00 0x90 give temporal
        // reference 2 and type 2, a P picture.
        const int temporal = s[i + 4] << 2 | s[i + 5] >> 6;
        const int type = (s[i + 5] >> 3) & 7;
        u.type = type == 1 ? PictureType::I : type == 2 ? PictureType::P : PictureType::B;
        u.gopStart = group;
        u.closedGop = group && closed;
        group = false;
        display.push_back(groupBase + temporal);
        pictureAt.push_back(i);
        groupMax = std::max(groupMax, groupBase + temporal);
        // A unit's size is known only when the next one begins, so units lie end to end; the last
        // one runs to the end of the stream.
        if (!st.units.empty()) st.units.back().size = u.offset - st.units.back().offset;
        st.units.push_back(u);
        headers = SIZE_MAX;
    }
    if (st.units.empty()) return st;
    st.units.back().size = s.size() - st.units.back().offset;
    // Decoding at the frame rate; each picture shown as late after its
    // decoding as the reordering needs. The packets' stamps place the
    // stream in time.
    long long delay = 0;
    // The delay is the most that any picture's decoding place exceeds its display place. Coded
    // order I P B B with display 0 3 1 2 gives 0, -2, 1, 1, so the delay is 1 and no pts falls
    // before its dts.
    for (size_t n = 0; n < display.size(); ++n) delay = std::max(delay, (long long)n - display[n]);
    long long base = 0;
    bool placed = false;
    // A packet's stamps belong to the first picture that begins in it.
    if (!stamps.empty()) {
        // Only the first stamp is used. It belongs to the first picture whose start code lies at
        // or after the packet's payload, and base is solved so that this picture gets exactly that
        // pts.
        size_t n = std::lower_bound(pictureAt.begin(), pictureAt.end(), stamps[0].offset) - pictureAt.begin();
        if (n < st.units.size()) {
            base = (long long)stamps[0].pts - (display[n] + delay) * (long long)period;
            placed = true;
        }
    }
    if (!placed) base = (long long)(delay * period);
    for (size_t k = 0; k < st.units.size(); ++k) {
        st.units[k].pts = (uint64_t)(base + (display[k] + delay) * (long long)period);
        st.units[k].dts = (uint64_t)(base + (long long)k * (long long)period);
    }
    return st;
}

// The frames of a Layer II stream from their headers.
void AudioFrames(AudioStream& a, uint64_t firstPts, uint64_t videoShown) {
    static const int kbps[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    static const int rates[3] = {44100, 48000, 32000};
    const std::vector<uint8_t>& s = a.bytes;
    size_t i = 0;
    // Each frame must follow directly on the last; the first bytes without a sync word end the
    // list.
    while (i + 4 <= s.size() && s[i] == 0xFF && (s[i + 1] & 0xF0) == 0xF0) {
        const int rate = rates[std::min(2, (s[i + 2] >> 2) & 3)];
        // 1152 samples take 144000 * kbps / rate bytes: 224 kbit/s at 44100 Hz gives 731, or 732
        // with the padding bit.
        const size_t size = (size_t)144000 * kbps[s[i + 2] >> 4] / rate + ((s[i + 2] >> 1) & 1);
        if (!size || i + size > s.size()) break;
        AudioFrame f;
        f.offset = i;
        f.size = size;
        // Counted from the first frame at 0 and worked out from the frame number, so rounding does
        // not add up. At 48000 Hz a frame lasts 2160 ticks.
        f.pts = (uint64_t)a.frames.size() * 1152 * 90000 / rate;
        a.frames.push_back(f);
        a.settings.sampleRate = rate;
        i += size;
    }
    // Positive when the audio starts after the first picture shown, negative when before.
    a.delay = (long long)firstPts - (long long)videoShown;
}

// The file's description, when it is a stream of the format.
bool Describe(DiscFormat format, const std::string& path, VIDDATA* d, std::string* error) {
    if (format == DiscFormat::Dvd) {
        *error = "a DVD title is authored from its streams, not re-multiplexed";
        return false;
    }
    *d = VIDDATA();
    d->cbSize = sizeof *d;
    HVIDEOFILE file = uVideoOpenFile(path.c_str(), d);
    if (!file) {
        *error = uVideoGetLastError();
        return false;
    }
    // Only the description is wanted here; the packets are read later through the demultiplexer.
    uVideoCloseFile(file);
    const std::string why = ComplianceProblem(format, *d);
    if (!why.empty()) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

// Looks at the description only, so a stream accepted here can still fail in Remultiplex at its
// packets or for want of pictures.
bool CheckDiscStream(DiscFormat format, const std::string& path, std::string* error) {
    VIDDATA d;
    return Describe(format, path, &d, error);
}

bool Remultiplex(DiscFormat format, const std::string& path, MuxedStream* out, std::string* error) {
    VIDDATA d;
    if (!Describe(format, path, &d, error)) return false;
    HVIDEODEMUX demux = uVideoDemuxOpen(path.c_str());
    if (!demux) {
        *error = uVideoGetLastError();
        return false;
    }
    // The first video stream and the first MPEG audio stream, as they are.
    VIDEO_STREAM_DESC streams[32];
    const int count = uVideoDemuxGetStreams(demux, streams, 32);
    // 0 stands for a stream not found yet, so the first match of each kind is kept.
    DWORD videoId = 0, audioId = 0;
    for (int k = 0; k < count; ++k) {
        if (!videoId && streams[k].dwType == UVIDEO_STREAM_VIDEO) videoId = streams[k].dwStreamId;
        if (!audioId && streams[k].dwType == UVIDEO_STREAM_AUDIO && streams[k].dwStreamId >= 0xC0 &&
            streams[k].dwStreamId <= 0xDF)
            audioId = streams[k].dwStreamId;
    }
    std::vector<uint8_t> video;
    std::vector<Stamp> videoStamps;
    AudioStream audio;
    uint64_t audioPts = 0;
    bool audioStamped = false;
    VIDEO_PACKET p = {};
    int got;
    while ((got = uVideoDemuxRead(demux, &p)) > 0) {
        if (p.dwStreamId == videoId) {
            // The stamp is noted before the payload is added, so that its offset is the payload's
            // first byte.
            if (p.dwFlags & UVIDEO_PACKET_PTS)
                videoStamps.push_back({video.size(), p.qwPts});
            video.insert(video.end(), p.pData, p.pData + p.cbData);
        } else if (audioId && p.dwStreamId == audioId) {
            // Only a stamp on the first audio packet tells when the audio starts. Without one the
            // audio starts with the first picture shown.
            if (!audioStamped && (p.dwFlags & UVIDEO_PACKET_PTS) && audio.bytes.empty())
                audioPts = p.qwPts, audioStamped = true;
            audio.bytes.insert(audio.bytes.end(), p.pData, p.pData + p.cbData);
        }
    }
    uVideoDemuxClose(demux);
    // 0 is the end of the file, a negative result a failure; the demultiplexer is closed by now in
    // both cases.
    if (got < 0) {
        *error = path + ": damaged at its packets";
        return false;
    }
    // Ticks per picture: 90000 / 25 = 3600, or 90000 * 1001 / 30000 = 3003.
    const uint64_t period = d.dwFrameRate == 25000 ? 3600 : 3003;
    VideoStream v = Pictures(std::move(video), videoStamps, period);
    if (v.units.empty()) {
        *error = path + ": no pictures";
        return false;
    }
    v.settings = FormatSettings(format, d.dwFrameRate != 25000);
    v.settings.vbvBytes = d.dwVbvBufferSize / 8;
    // The decoder's buffer full at the stream's rate before the first picture.
    v.startupDelay = (uint64_t)d.dwVbvBufferSize * 90000 / d.dwVideoBitRate;
    // The first unit in the stream need not be the first shown, since B pictures coded after it
    // may come before it.
    uint64_t shown = v.units[0].pts;
    for (const AccessUnit& u : v.units) shown = std::min(shown, u.pts);
    if (audioId) {
        audio.settings.channels = (int)d.dwAudioChannels;
        audio.settings.bitRate = d.dwAudioBitRate;
        AudioFrames(audio, audioStamped ? audioPts : shown, shown);
    }
    return Multiplex(format, v, audioId && !audio.frames.empty() ? &audio : nullptr, out, error);
}

}  // namespace mpegcodec
