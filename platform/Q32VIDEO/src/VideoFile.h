#pragma once
// An open file of the video calls.

#include <memory>
#include <string>

#include "Q32VIDEO.h"
#include "VideoSource.h"

struct VIDEO_FILE_T {
    std::string path;
    std::unique_ptr<q32video::VideoSource> source;
};
