/*
 * Opens an MPEG file, sorts its bytes into streams and fills in the description. readStreams()
 * tells a program stream from a bare video stream by the first 64 KB, demultiplexes the former and
 * examines the head of the streams; open() then builds the picture index over the chosen video
 * stream. describe() starts afresh from the current members, so it can run after each stage, and a
 * refused file still shows what was learnt. Streams are appended to the list, so open() counts on
 * a fresh object.
 */
#include "MpegFile.h"

#include <math.h>
#include <string.h>

#include "AudioFrames.h"
#include "LinkedFiles.h"
#include "PsDemuxer.h"

namespace q32video {

namespace {

bool startsLikeVideo(const BYTE* b, size_t n) {
    // Extra zeros may precede a start code, so 00 00 00 01 and the sequence header code pass with
    // i = 3.
    size_t i = 0;
    while (i < n && i < 2048 && b[i] == 0) ++i;
    return i >= 2 && i + 2 <= n && b[i] == 1 && b[i + 1] == kSequenceHeader;
}

bool isVob(const std::string& path) {
    return path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".VOB") == 0;
}

// The first sequence header of a video stream with its extension, from the
// stream's first bytes.
bool peekSequence(ByteSource& source, const EsView& es, SequenceHeader* s) {
    // BitReader needs 8 readable zero bytes behind its data, hence the spare room.
    std::vector<BYTE> b(65536 + 8, 0);
    size_t got = 0;
    if (!es.read(source, 0, b.data(), 65536, &got)) return false;
    BitReader r(b.data(), got);
    bool found = false;
    // Codes before the first sequence header are passed over; the first code after it ends the
    // search. Data that stops right behind the header still counts as found.
    while (r.nextStartCode()) {
        // The reader stands on the prefix itself, so its 24 bits must be skipped to reach the code
        // byte.
        r.skip(24);
        const BYTE code = (BYTE)r.get(8);
        if (code == kSequenceHeader && !found) {
            if (!parseSequenceHeader(r, s)) return false;
            found = true;
        } else if (code == kExtension && found) {
            int id = 0;
            parseExtension(r, &id, s, nullptr);
            return true;
        } else if (found) {
            return true;  // no extension: MPEG-1
        }
    }
    return found;
}

// Display aspect ratio of a sequence, as x : y.
void aspect(const SequenceHeader& s, DWORD* x, DWORD* y) {
    *x = s.width;
    *y = s.height;
    // An MPEG-2 code names the display ratio directly; codes not listed fall through to square
    // pels.
    if (s.mpeg2) {
        switch (s.aspectCode) {
        case 2: *x = 4, *y = 3; return;
        case 3: *x = 16, *y = 9; return;
        case 4: *x = 221, *y = 100; return;
        default: break;
        }
    } else if (s.aspectCode > 1 && s.aspectCode < 15) {
        // MPEG-1 gives the height-to-width ratio of a pel.
        static const double pel[15] = {0, 1.0, 0.6735, 0.7031, 0.7615, 0.8055, 0.8437, 0.8935,
                                       0.9157, 0.9815, 1.0255, 1.0695, 1.0950, 1.1575, 1.2015};
        // 352 x 288 with code 8 gives 352 / (288 * 0.9157), about 1.335, and is reported as 4:3. A
        // ratio near neither standard shape is given in thousandths, such as 1222 : 1000.
        const double ratio = s.width / (s.height * pel[s.aspectCode]);
        if (fabs(ratio / (4.0 / 3.0) - 1) < 0.03) *x = 4, *y = 3;
        else if (fabs(ratio / (16.0 / 9.0) - 1) < 0.03) *x = 16, *y = 9;
        else *x = (DWORD)(ratio * 1000 + 0.5), *y = 1000;
        return;
    }
    // Square pels: the picture's own proportions.
    DWORD a = *x, b = *y;
    // Euclid's algorithm leaves the greatest common divisor in a: 720 x 480 has 240 and becomes 3
    // : 2.
    while (b) {
        const DWORD t = a % b;
        a = b;
        b = t;
    }
    if (a) *x /= a, *y /= a;
}

}  // namespace

MpegFile::Result MpegFile::open(const std::string& path) {
    const Result r = readStreams(path);
    if (r != kOk) return r;
    if (video < 0) {
        describe();
        error = "it holds no video";
        return kRefused;
    }
    std::string failure;
    if (!index.build(source, streams[(size_t)video].es, &failure)) {
        describe();
        error = failure;
        return kRefused;
    }
    // Comes before the check for a problem, so that a file refused for its content is described
    // with what the index holds.
    describe();
    if (!index.problem.empty()) {
        error = index.problem;
        return kRefused;
    }
    return kOk;
}

MpegFile::Result MpegFile::readStreams(const std::string& path) {
    if (!source.open(linkedFiles(path))) {
        error = "it cannot be opened";
        return kRefused;
    }
    std::vector<BYTE> head(65536, 0);
    size_t got = 0;
    if (!source.read(0, head.data(), head.size(), &got)) {
        error = "it cannot be read";
        return kRefused;
    }
    // Damage does not end the work here: the streams found up to that point are still examined and
    // described before kRefused is returned.
    bool damaged = false;
    if (looksLikeProgramStream(head.data(), got)) {
        vob = isVob(path);
        damaged = !demultiplex();
    } else if (startsLikeVideo(head.data(), got)) {
        elementary = true;
        MpegStream s;
        s.id = 0xE0;
        s.type = UVIDEO_STREAM_VIDEO;
        s.packets = 1;
        s.bytes = source.size();
        // A chunk counts its bytes in a DWORD, so a large file is entered in pieces of 512 MB.
        for (unsigned long long at = 0; at < source.size(); at += 0x20000000)
            s.es.append(at, (DWORD)(source.size() - at < 0x20000000 ? source.size() - at : 0x20000000));
        streams.push_back(s);
    } else {
        return kNotMpeg;
    }
    for (size_t i = 0; i < streams.size(); ++i) {
        MpegStream& s = streams[i];
        if (s.type == UVIDEO_STREAM_AUDIO) describeAudio(s);
        if (s.type != UVIDEO_STREAM_VIDEO) continue;
        SequenceHeader seq;
        if (peekSequence(source, s.es, &seq)) {
            s.codec = seq.mpeg2 ? UVIDEO_VCODEC_MPEG2 : UVIDEO_VCODEC_MPEG1;
            // All ones: the rate is variable or not said (encoders write it
            // so for MPEG-2 as well).
            s.bitRate = seq.bitRate == 0x3FFFF ? 0 : seq.bitRate * 400;
        }
        // The first video stream with payload is chosen; later ones stay in the list but are not
        // indexed.
        if (video < 0 && s.bytes > 0) video = (int)i;
    }
    describe();
    return damaged ? kRefused : kOk;
}

// Streams are created at their first packet and keep that order, which later decides the main
// video and audio stream. On damage the streams gathered so far stay in place.
bool MpegFile::demultiplex() {
    PsDemuxer demux(source);
    PesPacket p;
    for (;;) {
        const PsDemuxer::Result r = demux.next(&p);
        if (r == PsDemuxer::kEnd) break;
        if (r == PsDemuxer::kDamaged) {
            error = demux.cutShort() ? "it is cut off (its last packet runs past the end of the file)"
                                     : "it cannot be read";
            muxRate = demux.muxRate();
            return false;
        }
        // Only 0xBD carries several streams told apart by sub-id; for other ids it is forced to 0
        // so that it cannot split one stream in two.
        const BYTE sub = p.streamId == 0xBD ? p.subId : 0;
        MpegStream* s = nullptr;
        for (MpegStream& e : streams)
            if (e.id == p.streamId && e.subId == sub) s = &e;
        if (!s) {
            MpegStream e;
            e.id = p.streamId;
            e.subId = sub;
            // Layer II is a first assumption, which describeAudio() replaces once it finds a
            // frame. An id that fits no branch keeps the default type.
            if (p.streamId >= 0xE0) e.type = UVIDEO_STREAM_VIDEO;
            else if (p.streamId >= 0xC0) e.type = UVIDEO_STREAM_AUDIO, e.codec = UVIDEO_AUDIO_MPEG_L2;
            else if (p.streamId == 0xBD && sub >= 0x20 && sub <= 0x3F) e.type = UVIDEO_STREAM_SUBPICTURE;
            else if (p.streamId == 0xBD && sub >= 0x80 && sub <= 0xAF) e.type = UVIDEO_STREAM_AUDIO;
            // describeAudio() reads the LPCM format from these bytes of the first packet.
            memcpy(e.firstPrivate, p.privateHeader, sizeof(e.firstPrivate));
            streams.push_back(e);
            s = &streams.back();
        }
        ++s->packets;
        s->bytes += p.payloadBytes;
        if (p.hasPts && !s->hasPts) {
            s->hasPts = true;
            s->firstPts = p.pts;
        }
        // Other streams are counted but get no view of their bytes.
        if (s->type == UVIDEO_STREAM_VIDEO || s->type == UVIDEO_STREAM_AUDIO) s->es.append(p.payload, p.payloadBytes);
    }
    vob = vob || demux.navigation();
    muxRate = demux.muxRate();
    return true;
}

// LPCM is described from its packet header and DTS by its sub-id alone. For AC3 and MPEG audio the
// first 4096 bytes are searched, since a stream may begin in the middle of a frame; if none turns
// up, rate and channels stay unset.
void MpegFile::describeAudio(MpegStream& s) {
    if (s.id == 0xBD && s.subId >= 0xA0) {
        LpcmHeader h;
        s.codec = UVIDEO_AUDIO_PCM;
        if (parseLpcmHeader(s.firstPrivate + 3, &h)) {
            s.sampleRate = (DWORD)h.sampleRate;
            s.channels = (DWORD)h.channels;
            s.bits = (DWORD)h.bits;
            // 48000 Hz, 2 channels and 16 bits make 1536000 bit/s.
            s.bitRate = s.sampleRate * s.channels * s.bits;
        }
        return;
    }
    if (s.id == 0xBD && s.subId >= 0x88) {
        s.codec = s.subId <= 0x8F ? UVIDEO_AUDIO_DTS : UVIDEO_AUDIO_OTHER;
        return;
    }
    BYTE b[4096 + 16] = {};
    size_t got = 0;
    if (!s.es.read(source, 0, b, 4096, &got)) return;
    for (size_t i = 0; i + 8 <= got; ++i) {
        if (s.id == 0xBD) {
            // Set before a header is found, so the codec is known even when the search fails.
            s.codec = UVIDEO_AUDIO_AC3;
            Ac3Header h;
            if (!parseAc3Header(b + i, &h)) continue;
            s.sampleRate = (DWORD)h.sampleRate;
            s.channels = (DWORD)h.channels;
            s.bitRate = (DWORD)h.bitRate;
            return;
        }
        // Sound data can look like a header by chance. One at 100 with 417 frame bytes is believed
        // if another parses at 517, or if 517 + 4 exceeds the bytes read.
        MpegAudioHeader h, next;
        if (!parseMpegAudioHeader(b + i, &h)) continue;
        // A second frame where the first one says, unless it lies beyond.
        if (i + (size_t)h.frameBytes + 4 <= got && !parseMpegAudioHeader(b + i + h.frameBytes, &next)) continue;
        s.codec = h.layer == 1 ? UVIDEO_AUDIO_MPEG_L1 : h.layer == 2 ? UVIDEO_AUDIO_MPEG_L2 : UVIDEO_AUDIO_MPEG_L3;
        s.sampleRate = (DWORD)h.sampleRate;
        s.channels = (DWORD)h.channels;
        s.bitRate = (DWORD)h.bitRate;
        return;
    }
}

void MpegFile::describe() {
    MediaDescription& d = description;
    d = MediaDescription();
    d.kind = UVIDEO_KIND_VIDEO;
    const bool mpeg2 = video >= 0 && streams[(size_t)video].codec == UVIDEO_VCODEC_MPEG2;
    if (vob) d.streamFormat = UVIDEO_SF_DVD_VOB;
    else if (elementary) d.streamFormat = mpeg2 ? UVIDEO_SF_MPEG2_VIDEO : UVIDEO_SF_MPEG1_VIDEO;
    else d.streamFormat = mpeg2 ? UVIDEO_SF_MPEG2_PROGRAM : UVIDEO_SF_MPEG1_SYSTEM;
    d.muxRate = muxRate;
    for (const MpegStream& s : streams) {
        if (s.type != UVIDEO_STREAM_AUDIO) continue;
        // Each audio stream is counted, but the format shown is that of the first.
        if (d.audioStreams++ == 0) {
            d.audioFormat = s.codec;
            d.audioRate = s.sampleRate;
            d.audioChannels = s.channels;
            d.audioBitRate = s.bitRate;
        }
    }
    if (video < 0) return;
    const MpegStream& v = streams[(size_t)video];
    d.videoCodec = v.codec;
    d.videoBitRate = v.bitRate;
    // Without an index there is no sequence header for first() to give, so size, rate and frame
    // count keep their defaults.
    if (index.states.empty()) return;
    const SequenceHeader& s = index.first();
    d.width = (DWORD)s.width;
    d.height = (DWORD)s.height;
    unsigned num = 0, den = 1;
    if (s.frameRate(&num, &den)) d.rateNum = num, d.rateDen = den;
    d.frameCount = (DWORD)index.display.size();
    d.aspectCode = (DWORD)s.aspectCode;
    aspect(s, &d.aspectX, &d.aspectY);
    d.gopLength = index.maxGroupLength;
    d.profileLevel = s.mpeg2 ? (DWORD)s.profileLevel : 0;
    // The header counts in units of 16384 bits: 112 becomes 1835008.
    d.vbvBufferSize = s.vbvBufferSize * 16384;
    // Field order is judged by the first indexed picture alone; if that is a progressive frame,
    // neither flag is set.
    if (s.mpeg2 && !s.progressiveSequence && !index.pictures.empty()) {
        const IndexedPicture& first = index.pictures.front();
        if (!first.progressiveFrame)
            d.flags |= first.topFieldFirst ? UVIDEO_FLAG_TOP_FIELD_FIRST : UVIDEO_FLAG_BOTTOM_FIELD_FIRST;
    }
    if (index.allClosed) d.flags |= UVIDEO_FLAG_CLOSED_GOPS;
    if (index.pulldown) d.flags |= UVIDEO_FLAG_PULLDOWN;
    const double seconds = d.seconds(d.frameCount);
    // Taken over the whole source, sound and packet headers included: 90,000,000 bytes in 60
    // seconds give 12,000,000 bit/s.
    if (seconds > 0) d.averageBitRate = (DWORD)(source.size() * 8 / seconds);
}

}  // namespace q32video
