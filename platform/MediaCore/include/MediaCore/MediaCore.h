#pragma once
// MediaCore.dll: the media objects and clips of the video editor's projects,
// read through Q32VIDEO.

#include "MediaCore/CClip.h"
#include "MediaCore/CMediaObject.h"
#include "MediaCore/MediaTypes.h"
