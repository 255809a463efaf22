#pragma once
// Tables of MPEG-1 audio Layer II: bit rates, the allocation tables, the
// quantiser classes and the scalefactors.

#include <cstdint>

namespace mpegcodec {

// Layer II bit rates by bitrate_index (kbit/s; 0: free format).
extern const int kLayer2Kbps[15];

// A quantiser class: the number of steps, whether three samples share one
// codeword, and the bits of a codeword.
struct QuantClass {
    int steps;
    bool grouped;
    int bits;  // per codeword: three samples when grouped, else one
};

// One allocation table: how many subbands are coded, the width of each
// subband's allocation field and the class each allocation selects.
struct AllocationTable {
    int sblimit;
    int nbal[32];
    const QuantClass* classes[32][16];  // null: allocation 0 or unused
};

// The table the standard prescribes for a sample rate and a bit rate per
// channel (kbit/s).
const AllocationTable& SelectAllocation(int sampleRate, int kbpsPerChannel);

// Scalefactor i: 2^(1 - i/3), i = 0..62.
double Scalefactor(int index);

}  // namespace mpegcodec
