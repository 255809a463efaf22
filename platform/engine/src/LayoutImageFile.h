#pragma once
// Layouts written as image files, and the DVD-Video folders in them.

#include <discfs/ImageFile.h>
#include <discfs/ImageWriter.h>

#include <string>

namespace txengine {

// The layout as an image file of the path's kind: an ".iso", or an ".ixa"
// or ".ixb" holding it as one data track of the medium given.  The file
// appears under its name only when complete.  medium: discfs::kMedium* flags, or 0 when the image is bound to none.
// E_INVALIDARG for a path of another kind.
HRESULT WriteLayoutImage(const discfs::Layout& layout, const std::wstring& path, uint32_t medium,
                         const discfs::ProgressFn& progress);

// A DVD folder's "VIDEO_TS" (its files in the order the format lays them
// out) and an empty "AUDIO_TS" under root, named in capitals whatever the
// case of the folders on the hard disk.
HRESULT AddDvdVideoFolders(discfs::Node* root, const std::wstring& folder);

// Deletes a folder of the hard disk with everything in it.
void DeleteFolderTree(const std::wstring& path);

}  // namespace txengine
