#pragma once
// The groups of pictures of a still title: each item's picture coded once
// as an intra picture, then held by pictures that repeat it, for as many
// frames as the item lasts.

#include <dvdvideo/DvdProject.h>

#include <memory>

#include "Mux.h"

namespace dvdvideo {

// pictures NULL: every item shows a solid picture of background.
std::unique_ptr<GopSource> StillGops(const std::vector<StillItem>& items, PictureSource* pictures,
                                     uint32_t background, const TvFormat& format);

}  // namespace dvdvideo
