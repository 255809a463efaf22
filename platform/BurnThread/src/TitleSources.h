/*
 * Supplies a title's pictures by index and its sound as a continuous stream. Each picture class
 * does its work in Get, which ends in Fit, and its two picture methods merely repackage the
 * result: bare pixels for one core, pixels with their size for the other. SectionPictures turns a
 * disc frame number into a section and a source frame, while SectionSound plays its parts in
 * order. Both of its read methods advance the same position, so one object serves one reader.
 */
#pragma once
// The pictures and sound of titles the build codes itself: frames of a
// registered frame source, the pictures of an image sequence, stretches of
// video files one after the other with their sound; each serves the DVD
// core and the Video CD core alike, fitted to the disc's frame.

#include <burnthread/BurnThreadCommon.h>

#include <dvdvideo/DvdProject.h>
#include <vcdvideo/MediaPictures.h>
#include <vcdvideo/VcdProject.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Media.h"

namespace btcore {

struct TvInfo {
    bool pal = true;
    int width = 720, height = 576;
    double fps = 25.0;
};

// The format affects only the size; the rate follows pal alone, 25 or 30000 / 1001 = 29.97 frames
// a second. A format other than 2 and 4 gets the full 720 columns.
inline TvInfo TvOf(int format, bool pal) {
    TvInfo t;
    t.pal = pal;
    t.fps = pal ? 25.0 : 30000.0 / 1001.0;
    if (format == 2) t.width = 352, t.height = pal ? 288 : 240;
    else if (format == 4) t.width = 480, t.height = pal ? 576 : 480;
    else t.width = 720, t.height = pal ? 576 : 480;
    return t;
}

// A registered frame source's frames fitted to the disc's frame.
class SourceFrames : public dvdvideo::PictureSource, public vcdvideo::PictureSource {
public:
    // The source is borrowed and not released here, so it must outlive this object.
    SourceFrames(IBurnFrameSource* source, int width, int height) : m_source(source), m_w(width), m_h(height) {}
    bool Get(uint64_t index, Rgb* out) {
        const BITMAPINFOHEADER* dib = nullptr;
        Rgb frame;
        // FromDib accepts 24 and 32 bits, so a source that delivers palette frames makes this
        // fail.
        if (FAILED(m_source->GetFrame((DWORD)index, &dib)) || !FromDib(dib, &frame)) return false;
        *out = Fit(frame, m_w, m_h);
        return true;
    }
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        Rgb r;
        if (!Get(index, &r)) return E_FAIL;
        *pixels = std::move(r.pixels);
        return S_OK;
    }
    HRESULT picture(uint64_t index, vcdvideo::Picture* picture) override {
        Rgb r;
        if (!Get(index, &r)) return E_FAIL;
        picture->width = r.width;
        picture->height = r.height;
        picture->pixels = std::move(r.pixels);
        return S_OK;
    }

private:
    IBurnFrameSource* m_source;
    int m_w, m_h;
};

// The pictures of an image sequence, turned, fitted and filtered.
class ImagePictures : public dvdvideo::PictureSource, public vcdvideo::PictureSource {
public:
    struct Item {
        std::string path;
        // Quarter turns clockwise, negative ones allowed.
        int rotation = 0;
        bool filter = false;
    };
    ImagePictures(std::vector<Item> items, int width, int height) : m_items(std::move(items)), m_w(width), m_h(height) {}
    bool Get(uint64_t index, Rgb* out) {
        if (index >= m_items.size()) return false;
        const Item& item = m_items[(size_t)index];
        Rgb picture;
        // The file is decoded anew on each call; nothing is kept from one index to the next.
        if (!LoadPictureFile(item.path, &picture)) return false;
        *out = Fit(Rotate(picture, item.rotation), m_w, m_h);
        // The filter comes after the fitting because it has to smooth the rows of the disc's
        // frame, not those of the original picture.
        if (item.filter) AntiFlicker(out);
        return true;
    }
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        Rgb r;
        if (!Get(index, &r)) return E_FAIL;
        *pixels = std::move(r.pixels);
        return S_OK;
    }
    HRESULT picture(uint64_t index, vcdvideo::Picture* picture) override {
        Rgb r;
        if (!Get(index, &r)) return E_FAIL;
        picture->width = r.width;
        picture->height = r.height;
        picture->pixels = std::move(r.pixels);
        return S_OK;
    }

private:
    std::vector<Item> m_items;
    int m_w, m_h;
};

// A title made of several stretches of its sources: their frames one after
// the other at the disc's frame rate, fitted to its frame.
class SectionPictures : public dvdvideo::PictureSource, public vcdvideo::PictureSource {
public:
    struct Section {
        std::string source;
        double start = 0, seconds = 0;  // in the source
        // Decides how many disc frames the section fills, independently of seconds, which Get does
        // not use.
        uint64_t frames = 0;            // of the disc
    };
    SectionPictures(std::vector<Section> sections, double fps, int width, int height)
        : m_sections(std::move(sections)), m_fps(fps), m_w(width), m_h(height) {}
    uint64_t Frames() const {
        uint64_t n = 0;
        for (const Section& s : m_sections) n += s.frames;
        return n;
    }
    bool Get(uint64_t index, Rgb* out) {
        // Finds the section and makes index relative to it: with sections of 100 and 50 frames,
        // index 120 becomes frame 20 of the second. Sections without frames are passed over.
        size_t k = 0;
        while (k < m_sections.size() && index >= m_sections[k].frames) index -= m_sections[k++].frames;
        if (k == m_sections.size()) return false;
        const Section& s = m_sections[k];
        // The video stays open while requests keep to the same source, so neighbouring frames do
        // not reopen it.
        if (!m_open || m_openPath != s.source) {
            m_open.reset(new vcdvideo::MediaPictures());
            if (FAILED(vcdvideo::MediaPictures::OpenVideo(Wide(s.source), m_open.get()))) {
                // Without this reset the next call with the same path could take the half-opened
                // object for a usable one.
                m_open.reset();
                return false;
            }
            m_openPath = s.source;
        }
        const double rate = m_open->frameRate() > 0 ? m_open->frameRate() : m_fps;
        // Goes by time, so the source may have another rate: start 10, index 50 at 25 fps and a 30
        // fps source give (10 + 2) * 30 = 360. The small addend keeps a product just below 360
        // from being cut to 359.
        uint64_t frame = (uint64_t)((s.start + index / m_fps) * rate + 1e-6);
        // Past the end, the last frame is repeated. A frame count of 0 skips this limit.
        if (m_open->frameCount() && frame >= m_open->frameCount()) frame = m_open->frameCount() - 1;
        vcdvideo::Picture p;
        if (FAILED(m_open->picture(frame, &p))) return false;
        Rgb rgb;
        rgb.width = p.width;
        rgb.height = p.height;
        rgb.pixels = std::move(p.pixels);
        *out = Fit(rgb, m_w, m_h);
        return true;
    }
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        Rgb r;
        if (!Get(index, &r)) return E_FAIL;
        *pixels = std::move(r.pixels);
        return S_OK;
    }
    HRESULT picture(uint64_t index, vcdvideo::Picture* picture) override {
        Rgb r;
        if (!Get(index, &r)) return E_FAIL;
        picture->width = r.width;
        picture->height = r.height;
        picture->pixels = std::move(r.pixels);
        return S_OK;
    }

private:
    std::vector<Section> m_sections;
    double m_fps;
    int m_w, m_h;
    std::unique_ptr<vcdvideo::MediaPictures> m_open;
    std::string m_openPath;
};

// The sound of those stretches (each its own sound file, or the source's
// sound, silence where there is none), 48 kHz 16-bit stereo; for a Video CD
// the same as the disc's PCM source.
class SectionSound : public dvdvideo::PcmSource, public vcdvideo::PcmSource {
public:
    struct Part {
        std::unique_ptr<FileSound> sound;  // NULL: silence
        uint64_t bytes = 0;
    };
    // Parts play in the order they are added. A file that cannot be opened becomes silence of the
    // same length, so the sound after it stays in step with the pictures.
    void Add(const std::string& file, double start, double seconds, uint64_t samples) {
        Part part;
        part.sound.reset(new FileSound());
        std::string error;
        if (!part.sound->Open(file, start, seconds, &error)) part.sound.reset();
        // samples counts 48 kHz stereo frames of 4 bytes, so one second is 48000 * 4 = 192000
        // bytes. This length, not the file's, ends the part: FileSound fills a short file up with
        // silence, and the rest of a long one is not read.
        part.bytes = samples * 4;
        m_parts.push_back(std::move(part));
    }
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        uint32_t filled = 0;
        while (filled < len) {
            if (m_part >= m_parts.size()) {
                // After the last part the stream goes on as silence, so a reader asking for too
                // much still gets a full buffer.
                memset(out + filled, 0, len - filled);
                break;
            }
            Part& p = m_parts[m_part];
            // Stops at the end of the part, so one call can cross into the next part in a further
            // round of the loop.
            const uint32_t n = (uint32_t)std::min<uint64_t>(len - filled, p.bytes - m_done);
            if (p.sound) {
                uint32_t read = 0;
                HRESULT hr = p.sound->read(out + filled, n, &read);
                if (FAILED(hr)) return hr;
            } else {
                memset(out + filled, 0, n);
            }
            filled += n;
            m_done += n;
            // A part of 0 bytes also passes this test and is left at once, so the loop cannot get
            // stuck on it.
            if (m_done >= p.bytes) ++m_part, m_done = 0;
        }
        *got = len;
        return S_OK;
    }
    int rate() const override { return 48000; }
    int channels() const override { return 2; }
    HRESULT read(int16_t* samples, uint32_t frames, uint32_t* got) override {
        uint32_t bytes = 0;
        // The cast selects the byte version of read; with an int16_t pointer this method would
        // call itself. One frame is 4 bytes.
        HRESULT hr = read(static_cast<void*>(samples), frames * 4, &bytes);
        *got = frames;
        return hr;
    }

private:
    std::vector<Part> m_parts;
    size_t m_part = 0;
    // Bytes already delivered from the current part, reset to 0 when m_part moves on.
    uint64_t m_done = 0;
};

}  // namespace btcore
