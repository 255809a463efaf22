#include "ShowTimeline.h"

#include <windows.h>

#include <Q32VIDEO.h>

#include <algorithm>

namespace snvslide {

double ClipLength(const std::string& path) {
    if (!IsLocalPath(path)) return 0;
    VIDDATA data = {};
    data.cbSize = sizeof(data);
    HVIDEOFILE file = uVideoOpenFile(path.c_str(), &data);
    if (!file) return 0;
    double length = data.dwDurationDen ? (double)data.dwFrameCount * data.dwDurationNum / data.dwDurationDen : 0;
    uVideoCloseFile(file);
    return length;
}

bool ShowTimeline::build(const SlideShowDoc& doc, std::string* error) {
    m_slides.clear();
    m_length = 0;
    double at = 0;
    for (size_t i = 0; i < doc.items.size(); ++i) {
        const SlideItem& it = doc.items[i];
        TimedSlide s;
        s.start = at;
        s.duration = it.duration;
        if (it.kind == kVideoClip) {
            s.clipLength = ClipLength(it.file);
            // A clip that cannot be read keeps the time the document gives
            // it (drawing it then fails, naming it); without one its own
            // length is needed.
            if (s.clipLength <= 0 && s.duration <= 0) {
                *error = "The video " + it.file + " cannot be read.";
                m_slides.clear();
                return false;
            }
            if (s.duration <= 0) s.duration = s.clipLength;
        }
        // A transition never takes more than the slide itself, nor more
        // than the slide it covers.
        if (it.transition != kCut && it.transitionTime > 0) {
            s.transition = std::min(it.transitionTime, s.duration);
            if (i) s.transition = std::min(s.transition, m_slides.back().duration);
        }
        m_slides.push_back(s);
        at += s.duration;
    }
    m_length = at;
    return true;
}

int ShowTimeline::slideAt(double time) const {
    if (m_slides.empty()) return -1;
    auto it = std::upper_bound(m_slides.begin(), m_slides.end(), time,
                               [](double t, const TimedSlide& s) { return t < s.start; });
    if (it == m_slides.begin()) return 0;
    return (int)(it - m_slides.begin()) - 1;
}

}  // namespace snvslide
