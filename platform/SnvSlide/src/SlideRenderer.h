#pragma once
// Draws a show's frames: each slide's picture fitted into the safe area of
// a 4:3 screen of any size in pixels, turned, with its overlay and caption
// (GDI+), moving pictures, video clips read through the video library, and
// the transitions between slides.

#include <mpegcodec/MpegCodec.h>

#include <future>
#include <map>
#include <memory>
#include <string>

#include "ShowTimeline.h"

namespace snvslide {

struct RenderOptions {
    int width = 800, height = 600;
    int margin = 0;          // the safe area's margin, in pixels of an 800 x 600 screen
    bool showText = true;    // captions drawn
    int transparency = 0;    // of the caption, 0 (opaque) to 99 percent
    int defaultFont = 10;    // caption size, shrunk down to minimumFont to fit two lines
    int minimumFont = 6;
};

// What a frame shows: frames of equal keys are equal pictures.
struct FrameKey {
    int slide = -1;
    bool still = false;      // a picture standing still (outside transitions)
    bool operator==(const FrameKey& o) const { return still && o.still && slide == o.slide; }
};

class ClipReader;

class SlideRenderer {
public:
    SlideRenderer(const SlideShowDoc& doc, const ShowTimeline& timeline, const RenderOptions& options);
    ~SlideRenderer();
    SlideRenderer(const SlideRenderer&) = delete;
    SlideRenderer& operator=(const SlideRenderer&) = delete;

    // Slide `index` as it stands `local` seconds after its start, without
    // its transition. False, naming the file, when its picture or video
    // cannot be read.
    bool drawSlide(int index, double local, mpegcodec::RgbImage* out, std::string* error);
    // The show at a time, transitions included.
    bool drawFrame(double time, mpegcodec::RgbImage* out, std::string* error);
    FrameKey keyAt(double time) const;
    const RenderOptions& options() const { return m_options; }

private:
    struct Source;  // a slide's picture, ready to be fitted
    struct Loaded {
        bool ok = false;
        mpegcodec::RgbImage picture;
        double aspect = 1;
        std::string error;
    };
    static Loaded LoadSlide(const SlideItem& it, const RenderOptions& options);
    // Starts reading the pictures of the next slides after `index`.
    void prefetch(int index);
    bool source(int index, Source** out, std::string* error);
    void forget(int index);
    void compose(int index, const mpegcodec::RgbImage& fitted, double sourceAspect, mpegcodec::RgbImage* out);
    bool decorate(int index, mpegcodec::RgbImage* frame, std::string* error);

    const SlideShowDoc& m_doc;
    const ShowTimeline& m_timeline;
    RenderOptions m_options;
    std::map<int, std::unique_ptr<Source>> m_sources;
    std::map<int, mpegcodec::RgbImage> m_drawn;  // standing pictures, drawn whole
    std::map<int, std::future<Loaded>> m_pending;  // pictures being read ahead
    int m_ahead = 1;
};

// GDI+ started once for the process.
bool StartGdiplus();
// A picture file read through GDI+, averaged down by a whole factor while
// it stays at least width x height once turned (0 x 0: kept whole), and
// turned clockwise by `rotation` degrees; `aspect` (may be null) takes its
// width over height as turned. False, naming the file, when it cannot be
// read.
bool LoadPicture(const std::string& path, int rotation, int width, int height, mpegcodec::RgbImage* out,
                 double* aspect, std::string* error);
// An image turned clockwise by `rotation` degrees (a multiple of 90).
void TurnImage(mpegcodec::RgbImage& img, int rotation);

}  // namespace snvslide
