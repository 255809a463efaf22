#pragma once
// A recording spread over several files: the title VOBs of a DVD title set
// (VTS_nn_1.VOB, VTS_nn_2.VOB, ...), which players read as one stream.

#include <string>
#include <vector>

namespace q32video {

// The files read as one with `path`: for a title VOB, the path and the
// set's following files that exist (numbers without gaps up to 9); for any
// other file the path alone.
std::vector<std::string> linkedFiles(const std::string& path);

}  // namespace q32video
