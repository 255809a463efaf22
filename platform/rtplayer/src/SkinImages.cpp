/*
 * Loads the player's button bitmaps by file name and owns them until the object is destroyed, so a
 * handle from get must not be deleted by its user.
 */
#include "SkinImages.h"

namespace rtplayer {

namespace {

// Tried in this order for each name; the first folder whose file loads as a bitmap wins.
const char* const kFolders[] = {"Skin\\", "Player\\Skin\\", "Player\\Images\\", "RTPlayer\\"};

}  // namespace

SkinImages::~SkinImages() {
    for (auto& image : m_images) DeleteObject(image.second);
}

int SkinImages::load(const std::string& folder, const char* const* names, int number) {
    for (int i = 0; i < number; ++i) {
        for (const char* sub : kFolders) {
            const std::string path = folder + sub + names[i];
            HBITMAP bitmap = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
            if (!bitmap) continue;
            m_images[names[i]] = bitmap;
            break;
        }
    }
    return count();
}

HBITMAP SkinImages::get(const std::string& name) const {
    auto found = m_images.find(name);
    return found == m_images.end() ? nullptr : found->second;
}

}  // namespace rtplayer
