#pragma once
// Pictures of media files through the suite's video library (Q32VIDEO):
// the frames of one video file (a title coded from a source that needs
// converting), or one picture file per item (image sequences, menu pages).

#include <vcdvideo/VcdProject.h>

#include <string>
#include <vector>

namespace vcdvideo {

class MediaPictures : public PictureSource {
public:
    // Item i is frame i of `video` (frameCount, frame rate as the file gives
    // them), or frame 0 of files[i].
    static HRESULT OpenVideo(const std::wstring& video, MediaPictures* out);
    void addFile(const std::wstring& picture) { m_files.push_back(picture); }

    MediaPictures() {}
    ~MediaPictures() override;
    MediaPictures(const MediaPictures&) = delete;
    MediaPictures& operator=(const MediaPictures&) = delete;

    HRESULT picture(uint64_t index, Picture* picture) override;
    uint64_t frameCount() const { return m_frames; }
    double frameRate() const { return m_rate; }

private:
    HRESULT open(const std::wstring& path);
    void close();

    std::vector<std::wstring> m_files;
    std::wstring m_video;
    uint64_t m_frames = 0;
    double m_rate = 0;
    void* m_file = nullptr;  // the open file and read
    void* m_read = nullptr;
    std::wstring m_openPath;
};

// A picture file (any the video library reads) as a picture.
HRESULT LoadPicture(const std::wstring& path, Picture* picture);

}  // namespace vcdvideo
