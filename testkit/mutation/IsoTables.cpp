#include "testkit/mutation/IsoTables.h"

#include <cstdint>

namespace testkit {

void aimAtIsoTables(const std::string& image, Mutator* m) {
    for (size_t block : {16u, 17u}) {
        const size_t d = block * 2048;
        m->field(d + 80, 4).field(d + 84, 4, true).field(d + 156 + 2, 4).field(d + 156 + 10, 4);
    }
    // A directory record is where both byte orders of its extent and of its
    // size agree.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(image.data());
    for (size_t at = 16 * 2048; at + 40 < image.size(); ++at) {
        const uint8_t* r = b + at;
        if (r[0] < 34 || r[32] == 0 || r[32] + 33u > r[0] || at % 2048 + r[0] > 2048) continue;
        if (r[2] != r[9] || r[3] != r[8] || r[4] != r[7] || r[5] != r[6]) continue;
        if (r[10] != r[17] || r[11] != r[16] || r[12] != r[15] || r[13] != r[14]) continue;
        m->field(at, 1).field(at + 2, 4).field(at + 6, 4, true).field(at + 10, 4).field(at + 25, 1).field(at + 32, 1);
    }
}

}  // namespace testkit
