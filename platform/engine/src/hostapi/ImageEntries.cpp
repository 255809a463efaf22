#include "hostapi/ImageEntries.h"

#include <discfs/Errors.h>
#include <discfs/ImageFile.h>

#include <algorithm>

#include "LayoutDocument.h"
#include "World.h"

namespace txengine {

namespace {

int countBelow(const discfs::Node& folder) {
    int n = 0;
    for (size_t i = 0; i < folder.childCount(); ++i) {
        const discfs::Node* child = folder.child(i);
        n += 1 + (child->isFolder() ? countBelow(*child) : 0);
    }
    return n;
}

// The block after the last data block of the image.
uint32_t dataEnd(const discfs::ImageInfo& info) {
    uint32_t end = 0;
    for (const discfs::ImageTrack& t : info.tracks)
        if (t.kind == discfs::kTrackData) end = std::max(end, t.start + t.sectors);
    return end;
}

HRESULT count(const char* path, int* entries) {
    discfs::ImageFileReader image;
    HRESULT hr = image.open(toWide(path));
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> sessions;
    hr = discfs::FindSessions(image, &sessions);
    if (FAILED(hr)) return hr;
    discfs::Layout layout;
    uint32_t next = 0;
    hr = discfs::ImportSession(image, sessions.back(), &layout, &next);
    if (FAILED(hr)) return hr;
    // A tree read only in part, or a volume that runs past the end of the
    // file, is an image cut short.
    if (hr == S_FALSE || next > dataEnd(image.info())) return discfs::kErrCorruptImage;
    *entries = countBelow(*layout.root);
    return S_OK;
}

}  // namespace

HRESULT countImageEntries(const World* world, const char* path, int* entries) {
    if (!entries) return E_POINTER;
    *entries = 0;
    HRESULT hr = E_INVALIDARG;
    if (path && *path) {
        hr = engineResult(count(path, entries));
        if (FAILED(hr)) *entries = 0;
    }
    if (world) world->log(0, "GetImageEntryCount", std::string(path ? path : "") + " " + std::to_string(*entries), hr);
    return hr;
}

}  // namespace txengine
