/*
 * Builds the constant tables that say which quantiser each subband may use, and the scalefactor
 * values. The rows list step counts, which Fill turns into pointers into kClasses through ClassOf,
 * so an allocation index leads straight to its class. Both sets are built once, on the first call
 * that needs them, and only read afterwards.
 */
#include "Layer2Tables.h"

#include <cmath>
#include <initializer_list>

namespace mpegcodec {

const int kLayer2Kbps[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};

namespace {

// The quantiser classes by their number of steps.
const QuantClass kClasses[] = {
    {3, true, 5},      {5, true, 7},      {7, false, 3},     {9, true, 10},     {15, false, 4},
    {31, false, 5},    {63, false, 6},    {127, false, 7},   {255, false, 8},   {511, false, 9},
    {1023, false, 10}, {2047, false, 11}, {4095, false, 12}, {8191, false, 13}, {16383, false, 14},
    {32767, false, 15}, {65535, false, 16},
};

const QuantClass* ClassOf(int steps) {
    for (const QuantClass& c : kClasses)
        if (c.steps == steps) return &c;
    // Null also marks allocation 0, so each nonzero step count in the rows needs an entry in
    // kClasses.
    return nullptr;
}

// Allocation rows: the steps each allocation index selects (0 first).
const int kLowBands[16] = {0, 3, 7, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
const int kMidBands[16] = {0, 3, 5, 7, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 65535};
const int kHighBands[8] = {0, 3, 5, 7, 9, 15, 31, 65535};
const int kTopBands[4] = {0, 3, 5, 65535};
const int kLowRateFirst[16] = {0, 3, 5, 9, 15, 31, 63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767};
const int kLowRateRest[8] = {0, 3, 5, 9, 15, 31, 63, 127};

// steps must hold 2^nbal entries: nbal 3 reads eight, so width and row change together. Subbands
// left unfilled keep nbal 0 and null classes.
void Fill(AllocationTable& t, int from, int to, int nbal, const int* steps) {
    for (int sb = from; sb < to; ++sb) {
        t.nbal[sb] = nbal;
        for (int a = 0; a < (1 << nbal); ++a) t.classes[sb][a] = a ? ClassOf(steps[a]) : nullptr;
    }
}

struct Tables {
    AllocationTable wide27 = {}, wide30 = {}, narrow8 = {}, narrow12 = {};
    Tables() {
        // Higher rates: 27 or 30 subbands.
        for (AllocationTable* t : {&wide27, &wide30}) {
            Fill(*t, 0, 3, 4, kLowBands);
            Fill(*t, 3, 11, 4, kMidBands);
            Fill(*t, 11, 23, 3, kHighBands);
        }
        wide27.sblimit = 27;
        Fill(wide27, 23, 27, 2, kTopBands);
        wide30.sblimit = 30;
        Fill(wide30, 23, 30, 2, kTopBands);
        // Low rates: 8 or 12 subbands.
        narrow8.sblimit = 8;
        Fill(narrow8, 0, 2, 4, kLowRateFirst);
        Fill(narrow8, 2, 8, 3, kLowRateRest);
        narrow12.sblimit = 12;
        Fill(narrow12, 0, 2, 4, kLowRateFirst);
        Fill(narrow12, 2, 12, 3, kLowRateRest);
    }
};

const Tables& T() {
    static const Tables t;
    return t;
}

struct Scalefactors {
    double v[63];
    Scalefactors() {
        // Three index steps halve the value: 0 gives 2.0, 3 gives 1.0, 6 gives 0.5.
        for (int i = 0; i < 63; ++i) v[i] = std::pow(2.0, 1.0 - i / 3.0);
    }
};

}  // namespace

const AllocationTable& SelectAllocation(int sampleRate, int kbpsPerChannel) {
    // Tested before the 48000 Hz rule, so 48000 Hz at 48 kbit/s a channel takes narrow8. At 96, it
    // takes wide27, while 44100 Hz takes wide30.
    if (kbpsPerChannel <= 48) return sampleRate == 32000 ? T().narrow12 : T().narrow8;
    if (kbpsPerChannel <= 80 || sampleRate == 48000) return T().wide27;
    return T().wide30;
}

double Scalefactor(int index) {
    static const Scalefactors s;
    return s.v[index];
}

}  // namespace mpegcodec
