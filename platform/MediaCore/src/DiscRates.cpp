// What the size estimate counts by disc format.

#include "MediaCore/DiscRates.h"

#include "MediaCore/MediaTypes.h"

ULONGLONG DiscBytesPerSecond(int nDiscFormat) {
    switch (nDiscFormat) {
    case DISC_FORMAT_VCD:
        return 75 * 2324;
    case DISC_FORMAT_SVCD:
        return (2500000 + 224000) / 8 * 102 / 100;
    default:
        // Bits become bytes, then 2 % is added in whole numbers: 6,192,000 / 8 = 774,000, and
        // 774,000 * 102 / 100 = 789,480. An unknown format gets this rate too.
        return (6000000 + 192000) / 8 * 102 / 100;
    }
}

ULONGLONG DiscMenuPageBytes(int nDiscFormat) { return nDiscFormat == DISC_FORMAT_DVD ? 512 * 1024 : 150 * 1024; }

DWORD DiscCapacityMB(int nDiscFormat) { return nDiscFormat == DISC_FORMAT_DVD ? 4482 : 700; }
