#pragma once
// A folder that the test's runner names by a Unix path in an environment
// variable, as the test program under Wine sees it (Z:\...).

#include <string>

namespace testkit {

// "" when the variable is not set.
std::string windowsPathFromEnv(const char* variable);

}  // namespace testkit
