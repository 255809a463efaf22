#pragma once
// What a media file holds and how its audio is read: the common ground of
// the file information and the audio reader.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Mp3Parser.h"
#include "WavParser.h"

namespace q32video {

// mpegAudio: a file of MPEG audio layer I or II frames (".mp2", ".mpa").
enum class MediaCodec { none, pcm, ieeeFloat, acm, mp3, mpegAudio };

struct MediaProbe {
    DWORD kind = 0;            // UVIDEO_KIND_*
    MediaCodec codec = MediaCodec::none;
    WavFile wav;
    Mp3Stream mp3 = {};
    std::vector<BYTE> mp3Format;  // the MPEGLAYER3WAVEFORMAT the codec gets
    // Layer I or II: the whole frames' bytes, the MPEG1WAVEFORMAT the codec
    // gets, the layer and the samples of a frame.
    DWORD mpegStart = 0, mpegEnd = 0, mpegLayer = 0, mpegFrameSamples = 0;
    std::vector<BYTE> mpegFormat;
    DWORD channels = 0;
    DWORD bits = 0;            // of the PCM the reader delivers
    DWORD rate = 0;
    DWORD samples = 0;         // sample frames the reader delivers
    DWORD formatTag = 0;       // the file's own
    DWORD bitRate = 0;         // bit/s
};

// Reads what the reader needs of the file; false when it is no audio file
// the library reads, or a damaged one.
bool mediaProbe(const char* path, MediaProbe* probe);

// Decodes a file's audio to PCM, sample frame by sample frame.
class AudioReader {
public:
    virtual ~AudioReader() = default;
    // `count` frames from frame `start` into `out` (count x block bytes);
    // frames past the end are silence.  False when the file cannot be
    // decoded there.
    virtual bool read(DWORD start, DWORD count, BYTE* out) = 0;
    std::vector<BYTE> buffer;  // what uVideoReadAudio hands out
    DWORD blockBytes = 0;
};

std::unique_ptr<AudioReader> openAudioReader(const char* path);

}  // namespace q32video
