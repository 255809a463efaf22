/*
 * Encodes synthetic pictures and a sine tone, multiplexes them into disc program streams, then
 * takes the packs apart again to compare the carried bytes with what went in. Video and Audio
 * build the inputs; Payloads is a small demultiplexer that walks the fixed-size packs, and
 * VideoInPack reuses it on one pack cut out as a stream of its own. The tests also cover refusal
 * with a reason, where groups begin, and the stream ids of stills.
 */
#include <gtest/gtest.h>

#include <mpegcodec/MpegCodec.h>

#include <algorithm>
#include <cmath>

using namespace mpegcodec;

namespace {

VideoStream Video(const VideoSettings& s, int frames) {
    VideoEncoder enc(s);
    std::vector<uint32_t> px((size_t)s.width * s.height);
    for (int f = 0; f < frames; ++f) {
        // The f * 5 term shifts the green ramp with each frame, so successive pictures differ and
        // the encoder has changes to code.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                px[(size_t)y * s.width + x] = (uint32_t)((x * 7 + y * 3 + f * 5) & 255) << 8 | ((x ^ y) & 255);
        enc.encode(PictureFromRgb(px.data(), s.width, s.height));
    }
    return enc.finish();
}

AudioStream Audio(DiscFormat f, double seconds) {
    AudioSettings s = AudioFormatSettings(f);
    AudioEncoder enc(s, s.sampleRate, 2);
    // Two floats per sample instant: 2.0 s at 44100 Hz makes 88200 pairs, and encode is given the
    // number of pairs, not of floats.
    std::vector<float> pcm((size_t)(s.sampleRate * seconds) * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * (float)std::sin(i * 0.01);
    enc.encode(pcm.data(), pcm.size() / 2);
    return enc.finish();
}

// The payloads of a stream's packets, in order.
std::vector<uint8_t> Payloads(const MuxedStream& m, uint8_t id) {
    std::vector<uint8_t> out;
    for (size_t s = 0; s + m.packSize <= m.bytes.size(); s += m.packSize) {
        const uint8_t* p = &m.bytes[s];
        // The bits after the pack start code tell the two layouts apart: 01 marks an MPEG-2 pack
        // header of 14 bytes plus up to 7 stuffing bytes counted in byte 13; otherwise it is the
        // 12-byte MPEG-1 header.
        const bool mpeg2 = (p[4] >> 6) == 1;
        size_t i = mpeg2 ? 14 + (p[13] & 7) : 12;
        // The walk ends at the first bytes that are no start code, or at the program end code
        // 0xB9, which has no length field to step over.
        while (i + 6 <= m.packSize && p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1 && p[i + 3] != 0xB9) {
            const size_t len = (size_t)p[i + 4] << 8 | p[i + 5];
            if (p[i + 3] == id) {
                size_t k = i + 6;
                if (mpeg2) {
                    // Two flag bytes and a length byte follow the packet length; that third byte
                    // counts the optional header fields still to skip.
                    k += 3 + p[i + 8];
                } else {
                    while (p[k] == 0xFF) ++k;
                    // After the 0xFF stuffing an MPEG-1 packet may hold a 2-byte buffer size
                    // field, marked 01. Then a top nibble of 3 means both time stamps (10 bytes),
                    // 2 means one (5 bytes), and otherwise a single byte stands in their place.
                    if ((p[k] >> 6) == 1) k += 2;
                    k += (p[k] >> 4) == 3 ? 10 : (p[k] >> 4) == 2 ? 5 : 1;
                }
                // The packet length counts from just after its own field, so the payload ends at i
                // + 6 + len whatever the header took.
                out.insert(out.end(), p + k, p + i + 6 + len);
            }
            i += 6 + len;
        }
    }
    return out;
}

}  // namespace

TEST(Multiplex, CarriesBothStreamsByteForByteInPacksOfTheFormat) {
    for (DiscFormat f : {DiscFormat::Vcd, DiscFormat::Svcd, DiscFormat::Dvd}) {
        SCOPED_TRACE((int)f);
        VideoSettings s = FormatSettings(f, false);
        s.svcdScanInfo = false;  // the scan information is filled in the packs
        VideoStream video = Video(s, 20);
        AudioStream audio = Audio(f, 1.2);
        MuxedStream m;
        std::string error;
        ASSERT_TRUE(Multiplex(f, video, &audio, &m, &error)) << error;
        ASSERT_EQ(m.bytes.size() % m.packSize, 0u);
        EXPECT_EQ(m.packSize, f == DiscFormat::Dvd ? 2048u : 2324u);
        EXPECT_EQ(Payloads(m, 0xE0), video.bytes);
        EXPECT_EQ(Payloads(m, 0xC0), audio.bytes);
        // With groups of 15 pictures, 20 frames start groups at 0 and 15, hence two intra sectors.
        ASSERT_EQ(m.intraSectors.size(), 2u);
        // An intra picture's unit begins in the sector named for it.
        for (uint32_t sector : m.intraSectors) EXPECT_LT(sector, m.bytes.size() / m.packSize);
    }
}

TEST(Multiplex, RefusesWhatTheFormatCannotCarry) {
    // A Video CD stream at twice the format's rate cannot reach the decoder
    // through 75 sectors a second.
    VideoSettings s = FormatSettings(DiscFormat::Vcd, false);
    // 75 sectors of 2324 bytes carry 1394400 bits a second, well below the 2300000 asked for here.
    s.bitRate = s.maxBitRate = 2300000;
    VideoStream video = Video(s, 30);
    MuxedStream m;
    std::string error;
    EXPECT_FALSE(Multiplex(DiscFormat::Vcd, video, nullptr, &m, &error));
    EXPECT_NE(error.find("in time"), std::string::npos) << error;
    EXPECT_TRUE(m.bytes.empty());

    EXPECT_FALSE(Multiplex(DiscFormat::Dvd, VideoStream(), nullptr, &m, &error));
    EXPECT_FALSE(error.empty());
}

namespace {

// The video bytes that packets of the pack at `sector` carry.
std::vector<uint8_t> VideoInPack(const MuxedStream& m, size_t sector, uint8_t* id) {
    MuxedStream one;
    one.packSize = m.packSize;
    // The sector must be a whole pack inside the stream, since the range is copied without a
    // check.
    one.bytes.assign(m.bytes.begin() + sector * m.packSize, m.bytes.begin() + (sector + 1) * m.packSize);
    for (uint8_t candidate : {0xE0, 0xE1, 0xE2}) {
        std::vector<uint8_t> payload = Payloads(one, candidate);
        if (!payload.empty()) {
            *id = candidate;
            return payload;
        }
    }
    return {};
}

// A start code split between two packs is not found, so a hit means that all four bytes lie in the
// given bytes.
bool Holds(const std::vector<uint8_t>& bytes, uint8_t code) {
    const uint8_t start[4] = {0, 0, 1, code};
    return std::search(bytes.begin(), bytes.end(), start, start + 4) != bytes.end();
}

}  // namespace

// Where a Video CD or SVCD player may start: every group's sequence
// header, group header and intra picture begin in one pack.
TEST(Multiplex, GroupsOfDiscStreamsBeginInAccessPointSectors) {
    for (DiscFormat f : {DiscFormat::Vcd, DiscFormat::Svcd}) {
        SCOPED_TRACE((int)f);
        VideoStream video = Video(FormatSettings(f, true), 60);
        AudioStream audio = Audio(f, 2.0);
        MuxedStream m;
        std::string error;
        ASSERT_TRUE(Multiplex(f, video, &audio, &m, &error)) << error;
        ASSERT_GE(m.intraSectors.size(), 3u);
        for (uint32_t sector : m.intraSectors) {
            uint8_t id = 0;
            const std::vector<uint8_t> bytes = VideoInPack(m, sector, &id);
            // These are the sequence, group and picture start codes, in that order.
            EXPECT_TRUE(Holds(bytes, 0xB3) && Holds(bytes, 0xB8) && Holds(bytes, 0x00)) << "sector " << sector;
        }
    }
}

// Still pictures travel as the formats' still streams, named in the
// system header too.
TEST(Multiplex, StillPicturesTravelAsStillStreams) {
    for (bool high : {false, true}) {
        const VideoSettings s = StillSettings(DiscFormat::Vcd, false, high);
        std::vector<uint32_t> px((size_t)s.width * s.height, 0x336699);
        VideoStream still = EncodeStill(s, PictureFromRgb(px.data(), s.width, s.height));
        MuxedStream m;
        std::string error;
        ASSERT_TRUE(Multiplex(DiscFormat::Vcd, still, nullptr, &m, &error)) << error;
        const uint8_t id = high ? 0xE2 : 0xE1;
        EXPECT_EQ(still.bytes, Payloads(m, id));
        EXPECT_TRUE(Payloads(m, 0xE0).empty());
        // The first pack's system header bounds the still stream's buffer.
        const uint8_t header[4] = {0, 0, 1, 0xBB};
        auto at = std::search(m.bytes.begin(), m.bytes.begin() + m.packSize, header, header + 4);
        ASSERT_NE(m.bytes.begin() + m.packSize, at);
        // The first stream id follows 12 bytes of system header: the start code (4), the length
        // (2) and six bytes of bounds and flags.
        EXPECT_EQ(id, at[12]);
    }
}
