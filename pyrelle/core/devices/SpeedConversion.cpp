/*
 * Works out how many x a KB/s figure stands for, divides the figure by that x to get the real KB/s
 * of one x, and reads and collects the figures a drive answers with.
 */
#include "SpeedConversion.h"

namespace {
const DWORD kCdKBpsPerX = 176;
const DWORD kDvdKBpsPerX = 1385;

// Whole CD x snapped to the steps drives offer: 1, the even x up to 10,
// then multiples of 4.
DWORD SnapCdFactor(DWORD x) {
    if (x <= 1) return x;
    if (x <= 10) return (x % 2) ? x + 1 : x;
    switch (x % 4) {
    case 1: return x - 1;
    case 2: return x - 2;
    case 3: return x + 1;
    default: return x;
    }
}
}  // namespace

// A CD speed of 7056 gives 40x with 16 left over, so 7056 / 40 = 176; up to 88 KB/s no x remains
// and 1764 is returned.
DWORD gfnGetKBpsPerX(BOOL isDVD, DWORD speed) {
    if (!isDVD) {
        DWORD x = speed / kCdKBpsPerX;
        if (speed % kCdKBpsPerX > kCdKBpsPerX / 2) ++x;
        x = SnapCdFactor(x);
        return x ? speed / x : 1764;
    }
    DWORD tenths = speed * 10 / kDvdKBpsPerX;
    // 2.4x stays a step of its own: 3324 gives 24 tenths and 33240 / 24 = 1385.
    if (tenths >= 23 && tenths <= 26)
        tenths = 24;
    else
        tenths = (tenths / 10 + (tenths % 10 >= 5 ? 1 : 0)) * 10;
    return tenths ? speed * 10 / tenths : kDvdKBpsPerX;
}

DWORD gfnReadBE32(const BYTE* bytes) {
    return ((DWORD)bytes[0] << 24) | ((DWORD)bytes[1] << 16) | ((DWORD)bytes[2] << 8) | bytes[3];
}

WORD gfnReadBE16(const BYTE* bytes) { return (WORD)((bytes[0] << 8) | bytes[1]); }

int gfnAddDistinctSpeed(DWORD speed, DWORD* speeds, int count, DWORD top, DWORD step, int capacity) {
    if (count >= capacity || speed <= step / 2 || speed >= top + 2 * step) return count;
    for (int i = 0; i < count; ++i)
        if (speeds[i] == speed) return count;
    speeds[count] = speed;
    return count + 1;
}
