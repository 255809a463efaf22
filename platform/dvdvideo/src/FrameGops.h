#pragma once
// The groups of pictures of frames coded here (a video title, a motion
// menu page): MPEG-2 at the TV format's size, a closed group at every
// chapter start, handed out group by group as they are coded.

#include <dvdvideo/DvdProject.h>

#include <memory>

#include "Mux.h"

namespace dvdvideo {

// Frame n of count from pictures; a group starts at every frame listed in
// chapters.  videoRate: the bits per second the video may fill (what the
// sound leaves of the disc's rate).
std::unique_ptr<GopSource> FrameGops(PictureSource* pictures, uint64_t count, const std::vector<uint64_t>& chapters,
                                     const TvFormat& format, uint32_t videoRate);

}  // namespace dvdvideo
