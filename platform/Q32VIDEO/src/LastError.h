#pragma once
// The text of the last failure of a call, one per thread.

#include <string>

namespace q32video {

// "<path>" cannot be read: <reason>.
void setLastError(const std::string& path, const std::string& reason);
void clearLastError();

}  // namespace q32video
