#pragma once
// Aims a mutator at the tables of an ISO 9660 image (the primary and the
// first supplementary volume descriptor, and every directory record of any
// tree): the extents, sizes, lengths and flags that a reader follows.

#include <string>

#include "testkit/mutation/Mutator.h"

namespace testkit {

void aimAtIsoTables(const std::string& image, Mutator* mutator);

}  // namespace testkit
