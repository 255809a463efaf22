/*
 * Checks an MPEG-2 program stream against a DVD's limits and then hands out its groups of pictures
 * and sound packets without coding them again. OpenStreamTitle() indexes every picture, picks the
 * groups to copy and sets their times so that the title starts at 0. After that next() delivers
 * one group per call, while SoundCopy delivers packets; both pull from one Reader, so reading for
 * one side buffers data for the other. Sound times depend on the origin that anchor() finds in the
 * first copied group, so that group must be read before sound is asked for.
 */
#include "StreamTitle.h"

#include <Q32VIDEO.h>

#include <algorithm>
#include <deque>

#include "Narrow.h"
#include "PackStreams.h"
#include "Packs.h"

namespace dvdvideo {

namespace {

struct AudioPacket {
    std::vector<uint8_t> data;
    uint8_t header[8] = {};   // private stream 1: the bytes after the sub-stream id
    uint32_t headerBytes = 0;
    bool hasPts = false;
    uint64_t pts = 0;          // the source's
};

// The source id and sub-stream id select the packets; number replaces them when the packet is
// written. SoundCopy keeps a pointer to its Track.
struct Track {
    uint8_t id = 0, sub = 0;   // in the source
    int number = 0;            // on the disc
    AudioAttributes attributes;
    std::deque<AudioPacket> queue;
};

// The source read once, in file order: the video stream's bytes kept from
// the group being copied on, sound packets queued per stream.
class Reader {
public:
    ~Reader() {
        if (demux) uVideoDemuxClose(demux);
    }
    HVIDEODEMUX demux = nullptr;
    uint8_t videoId = 0xE0;
    std::vector<Track> tracks;
    std::vector<uint8_t> es;       // video bytes from esBase on
    uint64_t esBase = 0;
    bool ended = false;
    // Video packets with a time stamp: where they start in the video bytes.
    std::deque<std::pair<uint64_t, uint64_t>> stamps;  // (offset, pts), the latest


    // Reads one packet and files it by stream: video bytes are appended to es, sound goes to the
    // queue of its track, and packets of other streams are dropped. The end of the file is no
    // error here; it sets ended and returns S_OK.
    HRESULT readPacket() {
        VIDEO_PACKET p;
        int r = uVideoDemuxRead(demux, &p);
        if (r < 0) return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
        if (r == 0) {
            ended = true;
            return S_OK;
        }
        if (p.dwStreamId == videoId) {
            if (p.dwFlags & UVIDEO_PACKET_PTS) {
                // The offset is taken before the payload is appended, so it names the packet's
                // first byte in the whole video stream, not in es.
                stamps.push_back({esBase + es.size(), p.qwPts});
                // Bounds the list; the oldest stamps go first, so a cut deep in the file still
                // finds those near its first group.
                if (stamps.size() > 4096) stamps.pop_front();
            }
            es.insert(es.end(), p.pData, p.pData + p.cbData);
            return S_OK;
        }
        // Private stream packets share the id 0xBD and are told apart by their sub-stream id; for
        // other streams the id alone decides.
        for (Track& t : tracks)
            if (t.id == p.dwStreamId && (t.id != 0xBD || t.sub == p.dwSubId)) {
                AudioPacket a;
                a.data.assign(p.pData, p.pData + p.cbData);
                a.headerBytes = std::min<uint32_t>(p.cbPrivate, sizeof a.header);
                memcpy(a.header, p.abPrivate, a.headerBytes);
                a.hasPts = (p.dwFlags & UVIDEO_PACKET_PTS) != 0;
                a.pts = p.qwPts;
                t.queue.push_back(std::move(a));
            }
        return S_OK;
    }
    // Reads on until the video bytes before end have arrived. A file that stops short gives
    // ERROR_HANDLE_EOF; sound met on the way stays queued.
    HRESULT needVideo(uint64_t end) {
        while (!ended && esBase + es.size() < end) {
            HRESULT hr = readPacket();
            if (FAILED(hr)) return hr;
        }
        return esBase + es.size() >= end ? S_OK : HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    }
    // Returns S_OK with an empty queue when the file has ended, so the caller has to test the
    // queue as well as the result.
    HRESULT needSound(Track& t) {
        while (!ended && t.queue.empty()) {
            HRESULT hr = readPacket();
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }
    // Forgets video bytes in front of an absolute stream offset. esBase moves by exactly what is
    // erased, which keeps esBase + es.size() equal to the bytes read so far.
    void dropVideo(uint64_t before) {
        if (before <= esBase) return;
        size_t n = (size_t)std::min<uint64_t>(before - esBase, es.size());
        es.erase(es.begin(), es.begin() + n);
        esBase += n;
    }
};

struct Picture {
    uint64_t offset = 0;
    uint32_t bytes = 0;
    int type = 0;
    bool groupStart = false;
    int64_t pts = 0, dts = 0;   // on the title's time line (set once the copied range is known)
    uint64_t display = 0;       // its place among the pictures shown
};

// A sound stream of the file decoded by the video library's audio reader
// (its first one), as 16-bit stereo PCM on the title's time line: sample n
// of the title is sample n + shift of the file's sound (silence outside it).
class DecodedSound : public PcmSource {
public:
    ~DecodedSound() override {
        if (m_open) uVideoReadAudioEnd(&m_info, 0);
        uVideoFreeFileInfo(&m_info);
    }
    bool open(const std::string& path) {
        m_info.cbSize = sizeof m_info;
        lstrcpynA(m_info.szPath, path.c_str(), MAX_PATH);
        // read() relies on these conditions: 48 kHz needs no resampling, and 16-bit mono or stereo
        // is all its copying loop handles.
        m_open = uVideoGetFileInfo(&m_info) > 0 && m_info.wHasAudio && m_info.dwSampleRate == 48000 &&
                 m_info.wBitsPerSample == 16 && (m_info.wChannels == 1 || m_info.wChannels == 2) &&
                 uVideoReadAudioBegin(&m_info, 0) > 0;
        return m_open;
    }
    uint64_t fileSamples() const { return m_info.dwSampleCount; }
    int64_t shift = 0;
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        // Four bytes make a stereo frame. A call serves at most 48000 frames, one second, and
        // tells the caller through *got.
        uint32_t frames = std::min<uint32_t>(len / 4, 48000);
        int16_t* out = (int16_t*)buffer;
        // Silence is laid down first, so whatever the file does not cover needs no further
        // handling.
        memset(out, 0, (size_t)frames * 4);
        // May be negative: with shift -4800, title sample 0 is file sample -4800, and the first
        // 4800 frames stay silent.
        int64_t from = (int64_t)m_next + shift;
        // The part of the request that the file's sound covers.
        int64_t first = std::max<int64_t>(from, 0), last = std::min<int64_t>(from + frames, (int64_t)fileSamples());
        if (first < last) {
            void* data = nullptr;
            int bytes = uVideoReadAudio(&m_info, (DWORD)first, (DWORD)(last - first), &data, 0);
            if (bytes <= 0 || !data) return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            const int16_t* in = (const int16_t*)data;
            const int channels = m_info.wChannels;
            // The library may return less than was asked for; the remainder keeps its silence.
            int64_t n = std::min<int64_t>(last - first, bytes / (2 * channels));
            for (int64_t k = 0; k < n; ++k) {
                int16_t* o = out + 2 * (first - from + k);
                o[0] = in[k * channels];
                // For mono, channels - 1 is 0, so both sides get the same sample; for stereo it
                // picks the right one.
                o[1] = in[k * channels + channels - 1];
            }
        }
        // Moves on by the whole request, silence included, so that calls in sequence follow the
        // title's time line.
        m_next += frames;
        *got = frames * 4;
        return S_OK;
    }

private:
    MEDIA_FILE_INFO m_info = {};
    bool m_open = false;
    uint64_t m_next = 0;
};

class Copied;

// A sound stream copied packet by packet.
class SoundCopy : public PackStream {
public:
    SoundCopy(Copied* title, Track* track) : m_title(title), m_track(track) { number = track->number; }
    bool pending() const override;
    uint64_t due() const override;
    HRESULT put(uint8_t* pack, uint64_t scr, uint64_t base) override;

private:
    Copied* m_title;
    Track* m_track;
    // The time of the packet last asked about, which a packet without a stamp takes over. Mutable
    // because due() is const yet records it.
    mutable int64_t m_last = 0;
};

// The title being copied. It owns the reader, the picture index and the sound streams, and is its
// own source of groups; the raw pointers that sound() returns live as long as it does.
class Copied : public StreamTitle, public GopSource {
public:
    Reader reader;
    std::vector<Picture> pictures;
    std::vector<size_t> groups;         // first picture of each group
    size_t firstGroup = 0, endGroup = 0;
    std::vector<bool> chapter;          // by group: a chapter starts
    uint64_t esSize = 0;
    int64_t origin = 0;                 // the source's time of the title's start
    bool anchored = false;
    int64_t dropBefore = 0, dropAfter = 0;  // sound kept within these times
    uint64_t frameTicks = 3600;
    VideoAttributes videoAttr;
    std::vector<std::unique_ptr<SoundCopy>> sounds;
    std::unique_ptr<DecodedSound> decoded;    // MPEG sound an NTSC disc takes as LPCM
    // Reads from decoded, and is declared after it so that it is destroyed first.
    std::unique_ptr<PackStream> decodedStream;
    size_t nextGroup = 0;               // the next group to hand out
    uint64_t end = 0;

    GopSource& video() override { return *this; }
    // The decoded stream comes first, as number 0. audioAttributes() has to list the streams in
    // the same order.
    std::vector<PackStream*> sound() override {
        std::vector<PackStream*> s;
        if (decodedStream) s.push_back(decodedStream.get());
        for (auto& c : sounds) s.push_back(c.get());
        return s;
    }
    VideoAttributes videoAttributes() const override { return videoAttr; }
    std::vector<AudioAttributes> audioAttributes() const override {
        std::vector<AudioAttributes> a;
        if (decodedStream) a.push_back(AudioAttributes());
        for (const Track& t : reader.tracks) a.push_back(t.attributes);
        return a;
    }
    uint64_t ticks() const override { return end; }

    // A group begins where the picture before it ends, not at its own first picture, so bytes
    // lying between the two travel with it. If the previous picture starts at 90000 and has 8000
    // bytes, the group starts at 98000.
    uint64_t groupStart(size_t g) const {
        size_t p = groups[g];
        return p == 0 ? 0 : pictures[p - 1].offset + pictures[p - 1].bytes;
    }
    // The last group runs to the end of the video stream, so bytes after its last picture are
    // copied too.
    uint64_t groupEnd(size_t g) const { return g + 1 < groups.size() ? groupStart(g + 1) : esSize; }
    size_t groupEndPicture(size_t g) const { return g + 1 < groups.size() ? groups[g + 1] : pictures.size(); }

    // The source time of the title's start, from the first time-stamped
    // video packet in which a copied picture begins.
    void anchor() {
        // Runs once, after the first copied group's bytes and stamps have been read. Later calls
        // must not move the origin, or sound would shift against the pictures.
        if (anchored) return;
        anchored = true;
        const size_t first = groups[firstGroup], last = groupEndPicture(firstGroup);
        for (size_t s = 0; s < reader.stamps.size(); ++s) {
            uint64_t from = reader.stamps[s].first;
            uint64_t to = s + 1 < reader.stamps.size() ? reader.stamps[s + 1].first : ~0ull;
            // The packet's stamp belongs to the first picture that begins in it.
            auto p = std::lower_bound(pictures.begin(), pictures.end(), from,
                                      [](const Picture& x, uint64_t at) { return x.offset < at; });
            size_t i = (size_t)(p - pictures.begin());
            if (p != pictures.end() && p->offset < to && i >= first && i < last) {
                // Picture times already count from the title's start, so the difference is the
                // source time of that start: a stamp of 63000 on a picture at 3600 gives 59400.
                origin = (int64_t)reader.stamps[s].second - pictures[i].pts;
                return;
            }
        }
        // No stamp matched a picture of the first group: the earliest stamp still held stands in,
        // or 0 without any.
        origin = reader.stamps.empty() ? 0 : (int64_t)reader.stamps.front().second;
    }
    int64_t soundTime(uint64_t sourcePts) const { return (int64_t)sourcePts - origin; }

    // Hands out the groups in file order, one per call, and sets *more to false once endGroup is
    // reached. nextGroup advances before the read, so a failed group is not offered again.
    HRESULT next(Gop* gop, bool* more) override {
        *more = nextGroup < endGroup;
        if (!*more) return S_OK;
        size_t g = nextGroup++;
        uint64_t from = groupStart(g), to = groupEnd(g);
        HRESULT hr = reader.needVideo(to);
        if (FAILED(hr)) return hr;
        anchor();
        Gop out;
        // from is never below esBase, because groups are taken in rising order and dropVideo()
        // stops exactly at the next group's start.
        out.bytes.assign(reader.es.begin() + (size_t)(from - reader.esBase), reader.es.begin() + (size_t)(to - reader.esBase));
        reader.dropVideo(to);
        int64_t start = INT64_MAX, last = INT64_MIN;
        for (size_t i = groups[g]; i < groupEndPicture(g); ++i) {
            const Picture& p = pictures[i];
            CodedPicture c;
            // The first picture is given offset 0, so it also covers the bytes in front of it in
            // the group.
            c.offset = i == groups[g] ? 0 : (size_t)(p.offset - from);
            c.pts = p.pts;
            c.dts = p.dts;
            c.reference = p.type != 3;
            out.pictures.push_back(c);
            start = std::min(start, p.pts);
            last = std::max(last, p.pts + (int64_t)frameTicks);
        }
        // Sizes come from the distance between neighbouring offsets rather than from
        // Picture::bytes, so each byte of the group belongs to exactly one picture.
        for (size_t k = 0; k + 1 < out.pictures.size(); ++k) out.pictures[k].size = out.pictures[k + 1].offset - out.pictures[k].offset;
        out.pictures.back().size = out.bytes.size() - out.pictures.back().offset;
        out.start = (uint64_t)std::max<int64_t>(start, 0);
        out.end = (uint64_t)std::max<int64_t>(last, 0);
        out.cellStart = g == firstGroup || chapter[g];
        // The sequence end code is 00 00 01 B7, looked for only when the group reaches the end of
        // the stream.
        out.sequenceEnd = to == esSize && out.bytes.size() >= 4 && out.bytes[out.bytes.size() - 1] == 0xB7 &&
                          out.bytes[out.bytes.size() - 2] == 1;
        *gop = std::move(out);
        return S_OK;
    }
};

// Finds the next packet inside the kept times, reading the file as needed and discarding the
// others. A read error ends the stream just as the end of the file does. The packet stays at the
// front of the queue for due() and put().
bool SoundCopy::pending() const {
    Track& t = *m_track;
    while (true) {
        if (FAILED(m_title->reader.needSound(t))) return false;
        if (t.queue.empty()) return false;
        const AudioPacket& a = t.queue.front();
        int64_t at = a.hasPts ? m_title->soundTime(a.pts) : m_last;
        // Sound outside the copied groups stays behind.
        if (at < m_title->dropBefore || at >= m_title->dropAfter) {
            t.queue.pop_front();
            continue;
        }
        return true;
    }
}

// Needs a pending() that returned true, as it reads the front of the queue. Sound from before the
// first picture has a negative time and is due at 0.
uint64_t SoundCopy::due() const {
    const AudioPacket& a = m_track->queue.front();
    int64_t at = a.hasPts ? m_title->soundTime(a.pts) : m_last;
    m_last = at;
    return (uint64_t)std::max<int64_t>(at, 0);
}

HRESULT SoundCopy::put(uint8_t* pack, uint64_t scr, uint64_t base) {
    AudioPacket a = std::move(m_track->queue.front());
    m_track->queue.pop_front();
    uint8_t sub[9];
    size_t subLen = 0;
    uint8_t id = m_track->id;
    if (id == 0xBD) {
        // The upper five bits of the sub-stream id, which tell the kind of sound, are kept and the
        // lower three become the disc's number: 0x81 as number 0 turns into 0x80.
        sub[0] = (uint8_t)((m_track->sub & 0xF8) + number);
        memcpy(sub + 1, a.header, a.headerBytes);
        subLen = 1 + a.headerBytes;
    } else {
        id = (uint8_t)(0xC0 + number);
    }
    uint64_t pts = a.hasPts ? (uint64_t)((int64_t)base + m_title->soundTime(a.pts)) : kNoTime;
    // A packet is never split, so one that does not fit a single pack with its header is refused.
    if (a.data.size() > PesCapacity(subLen, a.hasPts, false)) return DVD_E_SOURCE_NOT_COMPLIANT;
    PutPesPack(pack, scr, id, subLen ? sub : nullptr, subLen, a.data.data(), a.data.size(), pts, kNoTime);
    return S_OK;
}

// The time line of the pictures: shown in the order a decoder gives them
// (a reference picture when the next one arrives, the others at once),
// each for its fields; decoded one frame before the first is shown and then
// one picture after the other.
void timePictures(std::vector<Picture>& pictures, const std::vector<int>& fields, uint64_t frameTicks) {
    std::vector<size_t> order;
    long long held = -1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].type == 3) {
            order.push_back(i);
        } else {
            if (held >= 0) order.push_back((size_t)held);
            held = (long long)i;
        }
    }
    // The last reference picture has no successor to release it, so it is shown at the end.
    if (held >= 0) order.push_back((size_t)held);
    int64_t t = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        pictures[order[k]].pts = t;
        pictures[order[k]].display = k;
        // A picture lasts half a frame time per field: three fields at 3600 ticks a frame make
        // 5400.
        t += (int64_t)(fields[order[k]] * frameTicks / 2);
    }
    t = -(int64_t)frameTicks;
    for (size_t i = 0; i < pictures.size(); ++i) {
        pictures[i].dts = t;
        t += (int64_t)(fields[i] * frameTicks / 2);
    }
}

int firstAudio(const VIDEO_STREAM_DESC* streams, int n) {
    for (int i = 0; i < n; ++i)
        if (streams[i].dwType == UVIDEO_STREAM_AUDIO) return i;
    return -1;
}

std::string describeSize(const VIDDATA& v) {
    char b[96];
    snprintf(b, sizeof b, "%lu x %lu at %.3f frames/s", (unsigned long)v.dwWidth, (unsigned long)v.dwHeight,
             v.dwFrameRate / 1000.0);
    return b;
}

}  // namespace

// Tests the file's properties first, then its streams, then every picture. A refusal fills
// *problem, but an error while reading the first group returns its code alone; *out is set only on
// success.
HRESULT OpenStreamTitle(const DiscTitle& title, const TvFormat& fmt, bool acceptMpegNtsc,
                        std::unique_ptr<StreamTitle>* out, std::string* problem) {
    const std::string path = Narrow(title.source);
    auto refuse = [&](const std::string& why) {
        *problem = path + ": " + why;
        return DVD_E_SOURCE_NOT_COMPLIANT;
    };
    // What the video library tells of the file.
    VIDDATA v = {};
    v.cbSize = sizeof v;
    HVIDEOFILE file = uVideoOpenFile(path.c_str(), &v);
    if (file) uVideoCloseFile(file);
    if (v.dwStreamFormat != UVIDEO_SF_MPEG2_PROGRAM && v.dwStreamFormat != UVIDEO_SF_DVD_VOB) {
        std::string why = uVideoGetLastError();
        return refuse(v.dwKind ? "it is no MPEG-2 program stream" : why.empty() ? "it cannot be read" : why);
    }
    const bool pal = fmt.pal;
    const unsigned rate = pal ? 25000 : 29970;
    const unsigned full = pal ? 576 : 480;
    bool sizeOk = (v.dwWidth == 720 || v.dwWidth == 704 || v.dwWidth == 352) &&
                  (v.dwHeight == full || (v.dwWidth == 352 && v.dwHeight == full / 2));
    // The rate is in thousandths of a frame per second and must match exactly, so film at 23.976
    // is refused on an NTSC disc.
    if (!sizeOk || v.dwFrameRate != rate)
        return refuse(describeSize(v) + ", not a " + (pal ? "PAL" : "NTSC") + " DVD's picture");
    // 0x48 is main profile at main level in MPEG-2; the mask ignores the escape bit. A value of 0
    // is let through.
    if (v.dwVideoCodec != UVIDEO_VCODEC_MPEG2 || (v.dwProfileLevel && (v.dwProfileLevel & 0x7F) != 0x48))
        return refuse("its video is not MPEG-2 at main profile and main level");
    if (v.dwGopLength > (pal ? 15u : 18u)) return refuse("its groups of pictures are longer than a DVD allows");
    if (v.dwVbvBufferSize > 224 * 1024 * 8) return refuse("its video needs a larger decoder buffer than a DVD has");
    if (v.dwVideoBitRate > 9800000) return refuse("its video's rate is above 9.8 Mbit/s");

    std::unique_ptr<Copied> c(new Copied());
    c->frameTicks = fmt.frameTicks;
    Reader& r = c->reader;
    r.demux = uVideoDemuxOpen(path.c_str());
    if (!r.demux) return refuse(uVideoGetLastError());
    VIDEO_STREAM_DESC streams[32];
    int n = std::min(uVideoDemuxGetStreams(r.demux, streams, 32), 32);
    bool video = false;
    uint64_t decodePts = ~0ull;  // the first stamp of the MPEG sound to decode
    for (int i = 0; i < n; ++i) {
        const VIDEO_STREAM_DESC& s = streams[i];
        if (s.dwType == UVIDEO_STREAM_VIDEO && !video) {
            video = true;
            r.videoId = (uint8_t)s.dwStreamId;
            c->esSize = s.qwBytes;
        } else if (s.dwType == UVIDEO_STREAM_AUDIO) {
            Track t;
            t.id = (uint8_t)s.dwStreamId;
            t.sub = (uint8_t)s.dwSubId;
            t.attributes.channels = (int)s.dwChannels;
            if (s.dwSampleRate != 48000) return refuse("its sound is not sampled at 48 kHz");
            if (s.dwCodec == UVIDEO_AUDIO_AC3) {
                t.attributes.coding = AudioAttributes::Coding::Ac3;
            } else if (s.dwCodec == UVIDEO_AUDIO_MPEG_L2 || s.dwCodec == UVIDEO_AUDIO_MPEG_L1) {
                if (!pal && !acceptMpegNtsc) {
                    // Decoded to LPCM: the audio reader gives the file's first sound stream.
                    if (decodePts != ~0ull || i != firstAudio(streams, n))
                        return refuse("its MPEG sound streams cannot all become LPCM for this NTSC disc");
                    decodePts = s.qwFirstPts;
                    continue;
                }
                t.attributes.coding = AudioAttributes::Coding::Mpeg1;
            } else if (s.dwCodec == UVIDEO_AUDIO_PCM && s.dwBitsPerSample == 16) {
                t.attributes.coding = AudioAttributes::Coding::Lpcm;
            } else {
                return refuse("its sound is not AC3, MPEG Layer II or 16-bit LPCM");
            }
            if (r.tracks.size() == 8) return refuse("it has more than eight sound streams");
            // Number 0 is taken when a stream is decoded. That stream precedes all other sound in
            // the file, so decodePts is already set here.
            t.number = (int)r.tracks.size() + (decodePts != ~0ull ? 1 : 0);
            r.tracks.push_back(t);
        }
    }
    if (!video) return refuse("it holds no video");

    // Every picture, its group and its time.
    int count = uVideoDemuxGetPictures(r.demux, nullptr, 0);
    if (count <= 0) return refuse(uVideoGetLastError());
    std::vector<VIDEO_PICTURE_DESC> desc((size_t)count);
    uVideoDemuxGetPictures(r.demux, desc.data(), count);
    std::vector<int> fields;
    for (const VIDEO_PICTURE_DESC& d : desc) {
        Picture p;
        p.offset = d.qwEsOffset;
        p.bytes = d.cbBytes;
        p.type = d.bType;
        p.groupStart = d.bGroupStart != 0;
        if (p.groupStart) c->groups.push_back(c->pictures.size());
        c->pictures.push_back(p);
        fields.push_back(d.bFields);
    }
    // The index has to begin with a group, since groupStart() gives picture 0 the start of the
    // stream and next() counts pictures from group starts.
    if (c->groups.empty() || c->groups[0] != 0 || c->pictures[0].type != 1)
        return refuse("its video does not start with a group of pictures");
    for (size_t g = 0; g < c->groups.size(); ++g)
        if (c->pictures[c->groups[g]].type != 1) return refuse("a group of pictures does not start with an I picture");
    timePictures(c->pictures, fields, fmt.frameTicks);

    // The groups copied and where chapters start (frames counted as shown).
    auto groupOf = [&](uint64_t frame) {
        size_t g = 0;
        for (size_t k = 0; k < c->groups.size(); ++k) {
            uint64_t first = ~0ull;
            for (size_t i = c->groups[k]; i < c->groupEndPicture(k); ++i) first = std::min(first, c->pictures[i].display);
            if (first <= frame) g = k;
        }
        return g;
    };
    c->firstGroup = groupOf(title.firstFrame);
    // endFrame is exclusive and 0 means to the end. The cut widens to whole groups: with groups at
    // 0, 12 and 24, an endFrame of 20 copies up to frame 23.
    c->endGroup = title.endFrame ? groupOf(title.endFrame - 1) + 1 : c->groups.size();
    if (c->endGroup <= c->firstGroup) return refuse("the part to copy holds no group of pictures");
    c->chapter.assign(c->groups.size(), false);
    // A chapter moves back to the start of its group, and two chapters in one group become one.
    for (uint64_t f : title.chapterFrames) c->chapter[groupOf(f)] = true;
    c->nextGroup = c->firstGroup;
    // Times from the first picture of the copied groups that is shown.
    int64_t zero = INT64_MAX, last = INT64_MIN;
    for (size_t i = c->groups[c->firstGroup]; i < c->groupEndPicture(c->endGroup - 1); ++i) {
        zero = std::min(zero, c->pictures[i].pts);
        last = std::max(last, c->pictures[i].pts + (int64_t)(fields[i] * fmt.frameTicks / 2));
    }
    // All pictures shift, not just the copied ones, so those before the cut get negative times.
    for (Picture& p : c->pictures) {
        p.pts -= zero;
        p.dts -= zero;
    }
    c->end = (uint64_t)(last - zero);
    // A whole file keeps all its sound; a cut keeps the sound of its part.
    const bool whole = c->firstGroup == 0 && c->endGroup == c->groups.size();
    // Sound may lead the picture in a whole file, but by less than kTitleBase, so that its time
    // added to that base stays above zero.
    c->dropBefore = whole ? -(int64_t)kTitleBase + 1 : 0;
    c->dropAfter = whole ? INT64_MAX : (int64_t)c->end;

    VideoAttributes& va = c->videoAttr;
    va.pal = pal;
    // Wide means more than 4:3: 16:9 gives 48 against 37, while 4:3 gives 12 against 13.
    va.wide = v.dwAspectX * 3 > v.dwAspectY * 4 + 1;
    va.pictureSize = v.dwWidth == 720 ? 0 : v.dwWidth == 704 ? 1 : v.dwHeight == full ? 2 : 3;
    // The streams point into tracks, which must not grow or move from here on.
    for (Track& t : r.tracks) c->sounds.emplace_back(new SoundCopy(c.get(), &t));
    if (decodePts != ~0ull) {
        // The first group is read now: it places the file's times on the title's.
        HRESULT hr = r.needVideo(c->groupEnd(c->firstGroup));
        if (FAILED(hr)) return hr;
        c->anchor();
        c->decoded.reset(new DecodedSound());
        if (!c->decoded->open(path)) return refuse("its MPEG sound cannot be decoded to LPCM for this NTSC disc");
        const int64_t start = c->soundTime(decodePts);  // where the file's sound begins on the title
        // 90 kHz ticks become 48 kHz samples. Sound starting at 9000 ticks gives a shift of -4800,
        // and the length below grows by the same 4800 samples of leading silence.
        c->decoded->shift = -start * 48000 / 90000;
        int64_t samples = (int64_t)c->decoded->fileSamples() + start * 48000 / 90000;
        // 8/15 is 48000/90000, so a cut of 90000 ticks keeps at most 48000 samples.
        if (!whole) samples = std::min<int64_t>(samples, (int64_t)(c->end * 8 / 15));
        if (samples > 0) c->decodedStream = LpcmStream(c->decoded.get(), (uint64_t)samples, 0);
    }
    *out = std::move(c);
    return S_OK;
}

}  // namespace dvdvideo
