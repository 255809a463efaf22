#pragma once
// When each slide of a show is on screen and how it comes in.

#include "SlideShowDoc.h"

namespace snvslide {

struct TimedSlide {
    double start = 0;       // seconds from the show's start
    double duration = 0;    // seconds on screen, its transition's time included
    double transition = 0;  // seconds of its transition over the slide before (0: a cut)
    double clipLength = 0;  // a video clip's own length, seconds
};

class ShowTimeline {
public:
    // Times the slides of a document; a video clip that plays whole takes
    // its length from the video library. False, naming the file, when such
    // a clip cannot be read.
    bool build(const SlideShowDoc& doc, std::string* error);
    const std::vector<TimedSlide>& slides() const { return m_slides; }
    double length() const { return m_length; }
    // The slide on screen at a time (the incoming one during a transition),
    // -1 for an empty show.
    int slideAt(double time) const;

private:
    std::vector<TimedSlide> m_slides;
    double m_length = 0;
};

// A video clip's length in seconds, 0 when it cannot be read.
double ClipLength(const std::string& path);

}  // namespace snvslide
