#pragma once
// Background files of menu pages: pictures through GDI+ (SkinCtl's
// loader), videos through Q32VIDEO (their first frame).

#include <string>

#include <menudraw/Picture.h>

namespace menurender {

// Whether a background file is a video (by what it is called: pictures are
// .bmp, .png, .jpg, .jpeg, .gif, .tif and .tiff).
bool IsVideoFile(const std::string& path);
// A picture file; false, with the reason naming the file.
bool LoadPicture(const std::string& path, menudraw::Picture* out, std::string* error);
// The first frame of a video file, and the display width over height of its
// frames; false, with the reason naming the file, for a file the video
// library cannot decode.
bool ReadFirstFrame(const std::string& path, menudraw::Picture* out, double* aspect, std::string* error);

}  // namespace menurender
