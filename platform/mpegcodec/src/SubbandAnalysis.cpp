#include "SubbandAnalysis.h"

#include <cmath>
#include <cstdlib>

namespace mpegcodec {

namespace {

const double kPi = 3.14159265358979323846;

// The prototype low-pass filter of the standard's filter bank, in units of
// 2^-16: tap 256 + m and tap 256 - m (m = 0..255) both hold kPrototype[m];
// tap 0 is zero. A cosine of it makes each subband's filter, and the
// decoder's synthesis bank is built of the same window, so that the
// aliasing between neighbouring subbands cancels.
const int kPrototype[256] = {
    75038, 74992, 74856, 74630, 74313, 73908, 73415, 72835, 72169, 71420, 70590, 69679,
    68692, 67629, 66494, 65290, 64019, 62684, 61289, 59838, 58333, 56778, 55178, 53534,
    51853, 50137, 48390, 46617, 44821, 43006, 41176, 39336, 37489, 35640, 33791, 31947,
    30112, 28289, 26482, 24694, 22929, 21189, 19478, 17799, 16155, 14548, 12980, 11455,
    9975, 8540, 7154, 5818, 4533, 3300, 2122, 998, -70, -1082, -2037, -2935,
    -3776, -4561, -5288, -5959, -6574, -7134, -7640, -8092, -8492, -8840, -9139, -9389,
    -9592, -9750, -9863, -9935, -9966, -9959, -9916, -9838, -9727, -9585, -9416, -9219,
    -8998, -8755, -8491, -8209, -7910, -7597, -7271, -6935, -6589, -6237, -5879, -5517,
    -5153, -4788, -4425, -4063, -3705, -3351, -3004, -2663, -2330, -2006, -1692, -1388,
    -1095, -814, -545, -288, -45, 185, 402, 605, 794, 970, 1131, 1280,
    1414, 1535, 1644, 1739, 1822, 1893, 1952, 2000, 2037, 2063, 2080, 2087,
    2085, 2075, 2057, 2032, 2001, 1962, 1919, 1870, 1817, 1759, 1698, 1634,
    1567, 1498, 1428, 1356, 1283, 1210, 1137, 1064, 991, 919, 848, 779,
    711, 645, 581, 519, 459, 401, 347, 294, 244, 197, 153, 111,
    72, 36, 2, -29, -57, -83, -106, -127, -146, -163, -177, -189,
    -200, -208, -215, -221, -224, -227, -228, -228, -227, -225, -222, -218,
    -213, -208, -202, -196, -190, -183, -176, -169, -161, -154, -147, -139,
    -132, -125, -117, -111, -104, -97, -91, -85, -79, -73, -68, -63,
    -58, -53, -49, -45, -41, -38, -35, -31, -29, -26, -24, -21,
    -19, -17, -16, -14, -13, -11, -10, -9, -8, -7, -7, -6,
    -5, -5, -4, -4, -3, -3, -2, -2, -2, -2, -1, -1,
    -1, -1, -1, -1,
};

struct Filter {
    float window[512];  // the prototype with the sign of each block of 64 taps
    float matrix[32][64];
    Filter() {
        // Analysis gain 1/32 of the synthesis: a full-scale sine in the
        // middle of a subband gives subband samples of amplitude 1.
        for (int n = 0; n < 512; ++n) {
            double h = n ? kPrototype[std::abs(n - 256)] / 65536.0 : 0.0;
            window[n] = (float)(h / 32 * ((n / 64) % 2 ? -1 : 1));
        }
        for (int k = 0; k < 32; ++k)
            for (int i = 0; i < 64; ++i) matrix[k][i] = (float)std::cos((2 * k + 1) * (i - 16) * kPi / 64);
    }
};

const Filter& F() {
    static const Filter f;
    return f;
}

}  // namespace

SubbandAnalysis::SubbandAnalysis() { F(); }

void SubbandAnalysis::next(const float* in, float out[32]) {
    for (int j = 0; j < 32; ++j) {
        m_pos = (m_pos - 1) & 511;
        m_x[m_pos] = m_x[m_pos + 512] = in[j];
    }
    const Filter& f = F();
    const float* x = m_x + m_pos;
    float y[64];
    for (int i = 0; i < 64; ++i) {
        float s = 0;
        for (int j = 0; j < 512; j += 64) s += f.window[i + j] * x[i + j];
        y[i] = s;
    }
    for (int k = 0; k < 32; ++k) {
        const float* m = f.matrix[k];
        float s = 0;
        for (int i = 0; i < 64; ++i) s += m[i] * y[i];
        out[k] = s;
    }
}

}  // namespace mpegcodec
