/*
 * Codes frames in display order as intra and predicted pictures, and gathers them with their times
 * in m_stream. encode chooses the picture type and recodes until the size suits the rate control;
 * repeat codes a cheap copy of the last picture. Both end in append, which stores the picture and
 * moves the reference, the rate control and the counters on together. take may be called between
 * frames to collect what is ready, and finish closes the stream.
 */
#include <mpegcodec/MpegCodec.h>

#include <algorithm>

#include "Headers.h"
#include <mpegcodec/WorkerPool.h>
#include "PictureCoder.h"
#include "RateControl.h"

namespace mpegcodec {

// The coder is given m_pool, so the class must declare m_pool before m_coder: members are
// initialised in the order of declaration.
VideoEncoder::VideoEncoder(const VideoSettings& settings)
    : m_pool(new WorkerPool), m_coder(new PictureCoder(settings, m_pool)), m_rate(new RateControl(settings)) {
    m_stream.settings = settings;
    m_stream.startupDelay = m_rate->startupDelay();
}

VideoEncoder::~VideoEncoder() {
    // The coder goes before the pool it was given.
    delete m_coder;
    delete m_rate;
    delete m_pool;
}

bool FitsSettings(const VideoSettings& s, const YuvPicture& p) {
    const size_t luma = (size_t)s.width * s.height;
    return p.width == s.width && p.height == s.height && p.y.size() == luma && p.cb.size() == luma / 4 &&
           p.cr.size() == luma / 4;
}

bool VideoEncoder::encode(const YuvPicture& frame, bool startGroup) {
    const VideoSettings& s = m_stream.settings;
    if (!FitsSettings(s, frame)) return false;
    // With gopFrames at 15, pictures 0 to 14 form a group and the next one opens another.
    const bool newGroup = !m_haveReference || startGroup || m_inGroup >= s.gopFrames;
    std::vector<uint8_t> head;
    if (newGroup) {
        WriteSequenceHeader(head, s);
        WriteGroupHeader(head, m_frames, s.ntsc, true);
        m_inGroup = 0;
    }
    const PictureType type = newGroup ? PictureType::I : PictureType::P;
    // Done once before the loop, as it does not depend on the quantiser.
    if (type == PictureType::P) m_coder->analyse(frame, m_reference);

    // Coded at the rate control's quantiser, then coarser until the
    // picture fits the decoder's buffer.
    int q = m_rate->quantiser(type);
    const size_t limit = m_rate->maxBytes(type);
    std::vector<uint8_t> pic;
    YuvPicture recon;
    size_t scanAt = 0;
    for (;;) {
        pic.clear();
        scanAt = 0;
        m_coder->code(frame, m_haveReference ? &m_reference : nullptr, type, m_inGroup, q, pic, &recon, &scanAt);
        size_t size = head.size() + pic.size();
        if (size <= limit || q == 31) break;
        // Scales q by the overshoot and a tenth more: q 8 with 60000 bytes against 40000 gives 13.
        // At least one step is taken each time, so 31 is reached and the loop ends.
        q = std::min(31, std::max(q + 1, (int)(q * (double)size / limit * 1.1)));
    }
    // limit is a target, while roomBytes is what the buffer really holds, so a picture above limit
    // alone is kept. An intra picture is never replaced.
    if (head.size() + pic.size() > m_rate->roomBytes() && type == PictureType::P) {
        // Even the coarsest coding does not fit: the picture repeats the last.
        pic.clear();
        scanAt = 0;
        m_coder->codeRepeat(m_inGroup, pic);
        // The next picture must be predicted from what the decoder shows, which is the old
        // reference.
        recon = m_reference;
    }

    append(type, newGroup, head, pic, scanAt, q, &recon);
    return true;
}

bool VideoEncoder::repeat(const YuvPicture& frame) {
    if (!FitsSettings(m_stream.settings, frame)) return false;
    // A repeat needs a reference and a place left in the group; otherwise the frame is coded as
    // usual.
    if (!m_haveReference || m_inGroup >= m_stream.settings.gopFrames) return encode(frame);
    std::vector<uint8_t> head, pic;
    m_coder->codeRepeat(m_inGroup, pic);
    append(PictureType::P, false, head, pic, 0, m_rate->quantiser(PictureType::P), nullptr);
    return true;
}

void VideoEncoder::append(PictureType type, bool newGroup, const std::vector<uint8_t>& head, std::vector<uint8_t>& pic,
                          size_t scanAt, int q, YuvPicture* recon) {
    AccessUnit unit;
    unit.type = type;
    unit.offset = m_stream.bytes.size();
    unit.gopStart = newGroup;
    unit.closedGop = newGroup;
    // stuffing and vbvDelay describe the buffer before this picture, so both must be asked before
    // commit takes it out.
    size_t zeros = m_rate->stuffing(head.size() + pic.size());
    unit.size = head.size() + zeros + pic.size();
    unit.vbvDelay = m_rate->vbvDelay(head.size() + zeros + 4);
    // The delay depends on the final size and stuffing, so it is written into the finished
    // picture.
    PictureCoder::SetVbvDelay(pic, 0, unit.vbvDelay);
    // The stuffing goes before the headers, so that a group's headers and
    // its intra picture lie together where a player may start.
    m_stream.bytes.insert(m_stream.bytes.end(), zeros, 0);
    m_stream.bytes.insert(m_stream.bytes.end(), head.begin(), head.end());
    size_t picAt = m_stream.bytes.size();
    m_stream.bytes.insert(m_stream.bytes.end(), pic.begin(), pic.end());
    if (scanAt) unit.scanInfoOffset = picAt + scanAt;
    m_rate->commit(type, unit.size, q);
    // m_frames runs on across groups and calls of take, so the times do too.
    unit.dts = m_stream.startupDelay + m_frames * m_stream.frameTicks();
    unit.pts = unit.dts + m_stream.frameTicks();
    m_stream.units.push_back(unit);

    if (recon) m_reference = std::move(*recon);  // none: the picture repeats the reference
    m_haveReference = true;
    ++m_inGroup;
    ++m_frames;
}

VideoStream VideoEncoder::take() {
    VideoStream out;
    out.settings = m_stream.settings;
    out.startupDelay = m_stream.startupDelay;
    // Swapping leaves m_stream empty, so the offsets of later units count from the start of the
    // next piece. Reference, rate control and frame count stay.
    std::swap(out.bytes, m_stream.bytes);
    std::swap(out.units, m_stream.units);
    return out;
}

VideoStream VideoEncoder::finish() {
    // The end code is added after the last unit and is not counted in its size. The stream is then
    // moved out, so encode nothing more afterwards.
    WriteSequenceEnd(m_stream.bytes);
    return std::move(m_stream);
}

}  // namespace mpegcodec
