// Which reader a file gets: MPEG files, AVI, pictures and audio files; the
// kinds the library refuses are named.
#include <windows.h>

#include "ContainerKind.h"
#include "avi/AviSource.h"
#include "still/StillSource.h"
#include "MediaProbe.h"
#include "VideoSource.h"
#include "mpeg/MpegSound.h"
#include "mpeg/MpegSource.h"

namespace q32video {

namespace {

// An audio file: a frame is one sample.
class AudioSource : public VideoSource {
public:
    // Turns the probe's result into the description that video files also have. The frame rate is
    // the sample rate over 1, so three seconds at 44100 Hz are 132300 frames at 44100/1.
    AudioSource(const std::string& path, const MediaProbe& p) : m_path(path) {
        MediaDescription& d = m_description;
        d.kind = p.kind;
        d.frameCount = p.samples;
        d.rateNum = p.rate;
        d.rateDen = 1;
        d.audioStreams = 1;
        d.audioFormat = p.codec == MediaCodec::mpegAudio ? (p.mpegLayer == 1 ? UVIDEO_AUDIO_MPEG_L1 : UVIDEO_AUDIO_MPEG_L2)
                        : p.kind == UVIDEO_KIND_MP3 ? UVIDEO_AUDIO_MPEG_L3
                        : p.formatTag == WAVE_FORMAT_PCM ? UVIDEO_AUDIO_PCM
                                                         : UVIDEO_AUDIO_OTHER;
        d.audioRate = p.rate;
        d.audioChannels = p.channels;
        d.audioBitRate = p.bitRate;
        d.averageBitRate = p.bitRate;
        m_hasSound = true;
        m_sound.channels = p.channels;
        m_sound.bits = p.bits;
        m_sound.rate = p.rate;
        m_sound.samples = p.samples;
        m_sound.formatTag = p.formatTag;
        m_sound.bitRate = p.bitRate;
    }
    std::vector<Part> parts() const override { return {{m_path, 0, m_description.frameCount}}; }
    // Always refuses: an audio source can be described and listed as a part, but gives no
    // pictures. problem must not be null.
    std::unique_ptr<FrameReader> reader(std::string* problem) const override {
        *problem = "it is an audio file: it has no pictures";
        return nullptr;
    }

private:
    std::string m_path;
};

// Reads up to the first 64 KiB, enough to tell the container. A shorter file is no failure, and an
// empty one gives an empty head and true.
bool readHead(const std::string& path, std::vector<BYTE>* head) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    head->assign(65536, 0);
    DWORD got = 0;
    const bool ok = ReadFile(h, head->data(), (DWORD)head->size(), &got, nullptr) != FALSE;
    CloseHandle(h);
    // Cut to what was read, so that the zero padding is not taken for file content.
    head->resize(got);
    return ok;
}

}  // namespace

// Picks the sound decoder by the file's first bytes, not by its name. MPEG and AVI files have
// readers of their own; everything else goes to openAudioReader, which probes the content itself.
// A null result comes with a reason, so reason must not be null.
std::unique_ptr<AudioReader> openSoundReader(const std::string& path, std::string* reason) {
    std::vector<BYTE> head;
    if (path.empty() || !readHead(path, &head)) {
        *reason = "it cannot be opened";
        return nullptr;
    }
    const Container c = identifyContainer(head.data(), head.size());
    if (c == Container::mpegProgram || c == Container::mpegVideo) {
        MpegFile file;
        int stream = -1;
        SoundInfo info;
        if (file.readStreams(path) != MpegFile::kOk) {
            *reason = file.error;
            return nullptr;
        }
        // The stream and format set here are what openMpegSound is then asked to decode.
        if (!describeMpegSound(file, &stream, &info, reason)) return nullptr;
        std::unique_ptr<AudioReader> r = openMpegSound(file, stream, info);
        if (!r) *reason = "its sound cannot be decoded";
        return r;
    }
    if (c == Container::avi) return openAviSound(path, reason);
    std::unique_ptr<AudioReader> r = openAudioReader(path.c_str());
    if (!r) *reason = "its sound cannot be decoded or the file is damaged";
    return r;
}

// Finds the source for a file by its content. On failure the result is null, reason says why, and
// found keeps whatever was learned, which uVideoGetFileInfo still reports.
std::unique_ptr<VideoSource> openVideoSource(const std::string& path, MediaDescription* found, std::string* reason) {
    *found = MediaDescription();
    std::vector<BYTE> head;
    if (path.empty() || !readHead(path, &head)) {
        *reason = GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? "it does not exist"
                                                                               : "it cannot be opened";
        return nullptr;
    }
    const Container c = identifyContainer(head.data(), head.size());
    switch (c) {
    case Container::mpegProgram:
    case Container::mpegVideo: {
        // Held on the heap because the MpegSource takes the object over when opening succeeds.
        std::unique_ptr<MpegFile> file(new MpegFile);
        // The description is copied out before the result is tested: a file that fails still gets
        // described, and after the move below the pointer would be empty.
        const MpegFile::Result r = file->open(path);
        *found = file->description;
        if (r == MpegFile::kOk) return std::unique_ptr<VideoSource>(new MpegSource(std::move(file)));
        *reason = file->error;
        return nullptr;
    }
    case Container::avi:
        return openAviSource(path, found, reason);
    case Container::picture:
        return openStillSource(path, found, reason);
    case Container::transport:
    case Container::mp4:
    case Container::other:
        // These containers are recognised but not read. Kind and stream format are set all the
        // same, so the caller can tell an MP4 file from a transport stream.
        found->kind = UVIDEO_KIND_VIDEO;
        found->streamFormat = c == Container::transport ? UVIDEO_SF_MPEG_TRANSPORT
                              : c == Container::mp4     ? UVIDEO_SF_MP4
                                                        : UVIDEO_SF_OTHER;
        *reason = std::string("it is ") + containerName(head.data(), head.size()) +
                  "; the library reads MPEG-1 and MPEG-2 files, VOBs, AVI files, pictures, WAV and MP3";
        return nullptr;
    default:
        // WAV files and content with no container of its own, such as MP3 frames, are left to the
        // audio probe below.
        break;
    }
    MediaProbe p;
    // For an audio file found keeps its defaults; the description is in the returned source.
    if (mediaProbe(path.c_str(), &p)) return std::unique_ptr<VideoSource>(new AudioSource(path, p));
    *reason = c == Container::wav ? "its sound cannot be decoded or the file is damaged"
                                  : "it is no media file the library reads, or it is damaged";
    return nullptr;
}

}  // namespace q32video
