#pragma once
// Pictures and sound of a build: bitmaps read back, pictures fitted to the
// disc's frame, turned and filtered, and sound files as the DVD's PCM.

#include <dvdvideo/DvdProject.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct MEDIA_FILE_INFO;
struct VC_AUDIO_STREAM;

namespace btcore {

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// A BMP file: 24 or 32 bits into rgb; 8 bits (or fewer) into indices
// (the palette's index of every pixel), when indices is given.
bool ReadBmp(const std::string& path, Rgb* rgb, std::vector<uint8_t>* indices, int* width, int* height);
// A packed DIB of 24 or 32 bits.
bool FromDib(const BITMAPINFOHEADER* dib, Rgb* rgb);
// Any picture file the video library reads (BMP, JPEG, PNG...).
bool LoadPictureFile(const std::string& path, Rgb* rgb);
// Scaled to exactly width x height.
Rgb Scale(const Rgb& in, int width, int height);
// Fitted into a width x height frame shown at 4:3, its shape kept, with
// black bars.
Rgb Fit(const Rgb& in, int width, int height);
// Turned clockwise by quarter turns.
Rgb Rotate(const Rgb& in, int quarterTurns);
// Vertical [1 2 1] filter against interlace flicker.
void AntiFlicker(Rgb* picture);
// Nearest-neighbour scaling of an index plane.
std::vector<uint8_t> ScaleIndices(const std::vector<uint8_t>& in, int w, int h, int width, int height);

// A sound file (WAV, MP3, the sound of a video) as 48 kHz 16-bit stereo,
// silence after its end.
class FileSound : public dvdvideo::PcmSource {
public:
    FileSound() {}
    ~FileSound() override;
    FileSound(const FileSound&) = delete;
    FileSound& operator=(const FileSound&) = delete;
    bool Open(const std::string& path, std::string* error);
    // Only the stretch from start for seconds (then silence).
    bool Open(const std::string& path, double start, double seconds, std::string* error);
    double Seconds() const { return m_seconds; }
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override;

private:
    MEDIA_FILE_INFO* m_info = nullptr;
    WAVEFORMATEX m_source = {}, m_target = {};
    VC_AUDIO_STREAM* m_stream = nullptr;
    bool m_reading = false;
    DWORD m_at = 0, m_end = 0;
    double m_seconds = 0;
    std::vector<uint8_t> m_pending;
    size_t m_done = 0;
};

std::wstring Wide(const std::string& s);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string WithSlash(std::string folder);

}  // namespace btcore
