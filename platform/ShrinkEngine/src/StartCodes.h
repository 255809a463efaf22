#pragma once
// Where the start codes (0x000001 and the code byte) of an MPEG video
// stream lie.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shrinkengine {

// The offsets of every start code prefix in the bytes, in order.
inline std::vector<size_t> StartCodes(const uint8_t* es, size_t bytes)
{
    std::vector<size_t> at;
    for (size_t i = 0; i + 3 < bytes; ++i) {
        if (es[i + 2] > 1) {
            i += 2;  // no prefix can begin before it
            continue;
        }
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1)
            at.push_back(i);
    }
    return at;
}

}  // namespace shrinkengine
