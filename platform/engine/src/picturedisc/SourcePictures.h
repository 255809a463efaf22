#pragma once
// A still track's pictures as the authoring cores take them: items of the
// caller's image source drawn at the disc's size, each held for its
// duration; and a track's sound file as PCM for a DVD.

#include <engine/PictureDiscInterfaces.h>

#include <dvdvideo/DvdProject.h>
#include <vcdvideo/VcdProject.h>

#include <memory>
#include <string>
#include <vector>

#include "../AudioDvdSources.h"

namespace txengine {

// The source's items and the whole seconds each shows (at least 1).
HRESULT SourceDurations(IPictureImageSource* source, std::vector<long>* seconds);

// Item index drawn at width x height, as 0x00RRGGBB from the top row.
// PICDISC_E_PICTURE when the source fails.
HRESULT RenderSourceItem(IPictureImageSource* source, long index, int width, int height,
                         std::vector<uint32_t>* pixels);

// The pictures of a DVD still title (the TV format's size).
class DvdSourcePictures : public dvdvideo::PictureSource {
public:
    DvdSourcePictures(IPictureImageSource* source, int width, int height)
        : m_source(source), m_width(width), m_height(height) {}
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override;

private:
    IPictureImageSource* m_source;
    int m_width, m_height;
};

// The pictures of a Video CD or SVCD still title (the disc's picture size).
class VcdSourcePictures : public vcdvideo::PictureSource {
public:
    VcdSourcePictures(IPictureImageSource* source, int width, int height)
        : m_source(source), m_width(width), m_height(height) {}
    HRESULT picture(uint64_t index, vcdvideo::Picture* picture) override;

private:
    IPictureImageSource* m_source;
    int m_width, m_height;
};

// A sound file the suite's video library reads (a Layer II ".mpa", WAV,
// MP3, a video's sound) as 16-bit PCM of 44.1 or 48 kHz, mono or stereo.
// open fails with PICDISC_E_NO_SOURCE for a file it cannot read or of
// another rate; why tells what was wrong.
std::unique_ptr<PcmInput> SoundFileInput(const std::string& path, std::string* why);

}  // namespace txengine
