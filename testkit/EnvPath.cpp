/*
 * Turns a Unix path from the environment into its Wine form: /tmp/a/ becomes Z:\tmp\a, and / alone
 * becomes Z: without a backslash.
 */
#include "testkit/EnvPath.h"

#include <cstdlib>

namespace testkit {

std::string windowsPathFromEnv(const char* variable)
{
    const char* unixPath = getenv(variable);
    if (!unixPath || !*unixPath)
        return std::string();
    std::string w = "Z:";
    for (const char* p = unixPath; *p; ++p)
        w += *p == '/' ? '\\' : *p;
    while (w.size() > 2 && w.back() == '\\')
        w.pop_back();
    return w;
}

}  // namespace testkit
