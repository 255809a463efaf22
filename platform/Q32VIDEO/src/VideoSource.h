#pragma once
// An open media file as the video calls see it: its description and its
// frames.  Each open file is used by one caller at a time; separate opens
// of one file are independent.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameOutput.h"
#include "MediaDescription.h"
#include "MediaProbe.h"

namespace q32video {

// Reads frames of one open file; one per read, so that reads of a file on
// several threads do not meet.
class FrameReader {
public:
    virtual ~FrameReader() = default;
    // Delivers frame `index` to `out`; false with the reason.
    virtual bool read(DWORD index, FrameOutput& out, std::string* problem) = 0;
};

// The sound the audio reader delivers for a file, as PCM.
struct SoundInfo {
    DWORD channels = 0, bits = 0, rate = 0;
    DWORD samples = 0;         // sample frames
    DWORD formatTag = 0;       // the file's own format tag (1 = PCM)
    DWORD bitRate = 0;         // of the file's sound, bit/s
};

class VideoSource {
public:
    virtual ~VideoSource() = default;
    const MediaDescription& description() const { return m_description; }
    // The sound the audio reader decodes; false when there is none it
    // decodes.
    bool sound(SoundInfo* info) const {
        *info = m_sound;
        return m_hasSound;
    }
    // The files read as one, each with its first frame and frame count.
    struct Part {
        std::string path;
        DWORD firstFrame, frameCount;
    };
    virtual std::vector<Part> parts() const = 0;
    // Null with the reason for a file without pictures.
    virtual std::unique_ptr<FrameReader> reader(std::string* problem) const = 0;

protected:
    MediaDescription m_description;
    SoundInfo m_sound;
    bool m_hasSound = false;
};

// A reader of the sound of `path`, whatever kind of file it is; null with
// the reason.
std::unique_ptr<AudioReader> openSoundReader(const std::string& path, std::string* reason);

// Opens `path` as whatever it is.  Null with the reason (without the path)
// when it cannot be read; *found then says what the file was found to be,
// as far as that could be told.
std::unique_ptr<VideoSource> openVideoSource(const std::string& path, MediaDescription* found, std::string* reason);

}  // namespace q32video
