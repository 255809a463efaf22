#include "ScanInformation.h"

#include <algorithm>

namespace mpegcodec {

namespace {

const uint64_t kReach = 10 * 90000;  // how far the search steps go

uint8_t Bcd(uint32_t v) { return (uint8_t)((v / 10) << 4 | v % 10); }

// A sector as minutes, seconds and sectors (75 a second) in BCD, the
// latter two marked by their top bit; none: all ones.
void PutSector(uint8_t* p, long long sector) {
    if (sector < 0) {
        p[0] = p[1] = p[2] = 0xFF;
        return;
    }
    uint32_t n = (uint32_t)sector;
    p[0] = Bcd(n / 4500 % 100);
    p[1] = (uint8_t)(0x80 | Bcd(n / 75 % 60));
    p[2] = (uint8_t)(0x80 | Bcd(n % 75));
}

}  // namespace

void FillScanInformation(std::vector<uint8_t>& muxed, const std::vector<Placement>& placements,
                         const std::vector<uint32_t>& intraSectors, const std::vector<uint64_t>& intraTimes,
                         const std::vector<size_t>& scanAt) {
    const size_t n = intraSectors.size();
    for (size_t i = 0; i < n; ++i) {
        if (!scanAt[i]) continue;
        uint8_t info[12];
        PutSector(info, i ? (long long)intraSectors[i - 1] : -1);
        PutSector(info + 3, i + 1 < n ? (long long)intraSectors[i + 1] : -1);
        size_t back = i, ahead = i;
        while (back > 0 && intraTimes[back - 1] + kReach >= intraTimes[i]) --back;
        while (ahead + 1 < n && intraTimes[ahead + 1] <= intraTimes[i] + kReach) ++ahead;
        PutSector(info + 6, intraSectors[back]);
        PutSector(info + 9, intraSectors[ahead]);
        // The twelve bytes may straddle two packets.
        for (size_t k = 0; k < 12; ++k) {
            const size_t es = scanAt[i] + k;
            auto it = std::upper_bound(placements.begin(), placements.end(), es,
                                       [](size_t v, const Placement& p) { return v < p.esStart; });
            if (it == placements.begin()) continue;
            --it;
            if (es < it->esStart + it->length) muxed[it->outStart + (es - it->esStart)] = info[k];
        }
    }
}

}  // namespace mpegcodec
