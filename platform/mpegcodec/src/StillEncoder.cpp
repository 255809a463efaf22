/*
 * Codes still pictures and holds the stream settings of each disc format. A still is one intra
 * picture, coded at the first quantiser that makes it fit the decoder's buffer. StillEncoder codes
 * it once in its constructor and then hands out the pieces of a longer stream: the first frame,
 * repeats and the end code. EncodeStill makes a complete stream of a single picture instead.
 * StillSettings starts from FormatSettings and changes what differs for stills.
 */
#include <mpegcodec/MpegCodec.h>

#include "Headers.h"
#include <mpegcodec/WorkerPool.h>
#include "PictureCoder.h"

namespace mpegcodec {

namespace {

// The intra picture at the finest quantiser whose stream fits the
// decoder's buffer (`room` bytes beside the headers).
std::vector<uint8_t> FittingIntra(const VideoSettings& s, const YuvPicture& picture, size_t room,
                                  size_t* scanAt = nullptr) {
    WorkerPool pool;
    PictureCoder coder(s, &pool);
    YuvPicture recon;
    std::vector<uint8_t> pic;
    // Single steps up to 8, then about a quarter more each time: 8, 10, 12, 15, 18, 22, 27, and 33
    // cut to 31. The picture at 31 is returned even if it is larger than room, so the loop ends.
    for (int q = s.standard == Standard::Mpeg1 ? 2 : 1;; q = q < 8 ? q + 1 : q + q / 4) {
        if (q > 31) q = 31;
        pic.clear();
        coder.code(picture, nullptr, PictureType::I, 0, q, pic, &recon, scanAt);
        if (pic.size() <= room || q == 31) return pic;
    }
}

}  // namespace

StillEncoder::StillEncoder(const VideoSettings& settings, const YuvPicture& picture) : m_settings(settings) {
    WriteSequenceHeader(m_sequence, settings);
    // Room for the repeats of a group beside the intra picture.
    size_t room = settings.vbvBytes * 3 / 4;
    if (FitsSettings(settings, picture)) {
        m_intra = FittingIntra(settings, picture, room);
    } else {
        // A picture of another size is brought to the stream's.
        bool usable = picture.width >= 2 && picture.height >= 2 &&
                      picture.y.size() == (size_t)picture.width * picture.height &&
                      picture.cb.size() == picture.y.size() / 4 && picture.cr.size() == picture.y.size() / 4;
        YuvPicture sized = usable ? ScalePicture(picture, settings.width, settings.height)
                                  : SolidPicture(settings.width, settings.height, 0);
        m_intra = FittingIntra(settings, sized, room);
    }
}

std::vector<uint8_t> StillEncoder::firstFrame(uint64_t frameNumber) const {
    std::vector<uint8_t> out = m_sequence;
    // Only the group header depends on the frame number, so the stored sequence header and intra
    // picture serve for every call.
    WriteGroupHeader(out, frameNumber, m_settings.ntsc, true);
    out.insert(out.end(), m_intra.begin(), m_intra.end());
    return out;
}

const std::vector<uint8_t>& StillEncoder::repeatFrame(int k) const {
    // Repeats are coded when first asked for and kept by k; skipped places stay empty until then.
    // Growing the list may move its entries, so use the returned reference before asking for a
    // larger k.
    if ((int)m_repeats.size() <= k) m_repeats.resize(k + 1);
    std::vector<uint8_t>& out = m_repeats[k];
    if (out.empty()) PictureCoder(m_settings).codeRepeat(k, out);
    return out;
}

std::vector<uint8_t> StillEncoder::sequenceEnd() {
    std::vector<uint8_t> out;
    WriteSequenceEnd(out);
    return out;
}

VideoStream EncodeStill(const VideoSettings& settings, const YuvPicture& picture) {
    VideoStream st;
    st.settings = settings;
    // A picture of the wrong size is not scaled here: the stream comes back without units.
    if (!FitsSettings(settings, picture)) return st;
    WriteSequenceHeader(st.bytes, settings);
    WriteGroupHeader(st.bytes, 0, settings.ntsc, true);
    size_t head = st.bytes.size();
    size_t scanAt = 0;
    // The headers and the four bytes of the sequence end code share the buffer with the picture.
    std::vector<uint8_t> pic = FittingIntra(settings, picture, settings.vbvBytes - head - 4, &scanAt);
    AccessUnit unit;
    unit.type = PictureType::I;
    unit.gopStart = unit.closedGop = true;
    unit.size = head + pic.size();
    // scanAt counts from the picture's start, the unit's offset from the start of the stream; 0
    // means none.
    if (scanAt) unit.scanInfoOffset = head + scanAt;
    st.bytes.insert(st.bytes.end(), pic.begin(), pic.end());
    WriteSequenceEnd(st.bytes);
    // Decoded once the whole picture is in the buffer.
    uint32_t rate = settings.constantRate ? settings.bitRate : settings.maxBitRate;
    // Rounded up, so that the last bit has arrived: 100000 bytes at 2600000 bit/s take 27692.3
    // ticks, hence 27693.
    st.startupDelay = ((uint64_t)unit.size * 8 * 90000 + rate - 1) / rate;
    unit.dts = st.startupDelay;
    unit.pts = unit.dts + st.frameTicks();
    st.units.push_back(unit);
    return st;
}

VideoSettings FormatSettings(DiscFormat format, bool ntsc, Aspect aspect, int width) {
    VideoSettings s;
    s.ntsc = ntsc;
    s.aspect = aspect;
    // Both lengths make a group of about 0.6 seconds.
    s.gopFrames = ntsc ? 18 : 15;
    s.height = ntsc ? 480 : 576;
    switch (format) {
    case DiscFormat::Dvd:
        // Only DVD heeds the width asked for, and any value but 704 or 352 gives 720.
        s.width = width == 704 || width == 352 ? width : 720;
        s.maxBitRate = 9800000;
        s.fillRate = 9000000;
        s.bitRate = 6000000;
        s.vbvBytes = 224 * 1024;
        break;
    case DiscFormat::Svcd:
        s.width = 480;
        s.maxBitRate = 2600000;
        s.fillRate = 2300000;
        s.bitRate = 2040000;
        s.vbvBytes = 224 * 1024;
        s.svcdScanInfo = true;
        break;
    case DiscFormat::Vcd:
        s.standard = Standard::Mpeg1;
        s.width = 352;
        s.height = ntsc ? 240 : 288;
        s.constantRate = true;
        s.maxBitRate = s.bitRate = 1150000;
        s.vbvBytes = 40 * 1024;
        break;
    }
    return s;
}

VideoSettings StillSettings(DiscFormat format, bool ntsc, bool highResolution) {
    // Stills for DVD take the Super Video CD settings as their base, so they are 480 wide unless
    // high resolution is asked for.
    VideoSettings s = FormatSettings(format == DiscFormat::Dvd ? DiscFormat::Svcd : format, ntsc);
    s.stillPicture = true;
    s.gopFrames = 1;
    if (highResolution) {
        s.width = 704;
        // Needed for Video CD, whose height is 240 or 288 up to here.
        s.height = ntsc ? 480 : 576;
    }
    if (format == DiscFormat::Vcd && highResolution) s.vbvBytes = 46 * 1024;
    return s;
}

}  // namespace mpegcodec
