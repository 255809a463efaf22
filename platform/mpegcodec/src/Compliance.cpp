/*
 * Checks a stream's measured properties against what a DVD, Video CD or SVCD takes and describes
 * the first mismatch in words. ComplianceProblem sends DVDs to DvdProblem and handles the two CD
 * formats itself. The checks run from stream type through picture, rate, buffer and group length
 * to audio, and each returns at once, so later problems stay unreported until earlier ones are
 * gone. An empty string means that no check failed.
 */
#include <mpegcodec/MpegCodec.h>

#include <windows.h>

#include <Q32VIDEO.h>

#include <cmath>
#include <cstdio>

namespace mpegcodec {

namespace {

// Whole values print without decimals and others with three: a frame rate field of 25000 becomes
// "25" and 23976 becomes "23.976".
std::string Number(double v) {
    char text[32];
    snprintf(text, sizeof text, v == (long long)v ? "%.0f" : "%.3f", v);
    return text;
}

std::string DvdProblem(const VIDDATA& d, bool acceptMpegAudioNtsc) {
    if (d.dwStreamFormat != UVIDEO_SF_MPEG2_PROGRAM && d.dwStreamFormat != UVIDEO_SF_DVD_VOB)
        return "not an MPEG-2 program stream";
    const bool pal = d.dwFrameRate == 25000, ntsc = d.dwFrameRate == 29970;
    if (!pal && !ntsc) return Number(d.dwFrameRate / 1000.0) + " frames a second: a DVD takes 25 or 29.97";
    const unsigned full = pal ? 576 : 480;
    // The half height goes with the width of 352 alone: 352 x 288 passes at 25 frames a second,
    // 720 x 288 does not.
    const bool sizeOk = (d.dwWidth == 720 || d.dwWidth == 704 || d.dwWidth == 352) &&
                        (d.dwHeight == full || (d.dwWidth == 352 && d.dwHeight == full / 2));
    if (!sizeOk)
        return "pictures of " + Number(d.dwWidth) + " x " + Number(d.dwHeight) + ": a DVD at " +
               (pal ? "25" : "29.97") + " frames a second takes 720, 704 or 352 x " + Number(full) + " or 352 x " +
               Number(full / 2);
    // A profile and level of zero is not held against the stream. Otherwise the low seven bits
    // must be 0x48, so 0xC8 passes as well.
    if (d.dwVideoCodec != UVIDEO_VCODEC_MPEG2 || (d.dwProfileLevel && (d.dwProfileLevel & 0x7F) != 0x48))
        return "video that is not MPEG-2 at main profile and main level";
    // A zero divisor gives a shape of 0, which matches neither ratio and is reported below. The
    // tolerance of 0.05 accepts rounded ratios but not 5:4, which is 0.083 away from 4:3.
    const double aspect = d.dwAspectY ? (double)d.dwAspectX / d.dwAspectY : 0;
    if (std::abs(aspect - 4.0 / 3) >= 0.05 && std::abs(aspect - 16.0 / 9) >= 0.05)
        return "a display shape of " + Number(d.dwAspectX) + ":" + Number(d.dwAspectY) + ": a DVD takes 4:3 or 16:9";
    if (d.dwVideoBitRate > 9800000)
        return "a video bit rate of " + Number(d.dwVideoBitRate) + " bit/s: a DVD takes 9,800,000 at most";
    // The size is in bits: 224 KiB is 1,835,008. The message turns it back into KiB.
    if (d.dwVbvBufferSize > 224 * 1024 * 8)
        return "a video buffer of " + Number(d.dwVbvBufferSize / 8 / 1024) + " KiB: a DVD takes 224 KiB at most";
    const uint32_t group = pal ? 15 : 18;
    if (d.dwGopLength > group)
        return "groups of " + Number(d.dwGopLength) + " pictures: a DVD takes " + Number(group) + " at most";
    if (d.dwAudioStreams > 8) return Number(d.dwAudioStreams) + " audio streams: a DVD takes eight at most";
    // Without audio streams the rate and format are not looked at, so a silent stream passes.
    if (d.dwAudioStreams) {
        if (d.dwAudioRate != 48000) return "audio at " + Number(d.dwAudioRate) + " Hz: a DVD takes 48 kHz";
        switch (d.dwAudioFormat) {
        case UVIDEO_AUDIO_AC3:
        case UVIDEO_AUDIO_PCM: break;
        case UVIDEO_AUDIO_MPEG_L1:
        case UVIDEO_AUDIO_MPEG_L2:
            // At 25 frames a second MPEG audio passes whatever the flag says.
            if (ntsc && !acceptMpegAudioNtsc) return "MPEG audio: an NTSC DVD takes it only when MPEG audio is accepted";
            break;
        default: return "audio that is not AC3, MPEG Layer I or II or LPCM: a DVD takes no other";
        }
    }
    return "";
}

}  // namespace

std::string ComplianceProblem(DiscFormat format, const VIDDATA& d, bool acceptMpegAudioNtsc) {
    if (format == DiscFormat::Dvd) return DvdProblem(d, acceptMpegAudioNtsc);
    // A format that is neither DVD nor Video CD is held to the SVCD limits. The MPEG audio flag
    // plays no part from here on.
    const bool vcd = format == DiscFormat::Vcd;
    const char* name = vcd ? "a Video CD" : "an SVCD";
    if (d.dwStreamFormat != (vcd ? UVIDEO_SF_MPEG1_SYSTEM : UVIDEO_SF_MPEG2_PROGRAM))
        return vcd ? "not an MPEG-1 system stream" : "not an MPEG-2 program stream";
    const bool pal = d.dwFrameRate == 25000, ntsc = d.dwFrameRate == 29970;
    if (!pal && !ntsc) return Number(d.dwFrameRate / 1000.0) + " frames a second: " + name + " takes 25 or 29.97";
    const int width = vcd ? 352 : 480, height = vcd ? (pal ? 288 : 240) : (pal ? 576 : 480);
    if ((int)d.dwWidth != width || (int)d.dwHeight != height)
        return "pictures of " + Number(d.dwWidth) + " x " + Number(d.dwHeight) + ": " + name + " at " +
               (pal ? "25" : "29.97") + " frames a second takes " + Number(width) + " x " + Number(height);
    const double aspect = d.dwAspectY ? (double)d.dwAspectX / d.dwAspectY : 0;
    const bool standard = std::abs(aspect - 4.0 / 3) < 0.05, wide = std::abs(aspect - 16.0 / 9) < 0.05;
    // The wide shape passes for an SVCD but is refused for a Video CD.
    if (!standard && !(wide && !vcd))
        return "a display shape of " + Number(d.dwAspectX) + ":" + Number(d.dwAspectY) + ": " + name + " takes " +
               (vcd ? "4:3" : "4:3 or 16:9");
    // The video's bit rate: Video CD 1.15 Mbit/s (the constant rate of
    // 1,151,929 bit/s at most), SVCD 2.6 at most.
    const uint32_t rate = vcd ? 1151929 : 2600000;
    // Zero stands for a variable rate here and is refused like a rate above the limit.
    if (d.dwVideoBitRate == 0 || d.dwVideoBitRate > rate)
        return (d.dwVideoBitRate ? "a video bit rate of " + Number(d.dwVideoBitRate) + " bit/s"
                                 : std::string("a variable video bit rate")) +
               ": " + name + " takes " + (vcd ? "1,150,000" : "2,600,000 at most");
    const uint32_t buffer = (vcd ? 40 : 224) * 1024 * 8;
    if (d.dwVbvBufferSize > buffer)
        return "a video buffer of " + Number(d.dwVbvBufferSize / 8 / 1024) + " KiB: " + name + " takes " +
               Number(buffer / 8 / 1024) + " KiB at most";
    const uint32_t group = pal ? 15 : 18;
    if (d.dwGopLength > group)
        return "groups of " + Number(d.dwGopLength) + " pictures: " + name + " takes " + Number(group) + " at most";
    if (d.dwAudioStreams > (vcd ? 1u : 2u))
        return Number(d.dwAudioStreams) + " audio streams: " + name + " takes " + (vcd ? "one" : "two at most");
    if (d.dwAudioStreams) {
        if (d.dwAudioFormat != UVIDEO_AUDIO_MPEG_L2 || d.dwAudioRate != 44100)
            return std::string("audio that is not MPEG-1 Layer II at 44.1 kHz: ") + name + " takes no other";
        // An SVCD gets no check of audio bit rate or channels; a Video CD must match both exactly.
        if (vcd && (d.dwAudioBitRate != 224000 || d.dwAudioChannels != 2))
            return "audio of " + Number(d.dwAudioBitRate / 1000) + " kbit/s in " + Number(d.dwAudioChannels) +
                   " channels: a Video CD takes 224 kbit/s stereo";
    }
    return "";
}

}  // namespace mpegcodec
