/*
 * Turns a television system into picture size and frame timing, and those into encoder settings;
 * any system but PAL keeps TvFormat's defaults.
 */
#include <dvdvideo/TvFormat.h>

namespace dvdvideo {

TvFormat FormatOf(TvSystem tv) {
    TvFormat f;
    if (tv == TvSystem::Pal) {
        f.height = 576;
        // 90,000 ticks / 25 frames = 3600.
        f.frameTicks = 3600;
        f.gopFrames = 12;
        f.frameRateCode = 3;
        f.pal = true;
    }
    return f;
}

mpegcodec::VideoSettings StillSettings(const TvFormat& format) {
    mpegcodec::VideoSettings s = mpegcodec::FormatSettings(mpegcodec::DiscFormat::Dvd, !format.pal);
    s.width = format.width;
    s.height = format.height;
    s.gopFrames = format.gopFrames;
    return s;
}

}  // namespace dvdvideo
