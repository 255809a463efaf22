#include "Dct.h"

#include <cmath>

namespace mpegcodec {

namespace {

struct Basis {
    float c[8][8];  // c[u][x]
    Basis() {
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                c[u][x] = (float)((u == 0 ? std::sqrt(0.125) : 0.5) *
                                  std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16));
    }
};
const Basis kBasis;

}  // namespace

void ForwardDct(const int16_t in[64], float out[64]) {
    float tmp[64];
    for (int y = 0; y < 8; ++y) {
        const int16_t* row = in + y * 8;
        for (int u = 0; u < 8; ++u) {
            const float* c = kBasis.c[u];
            tmp[y * 8 + u] = c[0] * row[0] + c[1] * row[1] + c[2] * row[2] + c[3] * row[3] + c[4] * row[4] +
                             c[5] * row[5] + c[6] * row[6] + c[7] * row[7];
        }
    }
    for (int v = 0; v < 8; ++v) {
        const float* c = kBasis.c[v];
        for (int u = 0; u < 8; ++u)
            out[v * 8 + u] = c[0] * tmp[u] + c[1] * tmp[8 + u] + c[2] * tmp[16 + u] + c[3] * tmp[24 + u] +
                             c[4] * tmp[32 + u] + c[5] * tmp[40 + u] + c[6] * tmp[48 + u] + c[7] * tmp[56 + u];
    }
}

void InverseDct(const int16_t in[64], int16_t out[64]) {
    float tmp[64];
    // Rows first; a row of zeros stays zero.
    for (int v = 0; v < 8; ++v) {
        const int16_t* row = in + v * 8;
        bool zero = true;
        for (int u = 0; u < 8; ++u) zero = zero && row[u] == 0;
        for (int x = 0; x < 8; ++x) {
            if (zero) {
                tmp[v * 8 + x] = 0;
                continue;
            }
            float s = 0;
            for (int u = 0; u < 8; ++u) s += kBasis.c[u][x] * row[u];
            tmp[v * 8 + x] = s;
        }
    }
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            float s = 0;
            for (int v = 0; v < 8; ++v) s += kBasis.c[v][y] * tmp[v * 8 + x];
            int r = s >= 0 ? (int)(s + 0.5f) : -(int)(0.5f - s);
            out[y * 8 + x] = (int16_t)(r < -256 ? -256 : r > 255 ? 255 : r);
        }
}

}  // namespace mpegcodec
