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
    MpegFile& file() { return *m_file; }

private:
    std::unique_ptr<MpegFile> m_file;
};

}  // namespace q32video
