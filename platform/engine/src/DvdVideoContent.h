#pragma once
// Whether what is written to a disc is a DVD-Video: its file system holds
// VIDEO_TS\VIDEO_TS.IFO.  The world then notes the disc's content as video.

#include <discfs/Layout.h>

#include <string>

namespace txengine {

bool HoldsDvdVideo(const discfs::Layout& layout);
// The same for the file system of a content file or image of 2048-byte blocks.
bool ContentHoldsDvdVideo(const std::wstring& path);

}  // namespace txengine
