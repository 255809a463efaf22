#pragma once
// An MPEG file as a video source.

#include "../VideoSource.h"
#include "MpegFile.h"

namespace q32video {

class MpegSource : public VideoSource {
public:
    // Takes a file that opened.
    explicit MpegSource(std::unique_ptr<MpegFile> file);
    std::vector<Part> parts() const override;
    std::unique_ptr<FrameReader> reader(std::string* problem) const override;
private:
    std::shared_ptr<const MpegFile> m_file;  // readers keep it while they read
    int m_soundStream = -1;
};

}  // namespace q32video
