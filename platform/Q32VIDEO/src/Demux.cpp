// The streams of an MPEG file and their packets, for callers that copy
// them into a file of their own.
#include <windows.h>

#include <string.h>

#include <memory>
#include <vector>

#include "LastError.h"
#include "Q32VIDEO.h"
#include "mpeg/MpegFile.h"
#include "mpeg/PsDemuxer.h"

using namespace q32video;

// One open handle. data holds the bytes of the packet read last, and VIDEO_PACKET points into it.
// demux is built on file.source and declared after file, so it is destroyed first.
struct VIDEO_DEMUX_T {
    MpegFile file;
    std::unique_ptr<PsDemuxer> demux;      // null for an elementary stream
    unsigned long long esAt = 0;           // elementary stream: the next byte
    std::vector<BYTE> data;
    bool indexed = false;
};

// A failed read of the streams leaves its reason in the last error and frees the half-made handle;
// a null path returns null without a text. The caller owns the result and gives it to
// uVideoDemuxClose.
HVIDEODEMUX uVideoDemuxOpen(LPCSTR path) {
    if (!path) return nullptr;
    std::unique_ptr<VIDEO_DEMUX_T> d(new VIDEO_DEMUX_T);
    const MpegFile::Result r = d->file.readStreams(path);
    if (r != MpegFile::kOk) {
        setLastError(path, r == MpegFile::kNotMpeg ? "it is no MPEG system, program or video stream" : d->file.error);
        return nullptr;
    }
    if (!d->file.elementary) d->demux.reset(new PsDemuxer(d->file.source));
    return d.release();
}

// Returns the number of streams even when streams is null or max is smaller, so a first call can
// ask for the count.
int uVideoDemuxGetStreams(HVIDEODEMUX d, VIDEO_STREAM_DESC* streams, int max) {
    if (!d) return 0;
    const std::vector<MpegStream>& all = d->file.streams;
    for (size_t i = 0; streams && i < all.size() && (int)i < max; ++i) {
        const MpegStream& s = all[i];
        VIDEO_STREAM_DESC& o = streams[i];
        memset(&o, 0, sizeof(o));
        o.dwStreamId = s.id;
        o.dwSubId = s.subId;
        o.dwType = s.type;
        o.dwCodec = s.codec;
        o.dwBitRate = s.bitRate;
        o.dwSampleRate = s.sampleRate;
        o.dwChannels = s.channels;
        o.dwBitsPerSample = s.bits;
        o.dwPackets = s.packets;
        o.dwFlags = s.hasPts ? UVIDEO_PACKET_PTS : 0;
        o.qwBytes = s.bytes;
        o.qwFirstPts = s.firstPts;
    }
    return (int)all.size();
}

// Answers 1 for a packet, 0 at the end and -1 on failure. pData stays valid until the next read or
// the close, as data is used again.
int uVideoDemuxRead(HVIDEODEMUX d, VIDEO_PACKET* packet) {
    if (!d || !packet) return -1;
    memset(packet, 0, sizeof(*packet));
    ByteSource& source = d->file.source;
    if (!d->demux) {
        const unsigned long long size = source.size();
        if (d->esAt >= size) return 0;
        // An elementary stream is cut into pieces of 64 KB without regard to pictures: 150000
        // bytes come as 65536, 65536 and 18928.
        const size_t n = (size_t)(size - d->esAt < 65536 ? size - d->esAt : 65536);
        d->data.resize(n);
        if (!source.readExact(d->esAt, d->data.data(), n)) return -1;
        // There are no packet headers to take an id from, so the pieces get that of the first MPEG
        // video stream, and no time stamps.
        packet->dwStreamId = 0xE0;
        packet->qwOffset = d->esAt;
        packet->pData = d->data.data();
        packet->cbData = (DWORD)n;
        d->esAt += n;
        return 1;
    }
    PesPacket p;
    switch (d->demux->next(&p)) {
    case PsDemuxer::kEnd: return 0;
    case PsDemuxer::kDamaged: return -1;
    default: break;
    }
    // One byte at least keeps pData from being null for an empty payload; cbData still says 0.
    d->data.resize(p.payloadBytes ? p.payloadBytes : 1);
    if (p.payloadBytes && !source.readExact(p.payload, d->data.data(), p.payloadBytes)) return -1;
    packet->dwStreamId = p.streamId;
    packet->dwSubId = p.subId;
    packet->dwFlags = (p.hasPts ? UVIDEO_PACKET_PTS : 0) | (p.hasDts ? UVIDEO_PACKET_DTS : 0);
    packet->qwPts = p.pts;
    packet->qwDts = p.dts;
    packet->qwOffset = p.offset;
    packet->pData = d->data.data();
    packet->cbData = p.payloadBytes;
    packet->cbPrivate = (DWORD)p.privateBytes;
    memcpy(packet->abPrivate, p.privateHeader, sizeof(packet->abPrivate));
    return 1;
}

int uVideoDemuxGetPictures(HVIDEODEMUX d, VIDEO_PICTURE_DESC* pictures, int max) {
    if (!d || d->file.video < 0) return 0;
    VideoIndex& index = d->file.index;
    // The index is built on the first call and kept. After a failure indexed stays false, so the
    // next call tries again.
    if (!d->indexed) {
        std::string failure;
        if (!index.build(d->file.source, d->file.streams[(size_t)d->file.video].es, &failure)) {
            setLastError(d->file.source.path(0), failure);
            return 0;
        }
        d->indexed = true;
    }
    for (size_t i = 0; pictures && i < index.pictures.size() && (int)i < max; ++i) {
        const IndexedPicture& p = index.pictures[i];
        VIDEO_PICTURE_DESC& o = pictures[i];
        o.qwEsOffset = p.esOffset;
        o.cbBytes = p.bytes;
        o.bType = p.type;
        o.bFields = p.repeatFirstField ? 3 : 2;
        o.bGroupStart = index.groups[p.group].firstPicture == i;
        o.bClosedGroup = index.groups[p.group].closed;
    }
    return (int)index.pictures.size();
}

// Sets both kinds of stream back to their start; the stream list and the picture index stay as
// they are.
void uVideoDemuxRewind(HVIDEODEMUX d) {
    if (!d) return;
    d->esAt = 0;
    if (d->demux) d->demux->rewind();
}

void uVideoDemuxClose(HVIDEODEMUX d) { delete d; }
