#pragma once
// The player's button faces, read from the folders a disc may hold them in
// relative to the player's own folder: "Skin" (where a disc that flattens
// the player's sub-folders puts them, and the sub-folder of the player's
// own set), "Player\Skin", "Player\Images", and "RTPlayer" (the
// runtime-player folder of a disc built with the player's file list).  The
// names are unique across those folders.  A face that is found nowhere
// leaves its button a plain one.

#include <windows.h>

#include <map>
#include <string>

namespace rtplayer {

class SkinImages {
public:
    ~SkinImages();
    // Looks for each name ("rtp_play.bmp", ...) below `folder` (the
    // player's, with its trailing backslash); returns how many it found.
    int load(const std::string& folder, const char* const* names, int count);
    // The face of that name, NULL when none was found.
    HBITMAP get(const std::string& name) const;
    int count() const { return (int)m_images.size(); }

private:
    std::map<std::string, HBITMAP> m_images;
};

}  // namespace rtplayer
