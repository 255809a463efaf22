/*
 * Lists the files that continue a DVD title VOB by counting up the part digit in its name until a
 * file is missing.
 */
#include "LinkedFiles.h"

#include <windows.h>

#include <ctype.h>

namespace q32video {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The position of the part number in "VTS_nn_m.VOB" at the end of a path,
// or npos.
size_t partNumberAt(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    // The pattern has exactly 12 characters, so this check also keeps the fixed indexes below
    // within the name.
    if (path.size() - name != 12) return std::string::npos;
    std::string n = path.substr(name);
    for (char& c : n) c = (char)toupper((unsigned char)c);
    if (n.compare(0, 4, "VTS_") != 0 || !digit(n[4]) || !digit(n[5]) || n[6] != '_' || !digit(n[7]) ||
        n.compare(8, 4, ".VOB") != 0)
        return std::string::npos;
    return name + 7;
}

bool isFile(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::vector<std::string> linkedFiles(const std::string& path) {
    std::vector<std::string> files(1, path);
    const size_t at = partNumberAt(path);
    if (at == std::string::npos || path[at] == '0') return files;  // the menu VOB stands alone
    // Counting starts behind the given part: VTS_01_3.VOB is followed by parts 4, 5 and so on,
    // while parts 1 and 2 are not added.
    for (char part = (char)(path[at] + 1); part <= '9'; ++part) {
        std::string next = path;
        next[at] = part;
        if (!isFile(next)) break;
        files.push_back(next);
    }
    return files;
}

}  // namespace q32video
