/*
 * Tests a disc layout for a root folder VIDEO_TS that holds VIDEO_TS.IFO as a file, not a folder;
 * a path that cannot be opened or imported answers false.
 */
#include "DvdVideoContent.h"

#include <discfs/ImageReader.h>

namespace txengine {

bool HoldsDvdVideo(const discfs::Layout& layout) {
    const discfs::Node* dir = layout.root->findChild(L"VIDEO_TS");
    const discfs::Node* ifo = dir && dir->isFolder() ? dir->findChild(L"VIDEO_TS.IFO") : nullptr;
    return ifo && !ifo->isFolder();
}

bool ContentHoldsDvdVideo(const std::wstring& path) {
    discfs::FileBlockSource source;
    discfs::Layout layout;
    uint32_t next = 0;
    return SUCCEEDED(source.open(path)) && SUCCEEDED(discfs::ImportSession(source, 0, &layout, &next)) &&
           HoldsDvdVideo(layout);
}

}  // namespace txengine
