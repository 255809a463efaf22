#pragma once
// The banner a log can begin with: the name, edition, service pack and
// build of the running Windows, written as a few pieces.

#include <windows.h>

#include <string>
#include <vector>

namespace tracelog {

struct VersionRecord {
    OSVERSIONINFOEXA info;
    bool extended;   // the OSVERSIONINFOEX fields are valid
};

struct BannerPiece {
    std::string text;
    bool lineEnd;
};

// Reads the running system's version, extended when the system allows it;
// false when even the plain record is refused.
bool readVersion(VersionRecord& version);
// "ProductType" of the NT product options; empty when it cannot be read.
std::string readProductType();

// The banner's pieces for a version; readProductType is asked only on the
// NT family without the extended fields.
std::vector<BannerPiece> bannerPieces(const VersionRecord& version,
                                      std::string (*productType)() = readProductType);

}  // namespace tracelog
