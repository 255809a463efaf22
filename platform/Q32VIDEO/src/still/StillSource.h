#pragma once
// Pictures (BMP, PNG, JPEG, GIF, TIFF) through the system's GDI+, as one
// frame: GIF and TIFF files give their first picture.

#include <memory>
#include <string>

#include "../VideoSource.h"

namespace q32video {

std::unique_ptr<VideoSource> openStillSource(const std::string& path, MediaDescription* found, std::string* reason);

}  // namespace q32video
