#pragma once
// MPEG-1 and MPEG-2 video coding for DVD-Video, Video CD and Super Video
// CD: frame tools, the video encoder (I and P pictures, rate control that
// keeps the decoder's buffer in bounds) and the still encoder.

#include <cstdint>
#include <string>
#include <vector>

struct VIDDATA;

namespace mpegcodec {

// ---------------------------------------------------------------- frames

// A picture in 4:2:0 (BT.601 studio range); width and height even.
struct YuvPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> y, cb, cr;
};

// From 32-bit pixels 0x00RRGGBB, top row first; width and height even.
YuvPicture PictureFromRgb(const uint32_t* pixels, int width, int height);
YuvPicture SolidPicture(int width, int height, uint32_t rgb);

// An RGB image, 0x00RRGGBB, top row first.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Display shape of a frame.
enum class Aspect { Standard4x3, Wide16x9 };

// Scales an image to width x height (area average when shrinking,
// bilinear when growing); nothing about its shape is kept.
RgbImage ScaleImage(const RgbImage& image, int width, int height);
// Scales an image into a frame of width x height whose display shape is
// aspect, keeping the image's own shape (imageAspect = its display width
// over height; 0 takes square pixels); the rest of the frame is black.
RgbImage FitImage(const RgbImage& image, double imageAspect, int width, int height, Aspect aspect);
// The anti-flicker filter of still images: a vertical [1 2 1] low pass, so
// that one-line details do not twitter between the fields of a TV.
void AntiFlicker(RgbImage& image);
// Blends the two fields of an interlaced frame into one progressive one.
void Deinterlace(YuvPicture& picture);
// Scales a 4:2:0 picture to width x height (both multiples of 2).
YuvPicture ScalePicture(const YuvPicture& picture, int width, int height);

// The coder's 8x8 forward DCT: 64 samples in raster order to 64
// coefficients in raster order, eight times the orthonormal ones (the DC
// term is 64 times the block's mean).
void ForwardDct(const int16_t in[64], int out[64]);

// ----------------------------------------------------------- video coding

enum class Standard { Mpeg1, Mpeg2 };
// B pictures are never coded here; they come with re-multiplexed streams.
enum class PictureType { I = 1, P = 2, B = 3 };

struct VideoSettings {
    Standard standard = Standard::Mpeg2;
    int width = 720, height = 576;
    bool ntsc = false;                 // 29.97 frames/s, else 25
    Aspect aspect = Aspect::Standard4x3;
    uint32_t maxBitRate = 9800000;     // bit/s: the rate the buffer fills at
    uint32_t fillRate = 0;             // the rate planned with (0: maxBitRate), below it to leave
                                       // the multiplexer room for audio and headers
    uint32_t bitRate = 6000000;        // average target, bit/s
    bool constantRate = false;         // MPEG-1 Video CD: vbv_delay carried, buffer never overflows
    uint32_t vbvBytes = 224 * 1024;    // decoder buffer
    int gopFrames = 15;                // pictures of a group at most
    bool stillPicture = false;         // Video CD / SVCD still: intra only, no rate limit on one picture
    bool svcdScanInfo = false;         // scan information user data in each I picture
};

// Settings of the formats.
enum class DiscFormat { Dvd, Svcd, Vcd };
VideoSettings FormatSettings(DiscFormat format, bool ntsc, Aspect aspect = Aspect::Standard4x3, int width = 0);
// A still of a Video CD (352 or 704 wide) or Super Video CD (480 or 704).
VideoSettings StillSettings(DiscFormat format, bool ntsc, bool highResolution);

// One coded picture of a stream.
struct AccessUnit {
    PictureType type = PictureType::I;
    size_t offset = 0;   // in the stream, headers before the picture included
    size_t size = 0;
    uint64_t dts = 0;    // 90 kHz, from the stream's first bit
    uint64_t pts = 0;    // a picture is shown when the next one is decoded
    bool gopStart = false;
    bool closedGop = false;
    uint16_t vbvDelay = 0xFFFF;
    size_t scanInfoOffset = 0;  // the scan information user data's 14 bytes (0: none)
};

struct VideoStream {
    VideoSettings settings;
    std::vector<uint8_t> bytes;
    std::vector<AccessUnit> units;
    // 90 kHz ticks between the first byte entering the decoder's buffer
    // and the first picture's decoding.
    uint64_t startupDelay = 0;
    uint64_t frameTicks() const { return settings.ntsc ? 3003 : 3600; }
};

class PictureCoder;
class RateControl;
class WorkerPool;

class VideoEncoder {
public:
    explicit VideoEncoder(const VideoSettings& settings);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Codes the next frame. startGroup begins a closed group with an intra
    // picture there (chapters, entry points). False, with nothing coded,
    // for a frame that is not of the settings' size.
    bool encode(const YuvPicture& frame, bool startGroup = false);
    // Codes the next frame, the same picture as the last one given, as a
    // repeat of the last picture coded (a picture held still) at almost no
    // cost; where a group must begin, or nothing was coded yet, it is coded
    // as encode() does.
    bool repeat(const YuvPicture& frame);
    // Ends the stream with a sequence end code and returns it.
    VideoStream finish();
    // Hands over what was coded since the start or the last take (offsets
    // from the start of its bytes); coding goes on after it, and finish()
    // then returns the rest.
    VideoStream take();
    const VideoStream& stream() const { return m_stream; }

private:
    void append(PictureType type, bool newGroup, const std::vector<uint8_t>& head, std::vector<uint8_t>& pic,
                size_t scanAt, int q, YuvPicture* recon);

    VideoStream m_stream;
    WorkerPool* m_pool;
    PictureCoder* m_coder;
    RateControl* m_rate;
    YuvPicture m_reference;
    bool m_haveReference = false;
    int m_inGroup = 0;
    uint64_t m_frames = 0;
};

// A picture held still as cheaply as possible: one intra picture, then
// predicted pictures whose macroblocks all repeat it. A picture of another
// size than the settings' is scaled to it.
class StillEncoder {
public:
    StillEncoder(const VideoSettings& settings, const YuvPicture& picture);
    // The first frame of a group: sequence header, group header (its time
    // code from the frame number) and the intra picture.
    std::vector<uint8_t> firstFrame(uint64_t frameNumber) const;
    // The k-th frame (k >= 1) of a group: a picture that repeats the last.
    const std::vector<uint8_t>& repeatFrame(int k) const;
    static std::vector<uint8_t> sequenceEnd();

private:
    VideoSettings m_settings;
    std::vector<uint8_t> m_sequence;
    std::vector<uint8_t> m_intra;
    mutable std::vector<std::vector<uint8_t>> m_repeats;
};

// A single intra picture stream for a still of a Video CD or SVCD; no
// picture (an empty stream) when the picture is not of the settings' size.
VideoStream EncodeStill(const VideoSettings& settings, const YuvPicture& picture);
// Whether a picture is of the settings' size, its planes complete.
bool FitsSettings(const VideoSettings& settings, const YuvPicture& picture);

// ----------------------------------------------------------------- audio

// MPEG-1 audio Layer II.
struct AudioSettings {
    int sampleRate = 48000;  // 44100, 48000 or 32000
    int channels = 2;        // 1 or 2
    uint32_t bitRate = 224000;
};
// Video CD and SVCD: 44.1 kHz; DVD: 48 kHz; each 224 kbit/s stereo.
AudioSettings AudioFormatSettings(DiscFormat format);

struct AudioFrame {
    size_t offset = 0, size = 0;
    uint64_t pts = 0;  // 90 kHz, from the first sample
};

struct AudioStream {
    AudioSettings settings;
    std::vector<uint8_t> bytes;
    std::vector<AudioFrame> frames;
    uint64_t samples = 0;  // sample frames of the source at the stream's rate
    long long delay = 0;   // 90 kHz from the first picture shown to the first frame heard
};

class AudioResampling;
class Layer2Coder;

// Turns PCM of any rate into a Layer II stream of the settings: the
// samples are brought to the settings' rate (band-limited) and channels
// (one doubled, two mixed); the last frame is completed with silence.
class AudioEncoder {
public:
    AudioEncoder(const AudioSettings& settings, int inputRate, int inputChannels);
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder&) = delete;
    AudioEncoder& operator=(const AudioEncoder&) = delete;

    // False for settings Layer II cannot code or input it cannot take
    // (rates other than 32, 44.1 and 48 kHz, bit rates of no Layer II
    // frame, more than two channels).
    bool valid() const;
    // Interleaved samples, full scale at +-1.
    void encode(const float* samples, size_t frames);
    // Interleaved 16-bit samples.
    void encodePcm16(const int16_t* samples, size_t frames);
    AudioStream finish();
    // Hands over the frames coded since the start or the last take (offsets
    // from the start of its bytes, times from the stream's start); coding
    // goes on after it, and finish() then returns the rest.
    AudioStream take();

private:
    void codeWhole();

    AudioStream m_stream;
    int m_inputRate;
    int m_inputChannels;
    AudioResampling* m_resampling;
    Layer2Coder* m_coder;
    std::vector<float> m_pending;  // samples at the output rate, not yet coded
    uint64_t m_inputFrames = 0;
    uint64_t m_framesTaken = 0;    // coded frames handed over by take()
};

// ------------------------------------------------------------ multiplexing

struct MuxedStream {
    DiscFormat format = DiscFormat::Dvd;
    size_t packSize = 2048;               // one pack per sector
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> intraSectors;   // the sector where each intra picture's unit begins
    uint64_t videoStart = 0;              // 90 kHz presentation time of the first picture
};

// Interleaves a video stream and an optional audio stream into the packs
// of the format: a system stream of 2324-byte packs at 75 a second (Video
// CD), a program stream of 2324-byte packs at 150 a second (SVCD, its scan
// information filled in), or a program stream of 2048-byte packs at
// 10.08 Mbit/s (DVD). False, with a reason, when the streams cannot be
// carried within the format's rate and buffers.
bool Multiplex(DiscFormat format, const VideoStream& video, const AudioStream* audio, MuxedStream* out,
               std::string* error);

// Re-multiplexes a Video CD's MPEG-1 system stream or an SVCD's MPEG-2
// program stream for the format without coding anything again: its video
// and its first audio stream, byte for byte, in the format's packs. False,
// with the reason, for a file that is not of the format (its stream kind,
// picture size, frame rate, shape, bit rate, buffer, groups or audio as the
// suite's video library reads them) or that cannot be read.
bool Remultiplex(DiscFormat format, const std::string& path, MuxedStream* out, std::string* error);
// Whether a file is such a stream of the format (what Remultiplex checks
// first); false with the reason when it is not.
bool CheckDiscStream(DiscFormat format, const std::string& path, std::string* error);

// Why a file, as the suite's video library describes it (uVideoOpenFile),
// cannot go on a disc of the format as it is: the first thing that is not
// of the format, or "" when it is.  An NTSC DVD takes MPEG audio only when
// acceptMpegAudioNtsc.
std::string ComplianceProblem(DiscFormat format, const VIDDATA& data, bool acceptMpegAudioNtsc = false);

// Reads a media file's audio through the suite's video library (Q32VIDEO)
// piece by piece, as interleaved floats (full scale at +-1) at the file's
// own rate and channels.
class AudioFileReader {
public:
    AudioFileReader() = default;
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // False, with a reason, when the file has no audio that can be read.
    bool open(const std::string& path, std::string* error);
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    uint64_t frames() const { return m_frames; }
    // Up to `count` frames from the current place; 0 at the end, -1 when
    // the file cannot be decoded there.
    long read(float* out, size_t count);
    // Reading goes on from a frame of the file (at most its end).
    void seek(uint64_t frame) { m_at = frame < m_frames ? frame : m_frames; }
    void close();

private:
    void* m_info = nullptr;  // the library's file information record
    bool m_begun = false;
    int m_rate = 0, m_channels = 0, m_bits = 0;
    uint64_t m_frames = 0, m_at = 0;
};

// Reads a media file's audio through the suite's video library (Q32VIDEO)
// and codes it. False, with a reason, when the file cannot be read or
// decoded, or its audio cannot be coded.
bool EncodeAudioFile(const std::string& path, const AudioSettings& settings, AudioStream* out, std::string* error);
// The same for `seconds` of the file's audio from `start` seconds on (what
// lies past the end of the file is left out); with a peak above 0 the sound
// is scaled so that its highest sample reaches that part of full scale.
bool EncodeAudioFile(const std::string& path, const AudioSettings& settings, double start, double seconds, double peak,
                     AudioStream* out, std::string* error);

}  // namespace mpegcodec
